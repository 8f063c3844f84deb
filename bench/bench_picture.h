// The picture the image-format benchmarks encode and decode.
#pragma once

#include <QImage>
#include <cstdint>
#include <random>

namespace quorin::bench {

// A texture-like picture: flat patches of varying length (runs for the
// encoders) beside smooth gradients with a little noise (literal packets).
// Opaque sets every alpha to 255; otherwise alpha is random too.
inline QImage TexturePicture(int Side, bool Opaque) {
    QImage img(Side, Side, QImage::Format_ARGB32);
    std::mt19937 rng(1);
    for (int y = 0; y < Side; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        uint32_t flat = 0;
        int left = 0;
        for (int x = 0; x < Side; ++x) {
            if ((x / 512 + y / 512) % 2 == 0) {
                if (left == 0) {
                    flat = rng() | (Opaque ? 0xFF000000u : 0u);
                    left = 2 + int(rng() % 200);
                }
                line[x] = flat;
                --left;
            } else {
                const uint32_t n = rng() % 4;
                const uint32_t alpha = Opaque ? 0xFF000000u : (rng() & 0xFF000000u);
                line[x] = alpha | ((x / 16 + n) & 0xFF) << 16 | ((y / 16) & 0xFF) << 8 | ((x + y) / 32 & 0xFF);
            }
        }
    }
    return img;
}

}  // namespace quorin::bench
