// The Edit menu: undo and redo, the shape editor's edits of the selection, the
// whole-shape operations, locks, selection, groups, smoothing and magnet.
#include "uMainFrm.h"

#include <QAction>
#include <QMenu>
#include <memory>
#include <string>

#include "uEditPane.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uMirrorDlg.h"
#include "uOffsetDlg.h"
#include "uScBase.h"
#include "uShapeOps.h"
#include "uTexture.h"
#include "uUndo.h"

namespace quorin {

namespace {

// Only Enabled is set; every other field keeps its TCommandState default.
TCommandState EnabledWhen(bool On) {
    TCommandState s;
    s.Enabled = On;
    return s;
}

// The texture page (pDraw) and the bitmap page (pBMP) are the two pages without a shape, the same
// test ShapeEditor makes.
bool ShapePage(const TCommandContext& C) { return C.CrPage != pDraw && C.CrPage != pBMP; }

// Reads the flag from the context; the execute handler checks UBufUndoCan again before stepping.
TCommandState AEditUndoUpdate(const TCommandContext& C, int) { return EnabledWhen(C.UndoCan); }
TCommandState AEditRedoUpdate(const TCommandContext& C, int) { return EnabledWhen(C.RedoCan); }
// The count rule: an edit of the selection needs two points and no texture page.
TCommandState AEditMagnetUpdate(const TCommandContext& C, int) { return EnabledWhen(C.CrPage != pDraw && C.Count > 1); }
// These rows read precomputed Can flags; the matching execute handlers test the Can call again
// before editing.
TCommandState AEditEqIntervalsUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditEQLineCan); }
TCommandState AEditEqDistanceUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditEQDistCan); }
TCommandState AEditEqCurvesUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditEQCurvesCan); }
// Shown only on the pVREN and pVRENTorus pages and enabled by its own flag.
TCommandState AEditSameWidthUpdate(const TCommandContext& C, int) {
    TCommandState s = EnabledWhen(C.Can.EditSameWidthCan);
    s.Visible = C.CrPage == pVREN || C.CrPage == pVRENTorus;
    return s;
}
TCommandState AEditTwistUpdate(const TCommandContext& C, int) { return EnabledWhen(C.Can.EditTwistCanV); }
// The two Twist items need both flags, while their submenu needs only EditTwistCanV.
TCommandState AEditTwist0Update(const TCommandContext& C, int) {
    return EnabledWhen(C.Can.EditTwistCanV && C.Can.EditTwistCanE);
}
// Whole-shape operations that need a shape page.
TCommandState AEditMaximizeUpdate(const TCommandContext& C, int) { return EnabledWhen(ShapePage(C)); }
TCommandState AEditOptimizeUpdate(const TCommandContext& C, int) {
    return EnabledWhen(ShapePage(C) && C.Can.EditOptimaizeCan);
}
// Sets only visibility and leaves Enabled at its default; the submenu and both mirror items use
// it, so all three vanish together on pDraw.
TCommandState AEditMirrorUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Visible = C.CrPage != pDraw;
    return s;
}
// The mirror captions name the half that is written and the half it is
// mirrored from, in grid labels of the current size.
QString Label(int i, int Max) { return QString::fromStdString(IntToMeshNo(i, Max)); }
TCommandState AEditMirrorHUpdate(const TCommandContext& C, int) {
    TCommandState s = AEditMirrorUpdate(C, 0);
    // The middle index and the one before it: CPMaxI 17 gives h 8, and the caption is built from
    // Label(8, 17) and Label(7, 17).
    const int h = (C.CPMaxI - 1) / 2;
    s.Caption = QStringLiteral("Mirror ") + Label(h, C.CPMaxI) + QStringLiteral("0-GG from 00-") +
                Label(h - 1, C.CPMaxI) + QStringLiteral("G...");
    return s;
}
TCommandState AEditMirrorVUpdate(const TCommandContext& C, int) {
    TCommandState s = AEditMirrorUpdate(C, 0);
    // The same middle index for J, with the labels in the second place of each pair.
    const int h = (C.CPMaxJ - 1) / 2;
    s.Caption = QStringLiteral("Mirror 0") + Label(h, C.CPMaxJ) + QStringLiteral("-GG from 00-G") +
                Label(h - 1, C.CPMaxJ) + QStringLiteral("...");
    return s;
}
// The smooth rule: a kernel needs three points and no texture page.
TCommandState AEditSmoothUpdate(const TCommandContext& C, int) { return EnabledWhen(C.CrPage != pDraw && C.Count > 2); }

}  // namespace

