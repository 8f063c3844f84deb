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
    bool RoundCap = false;
    QRectF Src;  // bitmap source
};

class TRecordCanvas : public TCanvas {
public:
    std::vector<TOp> Ops;

    void Clear(TAlphaColor Color) override { Ops.push_back({TOpKind::Clear, Color, 1, 0, false, {}, {}, false, {}}); }
    void DrawLine(const QPointF& A, const QPointF& B, const TStroke& S, double Opacity) override {
        Ops.push_back({TOpKind::Line, S.Color, Opacity, S.Thickness, S.Dotted, {A, B}, {}, S.RoundCap, {}});
    }
    void FillPolygon(std::span<const QPointF> P, TAlphaColor Color, double Opacity) override {
        Ops.push_back({TOpKind::Polygon, Color, Opacity, 0, false, {P.begin(), P.end()}, {}, false, {}});
    }
    void DrawRect(const QRectF& R, const TStroke& S, double Opacity) override {
        Ops.push_back({TOpKind::Rect, S.Color, Opacity, S.Thickness, S.Dotted, {}, R, false, {}});
    }
    void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) override {
        Ops.push_back({TOpKind::FillRect, Color, Opacity, 0, false, {}, R, false, {}});
    }
    void DrawEllipse(const QRectF& R, const TStroke& S, double Opacity) override {
        Ops.push_back({TOpKind::Ellipse, S.Color, Opacity, S.Thickness, S.Dotted, {}, R, false, {}});
    }
    void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) override {
        Ops.push_back({TOpKind::FillEllipse, Color, Opacity, 0, false, {}, R, false, {}});
    }
    void DrawBitmap(const QImage&, const QRectF& Src, const QRectF& Dst, double Opacity) override {
        Ops.push_back({TOpKind::Bitmap, 0, Opacity, 0, false, {}, Dst, false, Src});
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
