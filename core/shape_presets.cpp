/*
 * Builds sculpt geometry from numbers: a regular circle fitted to a closed ring of 2D points, a
 * parabola through two profile points, and whole grids for a square pillar and a cushion, written
 * point by point through CPPut and CPPutAny. ShpereCushion uses FFX2 for its two caps and the two
 * ring helpers for its face and flank rows. It reads its profile from column d of the same grid it
 * rewrites.
 */
#include "shape_presets.h"

#include <cmath>
#include <numbers>

#include "grid.h"
#include "mode_helpers.h"
#include "point_put.h"
#include "uDbl3D.h"

namespace quorin {

namespace {

constexpr double Pi = std::numbers::pi;
// The lowest coordinate, the value that sculpt byte 0 decodes to.
constexpr double Bottom = -127.0 / 128;
// Below this |x1² - x2²| the two points of FFX2 count as one height.
constexpr double FFX2ZeroTolerance = 1e-12;

// Both sizes must lie in 2 .. CPGridMax before a generator writes the grid.
bool GridUsable(const TCS& CS) {
    return CS.CPMaxI >= 2 && CS.CPMaxI <= CPGridMax && CS.CPMaxJ >= 2 && CS.CPMaxJ <= CPGridMax;
}

// Angle of column i around the ring; the seam column takes column 0's angle
// exactly, so both get the same point.
double ColumnAngle(int i, int N) { return 2 * Pi * (i % N) / N; }

// The flank ring of the cushion: radius O, opening in y by sin w, height
// between the reference height zj and base·cos w.
void CushionFlank(TCS& CS, int row, double O, double zj, double base, double w) {
    const int N = CS.CPMaxI - 1;
    const double P = std::sin(w);
    // z runs between zj at t = 0 and pi and 2·mid - zj = base·cos w at pi/2 and 3pi/2. With w = 0
    // the ring is flat in y and dips to base; with w = pi/2 it opens fully in y and its low points
    // sit at 0.
    const double mid = (zj + base * std::cos(w)) / 2;
    const double amp = zj - mid;
    for (int i = 0; i <= N; ++i) {
        const double t = ColumnAngle(i, N);
        CPPutAny(CS, i, row, {O * std::cos(t), P * std::sin(t), amp * std::cos(2 * t) + mid});
    }
}

// The face ring of the cushion on the parabola z = a·x² + b in the plane y = 0.
TDbl3D CushionFace(double E, double t, double a, double b) {
    // Every face point lies in the plane y = 0, so a cap is a flattened sheet whose x follows the
    // ring angle.
    const double x = E * std::cos(t);
    return {x, 0.0, a * x * x + b};
}

}  // namespace

void CSCircle(int n, std::span<TDbl2D> P) {
    // Needs at least the closing point plus one more, all inside the span.
    if (n < 2 || static_cast<size_t>(n) > P.size()) return;
    const int m = n - 1;
    int pos = 0, neg = 0;
    // Each triangle from P[0] through two consecutive points casts a vote by the sign of its cross
    // product's z. A tie counts as counterclockwise.
    for (int k = 0; k + 2 < n; ++k) {
        TDbl3D u{P[k + 1][0] - P[0][0], P[k + 1][1] - P[0][1], 0}, v{P[k + 2][0] - P[0][0], P[k + 2][1] - P[0][1], 0};
        Dbl3DNormalize(u, u);
        Dbl3DNormalize(v, v);
        TDbl3D z;
        Dbl3DCross(u, v, z);
        ++(z[2] < 0 ? neg : pos);
    }
    const double dir = neg > pos ? -1 : 1;
    TDbl2D c{0, 0};
    // Centre and radius use the m = n - 1 distinct points, leaving out the repeated last one; on a
    // tie the first farthest point wins.
    for (int k = 0; k < m; ++k) {
        c[0] += P[k][0] / m;
        c[1] += P[k][1] / m;
    }
    double r = 0, far = -1;
    int kMax = 0;
    for (int k = 0; k < m; ++k) {
        const double d = std::hypot(P[k][0] - c[0], P[k][1] - c[1]);
        r += d / m;
        if (d > far) {
            far = d;
            kMax = k;
        }
    }
    // A non-finite centre or radius leaves the ring unchanged. A zero radius puts every point, the
    // closing one too, on the centre.
    if (!std::isfinite(r) || !std::isfinite(c[0]) || !std::isfinite(c[1])) return;
    if (r == 0) {
        for (int k = 0; k < n; ++k) P[k] = c;
        return;
    }
    const double phi0 = ArcTan3(P[kMax][1] - c[1], P[kMax][0] - c[0], 0);
    // The farthest point keeps its index: with m = 4 and kMax = 1, P[1] gets phi0, then P[2] gets
    // phi0 + pi/2 when counterclockwise, then P[3] and P[0].
    for (int k = 0; k < m; ++k) {
        const double a = dir * 2 * Pi * k / m + phi0;
        P[(k + kMax) % m] = {c[0] + r * std::cos(a), c[1] + r * std::sin(a)};
    }
    P[m] = P[0];
}

// Solves z1 = a·x1² + b and z2 = a·x2² + b. For example, (1, 1) and (0, 0) give D = 1, a = 1 and b
// = 0.
void FFX2(double& a, double& b, double x1, double z1, double x2, double z2) {
    const double D = x1 * x1 - x2 * x2;
    if (std::fabs(D) <= FFX2ZeroTolerance) {
        a = 0;
        b = z2;
        return;
    }
    a = (z1 - z2) / D;
    b = (x1 * x1 * z2 - x2 * x2 * z1) / D;
}

void CSFillPillar(TCS& CS) {
    if (!GridUsable(CS)) return;
    // B and T are the bottom and top cap rows. Outside 1 .. M and 0 .. M the grid is left as it
    // is.
    const int M = CS.CPMaxJ - 1, B = PoleCapRows, T = PoleCapTopRow;
    if (B < 1 || B > M || T < 0 || T > M) return;
    // A quarter of the ring: with CPMaxI = 33, q = 8 puts the four square corners on columns 0, 8,
    // 16 and 24.
    const int q = (CS.CPMaxI - 1) / 4;
    for (int i = 0; i < CS.CPMaxI; ++i) {
        CPPut(CS, i, 0, {0, 0, Bottom});
        CPPut(CS, i, M, {0, 0, 1});
    }
    // The cap heights are read back from the pole rows as stored, not taken from the constants.
    const double zT = CS.CP[0][M][2], zB = CS.CP[0][0][2];
    const TDbl2D corners[4] = {{1, 1}, {Bottom, 1}, {Bottom, Bottom}, {1, Bottom}};
    for (int k = 0; k < 4; ++k) {
        CPPutAny(CS, k * q, T, {corners[k][0], corners[k][1], zT});
        CPPutAny(CS, k * q, B, {corners[k][0], corners[k][1], zB});
    }
    // Column 4q repeats column 0 so that the last side of the square closes.
    CPPutAny(CS, 4 * q, T, CS.CP[0][T]);
    CPPutAny(CS, 4 * q, B, CS.CP[0][B]);
    for (int ring : {T, B})
        for (int k = 0; k < 4; ++k)
            for (int m = 1; m < q; ++m)
                CPPut(CS, k * q + m, ring, Dbl3DLerp(CS.CP[k * q][ring], CS.CP[(k + 1) * q][ring], double(m) / q));
    // Each column runs straight from the bottom pole to ring B, from the top pole toward ring T in
    // B steps, and from ring B to ring T.
    for (int i = 0; i < CS.CPMaxI; ++i) {
        for (int k = 1; k < B; ++k) {
            CPPut(CS, i, k, Dbl3DLerp(CS.CP[i][0], CS.CP[i][B], double(k) / B));
            CPPut(CS, i, M - k, Dbl3DLerp(CS.CP[i][M], CS.CP[i][T], double(k) / B));
        }
        for (int j = B + 1; j < T; ++j)
            CPPutAny(CS, i, j, Dbl3DLerp(CS.CP[i][B], CS.CP[i][T], double(j - B) / (T - B)));
    }
}

void ShpereCushion(TCS& CS, int d) {
    if (!GridUsable(CS) || CS.CPMaxJ < 9 || d < 0 || d >= CS.CPMaxI) return;
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    // With M = 32, H = 16 is the middle row and the bottom parabola is fitted through rows Q = 4
    // and G = 8. Rows 9 to 16 become flank.
    const int H = M / 2, Q = H / 4, G = H / 2;
    // ref points into the grid itself. Each fit reads rows that the earlier steps have not
    // rewritten yet.
    const TDbl3D* ref = CS.CP[d].data();

    double a, b;
    FFX2(a, b, ref[Q][0], ref[Q][2], ref[G][0], ref[G][2]);
    const double R = std::hypot(ref[G][0], ref[G][1]);
    // The bottom pole sits at the parabola's vertex height b.
    for (int i = 0; i <= N; ++i) CPPutAny(CS, i, 0, {0, 0, b});
    for (int v = 1; v <= G; ++v) {
        // The face radius grows linearly and reaches R, the radius of reference row G, at v = G.
        const double E = v * R / G;
        for (int i = 0; i < N; ++i) CPPutAny(CS, i, v, CushionFace(E, ColumnAngle(i, N), a, b));
        CPPutAny(CS, N, v, ref[v]);
    }
    for (int j = G + 1; j <= H; ++j)
        CushionFlank(CS, j, std::hypot(ref[j][0], ref[j][1]), ref[j][2], b, Pi * (j - G) / (2.0 * (H - G)));

    double a2, b2;
    FFX2(a2, b2, ref[M - Q][0], ref[M - Q][2], ref[M - G][0], ref[M - G][2]);
    const double R2 = std::hypot(ref[M - G][0], ref[M - G][1]);
    for (int i = 0; i <= N; ++i) CPPutAny(CS, i, M, {0, 0, b2});
    for (int v = 1; v <= G; ++v) {
        const double E = v * R2 / G;
        for (int i = 0; i <= N; ++i) CPPutAny(CS, i, M - v, CushionFace(E, ColumnAngle(i, N), a2, b2));
    }
    // The top flank stops below H, so row H keeps the ring the bottom pass gave it.
    for (int k = G + 1; k <= H - 1; ++k)
        CushionFlank(CS, M - k, std::hypot(ref[M - k][0], ref[M - k][1]), ref[M - k][2], b2,
                     Pi * (k - G) / (2.0 * (H - G)));
}

}  // namespace quorin
