/*
 * Edits the control-point grid of a TCS in place, as whole-grid or whole-selection steps. Several
 * operations first copy the old points into the shared scratch grid CPWork and then write CP from
 * that copy, so each new value is computed only from old ones. DblGet and Smooth read neighbours
 * from the copy, wrapping or clamping indices by stitching type. Movable decides which points the
 * selection-based edits touch, and the reshaping edits end with Finish.
 */
#include "shape_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <utility>

#include "grid.h"
#include "point_flags.h"
#include "rounding.h"
#include "settings.h"
#include "shape_size.h"
#include "uDbl3D.h"

namespace quorin {

namespace {

// A point takes part in magnet and smoothing only when its SP flag is set and its RP flag is
// clear.
bool Movable(const TCS& CS, int i, int j) { return CS.SP[i][j] && !CS.RP[i][j]; }

// Copies only the used block, CPMaxI columns of CPMaxJ points each, so it must run while the sizes
// are still the old ones.
void CopyToWork(const TCS& CS) {
    for (int i = 0; i < CS.CPMaxI; ++i) std::memcpy(&CPWork[i][0], &CS.CP[i][0], sizeof(TDbl3D) * CS.CPMaxJ);
}

// The user's choice, or -1 for a closed chooser, a missing one or an answer
// that names no axis.
int Ask(const TMirrorChooser& Choose, const char* caption, int preselected) {
    if (!Choose) return -1;
    const int r = Choose(caption, preselected);
    return r >= 0 && r <= 2 ? r : -1;
}

// Common tail of the reshaping operations: CSCheckPos first, then CSGetCount.
void Finish(TCS& CS) {
    CSCheckPos(CS);
    CSGetCount(CS);
}

// For a vertical flip, g keeps the chosen axis and negates the other two: r = 0 gives {1, -1, -1},
// a half turn about x. For a horizontal flip it negates only the chosen axis: r = 0 gives {-1, 1,
// 1}, a mirror in x.
bool Flip(TCS& CS, const TMirrorChooser& Choose, const char* caption, bool vertical) {
    const int r = Ask(Choose, caption, 1);
    if (r < 0) return false;
    const double keep = vertical ? 1.0 : -1.0;
    TDbl3D g{-keep, -keep, -keep};
    g[r] = keep;
    // Every transformed point goes into CPWork before CP is written, because the index reversal
    // would otherwise read points that are already overwritten.
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= M; ++j)
            for (int k = 0; k < 3; ++k) CPWork[i][j][k] = g[k] * CS.CP[i][j][k];
    for (int i = 0; i <= N; ++i)
        for (int j = 0; j <= M; ++j)
            if (!CS.RP[i][j]) CS.CP[i][j] = CPWork[N - i][vertical ? M - j : j];
    Finish(CS);
    return true;
}

// The choice whose axis the middle line is flattest along: 0 mirrors z, 1 x, 2 y.
// The spread is measured from the line's first point: the mean of a line at a
// constant height is not always that height exactly (33 times 0.2 divided by
// 33), and such noise would break the tie of two flat axes at random.
int MirrorPreselect(const TCS& CS, bool isRow, int h) {
    const int n = isRow ? CS.CPMaxI : CS.CPMaxJ;
    auto at = [&](int k) -> const TDbl3D& { return isRow ? CS.CP[k][h] : CS.CP[h][k]; };
    const TDbl3D origin = at(0);
    auto offset = [&](int k, int a) { return at(k)[a] - origin[a]; };
    TDbl3D mean{0, 0, 0};
    for (int k = 0; k < n; ++k)
        for (int a = 0; a < 3; ++a) mean[a] += offset(k, a);
    for (double& c : mean) c /= n;
    TDbl3D v{0, 0, 0};
    for (int k = 0; k < n; ++k)
        for (int a = 0; a < 3; ++a) v[a] += (offset(k, a) - mean[a]) * (offset(k, a) - mean[a]);
    // Spreads too small to matter count as flat.
    for (double& c : v) c = DblZero(c);
    const double vx = v[0], vy = v[1], vz = v[2];
    // Ties go to the later choice: equal x and y spreads give 2 when z is larger, and three zero
    // spreads give 0.
    if (vx < vy) return vx < vz ? 1 : 0;
    return vy < vz ? 2 : 0;
}

// Maps the chooser's answer to a coordinate index: 0 to z, 1 to x, 2 to y.
constexpr int MirrorAxis[3] = {2, 0, 1};

// Mirror image of p about the middle point c along axis k.
TDbl3D MirrorPoint(const TDbl3D& p, const TDbl3D& c, int k) {
    TDbl3D r = p;
    // Reflects only coordinate k: c[k] = 0.5 and p[k] = 0.8 give 0.2.
    r[k] = 2 * c[k] - p[k];
    return r;
}

bool Mirror(TCS& CS, const TMirrorChooser& Choose, bool rows) {
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    // h is the middle line. With CPMaxJ = 33, M = 32 and h = 16, so rows 0 to 15 take rows 32 down
    // to 17 mirrored about row 16. The sources lie above h and the loop never writes them.
    const int h = (rows ? M : N) / 2;
    const int r = Ask(Choose, rows ? MirrorVCaption : MirrorHCaption, MirrorPreselect(CS, rows, h));
    if (r >= 0) {
        const int k = MirrorAxis[r];
        if (rows) {
            for (int j = 0; j < h; ++j)
                for (int i = 0; i <= N; ++i)
                    if (!CS.RP[i][j]) CS.CP[i][j] = MirrorPoint(CS.CP[i][M - j], CS.CP[i][h], k);
        } else {
            // Columns N down to N - h + 1 take the mirror of columns 0 up to h - 1. Locked targets
            // keep their points.
            for (int c = 0; c < h; ++c)
                for (int j = 0; j <= M; ++j)
                    if (!CS.RP[N - c][j]) CS.CP[N - c][j] = MirrorPoint(CS.CP[c][j], CS.CP[h][j], k);
        }
    }
    // Runs even when the chooser was closed, so the check and the recount happen on every call.
    Finish(CS);
    return r >= 0;
}

// Wrap sizes of CSOffset: the seam column, and on a torus the seam row, are
// copies that the merge restores afterwards.
std::optional<std::pair<int, int>> OffsetWrap(const TCS& CS) {
    switch (CS.ScType) {
        case SCTYPE_SPHERE:
        case SCTYPE_CYLINDER:
            return std::pair{CS.CPMaxI - 1, CS.CPMaxJ};
        case SCTYPE_TORUS:
            return std::pair{CS.CPMaxI - 1, CS.CPMaxJ - 1};
        case SCTYPE_PLANE:
            return std::pair{CS.CPMaxI, CS.CPMaxJ};
    }
    // An unknown stitching type has no wrap sizes, and CSOffset then answers false.
    return std::nullopt;
}

using TKernel = std::array<std::array<double, 3>, 3>;  // [a + 1][b + 1]: column offset a, row offset b

// Smooth divides by the sum of the weights it uses, so no kernel needs normalising and the Gauss
// factor in front cancels out.
TKernel Kernel(int FIRType) {
    switch (FIRType) {
        case 0: {
            // Radii below 1 use sigma 1 here; CSFIR then blends the result with the old point by
            // the radius instead.
            const double sigma = Settings.GaussRadius >= 1 ? Settings.GaussRadius : 1.0;
            TKernel K;
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b)
                    K[a + 1][b + 1] =
                        std::exp(-(a * a + b * b) / (2 * sigma * sigma)) / (std::sqrt(2 * std::numbers::pi) * sigma);
            return K;
        }
        case 1:
            return {{{1, 2, 1}, {2, 4, 2}, {1, 2, 1}}};
        case 2:
            // Only the cells with row offset 0 have weight, so the point is averaged with its
            // neighbours in columns i - 1 and i + 1.
            return {{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}};
        default:
            // Only the cells with column offset 0 have weight, giving the average of rows j - 1, j
            // and j + 1.
            return {{{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}};
    }
}

// v mod n for a wrapping index; a line of no length has only index 0.
int Wrap(int v, int n) { return n > 0 ? static_cast<int>(PosMod(v, n)) : 0; }

// New value of CP[i][j] from the old values in CPWork.
void Smooth(TCS& CS, const TKernel& K, bool blend, int i, int j) {
    TDbl3D P[3][3];
    bool f[3][3];
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b) f[a + 1][b + 1] = DblGet(CS, i + a, j + b, P[a + 1][b + 1]);
    // A direction counts only when both neighbours along it are movable, so a point on the edge of
    // the selection is smoothed along the other direction or not at all. The flags of corner
    // neighbours are never checked.
    const bool alongI = f[0][1] && f[2][1];
    const bool alongJ = f[1][0] && f[1][2];
    if (!alongI && !alongJ) return;
    double sumK = 0;
    TDbl3D sumKP{0, 0, 0};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            // Along only one direction, the kernel's line through the point.
            if (!alongI && a != 1) continue;
            if (!alongJ && b != 1) continue;
            sumK += K[a][b];
            for (int k = 0; k < 3; ++k) sumKP[k] += K[a][b] * P[a][b][k];
        }
    // Guards the division when every weight in use is zero.
    if (sumK == 0) return;
    const double g = Settings.GaussRadius;
    // Reads old values from CPWork, so points already smoothed in this pass never feed later
    // points.
    const TDbl3D& old = CPWork[i][j];
    for (int k = 0; k < 3; ++k) {
        double v = sumKP[k] / sumK;
        // Blends for a Gauss radius g below 1: g = 0.25 moves the point a quarter of the way to
        // the average. A non-finite result leaves that coordinate unchanged.
        if (blend) v = g * v + (1 - g) * old[k];
        if (std::isfinite(v)) CS.CP[i][j][k] = v;
    }
}

}  // namespace

