/*
 * Turns a point block into clipboard bytes and back: width, then height, four bytes each in native
 * order, then the points' raw bytes in the block's order.
 */
#include "uClipBrd.h"

#include <cmath>
#include <cstring>

namespace quorin {

std::vector<uint8_t> PointBlockToBytes(const TPointBlock& Block) {
    std::vector<uint8_t> bytes(ClipHeaderBytes + ClipPointBytes * Block.Points.size());
    std::memcpy(bytes.data(), &Block.W, 4);
    std::memcpy(bytes.data() + 4, &Block.H, 4);
    if (!Block.Points.empty())
        std::memcpy(bytes.data() + ClipHeaderBytes, Block.Points.data(), ClipPointBytes * Block.Points.size());
    return bytes;
}

bool PointBlockFromBytes(std::span<const uint8_t> Bytes, TPointBlock& Block) {
    Block = {};
    if (Bytes.size() < ClipHeaderBytes) return false;
    int32_t w, h;
    std::memcpy(&w, Bytes.data(), 4);
    std::memcpy(&h, Bytes.data() + 4, 4);
    // Each side is bounded before the count is formed, and the bytes must then hold exactly that
    // many points.
    if (w < 1 || w > ClipBlockMax || h < 1 || h > ClipBlockMax) return false;
    const size_t count = size_t(w) * size_t(h);
    if (Bytes.size() != ClipHeaderBytes + ClipPointBytes * count) return false;
    Block.W = w;
    Block.H = h;
    Block.Points.resize(count);
    std::memcpy(Block.Points.data(), Bytes.data() + ClipHeaderBytes, ClipPointBytes * count);
    // Non-finite coordinates become skip markers, which pasting leaves out.
    for (TDbl3D& p : Block.Points)
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) p = {ClipSkipX, 0.0, 0.0};
    return true;
}

}  // namespace quorin
