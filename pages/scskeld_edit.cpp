/*
 * Equal-spacing, circle, magnet, smoothing and drag-transform edits for the ring at row CrSide of
 * the grid, CS.CP[i][CrSide], whose last column repeats column 0 at the seam. Each Edit* entry
 * point picks a plane or non-plane variant by ScType, and the *Can methods apply the same
 * selection tests. Non-plane rings need either every column selected or at least three selected
 * points that BrellowinSESet resolves into one run. Plane rings take their selected columns in
 * order. RespaceRun does the placing, projecting through *this, ScaledView() or the ring's own
 * plane.
 */
#include "uScSKELD.h"

#include "mode_helpers.h"
#include "point_flags.h"
#include "run_respace.h"
#include "shape_ops.h"

namespace quorin {

namespace {

// The edited ring's selected columns in column order.
TRun SelectedColumns(const TCS& CS, int c) {
    TRun r;
    for (int i = 0; i < CS.CPMaxI; ++i)
        if (CS.SP[i][c]) r.push_back({i, c});
    return r;
}

// The ring's true in-plane view, in which a circle is round in 3D.
TRunView RingView(const TWPrm& W) {
    // Both lambdas hold W by reference, so W must outlive the view; the caller passes the member
    // CrWPrm.
    return {[&W](const TDbl3D& P) { return WD3ToD2B(P, W); },
            [&W](const TDbl2D& q, const TDbl3D&) { return WD2ToD3B(q, W); }};
}

}  // namespace

bool TScSKELD::EditEQLine(TCS& CS) {
    const bool done = CS.ScType == SCTYPE_PLANE ? SKELDEQLinePlane(CS) : SKELDEQLine(CS);
    // The after-edit step with the carry runs only when the variant reports a change.
    if (done) CSEditAfter(CS, true);
    return done;
}

bool TScSKELD::EditEQLineCan(TCS& CS) { return CS.ScType == SCTYPE_PLANE ? SKELDEQCanPlane(CS) : SKELDEQCan(CS); }

bool TScSKELD::EditEQDist(TCS& CS) {
    const bool done = CS.ScType == SCTYPE_PLANE ? SKELDEQDistPlane(CS) : SKELDEQDist(CS);
    if (done) CSEditAfter(CS, true);
    return done;
}

bool TScSKELD::EditEQDistCan(TCS& CS) { return EditEQLineCan(CS); }

bool TScSKELD::SKELDEQCan(TCS& CS) {
    if (!RingOnGrid(CS)) return false;
    const int n = RingSelected(CS);
    int s, e;
    return n == CS.CPMaxI || (n > 2 && BrellowinSESet(CS, CrSide, s, e));
}

bool TScSKELD::SKELDEQCanPlane(TCS& CS) { return RingSelected(CS) > 2; }

bool TScSKELD::SKELDCircle(TCS& CS) {
    // The circle takes columns 0 to CPMaxI - 2, leaving out the seam copy, and closes on its first
    // point; for CPMaxI = 9 that gives 8 columns plus the closing entry, with bounds 0 and 8.
    if (!RingOnGrid(CS) || CS.CPMaxI < 4) return false;
    TRun ring = RowRun(CrSide, 0, CS.CPMaxI - 2, 0);
    ring.push_back(ring.front());
    return RespaceRun(RingView(CrWPrm), CS, ring, TRespace::Circle, 0, CS.CPMaxI - 1);
}

// Straight from the first to the last point of the selected run, across the
// seam when it runs there; each placed point takes its partners along.
bool TScSKELD::SKELDEQLine(TCS& CS) {
    if (!RingOnGrid(CS)) return false;
    const int n = RingSelected(CS);
    // A fully selected ring has no ends for a line, so it becomes a circle.
    if (n == CS.CPMaxI) return SKELDCircle(CS);
    int s, e;
    if (n <= 2 || !BrellowinSESet(CS, CrSide, s, e)) return false;
    const TRun run = RowRun(CrSide, s, e, CS.CPMaxI - 1);
    const int last = int(run.size()) - 1;
    if (!RespaceRun(*this, CS, run, TRespace::Line, 1, last)) return false;
    // Moved interior points place their symmetry partners; points flagged in RP are passed over.
    for (int k = 1; k < last; ++k)
        if (!CS.RP[run[k].i][CrSide]) CSSymmetry(CS, run[k].i, CrSide);
    return true;
}

bool TScSKELD::SKELDEQLinePlane(TCS& CS) {
    if (!RingOnGrid(CS)) return false;
    const TRun run = SelectedColumns(CS, CrSide);
    if (run.size() <= 2) return false;
    return RespaceRun(*this, CS, run, TRespace::Line, 1, int(run.size()) - 1);
}

// Distances are measured as the pane shows the ring, to scale on both axes.
bool TScSKELD::SKELDEQDist(TCS& CS) {
    if (!RingOnGrid(CS)) return false;
    const int n = RingSelected(CS);
    if (n == CS.CPMaxI)
        return RespaceRun(ScaledView(), CS, RowRun(CrSide, 0, n - 1, 0), TRespace::EqDistance, 1, n - 1);
    int s, e;
    if (n <= 2 || !BrellowinSESet(CS, CrSide, s, e)) return false;
    const TRun run = RowRun(CrSide, s, e, CS.CPMaxI - 1);
    return RespaceRun(ScaledView(), CS, run, TRespace::EqDistance, 1, int(run.size()) - 1);
}

bool TScSKELD::SKELDEQDistPlane(TCS& CS) {
    if (!RingOnGrid(CS)) return false;
    const TRun run = SelectedColumns(CS, CrSide);
    if (run.size() <= 2) return false;
    return RespaceRun(ScaledView(), CS, run, TRespace::EqDistance, 0, int(run.size()));
}

bool TScSKELD::EditMagnet(TCS& CS) {
    const TDbl2D pivot = CS.R0.rp;
    ForRingMovable(CS, [&](int i) { PutView(CS, i, pivot); });
    CSEditAfter(CS, true);
    return true;
}

bool TScSKELD::EditSmooth(TCS& CS, int FIRType) {
    CSBackup(CS);
    WPrmSet(CS, CrSide, CrWPrm);
    CSFIR(CS, FIRType);
    // Every row but CrSide is reset from DP, so only the edited ring keeps what CSFIR left.
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (j != CrSide) CS.CP[i][j] = CS.DP[i][j];
    CSEditAfter(CS, true);
    return true;
}

TATrans TScSKELD::RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) {
    TATrans a = FTrans(CS, d0, d1, isGrid);
    ForRingMovable(CS, [&](int i) {
        // Reading DP rather than CP applies the whole transform to the stored positions instead of
        // compounding on the previous call's output.
        TDbl2D q = D3ToD2(CS.DP[i][CrSide]);
        RTrans(a, q, q);
        PutView(CS, i, q);
    });
    return a;
}

void TScSKELD::RgTrans1(TCS& CS, TBTrans BTrans) {
    ForRingMovable(CS, [&](int i) { PutView(CS, i, BTrans(CS.R0, CS.R1, D3ToD2(CS.DP[i][CrSide]))); });
}

}  // namespace quorin
