// The Tools menu: the objects builder, then one command per plug-in.
#include "uMainFrm.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include "plugin_host.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uObjectsDlg.h"

namespace quorin {

namespace {

// Generators build on the free-form page only.
TCommandState AToolsObjectsUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.CrPage == pPALVEN;
    return s;
}

// Plug-ins generate or change the whole shape like the objects builder.
TCommandState PluginUpdate(const TCommandContext& C, int Tag) { return AToolsObjectsUpdate(C, Tag); }

}  // namespace

constexpr TCommand ToolsRows[] = {
    {.Name = "AToolsObjects",
     .Caption = "Objects",
     .Execute = Run<&TMainFrm::AToolsObjectsExecute>,
     .State = AToolsObjectsUpdate,
     .Field = &TMenus::AToolsObjects},
    // One member per loaded plug-in, its tag the plug-in index.
    {.Name = "APlugin", .Family = true, .Execute = Run<&TMainFrm::PluginExecute>, .State = PluginUpdate},
};

constexpr TMenuItem ToolsMenu[] = {{"AToolsObjects"}, {"APlugin"}};

constexpr TMenuLayout ToolsMenus[] = {{&TMenus::MTools, ToolsMenu}};

TCommandGroup TMainFrm::ToolsCommands() { return {ToolsRows, ToolsMenus}; }

void TMainFrm::AToolsObjectsExecute() {
    if (!ObjectsDlg || !ObjectsDlg->Execute(CS)) return;
    AfterRun(true);
}

void TMainFrm::PluginLoad() {
    QStringList names;
    quorin::PluginLoad(names);
    for (int i = 0; i < names.size(); ++i) {
        QString caption = names.at(i);
        caption.replace(u'&', QStringLiteral("&&"));  // a plug-in's "&" is no shortcut mark
        CommandAdd("APlugin", i, caption);
    }
}

void TMainFrm::PluginExecute(int Tag) {
    const std::string path = PluginSettingsPath(Tag);
    if (!PlugInDialog(Tag, path, this)) return;
    const TPluginRunResult r = quorin::PluginExecute(Tag, path, CS, this);
    if (!r.Ok) {
        // The plug-in's output was refused: the shape is as it was and no undo state is due.
        ErrorDlg(this, r.Message);
        return;
    }
    AfterRun(r.ClearSelection);
}

}  // namespace quorin
