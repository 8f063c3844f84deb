/*
 * Gives every edit page its view state and left-button protocol. Zoom rescales the scroll offset
 * so one chosen point stays fixed. The scroll bars map 0..100 onto an offset range that grows with
 * the zoom. Press, move and release either pan while Space is held, draw a rubber band, or pass
 * the event to the page's virtual hooks. RangeMode carries the gesture from press to release: the
 * page's MouseDown may set it, and MouseLUp always returns it to RangeIdle. Most edit hooks here
 * do nothing or return false until a page overrides them.
 */
#include "uEditBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas.h"
#include "rounding.h"
#include "settings.h"
#include "side_states.h"
#include "uFMXUtils.h"

namespace quorin {

namespace {

constexpr TAlphaColor BandColor = 0xFF808080;

// The scroll bars' full travel in pixels each way from the centre; 0 when
// there is no extent to scroll over.
double ScrollExtent(double Zoom) {
    // A non-finite or non-positive product gives 0. Scroll1Update then shows both bars centred,
    // and Scroll1W/Scroll1H turn any bar position into offset 0.
    const double e = Zoom * 1.5 * Settings.XYZViewScaleMax;
    return std::isfinite(e) && e > 0 ? e : 0.0;
}

// Keeps the scroll offsets whole, as Edit_X and Edit_Y require.
float RoundPixel(double v) { return static_cast<float>(Round(v)); }

}  // namespace

void FitBitmap(TEditImage& Image) {
    const int w = static_cast<int>(Trunc(Image.Width)), h = static_cast<int>(Trunc(Image.Height));
    // A new image is made only when the size differs, so redraws at an unchanged size keep the old
    // picture. A zero or negative side gives a null image.
    if (Image.Bitmap.width() != w || Image.Bitmap.height() != h)
        Image.Bitmap = w > 0 && h > 0 ? QImage(w, h, QImage::Format_ARGB32_Premultiplied) : QImage();
}

void TEditBase::Create() {
    // DefaultZoom and RgModeSet are virtual, so a page's own defaults apply here rather than the
    // base ones.
    Default();
    RangeMode = RangeIdle;
    isDrag = false;
    isTxPaint = false;
    RgModeSet(0);
    XorBitmap = QImage();
}

// The base ignores keys and the mouse, so without an override a press leaves RangeMode idle and
// its release calls no page code.
int TEditBase::KeyUp(TCS&, uint16_t&, Qt::KeyboardModifiers) { return 0; }
bool TEditBase::MouseDown(TCS&, TEditImage&, Qt::KeyboardModifiers, float, float) { return false; }
void TEditBase::MouseHover(TCS&, TEditImage&, Qt::KeyboardModifiers, float, float) {}
bool TEditBase::MouseDrag(TCS&, TEditImage&, bool, float, float) { return false; }
bool TEditBase::MouseUp(TCS&, TEditImage&, bool, float, float) { return false; }

// Zooming keeps the pane point (ix, iy) in place. Example: zoom 256 zooms in to 268.8, so r =
// 1.05; Edit_X = 100 and ix = 20 give 105 - 1 = 104. A WheelDelta of 0 zooms out, and the zoom is
// held within [ZoomMin, ZoomMax].
void TEditBase::Zoom(int WheelDelta, int ix, int iy) {
    const double old = Edit_Zoom;
    if (WheelDelta > 0)
        Edit_Zoom = std::min(Edit_Zoom * ZoomStep, ZoomMax);
    else
        Edit_Zoom = std::max(Edit_Zoom / ZoomStep, ZoomMin);
    // With no positive old zoom the ratio has no meaning, so the offsets stay as they are.
    if (!(old > 0)) return;
    const double r = Edit_Zoom / old;
    Edit_X = RoundPixel(Edit_X * r + ix * (1 - r));
    Edit_Y = RoundPixel(Edit_Y * r + iy * (1 - r));
}

void TEditBase::EditZXYSet(TEditImage&) {}
void TEditBase::DefaultZoom() { Edit_Zoom = ZoomDefault; }

// The base selects every column and row whatever the grid size.
void TEditBase::CrIJSet(int, int) {
    CrIAll(CrsI, crSelected);
    CrIAll(CrsJ, crSelected);
}

// Bar position 50 is the centre, and 0..100 maps linearly onto -extent..+extent; X = 75 with
// extent 1000 gives 500.
void TEditBase::Scroll1W(float X) { Edit_X = RoundPixel((X - 50) / 50 * ScrollExtent(Edit_Zoom)); }
void TEditBase::Scroll1H(float Y) { Edit_Y = RoundPixel((Y - 50) / 50 * ScrollExtent(Edit_Zoom)); }

void TEditBase::Scroll1Update(float& X, float& Y) {
    const double e = ScrollExtent(Edit_Zoom);
    if (e == 0) {
        X = Y = 50;
        return;
    }
    // This is the inverse of Scroll1W/Scroll1H: offset 500 with extent 1000 gives 75. It is not
    // clamped, so an offset beyond the extent puts the bar outside 0..100.
    X = static_cast<float>((Edit_X / e + 1) * 50);
    Y = static_cast<float>((Edit_Y / e + 1) * 50);
}

bool TEditBase::XYZValue(TCS&, float, float, int&, int&, int&) { return false; }
void TEditBase::RgModeSet(int) { RgMode = 0; }
bool TEditBase::EditEQLine(TCS&) { return false; }
bool TEditBase::EditEQLineCan(TCS&) { return false; }
bool TEditBase::EditEQDist(TCS&) { return false; }
bool TEditBase::EditEQDistCan(TCS&) { return false; }
bool TEditBase::EditEQCurvesCan(TCS&) { return false; }
bool TEditBase::EditSmooth(TCS&, int) { return false; }
bool TEditBase::EditMagnet(TCS&) { return false; }
bool TEditBase::EditSameWidthCan(TCS&) { return false; }
bool TEditBase::EditTwistCanV(TScType) { return false; }
bool TEditBase::EditTwistCanE(TCS&) { return false; }
bool TEditBase::SidesDlgCan() { return false; }

void TEditBase::Default() {
    DefaultPos();
    DefaultZoom();
}

void TEditBase::DefaultPos() {
    Edit_X = 0;
    Edit_Y = 0;
}

void TEditBase::MainDisp(TCS& CS, TEditImage& Image) {
    // The bitmap is sized first so that EditZXYSet sees the pane's current size; then Disp draws.
    // An unset Disp draws nothing.
    FitBitmap(Image);
    EditZXYSet(Image);
    if (Disp) Disp(CS, Image);
}

void TEditBase::MainDispMove(TCS& CS, TEditImage& Image) {
    if (DispMove) DispMove(CS, Image);
}

int TEditBase::KeyLUp(TCS& CS, uint16_t& Key, Qt::KeyboardModifiers Shift) {
    if (FMXssCtrl(Shift)) {
        if (Key == KeyCodeEqual || Key == KeyCodeKeypadPlus) {
            // (0, 0) is the pane centre, so key zooms keep the centre in place and report only a
            // view change.
            ZoomKey(1);
            return 1;
        }
        if (Key == KeyCodeMinus || Key == KeyCodeKeypadMinus) {
            ZoomKey(-1);
            return 1;
        }
    }
    // The page's keys are tried only when CS has points.
    if (CS.Count > 0) return KeyUp(CS, Key, Shift);
    return 0;
}

void TEditBase::MouseLDown(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) {
    isDrag = true;
    mx0 = mx1 = X;
    my0 = my1 = Y;
    // Panning takes the press before the page sees it.
    if (FMXGetKeyState(KeyCodeSpace)) {
        CursorSet(CursorClosedHand);
        RangeMode = RangePan;
        return;
    }
    MouseDown(CS, Image, Shift, X, Y);
    // The page's MouseDown may have started a band. The picture is copied first so that each band
    // can be drawn over a clean frame.
    if (RangeMode == RangeBand) {
        XorBitmap = Image.Bitmap;
        BandDraw(Image);
    }
}

bool TEditBase::MouseMove(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) {
    if (!isDrag) {
        // Space without a press only shows the open hand; the page gets no hover then.
        if (FMXGetKeyState(KeyCodeSpace))
            CursorSet(CursorOpenHand);
        else
            MouseHover(CS, Image, Shift, X, Y);
        return false;
    }
    if (RangeMode == RangePan) return MouseScroll(X, Y);
    if (RangeMode == RangeBand) {
        // Restoring the copy before drawing leaves only the newest band on the pane.
        Image.Bitmap = XorBitmap;
        mx1 = X;
        my1 = Y;
        BandDraw(Image);
        return false;
    }
    return MouseDrag(CS, Image, Shift.testFlag(Qt::ShiftModifier), X, Y);
}

bool TEditBase::MouseLUp(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) {
    bool r = false;
    if (isDrag) {
        isDrag = false;
        if (RangeMode == RangePan)
            r = MouseScroll(X, Y);
        else if (RangeMode != RangeIdle)
            r = MouseUp(CS, Image, Shift.testFlag(Qt::ShiftModifier), X, Y);
        // The band was drawn on a copy of the pane's last frame. The redraw
        // that follows starts from that frame again, so that it draws only
        // what the selection changed rather than the whole pane.
        if (r && RangeMode == RangeBand && !XorBitmap.isNull()) Image.Bitmap = std::exchange(XorBitmap, QImage());
    }
    // This runs even without a drag, so every release ends in the idle state.
    RangeMode = RangeIdle;
    return r;
}

void TEditBase::ZoomKey(int WheelDelta) { Zoom(WheelDelta, 0, 0); }
void TEditBase::ZoomWheel(int WheelDelta, int ix, int iy) { Zoom(WheelDelta, ix, iy); }

void TEditBase::ZoomAbs(int bai) {
    const double old = Edit_Zoom;
    // bai 2 gives 256, the default. The offsets scale about the pane centre, and the result is not
    // held within ZoomMin..ZoomMax.
    Edit_Zoom = bai * 128.0;
    if (!(old > 0)) return;
    const double r = Edit_Zoom / old;
    Edit_X = RoundPixel(Edit_X * r);
    Edit_Y = RoundPixel(Edit_Y * r);
}

// The inverse of ZoomAbs: 256 gives 2.
int TEditBase::ZoomGet() const { return static_cast<int>(Round(Edit_Zoom / 128)); }

void TEditBase::CursorSet(int i) {
    if (FMXCursorImage) FMXCursorSet(*FMXCursorImage, i);
}

void TEditBase::Scroll2(float dx, float dy) {
    Edit_X = RoundPixel(Edit_X + dx);
    Edit_Y = RoundPixel(Edit_Y + dy);
}

// The reference follows the hand, so each move scrolls only by its own step and the content moves
// with the hand. A press at 100 followed by a move to 110 gives Scroll2(-10) on X.
bool TEditBase::MouseScroll(float X, float Y) {
    Scroll2(mx0 - X, my0 - Y);
    mx0 = X;
    my0 = Y;
    return true;
}

void TEditBase::BandDraw(TEditImage& Image) {
    {
        TPainterCanvas canvas(Image.Bitmap);
        // Normalizing keeps the rectangle valid when the drag goes up or left.
        const QRectF band = QRectF(QPointF(mx0, my0), QPointF(mx1, my1)).normalized();
        canvas.DrawRect(band, TStroke{BandColor, 1, true}, 1);
    }
    if (Image.Repaint) Image.Repaint();
}

}  // namespace quorin
