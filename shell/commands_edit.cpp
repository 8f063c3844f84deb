// The Edit menu: undo and redo, the shape editor's edits of the selection, the
// whole-shape operations, locks, selection, groups, smoothing and magnet.
#include "commands.h"

#include <QAction>
#include <QMenu>
#include <memory>
#include <string>

#include "edit_pane.h"
#include "grid.h"
#include "point_flags.h"
#include "shape_ops.h"
#include "texture_bitmaps.h"
#include "uMainFrm.h"
#include "uMirrorDlg.h"
#include "uOffsetDlg.h"
#include "uScBase.h"
#include "undo_ring.h"

namespace quorin {

// The handlers the rows below run.
void AEditAlignExecute(TEditor& E, int Tag);
// Handlers taking an int receive the row's Tag through Run; the others are called with the editor
// only.
void AEditRotateExecute(TEditor& E, int Tag);
void AEditEqIntervalsExecute(TEditor& E);
void AEditEqDistanceExecute(TEditor& E);
void AEditEqCurvesExecute(TEditor& E);
void AEditSameWidthExecute(TEditor& E);
void AEditTwistExecute(TEditor& E, int Tag);
void AEditFlipHExecute(TEditor& E);
void AEditFlipVExecute(TEditor& E);
void AEditMaximizeExecute(TEditor& E);
void AEditOptimizeExecute(TEditor& E);
void AEditMirrorHExecute(TEditor& E);
void AEditMirrorVExecute(TEditor& E);
void AEditOffsetExecute(TEditor& E);
void AEditInsideOutExecute(TEditor& E);
void AEditLockExecute(TEditor& E, int Tag);
void AEditUnlockAllExecute(TEditor& E);
void AEditLockReverseExecute(TEditor& E);
void AEditSelectAllExecute(TEditor& E, int Tag);
void AEditSelectReverseExecute(TEditor& E);
void AEditGroupExecute(TEditor& E);
void AEditUngroupExecute(TEditor& E);
void AEditUngroupAllExecute(TEditor& E);
void AEditSmoothExecute(TEditor& E, int Tag);
void AEditMagnetExecute(TEditor& E);

namespace {

// Only Enabled is chosen. The state stays visible and unticked, and its empty caption keeps the
// stored one.
TCommandState EnabledWhen(bool On) {
    TCommandState s;
    s.Enabled = On;
    return s;
}

// True on every page that is neither the texture painter nor the point table, pNone included.
bool ShapePage(const TCommandContext& C) { return KindOf(C).ShapePage(); }

// Read from the snapshot. The handler still asks the undo ring itself before it steps.
TCommandState AEditUndoUpdate(const TCommandContext& C, int) { return EnabledWhen(C.UndoCan); }
TCommandState AEditRedoUpdate(const TCommandContext& C, int) { return EnabledWhen(C.RedoCan); }
// The count rule: an edit of the selection needs two points and no texture page.
TCommandState AEditMagnetUpdate(const TCommandContext& C, int) {
    // Also used by the align and rotate rows. The point table passes this rule: with Count 1 the
    // command is disabled, and with 2 it is enabled.
    return EnabledWhen(!KindOf(C).Texture && C.Count > 1);
}
// Each of these mirrors one Can answer of the current page; the handlers ask the page again before
// they edit.
TCommandState AEditEqIntervalsUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditEQLineCan); }
TCommandState AEditEqDistanceUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditEQDistCan); }
TCommandState AEditEqCurvesUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditEQCurvesCan); }
// Visibility follows the page kind's SameWidth column while enablement follows the page's answer,
// so a kind without the column hides the item whatever the page answers.
TCommandState AEditSameWidthUpdate(const TCommandContext& C, int) {
    TCommandState s = EnabledWhen(C.Can.EditSameWidthCan);
    s.Visible = KindOf(C).SameWidth;
    return s;
}
// The Twist submenu needs only the V answer while its two items need both, so the submenu can open
// with both items disabled.
TCommandState AEditTwistUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditTwistCanV); }
TCommandState AEditTwist0Update(const TCommandContext& C, int) {
    return EnabledWhen(C.Can.EditTwistCanV && C.Can.EditTwistCanE);
}
// Whole-shape operations that need a shape page.
TCommandState AEditMaximizeUpdate(const TCommandContext& C, int) { return EnabledWhen(ShapePage(C)); }
// Needs both a shape page and the shape editor's own answer.
TCommandState AEditOptimizeUpdate(const TCommandContext& C, int) {
    return EnabledWhen(ShapePage(C) && C.Can.EditOptimaizeCan);
}
// Never disables: on the texture page the mirror submenu and its items are only hidden.
TCommandState AEditMirrorUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Visible = !KindOf(C).Texture;
    return s;
}
// The mirror captions name the half that is written and the half it is
// mirrored from, in grid labels of the current size.
QString Label(int i, int Max) { return QString::fromStdString(IntToMeshNo(i, Max)); }
// The caption is rebuilt on every pass from the current grid size. CPMaxI 17 gives h 8 and labels
// for 8 and 7; CPMaxI 16 gives h 7 and labels for 7 and 6, by integer division. The stored caption
// shows until the first update.
TCommandState AEditMirrorHUpdate(const TCommandContext& C, int) {
    TCommandState s = AEditMirrorUpdate(C, 0);
    const int h = (C.CPMaxI - 1) / 2;
    s.Caption = QStringLiteral("Mirror ") + Label(h, C.CPMaxI) + QStringLiteral("0-GG from 00-") +
                Label(h - 1, C.CPMaxI) + QStringLiteral("G...");
    return s;
}
// Built like the horizontal caption but from CPMaxJ, with each label in the other position of its
// pair.
TCommandState AEditMirrorVUpdate(const TCommandContext& C, int) {
    TCommandState s = AEditMirrorUpdate(C, 0);
    const int h = (C.CPMaxJ - 1) / 2;
    s.Caption = QStringLiteral("Mirror 0") + Label(h, C.CPMaxJ) + QStringLiteral("-GG from 00-G") +
                Label(h - 1, C.CPMaxJ) + QStringLiteral("...");
    return s;
}
// The smooth rule: a kernel needs three points and no texture page.
TCommandState AEditSmoothUpdate(const TCommandContext& C, int) {
    // Count 2 disables and 3 enables. The submenu row and its four items all share this rule.
    return EnabledWhen(!KindOf(C).Texture && C.Count > 2);
}

}  // namespace

