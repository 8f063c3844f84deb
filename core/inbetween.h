// Two-level editing of the free-form, lathe, extrusion and sweep pages: the
// user edits every EditLevel-th point and the points in between follow by
// Settings.RearrangeType. Also the "Equal Intervals" and "Equal Distance"
// commands of the free-form page and the point table.
#pragma once

#include "uCSType.h"

namespace quorin {

// The edit step along a line of Max points: Lv while that leaves at least four
// intervals, else the step that does; never below 1.
int LvIJGet(int Lv, int Max);

// Regenerates the in-between points after an edit by RearrangeType (1 linear,
// 2 parent copy, 3 Catmull-Clark); nothing with EditLevel 1. The H form leaves
// the columns marked in CrsI alone (lathe page), the V form the rows marked in
// CrsJ (extrusion and sweep pages). Only cells with a moved corner are rebuilt
// and locked points never move.
void PalvenMod(TCS& CS);
void PalvenModH(TCS& CS);
void PalvenModV(TCS& CS);

// Bilinear interpolation of each cell from its corners.
void PalvenModLiner(TCS& CS);
// Edges from their end points, the inside as the mean of the interpolations
// along both directions, marked sides skipped.
void PalvenModLinerH(TCS& CS);
void PalvenModLinerV(TCS& CS);
// Every in-between point takes the editable point at the lower index.
void PalvenModParent(TCS& CS);
void PalvenModParentH(TCS& CS);
void PalvenModParentV(TCS& CS);

// The n - 1 points strictly between (i0, j0) and (i0 + n·di, j0 + n·dj) follow
// the end points: linearly, or as copies of the first (parent). Locked points stay.
void CPRegenRun(TCS& CS, int i0, int j0, int di, int dj, int n, bool parent);

// The one run of selected positions on a closed line of n positions, found
// cyclically: s is its first position, e its last. False unless there is
// exactly one start and one end (so also for an empty or a full line).
template <typename Selected>
bool FindCyclicRun(int n, Selected sel, int& s, int& e) {
    s = e = 0;
    int starts = 0, ends = 0;
    for (int k = 0; k < n; ++k) {
        const int next = k + 1 == n ? 0 : k + 1;
        const bool a = sel(k), b = sel(next);
        if (!a && b) {
            s = next;
            ++starts;
        }
        if (a && !b) {
            e = k;
            ++ends;
        }
    }
    return starts == 1 && ends == 1;
}

// 1: whole rings selected (closed prims); 2: whole tube rings (torus); else 0.
int PalvenEQLineRange0(const TCS& CS);
// Whether the selection is one rectangle of columns i0..i1 and rows j0..j1,
// counted across the seams where the grid is closed (i1 < i0 wraps).
bool PalvenEQLineRenge1(const TCS& CS, int& i0, int& i1, int& j0, int& j1);

// Edit > Equal Intervals: selected rings become level circles of their mean
// radius, or the selected rectangle is filled by linear interpolation of its
// border; its corners and locked points stay.
bool PalvenEQLine(TCS& CS);
bool PalvenEQLineCan(const TCS& CS);
void PalvenEQLineI(TCS& CS);
void PalvenEQLineJ(TCS& CS);
void PalvenEQLine1(TCS& CS, int i0, int i1, int j0, int j1);
// Edit > Equal Distance: respaces the selected rectangle to equal distances
// along its columns, then along its rows.
bool PalvenEQDist(TCS& CS);
bool PalvenEQDistCan(const TCS& CS);

}  // namespace quorin
