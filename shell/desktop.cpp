/*
 * Reads the mouse position from the cursor in screen coordinates, and gives the quit-role action
 * the Ctrl+Q shortcut.
 */
#include "desktop.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>

namespace quorin {

QPointF GetMousePos() { return QPointF(QCursor::pos()); }

void FMXActionShortCut(const QList<QAction*>& ActionList) {
    for (QAction* a : ActionList)
        if (a && a->menuRole() == QAction::QuitRole) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

}  // namespace quorin