bool CSFlipVertical(TCS& CS, const TMirrorChooser& Choose) { return Flip(CS, Choose, FlipVerticalCaption, true); }

bool CSFlipHorizontal(TCS& CS, const TMirrorChooser& Choose) { return Flip(CS, Choose, FlipHorizontalCaption, false); }

bool CSMirrorV(TCS& CS, const TMirrorChooser& Choose) { return Mirror(CS, Choose, true); }

bool CSMirrorH(TCS& CS, const TMirrorChooser& Choose) { return Mirror(CS, Choose, false); }

// Quarter wins when both flags are set. With no flag the grid is untouched and the answer is
// false.
bool CSRotate(TCS& CS, bool Quarter, bool Half) {
    if (!Quarter && !Half) return false;
    // Copies with the old sizes before the swap; ARSet then recomputes the derived values for the
    // exchanged sizes.
    CopyToWork(CS);
    if (Quarter) {
        std::swap(CS.CPMaxI, CS.CPMaxJ);
        ARSet(CS);
        // New [i][j] comes from old [j][CPMaxI - 1 - i], using the new CPMaxI. A 33 x 17 grid
        // becomes 17 x 33, and new [0][0] is old [0][16].
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) CS.CP[i][j] = CPWork[j][CS.CPMaxI - 1 - i];
    } else {
        const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
        for (int i = 0; i <= N; ++i)
            for (int j = 0; j <= M; ++j) CS.CP[i][j] = CPWork[N - i][M - j];
    }
    Finish(CS);
    return true;
}

