/*
 * Implements the drawing surfaces: the default marker of TCanvas, the sprite cache, and
 * TPainterCanvas, which paints on a QImage. TPainterCanvas first tries to write simple shapes
 * straight into the image's pixels through the raster functions: thin solid lines, polygons, crisp
 * frames, opaque rectangles and sprites. Anything those functions decline goes to the QPainter.
 * The painter's style is cached in state and the fields after it, and any call that changes the
 * painter outside Outline, Fill or the text set-up resets state to Unknown. The clip reaches the
 * raw pixels at once and the painter only before its next drawing.
 */
#include "canvas.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPen>
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <functional>

namespace quorin {

namespace {

// The square of side 2r centred on P, the box of a marker of radius r.
QRectF Around(const QPointF& P, double r) { return QRectF(P.x() - r, P.y() - r, 2 * r, 2 * r); }

// Grid labels fit a cell of about 15 pixels.
constexpr int LabelPixelSize = 9;

}  // namespace

void TCanvas::DrawMarker(const QPointF& P, const TMarker& M) {
    auto outline = [&](const QRectF& r, TAlphaColor c) {
        if (M.isRect)
            DrawRect(r, TStroke{c, 1, false}, 1);
        else
            DrawEllipse(r, TStroke{c, 1, false}, 1);
    };
    // The group ring goes first, one pixel outside the marker; the fill follows, and the outline
    // is drawn last, on top of it.
    if (M.Grouped) outline(Around(P, M.Radius + 1), M.Group);
    const QRectF r = Around(P, M.Radius);
    if (M.Filled) {
        if (M.isRect)
            FillRect(r, M.Fill, 1);
        else
            FillEllipse(r, M.Fill, 1);
    }
    outline(r, M.Color);
}

size_t TMarkerSprites::THash::operator()(const TKey& k) const {
    const TMarker& m = k.M;
    // Colour and fill share one 64-bit word, and group and the radius's bit pattern another; the
    // three flags and the two phases, two bits each for 0..3, fill the low bits of the last term.
    size_t h = std::hash<uint64_t>()((uint64_t(m.Color) << 32) | m.Fill);
    h = h * 31 + std::hash<uint64_t>()((uint64_t(m.Group) << 32) | std::bit_cast<uint32_t>(m.Radius));
    return h * 31 + size_t(m.Filled | m.Grouped << 1 | m.isRect << 2 | k.PhaseX << 3 | k.PhaseY << 5);
}

const TSprite& TMarkerSprites::Sprite(const TMarker& M, int PhaseX, int PhaseY) {
    // try_emplace adds an entry only for a new key, and unordered_map keeps references to its
    // elements valid, so the returned sprite survives later insertions.
    auto [it, added] = sprites.try_emplace(TKey{M, PhaseX, PhaseY});
    if (added) {
        // Room for the group ring and the anti-aliased edge around the anchor.
        const int origin = int(std::ceil(std::clamp(M.Radius, 0.0f, 64.0f))) + 3;
        QImage picture(2 * origin + 1, 2 * origin + 1, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            TPainterCanvas canvas(picture);
            // The qualified call draws the marker from shapes rather than from sprites, with its
            // centre Phase quarters past pixel origin.
            canvas.TCanvas::DrawMarker(QPointF(origin + double(PhaseX) / Phases, origin + double(PhaseY) / Phases), M);
        }
        it->second = SpriteOf(picture, origin, origin);
    }
    return it->second;
}

TPainterCanvas::TPainterCanvas(QImage& Image, TMarkerSprites* Sprites) : sprites(Sprites) {
    // The direct pixels are taken only when the painter could start, so every raw path is off for
    // a null or unpaintable image.
    if (!Image.isNull() && Painter.begin(&Image)) pixels = PixelsOf(Image);
}

// A frame draws tens of thousands of small shapes in a handful of styles: the
// painter's state is set only when the style changes.
void TPainterCanvas::Outline(const TStroke& Stroke, double Opacity) {
    // A pending clip is applied even when the style is already in force.
    PainterClip();
    if (state == TState::Outline && stroke.Color == Stroke.Color && stroke.Thickness == Stroke.Thickness &&
        stroke.Dotted == Stroke.Dotted && stroke.Aliased == Stroke.Aliased && stroke.RoundCap == Stroke.RoundCap &&
        opacity == Opacity)
        return;
    QPen pen(QColor::fromRgba(Stroke.Color));
    pen.setWidthF(Stroke.Thickness);
    pen.setStyle(Stroke.Dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Stroke.RoundCap ? Qt::RoundCap : Qt::SquareCap);
    Painter.setPen(pen);
    Painter.setBrush(Qt::NoBrush);
    Painter.setOpacity(Opacity);
    Painter.setRenderHint(QPainter::Antialiasing, !Stroke.Aliased);
    state = TState::Outline;
    stroke = Stroke;
    opacity = Opacity;
}

// Fills are drawn without anti-aliasing: neighbouring translucent cells then
// meet without a darker seam, and large fills stay fast.
void TPainterCanvas::Fill(TAlphaColor Color, double Opacity, bool Smooth) {
    PainterClip();
    // Switching from an outline drops the pen with NoPen, so fills never get a border.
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
    PainterClip();
    // Opacity and composition are changed here outside the cache, so the cached style is dropped;
    // Source mode replaces the pixels, alpha included, instead of blending over them.
    state = TState::Unknown;
    Painter.setOpacity(1);
    Painter.setCompositionMode(QPainter::CompositionMode_Source);
    Painter.fillRect(QRect(0, 0, Painter.device()->width(), Painter.device()->height()), QColor::fromRgba(Color));
    Painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Thin solid lines are written straight into the pixels: the painter's set-up
// per line outweighs the few pixels of a grid segment, and it is slow with
// translucent lines.
bool TPainterCanvas::RawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity) {
    // RasterLine may still decline, and the line then goes through the painter; Aliased is not
    // tested here.
    return pixels.Bits && Stroke.Thickness == 1 && !Stroke.Dotted && !Stroke.RoundCap &&
           RasterLine(pixels, A, B, Stroke.Color, Opacity);
}

void TPainterCanvas::DrawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity) {
    if (!Painter.isActive() || RawLine(A, B, Stroke, Opacity)) return;
    Outline(Stroke, Opacity);
    Painter.drawLine(A, B);
}

