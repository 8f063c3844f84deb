/*
 * Each Qt mouse, wheel and enter event runs inside SafeCall, asks Target for the page, and passes
 * the event on to that page together with CS and Image. The On... hooks then tell the main window
 * what the page answered. Pages redraw through Image.Repaint, which records the request in
 * RepaintAsked and invalidates only the area Image.Changed names. paintEvent copies that area from
 * Image.Bitmap.
 */
#include "edit_pane.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "grid.h"
#include "message_boxes.h"
#include "rounding.h"

namespace quorin {

TEditPane::TEditPane(QWidget* parent) : QWidget(parent) {
    // paintEvent paints the whole of every rectangle it gets, either from the picture or from the
    // window colour, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // pages show hover cursors
    // Only the part the page's drawing changed goes to the window system.
    Image.Repaint = [this] {
        // The flag is set even when Changed is empty and nothing is invalidated. The main window
        // can still see that the page answered.
        RepaintAsked = true;
        // With no Changed area the whole pane is invalidated. An empty area invalidates nothing.
        if (!Image.Changed)
            update();
        else if (!Image.Changed->isEmpty())
            update(*Image.Changed);
    };
    Image.SetCursor = [this](const QCursor& c) { setCursor(c); };
}

TEditBase* TEditPane::Target() const {
    // A blocking answer wins over any current page.
    if (InputBlocked && InputBlocked()) return nullptr;
    return Page ? Page() : nullptr;
}

void TEditPane::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect r = e->rect();
    // The picture covers what it can; the pane's background shows elsewhere.
    const QRect picture = r.intersected(Image.Bitmap.rect());
    if (picture != r) p.fillRect(r, palette().window());
    if (!picture.isEmpty()) p.drawImage(picture.topLeft(), Image.Bitmap, picture);
}

void TEditPane::resizeEvent(QResizeEvent*) {
    // Pages read the pane's size only through Image, so it is updated on every resize.
    Image.Width = float(width());
    Image.Height = float(height());
}

void TEditPane::mousePressEvent(QMouseEvent* e) {
    SafeCall(this, [this, e] {
        TEditBase* page = Target();
        if (!page) return;
        const QPointF at = e->position();
        // Only the left button reaches the page; the right button goes to the window's hook, and
        // other buttons are dropped.
        if (e->button() == Qt::LeftButton)
            page->MouseLDown(CS, Image, e->modifiers(), float(at.x()), float(at.y()));
        else if (e->button() == Qt::RightButton && OnRightDown)
            OnRightDown(e->globalPosition());
    });
}

void TEditPane::mouseMoveEvent(QMouseEvent* e) {
    SafeCall(this, [this, e] {
        TEditBase* page = Target();
        if (!page) return;
        const float x = float(e->position().x()), y = float(e->position().y());
        const bool changed = page->MouseMove(CS, Image, e->modifiers(), x, y);
        if (OnMoved) OnMoved(changed, x, y);
    });
}

void TEditPane::mouseReleaseEvent(QMouseEvent* e) {
    SafeCall(this, [this, e] {
        TEditBase* page = Target();
        // A release of any button other than the left one is ignored, matching the press handling.
        if (!page || e->button() != Qt::LeftButton) return;
        const QPointF at = e->position();
        const bool changed = page->MouseLUp(CS, Image, e->modifiers(), float(at.x()), float(at.y()));
        if (OnReleased) OnReleased(changed);
    });
}

void TEditPane::wheelEvent(QWheelEvent* e) {
    SafeCall(this, [this, e] {
        TEditBase* page = Target();
        // A sideways scroll carries no zoom.
        if (!page || !TakesWheel || e->angleDelta().y() == 0) return;
        // The point under the mouse stays in place when it lies inside the pane.
        const QPointF at = e->position();
        // ix and iy are the offset from the pane's centre to the mouse. For example, in a 400-wide
        // pane with the mouse at x 300, ix = round(200 - 300) = -100. A point on or outside the
        // edge gives 0, 0.
        int ix = 0, iy = 0;
        if (at.x() > 0 && at.y() > 0 && at.x() < width() && at.y() < height()) {
            ix = int(Round(width() / 2.0 - at.x()));
            iy = int(Round(height() / 2.0 - at.y()));
        }
        page->ZoomWheel(e->angleDelta().y(), ix, iy);
        if (OnZoomed) OnZoomed();
    });
}

void TEditPane::enterEvent(QEnterEvent*) {
    SafeCall(this, [this] { FMXCursorEnter(Image); });
}

}  // namespace quorin
