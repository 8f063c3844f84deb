// A canvas that records every drawing call instead of painting.
#pragma once

#include <algorithm>
#include <vector>

#include "uCanvas.h"

namespace quorin::test {

enum class TOpKind { Clear, Line, Polygon, Rect, FillRect, Ellipse, FillEllipse, Bitmap };

struct TOp {
    TOpKind Kind;
    TAlphaColor Color = 0;
    double Opacity = 1;
    float Thickness = 0;
    bool Dotted = false;
    std::vector<QPointF> Points;  // line ends or polygon corners
    QRectF Rect;                  // rectangles, ellipses, bitmap target
};

class TRecordCanvas : public TCanvas {
public:
    std::vector<TOp> Ops;

    void Clear(TAlphaColor Color) override { Ops.push_back({TOpKind::Clear, Color, 1, 0, false, {}, {}}); }
    void DrawLine(const QPointF& A, const QPointF& B, const TStroke& S, double Opacity) override {
        Ops.push_back({TOpKind::Line, S.Color, Opacity, S.Thickness, S.Dotted, {A, B}, {}});
    }
    void FillPolygon(std::span<const QPointF> P, TAlphaColor Color, double Opacity) override {
        Ops.push_back({TOpKind::Polygon, Color, Opacity, 0, false, {P.begin(), P.end()}, {}});
    }
    void DrawRect(const QRectF& R, const TStroke& S, double Opacity) override {
        Ops.push_back({TOpKind::Rect, S.Color, Opacity, S.Thickness, S.Dotted, {}, R});
    }
    void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) override {
        Ops.push_back({TOpKind::FillRect, Color, Opacity, 0, false, {}, R});
    }
    void DrawEllipse(const QRectF& R, const TStroke& S, double Opacity) override {
        Ops.push_back({TOpKind::Ellipse, S.Color, Opacity, S.Thickness, S.Dotted, {}, R});
    }
    void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) override {
        Ops.push_back({TOpKind::FillEllipse, Color, Opacity, 0, false, {}, R});
    }
    void DrawBitmap(const QImage&, const QRectF&, const QRectF& Dst, double Opacity) override {
        Ops.push_back({TOpKind::Bitmap, 0, Opacity, 0, false, {}, Dst});
    }

    template <typename P>
    int Count(P pred) const {
        return int(std::count_if(Ops.begin(), Ops.end(), pred));
    }
    int Count(TOpKind k) const {
        return Count([k](const TOp& o) { return o.Kind == k; });
    }
};

}  // namespace quorin::test
