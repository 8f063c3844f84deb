// A canvas that records every drawing call instead of painting.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "canvas.h"

namespace quorin::test {

// One kind per overridden drawing call; the outlined shapes (Line, Rect, Ellipse) carry stroke
// fields, while the fills carry only a colour and opacity.
enum class TOpKind { Clear, Line, Polygon, Rect, FillRect, Ellipse, FillEllipse, Bitmap, Text };

// One recorded call. Fields a call does not supply keep their defaults, so a fill has Thickness 0
// and no Text, and only Bitmap sets Src.
struct TOp {
    TOpKind Kind;
    TAlphaColor Color = 0;
    double Opacity = 1;
    float Thickness = 0;
    bool Dotted = false;
    std::vector<QPointF> Points{};  // line ends or polygon corners
    QRectF Rect{};                  // rectangles, ellipses, bitmap target, text box
    bool Aliased = false;
    std::string Text{};
    bool RoundCap = false;
    QRectF Src{};  // bitmap source
};

class TRecordCanvas : public TCanvas {
public:
    // Calls in the order they were made, so tests can index them, e.g. Ops[0] is the first call.
    std::vector<TOp> Ops;

    void Clear(TAlphaColor Color) override { Ops.push_back({.Kind = TOpKind::Clear, .Color = Color}); }
    void DrawLine(const QPointF& A, const QPointF& B, const TStroke& S, double Opacity) override {
        // Stroked fills only the stroke fields, so the geometry is set on the pushed entry
        // afterwards; the same holds for DrawRect and DrawEllipse.
        Ops.push_back(Stroked(TOpKind::Line, S, Opacity));
        Ops.back().Points = {A, B};
    }
    void FillPolygon(std::span<const QPointF> P, TAlphaColor Color, double Opacity) override {
        Ops.push_back({.Kind = TOpKind::Polygon, .Color = Color, .Opacity = Opacity, .Points = {P.begin(), P.end()}});
    }
    void DrawRect(const QRectF& R, const TStroke& S, double Opacity) override {
        Ops.push_back(Stroked(TOpKind::Rect, S, Opacity));
        Ops.back().Rect = R;
    }
    void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) override {
        Ops.push_back({.Kind = TOpKind::FillRect, .Color = Color, .Opacity = Opacity, .Rect = R});
    }
    void DrawEllipse(const QRectF& R, const TStroke& S, double Opacity) override {
        Ops.push_back(Stroked(TOpKind::Ellipse, S, Opacity));
        Ops.back().Rect = R;
    }
    void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) override {
        Ops.push_back({.Kind = TOpKind::FillEllipse, .Color = Color, .Opacity = Opacity, .Rect = R});
    }
    // Only the source and target rectangles and opacity are kept; the image itself is not
    // recorded.
    void DrawBitmap(const QImage&, const QRectF& Src, const QRectF& Dst, double Opacity) override {
        Ops.push_back({.Kind = TOpKind::Bitmap, .Opacity = Opacity, .Rect = Dst, .Src = Src});
    }
    void DrawText(const QRectF& R, const std::string& Text, TAlphaColor Color) override {
        Ops.push_back({.Kind = TOpKind::Text, .Color = Color, .Rect = R, .Text = Text});
    }

    template <typename P>
    int Count(P pred) const {
        return int(std::count_if(Ops.begin(), Ops.end(), pred));
    }
    int Count(TOpKind k) const {
        return Count([k](const TOp& o) { return o.Kind == k; });
    }

private:
    // Copies colour, thickness, dotted, aliased and round-cap from the stroke into an entry of the
    // given kind.
    static TOp Stroked(TOpKind Kind, const TStroke& S, double Opacity) {
        return {.Kind = Kind,
                .Color = S.Color,
                .Opacity = Opacity,
                .Thickness = S.Thickness,
                .Dotted = S.Dotted,
                .Aliased = S.Aliased,
                .RoundCap = S.RoundCap};
    }
};

}  // namespace quorin::test
