#include "raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorin {

namespace {

// C (opaque) over D with coverage A of 0..256.
inline uint32_t Over(uint32_t D, uint32_t C, uint32_t A) {
    const uint32_t ia = 256 - A;
    const uint32_t rb = (((C & 0xFF00FFu) * A + (D & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
    const uint32_t ag = (((C >> 8) & 0xFF00FFu) * A + ((D >> 8) & 0xFF00FFu) * ia) & 0xFF00FF00u;
    return rb | ag;
}

// Premultiplied S over D.
inline uint32_t Over(uint32_t D, uint32_t S) {
    const uint32_t ia = 255 - (S >> 24);
    uint32_t rb = (D & 0xFF00FFu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t ag = ((D >> 8) & 0xFF00FFu) * ia + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return S + (rb | ag);
}

// The alpha of colour C (not premultiplied) at Opacity, 0..256.
inline uint32_t Alpha(TAlphaColor C, double Opacity) {
    if ((C >> 24) == 0xFF && Opacity == 1) return 256;
    return uint32_t(std::clamp((C >> 24) * (1 / 255.0) * Opacity, 0.0, 1.0) * 256 + 0.5);
}

bool Reachable(float x, float y) { return RasterReaches(x, y); }

// Whole part toward minus infinity, for values well inside the int range.
inline int Floor(float v) {
    const int i = int(v);
    return i - (v < float(i));
}

inline int Ceil(float v) { return -Floor(-v); }

// v in 16.16 fixed point, rounded; |v| stays below 2^14 here.
inline int32_t Fixed(float v) {
    const float f = v * 65536;
    return int32_t(f >= 0 ? f + 0.5f : f - 0.5f);
}

// Columns us..ue of a line: the two pixels across it at minor position v
// (16.16) share the coverage. Checked: pixels outside vLo..vHi-1 are skipped.
template <bool Checked>
void WuSpan(uint32_t* Bits, int su, int sv, int vLo, int vHi, int us, int ue, int32_t v, int32_t dv, uint32_t c,
            uint32_t a) {
    for (int u = us; u <= ue; ++u, v += dv) {
        const int vi = v >> 16;
        const uint32_t f = (uint32_t(v) & 0xFFFFu) >> 8;
        const ptrdiff_t k = ptrdiff_t(vi) * su + ptrdiff_t(u) * sv;
        if (!Checked || (vi >= vLo && vi < vHi)) Bits[k] = Over(Bits[k], c, ((256 - f) * a) >> 8);
        if (!Checked || (vi + 1 >= vLo && vi + 1 < vHi)) Bits[k + su] = Over(Bits[k + su], c, (f * a) >> 8);
    }
}

// The clip rectangle within the image.
struct TClip {
    int x0, y0, x1, y1;
};
TClip ClipOf(const TPixels& P) {
    return {std::max(P.ClipX0, 0), std::max(P.ClipY0, 0), std::min(P.ClipX1, P.Width), std::min(P.ClipY1, P.Height)};
}

}  // namespace

TPixels PixelsOf(QImage& Image) {
    const QImage::Format f = Image.format();
    if (Image.isNull() || (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_RGB32)) return {};
    return {reinterpret_cast<uint32_t*>(Image.bits()), int(Image.bytesPerLine() / 4), Image.width(), Image.height()};
}

// Xiaolin Wu's line: along the major axis one step per pixel column, the two
// pixels across the line share the coverage by the line's distance to them.
bool RasterLine(const TPixels& P, const QPointF& A, const QPointF& B, TAlphaColor C, double Opacity) {
    float x0 = float(A.x()), y0 = float(A.y()), x1 = float(B.x()), y1 = float(B.y());
    if (!Reachable(x0, y0) || !Reachable(x1, y1)) return false;
    if (!P.Bits) return false;
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    // Major axis u, minor axis v; pixel (u, v) lies at Bits[v * su + u * sv].
    const TClip clip = ClipOf(P);
    int uMax = P.Width, su = P.Stride, sv = 1;
    int uLo = clip.x0, uHi = clip.x1, vLo = clip.y0, vHi = clip.y1;
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
        uMax = P.Height;
        std::swap(su, sv);
        std::swap(uLo, vLo);
        std::swap(uHi, vHi);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float g = x1 > x0 ? (y1 - y0) / (x1 - x0) : 0;
    int us = Floor(x0), ue = Floor(x1);
    if (ue < 0 || us >= uMax) return true;
    us = std::max(us, 0);
    ue = std::min(ue, uMax - 1);
    // The minor coordinate at the centre of the first column in the image,
    // less half a pixel, so that its whole part is the nearer pixel above the
    // line; a clip further in steps on from there, as the line would.
    int32_t v = Fixed(y0 + g * (us + 0.5f - x0) - 0.5f);
    const int32_t dv = Fixed(g);
    if (us < uLo) {
        v += (uLo - us) * dv;
        us = uLo;
    }
    ue = std::min(ue, uHi - 1);
    if (us > ue) return true;
    const uint32_t c = C | 0xFF000000u;
    // Each pixel takes its share of the line's alpha.
    const uint32_t a = Alpha(C, Opacity);
    const int32_t vEnd = v + (ue - us) * dv;
    if ((std::min(v, vEnd) >> 16) >= vLo && (std::max(v, vEnd) >> 16) + 1 < vHi)
        WuSpan<false>(P.Bits, su, sv, vLo, vHi, us, ue, v, dv, c, a);
    else
        WuSpan<true>(P.Bits, su, sv, vLo, vHi, us, ue, v, dv, c, a);
    return true;
}

bool RasterPolygon(const TPixels& P, std::span<const QPointF> Points, TAlphaColor C, double Opacity) {
    const int n = int(Points.size());
    if (n > RasterPolygonMax || !P.Bits) return false;
    float x[RasterPolygonMax], y[RasterPolygonMax];
    float top = RasterReach, bottom = -RasterReach;
    for (int k = 0; k < n; ++k) {
        x[k] = float(Points[k].x());
        y[k] = float(Points[k].y());
        if (!Reachable(x[k], y[k])) return false;
        top = std::min(top, y[k]);
        bottom = std::max(bottom, y[k]);
    }
    if (n < 3) return true;
    // Edge k runs from corner k - 1 to corner k; its x moves by slope[k] per row.
    float slope[RasterPolygonMax];
    for (int k = 0, j = n - 1; k < n; j = k++) slope[k] = y[k] != y[j] ? (x[k] - x[j]) / (y[k] - y[j]) : 0;
    const uint32_t c = C | 0xFF000000u, a = Alpha(C, Opacity);
    // Rows whose centre line y + 0.5 lies in [top, bottom).
    const TClip clip = ClipOf(P);
    const int r0 = std::max(Ceil(top - 0.5f), clip.y0), r1 = std::min(Ceil(bottom - 0.5f), clip.y1);
    for (int row = r0; row < r1; ++row) {
        const float yc = row + 0.5f;
        float cross[RasterPolygonMax];
        int m = 0;
        for (int k = 0, j = n - 1; k < n; j = k++) {
            if ((y[j] <= yc) == (y[k] <= yc)) continue;
            const float cx = x[j] + (yc - y[j]) * slope[k];
            int q = m++;
            for (; q > 0 && cross[q - 1] > cx; --q) cross[q] = cross[q - 1];
            cross[q] = cx;
        }
        uint32_t* line = P.Bits + ptrdiff_t(row) * P.Stride;
        for (int q = 0; q + 1 < m; q += 2) {
            // Pixels whose centre x + 0.5 lies in [cross[q], cross[q + 1]).
            const int from = std::max(Ceil(cross[q] - 0.5f), clip.x0);
            const int to = std::min(Ceil(cross[q + 1] - 0.5f), clip.x1);
            for (int px = from; px < to; ++px) line[px] = Over(line[px], c, a);
        }
    }
    return true;
}

namespace {

bool Opaque(TAlphaColor C) { return (C >> 24) == 0xFF; }

// Whether R is normalised and every edge lies within reach.
bool ReachableRect(const QRectF& R) {
    return R.width() >= 0 && R.height() >= 0 && Reachable(float(R.left()), float(R.top())) &&
           Reachable(float(R.right()), float(R.bottom()));
}

// Pixels [x0, x1) x [y0, y1), clipped to the image and the clip, set to C.
void Span(const TPixels& P, int x0, int x1, int y0, int y1, uint32_t C) {
    const TClip clip = ClipOf(P);
    x0 = std::max(x0, clip.x0), y0 = std::max(y0, clip.y0);
    x1 = std::min(x1, clip.x1), y1 = std::min(y1, clip.y1);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y)
        std::fill(P.Bits + ptrdiff_t(y) * P.Stride + x0, P.Bits + ptrdiff_t(y) * P.Stride + x1, C);
}

bool OnPixelCentre(double v) { return v - std::floor(v) == 0.5; }

bool OnPixelEdge(double v) { return v == std::floor(v); }

}  // namespace

bool RasterFillRectFits(int Width, int Height, const QRectF& R, TAlphaColor C) {
    if (!Opaque(C) || !ReachableRect(R)) return false;
    // Elsewhere the painter's rounding depends on the rectangle's proportions.
    const auto all = [&R](bool (*on)(double)) {
        return on(R.left()) && on(R.right()) && on(R.top()) && on(R.bottom());
    };
    if (!all(OnPixelEdge) && !(all(OnPixelCentre) && R.width() == R.height())) return false;
    // So does where it cuts a rectangle at the image's edge.
    return !(R.left() < 0 || R.top() < 0 || R.right() > Width || R.bottom() > Height);
}

bool RasterFillRect(const TPixels& P, const QRectF& R, TAlphaColor C) {
    if (!P.Bits || !RasterFillRectFits(P.Width, P.Height, R, C)) return false;
    const auto round = [](double v) { return int(std::floor(v + 0.5)); };
    Span(P, round(R.left()), round(R.right()), round(R.top()), round(R.bottom()), C);
    return true;
}

bool RasterFrameRectFits(int Width, int Height, const QRectF& R, TAlphaColor C) {
    if (!Opaque(C) || !ReachableRect(R)) return false;
    if (!OnPixelCentre(R.left()) || !OnPixelCentre(R.right()) || !OnPixelCentre(R.top()) || !OnPixelCentre(R.bottom()))
        return false;
    // A frame of no width or height is a line, which the painter ends differently.
    if (R.width() < 1 || R.height() < 1) return false;
    // The painter moves the ends of a clipped line by a pixel now and then.
    return std::floor(R.left()) >= 0 && std::floor(R.top()) >= 0 && std::floor(R.right()) < Width &&
           std::floor(R.bottom()) < Height;
}

bool RasterFrameRect(const TPixels& P, const QRectF& R, TAlphaColor C) {
    if (!P.Bits || !RasterFrameRectFits(P.Width, P.Height, R, C)) return false;
    const int l = int(std::floor(R.left())), r = int(std::floor(R.right()));
    const int t = int(std::floor(R.top())), b = int(std::floor(R.bottom()));
    Span(P, l, r + 1, t, t + 1, C);
    Span(P, l, r + 1, b, b + 1, C);
    Span(P, l, l + 1, t + 1, b, C);
    Span(P, r, r + 1, t + 1, b, C);
    return true;
}

TSprite SpriteOf(const QImage& Picture, int AnchorX, int AnchorY) {
    TSprite s;
    const QImage p = Picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int x0 = p.width(), x1 = 0, y0 = p.height(), y1 = 0;
    for (int y = 0; y < p.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(p.constScanLine(y));
        for (int x = 0; x < p.width(); ++x)
            if (row[x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    }
    if (x1 <= x0) return s;
    s.Left = x0 - AnchorX;
    s.Top = y0 - AnchorY;
    s.Width = x1 - x0;
    s.Height = y1 - y0;
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(p.constScanLine(y));
        int first = s.Width, last = 0;
        for (int x = x0; x < x1; ++x) {
            s.Pixels.push_back(row[x]);
            if (row[x]) {
                first = std::min(first, x - x0);
                last = x - x0 + 1;
            }
        }
        s.First.push_back(first);
        s.Last.push_back(last);
    }
    return s;
}

void RasterSprite(const TPixels& P, const TSprite& S, int X, int Y) {
    if (!P.Bits) return;
    const int left = X + S.Left, top = Y + S.Top;
    const TClip clip = ClipOf(P);
    const int r0 = std::max(0, clip.y0 - top), r1 = std::min(S.Height, clip.y1 - top);
    for (int r = r0; r < r1; ++r) {
        const int c0 = std::max(S.First[r], clip.x0 - left), c1 = std::min(S.Last[r], clip.x1 - left);
        const uint32_t* s = S.Pixels.data() + ptrdiff_t(r) * S.Width;
        uint32_t* d = P.Bits + ptrdiff_t(top + r) * P.Stride + left;
        for (int c = c0; c < c1; ++c) {
            const uint32_t sp = s[c];
            if (sp >= 0xFF000000u)
                d[c] = sp;
            else if (sp)
                d[c] = Over(d[c], sp);
        }
    }
}

}  // namespace quorin
