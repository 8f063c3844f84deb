/*
 * Maps the sweep page's view to and from the plane of the edited ring CrSide, and sets up that
 * ring's frame. D3ToD2 scales a point by XYZViewScale, takes it into CrWPrm's view frame and
 * divides by (RtX, RtY); D2ToD3 undoes each step in reverse order. Divisor keeps a zero or
 * non-finite scale from being used as a divisor. Setup must run before either mapping: it keeps
 * CrSide on a ring, builds CrWPrm from DP and sizes RtX and RtY from the working volume.
 */
#include "uScSKELD.h"

#include <algorithm>
#include <cmath>

#include "grid.h"
#include "point_put.h"
#include "settings.h"
#include "side_states.h"

namespace quorin {

namespace {

// v, or 1 where v is no usable divisor.
double Divisor(double v) { return std::isfinite(v) && v != 0 ? v : 1; }

}  // namespace

bool TScSKELD::RingOnGrid(const TCS& CS) const {
    return CrSide >= 0 && CrSide < CS.CPMaxJ && CrSide < CPGridMax && CS.CPMaxI >= 1 && CS.CPMaxI <= CPGridMax;
}

TDbl2D TScSKELD::D3ToD2(const TDbl3D& p) {
    const TDbl3D& s = Settings.XYZViewScale;
    const TDbl2D q = WD3ToD2B({p[0] * s[0], p[1] * s[1], p[2] * s[2]}, CrWPrm);
    return {q[0] / Divisor(RtX), q[1] / Divisor(RtY)};
}

TDbl3D TScSKELD::D2ToD3(const TDbl2D& d, const TDbl3D&) {
    const TDbl3D& s = Settings.XYZViewScale;
    const TDbl3D p = WD2ToD3B({d[0] * RtX, d[1] * RtY}, CrWPrm);
    return {p[0] / Divisor(s[0]), p[1] / Divisor(s[1]), p[2] / Divisor(s[2])};
}

// D3ToD2 is multiplied back by RtX and RtY, so both pane axes share one scale. The inverse divides
// first, so it feeds D2ToD3 the coordinates D2ToD3 expects.
TRunView TScSKELD::ScaledView() {
    return {[this](const TDbl3D& P) {
                const TDbl2D d = D3ToD2(P);
                return TDbl2D{d[0] * RtX, d[1] * RtY};
            },
            [this](const TDbl2D& q, const TDbl3D& Ref) {
                return D2ToD3({q[0] / Divisor(RtX), q[1] / Divisor(RtY)}, Ref);
            }};
}

void TScSKELD::PutView(TCS& CS, int i, const TDbl2D& d) { CPPut(CS, i, CrSide, D2ToD3(d, CS.DP[i][CrSide])); }

int TScSKELD::RingSelected(const TCS& CS) const {
    if (!RingOnGrid(CS)) return 0;
    int n = 0;
    for (int i = 0; i < CS.CPMaxI; ++i) n += CS.SP[i][CrSide] != 0;
    return n;
}

void TScSKELD::CSGridMod(TCS&) {}

void TScSKELD::Setup(TCS& CS) {
    TScBase::Setup(CS);
    _Grid = 0;
    const TSideLines rings = Sides(CS);
    // When a size change leaves CrSide off the rings, it falls back to PoleCapTopRow, clamped into
    // the first..last ring range.
    if (rings.Last >= rings.First) SideKeep(CrSide, rings, std::clamp(PoleCapTopRow, rings.First, rings.Last));
    WPrmSet(CS, CrSide, CrWPrm);
    // The working volume's corners seen in the ring's view frame.
    const TDbl3D& s = Settings.XYZViewScale;
    double x0 = 3, x1 = -3, y0 = 3, y1 = -3;
    // The three low bits of k pick each axis's sign: k = 5 (bits 0 and 2) gives (s0, -s1, s2).
    for (int k = 0; k < 8; ++k) {
        const TDbl3D c{k & 1 ? s[0] : -s[0], k & 2 ? s[1] : -s[1], k & 4 ? s[2] : -s[2]};
        const TDbl2D q = WD3ToD2B(c, CrWPrm);
        x0 = std::min(x0, q[0]);
        x1 = std::max(x1, q[0]);
        y0 = std::min(y0, q[1]);
        y1 = std::max(y1, q[1]);
    }
    // These are the half extents of the projected box; a flat extent becomes 1 through Divisor.
    RtX = Divisor((x1 - x0) / 2);
    RtY = Divisor((y1 - y0) / 2);
    bx = RtX;
    by = RtY;
}

void TScSKELD::Init(TCS& CS) {
    TScBase::Init(CS);
    CrSide = PoleCapTopRow;
    CrIAll(SKELDCrs, crSelected);
    CModeSet(0);
}

void TScSKELD::CrIJSet(int, int) {
    CrIAll(CrsI, crSelected);
    CrISet(SKELDCrs, CrsJ);
    if (CrSide >= 0 && CrSide < CPGridMax) CrsJ[CrSide] = crCurrent;
}

bool TScSKELD::SidesDlgCan() { return true; }

}  // namespace quorin
