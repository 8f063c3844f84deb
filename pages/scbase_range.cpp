/*
 * Hit tests and mouse and key handling for the range drawn around the selected points. RgSet fits
 * R1 to the selected points' view positions and has RengeSet0 or RengeSet1 complete it; R0 keeps
 * the range as it was when the edit started. MouseDown stores a code in RangeMode, which is a box
 * handle, move, pivot, rotation ring, curve point or rubber band. MouseDrag acts on that code and
 * measures each step from the press position, and MouseUp selects by band or refits the box.
 * RgMode 0 uses the rectangular box; any other value uses the curved range with RgCurveCount
 * points.
 */
#include "uScBase.h"

#include <cmath>

#include "point_flags.h"
#include "range_box.h"
#include "settings.h"

namespace quorin {

namespace {

// Indices of the x and y components of a TDbl2D.
constexpr int X = 0, Y = 1;

TDbl2D Plus(const TDbl2D& p, const TDbl2D& d) { return {p[X] + d[X], p[Y] + d[Y]}; }

// A box handle dragged with a scale or distortion: the builder and its applier.
struct TRgHandle {
    // The hit code, the builder that makes a transform from the drag, and the applier that
    // RgModifyView runs on each corner and the pivot.
    int Code;
    TFTrans FTrans;
    TRTrans RTrans;
};

// Plain corner and edge codes use the A builders. With RgCentred added (command key in BoxMode)
// they use the C builders. With RgFree added (Shift and command, corners only) they use the B
// builders and RTransB.
const TRgHandle RgHandles[] = {
    {RgCornerLT, FTransALT, RTransA},
    {RgCornerLB, FTransALB, RTransA},
    {RgCornerRT, FTransART, RTransA},
    {RgCornerRB, FTransARB, RTransA},
    {RgEdgeTop, FTransAT, RTransA},
    {RgEdgeBottom, FTransAB, RTransA},
    {RgEdgeLeft, FTransAL, RTransA},
    {RgEdgeRight, FTransAR, RTransA},
    {RgCentred + RgCornerLT, FTransCLT, RTransA},
    {RgCentred + RgCornerLB, FTransCLB, RTransA},
    {RgCentred + RgCornerRT, FTransCRT, RTransA},
    {RgCentred + RgCornerRB, FTransCRB, RTransA},
    {RgCentred + RgEdgeTop, FTransCT, RTransA},
    {RgCentred + RgEdgeBottom, FTransCB, RTransA},
    {RgCentred + RgEdgeLeft, FTransCL, RTransA},
    {RgCentred + RgEdgeRight, FTransCR, RTransA},
    {RgFree + RgCornerLT, FTransBLT, RTransB},
    {RgFree + RgCornerLB, FTransBLB, RTransB},
    {RgFree + RgCornerRT, FTransBRT, RTransB},
    {RgFree + RgCornerRB, FTransBRB, RTransB},
};

// Linear lookup that returns nullptr for any code not in the table; MouseDrag has already dealt
// with RgInside, RgPivot and RgRing before it gets here.
const TRgHandle* RgHandleOf(int Code) {
    for (const TRgHandle& h : RgHandles)
        if (h.Code == Code) return &h;
    return nullptr;
}

// The drawn cursor for each hover code; every other code shows the arrow.
struct TRgCursor {
    int Code, Kind;
};
// The numbers are cursor kinds as CursorSet takes them. Opposite corners share a kind, and so do
// opposite edges. RgPivot and RangeBand are not listed, so they show the arrow.
const TRgCursor RgCursors[] = {
    {RgInside, 14},
    {RgCornerLT, 15},
    {RgCornerRB, 15},
    {RgCornerLB, 16},
    {RgCornerRT, 16},
    {RgEdgeTop, 17},
    {RgEdgeBottom, 17},
    {RgEdgeLeft, 18},
    {RgEdgeRight, 18},
    {RgRing, 3},
    {RgPointHover, 2},
    {RgCentred + RgCornerLT, 10},
    {RgCentred + RgCornerRB, 10},
    {RgCentred + RgCornerLB, 11},
    {RgCentred + RgCornerRT, 11},
    {RgCentred + RgEdgeTop, 12},
    {RgCentred + RgEdgeBottom, 12},
    {RgCentred + RgEdgeLeft, 13},
    {RgCentred + RgEdgeRight, 13},
    {RgFree + RgCornerLT, 4},
    {RgFree + RgCornerRB, 4},
    {RgFree + RgCornerLB, 5},
    {RgFree + RgCornerRT, 5},
};

int RgCursorKind(int Code) {
    for (const TRgCursor& c : RgCursors)
        if (c.Code == Code) return c.Kind;
    return CursorArrow;
}

// Arrow keys: the direction of one step in pane pixels.
struct TArrowKey {
    uint16_t Key;
    int dx, dy;
};
// dy is +1 for Down because pane y grows downwards.
constexpr TArrowKey ArrowKeys[] = {
    {KeyCodeLeft, -1, 0},
    {KeyCodeRight, 1, 0},
    {KeyCodeDown, 0, 1},
    {KeyCodeUp, 0, -1},
};

// Tolerances in view units; 0 when the zoom gives no scale.
double Tolerance(double pixels, double zoom) { return zoom > 0 && std::isfinite(zoom) ? pixels / zoom : 0.0; }

}  // namespace

// A square hit test with inclusive bounds: both coordinates must be within t.
bool RCheckOne(const TDbl2D& p, const TDbl2D& q, double t) {
    return std::fabs(p[X] - q[X]) <= t && std::fabs(p[Y] - q[Y]) <= t;
}

TDbl2D Avg2D(const TDbl2D& a, const TDbl2D& b) { return {(a[X] + b[X]) / 2, (a[Y] + b[Y]) / 2}; }

// Returns -1 for a zoom that is not positive. Tests run in priority order: far outside the box
// only the pivot counts, then corners, edge midpoints, the pivot, the ring band just outside the
// box, and last the inside.
int RengeCheck0(const TRengeD& R, const TDbl2D& p, double zoom) {
    if (!(zoom > 0)) return -1;
    const double ps = Settings.PointerSize;
    const double t1 = Tolerance(ps, zoom), t3 = Tolerance(3 * ps, zoom), t6 = Tolerance(6 * ps, zoom);
    // More than three pointer sizes outside the box, only the pivot can still be hit, because it
    // may lie outside the box.
    if (p[X] < R.r00[X] - t3 || p[X] > R.r11[X] + t3 || p[Y] < R.r00[Y] - t3 || p[Y] > R.r11[Y] + t3)
        return RCheckOne(p, R.rp, t1) ? RgPivot : -1;
    // Corners are tested only when the pivot shares neither coordinate with r00. r11 is tested
    // first, so it wins when corners overlap within the tolerance.
    if (R.rp[X] != R.r00[X] && R.rp[Y] != R.r00[Y]) {
        if (RCheckOne(p, R.r11, t1)) return RgCornerRB;
        if (RCheckOne(p, R.r00, t1)) return RgCornerLT;
        if (RCheckOne(p, R.r10, t1)) return RgCornerRT;
        if (RCheckOne(p, R.r01, t1)) return RgCornerLB;
    }
    // Midpoints are offered only when the box is more than six pointer sizes across, because on a
    // thin box the two opposite midpoints would overlap. For example pointer size 4 at zoom 100
    // needs an extent over 0.24.
    const bool tall = R.r11[Y] != R.r00[Y] && std::fabs(R.r00[Y] - R.r11[Y]) > t6;
    const bool wide = R.r11[X] != R.r00[X] && std::fabs(R.r00[X] - R.r11[X]) > t6;
    if (tall) {
        if (RCheckOne(p, Avg2D(R.r00, R.r10), t1)) return RgEdgeTop;
        if (RCheckOne(p, Avg2D(R.r01, R.r11), t1)) return RgEdgeBottom;
    }
    if (wide) {
        if (RCheckOne(p, Avg2D(R.r00, R.r01), t1)) return RgEdgeLeft;
        if (RCheckOne(p, Avg2D(R.r10, R.r11), t1)) return RgEdgeRight;
    }
    // The pivot comes after the handles, so a handle lying on the pivot takes the hit.
    if ((tall || wide) && RCheckOne(p, R.rp, t1)) return RgPivot;
    // Between one and three pointer sizes outside the box is the rotation ring. For a box of one
    // point (r11 == r00) that band counts as inside.
    if (p[X] < R.r00[X] - t1 || p[X] > R.r11[X] + t1 || p[Y] < R.r00[Y] - t1 || p[Y] > R.r11[Y] + t1)
        return R.r11 == R.r00 ? RgInside : RgRing;
    return RgInside;
}

// Returns RgCurve + k for the first curve point within two pointer sizes of p, or -1 when none is.
int RengeCheck1(const TRengeD& R, const TDbl2D& p, double zoom) {
    if (!(zoom > 0)) return -1;
    const double t2 = Tolerance(2.0 * Settings.PointerSize, zoom);
    // Corners first, the two ends of the diagonal before the other two.
    constexpr int order[RgCurveCount] = {0, 3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int k : order)
        if (RCheckOne(p, R.*RgCurvePoint[k], t2)) return RgCurve + k;
    return -1;
}

// With fewer than two points counted there is no range to hit. The pane position goes through
// XYToD2 and the tolerances scale by Edit_Zoom.
int TScBase::RgChk0(TCS& CS, float x, float y) {
    if (CS.Count < 2) return -1;
    return RengeCheck0(CS.R1, XYToD2(x, y), Edit_Zoom);
}

int TScBase::RgChk1(TCS& CS, float x, float y) {
    if (CS.Count < 2) return -1;
    return RengeCheck1(CS.R1, XYToD2(x, y), Edit_Zoom);
}

// R1 becomes the bounding box of the selected points in the view; for example points at (0, 1) and
// (2, -1) give r00 = (0, -1) and r11 = (2, 1). RengeSet0 or RengeSet1 completes R1 from these.
// isSetRP also copies R1 to R0, the start of the next drag. With no point selected, R1 is left as
// it was.
void TScBase::RgSet(TCS& CS, bool isSetRP) {
    if (CS.Count <= 1) return;
    bool found = false;
    TDbl2D mn{}, mx{};
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) {
            if (!CS.SP[i][j]) continue;
            const TDbl2D d = D3ToD2(CS.CP[i][j]);
            // The first selected point seeds both mn and mx, so the zero start values never widen
            // the box.
            if (!found) {
                mn = mx = d;
                found = true;
                continue;
            }
            for (int k : {X, Y}) {
                mn[k] = std::min(mn[k], d[k]);
                mx[k] = std::max(mx[k], d[k]);
            }
        }
    if (!found) return;
    CS.R1.r00 = mn;
    CS.R1.r11 = mx;
    if (RgMode == 0)
        RengeSet0(CS, isSetRP);
    else
        RengeSet1(CS);
    if (isSetRP) CS.R0 = CS.R1;
}

