#include "range_box.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "rounding.h"
#include "settings.h"

namespace quorin {

namespace {

constexpr int X = 0, Y = 1;

// Which side of the box a scale handle drags along one axis: Low is the r00
// side, High the r11 side, None leaves the axis alone.
enum class Side { None, Low, High };

bool IsFinite(const TDbl2D& p) { return std::isfinite(p[X]) && std::isfinite(p[Y]); }

// The factor that carries `moving` onto `to` while `fixed` stays. None along
// an extent of zero (or too small to give a finite factor): the drag cannot
// say how far to stretch a box that has no size there.
std::optional<double> Ratio(double to, double fixed, double moving) {
    const double den = moving - fixed;
    if (den == 0) return std::nullopt;
    const double q = (to - fixed) / den;
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

TATrans Diagonal(double sx, double sy, const TDbl2D& fixed) { return {sx, 0.0, 0.0, sy, fixed[X], fixed[Y]}; }

// Scale about the side or corner opposite the dragged handle.
TATrans ScaleAboutOpposite(const TRengeD& R, const TDbl2D& d1, Side sx, Side sy) {
    double f[2];
    TDbl2D fixed;
    const Side side[2] = {sx, sy};
    for (int k : {X, Y}) {
        const double lo = R.r00[k], hi = R.r11[k];
        switch (side[k]) {
            case Side::None:
                f[k] = 1.0;
                fixed[k] = lo;
                break;
            case Side::Low:
                f[k] = Ratio(d1[k], hi, lo).value_or(1.0);
                fixed[k] = hi;
                break;
            case Side::High:
                f[k] = Ratio(d1[k], lo, hi).value_or(1.0);
                fixed[k] = lo;
                break;
        }
    }
    return Diagonal(f[X], f[Y], fixed);
}

std::optional<double> CentreRatio(const TRengeD& R, const TDbl2D& c, const TDbl2D& d1, Side side, int k) {
    if (side == Side::None) return std::nullopt;
    return Ratio(d1[k], c[k], side == Side::Low ? R.r00[k] : R.r11[k]);
}

// Scale about the box centre; a uniform scale takes the mean of the factors
// of the axes that have an extent.
TATrans ScaleAboutCentre(const TRengeD& R, const TDbl2D& d1, Side sx, Side sy, bool uniform) {
    const TDbl2D c{(R.r00[X] + R.r11[X]) / 2, (R.r00[Y] + R.r11[Y]) / 2};
    const auto fx = CentreRatio(R, c, d1, sx, X);
    const auto fy = CentreRatio(R, c, d1, sy, Y);
    if (!uniform) return Diagonal(fx.value_or(1.0), fy.value_or(1.0), c);
    double s = 1.0;
    if (fx && fy)
        s = (*fy + *fx) / 2;
    else if (fx || fy)
        s = fx ? *fx : *fy;
    return Diagonal(s, s, c);
}

// Bilinear drag of the corner opposite F; `along` shares F's row and gives the
// box's width, `across` shares F's column and gives its height.
TATrans BilinearFrom(const TDbl2D& F, const TDbl2D& along, const TDbl2D& across, const TDbl2D& d1) {
    return {F[X], F[Y], along[X] - F[X], across[Y] - F[Y], d1[X] - F[X], d1[Y] - F[Y]};
}

TATrans Rotation(double phi, const TDbl2D& pivot) {
    if (!std::isfinite(phi)) phi = 0.0;
    const double c = std::cos(phi), s = std::sin(phi);
    return {c, -s, s, c, pivot[X], pivot[Y]};
}

TDbl2D Mix(double a, const TDbl2D& p, double b, const TDbl2D& q) { return {a * p[X] + b * q[X], a * p[Y] + b * q[Y]}; }

TDbl2D Cubic(double t, const TDbl2D& p0, const TDbl2D& p1, const TDbl2D& p2, const TDbl2D& p3) {
    const double s = 1 - t;
    const double w0 = s * s * s, w1 = 3 * t * s * s, w2 = 3 * t * t * s, w3 = t * t * t;
    return {w0 * p0[X] + w1 * p1[X] + w2 * p2[X] + w3 * p3[X], w0 * p0[Y] + w1 * p1[Y] + w2 * p2[Y] + w3 * p3[Y]};
}

// a + h - base: the point a shifted by a handle's offset from its corner.
TDbl2D Shifted(const TDbl2D& a, const TDbl2D& h, const TDbl2D& base) {
    return {a[X] + h[X] - base[X], a[Y] + h[Y] - base[Y]};
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

void RengeSet0(TCS& CS, bool SetPivot) {
    TRengeD& R = CS.R1;
    R.r01 = {R.r00[X], R.r11[Y]};
    R.r10 = {R.r11[X], R.r00[Y]};
    if (!SetPivot) return;
    for (int k : {X, Y}) R.rp[k] = std::fabs(R.r00[k] - R.r11[k]) <= 1.0 / 128 ? R.r00[k] : (R.r00[k] + R.r11[k]) / 2;
}

void RengeSet1(TCS& CS) {
    TRengeD& R = CS.R1;
    R.r01 = {R.r00[X], R.r11[Y]};
    R.r10 = {R.r11[X], R.r00[Y]};
    const double xa = (2 * R.r00[X] + R.r10[X]) / 3, xb = (2 * R.r10[X] + R.r00[X]) / 3;
    const double ya = (2 * R.r00[Y] + R.r01[Y]) / 3, yb = (2 * R.r01[Y] + R.r00[Y]) / 3;
    R.b0 = {xa, R.r00[Y]};
    R.b1 = {xb, R.r00[Y]};
    R.b2 = {R.r00[X], ya};
    R.b3 = {R.r00[X], yb};
    R.b4 = {R.r11[X], ya};
    R.b5 = {R.r11[X], yb};
    R.b6 = {xa, R.r11[Y]};
    R.b7 = {xb, R.r11[Y]};
}

double rdGet(const TDbl2D& p, const TDbl2D& c) {
    if (p[X] == c[X]) return p[Y] < c[Y] ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    return std::atan2(p[Y] - c[Y], p[X] - c[X]);
}

// Both appliers add a displacement to s rather than rebuild the point from the
// centre: the identity then gives s back bit for bit, so a drag that returns
// to where it started restores the points exactly.
void RTransA(TATrans& a, const TDbl2D& s, TDbl2D& d) {
    const double u = s[X] - a.x2, v = s[Y] - a.y2;
    const TDbl2D r{s[X] + ((a.x0 - 1) * u + a.y0 * v), s[Y] + (a.x1 * u + (a.y1 - 1) * v)};
    d = IsFinite(r) ? r : s;
}

void RTransB(TATrans& a, const TDbl2D& s, TDbl2D& d) {
    const double u = s[X] - a.x0, v = s[Y] - a.y0;
    const double A = a.x1 * a.y1;
    if (A == 0) {
        d = s;
        return;
    }
    const double w = u * v / A;
    const TDbl2D r{s[X] + w * (a.x2 - a.x1), s[Y] + w * (a.y2 - a.y1)};
    d = IsFinite(r) ? r : s;
}

TATrans FTransALT(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::Low, Side::Low);
}
TATrans FTransALB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::Low, Side::High);
}
TATrans FTransART(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::High, Side::Low);
}
TATrans FTransARB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::High, Side::High);
}
TATrans FTransAT(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::None, Side::Low);
}
TATrans FTransAB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::None, Side::High);
}
TATrans FTransAL(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::Low, Side::None);
}
TATrans FTransAR(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutOpposite(CS.R0, d1, Side::High, Side::None);
}

