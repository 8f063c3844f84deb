// Grid initialisation and bookkeeping: default shapes per stitching type, the
// values derived from the grid size, seam and pole merging, stitching-type
// detection and whole-grid normalisation.
#pragma once

#include <string>

#include "uCSType.h"

namespace quorin {

// The program's one shape record. It lives on the heap (3.5 MB).
extern TCS& CS;

// Derived from the grid size by ARSet.
inline int32_t CPHalfI = 0;
inline int32_t CPHalfJ = 0;
inline int32_t PoleCapRows = 1;
inline int32_t PoleCapTopRow = 0;
inline int32_t MapSplitStep = 1;
inline int32_t TxWidth = 16;
inline int32_t TxHeight = 16;

inline constexpr double SculptMin = -0.9921875;  // -127/128

// New default shape of the given type and size; clears flags, groups and texture placement.
void CSInit(TCS& CS, TScType ScType, int MaxI, int MaxJ);
// CSInit for a record that is not the program's shape (a scratch build): the
// values derived from the grid size and the texture bitmaps stay those of the
// program's shape. The sphere's pole caps read those values, so only the other
// stitching types come out as CSInit would make them.
void CSInitGrid(TCS& CS, TScType ScType, int MaxI, int MaxJ);
// Loader fallback: the 33 x 33 default sphere, seams merged and the selection recounted.
void CSInit32(TCS& CS);
// Recomputes the values derived from the grid size and resizes the texture bitmaps.
void ARSet(TCS& CS);
void CSCPInit(TCS& CS);
// Makes seam and pole points identical (points, flags and groups); the poles
// take the pole point of column i.
void CSMarge(TCS& CS, int i);
TScType FSCType(TCS& CS, int Hint);
std::string FCPType(const TACP256& CP, int i0, int j0, int w, int h);
void CSMaximize(TCS& CS);
// Smallest and largest coordinate k over the used grid.
void CSAxisRange(const TCS& CS, int k, double& Min, double& Max);
void UVProfInit(TUVProf& UV);

}  // namespace quorin
