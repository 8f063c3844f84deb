// The editor behind the main window: the shape and its undo ring, the pages
// and the current one, the idle flags, the named endings every edit goes
// through, and the command handlers, which are functions over this context.
// The window (Frm) gives the handlers its dialogs' parent and its widgets.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "file_dialogs.h"
#include "idle_flag.h"
#include "io_result.h"
#include "preview_mesh.h"
#include "ref_plane.h"
#include "shape_ops.h"
#include "uEditBase.h"
#include "undo_ring.h"

class QKeyEvent;
class QTimer;

namespace quorin {

class TMainFrm;
class TScBase;

// What the next idle pass redraws in the panes. Setting one arms the pass.
enum TRedraw : uint8_t {
    rdNone,
    rdDrag,      // the quick redraw of the current page during a drag
    rdFull,      // the current page and the point table
    rdAfterEdit  // the after-edit ending: a snapshot, an undo state, the page refreshed
};

// The page object behind a page kind and its shape editor; a page that is not
// part of the program has neither. Both come from the page table, where each
// page is registered by one row.
struct TPageObjects {
    TEditBase* Edit = nullptr;
    TScBase* Shape = nullptr;
};
TPageObjects PageObjects(TEPage Kind);
// The point table's page object, which the third pane shows beside any page.
TEditBase* PointTablePage();
// The tabs' page kinds of a stitching type, with the point table sharing the third pane.
TSPage TabTable(TScType ScType);

// The message of a failed save: the file's name, then why.
QString SaveFailedText(const QString& Name, const TIOResult& Result);

struct TEditor {
    TEditor(TMainFrm& Window, QTimer& IdleTimer);
    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    TMainFrm& Frm;
    // The program-wide shape record.
    TCS& CS;

    bool isFirst = true;
    TIdleFlag<bool> isTxPaint;
    TIdleFlag<TRedraw> isWhPaint;
    TIdleFlag<bool> isPanelPaint;
    TIdleFlag<bool> isMesh;
    bool isRendering = false;
    bool isScrollBarChange = true;
    bool isCanProc = true;
    TUBuf UBuf;
    // The working texture still comes from Settings.TxtrFile: loaded from it
    // or saved to it, with no grid texture drawn since. Only then does Divided
    // Save cut that file's picture rather than the working texture.
    bool isTxFromFile = false;
    // Page kind of each tab.
    TSPage SPage{pNone, pNone, pNone, pNone, pNone, pNone, pNone};
    int32_t StType = -1;
    int32_t TargetPrm = 0;
    TEPage CrPage = pNone;
    // The current page object and its shape editor; none until a page exists
    // for the current tab (the texture and point-table pages have no shape editor).
    TEditBase* EditPage = nullptr;
    TScBase* ScPage = nullptr;
    // The pane's picture as the page last left it: a page draws through a
    // cache of its last frame, which holds only on that picture, so a page
    // switched back to is given it and draws only what changed meanwhile.
    TEPage LeftPage = pNone;
    QImage LeftPicture;

    // Scratch mesh the idle pass builds and swaps into the preview.
    TMesh Mesh1;
    // The preview's reference plane as last placed.
    TPlane Plane1;
    bool Plane1Visible = false;
    // How often the idle pass rebuilt the preview mesh (the status of the
    // idle loop, read by tests and benchmarks).
    uint64_t MeshBuildCount = 0;

    // The command table: its actions, the context its state rules read and
    // the update pass, run after each idle pass, after each command and when
    // a menu is about to show.
    std::unique_ptr<TCommandList> Commands;
    // The dialogs as the commands last set them up; the open dialog keeps the
    // filter the user chose last.
    TOpenDlg OpenDialog1;
    TSaveDlg SaveDialog1;
    // Asks for the symmetry plane of Flip and Mirror; empty: MirrorDlg asks
    // (no plane is chosen without it).
    TMirrorChooser MirrorChoose;
    // Set while the window opens the command-line file: its messages wait in
    // HeldLoadErrors for the window, not under the splash, and so does the
    // message about plug-ins left out.
    bool isHoldingLoadErrors = false;
    QStringList HeldLoadErrors;

    // The idle pass and the pane redraws (editor_idle.cpp).
    void OnIdleHandler();
    // True while a dirty flag waits for the idle pass.
    bool IdleWorkPending() const;
    void Image1Update();
    void Image2Update();
    void ScrollBarSet();
    void ScrollBarUpdate();

    TCommandContext CommandContext() const;
    void ActionListUpdate();
    // A member of a family of commands (the section types, the plug-ins).
    QAction* CommandAdd(std::string_view Family, int Tag, const QString& Caption, const QIcon& Icon = {});

    // A new or loaded shape and its texture (editor_shape.cpp).
    void StInit(TScType ScType, int MaxI, int MaxJ);
    // Opens a file by its extension; false, with a message and nothing
    // changed, when it cannot be read.
    bool StLoad(const std::filesystem::path& FileName, int TypeHint);
    // Read fills a copy of the shape, which replaces the shape when it answers
    // true; otherwise nothing changes and the message names the file and the
    // reason Read gave.
    bool StLoadKept(const std::filesystem::path& FileName, const std::function<bool(TCS&, QString&)>& Read);
    // The message of a load that failed, over the window; one of the
    // command-line file waits until the window is first shown.
    void LoadErrorDlg(const QString& Text);
    void TxInit(bool ResetPlacement);
    // The grid texture again when the grid is no longer MaxI x MaxJ: a new
    // size gives the texture bitmaps new, blank pictures.
    void TxInitResized(int MaxI, int MaxJ);
    // A texture file as the new texture; false, with a message naming the
    // file and the texture, TxtrFile and status as they were, when it cannot be read.
    // Outcome, when given, ends that message on a line of its own: what the caller does instead.
    bool TxLoad(const std::filesystem::path& FileName, bool Redraw, const QString& Outcome = {});
    void TrackBarXYZSet(bool FromShape);
    void SpinBoxXYZChange(int Tag);

