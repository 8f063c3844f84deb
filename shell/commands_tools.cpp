// The Tools menu: the objects builder, then one command per plug-in.
#include "commands.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include "grid.h"
#include "message_boxes.h"
#include "plugin_host.h"
#include "uMainFrm.h"
#include "uObjectsDlg.h"

namespace quorin {

// The handlers the rows below run.
void AToolsObjectsExecute(TEditor& E);
// The plug-in Tag's parameter dialog, then its run; a refused result leaves
// the shape and the undo ring as they were.
void PluginExecute(TEditor& E, int Tag);

namespace {

// Generators build on the free-form page only.
TCommandState AToolsObjectsUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = KindOf(C).Tools;
    return s;
}

// Plug-ins generate or change the whole shape like the objects builder.
TCommandState PluginUpdate(const TCommandContext& C, int Tag) { return AToolsObjectsUpdate(C, Tag); }

}  // namespace

constexpr TCommand ToolsRows[] = {
    {.Name = "AToolsObjects",
     .Caption = "Objects",
     .Execute = Run<&AToolsObjectsExecute>,
     .State = AToolsObjectsUpdate,
     .Field = &TMenus::AToolsObjects},
    // One member per loaded plug-in, its tag the plug-in index.
    // The plug-in host's PluginExecute shares the name, so the handler is picked by its type.
    {.Name = "APlugin",
     .Family = true,
     .Execute = Run<static_cast<void (*)(TEditor&, int)>(&PluginExecute)>,
     .State = PluginUpdate},
};

constexpr TMenuItem ToolsMenu[] = {{"AToolsObjects"}, {"APlugin"}};

constexpr TMenuLayout ToolsMenus[] = {{&TMenus::MTools, ToolsMenu}};

TCommandGroup ToolsCommands() { return {ToolsRows, ToolsMenus}; }

void AToolsObjectsExecute(TEditor& E) {
    if (!ObjectsDlg || !ObjectsDlg->Execute(E.CS)) return;
    E.AfterRun(true);
}

void TEditor::PluginLoad() {
    QStringList names;
    // The window is not up yet: the message waits for it with the command-line file's.
    const QString failed = PluginFailureText(quorin::PluginLoad(names));
    if (!failed.isEmpty()) HeldLoadErrors << failed;
    for (int i = 0; i < names.size(); ++i) {
        QString caption = names.at(i);
        caption.replace(u'&', QStringLiteral("&&"));  // a plug-in's "&" is no shortcut mark
        CommandAdd("APlugin", i, caption);
    }
}

void PluginExecute(TEditor& E, int Tag) {
    const std::string path = PluginSettingsPath(Tag);
    if (!PlugInDialog(Tag, path, &E.Frm)) return;
    const TPluginRunResult r = quorin::PluginExecute(Tag, path, E.CS, &E.Frm);
    if (!r.Ok) {
        // The plug-in's output was refused: the shape is as it was and no undo state is due.
        ErrorDlg(&E.Frm, r.Message);
        return;
    }
    E.AfterRun(r.ClearSelection);
}

}  // namespace quorin