// Refits without touching R0 (isSetRP false), then calls Setup.
void TScBase::RgUpdate(TCS& CS) {
    RgSet(CS, false);
    Setup(CS);
}

// The drawing follows the mode: mode 0 draws the box with D2DRgDisp0, and every other mode draws
// the curved range with D2DRgDisp1.
void TScBase::RgModeSet(int i) {
    RgMode = i;
    if (i == 0)
        D2DRgDisp = [this](TCS& CS, TCanvas& Canvas) { D2DRgDisp0(CS, Canvas); };
    else
        D2DRgDisp = [this](TCS& CS, TCanvas& Canvas) { D2DRgDisp1(CS, Canvas); };
}

// RgTrans0 gives the transform for a drag from d0 to d1. The corners and the pivot are mapped from
// R0, the range at the start of the drag, and not from R1, so each drag step recomputes the range
// from the same start instead of compounding the earlier steps.
void TScBase::RgModifyView(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) {
    TATrans a = RgTrans0(CS, d0, d1, FTrans, RTrans, isGrid);
    RTrans(a, CS.R0.r00, CS.R1.r00);
    RTrans(a, CS.R0.r11, CS.R1.r11);
    RTrans(a, CS.R0.r01, CS.R1.r01);
    RTrans(a, CS.R0.r10, CS.R1.r10);
    RTrans(a, CS.R0.rp, CS.R1.rp);
    CSEditAfter(CS, true);
}