TATrans FTransCLT(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::Low, Side::Low, true);
}
TATrans FTransCLB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::Low, Side::High, true);
}
TATrans FTransCRT(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::High, Side::Low, true);
}
TATrans FTransCRB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::High, Side::High, true);
}
TATrans FTransCT(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::None, Side::Low, false);
}
TATrans FTransCB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::None, Side::High, false);
}
TATrans FTransCL(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::Low, Side::None, false);
}
TATrans FTransCR(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    return ScaleAboutCentre(CS.R0, d1, Side::High, Side::None, false);
}

TATrans FTransBLT(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    const TRengeD& R = CS.R0;
    return BilinearFrom(R.r11, R.r01, R.r10, d1);
}
TATrans FTransBLB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    const TRengeD& R = CS.R0;
    return BilinearFrom(R.r10, R.r00, R.r11, d1);
}
TATrans FTransBRT(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    const TRengeD& R = CS.R0;
    return BilinearFrom(R.r01, R.r11, R.r00, d1);
}
TATrans FTransBRB(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) {
    const TRengeD& R = CS.R0;
    return BilinearFrom(R.r00, R.r10, R.r01, d1);
}

TATrans FTransDRot(TCS& CS, const TDbl2D&, const TDbl2D& d1, bool) { return Rotation(d1[X], CS.R0.rp); }

TATrans FTransARot(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid) {
    double phi = rdGet(d1, CS.R1.rp) - rdGet(d0, CS.R1.rp);
    const double step = Settings.GridRadStep;
    if (isGrid && step > 0 && std::isfinite(step)) phi = static_cast<double>(Round(phi / step)) * step;
    return Rotation(phi, CS.R0.rp);
}

TDbl2D BezierTrans(const TRengeD& R0, const TRengeD& R1, const TDbl2D& d) {
    TDbl2D A, B, C, D;
    if (R0.r11[X] == R0.r00[X]) {
        A = R1.r00;
        B = R1.r11;
        C = R1.b2;
        D = R1.b3;
    } else {
        const double t = Clamp01((d[X] - R0.r00[X]) / (R0.r11[X] - R0.r00[X])), s = 1 - t;
        A = Cubic(t, R1.r00, R1.b0, R1.b1, R1.r10);
        B = Cubic(t, R1.r01, R1.b6, R1.b7, R1.r11);
        C = Mix(s, Shifted(A, R1.b2, R0.r00), t, Shifted(A, R1.b4, R0.r10));
        D = Mix(s, Shifted(B, R1.b3, R0.r01), t, Shifted(B, R1.b5, R0.r11));
    }
    if (R0.r11[Y] == R0.r00[Y]) return A;
    const double u = Clamp01((d[Y] - R0.r00[Y]) / (R0.r11[Y] - R0.r00[Y]));
    return Cubic(u, A, C, D, B);
}

}  // namespace quorin
