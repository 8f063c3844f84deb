// The preview mesh built from the shape. Pure data: the 3D widget uploads it.
// The reference plane that marks the current edit view is in ref_plane.h.
#pragma once

#include <cstdint>
#include <vector>

#include "rounding.h"
#include "uCSType.h"
#include "uFMXUtils.h"

namespace quorin {

struct TMeshVertex {
    float x, y, z;  // preview frame: shape z is up, the second axis points down
    float u, v;
};

struct TMesh {
    std::vector<TMeshVertex> Vertices;
    std::vector<uint32_t> Indices;
};

// Light and dark red, green and blue.
inline constexpr TAlphaColor AxisColors[6] = {0xFFFF8888, 0xFF880000, 0xFF00FF00, 0xFF008800, 0xFF0000FF, 0xFF000088};

// v quantised to 256 levels of mn .. mn + w.
inline double FDbl(double v, double w, double mn) {
    if (w == 0) return mn;
    return RoundEven((v - mn) / w * 255) / 255 * w + mn;
}

void CSToMesh(const TCS& CS, TMesh& Mesh);
void VTsSet(int nI, int nJ, const TCS& CS, TMesh& Mesh);

}  // namespace quorin
