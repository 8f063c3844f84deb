// The View menu: zoom steps, grid snap, the texture's mesh overlay, the edit
// lines of the free-form page, symmetry, the level of detail and the shape
// editors' background pictures.
#include "commands.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QTabBar>
#include <filesystem>

#include "grid.h"
#include "message_boxes.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uEditLineDlg.h"
#include "uMainFrm.h"
#include "uScBase.h"

namespace quorin {

// The handlers the rows below run.
void AViewZoomExecute(TEditor& E, int Tag);
void AViewGridExecute(TEditor& E, int Tag);
void AViewDispMeshExecute(TEditor& E);
void AViewEditLineExecute(TEditor& E);
void AViewSymmetryExecute(TEditor& E, int Tag);
void AViewLODExecute(TEditor& E, int Tag);
void AViewBackgroundDispExecute(TEditor& E);
void AViewBackgroundLoadExecute(TEditor& E);

namespace {

// The row whose Tag equals the context's zoom is ticked. For example, a zoom of 4 ticks x4 only,
// and a zoom outside 2 to 8 ticks no row.
TCommandState AViewZoomUpdate(const TCommandContext& C, int Tag) {
    TCommandState s;
    s.Checked = C.Zoom == Tag;
    return s;
}

// The sweep page snaps to no grid: it shows None ticked whatever Grid holds.
TCommandState AViewGridUpdate(const TCommandContext& C, int Tag) {
    TCommandState s;
    // On other pages, the row whose Tag (0, 1, 4 or 8) equals Settings->Grid is ticked. A stored
    // Grid of any other value ticks none.
    s.Checked = KindOf(C).GridFixed ? Tag == 0 : C.Settings->Grid == Tag;
    return s;
}

TCommandState AViewDispMeshUpdate(const TCommandContext& C, int) {
    TCommandState s;
    // The tick follows the flag that AViewDispMeshExecute toggles.
    s.Checked = C.DispMesh;
    return s;
}

TCommandState AViewEditLineUpdate(const TCommandContext& C, int) {
    TCommandState s;
    // The row is hidden, not just disabled, on page kinds without edit lines.
    s.Visible = KindOf(C).EditLines;
    return s;
}

// Only the extrusion, torus bend and sweep pages have a symmetry rule.
TCommandState AViewSymmetryUpdate(const TCommandContext& C, int) {
    TCommandState s;
    // Hiding and disabling the submenu puts its rows out of reach. The stored SymmetryMode is kept
    // for the pages that use it.
    s.Visible = s.Enabled = KindOf(C).Symmetry;
    return s;
}

TCommandState AViewSymmetryXUpdate(const TCommandContext& C, int Tag) {
    TCommandState s;
    // Tags 0 to 4 match the symmetry modes in row order, from None to 4 Rotation.
    s.Checked = C.Settings->SymmetryMode == Tag;
    return s;
}

TCommandState AViewLODUpdate(const TCommandContext& C, int Tag) {
    TCommandState s;
    // The Far row's Tag is 4, so a ViewLevel of 4 ticks Far and a ViewLevel of 3 ticks no row.
    s.Checked = C.Settings->ViewLevel == Tag;
    return s;
}

TCommandState AViewBackgroundDispUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.HasShapeEditor;
    // Without a shape editor the row shows unticked, whatever isBitmap holds.
    s.Checked = C.HasShapeEditor && C.isBitmap;
    return s;
}

TCommandState AViewBackgroundLoadUpdate(const TCommandContext& C, int) {
    TCommandState s;
    // The handler returns early without ScPage as well, so the enable rule and the handler agree.
    s.Enabled = C.HasShapeEditor;
    return s;
}

// One handler serves each tick family; the rows differ only by Tag, and the handler receives the
// value that was picked.
constexpr auto Zoom = Run<&AViewZoomExecute>;
constexpr auto Grid = Run<&AViewGridExecute>;
constexpr auto Symmetry = Run<&AViewSymmetryExecute>;
constexpr auto LOD = Run<&AViewLODExecute>;
constexpr auto Check = TCommandKind::Check;

}  // namespace

