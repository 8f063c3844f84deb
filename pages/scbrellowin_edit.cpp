/*
 * Runs the edits of a ring-and-web shape on its band of rows CrSide to CrSideEnd. The three
 * spacing commands sort each band row with RingSel, reshape what is selected, copy column 0 onto
 * the seam column N, and call CSEditAfter only when a row changed. Magnet, region transforms and
 * smoothing move only movable band points, and the transforms work from the DP copy rather than
 * from CP. Twist passes its angle to BrellowinTwist and ends without the carrying pass.
 */
#include "uScBRELLOWIN.h"

#include <cmath>
#include <numbers>

#include "grid.h"
#include "mode_helpers.h"
#include "point_flags.h"
#include "point_put.h"
#include "rounding.h"
#include "run_respace.h"
#include "settings.h"
#include "shape_ops.h"

namespace quorin {

namespace {

constexpr double Pi = std::numbers::pi;

enum class TRingSel { None, Whole, Run };

// How ring j is selected for the spacing commands: all of it, one run from
// column s up to column e (modulo the distinct columns) of more than two
// points, or neither.
TRingSel RingSel(const TCS& CS, int j, int& s, int& e) {
    // n counts every column, seam column N included, so Whole needs all CPMaxI points of the row
    // selected.
    int n = 0;
    for (int i = 0; i < CS.CPMaxI; ++i) n += CS.SP[i][j] != 0;
    if (n == CS.CPMaxI) return TRingSel::Whole;
    // Two or fewer selected points leave nothing between a run's ends to respace.
    if (n > 2 && BrellowinSESet(CS, j, s, e)) return TRingSel::Run;
    return TRingSel::None;
}

}  // namespace

bool TScBRELLOWIN::BRELLOWINEQCan(TCS& CS) {
    if (!BandOnGrid(CS)) return false;
    for (int j = CrSide; j <= CrSideEnd; ++j) {
        int s, e;
        if (RingSel(CS, j, s, e) != TRingSel::None) return true;
    }
    return false;
}

bool TScBRELLOWIN::EditEQLineCan(TCS& CS) { return BRELLOWINEQCan(CS); }
bool TScBRELLOWIN::EditEQDistCan(TCS& CS) { return BRELLOWINEQCan(CS); }
bool TScBRELLOWIN::EditEQCurvesCan(TCS& CS) { return BRELLOWINEQCan(CS); }

void TScBRELLOWIN::BRELLOWINCircle(TCS& CS, int Row) {
    // At least three columns keep N at 2 or more, so the closed ring has a segment to respace.
    if (CS.CPMaxI < 3 || CS.CPMaxI > CPGridMax || Row < 0 || Row >= CS.CPMaxJ || Row >= CPGridMax) return;
    const int N = CS.CPMaxI - 1;
    // Columns 0 to N-1 with the first repeated at the end; for CPMaxI = 9 that is 0..7 then 0,
    // nine entries.
    TRun ring = RowRun(Row, 0, N - 1, 0);
    ring.push_back(ring.front());
    RespaceRun(*this, CS, ring, TRespace::Circle, 0, N);
}

bool TScBRELLOWIN::EditEQCurves(TCS& CS) {
    if (!BandOnGrid(CS)) return false;
    const int N = CS.CPMaxI - 1;
    bool changed = false;
    for (int j = CrSide; j <= CrSideEnd; ++j) {
        int s, e;
        const TRingSel sel = RingSel(CS, j, s, e);
        if (sel == TRingSel::Whole) {
            BRELLOWINCircle(CS, j);
        } else if (sel == TRingSel::Run) {
            // Steps from s forward to e around the N distinct columns; with N = 8, s = 6 and e =
            // 1, m = 3 and the loop visits columns 6, 7 and 0, never e itself.
            const int m = int(PosMod(e - s, N));
            const TDbl2D A = D3ToD2(CS.CP[s][j]), B = D3ToD2(CS.CP[e][j]);
            const double rA = std::hypot(A[0], A[1]), rB = std::hypot(B[0], B[1]);
            double tA = std::atan2(A[1], A[0]), tB = std::atan2(B[1], B[0]);
            // The shorter way round: across the cut at ±pi when that is shorter.
            if (tA - tB > Pi) tB += 2 * Pi;
            // Example: tA = 3.0 and tB = -3.0 differ by 6 > pi, so tB becomes about 3.28 and the
            // arc passes through pi instead of round through 0.
            if (tB - tA > Pi) tA += 2 * Pi;
            for (int k = 0, i = s; k < m; ++k, i = (i + 1) % N) {
                // A locked point keeps its place but still counts as a step, so the points after
                // it stay on the same arc.
                if (CS.RP[i][j]) continue;
                // Radius and angle are each blended linearly, so the points lie on a spiral arc
                // from A towards B; at k = 0 a point gets A's own place.
                const double r = ((m - k) * rA + k * rB) / m, t = ((m - k) * tA + k * tB) / m;
                PutView(CS, i, j, {r * std::cos(t), r * std::sin(t)});
                CSSymmetry(CS, i, j);
            }
        } else {
            continue;
        }
        // The seam column mirrors column 0 whether or not column 0 moved.
        CPPutAny(CS, N, j, CS.CP[0][j]);
        changed = true;
    }
    if (!changed) return false;
    CSEditAfter(CS, true);
    return true;
}

bool TScBRELLOWIN::EditEQDist(TCS& CS) {
    if (!BandOnGrid(CS)) return false;
    const int N = CS.CPMaxI - 1;
    bool changed = false;
    for (int j = CrSide; j <= CrSideEnd; ++j) {
        int s, e;
        const TRingSel sel = RingSel(CS, j, s, e);
        if (sel == TRingSel::Whole) {
            // Both ends of the ring are column 0 and stay.
            changed = RespaceRun(*this, CS, RowRun(j, 0, N, 0), TRespace::EqDistance, 1, N) || changed;
        } else if (sel == TRingSel::Run) {
            const TRun run = RowRun(j, s, e, N);
            // Only the run's interior entries are respaced; its two end points keep their places.
            changed = RespaceRun(*this, CS, run, TRespace::EqDistance, 1, int(run.size()) - 1) || changed;
        }
    }
    if (!changed) return false;
    // The seam copy runs once over all band rows, and only after something changed.
    for (int j = CrSide; j <= CrSideEnd; ++j) CPPutAny(CS, N, j, CS.CP[0][j]);
    CSEditAfter(CS, true);
    return true;
}

bool TScBRELLOWIN::EditEQLine(TCS& CS) {
    if (!BandOnGrid(CS)) return false;
    const int N = CS.CPMaxI - 1;
    bool changed = false;
    for (int j = CrSide; j <= CrSideEnd; ++j) {
        int s, e;
        const TRingSel sel = RingSel(CS, j, s, e);
        if (sel == TRingSel::Whole) {
            BRELLOWINCircle(CS, j);
            changed = true;
        } else if (sel == TRingSel::Run) {
            const TRun run = RowRun(j, s, e, N);
            // An unchanged run skips the symmetry pass and doesn't count as a change.
            if (!RespaceRun(*this, CS, run, TRespace::Line, 1, int(run.size()) - 1)) continue;
            // The first and last entries are the fixed ends, so only interior unlocked points pass
            // their new place to their symmetry partners.
            for (size_t k = 1; k + 1 < run.size(); ++k)
                if (!CS.RP[run[k].i][j]) CSSymmetry(CS, run[k].i, j);
            changed = true;
        }
    }
    if (!changed) return false;
    for (int j = CrSide; j <= CrSideEnd; ++j) CPPutAny(CS, N, j, CS.CP[0][j]);
    CSEditAfter(CS, true);
    return true;
}

bool TScBRELLOWIN::EditMagnet(TCS& CS) {
    const TDbl2D pivot = CS.R0.rp;
    // Every movable band point collapses onto the single pivot CS.R0.rp.
    ForBandMovable(CS, [&](int i, int j) { PutView(CS, i, j, pivot); });
    CSEditAfter(CS, true);
    return true;
}

bool TScBRELLOWIN::EditSmooth(TCS& CS, int FIRType) {
    CSBackup(CS);
    CSFIR(CS, FIRType);
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (j < CrSide || j > CrSideEnd) CS.CP[i][j] = CS.DP[i][j];
    CSEditAfter(CS, true);
    return true;
}

// Turned rings may leave the editable range: the after-edit step clamps them
// and applies the stitching rules. It re-derives nothing: that would take the
// edited ring's turn for an edit and carry it to the followers a second time.
bool TScBRELLOWIN::EditTwist(TCS& CS, int degTag) {
    BrellowinTwist(CS, PoleCapRows, PoleCapTopRow, degTag * Settings.TwistDegreeF);
    CSEditAfter(CS, false);
    return true;
}

TATrans TScBRELLOWIN::RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans,
                               bool isGrid) {
    // FTrans turns the drag from d0 to d1 into the transform, which is also returned to the
    // caller.
    TATrans a = FTrans(CS, d0, d1, isGrid);
    ForBandMovable(CS, [&](int i, int j) {
        // Starting from DP rather than CP keeps repeated calls from compounding while DP stays
        // put.
        TDbl2D q = D3ToD2(CS.DP[i][j]);
        RTrans(a, q, q);
        PutView(CS, i, j, q);
    });
    return a;
}

void TScBRELLOWIN::RgTrans1(TCS& CS, TBTrans BTrans) {
    // Same as RgTrans0, but BTrans maps each DP position directly from the stored R0 and R1.
    ForBandMovable(CS, [&](int i, int j) { PutView(CS, i, j, BTrans(CS.R0, CS.R1, D3ToD2(CS.DP[i][j]))); });
}

}  // namespace quorin
