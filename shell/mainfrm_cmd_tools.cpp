// The Tools menu: the objects builder and the refresh after a generator run.
#include <QAction>
#include <QLabel>
#include <QMenu>

#include "uGrid.h"
#include "uMainFrm.h"
#include "uMessages.h"
#include "uObjectsDlg.h"
#include "uScBase.h"

namespace quorin {

void TMainFrm::CreateToolsCommands() {
    AToolsObjects = new QAction(QStringLiteral("Objects"), this);
    AToolsObjects->setObjectName(QStringLiteral("AToolsObjects"));
    connect(AToolsObjects, &QAction::triggered, this, [this] { SafeCall(this, [this] { AToolsObjectsExecute(); }); });
    MTools->addAction(AToolsObjects);
    ActionList1.append(AToolsObjects);
    connect(MTools, &QMenu::aboutToShow, this, [this] { SafeCall(this, [this] { AToolsObjectsUpdate(); }); });
}

void TMainFrm::AToolsObjectsUpdate() { AToolsObjects->setEnabled(CrPage == pPALVEN); }

void TMainFrm::AToolsObjectsExecute() {
    if (CrPage != pPALVEN || !ObjectsDlg || !ObjectsDlg->Execute(CS)) return;
    AfterRun(true);
}

void TMainFrm::AfterRun(bool ClearSelection) {
    if (ScPage) ScPage->CSEditAfter(CS, true);
    if (ClearSelection) SelectAllNone(false);
    ARSet(CS);
    TxInit(false);
    ScTypeDisp();
    EPageInit();
    TabControl1Change();
    UBufSet(UBuf, CS);
    isMesh = true;
    StatusbarLabel2->setText(QStringLiteral("Sculpted Prim:Plug-in Data"));
}

}  // namespace quorin
