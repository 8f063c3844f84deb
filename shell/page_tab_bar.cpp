/*
 * Keeps the page tab bar's right scroll arrow usable. The bar watches its own arrow buttons, and
 * whenever the right arrow becomes disabled while a shown tab still reaches under the arrows, the
 * bar enables it again.
 */
#include "page_tab_bar.h"

#include <QEvent>
#include <QToolButton>
#include <algorithm>

namespace quorin {

TPageTabBar::TPageTabBar(QWidget* Parent) : QTabBar(Parent) {
    // The bar's own scroll arrows, made with it.
    for (QToolButton* arrow : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) arrow->installEventFilter(this);
}

bool TPageTabBar::TabsBeyondRight() const {
    // Both arrows stand at the bar's right end.
    int open = width();
    for (const QToolButton* arrow : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (!arrow->isHidden()) open = std::min(open, arrow->x());
    // Hidden tabs are skipped. A tab counts when its right edge reaches the leftmost visible
    // arrow's x or beyond.
    for (int tab = 0; tab < count(); ++tab)
        if (isTabVisible(tab) && tabRect(tab).right() >= open) return true;
    return false;
}

bool TPageTabBar::eventFilter(QObject* Watched, QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        auto* arrow = static_cast<QToolButton*>(Watched);
        if (arrow->arrowType() == Qt::RightArrow && !arrow->isEnabled() && TabsBeyondRight()) arrow->setEnabled(true);
    }
    return QTabBar::eventFilter(Watched, e);
}

}  // namespace quorin
