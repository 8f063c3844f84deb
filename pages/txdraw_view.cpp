// Where the texture lies in the pane, the scroll bars, and the drawing of the pane.
#include "uTxDraw.h"

#include <algorithm>
#include <cmath>

#include "rounding.h"
#include "settings.h"
#include "texture_bitmaps.h"

namespace quorin {

namespace {

// The zoom the mapping divides by; Tx_ZOOM is set from the first moment, the
// fallback only keeps a hand-made page from dividing by zero.
double MappingZoom(double TxZoom, double EditZoom) {
    if (std::isfinite(TxZoom) && TxZoom > 0) return TxZoom;
    const double z = EditZoom / ZoomDefault;
    return std::isfinite(z) && z > 0 ? z : 1.0;
}

// The scroll bar position 0..100 of Offset over a displayed extent; the centre without one.
float ScrollPosition(double Offset, double Extent) {
    if (!(Extent > 0)) return 50;
    return static_cast<float>((2 * Offset / Extent + 1) * 50);
}

}  // namespace

float TTxDraw::ShownWidth() const { return static_cast<float>(TxBmp.width() * Tx_ZOOM); }
float TTxDraw::ShownHeight() const { return static_cast<float>(TxBmp.height() * Tx_ZOOM); }

QPointF TTxDraw::I2ToD2(const QPointF& P) const {
    const double z = MappingZoom(Tx_ZOOM, Edit_Zoom);
    return {(P.x() - Edit_ZX + Edit_X + Tx_X) / z, (P.y() - Edit_ZY + Edit_Y + Tx_Y) / z};
}

QPoint TTxDraw::D2ToI2() const { return {int(Round(Edit_ZX - Edit_X - Tx_X)), int(Round(Edit_ZY - Edit_Y - Tx_Y))}; }

void TTxDraw::EditZXYSet(TEditImage& Image) {
    Edit_ZX = Image.Width / 2;
    Edit_ZY = Image.Height / 2;
    const double bx = double(Round(TxBmp.width() * Tx_ZOOM / 2)), by = double(Round(TxBmp.height() * Tx_ZOOM / 2));
    Edit_X = static_cast<float>(std::clamp<double>(Edit_X, -bx, bx));
    Edit_Y = static_cast<float>(std::clamp<double>(Edit_Y, -by, by));
}

void TTxDraw::Scroll1W(float X) { Edit_X = static_cast<float>((X - 50) / 100 * Tx_ZOOM * TxBmp.width()); }
void TTxDraw::Scroll1H(float Y) { Edit_Y = static_cast<float>((Y - 50) / 100 * Tx_ZOOM * TxBmp.height()); }

void TTxDraw::Scroll1Update(float& X, float& Y) {
    X = ScrollPosition(Edit_X, TxBmp.width() * Tx_ZOOM);
    Y = ScrollPosition(Edit_Y, TxBmp.height() * Tx_ZOOM);
}

bool TTxDraw::VisiblePart(int PaneWidth, int PaneHeight, QRectF& Src, QRectF& Dst) const {
    if (TxBmp.isNull()) return false;
    const double W = TxBmp.width(), H = TxBmp.height();
    const double w = ShownWidth(), h = ShownHeight();
    // Pane pixels per texture pixel as the whole texture would be drawn.
    const double kx = w / W, ky = h / H;
    if (!(kx > 0) || !(ky > 0)) return false;
    const QPoint c = D2ToI2();
    const QRectF shown = QRectF(c.x(), c.y(), w, h) & QRectF(0, 0, PaneWidth, PaneHeight);
    if (shown.isEmpty()) return false;
    // The smooth scaling blends each pane pixel from its neighbouring texture
    // pixels: one more on each side keeps the pane's edges as in a drawing of
    // the whole texture.
    const double x0 = std::max(0.0, std::floor((shown.left() - c.x()) / kx) - 1);
    const double y0 = std::max(0.0, std::floor((shown.top() - c.y()) / ky) - 1);
    const double x1 = std::min(W, std::ceil((shown.right() - c.x()) / kx) + 1);
    const double y1 = std::min(H, std::ceil((shown.bottom() - c.y()) / ky) + 1);
    Src = QRectF(QPointF(x0, y0), QPointF(x1, y1));
    Dst = QRectF(QPointF(c.x() + x0 * kx, c.y() + y0 * ky),
                 QPointF(x1 == W ? c.x() + w : c.x() + x1 * kx, y1 == H ? c.y() + h : c.y() + y1 * ky));
    return true;
}

void TTxDraw::D2DScene(TCanvas& Canvas, int PaneWidth, int PaneHeight) {
    Tx_ZOOM = Edit_Zoom / ZoomDefault;
    Tx_X = int32_t(Round(ShownWidth() / 2.0));
    Tx_Y = int32_t(Round(ShownHeight() / 2.0));
    Canvas.Clear(TxPaneColor);
    QRectF src, dst;
    if (VisiblePart(PaneWidth, PaneHeight, src, dst)) Canvas.DrawBitmap(TxBmp, src, dst, 1);
    if (TxPenMode == txmLine) TxLineImg(Canvas);
}

void TTxDraw::D2DDisp(TCS&, TEditImage& Image) {
    {
        TPainterCanvas canvas(Image.Bitmap);
        D2DScene(canvas, Image.Bitmap.width(), Image.Bitmap.height());
    }
    if (Image.Repaint) Image.Repaint();
}

void TTxDraw::TxLineImg(TCanvas& Canvas) {
    const TStroke pen{
        .Color = Settings.PenColor, .Thickness = static_cast<float>(Settings.PenWidth * Tx_ZOOM), .RoundCap = true};
    Canvas.DrawLine(L0.ToPointF(), L1.ToPointF(), pen, 1);
}

}  // namespace quorin
