// Small platform helpers: colour packing and the like.
#pragma once

#include <cstdint>

namespace quorin {

using TAlphaColor = uint32_t;  // $AARRGGBB

// An always-opaque colour from its three channels.
constexpr TAlphaColor FMXRGB(uint8_t R, uint8_t G, uint8_t B) {
    return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B);
}

}  // namespace quorin
