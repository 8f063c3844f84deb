// The reference plane of the 3D preview: where it stands for the free-form
// page's current view plane, and the picture on it (the view's axes and, when
// shown, its background picture). Pure data: the 3D widget uploads it.
#pragma once

#include <QImage>
#include <QPainter>

#include "uCSType.h"
#include "uFMXUtils.h"

namespace quorin {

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
