// The small drawing surface the edit views paint on: lines, polygons,
// rectangles, ellipses and bitmaps, each with its own opacity. TPainterCanvas
// draws on a QImage; tests record the calls instead.
#pragma once

#include <QImage>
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
    void FillPolygon(std::span<const QPointF> Points, TAlphaColor Color, double Opacity) override;
    void DrawRect(const QRectF& R, const TStroke& Stroke, double Opacity) override;
    void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) override;
    void DrawEllipse(const QRectF& R, const TStroke& Stroke, double Opacity) override;
    void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) override;
    void DrawBitmap(const QImage& Bitmap, const QRectF& Src, const QRectF& Dst, double Opacity) override;

private:
    void Outline(const TStroke& Stroke, double Opacity);
    void Fill(TAlphaColor Color, double Opacity);
    QPainter Painter;
};

}  // namespace quorin
