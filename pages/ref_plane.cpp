/*
 * Paints the reference plane's square texture and places the plane for one of six view planes.
 * GLPlaneSet fills the texture with translucent white, optionally draws the background picture at
 * half opacity in the middle, then uses the view's row in PlaneViews to size, turn and offset the
 * plane and to colour the axis cross drawn by BitmapLineDraw. For a View outside 0..5 only the
 * rotation is reset to zero: Width, Height and Position keep their old values and no cross is
 * drawn.
 */
#include "ref_plane.h"

#include <QPainter>

#include "settings.h"

namespace quorin {

namespace {

struct TPlaneView {
    // Width and height in units of 4 * XYZScale along these axes (0 x, 1 y, 2 z).
    int WidthAxis, HeightAxis;
    TDbl3D Rotation;
    // Position: the axis that is offset, and its sign; the offset is the scale
    // of OffsetScale plus a small gap so the plane does not cut the mesh.
    int PositionAxis, OffsetScale;
    double Sign;
    TAlphaColor Up, Down, Left, Right;
};

// Indexed by View; for example view 1 is 4 * S[1] wide and 4 * S[2] high, turned -90 degrees about
// the second axis, and placed at x = -(S[0] + 0.001).
const TPlaneView PlaneViews[6] = {
    {0, 2, {0, 0, 0}, 2, 1, 1, 0xFF0000FF, 0xFF000088, 0xFF880000, 0xFFFF8888},
    {1, 2, {0, -90, 0}, 0, 0, -1, 0xFF0000FF, 0xFF000088, 0xFF008800, 0xFF00FF00},
    {0, 1, {90, 0, 0}, 1, 2, -1, 0xFF008800, 0xFF00FF00, 0xFF880000, 0xFFFF8888},
    {0, 2, {180, 0, 180}, 2, 1, -1, 0xFF0000FF, 0xFF000088, 0xFFFF8888, 0xFF880000},
    {1, 2, {0, 90, 0}, 0, 0, 1, 0xFF0000FF, 0xFF000088, 0xFF00FF00, 0xFF008800},
    {0, 1, {-90, 0, 0}, 1, 2, 1, 0xFF00FF00, 0xFF008800, 0xFF880000, 0xFFFF8888},
};

void Stroke(QPainter& p, TAlphaColor colour, QPointF from, QPointF to) {
    // Three pixels wide, so the cross stays visible when the texture is scaled down in the
    // preview.
    p.setPen(QPen(QColor::fromRgba(colour), 3));
    p.drawLine(from, to);
}

}  // namespace

void BitmapLineDraw(QPainter& p, TAlphaColor cUp, TAlphaColor cDown, TAlphaColor cLeft, TAlphaColor cRight) {
    // Pixel 511 is the middle of the 1021-pixel texture (0..1020), so each arm reaches an edge.
    const QPointF centre(511, 511);
    Stroke(p, cUp, centre, {511, 0});
    // The arrow head: two strokes back from the top tip, 50 pixels down and 20 to either side.
    Stroke(p, cUp, {511, 0}, {531, 50});
    Stroke(p, cUp, {511, 0}, {491, 50});
    Stroke(p, cDown, centre, {511, 1020});
    Stroke(p, cLeft, centre, {0, 511});
    Stroke(p, cRight, centre, {1020, 511});
}

void GLPlaneSet(TPlane& Plane, int View, bool WithBackground, const QImage& Background) {
    QImage img(GLPlaneTextureSize, GLPlaneTextureSize, QImage::Format_ARGB32);
    img.fill(QColor::fromRgba(0x88FFFFFF));
    QPainter p(&img);
    if (WithBackground && Background.width() > 0) {
        p.setOpacity(0.5);
        // The background's top-left 511 x 511 pixels fill the middle square from 255 to 766.
        p.drawImage(QRectF(255, 255, 511, 511), Background, QRectF(0, 0, 511, 511));
        p.setOpacity(1);
    }
    Plane.Rotation = {0, 0, 0};
    if (View >= 0 && View < 6) {
        const TPlaneView& pv = PlaneViews[View];
        const TDbl3D& S = Settings.XYZScale;
        Plane.Width = static_cast<float>(4 * S[pv.WidthAxis]);
        Plane.Height = static_cast<float>(4 * S[pv.HeightAxis]);
        Plane.Rotation = pv.Rotation;
        Plane.Position = {0, 0, 0};
        Plane.Position[pv.PositionAxis] = pv.Sign * (S[pv.OffsetScale] + 0.001);
        BitmapLineDraw(p, pv.Up, pv.Down, pv.Left, pv.Right);
    }
    // The painter is ended first, so the texture holds the finished drawing.
    p.end();
    Plane.Texture = img;
}

}  // namespace quorin
