// Helpers that the lathe, extrusion, sweep and bend pages share: the lathe's
// meridian view, the selected run of a column or ring, twisting, the
// regeneration of one ring's in-between points and the Sides > Folder refit.
// A column i is a meridian, a row j a ring; locked points never move.
#pragma once

#include "uCSType.h"

namespace quorin {

// The angle of (x, y): atan2 when x is not 0; on the y axis pi/2 above,
// 3pi/2 below, and def at the origin.
double ArcTan3(double y, double x, double def);

// Column i over all rows: the number of selected points and the first and
// last selected row (-1 when none).
void TorvelSphereSESet(const TCS& CS, int i, int& count, int& jStart, int& jEnd);
// The one selected run of column i over the closed rows 0..CPMaxJ-2 (it may
// cross the seam); false unless there is exactly one.
bool TorvelTorusSESet(const TCS& CS, int i, int& jStart, int& jEnd);
// The same along ring j over the closed columns 0..CPMaxI-2.
bool BrellowinSESet(const TCS& CS, int j, int& iStart, int& iEnd);

// Lathe view of a point: distance from the z axis, and the height negated.
TDbl2D R_D3ToD2(const TDbl3D& p);
// Back from the lathe view, keeping the azimuth of p (+x for a point on the axis).
TDbl3D R_D2ToD3(const TDbl2D& d, const TDbl3D& p);
// Azimuth of column i, taken at its point farthest from the z axis.
double R_Setup(const TCS& CS, int i);

// Turns each tube section of a torus about its own centre, column i by
// n·2pi·i/(CPMaxI-1): n full turns along the ring.
void TorvelTorusTwist(TCS& CS, int n);
// Twists the rings below j1 about the z axis: ring j1 stays, rings j1-1..j0
// turn by one more step each, rings below j0 by as much as ring j0.
void BrellowinTwist(TCS& CS, int j0, int j1, double degree);

// In-between points of ring j from the editable points around them, for the
// segments with a moved end: linear, or copies of the segment's first point.
void BRELLOWINModLiner(TCS& CS, int j);
void BRELLOWINModParent(TCS& CS, int j);
// Ring j's in-between points by the rearrangement setting, from edit level 2
// on: linear, copies of the segment's first point, or subdivision (which
// takes OthersAtPress on).
void RearrangeRing(TCS& CS, int j, bool OthersAtPress = false);
// Every unmarked ring jFrom..CPMaxJ-2 becomes the distance-weighted mean of
// the nearest marked rings below and above (searched cyclically over 0..jLast).
void BrellowinLinerMod(TCS& CS, int jFrom, int jLast, const TCrIs& Crs);
// Refits every column along a cubic curve through the first row, the marked
// rows and the last row, spreading the rows evenly over its segments.
void BrellowinBezierMod(TCS& CS, const TCrIs& Crs);
// Sides > Folder of the extrusion and sweep pages: the unmarked rings follow
// the marked ones (linear on a torus, the curve otherwise).
void BrellowinFolder(TCS& CS, TCrIs& Crs);

}  // namespace quorin
