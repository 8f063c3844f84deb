// The small drawing surface the edit views paint on: lines, polygons,
// rectangles, ellipses and bitmaps, each with its own opacity. TPainterCanvas
// draws on a QImage; tests record the calls instead.
#pragma once

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <span>

#include "uFMXUtils.h"

namespace quorin {

struct TStroke {
    TAlphaColor Color = 0xFF000000;
    float Thickness = 1;
    bool Dotted = false;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;
    virtual void Clear(TAlphaColor Color) = 0;
    virtual void DrawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity) = 0;
    // Many segments in one style; by default one DrawLine each.
    virtual void DrawLines(std::span<const QLineF> Lines, const TStroke& Stroke, double Opacity) {
        for (const QLineF& l : Lines) DrawLine(l.p1(), l.p2(), Stroke, Opacity);
    }
    // A closed polygon, filled without an outline.
    virtual void FillPolygon(std::span<const QPointF> Points, TAlphaColor Color, double Opacity) = 0;
    virtual void DrawRect(const QRectF& R, const TStroke& Stroke, double Opacity) = 0;
    virtual void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) = 0;
    virtual void DrawEllipse(const QRectF& R, const TStroke& Stroke, double Opacity) = 0;
    virtual void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) = 0;
    // Src of the bitmap stretched onto Dst.
    virtual void DrawBitmap(const QImage& Bitmap, const QRectF& Src, const QRectF& Dst, double Opacity) = 0;
};

// Paints on a QImage for as long as it lives. A null image takes no drawing.
class TPainterCanvas final : public TCanvas {
public:
    explicit TPainterCanvas(QImage& Image);
    void Clear(TAlphaColor Color) override;
    void DrawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity) override;
    void DrawLines(std::span<const QLineF> Lines, const TStroke& Stroke, double Opacity) override;
    void FillPolygon(std::span<const QPointF> Points, TAlphaColor Color, double Opacity) override;
    void DrawRect(const QRectF& R, const TStroke& Stroke, double Opacity) override;
    void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) override;
    void DrawEllipse(const QRectF& R, const TStroke& Stroke, double Opacity) override;
    void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) override;
    void DrawBitmap(const QImage& Bitmap, const QRectF& Src, const QRectF& Dst, double Opacity) override;

private:
    void Outline(const TStroke& Stroke, double Opacity);
    void Fill(TAlphaColor Color, double Opacity, bool Smooth = false);
    QPainter Painter;

    enum class TState { Unknown, Outline, Fill };
    TState state = TState::Unknown;
    TStroke stroke;
    TAlphaColor fillColor = 0;
    double opacity = 1;
    bool smooth = false;
};

}  // namespace quorin
