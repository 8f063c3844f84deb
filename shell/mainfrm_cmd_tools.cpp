// The Tools menu: the objects builder.
#include "uMainFrm.h"

#include <QAction>
#include <QMenu>

#include "uGrid.h"
#include "uObjectsDlg.h"

namespace quorin {

namespace {

// Generators build on the free-form page only.
TCommandState AToolsObjectsUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.CrPage == pPALVEN;
    return s;
}

}  // namespace

constexpr TCommand ToolsRows[] = {
    {.Name = "AToolsObjects",
     .Caption = "Objects",
     .Execute = Run<&TMainFrm::AToolsObjectsExecute>,
     .State = AToolsObjectsUpdate,
     .Field = &TMainFrm::AToolsObjects},
};

constexpr TMenuItem ToolsMenu[] = {{"AToolsObjects"}};

constexpr TMenuLayout ToolsMenus[] = {{&TMainFrm::MTools, ToolsMenu}};

TCommandGroup TMainFrm::ToolsCommands() { return {ToolsRows, ToolsMenus}; }

void TMainFrm::AToolsObjectsExecute() {
    if (!ObjectsDlg || !ObjectsDlg->Execute(CS)) return;
    AfterRun(true);
}

}  // namespace quorin
