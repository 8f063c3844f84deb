// Levels of detail (grid size and sampling) and the physics box.
#include "uScCollada.h"

#include <algorithm>

#include "grid.h"
#include "rounding.h"
#include "uDbl3D.h"

namespace quorin {

void LODToLv(int L, int MaxI, int MaxJ, int& NI, int& NJ) {
    if (L == 0) {
        NI = MaxI;
        NJ = MaxJ;
        return;
    }
    const int d = 1 << L;
    const int cells = (MaxI - 1) * (MaxJ - 1);
    NI = (MaxI - 1) / d;
    NJ = (MaxJ - 1) / d;
    if (NI < 4) {
        NI = 4;
        NJ = cells / (4 * d * d);
    }
    if (NJ < 4) {
        NI = cells / (4 * d * d);
        NJ = 4;
    }
    // Small grids leave fewer than one cell on a side; sampling needs at least
    // one cell (two points) to divide by.
    NI = std::max(NI + 1, 2);
    NJ = std::max(NJ + 1, 2);
}

namespace {

// Points a level keeps across a closed direction (around a seam, or from pole
// to pole): with two, both lie on the seam (or on the poles) and every cell
// folds onto a line, so a level of a shape with area would hold no triangle.
// Three enclose area; a grid with fewer points keeps what it has.
int ClosedPoints(int N, int Max) { return std::max(N, std::min(3, Max)); }

}  // namespace

void CSToCSColladaLOD(const TCS& CS, TCSCollada& CC, int L) {
    CC.ScType = CS.ScType;
    LODToLv(L, CS.CPMaxI, CS.CPMaxJ, CC.CPMaxI, CC.CPMaxJ);
    const bool closedI = CS.ScType == SCTYPE_SPHERE || CS.ScType == SCTYPE_TORUS || CS.ScType == SCTYPE_CYLINDER;
    const bool closedJ = CS.ScType == SCTYPE_SPHERE || CS.ScType == SCTYPE_TORUS;
    if (closedI) CC.CPMaxI = ClosedPoints(CC.CPMaxI, CS.CPMaxI);
    if (closedJ) CC.CPMaxJ = ClosedPoints(CC.CPMaxJ, CS.CPMaxJ);
    const double sx = static_cast<double>(CS.CPMaxI - 1) / (CC.CPMaxI - 1);
    const double sy = static_cast<double>(CS.CPMaxJ - 1) / (CC.CPMaxJ - 1);
    for (int i = 0; i < CC.CPMaxI; ++i)
        for (int j = 0; j < CC.CPMaxJ; ++j) CC.CP[i][j] = CS.CP[Round(i * sx)][Round(j * sy)];
}

namespace {

// Which bound (1 maximum, 0 minimum) each box vertex takes on x, y and z.
constexpr int BoxCorner[8][3] = {{1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1},
                                 {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}};

constexpr int BoxTriangle[12][3] = {{0, 4, 1}, {1, 4, 5}, {1, 5, 2}, {2, 5, 6}, {2, 6, 3}, {3, 6, 7},
                                    {3, 7, 0}, {0, 7, 4}, {0, 1, 2}, {2, 3, 0}, {4, 6, 5}, {6, 4, 7}};

}  // namespace

void TColladaMesh::CSToPhisicsCube(const TCS& CS) {
    TDbl3D hi{SculptMin, SculptMin, SculptMin};
    TDbl3D lo{1.0, 1.0, 1.0};
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (int k = 0; k < 3; ++k) {
                const double v = CS.CP[i][j][k];
                if (v > hi[k]) hi[k] = v;
                if (v < lo[k]) lo[k] = v;
            }

    ArV.assign(8, TVRec{});
    ArT.assign(8, TTRec{});
    ArN.clear();
    for (int v = 0; v < 8; ++v) {
        ArV[v].isUse = true;
        for (int k = 0; k < 3; ++k) ArV[v].v[k] = BoxCorner[v][k] ? hi[k] : lo[k];
        ArT[v] = {true, Dbl2DZero, 0};
    }
    ArF.assign(12, TFRec{});
    for (int t = 0; t < 12; ++t) {
        ArF[t].isUse = true;
        ArF[t].vp = {BoxTriangle[t][0], BoxTriangle[t][1], BoxTriangle[t][2]};
        ArFNSet(ArF[t]);
    }
    ArFCheck();
    ArVCheck();
    // Whatever the setting, each box corner's normal averages all its triangles.
    ArVNSet(180);
    ArTCheck();
}

}  // namespace quorin
