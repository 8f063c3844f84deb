// The small drawing surface the edit views paint on: lines, polygons,
// rectangles, ellipses and bitmaps, each with its own opacity. TPainterCanvas
// draws on a QImage; tests record the calls instead.
#pragma once

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "raster.h"
#include "uFMXUtils.h"

namespace quorin {

struct TStroke {
    TAlphaColor Color = 0xFF000000;
    float Thickness = 1;
    bool Dotted = false;
    // Drawn without anti-aliasing: a one-pixel line on pixel centres stays one
    // crisp pixel wide, corners included.
    bool Aliased = false;
    // Round line ends reaching half the thickness past each end; otherwise square ones.
    bool RoundCap = false;
};

// A control-point marker: a square (isRect) or circle reaching Radius pixels
// from its centre, filled with Fill when Filled, outlined 1 pixel wide in
// Color, and when Grouped ringed one pixel further out in Group.
struct TMarker {
    TAlphaColor Color = 0;
    TAlphaColor Fill = 0;
    TAlphaColor Group = 0;
    float Radius = 0;
    bool Filled = false;
    bool Grouped = false;
    bool isRect = false;

    bool operator==(const TMarker&) const = default;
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
    // Text centred in R, in the small label font, at full opacity.
    virtual void DrawText(const QRectF& R, const std::string& Text, TAlphaColor Color) = 0;
    // A marker centred at P, at full opacity; by default drawn with the
    // outline and fill calls above.
    virtual void DrawMarker(const QPointF& P, const TMarker& M);

    // Opens a group of calls that Key (with Id) holds everything of: the
    // scene draws them only when this answers true, and closes the group with
    // EndGroup either way. A canvas that keeps the calls of an earlier frame's
    // group of the same Id and Key answers false and uses those again. A group
    // opened inside another is part of it.
    virtual bool Group(uint64_t Id, std::span<const std::byte> Key) {
        (void)Id, (void)Key;
        return true;
    }
    virtual void EndGroup() {}
};

// Pictures of markers drawn once and then copied: a dense grid draws tens of
// thousands of markers per frame in a handful of styles. Centres are kept to
// a quarter pixel. Owned by whoever draws the frames, so it outlives them.
class TMarkerSprites {
public:
    // Sub-pixel positions per pixel along each axis.
    static constexpr int Phases = 4;

    // The picture of M with its centre Phase quarters (0..3 on each axis)
    // right of and below the anchor pixel's corner.
    const TSprite& Sprite(const TMarker& M, int PhaseX, int PhaseY);

private:
    struct TKey {
        TMarker M;
        int PhaseX, PhaseY;
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        size_t operator()(const TKey& k) const;
    };
    std::unordered_map<TKey, TSprite, THash> sprites;
};

// Paints on a QImage for as long as it lives. A null image takes no drawing.
class TPainterCanvas final : public TCanvas {
public:
    // Markers are copied from Sprites when given, else drawn one by one.
    explicit TPainterCanvas(QImage& Image, TMarkerSprites* Sprites = nullptr);
    void Clear(TAlphaColor Color) override;
    void DrawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity) override;
    void DrawLines(std::span<const QLineF> Lines, const TStroke& Stroke, double Opacity) override;
    void FillPolygon(std::span<const QPointF> Points, TAlphaColor Color, double Opacity) override;
    void DrawRect(const QRectF& R, const TStroke& Stroke, double Opacity) override;
    void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) override;
    void DrawEllipse(const QRectF& R, const TStroke& Stroke, double Opacity) override;
    void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) override;
    void DrawBitmap(const QImage& Bitmap, const QRectF& Src, const QRectF& Dst, double Opacity) override;
    // Needs the platform's fonts: without a GUI application no text is drawn.
    void DrawText(const QRectF& R, const std::string& Text, TAlphaColor Color) override;
    void DrawMarker(const QPointF& P, const TMarker& M) override;

    // Where a marker at P is copied from its sprite: P in quarter pixels
    // (QX, QY); false when it is drawn shape by shape instead.
    static bool SpritePosition(const QPointF& P, int& QX, int& QY);
    // The sprite of M with its centre at (QX, QY) quarter pixels.
    void DrawSprite(const TMarker& M, int QX, int QY);
    // Only pixels inside R are drawn from now on; a null R lifts the clip.
    // What a shape gives a pixel inside R is what it gives without a clip.
    void SetClip(const QRect& R);
    // Whether lines, small polygons and sprites are written straight into
    // the pixels (a premultiplied ARGB32 or RGB32 image).
    bool Direct() const { return pixels.Bits != nullptr; }

private:
    bool RawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity);
    void Outline(const TStroke& Stroke, double Opacity);
    void Fill(TAlphaColor Color, double Opacity, bool Smooth = false);
    // Applies the clip to the painter before it draws.
    void PainterClip();
    QPainter Painter;
    TMarkerSprites* sprites;
    // The image's pixels where lines, markers and opaque rectangles are written directly.
    TPixels pixels;
    QRect clip;
    bool clipPending = false;

    // The painter's style in force: state says which of the fields below hold.
    enum class TState { Unknown, Outline, Fill, Text };
    TState state = TState::Unknown;
    TStroke stroke;
    // The fill colour, or the text colour.
    TAlphaColor fillColor = 0;
    double opacity = 1;
    bool smooth = false;
};

// A pane's drawing that keeps its last frame. The scene is recorded call by
// call, compared with the last frame's calls, and only the pixels under the
// calls that changed are drawn again, with every call of the new frame that
// reaches them, in order and clipped to them. Each call gives a pixel what
// it gives unclipped, so the picture is the one a full drawing makes; a frame
// that changed much, another picture or one written by someone else is drawn
// in full. A group whose key is the last frame's keeps its recorded calls
// and is passed over by the comparison. Pages keep one per pane picture.
class TFrameCache {
public:
    TFrameCache();
    ~TFrameCache();
    TFrameCache(const TFrameCache&) = delete;
    TFrameCache& operator=(const TFrameCache&) = delete;

    // Draws Scene onto Image with markers from Sprites; answers the part of
    // Image that changed (empty when nothing did).
    QRegion Draw(QImage& Image, TMarkerSprites* Sprites, const std::function<void(TCanvas&)>& Scene);
    // The next drawing is a full one.
    void Reset();

    struct TState;

private:
    std::unique_ptr<TState> state;
};

}  // namespace quorin