// Submenu rows carry no handler. Their members follow them in ViewMenu, one level deeper.
constexpr TCommand ViewRows[] = {
    {.Name = "AViewZoom", .Caption = "Zoom", .Kind = TCommandKind::Submenu},
    {.Name = "AViewZoom2", .Caption = "x2", .Tag = 2, .Kind = Check, .Execute = Zoom, .State = AViewZoomUpdate},
    {.Name = "AViewZoom3", .Caption = "x3", .Tag = 3, .Kind = Check, .Execute = Zoom, .State = AViewZoomUpdate},
    {.Name = "AViewZoom4", .Caption = "x4", .Tag = 4, .Kind = Check, .Execute = Zoom, .State = AViewZoomUpdate},
    {.Name = "AViewZoom5", .Caption = "x5", .Tag = 5, .Kind = Check, .Execute = Zoom, .State = AViewZoomUpdate},
    {.Name = "AViewZoom6", .Caption = "x6", .Tag = 6, .Kind = Check, .Execute = Zoom, .State = AViewZoomUpdate},
    {.Name = "AViewZoom7", .Caption = "x7", .Tag = 7, .Kind = Check, .Execute = Zoom, .State = AViewZoomUpdate},
    {.Name = "AViewZoom8", .Caption = "x8", .Tag = 8, .Kind = Check, .Execute = Zoom, .State = AViewZoomUpdate},
    {.Name = "AViewGrid", .Caption = "Grid", .Kind = TCommandKind::Submenu},
    {.Name = "AViewGridNone", .Caption = "None", .Tag = 0, .Kind = Check, .Execute = Grid, .State = AViewGridUpdate},
    {.Name = "AViewGrid1", .Caption = "1", .Tag = 1, .Kind = Check, .Execute = Grid, .State = AViewGridUpdate},
    {.Name = "AViewGrid4", .Caption = "4", .Tag = 4, .Kind = Check, .Execute = Grid, .State = AViewGridUpdate},
    {.Name = "AViewGrid8", .Caption = "8", .Tag = 8, .Kind = Check, .Execute = Grid, .State = AViewGridUpdate},
    {.Name = "AViewDispMesh",
     .Caption = "Display Mesh",
     .Kind = Check,
     .Execute = Run<&AViewDispMeshExecute>,
     .State = AViewDispMeshUpdate},
    {.Name = "AViewEditLine",
     .Caption = "Edit Line ...",
     .Execute = Run<&AViewEditLineExecute>,
     .State = AViewEditLineUpdate},
    {.Name = "AViewSymmetry", .Caption = "Symmetry", .Kind = TCommandKind::Submenu, .State = AViewSymmetryUpdate},
    {.Name = "AViewSymmetryNone",
     .Caption = "None",
     .Tag = 0,
     .Kind = Check,
     .Execute = Symmetry,
     .State = AViewSymmetryXUpdate},
    {.Name = "AViewSymmetryMirror",
     .Caption = "Mirror",
     .Tag = 1,
     .Kind = Check,
     .Execute = Symmetry,
     .State = AViewSymmetryXUpdate},
    {.Name = "AViewSymmetryRotation",
     .Caption = "Rotation",
     .Tag = 2,
     .Kind = Check,
     .Execute = Symmetry,
     .State = AViewSymmetryXUpdate},
    {.Name = "AViewSymmetry4Mirror",
     .Caption = "4 Mirror",
     .Tag = 3,
     .Kind = Check,
     .Execute = Symmetry,
     .State = AViewSymmetryXUpdate},
    {.Name = "AViewSymmetry4Rotation",
     .Caption = "4 Rotation",
     .Tag = 4,
     .Kind = Check,
     .Execute = Symmetry,
     .State = AViewSymmetryXUpdate},
    {.Name = "AViewLOD", .Caption = "Level of Detail", .Kind = TCommandKind::Submenu},
    {.Name = "AViewLOD1", .Caption = "Near", .Tag = 1, .Kind = Check, .Execute = LOD, .State = AViewLODUpdate},
    {.Name = "AViewLOD2", .Caption = "Middle", .Tag = 2, .Kind = Check, .Execute = LOD, .State = AViewLODUpdate},
    {.Name = "AViewLOD3", .Caption = "Far", .Tag = 4, .Kind = Check, .Execute = LOD, .State = AViewLODUpdate},
    {.Name = "AViewBackgroundDisp",
     .Caption = "Display Background",
     .Kind = Check,
     .Execute = Run<&AViewBackgroundDispExecute>,
     .State = AViewBackgroundDispUpdate},
    {.Name = "AViewBackgroundLoad",
     .Caption = "Load Background...",
     .Execute = Run<&AViewBackgroundLoadExecute>,
     .State = AViewBackgroundLoadUpdate},
};

