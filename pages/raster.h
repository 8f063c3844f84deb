// Drawing straight into the pixels of a 32-bit image, for the shapes a frame
// draws by the ten thousand: QPainter's set-up per call costs more than the
// few pixels each of them covers.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "uFMXUtils.h"

namespace quorin {

// The pixels of a premultiplied ARGB32 or RGB32 image; Bits null for any
// other image. Only pixels inside the clip rectangle [ClipX0, ClipX1) x
// [ClipY0, ClipY1) are written; what a shape gives a pixel inside it does not
// depend on the clip.
struct TPixels {
    uint32_t* Bits = nullptr;
    int Stride = 0;  // in pixels
    int Width = 0, Height = 0;
    int ClipX0 = 0, ClipY0 = 0, ClipX1 = INT_MAX, ClipY1 = INT_MAX;
};

// Ends further out than this (either axis) are left to the painter: the
// minor coordinate of a line is carried in 16.16 fixed point.
inline constexpr float RasterReach = 8192;
inline bool RasterReaches(float X, float Y) { return std::fabs(X) < RasterReach && std::fabs(Y) < RasterReach; }

// Takes the image's pixels without detaching them later: call it after the
// image's painter began, which detached them already.
TPixels PixelsOf(QImage& Image);

// An anti-aliased line one pixel wide in colour C (not premultiplied) at
// Opacity, blended over what is there. False, and nothing drawn, when an end
// lies too far out for this path.
bool RasterLine(const TPixels& P, const QPointF& A, const QPointF& B, TAlphaColor C, double Opacity);

// A polygon of at most RasterPolygonMax corners filled without
// anti-aliasing (the pixels whose centre lies inside, even-odd rule) in
// colour C (not premultiplied) at Opacity. False, and nothing drawn, for more
// corners or corners too far out.
inline constexpr int RasterPolygonMax = 8;
bool RasterPolygon(const TPixels& P, std::span<const QPointF> Points, TAlphaColor C, double Opacity);

// The pixels QPainter's aliased fill of R covers when R lies inside the
// image with its edges all on pixel edges, or is a square with its edges all
// on pixel centres: those from
// round(left) to round(right) - 1 with halves rounded up (likewise rows), set
// to the opaque colour C. False, and nothing drawn, for a translucent colour,
// an inverted rectangle or any other.
bool RasterFillRect(const TPixels& P, const QRectF& R, TAlphaColor C);
// Whether RasterFillRect takes R in C on an image of Width x Height.
bool RasterFillRectFits(int Width, int Height, const QRectF& R, TAlphaColor C);

// QPainter's aliased one-pixel frame of R in the opaque colour C for a
// rectangle at least one pixel wide and high whose edges all lie on pixel
// centres (x.5) inside the image: the
// ring of pixels from floor(left) to floor(right) and floor(top) to
// floor(bottom). False, and nothing drawn, for any other rectangle or a
// translucent colour.
bool RasterFrameRect(const TPixels& P, const QRectF& R, TAlphaColor C);
// Whether RasterFrameRect takes R in C on an image of Width x Height.
bool RasterFrameRectFits(int Width, int Height, const QRectF& R, TAlphaColor C);

// A small premultiplied picture cut to its painted pixels, placed by an
// anchor pixel.
struct TSprite {
    // The first row's first pixel relative to the anchor.
    int Left = 0, Top = 0;
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
    // Per row, the painted pixels lie in [First, Last).
    std::vector<int> First, Last;
};

// The painted part of a premultiplied ARGB32 Picture, anchored at its pixel (AnchorX, AnchorY).
TSprite SpriteOf(const QImage& Picture, int AnchorX, int AnchorY);

// Blends S over the pixels with its anchor at pixel (X, Y).
void RasterSprite(const TPixels& P, const TSprite& S, int X, int Y);

}  // namespace quorin
