/*
 * Draws the page's last image at the top-left of a widget that takes keyboard focus.
 */
#include "uEditPane.h"

#include <QPainter>

namespace quorin {

TEditPane::TEditPane(QWidget* parent) : QWidget(parent) {
    // Qt does not clear an opaque widget before painting, so paintEvent must fill the whole pane
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void TEditPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The window colour covers the area the image leaves bare, and the whole pane when the image
    // is null.
    p.fillRect(rect(), palette().window());
    if (!Bitmap.isNull()) p.drawImage(0, 0, Bitmap);
}

}  // namespace quorin