bool CSOffset(TCS& CS, int dx, int dy) {
    const auto wrap = OffsetWrap(CS);
    // An unknown type, or a sphere with a single column, has nothing to wrap.
    if (!wrap || wrap->first <= 0 || wrap->second <= 0) return false;
    const auto [W, H] = *wrap;
    for (int i = 0; i < W; ++i) std::memcpy(&CPWork[i][0], &CS.CP[i][0], sizeof(TDbl3D) * H);
    for (int i = 0; i < W; ++i) {
        // The sum is taken in 64 bits so that a huge dx cannot overflow. With W = 32, dx = -1
        // moves column 0 to 31 and dx = 65 moves it to 1.
        const auto ti = PosMod(int64_t{i} + dx, W);
        for (int j = 0; j < H; ++j) CS.CP[ti][PosMod(int64_t{j} + dy, H)] = CPWork[i][j];
    }
    Finish(CS);
    return true;
}

bool CSInsideOut(TCS& CS) {
    // Swaps column k with column N - k for k below the middle; with an even N the middle column
    // stays.
    const int N = CS.CPMaxI - 1;
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int k = 0; k < N - k; ++k) std::swap(CS.CP[k][j], CS.CP[N - k][j]);
    Finish(CS);
    return true;
}

bool CSMagnet(TCS& CS) {
    TDbl3D c;
    // The target is taken once, before any point moves, so every moved point gets the same target.
    CSGPGet(CS, c);
    bool moved = false;
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (Movable(CS, i, j)) {
                CS.CP[i][j] = c;
                moved = true;
            }
    // Only the recount follows, not CSCheckPos. The answer is false when no point was movable.
    CSGetCount(CS);
    return moved;
}

