#include "uScTORVEL.h"

#include <cmath>

#include "grid.h"
#include "point_put.h"
#include "shape_ops.h"
#include "shape_presets.h"

namespace quorin {

// The presets in the lathe view: each taking-part column is measured through
// D3ToD2 and its rows written through D2ToD3 with their pre-edit copies as
// reference, so every point keeps its direction about the axis. A view
// radius comes out multiplied by TorvelM, a height does not.
void TScTORVEL::ShapeJ(TCS& CS, int SType) {
    if (!SideOnGrid(CS)) return;
    const int M = CS.CPMaxJ - 1;
    auto takes = [&](int i) { return TORVELCrs[i] == crSelected || TORVELCrs[i] == crCurrent; };
    // A locked point of the edited meridian protects its whole row.
    auto put = [&](int i, int j, double u, double v) {
        if (!CS.RP[CrSide][j]) CPPut(CS, i, j, D2ToD3({u, v}, CS.DP[i][j]));
    };
    double rho, z;
    if (CS.ScType == SCTYPE_TORUS) {
        const int H = CPHalfJ;
        for (int i = 0; i < CS.CPMaxI && H / 2 > 0 && SType >= 0 && SType <= 2; ++i) {
            if (!takes(i)) continue;
            const TDbl2D A = D3ToD2(CS.CP[i][0]), B = D3ToD2(CS.CP[i][H]);
            const double c = (A[0] + B[0]) / 2;
            double w = std::fabs(B[0] - A[0]) / 2;
            if (w == 0) w = 0.15;
            for (int j = 0; j <= M; ++j) {
                ShapeJTorusRow(SType, j, M, H, c, w, rho, z);
                // The lathe's torus cone stands on its base like the sphere's
                // cone; the table's points toward -z.
                put(i, j, rho, SType == 2 ? z : -z);
            }
        }
    } else if (SType == 4) {
        CSFillPillar(CS);
    } else if (SType == 5) {
        ShpereCushion(CS, CrSide);
        CSOffset(CS, CrSide, 0);
    } else if (SType >= 0 && SType <= 3) {
        const int P = PoleCapRows, T = PoleCapTopRow;
        for (int i = 0; i < CS.CPMaxI && P > 0 && M - P > 0; ++i) {
            if (!takes(i)) continue;
            if (SType == 3) {
                const TDbl2D a = D3ToD2(CS.CP[i][T - 1]), b = D3ToD2(CS.CP[i][T + 1]);
                ShapeJBevel(true, a[0], a[1], b[0], b[1], rho, z);
                put(i, T, rho, z);
                const TDbl2D e = D3ToD2(CS.CP[i][P - 1]), f = D3ToD2(CS.CP[i][P + 1]);
                ShapeJBevel(false, e[0], e[1], f[0], f[1], rho, z);
                put(i, P, rho, z);
                continue;
            }
            const double R = D3ToD2(CS.CP[i][P])[0];
            for (int j = 0; j <= M; ++j) {
                ShapeJProfileRow(SType, j, M, P, R, rho, z);
                put(i, j, rho, -z);
            }
        }
    }
    CSEditAfter(CS, false);
}

}  // namespace quorin