// Submenus without a command of their own are rows named after their menu.
constexpr TCommand EditRows[] = {
    {.Name = "AEditUndo",
     .Caption = "Undo",
     .ShortCut = "Ctrl+Z",
     .Execute = Run<&TMainFrm::AEditUndoExecute>,
     .State = AEditUndoUpdate},
    {.Name = "AEditRedo",
     .Caption = "Redo",
     .ShortCut = "Ctrl+Y",
     .Execute = Run<&TMainFrm::AEditRedoExecute>,
     .State = AEditRedoUpdate},
    {.Name = "MEditAlign", .Caption = "Align", .Kind = TCommandKind::Submenu},
    {.Name = "AEditAlignH",
     .Caption = "Horizontal Align",
     .ShortCut = "Ctrl+W",
     .Tag = 1,
     .Execute = Run<&TMainFrm::AEditAlignExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "AEditAlignV",
     .Caption = "Vertical Align",
     .ShortCut = "Ctrl+E",
     .Tag = 0,
     .Execute = Run<&TMainFrm::AEditAlignExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "MEditRotate", .Caption = "Rotate", .Kind = TCommandKind::Submenu},
    {.Name = "AEditRotate0",
     .Caption = "Rotate+",
     .ShortCut = "Ctrl+R",
     .Tag = 1,
     .Execute = Run<&TMainFrm::AEditRotateExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "AEditRotate1",
     .Caption = "Rotate-",
     .ShortCut = "Ctrl+T",
     .Tag = -1,
     .Execute = Run<&TMainFrm::AEditRotateExecute>,
     .State = AEditMagnetUpdate},
    {.Name = "AEditEqIntervals",
     .Caption = "Equal Intervals",
     .ShortCut = "Ctrl+D",
     .Execute = Run<&TMainFrm::AEditEqIntervalsExecute>,
     .State = AEditEqIntervalsUpdate},
    {.Name = "AEditEqDistance",
     .Caption = "Equal Distance",
     .ShortCut = "Ctrl+Shift+D",
     .Execute = Run<&TMainFrm::AEditEqDistanceExecute>,
     .State = AEditEqDistanceUpdate},
    {.Name = "AEditEqCurves",
     .Caption = "Equal Curves",
     .ShortCut = "Ctrl+Alt+D",
     .Execute = Run<&TMainFrm::AEditEqCurvesExecute>,
     .State = AEditEqCurvesUpdate},
    {.Name = "AEditSameWidth",
     .Caption = "Same Width",
     .Execute = Run<&TMainFrm::AEditSameWidthExecute>,
     .State = AEditSameWidthUpdate},
    {.Name = "AEditTwist", .Caption = "Twist", .Kind = TCommandKind::Submenu, .State = AEditTwistUpdate},
    {.Name = "AEditTwist0",
     .Caption = "Twist+",
     .Tag = 1,
     .Execute = Run<&TMainFrm::AEditTwistExecute>,
     .State = AEditTwist0Update},
    {.Name = "AEditTwist1",
     .Caption = "Twist-",
     .Tag = -1,
     .Execute = Run<&TMainFrm::AEditTwistExecute>,
     .State = AEditTwist0Update},
    {.Name = "MEditFlip", .Caption = "Flip", .Kind = TCommandKind::Submenu},
    {.Name = "AEditFlipH", .Caption = "Flip Horizontal ...", .Execute = Run<&TMainFrm::AEditFlipHExecute>},
    {.Name = "AEditFlipV", .Caption = "Flip Vertical ...", .Execute = Run<&TMainFrm::AEditFlipVExecute>},
    {.Name = "AEditMaximize",
     .Caption = "Maximize",
     .Execute = Run<&TMainFrm::AEditMaximizeExecute>,
     .State = AEditMaximizeUpdate},
    {.Name = "AEditOptimize",
     .Caption = "Optimize",
     .Execute = Run<&TMainFrm::AEditOptimizeExecute>,
     .State = AEditOptimizeUpdate},
    // Hidden with its items on the texture page, rather than left empty there.
    {.Name = "MEditMirror", .Caption = "Mirror", .Kind = TCommandKind::Submenu, .State = AEditMirrorUpdate},
    {.Name = "AEditMirrorH",
     .Caption = "Mirror 80-GG from 00-7G...",
     .Execute = Run<&TMainFrm::AEditMirrorHExecute>,
     .State = AEditMirrorHUpdate},
    {.Name = "AEditMirrorV",
     .Caption = "Mirror 08-GG from 00-G7...",
     .Execute = Run<&TMainFrm::AEditMirrorVExecute>,
     .State = AEditMirrorVUpdate},
    {.Name = "AEditOffset",
     .Caption = "Offset ...",
     .Execute = Run<&TMainFrm::AEditOffsetExecute>,
     .State = AEditMaximizeUpdate},
    {.Name = "AEditInsideOut",
     .Caption = "Inside Out",
     .Execute = Run<&TMainFrm::AEditInsideOutExecute>,
     .State = AEditMaximizeUpdate},
    {.Name = "MEditLock", .Caption = "Lock / Unlock", .Kind = TCommandKind::Submenu},
    {.Name = "AEditLock",
     .Caption = "Lock",
     .ShortCut = "Ctrl+L",
     .Tag = 0,
     .Execute = Run<&TMainFrm::AEditLockExecute>},
    {.Name = "AEditUnlock",
     .Caption = "Unlock",
     .ShortCut = "Ctrl+Shift+L",
     .Tag = 1,
     .Execute = Run<&TMainFrm::AEditLockExecute>},
    {.Name = "AEditUnlockAll", .Caption = "Unlock All", .Execute = Run<&TMainFrm::AEditUnlockAllExecute>},
    {.Name = "AEditLockReverse", .Caption = "Reverse", .Execute = Run<&TMainFrm::AEditLockReverseExecute>},
    {.Name = "MEditSelect", .Caption = "Select", .Kind = TCommandKind::Submenu},
    {.Name = "AEditSelectAll",
     .Caption = "Select All",
     .ShortCut = "Ctrl+A",
     .Tag = 0,
     .Execute = Run<&TMainFrm::AEditSelectAllExecute>},
    {.Name = "AEditSelectNone",
     .Caption = "None",
     .ShortCut = "Ctrl+N",
     .Tag = 1,
     .Execute = Run<&TMainFrm::AEditSelectAllExecute>},
    {.Name = "AEditSelectReverse", .Caption = "Reverse", .Execute = Run<&TMainFrm::AEditSelectReverseExecute>},
    {.Name = "MEditGroup", .Caption = "Grouping", .Kind = TCommandKind::Submenu},
    {.Name = "AEditGroup", .Caption = "Group", .Execute = Run<&TMainFrm::AEditGroupExecute>},
    {.Name = "AEditUngroup", .Caption = "Ungroup", .Execute = Run<&TMainFrm::AEditUngroupExecute>},
    {.Name = "AEditUngroupAll", .Caption = "Ungroup All", .Execute = Run<&TMainFrm::AEditUngroupAllExecute>},
    {.Name = "AEditSmooth", .Caption = "Smooth", .Kind = TCommandKind::Submenu, .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothGauss",
     .Caption = "Gauss Smooth",
     .ShortCut = "Ctrl+F",
     .Tag = 0,
     .Execute = Run<&TMainFrm::AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothMAv",
     .Caption = "Moving Average",
     .ShortCut = "Ctrl+Shift+F",
     .Tag = 1,
     .Execute = Run<&TMainFrm::AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothMAvH",
     .Caption = "Horizontal Moving Average",
     .Tag = 2,
     .Execute = Run<&TMainFrm::AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditSmoothMAvV",
     .Caption = "Vertical Moving Average",
     .Tag = 3,
     .Execute = Run<&TMainFrm::AEditSmoothExecute>,
     .State = AEditSmoothUpdate},
    {.Name = "AEditMagnet",
     .Caption = "Magnet",
     .ShortCut = "Ctrl+B",
     .Execute = Run<&TMainFrm::AEditMagnetExecute>,
     .State = AEditMagnetUpdate},
};

