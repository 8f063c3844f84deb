// The program's shape takes a grid size: the values derived from it (grid.h)
// and the texture bitmaps (texture_bitmaps.h) follow it together. Every change of
// CPMaxI, CPMaxJ or DividedHorizontal runs ARSet.
#pragma once

#include "uCSType.h"

namespace quorin {

// Recomputes the values derived from the grid size and resizes the texture bitmaps.
void ARSet(TCS& CS);
// New default shape of the given type and size; clears flags, groups and texture placement.
void CSInit(TCS& CS, TScType ScType, int MaxI, int MaxJ);
// Loader fallback: the 33 x 33 default sphere, seams merged and the selection recounted.
void CSInit32(TCS& CS);

}  // namespace quorin
