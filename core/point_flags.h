// Per-point bookkeeping of the shape record: the pre-edit snapshot, the
// selection centroid, the clamp of coordinates, selection and lock flags,
// vertex groups, grid-line colours and grid labels. Seam and pole merging and
// the selection count live in grid.h.
#pragma once

#include <string>

#include "uCSType.h"
#include "uFMXUtils.h"

namespace quorin {

// Coordinates of control points stay inside [ClampMin, ClampMax], or the wide
// range with the setting EditAreaWide.
inline constexpr double ClampMin = -0.9921875;  // -127/128
inline constexpr double ClampMax = 1.0;
inline constexpr double ClampMinWide = -2.9765625;  // -381/128
inline constexpr double ClampMaxWide = 3.0;

// Calls f(i, j) for every point of the used grid, row by row.
template <typename F>
void ForEachUsed(const TCS& CS, F f) {
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) f(i, j);
}

// Exact equality of all three coordinates.
bool isSame3D(const TDbl3D& a, const TDbl3D& b);
// Whether CP[i][j] moved since the last CSBackup.
bool CSisMove(const TCS& CS, int i, int j);
// Takes the pre-edit copy: DP := CP over the used grid, R0 := R1.
void CSBackup(TCS& CS);
// Clamps every used coordinate into the edit range. A non-finite coordinate
// falls back to the point's pre-edit value, or 0 when that is not finite either.
void CSCheckPos(TCS& CS);
// Centroid of the selected points, each merged point once; (0, 0, 0) when none.
void CSGPGet(const TCS& CS, TDbl3D& c);

void SRPInit(TASP256& A, int MaxI, int MaxJ, bool b);
void SRPReverse(TASP256& A, int MaxI, int MaxJ);
// Locks (b true) or unlocks every selected point of the first MaxI x MaxJ.
void RPSet(TCS& CS, int MaxI, int MaxJ, bool b);

// Sculpt-map byte values of the three coordinates of CP[i][j].
void CPValue(const TACP256& CP, int i, int j, int& vx, int& vy, int& vz);
// Colour of grid line i of a set of Max lines: kind 0 columns, 1 rows, 2 the
// plain alternating set.
TAlphaColor CPPenColor(int i, int Max, int kind);

// Whether no used point belongs to group id.
bool GPCanUse(const TCS& CS, int id);
// Smallest unused group id >= 0.
int GPNew(const TCS& CS);
// Puts every selected used point into group id (-1: no group).
void GPSet(TCS& CS, int id);
void GPReset(TCS& CS);
void GPResetAll(TCS& CS);
// Whether v is not among List[0 .. n-1].
bool isLST(const TLst& List, int n, int v);
// Spreads the selection state b of any member point to its whole group.
void GPSelectM(TCS& CS, bool b);

// Grid labels: "G" (or "G0") for the last line, else the hex digit of
// (i div 2) mod 16 (followed by i mod 2).
std::string IntToMeshNo(int i, int Max);
std::string IntToMeshNo2(int i, int Max);

}  // namespace quorin
