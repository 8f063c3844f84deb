// The editor's main window: the 3D preview on the left, the edit pane in the
// middle, the point table on the right when enabled, the status bar and the
// menus. Input handlers only set dirty flags; the idle pass rebuilds the
// preview mesh, pushes the texture, places the reference plane and redraws
// the panes once the queued input has been handled.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "commands.h"
#include "controller_panel.h"
#include "io_result.h"
#include "left_pane.h"
#include "menus.h"
#include "middle_pane.h"
#include "pane_split.h"
#include "pen_buttons.h"
#include "point_table_controls.h"
#include "ref_plane.h"
#include "status_bar.h"
#include "target_panel.h"
#include "third_pane.h"
#include "uEditBase.h"
#include "uFileDlg.h"
#include "uIdleFlag.h"
#include "uMesh.h"
#include "uShapeOps.h"
#include "uUndo.h"

class QAction;
class QKeyEvent;

namespace quorin {

class TScBase;

// The widths the left and the third pane open to; -1: a third of the window.
inline float LeftPaneWidth = -1.0f;
inline float RightPaneWidth = -1.0f;

// The pen widths offered on the texture page, in pixels.
inline constexpr std::array<float, 7> PenWidthTable{1, 3, 5, 10, 20, 25, 30};

class TMainFrm : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int MinClientWidth = 1024;
    static constexpr int MinClientHeight = 660;

    // Arguments: the command line; the first argument after the program names a file to open.
    explicit TMainFrm(const QStringList& Arguments = QCoreApplication::arguments(), QWidget* parent = nullptr);
    ~TMainFrm() override;

    // The window's widgets, grouped by where they sit.
    TLeftPane Left;
    TTargetPanel Target;
    TPaneSplit Split;
    TMiddlePane Middle;
    TThirdPane Third;
    TStatusBar Status;
    TControllerPanel Controller;
    TPenButtons Pens;
    TPointTableControls PointTable;
    TMenus Menus;

    // Maximises the window once, shortly after it first appeared.
    QTimer Timer1;
    // Runs OnIdleHandler once the queued events are handled; armed by the dirty flags.
    QTimer IdleTimer;

    bool isFirst = true;
    TIdleFlag<bool> isTxPaint{IdleTimer, false};
    // Pending 2D redraw: 0 none, 1 quick redraw during a drag, 2 full redraw,
    // 3 the common after-edit step, any other value the point-table pane.
    TIdleFlag<int32_t> isWhPaint{IdleTimer, 0};
    TIdleFlag<bool> isPanelPaint{IdleTimer, true};
    TUBuf UBuf;
    // Page kind of each tab.
    TSPage SPage{pNone, pNone, pNone, pNone, pNone, pNone, pNone};
    int32_t StType = -1;
    int32_t TargetPrm = 0;
    TEPage CrPage = pNone;
    // The current page object and its shape editor; none until a page exists
    // for the current tab (the texture and point-table pages have no shape editor).
    TEditBase* EditPage = nullptr;
    TScBase* ScPage = nullptr;
    TIdleFlag<bool> isMesh{IdleTimer, false};
    bool isPanel3Disp = false;
    bool isRendering = false;
    bool isScrollBarChange = true;
    bool isCanProc = true;

    // Scratch mesh the idle pass builds and swaps into the preview.
    TMesh Mesh1;
    // The preview's reference plane as last placed.
    TPlane Plane1;
    bool Plane1Visible = false;

    // How often the idle pass rebuilt the preview mesh (the status of the
    // idle loop, read by tests and benchmarks).
    uint64_t MeshBuildCount = 0;

    void OnIdleHandler();
    // True while a dirty flag waits for the idle pass.
    bool IdleWorkPending() const;

    void FormResize();
    void LeftTabWidthSet(bool Open);
    void RightTabWidthSet();
    void Panel3Update();

    void Image1Update();
    void Image2Update();
    void ScrollBarSet();
    void ScrollBarUpdate();

    void TrackBarXYZSet(bool FromShape);
    void SpinBoxXYZChange(int Tag);

    // The command table (mainfrm_commands.cpp): its actions, the context its
    // state rules read and the update pass, run after each idle pass, after
    // each command and when a menu is about to show.
    std::unique_ptr<TCommandList> Commands;
    // Every menu's rows and menu lists, in menu-bar order.
    static std::vector<TCommandGroup> CommandGroups();
    TCommandContext CommandContext() const;
    void ActionListUpdate();
    // A member of a family of commands (the section types, the plug-ins).
    QAction* CommandAdd(std::string_view Family, int Tag, const QString& Caption, const QIcon& Icon = {});

