// Sculpt-map colour encoding of one coordinate: the byte value a coordinate
// takes in a sculpt map, 0 at -127/128, 127 at 0 and 255 at 1.
#pragma once

#include <algorithm>
#include <cmath>

#include "uNum.h"

namespace quorin {

// Clamped while still a double, so that no coordinate, however large,
// overflows an integer on the way.
inline int F256I(double v) {
    return static_cast<int>(Round(std::clamp(255.0 - std::nearbyint(128 - 128 * v), 0.0, 255.0)));
}

}  // namespace quorin