void TScBase::RgModify0(TCS& CS, float x0, float y0, float x1, float y1, TFTrans FTrans, TRTrans RTrans, bool isGrid) {
    RgModifyView(CS, XYToD2(x0, y0), XYToD2(x1, y1), FTrans, RTrans, isGrid);
}

// The same as RgModify0 but in view coordinates and never snapped to the grid.
void TScBase::RgModify2(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans) {
    RgModifyView(CS, d0, d1, FTrans, RTrans, false);
}

// p moved by the whole drag from (x0, y0) to (x1, y1), which FMoved converts from pane to view
// units.
TDbl2D TScBase::RgDiff(const TDbl2D& p, float x0, float y0, float x1, float y1) {
    return Plus(p, FMoved(x0, y0, x1, y1));
}

// A start range of zero size does nothing. When R0 has no width or no height, the four-sided curve
// collapses to a single curve: the other corners and handles of R1 are put on it before RgTrans1
// applies BezierTrans.
void TScBase::RgModify1(TCS& CS) {
    const TRengeD& S = CS.R0;
    if (S.r00 == S.r11) return;
    TRengeD& R = CS.R1;
    if (S.r00[X] == S.r11[X]) {
        // No width: one curve from r00 to r11 through b2 and b3.
        R.r10 = R.b0 = R.b1 = R.r00;
        R.b4 = R.b2;
        R.b5 = R.b3;
        R.r01 = R.b6 = R.b7 = R.r11;
    } else if (S.r00[Y] == S.r11[Y]) {
        // No height: one curve from r00 to r11 through b0 and b1.
        R.r01 = R.b2 = R.b3 = R.r00;
        R.b6 = R.b0;
        R.b7 = R.b1;
        R.r10 = R.b4 = R.b5 = R.r11;
    }
    RgTrans1(CS, BezierTrans);
    CSEditAfter(CS, true);
}