    // The File menu, the open and save dialogs and files dropped on the middle
    // pane (mainfrm_cmd_file.cpp).
    static TCommandGroup FileCommands();
    // The dialogs as the commands last set them up; the open dialog keeps the
    // filter the user chose last.
    TOpenDlg OpenDialog1;
    TSaveDlg SaveDialog1;
    void AFileNewExecute();
    // File > New after its dialog: a new shape as a new undo state, tab 0 current.
    void ShapeNew(TScType ScType, int MaxI, int MaxJ);
    void AFileLoadExecute();
    void AFileSaveLastExecute();
    void AFileSaveExecute();
    void AFileExitExecute();
    // The open dialog starts at FileName when that file exists.
    void OpenDialog1FileNameSet(const std::string& FileName);
    // Opens a file as a new undo state and makes it the last shape file.
    void StLoadEx(const std::filesystem::path& FileName, int TypeHint);
    // Writes the shape in the format StType (the save dialog's filter index)
    // and makes the name written the last shape file.
    void StSave(const QString& FileName);
    // The message of a failed save: the file's name, then why.
    static QString SaveFailedText(const QString& Name, const TIOResult& Result);
    // A drop on the middle pane: exactly one file is opened as a sphere map
    // or by its extension; true when it was.
    bool Layout3DragDrop(const QList<QUrl>& Urls);
    // The middle pane takes dropped files.
    void Layout3DropInit();

    // The Texture menu of the left pane (mainfrm_cmd_texture.cpp).
    static TCommandGroup TextureCommands();
    void ATextureResetExecute();
    void ATextureLoadExecute();
    void ATextureLoadLastExecute();
    void ATextureSaveExecute();
    void ATextureDivSaveExecute();
    void ATextureDrawGridExecute();
    void ATexturePropertyExecute();

    // The Target menu and panel (mainfrm_cmd_target.cpp): a reference model in
    // the preview, placed by the panel's boxes; the shape never changes by it.
    static TCommandGroup TargetCommands();
    void ATargetDispExecute();
    void ATargetOpenExecute();
    // Shows FileName as the target, placed at the origin at scale 1; false,
    // with a message naming the file and the target and panel as they were,
    // when it cannot be read.
    bool TargetOpen(const std::filesystem::path& FileName);
    // The radio button of tag Tag chose what the boxes edit.
    void RbTargetXChange(int Tag);
    // The boxes show the transform TargetPrm chooses, with its range and step.
    void SbTargetSet();
    // Box Tag (0 X, 1 Y, 2 Z) moved the target.
    void SbTargetXYZChange(int Tag);

    // The Tools menu (mainfrm_cmd_tools.cpp): the objects builder, then one
    // command per plug-in; all enabled on the free-form page only.
    static TCommandGroup ToolsCommands();
    void AToolsObjectsExecute();
    // Loads the plug-ins and makes one Tools command of each, its tag the
    // plug-in index and its caption the plug-in's name.
    void PluginLoad();
    // The plug-in Tag's parameter dialog, then its run; a refused result
    // leaves the shape and the undo ring as they were.
    void PluginExecute(int Tag);

    // File > Setup (mainfrm_setup.cpp): the setup dialog, then the settings
    // applied; a changed tab layout offers to close the editor.
    void AFileSetupExecute();

    // The View menu (mainfrm_cmd_view.cpp): zoom, grid snap, the texture's
    // mesh overlay, edit lines, symmetry, level of detail and backgrounds.
    static TCommandGroup ViewCommands();
    void AViewZoomExecute(int Tag);
    void AViewGridExecute(int Tag);
    void AViewDispMeshExecute();
    void AViewEditLineExecute();
    void AViewSymmetryExecute(int Tag);
    void AViewLODExecute(int Tag);
    void AViewBackgroundDispExecute();
    void AViewBackgroundLoadExecute();

    // The Sides menu (mainfrm_cmd_sides.cpp), also run by the sides dialog's buttons.
    static TCommandGroup SidesCommands();
    void ASidesSelectAllExecute();
    void ASidesSelectNoneExecute();
    void ASidesSelectReverseExecute();
    void ASidesEvExecute(int Tag);
    void ASidesCustomExecute();
    void ASidesFolderExecute();

    // The Section menu (mainfrm_cmd_section.cpp): one command per section
    // type, made at start-up with its icon.
    static TCommandGroup SectionCommands();
    void SectionSubMenuAdd();
    void VrenTypeXExecute(int Tag);

    // The Help menu (mainfrm_cmd_help.cpp).
    static TCommandGroup HelpCommands();
    void AHelpAboutExecute();

