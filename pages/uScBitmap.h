// The point table: the whole control grid as a table of small cells, one per
// point, in the point's sculpt-map colour, below a header row of column
// labels and beside a header column of row labels. Display rows count from
// the top, so the table's first row is the grid's last. Cells, whole rows and
// whole columns are selected with the rubber band; the selected points take
// typed byte values or steps of BitmapStep. Its operations clamp and recount
// by themselves: the page has no after-edit step of its own. Geometry and
// drawing live in scbitmap_draw.cpp, selection in scbitmap_select.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "canvas.h"
#include "uCSType.h"
#include "uEditBase.h"

namespace quorin {

// The step of the arrow keys and of the value buttons, in sculpt-map steps
// (1/128); set from the step-size box.
inline float BitmapStep = 1.0f;

// Where the table stands in a pane: whole cells after the header, the scroll
// range in cells, the scroll offsets clamped to it and the cells shown.
struct TBitmapLayout {
    // Whole cells that fit after the header column and row.
    int nI = 0, nJ = 0;
    // Columns (rows) that do not fit: the scroll range in cells.
    int32_t BMaxI = 0, BMaxJ = 0;
    // The scroll offsets within 0 .. BMax x pitch.
    float Edit_X = 0, Edit_Y = 0;
    // First shown grid column and display row.
    int i0 = 0, j0 = 0;
    // Table columns 1..Cols and rows 1..Rows show a cell (the last may be cut by the pane's edge).
    int Cols = 0, Rows = 0;
};

// The layout of a grid of MaxI x MaxJ points in a pane of Width x Height
// pixels at the scroll offsets (Edit_X, Edit_Y), Pitch pixels per cell.
TBitmapLayout BitmapLayout(int MaxI, int MaxJ, float Width, float Height, float Edit_X, float Edit_Y, int Pitch);

class TScBitmap : public TEditBase {
public:
    void Create() override;

    // What the current rubber-band gesture writes into the selection.
    bool bSelect = false;
    // The coloured square of a cell, and the table's pitch (cell and gap), in pixels.
    int32_t CellWidth = 13;
    int32_t CellWidth2 = 15;
    // The scroll range in cells as of the last drawing.
    int32_t BMaxI = 257;
    int32_t BMaxJ = 257;

    // Steps the selected, unlocked points by BitmapStep: 2 for one of the six
    // keys, 0 for any other.
    int KeyUp(TCS& CS, uint16_t& Key, Qt::KeyboardModifiers Shift) override;
    bool MouseDown(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void MouseHover(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) override;
    bool MouseDrag(TCS& CS, TEditImage& Image, bool ss, float X, float Y) override;
    bool MouseUp(TCS& CS, TEditImage& Image, bool ss, float X, float Y) override;
    // The wheel scrolls by 16 pixels along the direction with more to scroll.
    void Zoom(int WheelDelta, int ix, int iy) override;
    void DefaultZoom() override;
    // Scroll bars run 0..100 over the scroll range.
    void Scroll1W(float X) override;
    void Scroll1H(float Y) override;
    void Scroll1Update(float& X, float& Y) override;
    void DispSet() override;
    // The sculpt-map bytes of the point under (x, y); false over a header.
    bool XYZValue(TCS& CS, float x, float y, int& vx, int& vy, int& vz) override;
    bool EditEQLine(TCS& CS) override;
    bool EditEQLineCan(TCS& CS) override;
    bool EditEQDist(TCS& CS) override;
    bool EditEQDistCan(TCS& CS) override;
    bool EditSmooth(TCS& CS, int FIRType) override;
    // Every selected, unlocked point goes to the centroid of the selection.
    bool EditMagnet(TCS& CS) override;

    // Sizes the image's bitmap, lays the table out and draws it.
    void D2DDisp(TCS& CS, TEditImage& Image);
    // Lays the table out for a pane of Width x Height (BMaxI, BMaxJ and the
    // clamped offsets are kept) and draws it on Canvas, visible cells only.
    void D2DTable(TCS& CS, TCanvas& Canvas, float Width, float Height);
    void SelectSetImage(int MaxI, int MaxJ, TEditImage& Image);
    // The grid point under pane position (X, Y): -1 for the header column
    // (i) or row (j); positions beyond the table give the last column or grid
    // row 0. Always a used index otherwise.
    void SelectXY(TCS& CS, float X, float Y, int& i, int& j);
    // Starts a gesture: it toggles what it starts on (the corner deselects).
    void RengeStart(TCS& CS, float X, float Y);
    // Ends a gesture from (X0, Y0) to (X1, Y1): rows, columns or a block of
    // cells take bSelect; without Add the selection is first cleared and the
    // gesture selects. Seam and pole copies and whole groups follow.
    void RengeEnd(TCS& CS, bool Add, float X0, float Y0, float X1, float Y1);
    // Every selected, unlocked point takes the coordinates of the sculpt-map
    // bytes (X, Y, Z); true when there was such a point.
    bool UpdateAbs(TCS& CS, float X, float Y, float Z);
    // Every selected, unlocked point moves by (dX, dY, dZ) sculpt-map steps;
    // true when there was such a point.
    bool UpdateRel(TCS& CS, float dX, float dY, float dZ);
    // Pixel width of a table of n columns with its header column.
    int MaxWidth(int n) const;
};

// Whether every row of column i (every column of row j) is selected.
bool isLineI(const TCS& CS, int i);
bool isLineJ(const TCS& CS, int j);

// The program's one point table, set up when the program loads.
inline const std::unique_ptr<TScBitmap> ScBitmap = NewEditPage<TScBitmap>();

}  // namespace quorin
