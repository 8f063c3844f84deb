// Colours from hue, saturation and lightness, and the display colours of
// vertex groups.
#pragma once

#include "uFMXUtils.h"

namespace quorin {

// Hue in degrees (any value, taken modulo 360), saturation and lightness in
// percent (0..100), to an opaque colour.
TAlphaColor HSLToRGB(int H, int S, int L);

// Display colour of a vertex group: eleven well-separated hues that repeat.
TAlphaColor GPCol(int id);

}  // namespace quorin