    // File > New after its dialog: a new shape as a new undo state, tab 0 current.
    void ShapeNew(TScType ScType, int MaxI, int MaxJ);
    // The open dialog starts at FileName when that file exists.
    void OpenDialog1FileNameSet(const std::string& FileName);
    // Opens a file as a new undo state and makes it the last shape file.
    void StLoadEx(const std::filesystem::path& FileName, int TypeHint);
    // Writes the shape in the format StType (the save dialog's filter index)
    // and makes the name written the last shape file.
    void StSave(const QString& FileName);
    // A drop on the middle pane: exactly one file is opened as a sphere map
    // or by its extension; true when it was.
    bool Layout3DragDrop(const QList<QUrl>& Urls);

    // Shows FileName as the target, placed at the origin at scale 1; false,
    // with a message naming the file and the target and panel as they were,
    // when it cannot be read.
    bool TargetOpen(const std::filesystem::path& FileName);
    // The radio button of tag Tag chose what the target boxes edit.
    void RbTargetXChange(int Tag);
    // The boxes show the transform TargetPrm chooses, with its range and step.
    void SbTargetSet();
    // Box Tag (0 X, 1 Y, 2 Z) moved the target.
    void SbTargetXYZChange(int Tag);

    // Loads the plug-ins and makes one Tools command of each, its tag the
    // plug-in index and its caption the plug-in's name.
    void PluginLoad();
    // One Section command per section type, with its icon.
    void SectionSubMenuAdd();

    // The columns of the current page's row in the page table.
    const TPageKind& CrPageKind() const { return PageKindOf(CrPage); }
    // The current shape editor, none on the texture and point-table pages.
    TScBase* ShapeEditor() const;
    // One step of the undo ring (UBufUndo or UBufRedo) and the window following the restored shape.
    void UndoStep(void (*Step)(TUBuf&, TCS&));

    // The endings of a command (editor_endings.cpp). Every command that
    // changes the shape or its point flags ends in exactly one of them; so do
    // the edit road's release, the point table, the controller-position panel
    // (ScBitmapUpdate and the window's ControllerPositionUpdate) and the
    // generators' runs (AfterRun).
    // The snapshot, the undo state and the mesh rebuild every edit ends with.
    void StoreEdit();
    // After-edit: StoreEdit, then the current page and its controls refreshed.
    void UpdateAll();
    // Light after-edit, for commands that only change point flags (lock,
    // group): an undo state without a snapshot, the mesh rebuild and a redraw.
    void UpdateLight();
    // Selection-cleared: the selection is cleared first, then Edit runs, then
    // the after-edit step.
    void UpdateAllSelectionCleared(const std::function<void()>& Edit);
    // Selection-changed: the points' selection flags changed and nothing else.
    // The count, the snapshot, an undo state, the texture's grid marks, the
    // current page's range and a redraw.
    void SelectionChanged();
    // After-run: a generator (the objects builder or a plug-in) wrote a new
    // shape. The current page's after-edit rules, the selection cleared when
    // asked (a modifier plug-in keeps it), the grid's derived values, the
    // texture, tabs and pages for the new shape, an undo state and the status
    // "Sculpted Prim:Plug-in Data".
    void AfterRun(bool ClearSelection);

    // The pages and tabs and the page-dependent controls (editor_pages.cpp).
    void CrPageSet(TEPage Kind);
    void ScTypeDisp();
    // A shape of another stitching type or grid size shown as File > New
    // leaves the window: its labels and tab set, the pages set up for its
    // grid, the first tab's page current.
    void ScTypeShow();
    void TabControl1Change();
    // Keeps the pane's picture for page From, and gives page To back the
    // picture it left, when that one has the pane's size and format.
    void PanePictureSwap(TEPage From, TEPage To);
    void EPageInit();
    void DispSet();
    void EPageCursorSet();
    void EPageDisp1(bool SetPivot);
    void SelectAllNone(bool Select);
    void CBLORSet();
    void GLDisp();

    // The edit road (mainfrm_road.cpp): the point table's edit ending, and a
    // key released anywhere in the window.
    void ScBitmapUpdate();
    void FormKeyUp(const QKeyEvent& e);
};

// Every menu's rows and menu lists, in menu-bar order (mainfrm_commands.cpp).
std::vector<TCommandGroup> CommandGroups();
// One menu's rows and lists each, from its menu's file.
TCommandGroup FileCommands();
TCommandGroup TextureCommands();
TCommandGroup TargetCommands();
TCommandGroup ToolsCommands();
TCommandGroup ViewCommands();
TCommandGroup SidesCommands();
TCommandGroup SectionCommands();
TCommandGroup HelpCommands();
TCommandGroup EditCommands();
TCommandGroup ShapeCommands();
TCommandGroup BitmapCommands();
TCommandGroup PopupCommands();

// The handlers that are run from elsewhere too: the sides dialog's buttons,
// the acceptance pass's undo and redo, and File > Setup, whose row is in the
// File menu. Every other handler is declared in its menu's file.
void AFileSetupExecute(TEditor& E);
void ASidesSelectAllExecute(TEditor& E);
void ASidesSelectNoneExecute(TEditor& E);
void ASidesSelectReverseExecute(TEditor& E);
void AEditUndoExecute(TEditor& E);
void AEditRedoExecute(TEditor& E);

}  // namespace quorin
