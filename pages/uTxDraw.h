// The texture painter: freehand strokes with a round pen, straight lines
// (Shift held at the press) and an eraser that puts the base texture back
// under a square, all on the working texture TxBmp shown in the middle pane.
// Painting never touches the shape and stores no undo state; the main window
// rebuilds the preview texture after each release.
//
// Pane and texture: the texture is laid out about the pane centre (Edit_ZX,
// Edit_ZY) moved by the scroll offset, Tx_ZOOM pane pixels per texture pixel.
// Texture coordinates are pixels of TxBmp, origin top-left, y downwards.
// Mouse positions arrive in pane pixels; the pen works on the pixel centre
// (position + 0.5), the eraser on the position itself.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <memory>

#include "canvas.h"
#include "uEditBase.h"

namespace quorin {

// The painter's tools: freehand pen, a straight line in progress, eraser.
enum TTxPenMode : uint8_t { txmPen, txmLine, txmErase };

// A pane position of the pen, in 32-bit floats.
struct TTxPoint {
    float X = 0, Y = 0;
    QPointF ToPointF() const { return {X, Y}; }
};

// The pane's grey around the texture.
inline constexpr TAlphaColor TxPaneColor = 0xFF808080;

class TTxDraw : public TEditBase {
public:
    // The base set-up, then DispSet and the pen; Tx_ZOOM starts from the zoom
    // so that the mapping holds before the first drawing.
    void Create() override;

    // Start and end of the current segment, in pane pixels.
    TTxPoint L0, L1;
    // Pane pixels per texture pixel (Edit_Zoom / 256), refreshed by every drawing.
    double Tx_ZOOM = 0;
    // Half the displayed texture width and height in pane pixels.
    int32_t Tx_X = 0, Tx_Y = 0;
    // The tool; the pen and eraser buttons choose txmPen and txmErase, a
    // press with Shift turns the pen into txmLine until its release.
    TTxPenMode TxPenMode = txmPen;

    // A press paints with the eraser at once, starts a stroke with the pen,
    // or with Shift a straight line. A press while an earlier line was never
    // released (its release went elsewhere) drops that line and starts anew.
    bool MouseDown(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void MouseHover(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) override;
    // Pen: paints the segment to here; line: only moves the line's end; eraser: erases here.
    bool MouseDrag(TCS& CS, TEditImage& Image, bool ss, float X, float Y) override;
    // Paints a pending straight line and returns to the pen; true in every mode.
    bool MouseUp(TCS& CS, TEditImage& Image, bool ss, float X, float Y) override;
    // Pane centre from the pane size; the scroll offset is clamped so that a
    // texture edge comes at most to the centre (by the zoom of the last drawing).
    void EditZXYSet(TEditImage& Image) override;
    // Scroll bars 0..100 span the clamp range, unrounded; 50 with an empty texture.
    void Scroll1W(float X) override;
    void Scroll1H(float Y) override;
    void Scroll1Update(float& X, float& Y) override;
    void DispSet() override;

    // Draws the pane: grey, the part of TxBmp the pane shows scaled smoothly,
    // and the preview of a straight line in progress. CS is not used.
    void D2DDisp(TCS& CS, TEditImage& Image);
    // The same onto Canvas, for a pane of PaneWidth x PaneHeight pixels.
    void D2DScene(TCanvas& Canvas, int PaneWidth, int PaneHeight);
    // The texture point under pane point P, unrounded.
    QPointF I2ToD2(const QPointF& P) const;
    // The pane pixel of the texture's top-left corner.
    QPoint D2ToI2() const;
    // The source and target rectangles of the part of TxBmp a pane of that size
    // shows (one texture pixel more on each side, for the smooth scaling at the
    // pane's edges); false when none of it shows.
    bool VisiblePart(int PaneWidth, int PaneHeight, QRectF& Src, QRectF& Dst) const;
    // Paints the segment L0-L1 into TxBmp: PenWidth texture pixels wide, round caps, PenColor.
    void TxLineDBmp();
    // The segment L0-L1 on the pane as it will be painted.
    void TxLineImg(TCanvas& Canvas);
    // Puts TxBaseBmp back into TxBmp over the square of half side EraseWidth
    // around the texture point under pane point (X, Y).
    void TxErase(float X, float Y);

private:
    // Displayed texture width and height in pane pixels (32-bit floats), by Tx_ZOOM.
    float ShownWidth() const;
    float ShownHeight() const;
};

// Work takes Base over the rectangle R of texture pixels, not rounded to
// whole pixels: a pixel inside R becomes Base's pixel exactly, one that R's
// edge cuts moves towards it by the share of its area inside R. Both images
// are non-premultiplied ARGB32; pixels outside either image are left alone.
void TxRestoreRect(QImage& Work, const QImage& Base, const QRectF& R);

// The program's one texture painter, set up when the program loads.
inline const std::unique_ptr<TTxDraw> TxDraw = NewEditPage<TTxDraw>();

}  // namespace quorin
