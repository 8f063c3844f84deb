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
#include "editor.h"
#include "io_result.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QTabBar;
class QToolButton;
class QKeyEvent;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quorin {

class TPreview3D;
class TEditPane;
class TScBase;
class TPaneSplitter;
class TPaneHandle;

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

    // Left pane.
    QWidget* Layout1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenuBar* MenuBar1 = nullptr;
    QMenu* MTexture = nullptr;
    QMenu* MTarget = nullptr;
    TPreview3D* Viewport3D1 = nullptr;
    QWidget* UPanel1 = nullptr;
    QCheckBox* CBCubeDisp = nullptr;
    QCheckBox* CBPanelDisp = nullptr;
    QDoubleSpinBox* SpinBoxX = nullptr;
    QDoubleSpinBox* SpinBoxY = nullptr;
    QDoubleSpinBox* SpinBoxZ = nullptr;
    // The Target panel, disabled until a target is opened: the name label, the
    // choice of what the boxes edit (tags 0..2) and the boxes X, Y, Z.
    QGroupBox* GbTarget = nullptr;
    QLabel* LbTargetName = nullptr;
    QRadioButton* RbTarget0 = nullptr;
    QRadioButton* RbTarget1 = nullptr;
    QRadioButton* RbTarget2 = nullptr;
    QDoubleSpinBox* SbTargetX = nullptr;
    QDoubleSpinBox* SbTargetY = nullptr;
    QDoubleSpinBox* SbTargetZ = nullptr;

    // Panes and the handles between them.
    TPaneSplitter* Panes = nullptr;
    TPaneHandle* Splitter1 = nullptr;
    TPaneHandle* Splitter2 = nullptr;

    // Middle pane.
    QWidget* Layout3 = nullptr;
    QMenuBar* MenuBar2 = nullptr;
    QMenu* MFile = nullptr;
    QMenu* MEdit = nullptr;
    QMenu* MView = nullptr;
    QMenu* MShape = nullptr;
    QMenu* MSides = nullptr;
    QMenu* MSection = nullptr;
    QMenu* MTools = nullptr;
    QMenu* MBitmap = nullptr;
    QMenu* MHelp = nullptr;
    QTabBar* TabControl1 = nullptr;
    TEditPane* Image1 = nullptr;
    QScrollBar* ScrollBarH1 = nullptr;
    QScrollBar* ScrollBarW1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QWidget* UPanel3 = nullptr;
    QLabel* SBXY = nullptr;
    QComboBox* CBPenWidth = nullptr;
    QCheckBox* CBisSurface = nullptr;
    QCheckBox* CBisDispPalvenLine = nullptr;
    QWidget* LayoutBitmapCtl = nullptr;

    // Third pane.
    QWidget* Layout5 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QMenuBar* MenuBar3 = nullptr;
    QMenu* MBitmap3 = nullptr;
    TEditPane* Image2 = nullptr;
    QScrollBar* ScrollBarH2 = nullptr;
    QScrollBar* ScrollBarW2 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QWidget* UPanel5 = nullptr;

    QLabel* StatusbarLabel0 = nullptr;
    QLabel* StatusbarLabel1 = nullptr;
    QLabel* StatusbarLabel2 = nullptr;
    QLabel* StatusbarLabel3 = nullptr;

    // Every command's action (the command table's, family members included).
    QList<QAction*> ActionList1;

    // Maximises the window once, shortly after it first appeared.
    QTimer Timer1;
    // Runs the editor's OnIdleHandler once the queued events are handled; armed by the dirty flags.
    QTimer IdleTimer;

    // The editor behind the window: the shape, the pages, the idle flags and
    // the command handlers' context.
    TEditor Ed{*this, IdleTimer};
    bool isPanel3Disp = false;

    void FormResize();
    void LeftTabWidthSet(bool Open);
    void RightTabWidthSet();
    void Panel3Update();
    void Layout1Resize();
    void Layout3Resize();
    void Layout5Resize();

