// Respacing a run of grid points as a page shows them: the equal-distance,
// straight-line and circle commands of the lathe, extrusion and sweep pages. A
// run is the grid points of part of a column or row in order (across the seam
// when the grid closes there). Its points' view positions (the page's D3ToD2,
// or another view of the page, TRunView) are collected, respaced in the view,
// and written back through the page's D2ToD3 with each point's pre-edit copy
// DP as reference, so a point keeps what the view does not show. Locked points are not written but keep their
// turn: the k-th point of the run takes the k-th respaced position.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "uCSType.h"
#include "uScBase.h"

namespace quorin {

struct TGridPos {
    int i, j;
};
using TRun = std::vector<TGridPos>;

// Column i from row s to row e. With Wrap > 0 the rows count modulo Wrap, so
// e < s runs across the seam (s, ..., Wrap - 1, 0, ..., e); without, e < s is empty.
TRun ColumnRun(int i, int s, int e, int Wrap);
// Row j from column s to column e, likewise.
TRun RowRun(int j, int s, int e, int Wrap);

// The points of Run that are selected, in the run's order.
TRun SelectedOf(const TCS& CS, const TRun& Run);

enum class TRespace {
    EqDistance,  // equal arc length along the polyline; both ends stay (EqDistance)
    Line,        // evenly on the straight line from the first point to the last
    Circle,      // a closed ring whose last point repeats the first becomes a circle (CSCircle)
};

// Respaces the view positions P in place; false, P unchanged, when it cannot:
// fewer than 3 points (2 for Line), more than 257, or a line of no length.
bool Respace(TRespace How, std::span<TDbl2D> P);

// How the points of a run are seen and placed back: by default the page's
// own D3ToD2 and D2ToD3; a page whose view coordinates are not to scale along
// both axes passes a view in which distances and circles are true.
struct TRunView {
    std::function<TDbl2D(const TDbl3D& P)> ToView;
    // Ref is the point's pre-edit copy.
    std::function<TDbl3D(const TDbl2D& d, const TDbl3D& Ref)> ToGrid;
};
TRunView PageRunView(TScBase& Page);

// P[k] := the view position of the run's k-th point.
void RunView(const TRunView& View, const TCS& CS, const TRun& Run, std::vector<TDbl2D>& P);
void RunView(TScBase& Page, const TCS& CS, const TRun& Run, std::vector<TDbl2D>& P);
// Writes P[k] into the run's k-th point for From <= k < To, unless the point
// is locked or its mapped position is not finite.
void RunPut(const TRunView& View, TCS& CS, const TRun& Run, std::span<const TDbl2D> P, int From, int To);
void RunPut(TScBase& Page, TCS& CS, const TRun& Run, std::span<const TDbl2D> P, int From, int To);
// RunView, Respace and RunPut in one: the points From .. To - 1 take their
// respaced positions. False, nothing written, when Respace could not act.
bool RespaceRun(const TRunView& View, TCS& CS, const TRun& Run, TRespace How, int From, int To);
bool RespaceRun(TScBase& Page, TCS& CS, const TRun& Run, TRespace How, int From, int To);

}  // namespace quorin