// The items in menu order; each submenu row is followed by the rows marked 1 that sit under it.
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

constexpr TMenuLayout EditMenus[] = {{&TMenus::MEdit, EditMenu}};

TCommandGroup TMainFrm::EditCommands() { return {EditRows, EditMenus}; }

// Null on the texture and bitmap pages, so every command below that edits through it does nothing
// there.
TScBase* TMainFrm::ShapeEditor() const { return CrPage == pDraw || CrPage == pBMP ? nullptr : ScPage; }

namespace {

// MirrorChoose set on the frame comes first, then MirrorDlg; with neither, every question is
// answered with -1.
TMirrorChooser ChooserOf(const TMainFrm& Frm) {
    if (Frm.MirrorChoose) return Frm.MirrorChoose;
    if (MirrorDlg) return MirrorChooser(*MirrorDlg);
    return [](const std::string&, int) { return -1; };
}

}  // namespace

// Undo and redo step once per idle pass, however fast the key repeats.
void TMainFrm::AEditUndoExecute() {
    if (!isCanProc) return;
    // The gate is closed here, and later presses return at once until isCanProc is true again.
    isCanProc = false;
    // The buffer is checked again, so a stale enabled state cannot step past its end.
    if (UBufUndoCan(UBuf)) UndoStep(UBufUndo);
}

