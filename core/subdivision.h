// Catmull-Clark refinement of the editable lattice: with two-level editing the
// points between the editable ones are rebuilt as the refinement of the coarse
// net around each changed editable point.
#pragma once

#include <array>

#include "uCSType.h"

namespace quorin {

// A 3 x 3 coarse net [a][b], a along the columns, b along the rows; [1][1] is the centre.
using TCCNet = std::array<std::array<TDbl3D, 3>, 3>;
// A 7 x 7 refined block [u][v]; [3 + di][3 + dj] belongs to grid offset (di, dj)
// from the net's centre point.
using TCCBlock = std::array<std::array<TDbl3D, 7>, 7>;

// One refinement step around the centre: face points in the corners of R,
// edge points on its sides, the valence-4 vertex point in its centre.
void CatmullClarkSubDiv(const TCCNet& P, TCCNet& R);
// One step, written to R7[2..4][2..4]; the rest of R7 is left as it is.
void CatmullClarkSubDiv2(const TCCNet& P, TCCBlock& R7);
// Two steps: the net is spread over a 5 x 5 net by midpoints, then each of its
// nine inner 3 x 3 windows is refined into its part of R7.
void CatmullClarkSubDiv4(const TCCNet& P, TCCBlock& R7);

// Copies the used grid into CPWork, so the regeneration reads the points as
// they were before it started writing.
void CCSDBackup(const TCS& CS);
// CPWork at (i, j) with the index wrapped over the seams or clamped at open
// borders and poles, by stitching type.
TDbl3D CCSDDPGet(const TCS& CS, int i, int j);
// Maps a target index pair into the grid in place; -1 marks a target outside
// an open border, which is not written.
void CCSDSet(const TCS& CS, int& i, int& j);

// Rebuilds the points around every selected editable point (steps of
// Settings.EditLevel) from the refinement of its net, editable point included.
// Locked points stay.
void PALVENModSubDiv(TCS& CS);
// Rebuilds ring j only, around every editable point of lattice row
// (j div Lv)·Lv that moved since the pre-edit copy; the ring takes the
// refinement row that belongs to it. With OthersAtPress the other rows are
// read as they were at the press (DP), so the steps of one drag, which carry
// the ring's change to other rows in between, give the same ring.
void BRELLOWINModSubDiv(TCS& CS, int Lv, int j, bool OthersAtPress = false);

}  // namespace quorin