void TPainterCanvas::DrawLines(std::span<const QLineF> Lines, const TStroke& Stroke, double Opacity) {
    if (!Painter.isActive()) return;
    for (const QLineF& l : Lines)
        if (!RawLine(l.p1(), l.p2(), Stroke, Opacity)) {
            Outline(Stroke, Opacity);
            Painter.drawLine(l);
        }
}

void TPainterCanvas::FillPolygon(std::span<const QPointF> Points, TAlphaColor Color, double Opacity) {
    if (!Painter.isActive() || Points.empty()) return;
    // A grid cell is a few pixels; the object surface draws one per cell.
    if (RasterPolygon(pixels, Points, Color, Opacity)) return;
    Fill(Color, Opacity);
    Painter.drawPolygon(Points.data(), int(Points.size()));
}

void TPainterCanvas::DrawRect(const QRectF& R, const TStroke& Stroke, double Opacity) {
    if (!Painter.isActive()) return;
    // A table draws thousands of crisp cell frames per frame.
    if (Stroke.Aliased && Stroke.Thickness == 1 && !Stroke.Dotted && Opacity == 1 &&
        RasterFrameRect(pixels, R, Stroke.Color))
        return;
    // Any other stroke, or a frame that RasterFrameRect declines, goes through the painter.
    Outline(Stroke, Opacity);
    Painter.drawRect(R);
}

void TPainterCanvas::FillRect(const QRectF& R, TAlphaColor Color, double Opacity) {
    if (!Painter.isActive()) return;
    // Only opaque rectangles are tried raw; translucent ones blend through the painter.
    if (Opacity == 1 && RasterFillRect(pixels, R, Color)) return;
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
    // Unlike the other fills, ellipses are anti-aliased.
    Fill(Color, Opacity, true);
    Painter.drawEllipse(R);
}

