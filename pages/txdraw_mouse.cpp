// The painter's set-up and its press, drag, release and hover.
#include "uTxDraw.h"

namespace quorin {

namespace {

// RangeMode of a press on this page: the base hands every move and the release to the page.
constexpr int RangePaint = -3;

// The pen works on the centre of the pixel under the pointer.
TTxPoint PenAt(float X, float Y) { return {X + 0.5f, Y + 0.5f}; }

}  // namespace

void TTxDraw::Create() {
    TEditBase::Create();
    DispSet();
    TxPenMode = txmPen;
    Tx_ZOOM = Edit_Zoom / ZoomDefault;
}

void TTxDraw::DispSet() {
    // A drag redraws the whole pane: the texture is the only layer.
    Disp = DispMove = [this](TCS& CS, TEditImage& Image) { D2DDisp(CS, Image); };
}

bool TTxDraw::MouseDown(TCS&, TEditImage&, Qt::KeyboardModifiers Shift, float X, float Y) {
    RangeMode = RangePaint;
    // A line still in progress lost its release (the pointer went to another
    // window mid-drag): it is dropped, and this press starts afresh.
    if (TxPenMode == txmLine) TxPenMode = txmPen;
    if (TxPenMode == txmErase) {
        TxErase(X, Y);
        return true;
    }
    // Nothing is painted yet: a click without movement leaves no dot.
    L0 = L1 = PenAt(X, Y);
    if (Shift.testFlag(Qt::ShiftModifier)) TxPenMode = txmLine;
    return true;
}

void TTxDraw::MouseHover(TCS&, TEditImage&, Qt::KeyboardModifiers, float, float) { CursorSet(CursorArrow); }

bool TTxDraw::MouseDrag(TCS&, TEditImage&, bool, float X, float Y) {
    switch (TxPenMode) {
        case txmPen:
            L1 = PenAt(X, Y);
            TxLineDBmp();
            L0 = L1;
            break;
        case txmLine:
            // Only the preview follows; the line is painted at the release.
            L1 = PenAt(X, Y);
            break;
        case txmErase:
            TxErase(X, Y);
            break;
    }
    isTxPaint = true;
    return isTxPaint;
}

bool TTxDraw::MouseUp(TCS&, TEditImage&, bool, float X, float Y) {
    if (TxPenMode == txmLine) {
        L1 = PenAt(X, Y);
        TxLineDBmp();
        TxPenMode = txmPen;
    }
    return true;
}

}  // namespace quorin