void TMainFrm::AEditRedoExecute() {
    if (!isCanProc) return;
    isCanProc = false;
    if (UBufRedoCan(UBuf)) UndoStep(UBufRedo);
}

void TMainFrm::UndoStep(void (*Step)(TUBuf&, TCS&)) {
    // Type and grid size are recorded before the step, so the comparison below can see what the
    // step changed.
    const TScType type = CS.ScType;
    const int maxI = CS.CPMaxI, maxJ = CS.CPMaxJ;
    Step(UBuf, CS);
    isMesh = true;
    // A state of another type or size needs its own tabs and labels; any
    // other state keeps the page the user is on.
    if (CS.ScType != type || CS.CPMaxI != maxI || CS.CPMaxJ != maxJ) ScTypeShow();
    // The page is redisplayed whether or not the tabs were rebuilt.
    EPageDisp1(true);
}

void TMainFrm::AEditAlignExecute(int Tag) {
    TScBase* sc = ShapeEditor();
    // UpdateAll runs only when EditAlign reports a change.
    if (sc && CS.Count > 1 && sc->EditAlign(CS, Tag)) UpdateAll();
}

void TMainFrm::AEditRotateExecute(int Tag) {
    TScBase* sc = ShapeEditor();
    // Tag gives the direction: with RotateDegreeF 15, Rotate- turns by -15.
    if (sc && CS.Count > 1 && sc->EditRotate(CS, Tag * Settings.RotateDegreeF)) UpdateAll();
}

void TMainFrm::AEditEqIntervalsExecute() {
    // Works through EditPage, which can be the bitmap table as well as a shape page.
    if (EditPage && EditPage->EditEQLineCan(CS) && EditPage->EditEQLine(CS)) UpdateAll();
}

void TMainFrm::AEditEqDistanceExecute() {
    if (EditPage && EditPage->EditEQDistCan(CS) && EditPage->EditEQDist(CS)) UpdateAll();
}

void TMainFrm::AEditEqCurvesExecute() {
    TScBase* sc = ShapeEditor();
    if (sc && sc->EditEQCurvesCan(CS) && sc->EditEQCurves(CS)) UpdateAll();
}

void TMainFrm::AEditSameWidthExecute() {
    TScBase* sc = ShapeEditor();
    if (sc && sc->EditSameWidth(CS)) UpdateAll();
}

void TMainFrm::AEditTwistExecute(int Tag) {
    TScBase* sc = ShapeEditor();
    if (sc && sc->EditTwist(CS, Tag)) UpdateAll();
}

void TMainFrm::AEditFlipHExecute() {
    // The chooser is fetched when the flip runs, so the current MirrorChoose or MirrorDlg answers.
    UpdateAllSelectionCleared([this] { CSFlipHorizontal(CS, ChooserOf(*this)); });
}

void TMainFrm::AEditFlipVExecute() {
    UpdateAllSelectionCleared([this] { CSFlipVertical(CS, ChooserOf(*this)); });
}

void TMainFrm::AEditMaximizeExecute() {
    UpdateAllSelectionCleared([this] {
        CSMaximize(CS);
        // The count is recomputed after maximizing, since the shape changed.
        CSGetCount(CS);
    });
}