bool CSFIR(TCS& CS, int FIRType) {
    if (FIRType < 0 || FIRType > 3) return false;
    // With Count at 1 or less no point is smoothed, but CSAverage still runs.
    if (CS.Count > 1) {
        const TKernel K = Kernel(FIRType);
        const bool blend = FIRType == 0 && Settings.GaussRadius < 1;
        CopyToWork(CS);
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j)
                if (Movable(CS, i, j)) Smooth(CS, K, blend, i, j);
    }
    // CSAverage's answer is dropped, so any known kernel answers true, also off a sphere.
    CSAverage(CS);
    return true;
}

bool CSAverage(TCS& CS) {
    if (CS.ScType != SCTYPE_SPHERE) return false;
    const int N = CS.CPMaxI - 1;
    if (N <= 0) return false;
    // Only the two pole rows, j = 0 and CPMaxJ - 1, are averaged; locks are ignored.
    for (const int j : {0, CS.CPMaxJ - 1}) {
        TDbl3D mean{0, 0, 0};
        // The mean covers columns 0 to N - 1. The seam column is left out and is not written here.
        for (int i = 0; i < N; ++i) Dbl3DAdd2(mean, CS.CP[i][j]);
        for (double& c : mean) c /= N;
        for (int i = 0; i < N; ++i) CS.CP[i][j] = mean;
    }
    return true;
}

bool DblGet(const TCS& CS, int i, int j, TDbl3D& p) {
    const int W = CS.CPMaxI - 1, H = CS.CPMaxJ - 1;
    switch (CS.ScType) {
        case SCTYPE_SPHERE:
            // On a sphere a row below the bottom pole reads pole point [0][0], and a row above the
            // top pole reads [W][H]. In between only the column wraps: with W = 32, column -1
            // reads column 31.
            if (j < 0) {
                i = j = 0;
            } else {
                i = Wrap(i, W);
                if (j > H) {
                    i = W;
                    j = H;
                }
            }
            break;
        case SCTYPE_TORUS:
            i = Wrap(i, W);
            j = Wrap(j, H);
            break;
        case SCTYPE_CYLINDER:
            i = Wrap(i, W);
            j = std::clamp(j, 0, H);
            break;
        // Planes and any other type clamp both indices to the grid.
        default:
            i = std::clamp(i, 0, W);
            j = std::clamp(j, 0, H);
            break;
    }
    p = CPWork[i][j];
    // The answer is the movable flag of the wrapped or clamped point.
    return Movable(CS, i, j);
}

bool EqDistance(TDbl3DLine& L) {
    const int n = L.n;
    // With fewer than 3 points there is no inner point to move; more than CPGridMax would overrun
    // s.
    if (n < 3 || n > CPGridMax) return false;
    // Q is a copy, so the interpolation reads the original points while L.P is being rewritten.
    const auto Q = L.P;
    std::array<double, CPGridMax> s;
    s[0] = 0;
    for (int k = 1; k < n; ++k) {
        TDbl3D d;
        for (int a = 0; a < 3; ++a) d[a] = Q[k][a] - Q[k - 1][a];
        s[k] = s[k - 1] + Dbl3DAbsolute(d);
    }
    const double total = s[n - 1];
    // Without a length there is no spacing to even out.
    if (!(total > 0) || !std::isfinite(total)) return false;
    int m = 1;
    // Inner point k goes to arc length total * k / (n - 1). The targets grow with k, so m only
    // moves forward. Points at 0, 1 and 3 along a line give total 3, and t = 1.5 falls in segment
    // 1..3 with f = 0.25, giving 1.5.
    for (int k = 1; k <= n - 2; ++k) {
        const double t = total * k / (n - 1);
        while (m < n - 1 && t > s[m]) ++m;
        const double seg = s[m] - s[m - 1];
        // A zero-length segment takes its start point instead of dividing by zero.
        const double f = seg > 0 ? (t - s[m - 1]) / seg : 0.0;
        for (int a = 0; a < 3; ++a) L.P[k][a] = (1 - f) * Q[m - 1][a] + f * Q[m][a];
    }
    return true;
}

}  // namespace quorin