    // The actions of the File, Texture, Target, Tools and Setup commands.
    QAction* AFileNew = nullptr;
    QAction* AFileLoad = nullptr;
    QAction* AFileSaveLast = nullptr;
    QAction* AFileSave = nullptr;
    QAction* AFileExit = nullptr;
    QAction* ATextureReset = nullptr;
    QAction* ATextureLoad = nullptr;
    QAction* ATextureLoadLast = nullptr;
    QAction* ATextureSave = nullptr;
    QAction* ATextureDivSave = nullptr;
    QAction* ATextureDrawGrid = nullptr;
    QAction* ATextureProperty = nullptr;
    QAction* ATargetDisp = nullptr;
    QAction* ATargetOpen = nullptr;
    QAction* AToolsObjects = nullptr;
    QAction* AFileSetup = nullptr;

    // The bottom panel of the middle pane and the point-table controls
    // (mainfrm_panel.cpp, mainfrm_controller.cpp).

    // Controller-position panel: range-box coordinates in 1/128 units.
    QTabWidget* TcControllerPosition = nullptr;
    QDoubleSpinBox* SbCPPX = nullptr;
    QDoubleSpinBox* SbCPPY = nullptr;
    QDoubleSpinBox* SbCPSX0 = nullptr;
    QDoubleSpinBox* SbCPSY0 = nullptr;
    QDoubleSpinBox* SbCPSX1 = nullptr;
    QDoubleSpinBox* SbCPSY1 = nullptr;
    QDoubleSpinBox* SbCPRX = nullptr;
    QDoubleSpinBox* SbCPRY = nullptr;
    QDoubleSpinBox* SbCPRT = nullptr;
    QPushButton* BtCPRT = nullptr;
    // Side stepping; spBtnGLd lights while the current side is selected.
    QToolButton* spBtnGDn = nullptr;
    QToolButton* spBtnGLk = nullptr;
    QToolButton* spBtnGUp = nullptr;
    QWidget* spBtnGLd = nullptr;
    // The six view planes (tags 0..5), each with its highlight.
    std::array<QToolButton*, 6> SideBtn{};
    std::array<QWidget*, 6> SideBtnLight{};
    QLabel* LbEv = nullptr;
    QComboBox* CbEv = nullptr;
    QLabel* LbRgMode = nullptr;
    QComboBox* CbRgMode = nullptr;
    QToolButton* SbRgModeUpdate = nullptr;
    // Texture pens (tags 0..3) and the eraser, each with its highlight.
    std::array<QToolButton*, 4> SpBtnPen{};
    std::array<QWidget*, 4> SpBtnPenLight{};
    QToolButton* spBtnErase = nullptr;
    QWidget* spBtnEraseLight = nullptr;
    // Point-table controls: step size and the sculpt-map bytes of the one selected point.
    QDoubleSpinBox* SE1 = nullptr;
    QSpinBox* NEX1 = nullptr;
    QSpinBox* NEY1 = nullptr;
    QSpinBox* NEZ1 = nullptr;
    std::array<QToolButton*, 3> BtnXYZUp{};
    std::array<QToolButton*, 3> BtnXYZDn{};

    void TextureModeDisp();
    void IconColorsSet();
    void NEXYZSet();
    // The step box shows BitmapStep and the value boxes step by it.
    void BitmapStepShow();
    // After a value box or a value button moved the selection: an undo
    // state, the mesh and the page controls.
    void BitmapValueAfter();
    void ControllerPositionEnabled();
    void ControllerPositionValue();
    void ControllerPositionUpdate();

private:
    void CreateEditPanel();
    void CreateControllerPosition(QWidget* Parent);
    void CreateTargetPanel();
    void CreateBitmapCtl();
    void ConnectPanes();
    // The middle pane takes dropped files.
    void Layout3DropInit();
    void SideBtnClick(int Tag);
    void SpBtnPenClick(int Tag);
    void ControllerPositionBoxChange(QDoubleSpinBox* Box);
    void ControllerPositionRotate();
    // Feeds the held-key state and hands key releases to the editor's FormKeyUp.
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

    void CreateLeftPane();
    void CreateMiddlePane();
    void CreateThirdPane();
    void CreateStatusBar();
    // Shows Prefix and Name in a status label, Name elided in the middle when
    // the whole does not fit, with the whole text as the tool tip.
    static void StatusbarTextSet(QLabel* Label, const QString& Prefix, const QString& Name);
    void CreateMenus();
    void CreateCommands();
    void SetPaneWidth(QWidget* Pane, int Width);
    int ClientWidth() const;

    bool isDestroyed = false;

    // The editor writes the status bar through StatusbarTextSet.
    friend struct TEditor;
};

inline TMainFrm* MainFrm = nullptr;

}  // namespace quorin
