// The Bitmap menu, in the main menu bar and in the third pane: copy and paste
// of point blocks through the clipboard and the point table's own edits.
#include "uMainFrm.h"

#include <QAction>
#include <QMenu>

#include "uClipBrd.h"
#include "uEditPane.h"
#include "uGrid.h"
#include "uSettings.h"

namespace quorin {

namespace {

TCommandState EnabledWhen(bool On) {
    TCommandState s;
    s.Enabled = On;
    return s;
}

// The main bar's menu gives way to the third pane's own when that is shown.
TCommandState ABitmapUpdate(const TCommandContext& C, int) {
    TCommandState s = EnabledWhen(C.CrPage == pBMP);
    s.Visible = !C.Settings->ThreePanesDisplay;
    return s;
}
// Blocks travel while the point table is in view and a point is selected.
bool TableSelection(const TCommandContext& C) { return (C.CrPage == pBMP || C.Image2Visible) && C.Count > 0; }
TCommandState ABitmapCopyUpdate(const TCommandContext& C, int) { return EnabledWhen(TableSelection(C)); }
TCommandState AbitmapPasteUpdate(const TCommandContext& C, int) {
    return EnabledWhen(TableSelection(C) && C.ClipPasteCan);
}
TCommandState ABitmapEqIntervalsUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.BitmapEQLineCan); }
TCommandState ABitmapEqDistanceUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.BitmapEQDistCan); }
TCommandState ABitmapSmoothUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Count > 2); }
TCommandState ABitmapMagnetUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Count > 1); }

}  // namespace

constexpr TCommand BitmapRows[] = {
    {.Name = "ABitmap",
     .Caption = "Bitmap",
     .Kind = TCommandKind::Submenu,
     .State = ABitmapUpdate,
     .Menu = &TMenus::MBitmap},
    {.Name = "ABitmapCopy",
     .Caption = "Copy",
     .ShortCut = "Ctrl+C",
     .Execute = Run<&TMainFrm::ABitmapCopyExecute>,
     .State = ABitmapCopyUpdate},
    {.Name = "AbitmapPaste",
     .Caption = "Paste",
     .ShortCut = "Ctrl+V",
     .Execute = Run<&TMainFrm::AbitmapPasteExecute>,
     .State = AbitmapPasteUpdate},
    {.Name = "ABitmapEqIntervals",
     .Caption = "Equal Intervals",
     .Execute = Run<&TMainFrm::ABitmapEqIntervalsExecute>,
     .State = ABitmapEqIntervalsUpdate},
    {.Name = "ABitmapEqDistance",
     .Caption = "Equal Distance",
     .Execute = Run<&TMainFrm::ABitmapEqDistanceExecute>,
     .State = ABitmapEqDistanceUpdate},
    {.Name = "ABitmapSmooth", .Caption = "Smooth", .Kind = TCommandKind::Submenu, .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothGauss",
     .Caption = "Gauss Smooth",
     .Tag = 0,
     .Execute = Run<&TMainFrm::ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothMAv",
     .Caption = "Moving Average",
     .Tag = 1,
     .Execute = Run<&TMainFrm::ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothMAvH",
     .Caption = "Horizontal Moving Average",
     .Tag = 2,
     .Execute = Run<&TMainFrm::ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothMAvV",
     .Caption = "Vertical Moving Average",
     .Tag = 3,
     .Execute = Run<&TMainFrm::ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapMagnet",
     .Caption = "Magnet",
     .Execute = Run<&TMainFrm::ABitmapMagnetExecute>,
     .State = ABitmapMagnetUpdate},
};

// The same list fills the main bar's menu and the third pane's.
constexpr TMenuItem BitmapMenu[] = {
    {"ABitmapCopy"},           {"AbitmapPaste"},        MenuSeparator,
    {"ABitmapEqIntervals"},    {"ABitmapEqDistance"},   {"ABitmapSmooth"},
    {"ABitmapSmoothGauss", 1}, {"ABitmapSmoothMAv", 1}, {"ABitmapSmoothMAvH", 1},
    {"ABitmapSmoothMAvV", 1},  {"ABitmapMagnet"},
};

constexpr TMenuLayout BitmapMenus[] = {{&TMenus::MBitmap, BitmapMenu}, {&TMenus::MBitmap3, BitmapMenu}};

TCommandGroup TMainFrm::BitmapCommands() { return {BitmapRows, BitmapMenus}; }

void TMainFrm::ABitmapCopyExecute() {
    if ((CrPage == pBMP || Third.Image2->isVisibleTo(this)) && CS.Count > 0) BitmapClipCopy(CS);
}

void TMainFrm::AbitmapPasteExecute() {
    // A clipboard without a valid block, or no selection, leaves the shape
    // and the undo ring as they were.
    if ((CrPage == pBMP || Third.Image2->isVisibleTo(this)) && CS.Count > 0 && BitmapClipPaste(CS)) UpdateAll();
}

void TMainFrm::ABitmapEqIntervalsExecute() {
    TEditBase* table = PageObjects(pBMP).Edit;
    if (!table) return;
    table->EditEQLine(CS);
    // Nothing is stored when the shape did not change.
    UpdateAll();
}

void TMainFrm::ABitmapEqDistanceExecute() {
    TEditBase* table = PageObjects(pBMP).Edit;
    if (table && table->EditEQDist(CS)) UpdateAll();
}

void TMainFrm::ABitmapSmoothExecute(int Tag) {
    TEditBase* table = PageObjects(pBMP).Edit;
    if (table && table->EditSmooth(CS, Tag)) UpdateAll();
}

void TMainFrm::ABitmapMagnetExecute() {
    TEditBase* table = PageObjects(pBMP).Edit;
    if (table && table->EditMagnet(CS)) UpdateAll();
}

}  // namespace quorin