// Submenus without a command of their own are rows named after their menu.
constexpr TCommand EditRows[] = {
    {.Name = "AEditUndo",
     .Caption = "Undo",
     .ShortCut = "Ctrl+Z",
     .Execute = Run<&AEditUndoExecute>,
     .State = AEditUndoUpdate},
    {.Name = "AEditRedo",
     .Caption = "Redo",
     .ShortCut = "Ctrl+Y",
     .Execute = Run<&AEditRedoExecute>,
     .State = AEditRedoUpdate},
    {.Name = "MEditAlign", .Caption = "Align", .Kind = TCommandKind::Submenu},
    {.Name = "AEditAlignH",
     .Caption = "Horizontal Align",
     .ShortCut = "Ctrl+W",
     .Tag = 1,
     .Execute = Run<&AEditAlignExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "AEditAlignV",
     .Caption = "Vertical Align",
     .ShortCut = "Ctrl+E",
     .Tag = 0,
     .Execute = Run<&AEditAlignExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "MEditRotate", .Caption = "Rotate", .Kind = TCommandKind::Submenu},
    {.Name = "AEditRotate0",
     .Caption = "Rotate+",
     .ShortCut = "Ctrl+R",
     .Tag = 1,
     .Execute = Run<&AEditRotateExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "AEditRotate1",
     .Caption = "Rotate-",
     .ShortCut = "Ctrl+T",
     .Tag = -1,
     .Execute = Run<&AEditRotateExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "AEditEqIntervals",
     .Caption = "Equal Intervals",
     .ShortCut = "Ctrl+D",
     .Execute = Run<&AEditEqIntervalsExecute>,
     .State = AEditEqIntervalsUpdate},
    {.Name = "AEditEqDistance",
     .Caption = "Equal Distance",
     .ShortCut = "Ctrl+Shift+D",
     .Execute = Run<&AEditEqDistanceExecute>,
     .State = AEditEqDistanceUpdate},
    {.Name = "AEditEqCurves",
     .Caption = "Equal Curves",
     .ShortCut = "Ctrl+Alt+D",
     .Execute = Run<&AEditEqCurvesExecute>,
     .State = AEditEqCurvesUpdate},
    {.Name = "AEditSameWidth",
     .Caption = "Same Width",
     .Execute = Run<&AEditSameWidthExecute>,
     .State = AEditSameWidthUpdate},
    {.Name = "AEditTwist", .Caption = "Twist", .Kind = TCommandKind::Submenu, .State = AEditTwistUpdate},
    {.Name = "AEditTwist0",
     .Caption = "Twist+",
     .Tag = 1,
     .Execute = Run<&AEditTwistExecute>,
     .State = AEditTwist0Update},
    {.Name = "AEditTwist1",
     .Caption = "Twist-",
     .Tag = -1,
     .Execute = Run<&AEditTwistExecute>,
     .State = AEditTwist0Update},
    {.Name = "MEditFlip", .Caption = "Flip", .Kind = TCommandKind::Submenu},
    {.Name = "AEditFlipH", .Caption = "Flip Horizontal ...", .Execute = Run<&AEditFlipHExecute>},
    {.Name = "AEditFlipV", .Caption = "Flip Vertical ...", .Execute = Run<&AEditFlipVExecute>},
    {.Name = "AEditMaximize",
     .Caption = "Maximize",
     .Execute = Run<&AEditMaximizeExecute>,
     .State = AEditMaximizeUpdate},
    {.Name = "AEditOptimize",
     .Caption = "Optimize",
     .Execute = Run<&AEditOptimizeExecute>,
     .State = AEditOptimizeUpdate},
    // Hidden with its items on the texture page, rather than left empty there.
    {.Name = "MEditMirror", .Caption = "Mirror", .Kind = TCommandKind::Submenu, .State = AEditMirrorUpdate},
    {.Name = "AEditMirrorH",
     .Caption = "Mirror 80-GG from 00-7G...",
     .Execute = Run<&AEditMirrorHExecute>,
     .State = AEditMirrorHUpdate},
    {.Name = "AEditMirrorV",
     .Caption = "Mirror 08-GG from 00-G7...",
     .Execute = Run<&AEditMirrorVExecute>,
     .State = AEditMirrorVUpdate},
    {.Name = "AEditOffset", .Caption = "Offset ...", .Execute = Run<&AEditOffsetExecute>, .State = AEditMaximizeUpdate},
    {.Name = "AEditInsideOut",
     .Caption = "Inside Out",
     .Execute = Run<&AEditInsideOutExecute>,
     .State = AEditMaximizeUpdate},
    {.Name = "MEditLock", .Caption = "Lock / Unlock", .Kind = TCommandKind::Submenu},
    {.Name = "AEditLock", .Caption = "Lock", .ShortCut = "Ctrl+L", .Tag = 0, .Execute = Run<&AEditLockExecute>},
    {.Name = "AEditUnlock",
     .Caption = "Unlock",
     .ShortCut = "Ctrl+Shift+L",
     .Tag = 1,
     .Execute = Run<&AEditLockExecute>},
    {.Name = "AEditUnlockAll", .Caption = "Unlock All", .Execute = Run<&AEditUnlockAllExecute>},
    {.Name = "AEditLockReverse", .Caption = "Reverse", .Execute = Run<&AEditLockReverseExecute>},
    {.Name = "MEditSelect", .Caption = "Select", .Kind = TCommandKind::Submenu},
    {.Name = "AEditSelectAll",
     .Caption = "Select All",
     .ShortCut = "Ctrl+A",
     .Tag = 0,
     .Execute = Run<&AEditSelectAllExecute>},
    {.Name = "AEditSelectNone",
     .Caption = "None",
     .ShortCut = "Ctrl+N",
     .Tag = 1,
     .Execute = Run<&AEditSelectAllExecute>},
    {.Name = "AEditSelectReverse", .Caption = "Reverse", .Execute = Run<&AEditSelectReverseExecute>},
    {.Name = "MEditGroup", .Caption = "Grouping", .Kind = TCommandKind::Submenu},
    {.Name = "AEditGroup", .Caption = "Group", .Execute = Run<&AEditGroupExecute>},
    {.Name = "AEditUngroup", .Caption = "Ungroup", .Execute = Run<&AEditUngroupExecute>},
    {.Name = "AEditUngroupAll", .Caption = "Ungroup All", .Execute = Run<&AEditUngroupAllExecute>},
    {.Name = "AEditSmooth", .Caption = "Smooth", .Kind = TCommandKind::Submenu, .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothGauss",
     .Caption = "Gauss Smooth",
     .ShortCut = "Ctrl+F",
     .Tag = 0,
     .Execute = Run<&AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothMAv",
     .Caption = "Moving Average",
     .ShortCut = "Ctrl+Shift+F",
     .Tag = 1,
     .Execute = Run<&AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothMAvH",
     .Caption = "Horizontal Moving Average",
     .Tag = 2,
     .Execute = Run<&AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothMAvV",
     .Caption = "Vertical Moving Average",
     .Tag = 3,
     .Execute = Run<&AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditMagnet",
     .Caption = "Magnet",
     .ShortCut = "Ctrl+B",
     .Execute = Run<&AEditMagnetExecute>,
     .State = AEditMagnetUpdate},
};

