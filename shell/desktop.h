// What the shell asks of the desktop beside its widgets: the mouse position
// and the commands' shortcuts.
#pragma once

#include <QList>
#include <QPointF>

class QAction;

namespace quorin {

// The mouse position in screen coordinates.
QPointF GetMousePos();

// Puts the commands' shortcuts in place. They are declared with Ctrl, which is
// already the command modifier here, so only the exit command (the action with
// the menu role QAction::QuitRole) changes: it becomes Ctrl+Q.
void FMXActionShortCut(const QList<QAction*>& ActionList);

}  // namespace quorin
