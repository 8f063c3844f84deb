// The Bitmap menu, in the main menu bar and in the third pane: copy and paste
// of point blocks through the clipboard and the point table's own edits.
#include "commands.h"

#include <QAction>
#include <QMenu>

#include "edit_pane.h"
#include "grid.h"
#include "settings.h"
#include "uClipBrd.h"
#include "uMainFrm.h"

namespace quorin {

// The handlers the rows below run.
void ABitmapCopyExecute(TEditor& E);
void AbitmapPasteExecute(TEditor& E);
void ABitmapEqIntervalsExecute(TEditor& E);
void ABitmapEqDistanceExecute(TEditor& E);
void ABitmapSmoothExecute(TEditor& E, int Tag);
void ABitmapMagnetExecute(TEditor& E);

namespace {

TCommandState EnabledWhen(bool On) {
    TCommandState s;
    s.Enabled = On;
    return s;
}

// The main bar's menu gives way to the third pane's own when that is shown.
TCommandState ABitmapUpdate(const TCommandContext& C, int) {
    TCommandState s = EnabledWhen(KindOf(C).PointTable);
    s.Visible = !C.Settings->ThreePanesDisplay;
    return s;
}
// Blocks travel while the point table is in view and a point is selected.
bool TableSelection(const TCommandContext& C) { return (KindOf(C).PointTable || C.Image2Visible) && C.Count > 0; }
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
     .Execute = Run<&ABitmapCopyExecute>,
     .State = ABitmapCopyUpdate},
    {.Name = "AbitmapPaste",
     .Caption = "Paste",
     .ShortCut = "Ctrl+V",
     .Execute = Run<&AbitmapPasteExecute>,
     .State = AbitmapPasteUpdate},
    {.Name = "ABitmapEqIntervals",
     .Caption = "Equal Intervals",
     .Execute = Run<&ABitmapEqIntervalsExecute>,
     .State = ABitmapEqIntervalsUpdate},
    {.Name = "ABitmapEqDistance",
     .Caption = "Equal Distance",
     .Execute = Run<&ABitmapEqDistanceExecute>,
     .State = ABitmapEqDistanceUpdate},
    {.Name = "ABitmapSmooth", .Caption = "Smooth", .Kind = TCommandKind::Submenu, .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothGauss",
     .Caption = "Gauss Smooth",
     .Tag = 0,
     .Execute = Run<&ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothMAv",
     .Caption = "Moving Average",
     .Tag = 1,
     .Execute = Run<&ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothMAvH",
     .Caption = "Horizontal Moving Average",
     .Tag = 2,
     .Execute = Run<&ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapSmoothMAvV",
     .Caption = "Vertical Moving Average",
     .Tag = 3,
     .Execute = Run<&ABitmapSmoothExecute>,
     .State = ABitmapSmoothUpdate},
    {.Name = "ABitmapMagnet", .Caption = "Magnet", .Execute = Run<&ABitmapMagnetExecute>, .State = ABitmapMagnetUpdate},
};

// The same list fills the main bar's menu and the third pane's.
constexpr TMenuItem BitmapMenu[] = {
    {"ABitmapCopy"},           {"AbitmapPaste"},        MenuSeparator,
    {"ABitmapEqIntervals"},    {"ABitmapEqDistance"},   {"ABitmapSmooth"},
    {"ABitmapSmoothGauss", 1}, {"ABitmapSmoothMAv", 1}, {"ABitmapSmoothMAvH", 1},
    {"ABitmapSmoothMAvV", 1},  {"ABitmapMagnet"},
};

constexpr TMenuLayout BitmapMenus[] = {{&TMenus::MBitmap, BitmapMenu}, {&TMenus::MBitmap3, BitmapMenu}};

TCommandGroup BitmapCommands() { return {BitmapRows, BitmapMenus}; }

void ABitmapCopyExecute(TEditor& E) {
    if ((E.CrPageKind().PointTable || E.Frm.Third.Image2->isVisibleTo(&E.Frm)) && E.CS.Count > 0) BitmapClipCopy(E.CS);
}

void AbitmapPasteExecute(TEditor& E) {
    // A clipboard without a valid block, or no selection, leaves the shape
    // and the undo ring as they were.
    if ((E.CrPageKind().PointTable || E.Frm.Third.Image2->isVisibleTo(&E.Frm)) && E.CS.Count > 0 &&
        BitmapClipPaste(E.CS))
        E.UpdateAll();
}

void ABitmapEqIntervalsExecute(TEditor& E) {
    TEditBase* table = PointTablePage();
    if (!table) return;
    table->EditEQLine(E.CS);
    // Nothing is stored when the shape did not change.
    E.UpdateAll();
}

void ABitmapEqDistanceExecute(TEditor& E) {
    TEditBase* table = PointTablePage();
    if (table && table->EditEQDist(E.CS)) E.UpdateAll();
}

void ABitmapSmoothExecute(TEditor& E, int Tag) {
    TEditBase* table = PointTablePage();
    if (table && table->EditSmooth(E.CS, Tag)) E.UpdateAll();
}

void ABitmapMagnetExecute(TEditor& E) {
    TEditBase* table = PointTablePage();
    if (table && table->EditMagnet(E.CS)) E.UpdateAll();
}

}  // namespace quorin
