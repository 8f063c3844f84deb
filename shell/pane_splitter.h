// The splitter between the main window's panes. The window decides itself
// whether a handle shows (a collapsed pane cannot be dragged open); the
// splitter would otherwise show every handle beside a visible pane.
#pragma once

#include <QSplitter>
#include <QSplitterHandle>

namespace quorin {

class TPaneHandle : public QSplitterHandle {
    Q_OBJECT

public:
    using QSplitterHandle::QSplitterHandle;

    // Whether the handle may show at all.
    void SetAllowed(bool Allowed) {
        allowed = Allowed;
        setVisible(Allowed);
    }
    void setVisible(bool Visible) override { QSplitterHandle::setVisible(Visible && allowed); }

private:
    bool allowed = true;
};

class TPaneSplitter : public QSplitter {
    Q_OBJECT

public:
    using QSplitter::QSplitter;

    TPaneHandle* Handle(int Index) const { return static_cast<TPaneHandle*>(handle(Index)); }

protected:
    QSplitterHandle* createHandle() override { return new TPaneHandle(orientation(), this); }
};

}  // namespace quorin