// Level 1 items fall into the submenu of the nearest level 0 Submenu row above them, and the next
// level 0 item closes that submenu. Names with no created entry are skipped when the menu is
// built.
constexpr TMenuItem EditMenu[] = {
    {"AEditUndo"},
    {"AEditRedo"},
    MenuSeparator,
    {"MEditAlign"},
    {"AEditAlignH", 1},
    {"AEditAlignV", 1},
    {"MEditRotate"},
    {"AEditRotate0", 1},
    {"AEditRotate1", 1},
    {"AEditEqIntervals"},
    {"AEditEqDistance"},
    {"AEditEqCurves"},
    {"AEditSameWidth"},
    {"AEditTwist"},
    {"AEditTwist0", 1},
    {"AEditTwist1", 1},
    {"MEditFlip"},
    {"AEditFlipH", 1},
    {"AEditFlipV", 1},
    {"AEditMaximize"},
    {"AEditOptimize"},
    {"MEditMirror"},
    {"AEditMirrorH", 1},
    {"AEditMirrorV", 1},
    {"AEditOffset"},
    {"AEditInsideOut"},
    {"MEditLock"},
    {"AEditLock", 1},
    {"AEditUnlock", 1},
    {"AEditUnlockAll", 1},
    {"AEditLockReverse", 1},
    {"MEditSelect"},
    {"AEditSelectAll", 1},
    {"AEditSelectNone", 1},
    {"AEditSelectReverse", 1},
    {"MEditGroup"},
    {"AEditGroup", 1},
    {"AEditUngroup", 1},
    {"AEditUngroupAll", 1},
    {"AEditSmooth"},
    {"AEditSmoothGauss", 1},
    {"AEditSmoothMAv", 1},
    {"AEditSmoothMAvH", 1},
    {"AEditSmoothMAvV", 1},
    {"AEditMagnet"},
};

