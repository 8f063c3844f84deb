// The Sides menu: which grid rows or columns an edit on the lathe, extrusion
// and sweep pages carries to.
#include "uMainFrm.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "uGrid.h"
#include "uScBase.h"
#include "uSidesDlg.h"

namespace quorin {

namespace {

// The Sides rows are enabled only on these three pages. Custom instead uses the context's own
// flag.
bool SidesPage(const TCommandContext& C) { return C.CrPage == pTORVEL || C.CrPage == pBRELLOWIN || C.CrPage == pSKELD; }

TCommandState ASidesUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = SidesPage(C);
    return s;
}

// Custom follows SidesDlgCan rather than the page test, so it can differ from the other rows.
TCommandState ASidesCustomUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.Can.SidesDlgCan;
    return s;
}

// One handler serves all five "Every N point" rows. Each row's Tag (16, 8, 4, 2 or 1) arrives as
// ASidesEvExecute's argument.
constexpr auto Every = Run<&TMainFrm::ASidesEvExecute>;

}  // namespace

// The first row is the Sides submenu itself, bound to MSides. SidesMenu below fills that submenu.
constexpr TCommand SidesRows[] = {
    {.Name = "ASides", .Caption = "Sides", .Kind = TCommandKind::Submenu, .Menu = &TMenus::MSides},
    {.Name = "ASidesSelectAll",
     .Caption = "Select All",
     .Execute = Run<&TMainFrm::ASidesSelectAllExecute>,
     .State = ASidesUpdate},
    {.Name = "ASidesSelectNone",
     .Caption = "Select None",
     .Execute = Run<&TMainFrm::ASidesSelectNoneExecute>,
     .State = ASidesUpdate},
    {.Name = "ASidesSelectReverse",
     .Caption = "Reverse",
     .Execute = Run<&TMainFrm::ASidesSelectReverseExecute>,
     .State = ASidesUpdate},
    {.Name = "ASidesEv16", .Caption = "Every 16 point", .Tag = 16, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv08", .Caption = "Every 8 point", .Tag = 8, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv04", .Caption = "Every 4 point", .Tag = 4, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv02", .Caption = "Every 2 point", .Tag = 2, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesEv01", .Caption = "Every 1 point", .Tag = 1, .Execute = Every, .State = ASidesUpdate},
    {.Name = "ASidesCustom",
     .Caption = "Custom ...",
     .Execute = Run<&TMainFrm::ASidesCustomExecute>,
     .State = ASidesCustomUpdate},
    {.Name = "ASidesFolder",
     .Caption = "Folder",
     .Execute = Run<&TMainFrm::ASidesFolderExecute>,
     .State = ASidesUpdate},
};

constexpr TMenuItem SidesMenu[] = {
    {"ASidesSelectAll"}, {"ASidesSelectNone"}, {"ASidesSelectReverse"}, MenuSeparator,
    {"ASidesEv16"},      {"ASidesEv08"},       {"ASidesEv04"},          {"ASidesEv02"},
    {"ASidesEv01"},      MenuSeparator,        {"ASidesCustom"},        {"ASidesFolder"},
};

constexpr TMenuLayout SidesMenus[] = {{&TMenus::MSides, SidesMenu}};

TCommandGroup TMainFrm::SidesCommands() { return {SidesRows, SidesMenus}; }

// The page's return value gates the redraw. When SideAllNone reports no change, isMesh and the
// display are left as they were.
void TMainFrm::ASidesSelectAllExecute() {
    if (!ScPage || !ScPage->SideAllNone(crSelected)) return;
    isMesh = true;
    EPageDisp1(false);
}

void TMainFrm::ASidesSelectNoneExecute() {
    if (!ScPage || !ScPage->SideAllNone(crNone)) return;
    isMesh = true;
    EPageDisp1(false);
}

void TMainFrm::ASidesSelectReverseExecute() {
    if (!ScPage || !ScPage->SideReverse()) return;
    isMesh = true;
    EPageDisp1(false);
}

// Like the selection handlers, this redraws only when the page reports a change. Unlike them, it
// passes true to EPageDisp1.
void TMainFrm::ASidesEvExecute(int Tag) {
    if (!ScPage || !ScPage->SidesXX(Tag)) return;
    isMesh = true;
    EPageDisp1(true);
}

// The dialog's result is not checked. Both controller combo boxes are repainted after it closes,
// whatever the choice.
void TMainFrm::ASidesCustomExecute() {
    if (!SidesDlg) return;
    SidesDlg->Execute();
    Controller.CbEv->update();
    Controller.CbRgMode->update();
}

// SidesFolder works on CS itself, so the full UpdateAll follows, but only when it reports success.
void TMainFrm::ASidesFolderExecute() {
    if (ScPage && ScPage->SidesFolder(CS)) UpdateAll();
}

}  // namespace quorin
