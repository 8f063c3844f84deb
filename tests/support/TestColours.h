// Opaque colours as the texture code stores them ($AARRGGBB).
#pragma once

#include "uFMXUtils.h"

namespace quorin::test {

inline constexpr TAlphaColor Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Black = 0xFF000000,
                             Grey = 0xFF808080, Magenta = 0xFFFF00FF, White = 0xFFFFFFFF;

}  // namespace quorin::test
