/*
 * Plane rows are rebuilt by blending the displacements of their two edge points; every other shape
 * goes to the bend engine. The two spacing commands respace the selected points of each outline
 * column. SectionMod chooses the rule for each row. Spacing serves both Edit commands and ends
 * with CSEditAfter.
 */
#include "uScVREN.h"

#include "mode_helpers.h"
#include "point_flags.h"
#include "point_put.h"
#include "run_respace.h"

namespace quorin {

void TScVREN::SectionMod(TCS& CS, int s, int Type) {
    if (CS.ScType == SCTYPE_PLANE)
        VrenModPlane(CS, s);
    else
        TBendPage::SectionMod(CS, s, Type);
}

void TScVREN::VrenModPlane(TCS& CS, int j) {
    const int n = CS.CPMaxI - 1;
    if (n < 1) return;
    // Displacement of point (i, j) from its reference DP, per coordinate.
    auto moved = [&](int i) {
        return TDbl3D{CS.CP[i][j][0] - CS.DP[i][j][0], CS.CP[i][j][1] - CS.DP[i][j][1],
                      CS.CP[i][j][2] - CS.DP[i][j][2]};
    };
    const TDbl3D a = moved(0), b = moved(n);
    // Each inner point takes DP plus a linear blend: (n - i)/n of the first edge's move and i/n of
    // the last. With n = 4, point 1 moves by 3/4 a + 1/4 b. The two edge points themselves are not
    // rewritten.
    for (int i = 1; i < n; ++i) {
        const TDbl3D& d = CS.DP[i][j];
        CPPut(CS, i, j,
              {d[0] + ((n - i) * a[0] + i * b[0]) / n, d[1] + ((n - i) * a[1] + i * b[1]) / n,
               d[2] + ((n - i) * a[2] + i * b[2]) / n});
    }
}

bool TScVREN::Spacing(TCS& CS, TRespace How) {
    if (Ready(CS))
        for (int c : CrSides) {
            const TRun run = SelectedOf(CS, ColumnRun(c, 0, CS.CPMaxJ - 1, 0));
            // Only runs of more than two selected points are respaced, so there are two ends and
            // at least one point between them.
            if (run.size() > 2) RespaceRun(*this, CS, run, How, 1, int(run.size()) - 1);
        }
    CSEditAfter(CS, true);
    return true;
}

bool TScVREN::EditEQLine(TCS& CS) { return Spacing(CS, TRespace::Line); }
bool TScVREN::EditEQDist(TCS& CS) { return Spacing(CS, TRespace::EqDistance); }

bool TScVREN::EditEQLineCan(TCS& CS) {
    if (!Ready(CS)) return false;
    for (int c : CrSides) {
        int n, s, e;
        // TorvelSphereSESet reports the selected count n for column c; s and e are not used here.
        TorvelSphereSESet(CS, c, n, s, e);
        if (n > 2) return true;
    }
    return false;
}

bool TScVREN::EditEQDistCan(TCS& CS) { return EditEQLineCan(CS); }

}  // namespace quorin
