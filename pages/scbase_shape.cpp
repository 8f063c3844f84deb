/*
 * Rebuilds the grid as surfaces round the z axis. ShapeI sets rows to circles or regular polygons.
 * ShapeITorus sets the tube cross-section of a torus to a circle or polygon. ShapeJ rewrites each
 * column's profile: torus sections, sphere, cap, cone or bevel. Column angles come from Angle, and
 * the last column or row repeats the first so the ring closes. Locked points (RP set) are never
 * placed by these routines, and each entry point ends with CSEditAfter(CS, false).
 */
#include "uScBase.h"

#include <cmath>
#include <numbers>

#include "grid.h"
#include "rounding.h"
#include "settings.h"
#include "shape_presets.h"

namespace quorin {

namespace {

constexpr double Pi = std::numbers::pi;

// Column i of Max spans 0 to 2π, so i = Max - 1 lands on 2π, on top of column 0; for example Max =
// 17 steps 22.5 degrees.
double Angle(int i, int Max) { return 2 * Pi * i / (Max - 1); }

bool Unlocked(const TCS& CS, int i, int j) { return !CS.RP[i][j]; }

// The point at radius rho from the z axis in the direction of column i.
TDbl3D AroundZ(const TCS& CS, int i, double rho, double z) {
    const double t = Angle(i, CS.CPMaxI);
    return {rho * std::cos(t), rho * std::sin(t), z};
}

// Distance from the z axis, ignoring height.
double RadiusOf(const TDbl3D& p) { return std::hypot(p[0], p[1]); }
double Length(const TDbl3D& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

// Whether corners sit on points of their own instead of spreading along the sides.
bool CornersOnly() { return Settings.Crystallized || Settings.RearrangeType == 2; }

// Walks the sides of an n-gon over a line of Max points as the side-point
// table gives them: Put(index, corner k, s, m) for each point s of the m of side k.
template <typename F>
void WalkSides(int Max, int n, F Put) {
    // The side-point table is indexed by the rounded log2 of Max; for example Max = 33 gives log2
    // about 5.04, so level 5. An out-of-range level or corner count places nothing.
    const int level = static_cast<int>(Round(std::log2(double(Max))));
    if (level < PolygonLevelMin || level > PolygonLevelMax || n < PolygonCornersMin || n > PolygonCornersMax) return;
    int c = 0;
    for (int k = 0; k < n; ++k) {
        // c counts on across all sides. Points from Max - 1 on are not placed, which leaves the
        // seam point to the caller, who copies the first point there.
        const int m = PolygonSidePoints[level][n][k];
        for (int s = 0; s < m; ++s, ++c)
            if (c < Max - 1) Put(c, k, s, m);
    }
}

// Point s of the m on the side from a to b, or a itself when corners only.
double Along(double a, double b, int s, int m) { return CornersOnly() ? a : ((m - s) * a + s * b) / m; }

}  // namespace

// columns = 0 makes circles, and any other value regular polygons with that many corners. All rows
// are reshaped when isAll is set or nothing is selected; otherwise only the rows whose column
// CrSide point is selected. Each row keeps the radius and height of its column 0 point.
void TScBase::ShapeI(TCS& CS, int columns, bool isAll) {
    const int n = columns;
    if (n != 0 && (n < PolygonCornersMin || n > PolygonCornersMax)) return;
    if (CS.Count == 0) isAll = true;
    const int L = CS.CPMaxI - 1;
    for (int j = 0; j < CS.CPMaxJ; ++j) {
        const bool part = isAll || (CrSide >= 0 && CrSide < CS.CPMaxI && CS.SP[CrSide][j]);
        if (!part) continue;
        const double r = RadiusOf(CS.CP[0][j]), z0 = CS.CP[0][j][2];
        if (n == 0) {
            for (int i = 0; i < L; ++i)
                if (Unlocked(CS, i, j)) CS.CP[i][j] = AroundZ(CS, i, r, z0);
        } else {
            // Corner k lies at angle 2πk/n at radius r, so corner n of the last side falls on
            // corner 0.
            auto corner = [&](int k, int axis) {
                const double a = 2 * Pi * k / n;
                return r * (axis == 0 ? std::cos(a) : std::sin(a));
            };
            WalkSides(CS.CPMaxI, n, [&](int c, int k, int s, int m) {
                if (!Unlocked(CS, c, j)) return;
                CS.CP[c][j] = {Along(corner(k, 0), corner(k + 1, 0), s, m), Along(corner(k, 1), corner(k + 1, 1), s, m),
                               z0};
            });
        }
        CS.CP[L][j] = CS.CP[0][j];
    }
    CSEditAfter(CS, false);
}

// The tube is measured from column 0: A on row 0 and B on row CPHalfJ. w is half their distance
// (the tube radius) and c is the distance of their midpoint from the origin. Row j sits at rho = c
// - w cos φ and z = -w sin φ, so row 0 is the inner equator at c - w.
void TScBase::ShapeITorus(TCS& CS, int columns) {
    const int n = columns;
    if (n != 0 && (n < PolygonCornersMin || n > PolygonCornersMax)) return;
    const int H = CPHalfJ, M = CS.CPMaxJ - 1;
    const TDbl3D A = CS.CP[0][0], B = CS.CP[0][H];
    const double w = Length({B[0] - A[0], B[1] - A[1], B[2] - A[2]}) / 2;
    const double c = Length({(A[0] + B[0]) / 2, (A[1] + B[1]) / 2, (A[2] + B[2]) / 2});
    for (int i = 0; i < CS.CPMaxI; ++i) {
        if (n == 0) {
            for (int j = 0; j <= M; ++j) {
                if (!Unlocked(CS, i, j)) continue;
                const double phi = Angle(j, CS.CPMaxJ);
                CS.CP[i][j] = AroundZ(CS, i, c - w * std::cos(phi), -w * std::sin(phi));
            }
            continue;
        }
        auto rho = [&](int k) { return c - w * std::cos(2 * Pi * k / n); };
        auto height = [&](int k) { return -w * std::sin(2 * Pi * k / n); };
        WalkSides(CS.CPMaxJ, n, [&](int j, int k, int s, int m) {
            if (!Unlocked(CS, i, j)) return;
            CS.CP[i][j] = AroundZ(CS, i, Along(rho(k), rho(k + 1), s, m), Along(height(k), height(k + 1), s, m));
        });
        CS.CP[i][M] = CS.CP[i][0];
    }
    CSEditAfter(CS, false);
}

// SType 0 is a round section. SType 1 is flat at z = 0 from c - w to c + w for rows up to H, then
// round. SType 2 is flat at z = 1 for rows up to H, then straight lines from (c + w, 1) down to
// (c, -1) at row H + Q and back up to (c - w, 1).
void ShapeJTorusRow(int SType, int j, int M, int H, double c, double w, double& rho, double& z) {
    const int Q = H / 2;
    auto ball = [&] {
        const double phi = 2 * Pi * j / M;
        rho = c - w * std::cos(phi);
        z = -w * std::sin(phi);
    };
    auto flat = [&](double h) {
        rho = ((c - w) * (H - j) + (c + w) * j) / H;
        z = h;
    };
    if (SType == 0) {
        ball();
    } else if (SType == 1) {
        if (j <= H)
            flat(0);
        else
            ball();
    } else if (j <= H) {
        flat(1);
    } else if (j <= H + Q) {
        const int t = j - H;
        rho = ((Q - t) * (c + w) + t * c) / Q;
        z = double((Q - t) - t) / Q;
    } else {
        const int t = j - H - Q;
        rho = ((Q - t) * c + t * (c - w)) / Q;
        z = double(t - (Q - t)) / Q;
    }
}

// Row P belongs to both parts of "Cap" and "Cone"; the upper part's value is the one kept.
void ShapeJProfileRow(int SType, int j, int M, int P, double R, double& rho, double& z) {
    // SType 0 is a half circle from (0, -R) at row 0 to (0, R) at row M. SType 1 is a disc at z =
    // 0 from the axis out to R, then a quarter arc rising from (R, 0) at row P to (0, R). Any
    // other type is a disc at z = -1, then a straight side from (R, -1) to the tip (0, 1).
    const int U = M - P;
    if (SType == 0) {
        const double psi = Pi * j / M;
        rho = R * std::sin(psi);
        z = -R * std::cos(psi);
    } else if (SType == 1) {
        if (j < P) {
            rho = j * R / P;
            z = 0;
        } else {
            const double psi = (double(j - P) / U + 1) * Pi / 2;
            rho = R * std::sin(psi);
            z = -R * std::cos(psi);
        }
    } else if (j < P) {
        rho = j * R / P;
        z = -1;
    } else {
        const double t = double(M - j) / U;
        rho = R * t;
        z = 1 - 2 * t;
    }
}

// Each corner is pulled onto a chamfer between the wall and the pole cap next to it.
void ShapeJBevel(bool Top, double ra, double za, double rb, double zb, double& rho, double& z) {
    // With s = √2 the point is a/s + b(1 - 1/s), about 0.707 of the near row and 0.293 of the far
    // one.
    const double s = std::numbers::sqrt2;
    if (Top) {
        rho = ((s - 1) * rb + ra) / s;
        z = ((s - 1) * za + zb) / s;
    } else {
        rho = ((s - 1) * ra + rb) / s;
        z = ((s - 1) * zb + za) / s;
    }
}

// Torus grids take their section from rows 0 and CPHalfJ of each column. Types 4 and 5 go to
// CSFillPillar and ShpereCushion. Types 0 to 2 rewrite every row with R taken from row P of the
// column, and type 3 moves only rows PoleCapTopRow and PoleCapRows onto bevels.
void TScBase::ShapeJ(TCS& CS, int SType) {
    const int M = CS.CPMaxJ - 1;
    auto put = [&](int i, int j, double rho, double z) {
        if (Unlocked(CS, i, j)) CS.CP[i][j] = AroundZ(CS, i, rho, z);
    };
    double rho, z;
    if (CS.ScType == SCTYPE_TORUS) {
        const int H = CPHalfJ;
        for (int i = 0; i < CS.CPMaxI && H / 2 > 0 && SType >= 0 && SType <= 2; ++i) {
            const TDbl3D A = CS.CP[i][0], B = CS.CP[i][H];
            const double c = Length({(A[0] + B[0]) / 2, (A[1] + B[1]) / 2, (A[2] + B[2]) / 2});
            double w = Length({A[0] - B[0], A[1] - B[1], A[2] - B[2]}) / 2;
            // A section of no size is given a half width of 0.15, so the shape still opens up.
            if (w == 0) w = 0.15;
            for (int j = 0; j <= M; ++j) {
                ShapeJTorusRow(SType, j, M, H, c, w, rho, z);
                put(i, j, rho, z);
            }
        }
    } else if (SType == 4) {
        CSFillPillar(CS);
    } else if (SType == 5) {
        ShpereCushion(CS, 0);
    } else if (SType >= 0 && SType <= 3) {
        const int P = PoleCapRows, T = PoleCapTopRow;
        // P > 0 and M - P > 0 keep ShapeJProfileRow from dividing by zero in j * R / P and in its
        // division by U.
        for (int i = 0; i < CS.CPMaxI && P > 0 && M - P > 0; ++i) {
            if (SType == 3) {
                const TDbl3D a = CS.CP[i][T - 1], b = CS.CP[i][T + 1];
                ShapeJBevel(true, RadiusOf(a), a[2], RadiusOf(b), b[2], rho, z);
                put(i, T, rho, z);
                const TDbl3D e = CS.CP[i][P - 1], f = CS.CP[i][P + 1];
                ShapeJBevel(false, RadiusOf(e), e[2], RadiusOf(f), f[2], rho, z);
                put(i, P, rho, z);
                continue;
            }
            const double R = RadiusOf(CS.CP[i][P]);
            for (int j = 0; j <= M; ++j) {
                ShapeJProfileRow(SType, j, M, P, R, rho, z);
                put(i, j, rho, z);
            }
        }
    }
    CSEditAfter(CS, false);
}

}  // namespace quorin
