/*
 * Shows the grid as a table: each cell is one point filled with a colour built from CPValue, under
 * column and row headers. BitmapLayout works out the scrolled window of cells for the pane and
 * clamps the scroll offsets, and D2DTable stores those clamped values back on the page. Rows are
 * drawn with j reversed, so the last row is at the top.
 */
#include "uScBitmap.h"

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "point_flags.h"
#include "rounding.h"
#include "uColHSL.h"

namespace quorin {

namespace {

constexpr TAlphaColor Background = 0xFF808080, White = 0xFFFFFFFF, Silver = 0xFFC0C0C0, Black = 0xFF000000;

// A cell's outline by the point's flags, [locked][selected].
constexpr TAlphaColor CellOutline[2][2] = {{White, 0xFFFF0000}, {0xFF00FFFF, 0xFFFFFF00}};

// Whole pixels of a pane extent; nothing for a negative or non-finite one.
int WholePixels(float v) { return std::isfinite(v) && v > 0 ? int(std::min<int64_t>(Trunc(v), 1 << 24)) : 0; }

// An offset within 0 .. Max; 0 for a non-finite one.
float ClampOffset(float v, double Max) {
    if (!std::isfinite(v)) return 0;
    return float(std::max(std::min(double(v), Max), 0.0));
}

}  // namespace

// nI and nJ are one less than the whole pitches across the pane; for example Width 400 and Pitch
// 20 give nI = 19. For MaxI = 33 that gives BMaxI = 14, so Edit_X is clamped to 0 to 280, and
// Edit_X = 125 gives i0 = 6 and Cols = min(20, 27) = 20.
TBitmapLayout BitmapLayout(int MaxI, int MaxJ, float Width, float Height, float Edit_X, float Edit_Y, int Pitch) {
    Pitch = std::max(Pitch, 1);
    TBitmapLayout L;
    L.nI = WholePixels(Width) / Pitch - 1;
    L.nJ = WholePixels(Height) / Pitch - 1;
    L.BMaxI = MaxI - L.nI;
    L.BMaxJ = MaxJ - L.nJ;
    L.Edit_X = ClampOffset(Edit_X, double(L.BMaxI) * Pitch);
    L.Edit_Y = ClampOffset(Edit_Y, double(L.BMaxJ) * Pitch);
    L.i0 = int(Round(double(L.Edit_X) / Pitch));
    L.j0 = int(Round(double(L.Edit_Y) / Pitch));
    L.Cols = std::max(0, std::min(L.nI + 1, MaxI - L.i0));
    L.Rows = std::max(0, std::min(L.nJ + 1, MaxJ - L.j0));
    return L;
}

// The grid sizes are ignored; only the bitmap is fitted to the image.
void TScBitmap::SelectSetImage(int, int, TEditImage& Image) { FitBitmap(Image); }

void TScBitmap::D2DDisp(TCS& CS, TEditImage& Image) {
    SelectSetImage(CS.CPMaxI, CS.CPMaxJ, Image);
    {
        // The canvas is destroyed at the end of this scope, before Repaint shows the bitmap.
        TPainterCanvas canvas(Image.Bitmap);
        D2DTable(CS, canvas, float(Image.Bitmap.width()), float(Image.Bitmap.height()));
    }
    if (Image.Repaint) Image.Repaint();
}

void TScBitmap::D2DTable(TCS& CS, TCanvas& Canvas, float Width, float Height) {
    const int p = CellWidth2, w = CellWidth;
    // The clamped offsets and scroll limits are written back, so the scroll stays in range after a
    // resize.
    const TBitmapLayout L = BitmapLayout(CS.CPMaxI, CS.CPMaxJ, Width, Height, Edit_X, Edit_Y, p);
    BMaxI = L.BMaxI;
    BMaxJ = L.BMaxJ;
    Edit_X = L.Edit_X;
    Edit_Y = L.Edit_Y;

    Canvas.Clear(Background);
    Canvas.FillRect(QRectF(0, 0, p, p), White, 1);
    for (int c = 1; c <= L.Cols; ++c) {
        const int i = c + L.i0 - 1;
        const QRectF head(p * c, 0, p, p);
        Canvas.FillRect(head, isLineI(CS, i) ? Silver : White, 1);
        Canvas.DrawText(head, IntToMeshNo2(i, CS.CPMaxI), Black);
    }
    for (int r = 1; r <= L.Rows; ++r) {
        const int d = r + L.j0 - 1;
        const QRectF head(0, p * r, p, p);
        // The header shows d counted from the top, while isLineJ is asked about the actual row
        // CPMaxJ - 1 - d.
        Canvas.FillRect(head, isLineJ(CS, CS.CPMaxJ - 1 - d) ? Silver : White, 1);
        Canvas.DrawText(head, IntToMeshNo2(d, CS.CPMaxJ), Black);
    }
    for (int r = 1; r <= L.Rows; ++r) {
        const int j = CS.CPMaxJ - 1 - (r + L.j0 - 1);
        for (int c = 1; c <= L.Cols; ++c) {
            const int i = c + L.i0 - 1;
            const double x = p * c, y = p * r;
            // Half-pixel edges put one-pixel strokes on whole pixels.
            const QRectF cell(QPointF(x + 0.5, y + 0.5), QPointF(x + w + 1.5, y + w + 1.5));
            int vx, vy, vz;
            CPValue(CS.CP, i, j, vx, vy, vz);
            Canvas.FillRect(cell, FMXRGB(uint8_t(vx), uint8_t(vy), uint8_t(vz)), 1);
            Canvas.DrawRect(cell, TStroke{CellOutline[CS.RP[i][j] != 0][CS.SP[i][j] != 0], 1, false, true}, 1);
            // A grouped point gets a second, inner outline in its group colour.
            if (CS.GP[i][j] != -1) {
                const QRectF inner(QPointF(x + 1.5, y + 1.5), QPointF(x + w + 0.5, y + w + 0.5));
                Canvas.DrawRect(inner, TStroke{GPCol(CS.GP[i][j]), 1, false, true}, 1);
            }
        }
    }
}

}  // namespace quorin