// The Edit list fills the window's Edit menu only.
constexpr TMenuLayout EditMenus[] = {{&TMenus::MEdit, EditMenu}};

// The spans view arrays of static storage, which matters because the command list keeps pointers
// to the rows.
TCommandGroup EditCommands() { return {EditRows, EditMenus}; }

// Null off shape pages, so every handler that goes through it does nothing there.
TScBase* TEditor::ShapeEditor() const { return CrPageKind().ShapePage() ? ScPage : nullptr; }

namespace {

// The editor's own chooser comes first, then one built on the mirror dialog when that dialog
// exists. With neither, every question is answered with -1.
TMirrorChooser ChooserOf(const TEditor& E) {
    if (E.MirrorChoose) return E.MirrorChoose;
    if (MirrorDlg) return MirrorChooser(*MirrorDlg);
    return [](const std::string&, int) { return -1; };
}

}  // namespace

// Undo and redo step once per idle pass, however fast the key repeats.
void AEditUndoExecute(TEditor& E) {
    // Once cleared, the flag turns away every further press until it is set again. The ring is
    // asked directly because the rule's answer may be stale.
    if (!E.isCanProc) return;
    E.isCanProc = false;
    if (UBufUndoCan(E.UBuf)) E.UndoStep(UBufUndo);
}

