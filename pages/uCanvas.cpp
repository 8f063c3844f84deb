/*
 * Draws on a QImage through one QPainter, which stays active for the canvas's lifetime when the
 * image is not null. Outline and Fill keep the last style they set (state, stroke, fillColor,
 * opacity, smooth), so consecutive shapes in one style skip resetting the painter. Clear and
 * DrawBitmap set the opacity directly and mark the state Unknown, so the next shape applies its
 * style again. Each drawing call first checks that the painter is active.
 */
#include "uCanvas.h"

#include <QPen>

namespace quorin {

TPainterCanvas::TPainterCanvas(QImage& Image) {
    // A null image leaves the painter inactive, so every later call returns at once.
    if (!Image.isNull()) Painter.begin(&Image);
}

// A frame draws tens of thousands of small shapes in a handful of styles: the
// painter's state is set only when the style changes.
void TPainterCanvas::Outline(const TStroke& Stroke, double Opacity) {
    // Only the style fields used here are compared; a change in any of them resets pen, brush,
    // opacity and anti-aliasing together.
    if (state == TState::Outline && stroke.Color == Stroke.Color && stroke.Thickness == Stroke.Thickness &&
        stroke.Dotted == Stroke.Dotted && opacity == Opacity)
        return;
    QPen pen(QColor::fromRgba(Stroke.Color));
    pen.setWidthF(Stroke.Thickness);
    pen.setStyle(Stroke.Dotted ? Qt::DotLine : Qt::SolidLine);
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.setOpacity(Opacity);
    Painter.setRenderHint(QPainter::Antialiasing, true);
    state = TState::Outline;
    stroke = Stroke;
    opacity = Opacity;
}

// Fills are drawn without anti-aliasing: neighbouring translucent cells then
// meet without a darker seam, and large fills stay fast.
void TPainterCanvas::Fill(TAlphaColor Color, double Opacity, bool Smooth) {
    // The smooth flag is part of the style, so an ellipse fill after a flat fill of the same
    // colour still resets the painter.
    if (state == TState::Fill && fillColor == Color && opacity == Opacity && smooth == Smooth) return;
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor::fromRgba(Color));
    Painter.setOpacity(Opacity);
    Painter.setRenderHint(QPainter::Antialiasing, Smooth);
    state = TState::Fill;
    fillColor = Color;
    opacity = Opacity;
    smooth = Smooth;
}

void TPainterCanvas::Clear(TAlphaColor Color) {
    if (!Painter.isActive()) return;
    // The state is cleared because the opacity changes here, outside Outline and Fill.
    state = TState::Unknown;
    Painter.setOpacity(1);
    // Source mode replaces pixels, alpha included, instead of blending over the old content.
    // SourceOver is restored afterwards for all later drawing.
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(QRect(0, 0, Painter.device()->width(), Painter.device()->height()), QColor::fromRgba(Color));
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TPainterCanvas::DrawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity) {
    if (!Painter.isActive()) return;
    Outline(Stroke, Opacity);
    Painter.drawLine(A, B);
}

void TPainterCanvas::DrawLines(std::span<const QLineF> Lines, const TStroke& Stroke, double Opacity) {
    if (!Painter.isActive() || Lines.empty()) return;
    Outline(Stroke, Opacity);
    Painter.drawLines(Lines.data(), int(Lines.size()));
}

void TPainterCanvas::FillPolygon(std::span<const QPointF> Points, TAlphaColor Color, double Opacity) {
    if (!Painter.isActive() || Points.empty()) return;
    Fill(Color, Opacity);
    // drawPolygon closes the shape itself, and Fill has set no pen, so no outline is drawn.
    Painter.drawPolygon(Points.data(), int(Points.size()));
}

void TPainterCanvas::DrawRect(const QRectF& R, const TStroke& Stroke, double Opacity) {
    if (!Painter.isActive()) return;
    Outline(Stroke, Opacity);
    Painter.drawRect(R);
}

void TPainterCanvas::FillRect(const QRectF& R, TAlphaColor Color, double Opacity) {
    if (!Painter.isActive()) return;
    Fill(Color, Opacity);
    Painter.drawRect(R);
}

void TPainterCanvas::DrawEllipse(const QRectF& R, const TStroke& Stroke, double Opacity) {
    if (!Painter.isActive()) return;
    Outline(Stroke, Opacity);
    Painter.drawEllipse(R);
}

void TPainterCanvas::FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) {
    if (!Painter.isActive()) return;
    // Ellipses are the one fill drawn anti-aliased.
    Fill(Color, Opacity, true);
    Painter.drawEllipse(R);
}

void TPainterCanvas::DrawBitmap(const QImage& Bitmap, const QRectF& Src, const QRectF& Dst, double Opacity) {
    if (!Painter.isActive()) return;
    // The state is marked Unknown because the opacity is set here directly. The smooth-scaling
    // hint stays on for the rest of this painter's drawing.
    state = TState::Unknown;
    Painter.setOpacity(Opacity);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Painter.drawImage(Dst, Bitmap, Src);
}

}  // namespace quorin
