// The endings of a command: what every edit ends with, named once.
#include "uMainFrm.h"

#include <QLabel>

#include "shape_size.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uScBase.h"
#include "uUndo.h"

namespace quorin {

void TMainFrm::StoreEdit() {
    CSBackup(CS);
    UBufSet(UBuf, CS);
    isMesh = true;
}

void TMainFrm::UpdateAll() {
    StoreEdit();
    EPageDisp1(true);
}

void TMainFrm::UpdateLight() {
    UBufSet(UBuf, CS);
    isMesh = true;
    Image1Update();
}

void TMainFrm::UpdateAllSelectionCleared(const std::function<void()>& Edit) {
    SelectAllNone(false);
    Edit();
    UpdateAll();
}

void TMainFrm::AfterRun(bool ClearSelection) {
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
    StatusbarTextSet(Status.StatusbarLabel2, QStringLiteral("Sculpted Prim:"), QStringLiteral("Plug-in Data"));
}

}  // namespace quorin
