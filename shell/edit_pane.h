// An edit pane: shows the picture its page draws and hands the mouse to that
// page. The page sees the pane only as the TEditImage Image; what the main
// window does after a page took an event comes back through the On... hooks.
#pragma once

#include <QWidget>
#include <functional>

#include "uEditBase.h"

namespace quorin {

class TEditPane : public QWidget {
    Q_OBJECT

public:
    explicit TEditPane(QWidget* parent = nullptr);

    // Size, picture and cursor of the pane as the pages see them.
    TEditImage Image;
    // The page that takes the mouse now; none, or no answer, and the pane only
    // shows its picture.
    std::function<TEditBase*()> Page;
    // While it answers true the pane takes no input.
    std::function<bool()> InputBlocked;
    // Whether the wheel zooms the page.
    bool TakesWheel = true;
    // Set when the page asks to show its picture again (Image.Repaint); the
    // main window clears it before a redraw to see whether the page did.
    bool RepaintAsked = false;

    // The right button went down (position in screen coordinates).
    std::function<void(QPointF Global)> OnRightDown;
    // The page took a move; Changed: it answered that the shape or view changed.
    std::function<void(bool Changed, float X, float Y)> OnMoved;
    // The page took a release of the left button.
    std::function<void(bool Changed)> OnReleased;
    // The page zoomed by the wheel.
    std::function<void()> OnZoomed;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void enterEvent(QEnterEvent* e) override;

private:
    // The page to hand input to, or null when input is blocked or no page is current.
    TEditBase* Target() const;
};

}  // namespace quorin
