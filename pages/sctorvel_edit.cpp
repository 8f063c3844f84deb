/*
 * Equal-spacing, circle, smoothing, magnet, twist and drag-transform edits for the meridian at
 * column CrSide of the grid, CS.CP[CrSide][j]. A torus meridian is closed, with its last row M =
 * CPMaxJ - 1 repeating row 0. The torus branches that respace a wrapping run or a full circle
 * therefore copy row 0 onto row M afterwards. Other shapes treat the meridian as open and respace
 * only its selected rows. EditEQLine and EditEQDist always return true and always run the
 * after-edit step with the carry, even when their variant moved nothing.
 */
#include "uScTORVEL.h"

#include "mode_helpers.h"
#include "point_flags.h"
#include "point_put.h"
#include "run_respace.h"
#include "settings.h"
#include "shape_ops.h"

namespace quorin {

namespace {

// The meridian's selected rows in row order.
TRun SelectedRows(const TCS& CS, int c) { return SelectedOf(CS, ColumnRun(c, 0, CS.CPMaxJ - 1, 0)); }

}  // namespace

bool TScTORVEL::EditEQLine(TCS& CS) {
    if (CS.ScType == SCTYPE_TORUS)
        TorvelEQLineTorus(CS);
    else
        TorvelEQLineSphere(CS);
    CSEditAfter(CS, true);
    return true;
}

bool TScTORVEL::EditEQLineCan(TCS& CS) {
    const int n = EditCount(CS);
    // Non-torus meridians only need three selected rows; a torus also accepts a full selection, or
    // a run that TorvelTorusSESet can resolve.
    if (CS.ScType != SCTYPE_TORUS) return n > 2;
    if (n == CS.CPMaxJ) return true;
    if (n <= 2) return false;
    int s, e;
    return TorvelTorusSESet(CS, CrSide, s, e);
}

bool TScTORVEL::EditEQDist(TCS& CS) {
    if (CS.ScType == SCTYPE_TORUS)
        TorvelEQDistTorus(CS);
    else
        TorvelEQDistSphere(CS);
    CSEditAfter(CS, true);
    return true;
}

bool TScTORVEL::EditEQDistCan(TCS& CS) { return EditEQLineCan(CS); }

// The selected rows need not be one run: they are respaced along the polyline
// through them. The end rows stay.
void TScTORVEL::TorvelEQDistSphere(TCS& CS) {
    if (!SideOnGrid(CS)) return;
    const TRun run = SelectedRows(CS, CrSide);
    if (run.size() > 2) RespaceRun(*this, CS, run, TRespace::EqDistance, 1, int(run.size()) - 1);
}

void TScTORVEL::TorvelEQDistTorus(TCS& CS) {
    if (!SideOnGrid(CS)) return;
    const int c = CrSide, M = CS.CPMaxJ - 1, n = EditCount(CS);
    int s, e;
    if (n == CS.CPMaxJ) {
        // With every row selected, bounds 1 and M keep rows 0 and M in place, so the seam stays
        // closed without a copy.
        RespaceRun(*this, CS, ColumnRun(c, 0, M, 0), TRespace::EqDistance, 1, M);
    } else if (n > 2 && TorvelTorusSESet(CS, c, s, e)) {
        const TRun run = ColumnRun(c, s, e, M);
        RespaceRun(*this, CS, run, TRespace::EqDistance, 1, int(run.size()) - 1);
        // The run may wrap through row 0, so row M is rewritten from row 0 to keep the seam
        // closed.
        CPPutAny(CS, c, M, CS.CP[c][0]);
    }
}

// The selected rows, counted in row order, evenly on the straight line from
// the first to the last.
void TScTORVEL::TorvelEQLineSphere(TCS& CS) {
    if (!SideOnGrid(CS)) return;
    const TRun run = SelectedRows(CS, CrSide);
    if (run.size() > 2) RespaceRun(*this, CS, run, TRespace::Line, 1, int(run.size()) - 1);
}

void TScTORVEL::TorvelEQLineTorus(TCS& CS) {
    if (!SideOnGrid(CS)) return;
    const int c = CrSide, M = CS.CPMaxJ - 1, n = EditCount(CS);
    int s, e;
    if (n == CS.CPMaxJ) {
        // TorvelCircle can move row 0, so the copy onto row M follows.
        TorvelCircle(CS, c);
        CPPutAny(CS, c, M, CS.CP[c][0]);
    } else if (n > 2 && TorvelTorusSESet(CS, c, s, e)) {
        const TRun run = ColumnRun(c, s, e, M);
        RespaceRun(*this, CS, run, TRespace::Line, 1, int(run.size()) - 1);
        CPPutAny(CS, c, M, CS.CP[c][0]);
    }
}

void TScTORVEL::TorvelCircle(TCS& CS, int Col) {
    if (Col < 0 || Col >= CS.CPMaxI || CS.CPMaxJ < 3) return;
    const int M = CS.CPMaxJ - 1;
    // Row M is left out as row 0's copy, and the run closes on its first row; for CPMaxJ = 9 that
    // is rows 0 to 7 plus the closing entry, with bounds 0 and 8.
    TRun ring = ColumnRun(Col, 0, M - 1, 0);
    ring.push_back(ring.front());
    RespaceRun(*this, CS, ring, TRespace::Circle, 0, M);
}

bool TScTORVEL::EditSmooth(TCS& CS, int FIRType) {
    CSBackup(CS);
    CSFIR(CS, FIRType);
    // Every column except CrSide is restored from DP, so only the meridian keeps the filter's
    // result. Unlike the ring page, the frame is not rebuilt first.
    for (int i = 0; i < CS.CPMaxI; ++i)
        if (i != CrSide)
            for (int j = 0; j < CS.CPMaxJ; ++j) CS.CP[i][j] = CS.DP[i][j];
    CSEditAfter(CS, true);
    return true;
}

bool TScTORVEL::EditMagnet(TCS& CS) {
    const TDbl2D pivot = CS.R0.rp;
    // The pivot is read once, before any row is put.
    ForMeridianMovable(CS, [&](int j) { PutView(CS, j, pivot); });
    CSEditAfter(CS, true);
    return true;
}

bool TScTORVEL::EditTwistCanV(TScType ScType) {
    return ScType == SCTYPE_SPHERE || ScType == SCTYPE_TORUS || ScType == SCTYPE_CYLINDER;
}

bool TScTORVEL::EditTwistCanE(TCS& CS) { return CS.ScType != SCTYPE_PLANE; }

bool TScTORVEL::EditTwist(TCS& CS, int degTag) {
    if (CS.ScType == SCTYPE_PLANE || !SideOnGrid(CS)) return false;
    if (CS.ScType == SCTYPE_TORUS) {
        TorvelTorusTwist(CS, degTag);
    } else {
        int n, s, e;
        // TorvelSphereSESet yields a count and a row range. With more than one row selected only s
        // to e twist; otherwise the whole meridian does.
        TorvelSphereSESet(CS, CrSide, n, s, e);
        // The tag scales the setting, so a tag of -2 turns twice the step the other way.
        const double degree = degTag * Settings.TwistDegreeF;
        if (n > 1)
            BrellowinTwist(CS, s, e, degree);
        else
            BrellowinTwist(CS, 0, CS.CPMaxJ - 1, degree);
    }
    // Runs without the carry, as SidesFolder does.
    CSEditAfter(CS, false);
    return true;
}

TATrans TScTORVEL::RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) {
    TATrans a = FTrans(CS, d0, d1, isGrid);
    ForMeridianMovable(CS, [&](int j) {
        // Rows are read from DP rather than CP, so each call transforms the stored positions
        // instead of the previous call's output.
        TDbl2D q = D3ToD2(CS.DP[CrSide][j]);
        RTrans(a, q, q);
        PutView(CS, j, q);
    });
    return a;
}

void TScTORVEL::RgTrans1(TCS& CS, TBTrans BTrans) {
    ForMeridianMovable(CS, [&](int j) { PutView(CS, j, BTrans(CS.R0, CS.R1, D3ToD2(CS.DP[CrSide][j]))); });
}

}  // namespace quorin