void TScBase::RgMove(TCS& CS, float x0, float y0, float x1, float y1) {
    // The pivot is R0's pivot plus the whole drag, so repeated calls during one drag do not add
    // up.
    if (CS.Count > 1) CS.R1.rp = Plus(CS.R0.rp, FMoved(x0, y0, x1, y1));
}

// Moves the selected points by d, refits the box without touching R0, then puts the pivot at R0's
// pivot plus d.
void TScBase::RgMove2(TCS& CS, const TDbl2D& d) {
    if (CS.Count <= 1) return;
    EditMove(CS, d);
    CSEditAfter(CS, true);
    RgSet(CS, false);
    CS.R1.rp = Plus(CS.R0.rp, d);
}

// Shift with command turns a corner code into its free-distortion code and leaves other codes as
// they are. Shift alone gives -1, so the press picks points. Alt gives RgInside wherever the mouse
// is. Command alone adds RgCentred to codes from RgInside to RgRing.
int TScBase::BoxMode(TCS& CS, Qt::KeyboardModifiers Shift, float x, float y) {
    const bool shift = Shift.testFlag(Qt::ShiftModifier), command = FMXssCtrl(Shift);
    if (shift && command) {
        const int code = RgChk0(CS, x, y);
        return code >= RgCornerLT && code <= RgCornerRB ? code + RgFree : code;
    }
    if (shift) return -1;
    if (Shift.testFlag(Qt::AltModifier)) return RgInside;
    const int code = RgChk0(CS, x, y);
    return code >= RgInside && code <= RgRing && command ? code + RgCentred : code;
}

// The same decision MouseDown makes, for hovering. In curve mode Shift or a miss gives the band.
// In box mode, when BoxMode returns nothing, the mouse over a point gives RgPointHover and
// elsewhere the band.
int TScBase::MouseMode(TCS& CS, Qt::KeyboardModifiers Shift, float x, float y) {
    if (RgMode != 0) {
        if (Shift.testFlag(Qt::ShiftModifier)) return RangeBand;
        const int code = RgChk1(CS, x, y);
        return code == -1 ? RangeBand : code;
    }
    const int code = BoxMode(CS, Shift, x, y);
    if (code != -1) return code;
    return CheckMode(CS, x, y) ? RgPointHover : RangeBand;
}

