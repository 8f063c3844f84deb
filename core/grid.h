// Grid initialisation and bookkeeping: default shapes per stitching type, the
// values derived from the grid size, seam and pole merging (of the points, of
// flag grids and in the selection count), stitching-type detection and
// whole-grid normalisation.
#pragma once

#include <string>

#include "uCSType.h"

namespace quorin {

// The program's one shape record. It lives on the heap (3.5 MB).
extern TCS& CS;

// Derived from the grid size by GridValuesSet (ARSet, shape_size.h).
inline int32_t CPHalfI = 0;
inline int32_t CPHalfJ = 0;
inline int32_t PoleCapRows = 1;
inline int32_t PoleCapTopRow = 0;
inline int32_t MapSplitStep = 1;
inline int32_t TxWidth = 16;
inline int32_t TxHeight = 16;

inline constexpr double SculptMin = -0.9921875;  // -127/128

// CSInit (shape_size.h) for a record that is not the program's shape (a
// scratch build): the values derived from the grid size and the texture
// bitmaps stay those of the program's shape. The sphere's pole caps read those values, so only the other
// stitching types come out as CSInit would make them.
void CSInitGrid(TCS& CS, TScType ScType, int MaxI, int MaxJ);
// Recomputes the values derived from the grid size (ARSet also sizes the
// texture bitmaps to them).
void GridValuesSet(const TCS& CS);
void CSCPInit(TCS& CS);
// Makes seam and pole points identical (points, flags and groups); the poles
// take the pole point of column i.
void CSMarge(TCS& CS, int i);
// Makes the copies of a seam or pole point agree in a flag grid: set when any
// copy is set (OR) or only when all are (AND).
void SPMargeOR(const TCS& CS, TASP256& A);
void SPMargeAND(const TCS& CS, TASP256& A);
// Merges seams and poles, then counts the selected points, each merged point once.
void CSGetCount(TCS& CS);

// Calls f(i, j) once for every distinct point of the used grid: the seam
// column and the pole copies that CSMarge keeps identical are skipped.
template <typename F>
void ForEachDistinct(const TCS& CS, F f) {
    const int L = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    switch (CS.ScType) {
        case SCTYPE_SPHERE:
            f(0, 0);
            for (int j = 1; j <= M - 1; ++j)
                for (int i = 0; i < L; ++i) f(i, j);
            f(0, M);
            break;
        case SCTYPE_TORUS:
            for (int j = 0; j < M; ++j)
                for (int i = 0; i < L; ++i) f(i, j);
            break;
        case SCTYPE_PLANE:
            for (int j = 0; j <= M; ++j)
                for (int i = 0; i <= L; ++i) f(i, j);
            break;
        case SCTYPE_CYLINDER:
            for (int j = 0; j <= M; ++j)
                for (int i = 0; i < L; ++i) f(i, j);
            break;
    }
}

TScType FSCType(TCS& CS, int Hint);
std::string FCPType(const TACP256& CP, int i0, int j0, int w, int h);
void CSMaximize(TCS& CS);
// Smallest and largest coordinate k over the used grid.
void CSAxisRange(const TCS& CS, int k, double& Min, double& Max);
void UVProfInit(TUVProf& UV);

}  // namespace quorin
