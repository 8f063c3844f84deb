// The point block that the point table copies and pastes through the system
// clipboard, and its bytes under the clipboard format "PELMO_QUORIN_FORMAT":
// a 32-bit width W, a 32-bit height H, then W x H points of three 64-bit
// floats, row after row, all little-endian, nothing before or after.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "uCSType.h"

namespace quorin {

inline constexpr char ClipboardFormatName[] = "PELMO_QUORIN_FORMAT";

// A block cell whose point was not selected carries this x; paste skips it.
inline constexpr double ClipSkipX = -100.0;

// W columns by H rows; Points[(j - j0) * W + (i - i0)], so i runs fastest.
struct TPointBlock {
    int32_t W = 0;
    int32_t H = 0;
    std::vector<TDbl3D> Points;
};

// The largest block: the whole grid.
inline constexpr int32_t ClipBlockMax = CPGridMax;
inline constexpr size_t ClipHeaderBytes = 8;
inline constexpr size_t ClipPointBytes = 24;

// The clipboard bytes of a block whose Points hold W x H entries.
std::vector<uint8_t> PointBlockToBytes(const TPointBlock& Block);
// Reads a block from clipboard bytes. False, with Block emptied, unless the
// length is exactly 8 + 24 x W x H with 1 <= W, H <= 257: another program's
// or a damaged block pastes nothing. A point that is not finite becomes a
// skipped cell.
bool PointBlockFromBytes(std::span<const uint8_t> Bytes, TPointBlock& Block);

}  // namespace quorin
