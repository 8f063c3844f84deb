/*
 * Keeps the per-point flags of the shape grid. It snapshots and clamps coordinates against that
 * snapshot, and averages the selected points. It sets selection and lock flags, gives out and
 * spreads vertex-group ids, and picks grid-line colours and hex labels. CSBackup must come before
 * an edit, so that CSisMove and CSCheckPos compare against the pre-edit points.
 */
#include "point_flags.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "grid.h"
#include "rounding.h"
#include "sculpt_color.h"
#include "settings.h"

namespace quorin {

namespace {

double ClampCoordinate(double v, double pre, double lo, double hi) {
    // A NaN or infinite value falls back first and is clamped after, so the fallback also ends up
    // inside [lo, hi].
    if (!std::isfinite(v)) v = std::isfinite(pre) ? pre : 0.0;
    // Comparisons rather than std::clamp's arithmetic keep -0.0 as it is.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

constexpr TAlphaColor Red = 0xFFFF0000, Blue = 0xFF0000FF, Black = 0xFF000000, Grey = 0xFF808080, Green = 0xFF00FF00,
                      Magenta = 0xFFFF00FF, DarkGreen = 0xFF009900, DarkBlue = 0xFF000099, White = 0xFFFFFFFF;

// Every 8th line red, every 4th blue, every 2nd black, the rest grey.
TAlphaColor StdPenColor(int i) {
    // The tests go from the coarsest step down. So i = 8 is red, not blue or black; 12 is blue, 6
    // black, 5 grey, and 0 red.
    if (i % 8 == 0) return Red;
    if (i % 4 == 0) return Blue;
    if (i % 2 == 0) return Black;
    return Grey;
}

// A sculpt-map block border: only drawn when the grid spans more than one map.
bool isMapBorder(int i, int Max, bool dividedHorizontal) {
    // The check only holds for lines that are multiples of MapSplitStep, and only in the direction
    // that DividedHorizontal selects.
    return MapSplitStep != Max - 1 && Settings.DividedHorizontal == dividedHorizontal && i % MapSplitStep == 0;
}

constexpr char HexDigits[] = "0123456789ABCDEF";

// Example: i = 34 gives 34 / 2 = 17, and 17 mod 16 is 1, so '1'.
char LabelDigit(int i) { return HexDigits[PosMod(i / 2, 16)]; }

}  // namespace

bool isSame3D(const TDbl3D& a, const TDbl3D& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

bool CSisMove(const TCS& CS, int i, int j) { return !isSame3D(CS.CP[i][j], CS.DP[i][j]); }

void CSBackup(TCS& CS) {
    // Copies only the first CPMaxJ points of each used row. The range-box snapshot R0 is taken at
    // the same moment.
    for (int i = 0; i < CS.CPMaxI; ++i) std::memcpy(&CS.DP[i][0], &CS.CP[i][0], sizeof(TDbl3D) * CS.CPMaxJ);
    CS.R0 = CS.R1;
}

void CSCheckPos(TCS& CS) {
    const double lo = Settings.EditAreaWide ? ClampMinWide : ClampMin;
    const double hi = Settings.EditAreaWide ? ClampMaxWide : ClampMax;
    ForEachUsed(CS, [&](int i, int j) {
        for (int k = 0; k < 3; ++k) CS.CP[i][j][k] = ClampCoordinate(CS.CP[i][j][k], CS.DP[i][j][k], lo, hi);
    });
}

void CSGPGet(const TCS& CS, TDbl3D& c) {
    c = {0.0, 0.0, 0.0};
    int n = 0;
    // Merged seam and pole points count once, so a point shared by several cells does not pull the
    // centroid twice.
    ForEachDistinct(CS, [&](int i, int j) {
        if (!CS.SP[i][j]) return;
        for (int k = 0; k < 3; ++k) c[k] += CS.CP[i][j][k];
        ++n;
    });
    // With no selected point, c stays at the origin and no division by zero happens.
    if (n > 0)
        for (double& v : c) v /= n;
}

void SRPInit(TASP256& A, int MaxI, int MaxJ, bool b) {
    // Writes MaxJ bytes of 1 or 0 per row, over the first MaxI rows only.
    for (int i = 0; i < MaxI; ++i) std::memset(&A[i][0], b ? 1 : 0, MaxJ);
}

void SRPReverse(TASP256& A, int MaxI, int MaxJ) {
    // Any non-zero flag becomes 0, so the result is always 0 or 1.
    for (int i = 0; i < MaxI; ++i)
        for (int j = 0; j < MaxJ; ++j) A[i][j] = A[i][j] ? 0 : 1;
}

void RPSet(TCS& CS, int MaxI, int MaxJ, bool b) {
    for (int i = 0; i < MaxI; ++i)
        for (int j = 0; j < MaxJ; ++j)
            if (CS.SP[i][j]) CS.RP[i][j] = b ? 1 : 0;
}

void CPValue(const TACP256& CP, int i, int j, int& vx, int& vy, int& vz) {
    vx = F256I(CP[i][j][0]);
    vy = F256I(CP[i][j][1]);
    vz = F256I(CP[i][j][2]);
}

TAlphaColor CPPenColor(int i, int Max, int kind) {
    switch (kind) {
        case 0:
            return isMapBorder(i, Max, false) ? Green : StdPenColor(i);
        case 1:
            if (isMapBorder(i, Max, true)) return Green;
            // A map border wins over the pole-cap row, and the pole-cap row wins over the stripe
            // colours.
            return i == PoleCapTopRow ? Magenta : StdPenColor(i);
        case 2:
            if (i % 4 == 0) return Red;
            return i % 2 == 0 ? DarkGreen : DarkBlue;
        default:
            return White;
    }
}

bool GPCanUse(const TCS& CS, int id) {
    // Scans the whole used grid, selected or not.
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (CS.GP[i][j] == id) return false;
    return true;
}

int GPNew(const TCS& CS) {
    // The set also gathers -1, which is harmless because the search starts at 0. Example: used
    // {-1, 0, 1, 3} answers 2.
    std::unordered_set<int32_t> used;
    ForEachUsed(CS, [&](int i, int j) { used.insert(CS.GP[i][j]); });
    int id = 0;
    while (used.contains(id)) ++id;
    return id;
}

void GPSet(TCS& CS, int id) {
    ForEachUsed(CS, [&](int i, int j) {
        // Only selected points change. So GPReset clears the groups of the selection, while
        // GPResetAll clears every point.
        if (CS.SP[i][j]) CS.GP[i][j] = id;
    });
}

void GPReset(TCS& CS) { GPSet(CS, -1); }

void GPResetAll(TCS& CS) {
    ForEachUsed(CS, [&](int i, int j) { CS.GP[i][j] = -1; });
}

bool isLST(const TLst& List, int n, int v) {
    // n past the list's end is cut to its size; n <= 0 checks nothing and answers true.
    const int len = std::min(n, static_cast<int>(List.size()));
    for (int k = 0; k < len; ++k)
        if (List[k] == v) return false;
    return true;
}

// The first pass finds groups with at least one point in state b, leaving out -1 so ungrouped
// points never spread. The second pass gives every member that state; with b false, one unselected
// member deselects its whole group.
void GPSelectM(TCS& CS, bool b) {
    const uint8_t flag = b ? 1 : 0;
    std::unordered_set<int32_t> groups;
    ForEachUsed(CS, [&](int i, int j) {
        if (CS.SP[i][j] == flag && CS.GP[i][j] != -1) groups.insert(CS.GP[i][j]);
    });
    if (groups.empty()) return;
    ForEachUsed(CS, [&](int i, int j) {
        if (groups.contains(CS.GP[i][j])) CS.SP[i][j] = flag;
    });
}

std::string IntToMeshNo(int i, int Max) { return i == Max - 1 ? "G" : std::string(1, LabelDigit(i)); }

std::string IntToMeshNo2(int i, int Max) {
    if (i == Max - 1) return "G0";
    // Example: i = 5 gives "21", i = 4 gives "20".
    return {LabelDigit(i), static_cast<char>('0' + PosMod(i, 2))};
}

}  // namespace quorin
