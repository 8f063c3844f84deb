/*
 * Binds the editor to its window and the program-wide shape record, and arms each idle flag
 * through the idle timer.
 */
#include "editor.h"

#include "grid.h"

namespace quorin {

TEditor::TEditor(TMainFrm& Window, QTimer& IdleTimer)
    : Frm(Window),
      CS(quorin::CS),
      isTxPaint(IdleTimer, false),
      isWhPaint(IdleTimer, rdNone),
      isPanelPaint(IdleTimer, true),
      isMesh(IdleTimer, false) {}

}  // namespace quorin
