// Painting into the working texture: pen segments and the eraser.
#include "uTxDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rounding.h"
#include "settings.h"
#include "texture_bitmaps.h"

namespace quorin {

namespace {

// How much of pixel P's span [P, P + 1] lies in [Lo, Hi].
double Overlap(int P, double Lo, double Hi) { return std::max(0.0, std::min(P + 1.0, Hi) - std::max(double(P), Lo)); }

// Rounds, then clamps to a byte: 255.6 becomes 255 and -3 becomes 0.
uint8_t Channel(double V) { return uint8_t(std::clamp<int64_t>(Round(V), 0, 255)); }

// Under moved towards Over by Share (0..1), blended by opacity so that a
// transparent pixel lends no colour; both non-premultiplied.
uint32_t Mix(uint32_t Under, uint32_t Over, double Share) {
    // Each alpha is weighted by its share, and a is their sum. An opaque Under and a fully
    // transparent Over at Share 0.5 give a = 127.5, stored as 128.
    const double au = double(Under >> 24) * (1 - Share), ao = double(Over >> 24) * Share;
    const double a = au + ao;
    uint32_t out = uint32_t(Channel(a)) << 24;
    // Shifts 0, 8 and 16 cover the three colour bytes below the alpha byte.
    for (int shift = 0; shift < 24; shift += 8) {
        const double cu = double((Under >> shift) & 0xFF), co = double((Over >> shift) & 0xFF);
        // Colours are weighted by their weighted alphas, so Over with alpha 0 leaves Under's
        // colour unchanged. When both alphas are zero, a plain linear blend is used instead.
        const double c = a > 0 ? (cu * au + co * ao) / a : cu * (1 - Share) + co * Share;
        out |= uint32_t(Channel(c)) << shift;
    }
    return out;
}

}  // namespace

// Copies Base back into Work over R; pixels only partly covered by R's fractional edges are
// blended by the covered share.
void TxRestoreRect(QImage& Work, const QImage& Base, const QRectF& R) {
    const double l = R.left(), t = R.top(), r = R.right(), b = R.bottom();
    if (Work.isNull() || Base.isNull() || !std::isfinite(l) || !std::isfinite(t) || !std::isfinite(r) ||
        !std::isfinite(b))
        return;
    // Only the area both images share is touched.
    const int W = std::min(Work.width(), Base.width()), H = std::min(Work.height(), Base.height());
    // Floor and ceil take every pixel R touches, even partly, and the result is clamped to that
    // area.
    const int x0 = int(std::clamp(std::floor(l), 0.0, double(W))), x1 = int(std::clamp(std::ceil(r), 0.0, double(W)));
    const int y0 = int(std::clamp(std::floor(t), 0.0, double(H))), y1 = int(std::clamp(std::ceil(b), 0.0, double(H)));
    if (x0 >= x1 || y0 >= y1) return;
    // Work is converted so that its scanlines can be read as 32-bit ARGB words.
    if (Work.format() != QImage::Format_ARGB32) Work.convertTo(QImage::Format_ARGB32);
    // Only the needed region of Base is copied, in the same format, so in[x - x0] lines up with
    // out[x].
    const QImage base = Base.copy(x0, y0, x1 - x0, y1 - y0).convertToFormat(QImage::Format_ARGB32);
    for (int y = y0; y < y1; ++y) {
        const double cy = Overlap(y, t, b);
        if (cy <= 0) continue;
        auto* out = reinterpret_cast<uint32_t*>(Work.scanLine(y));
        const auto* in = reinterpret_cast<const uint32_t*>(base.constScanLine(y - y0));
        for (int x = x0; x < x1; ++x) {
            // The share is the product of both overlaps: with R's left edge at 2.5, pixel 2 gets
            // 0.5 horizontally.
            const double share = Overlap(x, l, r) * cy;
            if (share >= 1)
                out[x] = in[x - x0];
            else if (share > 0)
                out[x] = Mix(out[x], in[x - x0], share);
        }
    }
}

void TTxDraw::TxLineDBmp() {
    if (TxBmp.isNull()) return;
    // The pen's ends are mapped from pane coordinates into texture pixels.
    const QPointF a = I2ToD2(L0.ToPointF()), b = I2ToD2(L1.ToPointF());
    TxBmpDetach();
    // The texture stays non-premultiplied: the painter blends into it as it is.
    TPainterCanvas canvas(TxBmp);
    // The painter ends when canvas goes out of scope at the end of this method.
    canvas.DrawLine(a, b, TStroke{.Color = Settings.PenColor, .Thickness = Settings.PenWidth, .RoundCap = true}, 1);
}

void TTxDraw::TxErase(float X, float Y) {
    // The eraser takes the pointer itself, without the pen's half-pixel offset. It restores a
    // square of half-side EraseWidth around it from TxBaseBmp.
    const QPointF t = I2ToD2(QPointF(X, Y));
    const double e = Settings.EraseWidth;
    TxBmpDetach();
    TxRestoreRect(TxBmp, TxBaseBmp, QRectF(QPointF(t.x() - e, t.y() - e), QPointF(t.x() + e, t.y() + e)));
}

}  // namespace quorin