    // The Edit, Shape and Bitmap menus and the two pop-up menus
    // (mainfrm_cmd_edit.cpp, mainfrm_cmd_shape.cpp, mainfrm_cmd_bitmap.cpp,
    // mainfrm_cmd_popup.cpp). Handlers that serve a family read the variant
    // from the tag.
    static TCommandGroup EditCommands();
    static TCommandGroup ShapeCommands();
    static TCommandGroup BitmapCommands();
    static TCommandGroup PopupCommands();
    // Asks for the symmetry plane of Flip and Mirror; empty: MirrorDlg asks
    // (no plane is chosen without it).
    TMirrorChooser MirrorChoose;
    // The current shape editor, none on the texture and point-table pages.
    TScBase* ShapeEditor() const;
    void AEditUndoExecute();
    void AEditRedoExecute();
    // One step of the undo ring (UBufUndo or UBufRedo) and the window following the restored shape.
    void UndoStep(void (*Step)(TUBuf&, TCS&));
    void AEditAlignExecute(int Tag);
    void AEditRotateExecute(int Tag);
    void AEditEqIntervalsExecute();
    void AEditEqDistanceExecute();
    void AEditEqCurvesExecute();
    void AEditSameWidthExecute();
    void AEditTwistExecute(int Tag);
    void AEditFlipHExecute();
    void AEditFlipVExecute();
    void AEditMaximizeExecute();
    void AEditOptimizeExecute();
    void AEditMirrorHExecute();
    void AEditMirrorVExecute();
    void AEditOffsetExecute();
    void AEditInsideOutExecute();
    void AEditLockExecute(int Tag);
    void AEditUnlockAllExecute();
    void AEditLockReverseExecute();
    void AEditSelectAllExecute(int Tag);
    void AEditSelectReverseExecute();
    void AEditGroupExecute();
    void AEditUngroupExecute();
    void AEditUngroupAllExecute();
    void AEditSmoothExecute(int Tag);
    void AEditMagnetExecute();
    // Section presets (tags 0, 3..8) and profile presets (tags 0..5).
    void AShapeSectionExecute(int Tag);
    void AShapeProfileExecute(int Tag);
    void AShapeCrystallizedExecute();
    void ABitmapCopyExecute();
    void AbitmapPasteExecute();
    void ABitmapEqIntervalsExecute();
    void ABitmapEqDistanceExecute();
    void ABitmapSmoothExecute(int Tag);
    void ABitmapMagnetExecute();
    void APopupResetPositionExecute();
    void APopupResetZoomExecute();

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
    // A texture file as the new texture; false, with a message naming the
    // file and the texture, TxtrFile and status as they were, when it cannot be read.
    bool TxLoad(const std::filesystem::path& FileName, bool Redraw);
    void EPageDisp1(bool SetPivot);

    // The endings of a command (mainfrm_endings.cpp). Every command that
    // changes the shape or its point flags ends in exactly one of them; so do
    // the edit road's release, the point table, the controller-position panel
    // (ScBitmapUpdate and ControllerPositionUpdate, with their controls below)
    // and the generators' runs (AfterRun).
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
    // After-run: a generator (the objects builder or a plug-in) wrote a new
    // shape. The current page's after-edit rules, the selection cleared when
    // asked (a modifier plug-in keeps it), the grid's derived values, the
    // texture, tabs and pages for the new shape, an undo state and the status
    // "Sculpted Prim:Plug-in Data".
    void AfterRun(bool ClearSelection);

    // The edit road, the pages and tabs, the bottom panel of the middle pane
    // and the point-table controls (mainfrm_pages.cpp, mainfrm_road.cpp,
    // mainfrm_panel.cpp, mainfrm_controller.cpp).

    // The page object behind a page kind and its shape editor; a page that is
    // not part of the program has neither. Both come from the page table in
    // mainfrm_pages.cpp, where each page is registered by one row.
    struct TPageObjects {
        TEditBase* Edit = nullptr;
        TScBase* Shape = nullptr;
    };
    static TPageObjects PageObjects(TEPage Kind);
    // The tabs' page kinds of a stitching type, with the point table sharing the third pane.
    static TSPage TabTable(TScType ScType);

    void CrPageSet(TEPage Kind);
    void ScTypeDisp();
    // A shape of another stitching type or grid size shown as File > New
    // leaves the window: its labels and tab set, the pages set up for its
    // grid, the first tab's page current.
    void ScTypeShow();
    void TabControl1Change();
    void EPageInit();
    void DispSet();
    void EPageCursorSet();
    void SelectAllNone(bool Select);
    void CBLORSet();
    void GLDisp();
    void TextureModeDisp();
    void IconColorsSet();
    void NEXYZSet();
    void ScBitmapUpdate();
    // After a value box or a value button moved the selection: an undo
    // state, the mesh and the page controls.
    void BitmapValueAfter();
    void ControllerPositionEnabled();
    void ControllerPositionValue();
    void ControllerPositionUpdate();
    // A key released anywhere in the window.
    void FormKeyUp(const QKeyEvent& e);

private:
    // The panels' signals to the window's handlers.
    void ConnectLeftPane();
    void ConnectMiddlePane();
    void ConnectThirdPane();
    void ConnectEditPanel();
    void ConnectControllerPosition();
    void ConnectPanes();
    // Feeds the held-key state and hands key releases to FormKeyUp.
    QObject* KeyWatch = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void FormCreate(const QStringList& Arguments);
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormDestroy();
    void Timer1Timer();

    void CreateCommands();
    void SetPaneWidth(QWidget* Pane, int Width);
    int ClientWidth() const;

    bool isDestroyed = false;
    // Set while FormCreate opens the command-line file: its messages wait in
    // HeldLoadErrors for the window, not under the splash.
    bool isHoldingLoadErrors = false;
    QStringList HeldLoadErrors;
};

inline TMainFrm* MainFrm = nullptr;

}  // namespace quorin
