/*
 * Turns and scales points about a centre so that one point's old place maps onto its new one. It
 * also maps the view with x and y swapped, and sets up the edited band of rows, including web mode
 * on a sphere's top cap. BrellowinTrans combines BrellowinTurn and BrellowinApply, so the
 * single-call and two-step forms give the same result.
 */
#include "uScBRELLOWIN.h"

#include <algorithm>
#include <cmath>

#include "grid.h"
#include "point_put.h"
#include "settings.h"
#include "side_states.h"

namespace quorin {

namespace {

// atan2 of a zero vector depends on the signs of its zeros (±0 or ±pi); a
// zero vector has no direction and counts as 0, so it never turns anything.
double Angle(double x, double y) { return x == 0 && y == 0 ? 0.0 : std::atan2(y, x); }

}  // namespace

// Example: a = (0, 0), b = (1, 0), c = (0, 2) gives delta = pi/2 and scale 2. BrellowinApply then
// takes p = (1, 1) to (-1, 1) and on to (-2, 2).
TBrellowinTurn BrellowinTurn(const TDbl2D& a, const TDbl2D& b, const TDbl2D& c) {
    const double bx = b[0] - a[0], by = b[1] - a[1], cx = c[0] - a[0], cy = c[1] - a[1];
    const double delta = Angle(cx, cy) - Angle(bx, by);
    const double Lb = std::hypot(bx, by), Lc = std::hypot(cx, cy);
    // Without a reference length there is no scale to take: turn only.
    return {a, std::cos(delta), std::sin(delta), Lb > 0 ? Lc / Lb : 1.0};
}

TDbl2D BrellowinApply(const TBrellowinTurn& T, const TDbl2D& p) {
    const double dx = p[0] - T.a[0], dy = p[1] - T.a[1];
    const double rx = dx * T.Cos - dy * T.Sin, ry = dx * T.Sin + dy * T.Cos;
    return {T.a[0] + rx * T.Scale, T.a[1] + ry * T.Scale};
}

void BrellowinTrans(const TDbl2D& a, const TDbl2D& b, const TDbl2D& c, const TDbl2D& p, TDbl2D& q) {
    q = BrellowinApply(BrellowinTurn(a, b, c), p);
}

// The view shows y across and x down; D2ToD3 swaps back and keeps the height of p.
TDbl2D TScBRELLOWIN::D3ToD2(const TDbl3D& p) { return {p[1], p[0]}; }

TDbl3D TScBRELLOWIN::D2ToD3(const TDbl2D& d, const TDbl3D& p) { return {d[1], d[0], p[2]}; }

// DP supplies the height that the view cannot change.
void TScBRELLOWIN::PutView(TCS& CS, int i, int j, const TDbl2D& d) { CPPut(CS, i, j, D2ToD3(d, CS.DP[i][j])); }

bool TScBRELLOWIN::BandOnGrid(const TCS& CS) const {
    // The grid must have 2..CPGridMax points each way, and the band must run forward within its
    // rows.
    return CS.CPMaxI >= 2 && CS.CPMaxI <= CPGridMax && CS.CPMaxJ >= 2 && CS.CPMaxJ <= CPGridMax && CrSide >= 0 &&
           CrSide <= CrSideEnd && CrSideEnd < CS.CPMaxJ;
}

int TScBRELLOWIN::CapRows(const TCS& CS) {
    // CPMaxJ 5 with PoleCapRows 8 gives 4. The inner clamp keeps the upper bound at least 1, so
    // the outer range stays valid.
    return std::clamp(PoleCapRows, 1, std::clamp(CS.CPMaxJ - 1, 1, WebLevels - 1));
}

void TScBRELLOWIN::Setup(TCS& CS) {
    TScBase::Setup(CS);
    SideKeep(CrSide, Sides(CS), PoleCapTopRow);
    // The view's x axis takes scale [1] and its y axis scale [0], matching the swapped axes.
    bx = Settings.XYZViewScale[1];
    by = Settings.XYZViewScale[0];
    // This uses CrSide after SideKeep has kept it on the grid.
    isWeb = CS.ScType == SCTYPE_SPHERE && CrSide == PoleCapTopRow;
    CrSideEnd = isWeb ? CS.CPMaxJ - 1 : CrSide;
}

void TScBRELLOWIN::Init(TCS& CS) {
    TScBase::Init(CS);
    CrSide = PoleCapTopRow;
    CrIAll(BRELLOWINCrs, crSelected);
}

void TScBRELLOWIN::CrIJSet(int, int) {
    CrIAll(CrsI, crSelected);
    CrISet(BRELLOWINCrs, CrsJ);
    // The bounds check keeps the index within CrsJ.
    if (CrSide >= 0 && CrSide < CPGridMax) CrsJ[CrSide] = crCurrent;
}

bool TScBRELLOWIN::EditTwistCanV(TScType) { return true; }
bool TScBRELLOWIN::EditTwistCanE(TCS&) { return true; }
bool TScBRELLOWIN::SidesDlgCan() { return true; }
bool TScBRELLOWIN::EditOptimaizeCan(TCS&) { return true; }

}  // namespace quorin
