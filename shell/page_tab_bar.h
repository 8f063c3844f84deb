// The middle pane's page tabs. The bar keeps seven tabs and hides those the
// stitching type does not use, always the last ones. Qt 6 measures how far
// its tabs can scroll against the last tab's place, which a hidden tab does
// not have, so the arrow that scrolls to the right would stay greyed while
// tabs beyond it cannot be reached; the bar enables that arrow itself.
#pragma once

#include <QTabBar>

namespace quorin {

class TPageTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit TPageTabBar(QWidget* Parent);

    // Whether a shown tab ends beyond the part of the bar left of the arrows.
    bool TabsBeyondRight() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;
};

}  // namespace quorin