void TMainFrm::AEditOptimizeExecute() {
    TScBase* sc = ShapeEditor();
    if (!sc) return;
    // No result is tested here, so UpdateAll always follows an optimize.
    sc->EditOptimaize(CS);
    UpdateAll();
}

void TMainFrm::AEditMirrorHExecute() {
    UpdateAllSelectionCleared([this] { CSMirrorH(CS, ChooserOf(*this)); });
}

void TMainFrm::AEditMirrorVExecute() {
    UpdateAllSelectionCleared([this] { CSMirrorV(CS, ChooserOf(*this)); });
}

void TMainFrm::AEditOffsetExecute() {
    UpdateAllSelectionCleared([this] {
        // A fresh dialog each time: its lists follow the grid size.
        const std::unique_ptr<TOffsetDlg> dlg(OffsetDlg = new TOffsetDlg(this));
        dlg->Execute(CS.ScType, CS.CPMaxI, CS.CPMaxJ);
        // The results are copied out before OffsetDlg is cleared and the dialog deleted at the end
        // of the lambda.
        const int x = dlg->x, y = dlg->y;
        const bool r1 = dlg->r1, r2 = dlg->r2;
        // The global points at the dialog only while it runs, and is cleared before the unique_ptr
        // deletes it.
        OffsetDlg = nullptr;
        // A rotation takes precedence: when r1 or r2 is set, x and y are ignored.
        if (r1 || r2) {
            CSRotate(CS, r1, r2);
            // A quarter turn exchanges the grid's sides.
            ScTypeDisp();
        } else {
            CSOffset(CS, x, y);
        }
    });
}

void TMainFrm::AEditInsideOutExecute() {
    UpdateAllSelectionCleared([this] { CSInsideOut(CS); });
}

void TMainFrm::AEditLockExecute(int Tag) {
    // Tag 0 locks and Tag 1 unlocks; a lock change needs only the lighter update.
    RPSet(CS, CS.CPMaxI, CS.CPMaxJ, Tag == 0);
    UpdateLight();
}

void TMainFrm::AEditUnlockAllExecute() {
    // Clears the lock flag of every point of the current grid.
    SRPInit(CS.RP, CS.CPMaxI, CS.CPMaxJ, false);
    UpdateLight();
}

void TMainFrm::AEditLockReverseExecute() {
    SRPReverse(CS.RP, CS.CPMaxI, CS.CPMaxJ);
    UpdateLight();
}

void TMainFrm::AEditSelectAllExecute(int Tag) { SelectAllNone(Tag == 0); }

void TMainFrm::AEditSelectReverseExecute() {
    // Without a shape editor page, the inversion is skipped entirely.
    if (!ScPage) return;
    SRPReverse(CS.SP, CS.CPMaxI, CS.CPMaxJ);
    // The count follows the inversion at once: the rules, the value boxes,
    // the range box and the undo state all read it.
    CSGetCount(CS);
    // The backup and the undo entry are taken after the count is recomputed, so the stored state
    // carries the new count.
    CSBackup(CS);
    UBufSet(UBuf, CS);
    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
    ScPage->RgSet(CS, true);
    Image1Update();
}

void TMainFrm::AEditGroupExecute() {
    // The group number from GPNew goes straight to GPSet.
    GPSet(CS, GPNew(CS));
    UpdateLight();
}

void TMainFrm::AEditUngroupExecute() {
    GPReset(CS);
    UpdateLight();
}

void TMainFrm::AEditUngroupAllExecute() {
    GPResetAll(CS);
    UpdateLight();
}

void TMainFrm::AEditSmoothExecute(int Tag) {
    // The same rule as AEditSmoothUpdate, tested again because a shortcut can arrive before the
    // states are refreshed.
    if (CrPage != pDraw && CS.Count > 2 && EditPage && EditPage->EditSmooth(CS, Tag)) UpdateAll();
}

void TMainFrm::AEditMagnetExecute() {
    // Magnet needs at least two points and, like smoothing, redraws only when EditMagnet reports a
    // change.
    if (CrPage != pDraw && CS.Count > 1 && EditPage && EditPage->EditMagnet(CS)) UpdateAll();
}

}  // namespace quorin
