// The Sides menu: which grid rows or columns an edit on the lathe, extrusion
// and sweep pages carries to.
#include "commands.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "grid.h"
#include "uMainFrm.h"
#include "uScBase.h"
#include "uSidesDlg.h"

namespace quorin {

// The handlers the rows below run.
void ASidesEvExecute(TEditor& E, int Tag);
void ASidesCustomExecute(TEditor& E);
void ASidesFolderExecute(TEditor& E);

namespace {

// This state is shared by every Sides item except Custom: each is enabled only where the current
// page kind offers the Sides menu.
TCommandState ASidesUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = KindOf(C).SidesMenu;
    return s;
}

// Custom is governed by its own flag in the context, not by the page kind.
TCommandState ASidesCustomUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.Can.SidesDlgCan;
    return s;
}

// The Every rows share this runner, and each passes its Tag as the step; for example, Every 4
// point calls SidesXX(4).
constexpr auto Every = Run<&ASidesEvExecute>;

}  // namespace

// The ASides submenu row has no State, so it stays enabled itself while its items are enabled or
// disabled one by one.
constexpr TCommand SidesRows[] = {
    {.Name = "ASides", .Caption = "Sides", .Kind = TCommandKind::Submenu, .Menu = &TMenus::MSides},
    {.Name = "ASidesSelectAll",
     .Caption = "Select All",
     .Execute = Run<&ASidesSelectAllExecute>,
     .State = ASidesUpdate},
    {.Name = "ASidesSelectNone",
     .Caption = "Select None",
     .Execute = Run<&ASidesSelectNoneExecute>,
     .State = ASidesUpdate},
    {.Name = "ASidesSelectReverse",
     .Caption = "Reverse",
     .Execute = Run<&ASidesSelectReverseExecute>,
     .State = ASidesUpdate},
    {.Name = "ASidesEv16", .Caption = "Every 16 point", .Tag = 16, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv08", .Caption = "Every 8 point", .Tag = 8, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv04", .Caption = "Every 4 point", .Tag = 4, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv02", .Caption = "Every 2 point", .Tag = 2, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv01", .Caption = "Every 1 point", .Tag = 1, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesCustom",
     .Caption = "Custom ...",
     .Execute = Run<&ASidesCustomExecute>,
     .State = ASidesCustomUpdate},
    {.Name = "ASidesFolder", .Caption = "Folder", .Execute = Run<&ASidesFolderExecute>, .State = ASidesUpdate},
};

constexpr TMenuItem SidesMenu[] = {
    {"ASidesSelectAll"}, {"ASidesSelectNone"}, {"ASidesSelectReverse"}, MenuSeparator,
    {"ASidesEv16"},      {"ASidesEv08"},       {"ASidesEv04"},          {"ASidesEv02"},
    {"ASidesEv01"},      MenuSeparator,        {"ASidesCustom"},        {"ASidesFolder"},
};

constexpr TMenuLayout SidesMenus[] = {{&TMenus::MSides, SidesMenu}};

TCommandGroup SidesCommands() { return {SidesRows, SidesMenus}; }

void ASidesSelectAllExecute(TEditor& E) {
    // The redraw depends on SideAllNone reporting a change; with no shape page or no change, the
    // mesh flag and the display are left as they were.
    if (!E.ScPage || !E.ScPage->SideAllNone(crSelected)) return;
    E.isMesh = true;
    // The three selection commands redraw with false, while the Every steps below pass true.
    E.EPageDisp1(false);
}

void ASidesSelectNoneExecute(TEditor& E) {
    if (!E.ScPage || !E.ScPage->SideAllNone(crNone)) return;
    E.isMesh = true;
    E.EPageDisp1(false);
}

void ASidesSelectReverseExecute(TEditor& E) {
    if (!E.ScPage || !E.ScPage->SideReverse()) return;
    E.isMesh = true;
    E.EPageDisp1(false);
}

void ASidesEvExecute(TEditor& E, int Tag) {
    if (!E.ScPage || !E.ScPage->SidesXX(Tag)) return;
    E.isMesh = true;
    // This is the only Sides command that redraws with true.
    E.EPageDisp1(true);
}

void ASidesCustomExecute(TEditor& E) {
    if (!SidesDlg) return;
    // The dialog's result is not checked; the two controller combo boxes are repainted after it
    // either way.
    SidesDlg->Execute();
    E.Frm.Controller.CbEv->update();
    E.Frm.Controller.CbRgMode->update();
}

void ASidesFolderExecute(TEditor& E) {
    // Folder works on the current shape and redraws everything only when SidesFolder reports a
    // change.
    if (E.ScPage && E.ScPage->SidesFolder(E.CS)) E.UpdateAll();
}

}  // namespace quorin