void TPainterCanvas::DrawBitmap(const QImage& Bitmap, const QRectF& Src, const QRectF& Dst, double Opacity) {
    if (!Painter.isActive()) return;
    PainterClip();
    // Opacity and the smooth-pixmap hint are set outside the cache, so the next styled call sets
    // its style again.
    state = TState::Unknown;
    Painter.setOpacity(Opacity);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Painter.drawImage(Dst, Bitmap, Src);
}

void TPainterCanvas::DrawText(const QRectF& R, const std::string& Text, TAlphaColor Color) {
    if (!Painter.isActive() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    PainterClip();
    // The text style keeps its pen colour in fillColor and compares only the colour, since the
    // font size never changes.
    if (state != TState::Text || fillColor != Color) {
        QFont font = Painter.font();
        font.setPixelSize(LabelPixelSize);
        Painter.setFont(font);
        Painter.setPen(QColor::fromRgba(Color));
        Painter.setOpacity(1);
        Painter.setRenderHint(QPainter::Antialiasing, true);
        state = TState::Text;
        fillColor = Color;
    }
    Painter.drawText(R, Qt::AlignCenter, QString::fromStdString(Text));
}

// The nearest quarter pixel (halves up), for whole parts below 1e8 either
// way; a frame places tens of thousands of markers, and std::floor is a
// library call on the baseline x86-64.
bool TPainterCanvas::SpritePosition(const QPointF& P, int& QX, int& QY) {
    constexpr int n = TMarkerSprites::Phases;
    // x is the position in quarter pixels plus one half, and truncating toward minus infinity
    // gives the nearest quarter: -0.3 gives -0.7, int gives 0, and the correction makes -1, i.e.
    // -0.25. NaN fails the range test, which also keeps int() from overflowing.
    const double x = P.x() * n + 0.5, y = P.y() * n + 0.5;
    if (!(x >= -99999999.0 && x < 1e8 && y >= -99999999.0 && y < 1e8)) return false;
    QX = int(x) - (x < double(int(x)));
    QY = int(y) - (y < double(int(y)));
    return true;
}

void TPainterCanvas::DrawMarker(const QPointF& P, const TMarker& M) {
    if (!Painter.isActive()) return;
    int qx, qy;
    // Without sprites, direct pixels or a position in range, the marker is drawn shape by shape.
    if (!sprites || !pixels.Bits || !SpritePosition(P, qx, qy)) {
        TCanvas::DrawMarker(P, M);
        return;
    }
    DrawSprite(M, qx, qy);
}

void TPainterCanvas::DrawSprite(const TMarker& M, int QX, int QY) {
    if (!sprites || !pixels.Bits) return;
    constexpr int n = TMarkerSprites::Phases;
    // Floor division splits QX into a pixel and a phase 0..3: QX = -1 gives pixel -1 and phase 3,
    // and QX = 9 gives pixel 2 and phase 1.
    const int px = QX >= 0 ? QX / n : -((-QX + n - 1) / n), py = QY >= 0 ? QY / n : -((-QY + n - 1) / n);
    RasterSprite(pixels, sprites->Sprite(M, QX - px * n, QY - py * n), px, py);
}

void TPainterCanvas::SetClip(const QRect& R) {
    clip = R;
    clipPending = true;
    // The raw clip applies at once, with exclusive right and bottom edges because QRect's right()
    // and bottom() are inclusive; a null R opens it up to INT_MAX.
    pixels.ClipX0 = R.isNull() ? 0 : R.left();
    pixels.ClipY0 = R.isNull() ? 0 : R.top();
    pixels.ClipX1 = R.isNull() ? INT_MAX : R.right() + 1;
    pixels.ClipY1 = R.isNull() ? INT_MAX : R.bottom() + 1;
}

void TPainterCanvas::PainterClip() {
    if (!clipPending) return;
    clipPending = false;
    // A null clip turns clipping off rather than clipping to an empty rectangle.
    if (clip.isNull())
        Painter.setClipping(false);
    else
        Painter.setClipRect(clip);
}

}  // namespace quorin
