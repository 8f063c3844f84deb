// Range-box geometry in view-plane coordinates: completing the box from two
// corners, the transform builders a drag of one of its handles picks, the two
// appliers that map a point with a built transform, and the curved-box mapping.
// Builders read only the snapshot box R0 and never change the shape.
#pragma once

#include "uCSType.h"

namespace quorin {

// Derives r01 and r10 of the live box R1 from r00 and r11; with SetPivot also
// the pivot: the middle, or r00's coordinate where the box is within 1/128 thin.
void RengeSet0(TCS& CS, bool SetPivot);
// Derives r01, r10 and the curve handles b0..b7 at the thirds of the edges of R1.
void RengeSet1(TCS& CS);

// Angle of p about c; straight above or below c answers +pi/2 or -pi/2 exactly.
double rdGet(const TDbl2D& p, const TDbl2D& c);

// Affine map: the matrix [[x0, y0], [x1, y1]] about the centre (x2, y2).
void RTransA(TATrans& a, const TDbl2D& s, TDbl2D& d);
// Bilinear map of the box from corner (x0, y0) with extent (x1, y1) that moves
// the opposite corner by (x2, y2) and keeps the other three; a box without
// area maps every point to itself.
void RTransB(TATrans& a, const TDbl2D& s, TDbl2D& d);

// Scale about the opposite side or corner (pair with RTransA). L/R name the
// r00.x/r11.x side, T/B the r00.y/r11.y side. Along an extent of zero the
// factor is 1.
TATrans FTransALT(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransALB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransART(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransARB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransAT(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransAB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransAL(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransAR(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);

// Scale about the box centre (pair with RTransA); the corner builders scale
// both axes by the mean of the two factors.
TATrans FTransCLT(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransCLB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransCRT(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransCRB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransCT(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransCB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransCL(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransCR(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);

// Free corner drag (pair with RTransB): the opposite corner stays.
TATrans FTransBLT(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransBLB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransBRT(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransBRB(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);

// Rotation about R0's pivot (pair with RTransA). FTransDRot takes the angle in
// radians in d1.x; FTransARot turns by the angle swept from d0 to d1 about
// R1's pivot, snapped to multiples of GridRadStep when isGrid.
TATrans FTransDRot(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
TATrans FTransARot(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);

// Maps d from the box R0 into R1 whose edges are cubic curves through R1's
// corners and handles; points outside R0 clamp to its nearest edge.
TDbl2D BezierTrans(const TRengeD& R0, const TRengeD& R1, const TDbl2D& d);

}  // namespace quorin
