#include "uScTORVEL.h"

#include <cmath>
#include <numbers>

#include "inbetween.h"
#include "point_flags.h"
#include "point_put.h"
#include "rounding.h"
#include "settings.h"
#include "subdivision.h"

namespace quorin {

namespace {

double Radius(const TDbl3D& p) { return std::hypot(p[0], p[1]); }

}  // namespace

void TScTORVEL::CSGridMod(TCS& CS) {
    if (Settings.Grid <= 0) return;
    const double g = Settings.Grid / 128.0;
    ForMeridianMovable(CS, [&](int j) {
        for (double& v : CS.CP[CrSide][j]) v = static_cast<double>(Round(v / g)) * g;
    });
}

void TScTORVEL::CSMod(TCS& CS) {
    if (!SideOnGrid(CS)) return;
    const int c = CrSide, M = CS.CPMaxJ - 1;
    // The meridian's in-between rows, for the segments with a selected end.
    if (Settings.EditLevel > 1) {
        const int s = LvIJGet(Settings.EditLevel, CS.CPMaxJ);
        if (Settings.RearrangeType == 3) {
            CSModSubDiv(CS, Settings.EditLevel);
        } else if ((Settings.RearrangeType == 1 || Settings.RearrangeType == 2) && s > 1) {
            const bool parent = Settings.RearrangeType == 2;
            for (int k = 0; k < M / s; ++k)
                if (CS.SP[c][k * s] || CS.SP[c][(k + 1) * s]) CPRegenRun(CS, c, k * s, 0, 1, s, parent);
        }
    }
    // Every following column keeps its direction and takes the meridian's
    // change of radius and its height; from the axis it opens onto a circle.
    const int N = CS.CPMaxI - 1;
    for (int j = 0; j <= M; ++j) {
        if (!CSisMove(CS, c, j) || CS.RP[c][j]) continue;
        const double r0 = Radius(CS.DP[c][j]), r1 = Radius(CS.CP[c][j]), z = CS.CP[c][j][2];
        for (int i = 0; i <= N; ++i) {
            if (i == c || TORVELCrs[i] != crSelected) continue;
            if (r0 > 0) {
                const TDbl3D& d = CS.DP[i][j];
                CPPut(CS, i, j, {d[0] / r0 * r1, d[1] / r0 * r1, z});
            } else {
                const double t = 2 * std::numbers::pi * i / N;
                CPPut(CS, i, j, {std::cos(t) * r1, std::sin(t) * r1, z});
            }
        }
    }
    // The in-between columns, by the rule of the whole grid.
    PalvenModH(CS);
}

// The stencil is taken around the editable column at or below CrSide and its
// refinement written into that column, where it belongs; when CrSide is not
// an editable column the meridian itself keeps the user's edit.
void TScTORVEL::CSModSubDiv(TCS& CS, int L) {
    if (!SideOnGrid(CS) || L < 2) return;
    CCSDBackup(CS);
    const int c = CrSide / L, reach = std::min(L - 1, 3);
    TCCNet S;
    TCCBlock R7{};
    // The editable rows below the top one; the top row is left to the
    // whole-grid pass.
    for (int k = 0; k < (CS.CPMaxJ - 1) / L; ++k) {
        if (!CS.SP[CrSide][k * L]) continue;
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b) S[a + 1][b + 1] = CCSDDPGet(CS, (c + a) * L, (k + b) * L);
        if (L == 2)
            CatmullClarkSubDiv2(S, R7);
        else
            CatmullClarkSubDiv4(S, R7);
        for (int m = -reach; m <= reach; ++m) {
            int i = c * L, j = k * L + m;
            CCSDSet(CS, i, j);
            if (i >= 0 && j >= 0) CPPut(CS, i, j, R7[3][3 + m]);
        }
    }
}

void TScTORVEL::CSModScType(TCS& CS) {
    if (CS.ScType != SCTYPE_SPHERE || !SideOnGrid(CS)) return;
    const int c = CrSide, M = CS.CPMaxJ - 1;
    for (int j : {0, M}) {
        CS.SP[0][j] = CS.SP[c][j];
        CS.RP[0][j] = CS.RP[c][j];
        // The pole merge copies column 0's pole over every column: it must
        // hold the meridian's, or a pole dragged on the meridian springs back.
        CS.CP[0][j] = CS.CP[c][j];
        if (Settings.FixedToAxis && CS.SP[0][j] && !CS.RP[0][j]) CS.CP[0][j] = {0, 0, CS.CP[c][j][2]};
    }
}

}  // namespace quorin
