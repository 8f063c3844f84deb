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
#include "editor.h"
#include "io_result.h"
#include "left_pane.h"
#include "menus.h"
#include "middle_pane.h"
#include "pane_split.h"
#include "pen_buttons.h"
#include "point_table_controls.h"
#include "status_bar.h"
#include "target_panel.h"
#include "third_pane.h"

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

    // The bottom panel of the middle pane and the point-table controls
    // (mainfrm_panel.cpp, mainfrm_controller.cpp).
    void TextureModeDisp();
    void IconColorsSet();
    void NEXYZSet();
    // After a value box or a value button moved the selection: an undo
    // state, the mesh and the page controls.
    void BitmapValueAfter();
    void ControllerPositionEnabled();
    void ControllerPositionValue();
    void ControllerPositionUpdate();

private:
    // The panels' signals to the window's handlers.
    void ConnectLeftPane();
    void ConnectMiddlePane();
    void ConnectThirdPane();
    void ConnectEditPanel();
    void ConnectControllerPosition();
    void ConnectPanes();
    // The middle pane takes dropped files.
    void Layout3DropInit();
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

    void CreateCommands();
    void SetPaneWidth(QWidget* Pane, int Width);
    int ClientWidth() const;

    bool isDestroyed = false;
};

inline TMainFrm* MainFrm = nullptr;

}  // namespace quorin