// In box mode a press on a point picks it through CheckOne, refits the box with a new R0 and
// pivot, and drags it as RgInside. Every box-mode press backs up the points with CSBackup. In
// curve mode R1 is copied to R2, the start that MouseDrag offsets curve points from.
bool TScBase::MouseDown(TCS& CS, TEditImage&, Qt::KeyboardModifiers Shift, float X, float Y) {
    int code;
    if (RgMode == 0) {
        code = BoxMode(CS, Shift, X, Y);
        if (code == -1) {
            if (CheckOne(CS, X, Y, Shift.testFlag(Qt::ShiftModifier))) {
                code = RgInside;
                RgSet(CS, true);
            } else {
                code = RangeBand;
            }
        }
        CSBackup(CS);
    } else if (Shift.testFlag(Qt::ShiftModifier)) {
        code = RangeBand;
    } else {
        code = RgChk1(CS, X, Y);
        if (code == -1)
            code = RangeBand;
        else
            R2 = CS.R1;
    }
    RangeMode = code;
    return RangeMode != RangeIdle;
}

void TScBase::MouseHover(TCS& CS, TEditImage&, Qt::KeyboardModifiers Shift, float X, float Y) {
    CursorSet(RgCursorKind(MouseMode(CS, Shift, X, Y)));
}

// Every step is measured from (mx0, my0), so a drag is applied as a whole from its start and not
// step by step. ss goes to the builders as isGrid. Returns false for codes it does not handle,
// such as the band.
bool TScBase::MouseDrag(TCS& CS, TEditImage&, bool ss, float X, float Y) {
    const int code = RangeMode;
    if (code == RgInside) {
        // The points, the refitted box and the pivot all move by the same whole drag.
        CSMove(CS, mx0, my0, X, Y);
        RgSet(CS, false);
        RgMove(CS, mx0, my0, X, Y);
        return true;
    }
    if (code == RgPivot) {
        RgMove(CS, mx0, my0, X, Y);
        return true;
    }
    if (code == RgRing) {
        RgModify0(CS, mx0, my0, X, Y, FTransARot, RTransA, ss);
        return true;
    }
    if (const TRgHandle* h = RgHandleOf(code)) {
        // The builders read the mouse point itself: the grabbed corner or edge
        // goes to the mouse, wherever in its tolerance the press landed.
        RgModify0(CS, mx0, my0, X, Y, h->FTrans, h->RTrans, ss);
        return true;
    }
    if (code >= RgCurve && code < RgCurve + RgCurveCount) {
        const auto m = RgCurvePoint[code - RgCurve];
        // The curve point is its value at the press, kept in R2, plus the whole drag.
        CS.R1.*m = RgDiff(R2.*m, mx0, my0, X, Y);
        RgModify1(CS);
        return true;
    }
    return false;
}

// A band selects the points inside the rectangle from (mx0, my0) to (mx1, my1), then refits with a
// fresh R0 and pivot. Curve codes return false. Other non-negative codes refit the box, except
// move and pivot, which keep the box as it was dragged.
bool TScBase::MouseUp(TCS& CS, TEditImage&, bool ss, float, float) {
    if (RangeMode == RangeBand) {
        CheckM(CS, mx0, my0, mx1, my1, ss);
        RgSet(CS, true);
        Setup(CS);
        return true;
    }
    if (RangeMode >= RgCurve) return false;
    if (RangeMode >= 0) {
        if (RangeMode != RgInside && RangeMode != RgPivot) RgSet(CS, false);
        Setup(CS);
        return true;
    }
    return false;
}

// The step is in pane pixels: with grid g it is g, or 2g with Shift (g = 8 with Shift gives 16);
// without a grid it is 1, or 4 with Shift. Snapping is on whenever there is a grid, and otherwise
// unless the command key is held. Returns 2 for an arrow key and 0 for any other key, leaving Key
// unchanged.
int TScBase::KeyUp(TCS& CS, uint16_t& Key, Qt::KeyboardModifiers Shift) {
    const bool shift = Shift.testFlag(Qt::ShiftModifier);
    const int g = Settings.Grid;
    const bool isGrid = g > 0 || !FMXssCtrl(Shift);
    const int step = g > 0 ? (shift ? 2 * g : g) : (shift ? 4 : 1);
    for (const TArrowKey& k : ArrowKeys)
        if (k.Key == Key) {
            CSMoveKey(CS, k.dx * step, k.dy * step, isGrid);
            return 2;
        }
    return 0;
}

}  // namespace quorin
