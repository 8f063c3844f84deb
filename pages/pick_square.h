// The pick tests every shape page uses on the pane pixels of its points.
#pragma once

#include <QPoint>

namespace quorin {

// Whether pane point (x, y) lies within t pixels of pixel p along both axes
// (a square, borders included): a point is under the mouse.
inline bool PickSquare(const QPoint& p, float x, float y, int t) {
    return p.x() - t <= x && x <= p.x() + t && p.y() - t <= y && y <= p.y() + t;
}

// Whether pixel p lies in the rectangle x0..x1 by y0..y1 (ordered, borders
// included): a point is inside a rubber band.
inline bool PickInRect(const QPoint& p, float x0, float y0, float x1, float y1) {
    return x0 <= p.x() && p.x() <= x1 && y0 <= p.y() && p.y() <= y1;
}

}  // namespace quorin
