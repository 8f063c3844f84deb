// The endings of a command: what every edit ends with, named once.
#include "editor.h"

#include <QLabel>

#include "grid.h"
#include "point_flags.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uMainFrm.h"
#include "uScBase.h"
#include "undo_ring.h"

namespace quorin {

void TEditor::StoreEdit() {
    CSBackup(CS);
    UBufSet(UBuf, CS);
    isMesh = true;
}

void TEditor::UpdateAll() {
    StoreEdit();
    EPageDisp1(true);
}

void TEditor::UpdateLight() {
    UBufSet(UBuf, CS);
    isMesh = true;
    Image1Update();
}

void TEditor::SelectionChanged() {
    // The count first: the rules, the value boxes, the range box and the undo
    // state all read it.
    CSGetCount(CS);
    CSBackup(CS);
    UBufSet(UBuf, CS);
    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
    if (ScPage) ScPage->RgSet(CS, true);
    Image1Update();
}

void TEditor::UpdateAllSelectionCleared(const std::function<void()>& Edit) {
    SelectAllNone(false);
    Edit();
    UpdateAll();
}

void TEditor::AfterRun(bool ClearSelection) {
    // Generators run on the free-form page only; without a shape editor the
    // shape still gets its bookkeeping.
    if (ScPage) ScPage->CSEditAfter(CS, true);
    if (ClearSelection) SelectAllNone(false);
    ARSet(CS);
    TxInit(false);
    ScTypeDisp();
    EPageInit();
    TabControl1Change();
    UBufSet(UBuf, CS);
    isMesh = true;
    StatusbarTextSet(Frm.Status.StatusbarLabel2, QStringLiteral("Sculpted Prim:"), QStringLiteral("Plug-in Data"));
}

}  // namespace quorin