void AEditRedoExecute(TEditor& E) {
    if (!E.isCanProc) return;
    E.isCanProc = false;
    if (UBufRedoCan(E.UBuf)) E.UndoStep(UBufRedo);
}

// Type and size are read before the step so they can be compared after it. TxInitResized gets the
// old size, and the page is redrawn in every case.
void TEditor::UndoStep(void (*Step)(TUBuf&, TCS&)) {
    const TScType type = CS.ScType;
    const int maxI = CS.CPMaxI, maxJ = CS.CPMaxJ;
    Step(UBuf, CS);
    isMesh = true;
    // A state of another type or size needs its own tabs and labels; any
    // other state keeps the page the user is on.
    if (CS.ScType != type || CS.CPMaxI != maxI || CS.CPMaxJ != maxJ) ScTypeShow();
    TxInitResized(maxI, maxJ);
    EPageDisp1(true);
}

// The handler repeats the count check itself and updates only when the edit reports a change.
void AEditAlignExecute(TEditor& E, int Tag) {
    TScBase* sc = E.ShapeEditor();
    if (sc && E.CS.Count > 1 && sc->EditAlign(E.CS, Tag)) E.UpdateAll();
}

// Tag is +1 or -1, so with RotateDegreeF 5, Rotate+ passes 5 and Rotate- passes -5.
void AEditRotateExecute(TEditor& E, int Tag) {
    TScBase* sc = E.ShapeEditor();
    if (sc && E.CS.Count > 1 && sc->EditRotate(E.CS, Tag * Settings.RotateDegreeF)) E.UpdateAll();
}

// Works through EditPage, whatever page that is, and asks that page's Can again before it edits.
void AEditEqIntervalsExecute(TEditor& E) {
    if (E.EditPage && E.EditPage->EditEQLineCan(E.CS) && E.EditPage->EditEQLine(E.CS)) E.UpdateAll();
}

void AEditEqDistanceExecute(TEditor& E) {
    if (E.EditPage && E.EditPage->EditEQDistCan(E.CS) && E.EditPage->EditEQDist(E.CS)) E.UpdateAll();
}

// Unlike the two handlers above, works on the shape editor only.
void AEditEqCurvesExecute(TEditor& E) {
    TScBase* sc = E.ShapeEditor();
    if (sc && sc->EditEQCurvesCan(E.CS) && sc->EditEQCurves(E.CS)) E.UpdateAll();
}

void AEditSameWidthExecute(TEditor& E) {
    TScBase* sc = E.ShapeEditor();
    if (sc && sc->EditSameWidth(E.CS)) E.UpdateAll();
}

void AEditTwistExecute(TEditor& E, int Tag) {
    TScBase* sc = E.ShapeEditor();
    if (sc && sc->EditTwist(E.CS, Tag)) E.UpdateAll();
}

// The chooser is taken when the flip runs, inside the wrapper that clears the selection.
void AEditFlipHExecute(TEditor& E) {
    E.UpdateAllSelectionCleared([&E] { CSFlipHorizontal(E.CS, ChooserOf(E)); });
}

void AEditFlipVExecute(TEditor& E) {
    E.UpdateAllSelectionCleared([&E] { CSFlipVertical(E.CS, ChooserOf(E)); });
}

// The selection count is recomputed right after the grid changes.
void AEditMaximizeExecute(TEditor& E) {
    E.UpdateAllSelectionCleared([&E] {
        CSMaximize(E.CS);
        CSGetCount(E.CS);
    });
}

// The edit's result is not checked, so UpdateAll runs whenever a shape editor exists.
void AEditOptimizeExecute(TEditor& E) {
    TScBase* sc = E.ShapeEditor();
    if (!sc) return;
    sc->EditOptimaize(E.CS);
    E.UpdateAll();
}

