// The preview mesh built from the shape, and the reference plane that marks the
// current edit view in the 3D preview. Pure data: the 3D widget uploads it.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <vector>

#include "uCSType.h"
#include "uFMXUtils.h"
#include "uNum.h"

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

// The reference plane's size (preview units), turn (degrees per axis) and place.
struct TPlane {
    QImage Texture;
    float Width = 4, Height = 4;
    TDbl3D Rotation{0, 0, 0};
    TDbl3D Position{0, 0, 0};
};

inline constexpr int GLPlaneTextureSize = 1021;

// Places the plane for view plane View (0..5) and paints its texture, with the
// view's background picture in the middle half when WithBackground is set.
void GLPlaneSet(TPlane& Plane, int View, bool WithBackground, const QImage& Background);

// The axis cross of the plane texture, arrow head up.
void BitmapLineDraw(QPainter& p, TAlphaColor cUp, TAlphaColor cDown, TAlphaColor cLeft, TAlphaColor cRight);

}  // namespace quorin
