/*
 * Implements the point table's input and value edits. Keys and typed values change the coordinates
 * of the selected, unlocked points directly: bytes map through (b - 127)/128 and steps through
 * /128, then CSCheckPos runs. A press starts a rubber-band gesture with RengeStart at the stored
 * press position, and the release ends it with RengeEnd. The wheel and the scroll bars move Edit_X
 * and Edit_Y in pixels over the scroll range of BMax cells times the pitch. The equalise and
 * smooth edits call shared routines, then recheck and recount.
 */
#include "uScBitmap.h"

#include <cmath>

#include "grid.h"
#include "inbetween.h"
#include "point_flags.h"
#include "rounding.h"
#include "shape_ops.h"
#include "uFMXUtils.h"

namespace quorin {

namespace {

// The wheel's scroll step in pixels.
constexpr float WheelScroll = 16;

// The point moves of the six keys, in steps of BitmapStep per axis.
struct TKeyStep {
    uint16_t Key;
    float X, Y, Z;
};
// Left, Up and Home add a step on X, Y and Z respectively; Right, Down and End subtract one.
constexpr TKeyStep KeySteps[] = {
    {KeyCodeLeft, 1, 0, 0},  {KeyCodeRight, -1, 0, 0}, {KeyCodeUp, 0, 1, 0},
    {KeyCodeDown, 0, -1, 0}, {KeyCodeHome, 0, 0, 1},   {KeyCodeEnd, 0, 0, -1},
};

// Calls f(p) with every selected, unlocked point of the used grid; answers
// whether there was one.
template <typename F>
bool ForMovable(TCS& CS, F f) {
    bool any = false;
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (CS.SP[i][j] && !CS.RP[i][j]) {
                f(CS.CP[i][j]);
                any = true;
            }
    return any;
}

// The scroll range in pixels for a range of n cells.
double ScrollRange(int32_t n, int32_t pitch) { return double(n) * pitch; }

}  // namespace

void TScBitmap::Create() {
    // The pitch is the 13-pixel cell plus a 2-pixel gap.
    CellWidth = 13;
    CellWidth2 = 15;
    // The full grid size serves as the scroll range until a drawing recomputes it.
    BMaxI = CPGridMax;
    BMaxJ = CPGridMax;
    TEditBase::Create();
    DispSet();
    bSelect = false;
}

int TScBitmap::KeyUp(TCS& CS, uint16_t& Key, Qt::KeyboardModifiers) {
    for (const TKeyStep& k : KeySteps)
        if (k.Key == Key) {
            // With BitmapStep 1, each press moves the points by 1/128.
            UpdateRel(CS, k.X * BitmapStep, k.Y * BitmapStep, k.Z * BitmapStep);
            return 2;
        }
    return 0;
}

bool TScBitmap::MouseDown(TCS& CS, TEditImage&, Qt::KeyboardModifiers, float, float) {
    RangeMode = RangeBand;
    // Uses the stored press position mx0, my0, not X and Y.
    RengeStart(CS, mx0, my0);
    return true;
}

void TScBitmap::MouseHover(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) {
    TEditBase::MouseHover(CS, Image, Shift, X, Y);
    CursorSet(CursorArrow);
}

// Nothing happens while dragging; the band is applied on release.
bool TScBitmap::MouseDrag(TCS&, TEditImage&, bool, float, float) { return false; }

bool TScBitmap::MouseUp(TCS& CS, TEditImage&, bool ss, float, float) {
    RengeEnd(CS, ss, mx0, my0, mx1, my1);
    return true;
}

void TScBitmap::Zoom(int WheelDelta, int, int) {
    // Any delta of 1 or more scrolls forward by 16; zero or negative scrolls back.
    const float d = WheelDelta >= 1 ? WheelScroll : -WheelScroll;
    if (BMaxJ < BMaxI)
        Edit_X += d;
    else
        Edit_Y += d;
}

void TScBitmap::DefaultZoom() { Edit_Zoom = 258.0 * CellWidth2; }

// Example: BMaxI 100 at pitch 15 gives a range of 1500 pixels, so X = 50 sets Edit_X to 750.
void TScBitmap::Scroll1W(float X) { Edit_X = float(Round(X / 100.0 * ScrollRange(BMaxI, CellWidth2))); }

void TScBitmap::Scroll1H(float Y) { Edit_Y = float(Round(Y / 100.0 * ScrollRange(BMaxJ, CellWidth2))); }

void TScBitmap::Scroll1Update(float& X, float& Y) {
    // The inverse of Scroll1W; a range under one cell answers 0 instead of dividing.
    X = BMaxI >= 1 ? float(Edit_X * 100.0 / ScrollRange(BMaxI, CellWidth2)) : 0;
    Y = BMaxJ >= 1 ? float(Edit_Y * 100.0 / ScrollRange(BMaxJ, CellWidth2)) : 0;
}

void TScBitmap::DispSet() {
    Disp = [this](TCS& CS, TEditImage& Image) { D2DDisp(CS, Image); };
    // Moves redraw the same way as a full display.
    DispMove = Disp;
}

bool TScBitmap::XYZValue(TCS& CS, float x, float y, int& vx, int& vy, int& vz) {
    int i, j;
    SelectXY(CS, x, y, i, j);
    // -1 means the position fell on a header.
    if (i == -1 || j == -1) return false;
    CPValue(CS.CP, i, j, vx, vy, vz);
    return true;
}

bool TScBitmap::EditEQLine(TCS& CS) {
    PalvenEQLine(CS);
    CSCheckPos(CS);
    CSGetCount(CS);
    return true;
}

bool TScBitmap::EditEQLineCan(TCS& CS) { return PalvenEQLineCan(CS); }

bool TScBitmap::EditEQDist(TCS& CS) {
    PalvenEQDist(CS);
    CSCheckPos(CS);
    CSGetCount(CS);
    return true;
}

bool TScBitmap::EditEQDistCan(TCS& CS) { return PalvenEQDistCan(CS); }

bool TScBitmap::EditSmooth(TCS& CS, int FIRType) {
    CSFIR(CS, FIRType);
    CSCheckPos(CS);
    CSGetCount(CS);
    return true;
}

bool TScBitmap::EditMagnet(TCS& CS) {
    CSMagnet(CS);
    return true;
}

bool TScBitmap::UpdateAbs(TCS& CS, float X, float Y, float Z) {
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return false;
    // Byte 127 maps to 0 and 255 to 1.0; a non-finite input returns before any point changes.
    const TDbl3D p{(X - 127.0) / 128, (Y - 127.0) / 128, (Z - 127.0) / 128};
    const bool any = ForMovable(CS, [&](TDbl3D& q) { q = p; });
    // Runs even when no point moved.
    CSCheckPos(CS);
    return any;
}

bool TScBitmap::UpdateRel(TCS& CS, float dX, float dY, float dZ) {
    if (!std::isfinite(dX) || !std::isfinite(dY) || !std::isfinite(dZ)) return false;
    const TDbl3D d{dX / 128.0, dY / 128.0, dZ / 128.0};
    const bool any = ForMovable(CS, [&](TDbl3D& q) {
        for (int k = 0; k < 3; ++k) q[k] += d[k];
    });
    CSCheckPos(CS);
    return any;
}

// Example: n = 3 gives 4 × 15 + 1 = 61, which is the header column, three cells and one extra
// pixel.
int TScBitmap::MaxWidth(int n) const { return (n + 1) * CellWidth2 + 1; }

}  // namespace quorin