void AEditMirrorHExecute(TEditor& E) {
    E.UpdateAllSelectionCleared([&E] { CSMirrorH(E.CS, ChooserOf(E)); });
}

void AEditMirrorVExecute(TEditor& E) {
    E.UpdateAllSelectionCleared([&E] { CSMirrorV(E.CS, ChooserOf(E)); });
}

void AEditOffsetExecute(TEditor& E) {
    E.UpdateAllSelectionCleared([&E] {
        // A fresh dialog each time: its lists follow the grid size.
        const std::unique_ptr<TOffsetDlg> dlg(OffsetDlg = new TOffsetDlg(&E.Frm));
        dlg->Execute(E.CS.ScType, E.CS.CPMaxI, E.CS.CPMaxJ);
        const int x = dlg->x, y = dlg->y;
        const bool r1 = dlg->r1, r2 = dlg->r2;
        OffsetDlg = nullptr;
        // A rotation choice takes precedence, and the x and y offset is then ignored.
        if (r1 || r2) {
            // The sizes from before the rotation are the ones TxInitResized receives.
            const int maxI = E.CS.CPMaxI, maxJ = E.CS.CPMaxJ;
            CSRotate(E.CS, r1, r2);
            // A quarter turn exchanges the grid's sides.
            E.ScTypeDisp();
            E.TxInitResized(maxI, maxJ);
        } else {
            CSOffset(E.CS, x, y);
        }
    });
}

void AEditInsideOutExecute(TEditor& E) {
    E.UpdateAllSelectionCleared([&E] { CSInsideOut(E.CS); });
}

// Tag 0 (Lock) sets the flag and Tag 1 (Unlock) clears it on the selection. Like the other lock
// and group edits, this uses UpdateLight rather than UpdateAll.
void AEditLockExecute(TEditor& E, int Tag) {
    RPSet(E.CS, E.CS.CPMaxI, E.CS.CPMaxJ, Tag == 0);
    E.UpdateLight();
}

// Clears the lock flags over the whole grid, whether points are selected or not.
void AEditUnlockAllExecute(TEditor& E) {
    SRPInit(E.CS.RP, E.CS.CPMaxI, E.CS.CPMaxJ, false);
    E.UpdateLight();
}

void AEditLockReverseExecute(TEditor& E) {
    SRPReverse(E.CS.RP, E.CS.CPMaxI, E.CS.CPMaxJ);
    E.UpdateLight();
}

// Tag 0 selects all points and Tag 1 selects none.
void AEditSelectAllExecute(TEditor& E, int Tag) { E.SelectAllNone(Tag == 0); }

// Without a shape page object nothing changes, not even the selection.
void AEditSelectReverseExecute(TEditor& E) {
    if (!E.ScPage) return;
    SRPReverse(E.CS.SP, E.CS.CPMaxI, E.CS.CPMaxJ);
    E.SelectionChanged();
}

void AEditGroupExecute(TEditor& E) {
    // A new group value from GPNew is handed to GPSet, so each Group call starts its own group.
    GPSet(E.CS, GPNew(E.CS));
    E.UpdateLight();
}

void AEditUngroupExecute(TEditor& E) {
    GPReset(E.CS);
    E.UpdateLight();
}

void AEditUngroupAllExecute(TEditor& E) {
    GPResetAll(E.CS);
    E.UpdateLight();
}

// Repeats the rule's conditions, no texture page and at least three points, and then needs an
// EditPage whose smoothing reports a change.
void AEditSmoothExecute(TEditor& E, int Tag) {
    if (!E.CrPageKind().Texture && E.CS.Count > 2 && E.EditPage && E.EditPage->EditSmooth(E.CS, Tag)) E.UpdateAll();
}

// The same pattern as smoothing, with the two-point rule of AEditMagnetUpdate.
void AEditMagnetExecute(TEditor& E) {
    if (!E.CrPageKind().Texture && E.CS.Count > 1 && E.EditPage && E.EditPage->EditMagnet(E.CS)) E.UpdateAll();
}

}  // namespace quorin
