/*
 * Torus rows take the place of columns. The outline rows in CrSides are respaced either as whole
 * rings or as single runs, and CSSymmetry copies a moved point to its partner columns around the
 * ring. Spacing serves both Edit commands. After a straight-line run it calls CSSymmetry for each
 * unlocked inner point, so the partners follow, and it calls CSEditAfter only when some row
 * changed. Column indexes are taken modulo n = CPMaxI - 1.
 */
#include "uScVRENTorus.h"

#include "mode_helpers.h"
#include "point_put.h"
#include "settings.h"

namespace quorin {

namespace {

// A partner of a moved point: its column and its world x and y from the
// moved point's (x, y).
struct TPartner {
    int Column;
    double x, y;
};

}  // namespace

void TScVRENTorus::CSSymmetry(TCS& CS, int i, int j) {
    if (!Ready(CS)) return;
    const int n = CS.CPMaxI - 1;
    if (n < 1 || i < 0 || i > n || j < 0 || j >= CS.CPMaxJ) return;
    // h and q are a half and a quarter of the ring in columns; with n = 8 they are 4 and 2.
    const int h = n / 2, q = n / 4;
    const TDbl3D p = CS.CP[i][j];
    // dz is the moved point's change of height from its reference.
    const double x = p[0], y = p[1], dz = p[2] - CS.DP[i][j][2];
    // Columns run counter-clockwise seen from above, so column i + q lies a
    // quarter turn further: (x, y) turned to (-y, x).
    TPartner partners[3];
    int count = 0;
    // Example with n = 8 and i = 1 (45 degrees): mode 1 mirrors to column (8 - 1 + 4) % 8 = 3 at
    // 135 degrees with (-x, y), and mode 2 turns to column 5. Mode 3 adds column 7 with (x, -y),
    // and mode 4 gives columns 3, 5 and 7. Any other mode leaves count at 0.
    switch (Settings.SymmetryMode) {
        case 1:
            partners[count++] = {(n - i + h) % n, -x, y};
            break;
        case 2:
            partners[count++] = {(i + h) % n, -x, -y};
            break;
        case 3:
            partners[count++] = {(i + h) % n, -x, -y};
            partners[count++] = {(n - i) % n, x, -y};
            partners[count++] = {(n - i + h) % n, -x, y};
            break;
        case 4: {
            const int c1 = (i + q) % n, c2 = (c1 + q) % n, c3 = (c2 + q) % n;
            partners[count++] = {c1, -y, x};
            partners[count++] = {c2, -x, -y};
            partners[count++] = {c3, y, -x};
            break;
        }
        default:
            break;
    }
    for (int k = 0; k < count; ++k) {
        const TPartner& t = partners[k];
        // The moved column itself (taken modulo n, so i = n counts as column 0) and selected
        // partners are skipped. A partner takes the new x and y outright, and its own reference
        // height plus dz.
        if (t.Column == i % n || CS.SP[t.Column][j]) continue;
        CPPut(CS, t.Column, j, {t.x, t.y, CS.DP[t.Column][j][2] + dz});
    }
}

int TScVRENTorus::SelectedInRow(const TCS& CS, int r) const {
    int n = 0;
    // Counts all CPMaxI columns, the closing one included, so n == CPMaxI means the whole row is
    // selected.
    for (int i = 0; i < CS.CPMaxI; ++i) n += CS.SP[i][r] != 0;
    return n;
}

void TScVRENTorus::VrenTorusCircle(TCS& CS, int r) {
    if (CS.CPMaxI < 2 || CS.CPMaxI > CPGridMax || r < 0 || r >= CS.CPMaxJ) return;
    const int N = CS.CPMaxI - 1;
    // The ring lists columns 0 .. N - 1 and repeats the first at the end. With CPMaxI = 9 it holds
    // nine entries, the first and last being the same point.
    TRun ring = RowRun(r, 0, N - 1, 0);
    ring.push_back(ring.front());
    RespaceRun(*this, CS, ring, TRespace::Circle, 0, N);
}

bool TScVRENTorus::Spacing(TCS& CS, TRespace How) {
    if (!Ready(CS)) return false;
    const int N = CS.CPMaxI - 1;
    bool acted = false;
    for (int r : CrSides) {
        const int n = SelectedInRow(CS, r);
        int s, e;
        // For a fully selected row, Line makes it a circle and EqDistance respaces the whole row.
        if (n == CS.CPMaxI) {
            if (How == TRespace::Line)
                VrenTorusCircle(CS, r);
            else
                RespaceRun(*this, CS, RowRun(r, 0, N, 0), How, 1, N);
            acted = true;
        } else if (n > 2 && BrellowinSESet(CS, r, s, e)) {
            const TRun run = RowRun(r, s, e, N);
            RespaceRun(*this, CS, run, How, 1, int(run.size()) - 1);
            // Straight-line respacing moves the inner points, so their symmetry partners are
            // updated here; locked points are skipped.
            if (How == TRespace::Line)
                for (size_t k = 1; k + 1 < run.size(); ++k)
                    if (!CS.RP[run[k].i][r]) CSSymmetry(CS, run[k].i, r);
            acted = true;
        }
    }
    // When nothing qualified, the result is false and CSEditAfter is not called.
    if (!acted) return false;
    CSEditAfter(CS, true);
    return true;
}

bool TScVRENTorus::EditEQLine(TCS& CS) { return Spacing(CS, TRespace::Line); }
bool TScVRENTorus::EditEQDist(TCS& CS) { return Spacing(CS, TRespace::EqDistance); }

bool TScVRENTorus::EditEQLineCan(TCS& CS) {
    if (!Ready(CS)) return false;
    for (int r : CrSides) {
        const int n = SelectedInRow(CS, r);
        int s, e;
        if (n == CS.CPMaxI || (n > 2 && BrellowinSESet(CS, r, s, e))) return true;
    }
    return false;
}

bool TScVRENTorus::EditEQDistCan(TCS& CS) { return EditEQLineCan(CS); }

}  // namespace quorin
