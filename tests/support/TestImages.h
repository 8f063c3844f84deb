// Pictures for tests: one colour all over, or seeded noise.
#pragma once

#include <QImage>
#include <QRgb>
#include <random>

namespace quorin::test {

inline QImage Solid(int W, int H, QRgb Colour) {
    QImage img(W, H, QImage::Format_ARGB32);
    img.fill(Colour);
    return img;
}

// Opaque: every alpha 255; otherwise the alpha is as random as the colour.
inline QImage Noise(int w, int h, unsigned seed, bool opaque = false) {
    std::mt19937 rng(seed);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, rng() | (opaque ? 0xFF000000u : 0u));
    return image;
}

}  // namespace quorin::test