// An item with a second field of 1 sits one level in, under the Submenu row listed before it.
constexpr TMenuItem ViewMenu[] = {
    {"AViewZoom"},
    {"AViewZoom2", 1},
    {"AViewZoom3", 1},
    {"AViewZoom4", 1},
    {"AViewZoom5", 1},
    {"AViewZoom6", 1},
    {"AViewZoom7", 1},
    {"AViewZoom8", 1},
    {"AViewGrid"},
    {"AViewGridNone", 1},
    {"AViewGrid1", 1},
    {"AViewGrid4", 1},
    {"AViewGrid8", 1},
    {"AViewDispMesh"},
    {"AViewEditLine"},
    {"AViewSymmetry"},
    {"AViewSymmetryNone", 1},
    {"AViewSymmetryMirror", 1},
    {"AViewSymmetryRotation", 1},
    {"AViewSymmetry4Mirror", 1},
    {"AViewSymmetry4Rotation", 1},
    MenuSeparator,
    {"AViewLOD"},
    {"AViewLOD1", 1},
    {"AViewLOD2", 1},
    {"AViewLOD3", 1},
    MenuSeparator,
    {"AViewBackgroundDisp"},
    {"AViewBackgroundLoad"},
};

constexpr TMenuLayout ViewMenus[] = {{&TMenus::MView, ViewMenu}};

TCommandGroup ViewCommands() { return {ViewRows, ViewMenus}; }

void AViewZoomExecute(TEditor& E, int Tag) {
    // Without a current page object there is nothing to zoom.
    if (!E.EditPage) return;
    // The zoom is set absolutely to Tag rather than stepped, and rdFull then redraws the page and
    // the point table on the next idle pass.
    E.EditPage->ZoomAbs(Tag);
    E.isWhPaint = rdFull;
}

void AViewGridExecute(TEditor& E, int Tag) {
    // The sweep page has no grid snap to set.
    if (E.CrPageKind().GridFixed) return;
    // The setting is stored before Setup runs, so the shape editor reads the new snap.
    Settings.Grid = Tag;
    if (E.ScPage) E.ScPage->Setup(E.CS);
    E.Image1Update();
}

void AViewDispMeshExecute(TEditor& E) {
    // The flag is program-wide. The texture's grid bitmap is rebuilt so the mesh overlay appears
    // or disappears, and the texture pane is repainted on the next idle pass.
    DispMesh = !DispMesh;
    TxCtrlPBmpUpdate(E.CS);
    E.isTxPaint = true;
}

void AViewEditLineExecute(TEditor& E) {
    if (!EditLineDlg) return;
    // The after-edit ending follows the dialog, and the edit-level and edit-mode boxes are then
    // repainted.
    EditLineDlg->Execute(E.CS);
    E.UpdateAll();
    E.Frm.Controller.CbEv->update();
    E.Frm.Controller.CbRgMode->update();
}

void AViewSymmetryExecute(TEditor&, int Tag) {
    // The pages read it at their next edit; nothing on screen changes.
    Settings.SymmetryMode = Tag;
}

void AViewLODExecute(TEditor& E, int Tag) {
    Settings.ViewLevel = Tag;
    // The edit level follows the view level, so picking Far also sets EditLevel to 4. isMesh asks
    // the idle pass to rebuild the preview mesh.
    Settings.EditLevel = Settings.ViewLevel;
    E.isMesh = true;
    E.EPageDisp1(false);
}

void AViewBackgroundDispExecute(TEditor& E) {
    if (!E.ScPage) return;
    // It can only be switched on once a background is loaded.
    E.ScPage->isBitmap = !E.ScPage->isBitmap && E.ScPage->bkLoaded;
    E.EPageDisp1(false);
}

void AViewBackgroundLoadExecute(TEditor& E) {
    if (!E.ScPage) return;
    TOpenDlg dlg;
    std::error_code ec;
    // The error_code overload of is_regular_file keeps a missing or unreadable path from throwing;
    // the dialog then starts with no file.
    if (!Settings.BkgdFile.empty() && std::filesystem::is_regular_file(Settings.BkgdFile, ec))
        dlg.FileName = QString::fromStdString(Settings.BkgdFile);
    dlg.Filter = QStringLiteral("All File|*.jpg;*.png;*.bmp;*.gif;*.psd");
    dlg.FilterIndex = 1;
    // The title names the current tab by its caption.
    dlg.Title = QStringLiteral("Load ") + E.Frm.Middle.TabControl1->tabText(E.Frm.Middle.TabControl1->currentIndex()) +
                QStringLiteral(" Background Picture");
    if (!OpenFileDlg(&E.Frm, dlg)) return;
    const std::string name = dlg.FileName.toStdString();
    // A picture that cannot be read leaves the background as it was, and says so.
    if (QString why; !E.ScPage->ViewLoadBkImg(name, &why)) {
        ErrorDlg(&E.Frm, u'"' + QFileInfo(dlg.FileName).fileName() +
                             QStringLiteral("\" can't be loaded as Background Picture.\n") + why);
        return;
    }
    E.EPageDisp1(false);
    // The file is stored only after a successful load, so a failed pick leaves the last good
    // background as the next starting point.
    Settings.BkgdFile = name;
}

}  // namespace quorin
