// Sculpt-map colour encoding: the byte a coordinate takes in a sculpt map (0 at
// -127/128, 127 at 0, 255 at 1), the two decodings, the per-block maximised
// encoding and per-block value ranges. Shared by the sculpt-map reader and
// writer, the point table and the preview mesh.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rounding.h"
#include "settings.h"
#include "uCSType.h"
#include "uFMXUtils.h"

namespace quorin {

// Clamped while still a double, so that no coordinate, however large,
// overflows an integer on the way; a non-finite coordinate encodes as 127.
inline int F256I(double v) {
    if (!std::isfinite(v)) return 127;
    return static_cast<int>(Round(std::clamp(255.0 - std::nearbyint(128 - 128 * v), 0.0, 255.0)));
}

inline uint8_t F256(double v) { return static_cast<uint8_t>(F256I(v)); }

// Byte of v within a block whose values lie between Min and Max.
inline uint8_t D256(double v, double Max, double Min) {
    if (Max == Min || !std::isfinite(v)) return 127;
    const double t = (v - Min) / (Max - Min);
    const double top = Settings.MaximizeWithSymmetry ? 254.0 : 255.0;
    return static_cast<uint8_t>(Round(std::clamp(std::nearbyint(top * t), 0.0, 255.0)));
}

inline double D3ToE3(double v) { return (v + 0.9921875) / 1.9921875 - 0.5; }

inline TAlphaColor RenderRGB(const TDbl3D& P) { return FMXRGB(F256(P[0]), F256(P[1]), F256(P[2])); }

inline TAlphaColor MRenderRGB(const TDbl3D& P, const TDbl3D& Max, const TDbl3D& Min) {
    return FMXRGB(D256(P[0], Max[0], Min[0]), D256(P[1], Max[1], Min[1]), D256(P[2], Max[2], Min[2]));
}

inline uint8_t ColorR(TAlphaColor c) { return static_cast<uint8_t>(c >> 16); }
inline uint8_t ColorG(TAlphaColor c) { return static_cast<uint8_t>(c >> 8); }
inline uint8_t ColorB(TAlphaColor c) { return static_cast<uint8_t>(c); }

// Decoding of maps written by this program and most others: the exact inverse of F256.
inline void RgbToDblVectorS(TAlphaColor Colour, TDbl3D& P) {
    P = {(ColorR(Colour) - 127) / 128.0, (ColorG(Colour) - 127) / 128.0, (ColorB(Colour) - 127) / 128.0};
}

// Decoding of images whose author text is exactly "PELMO PROJECT".
inline void RgbToDblVectorN(TAlphaColor Colour, TDbl3D& P) {
    P = {(128 - ColorG(Colour)) / 128.0, (128 - ColorR(Colour)) / 128.0, (128 - ColorB(Colour)) / 128.0};
}

// Per-axis range over a block of points; an empty block leaves Max at -2 and Min at 2.
inline void CPMaxMin(const TACP256& CP, int I0, int J0, int Cols, int Rows, TDbl3D& Max, TDbl3D& Min) {
    // Scalar accumulators: Max and Min could alias CP, which would force a store per point.
    double hx = -2, hy = -2, hz = -2, lx = 2, ly = 2, lz = 2;
    for (int c = 0; c < Cols; ++c)
        for (int r = 0; r < Rows; ++r) {
            const TDbl3D& p = CP[I0 + c][J0 + r];
            hx = std::max(hx, p[0]), lx = std::min(lx, p[0]);
            hy = std::max(hy, p[1]), ly = std::min(ly, p[1]);
            hz = std::max(hz, p[2]), lz = std::min(lz, p[2]);
        }
    Max = {hx, hy, hz};
    Min = {lx, ly, lz};
}

}  // namespace quorin
