/*
 * Builds the main window: it creates the pane objects, connects their signals to the editor's
 * handlers, and lays out the panes, menus, commands and status bar, in that order, before
 * FormCreate restores the settings and opens any command-line file. Every handler runs through
 * SafeCall. Ed.isFirst blocks input on all three views until the first show clears it. The first
 * show also starts the idle timer for any work already requested and shows load errors held back
 * until then. Closing asks first. An accepted close or the destructor, whichever comes first,
 * saves the settings and frees the plug-ins, and this happens only once.
 */
#include "uMainFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <utility>

#include "desktop.h"
#include "edit_pane.h"
#include "grid.h"
#include "message_boxes.h"
#include "pane_splitter.h"
#include "plugin_loader.h"
#include "preview_3d.h"
#include "settings.h"
#include "uFMXCursor.h"
#include "uReg.h"
#include "uScBitmap.h"

namespace quorin {

TMainFrm::TMainFrm(const QStringList& Arguments, QWidget* parent) : QMainWindow(parent) {
    // Only the first window built becomes MainFrm, and the destructor clears it only if it still
    // points here.
    if (!MainFrm) MainFrm = this;
    setWindowTitle(QStringLiteral("QUORIN7"));
    setMinimumSize(MinClientWidth, MinClientHeight);
    // Single-shot after 50 ms; FormShow starts it once to maximise the window after it first
    // appears.
    Timer1.setInterval(50);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { SafeCall(this, [this] { Timer1Timer(); }); });
    // A zero-interval single shot fires once the event queue is empty, and fires once per start.
    IdleTimer.setInterval(0);
    IdleTimer.setSingleShot(true);

    Split.Create(*this);
    Left.Create(Target);
    Middle.Create(Controller, Pens, PointTable);
    // As high as the middle pane's panel: the point-table controls move there
    // from it when the third pane is on.
    Third.Create(Middle.UPanel3->height());
    ConnectLeftPane();
    ConnectMiddlePane();
    ConnectEditPanel();
    ConnectControllerPosition();
    ConnectThirdPane();
    Split.AddPanes(Left.Layout1, Middle.Layout3, Third.Layout5, MinClientWidth);
    // Both splitters' events come to this window's eventFilter.
    Split.Splitter1->installEventFilter(this);
    Split.Splitter2->installEventFilter(this);
    Menus.Create(this, Left.MenuBar1, Middle.MenuBar2, Third.MenuBar3);
    CreateCommands();
    Layout3DropInit();
    Status.Create(*this);
    ConnectPanes();

    FormCreate(Arguments);
}

TMainFrm::~TMainFrm() {
    // KeyWatch is deleted before the settings are saved; it starts as null, and deleting null does
    // nothing.
    delete KeyWatch;
    // Does nothing if an accepted close already ran FormDestroy.
    SafeCall(this, [this] { FormDestroy(); });
    if (MainFrm == this) MainFrm = nullptr;
}

void TMainFrm::ConnectLeftPane() {
    Left.Layout1->installEventFilter(this);
    connect(Left.SpeedButton1, &QToolButton::clicked, this, [this] {
        // Opens the left pane when it has shrunk to the width of its button or less, and closes it
        // otherwise.
        SafeCall(this, [this] { LeftTabWidthSet(Left.Layout1->width() <= Left.SpeedButton1->width()); });
    });
    // The 3D view ignores input until the first show clears Ed.isFirst.
    Left.Viewport3D1->InputBlocked = [this] { return Ed.isFirst; };
    // Tags 0, 1 and 2 select the axis of each size box.
    for (int tag = 0; tag < 3; ++tag)
        connect(Left.SizeBox(tag), &QDoubleSpinBox::valueChanged, this,
                [this, tag] { SafeCall(this, [this, tag] { Ed.SpinBoxXYZChange(tag); }); });
    for (int tag = 0; tag < 3; ++tag) {
        connect(Target.Radio(tag), &QRadioButton::toggled, this, [this, tag](bool on) {
            // toggled also fires for the radio button being switched off, so each choice calls the
            // handler only once.
            if (on) SafeCall(this, [this, tag] { Ed.RbTargetXChange(tag); });
        });
        connect(Target.Box(tag), &QDoubleSpinBox::valueChanged, this,
                [this, tag] { SafeCall(this, [this, tag] { Ed.SbTargetXYZChange(tag); }); });
    }
    Ed.SbTargetSet();

    connect(Left.CBCubeDisp, &QCheckBox::toggled, this, [this](bool on) {
        SafeCall(this, [this, on] {
            Settings.CubeOfPreview = on;
            Left.Viewport3D1->SetCubeVisible(on);
        });
    });
    connect(Left.CBPanelDisp, &QCheckBox::toggled, this, [this](bool on) {
        SafeCall(this, [this, on] {
            Settings.PalvenBackground = on;
            // The panel is only marked for painting here, not painted.
            Ed.isPanelPaint = true;
        });
    });
}

void TMainFrm::ConnectMiddlePane() {
    Middle.Layout3->installEventFilter(this);
    // The image asks for the page each time, so a page switch needs no reconnect.
    Middle.Image1->Page = [this] { return Ed.EditPage; };
    Middle.Image1->InputBlocked = [this] { return Ed.isFirst; };
    // The program's own settings of the bars (isScrollBarChange off) scroll nothing.
    const auto scroll = [this](QScrollBar* bar, auto to) {
        connect(bar, &QScrollBar::valueChanged, this, [this, to](int v) {
            SafeCall(this, [this, to, v] {
                if (!Ed.isScrollBarChange || !Ed.EditPage) return;
                // The bar's integer position is handed to the page, which then redraws into the
                // pane's image before the widget repaints.
                to(*Ed.EditPage, float(v));
                Ed.EditPage->MainDisp(CS, Middle.Image1->Image);
                Middle.Image1->update();
            });
        });
    };
    // Plain calls, not member pointers: GCC's sanitizer build takes a member
    // pointer carried through these lambdas for one that may be uninitialised.
    scroll(Middle.ScrollBarW1, [](TEditBase& Page, float V) { Page.Scroll1W(V); });
    scroll(Middle.ScrollBarH1, [](TEditBase& Page, float V) { Page.Scroll1H(V); });
}

void TMainFrm::ConnectThirdPane() {
    Third.Layout5->installEventFilter(this);
    connect(Third.SpeedButton2, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            // The third pane's shown state flips, then the pane and the middle image are refreshed
            // for it.
            isPanel3Disp = !isPanel3Disp;
            Panel3Update();
            Ed.Image1Update();
        });
    });
    Third.Image2->InputBlocked = [this] { return Ed.isFirst; };
}

void TMainFrm::FormCreate(const QStringList& Arguments) {
    FMXCursorFormCreate({&Middle.Image1->Image, &Third.Image2->Image});
    {
        // Filling is no choice of the user: the first item would set PenWidth.
        const QSignalBlocker b(Pens.CBPenWidth);
        // The entries follow PenWidthTable's order, "1px" through "30px", so an index is also an
        // index into the table.
        for (float w : PenWidthTable) Pens.CBPenWidth->addItem(QString::number(w) + QStringLiteral("px"));
    }

    // Settings are loaded before anything below reads them.
    LoadReg();
    Ed.DispSet();

    Left.Viewport3D1->SetCubeVisible(Settings.CubeOfPreview);
    {
        const QSignalBlocker b1(Left.CBCubeDisp), b2(Left.CBPanelDisp);
        Left.CBCubeDisp->setChecked(Settings.CubeOfPreview);
        Left.CBPanelDisp->setChecked(Settings.PalvenBackground);
    }
    IconColorsSet();
    {
        const QSignalBlocker b(Pens.CBPenWidth);
        int chosen = -1;
        // The last exact match wins. A stored width of 10 selects index 3, and a width not in the
        // table gives -1, which leaves no entry selected.
        for (int k = 0; k < int(PenWidthTable.size()); ++k)
            if (PenWidthTable[k] == Settings.PenWidth) chosen = k;
        Pens.CBPenWidth->setCurrentIndex(chosen);
    }

    Middle.TabControl1->setUpdatesEnabled(false);
    // Seven empty tabs, added with repainting off and the first one current.
    for (int k = 0; k < 7; ++k) Middle.TabControl1->addTab(QString());
    Middle.TabControl1->setCurrentIndex(0);
    Middle.TabControl1->setUpdatesEnabled(true);

    // A 33 by 33 sphere stands in place until a file is loaded.
    Ed.StInit(SCTYPE_SPHERE, 33, 33);
    Ed.SectionSubMenuAdd();
    Controller.TcControllerPosition->setCurrentIndex(0);

    // Only the first argument after the program's name is tried.
    if (Arguments.size() > 1) {
        const std::filesystem::path file = Arguments.at(1).toStdString();
        std::error_code ec;
        // With an error_code, a missing or unreadable path gives false instead of throwing, and
        // the program starts with the default shape and no message.
        if (std::filesystem::is_regular_file(file, ec)) {
            // While the load runs, its error messages are held, and the rollback restores the flag
            // afterwards. FormShow shows the held messages once the window is up.
            const QScopedValueRollback<bool> hold(Ed.isHoldingLoadErrors, true);
            // The file is remembered only when it loaded.
            if (Ed.StLoad(file, -1)) Settings.SclpFile = Arguments.at(1).toStdString();
        }
    }

    Ed.CrPageSet(Ed.SPage[0]);
    UBufInit(Ed.UBuf, CS);
    {
        const QSignalBlocker b1(Middle.CBisSurface), b2(Middle.CBisDispPalvenLine);
        Middle.CBisSurface->setChecked(Settings.PalvenSurface);
        Middle.CBisDispPalvenLine->setChecked(Settings.PalvenLine);
    }
    BEXYZSet();
    Ed.ScrollBarSet();

    // In three-pane mode the point-table controls move to the third pane, and their menu is
    // hidden.
    Menus.MBitmap->menuAction()->setVisible(!Settings.ThreePanesDisplay);
    isPanel3Disp = false;
    if (Settings.ThreePanesDisplay) {
        PointTable.LayoutBitmapCtl->setParent(Third.UPanel5);
        Third.UPanel5->layout()->addWidget(PointTable.LayoutBitmapCtl);
        Panel3Update();
    }
    // The table page may have no edit object. When it has one, its cursor belongs to whichever
    // pane shows the table.
    if (TEditBase* table = PageObjects(pBMP).Edit) {
        table->FMXCursorImage = Settings.ThreePanesDisplay ? &Third.Image2->Image : &Middle.Image1->Image;
        table->CursorSet(CursorArrow);
    }
    Ed.EPageCursorSet();
    PointTable.StepShow(BitmapStep);
    // The current page takes the settings and every page control its state.
    Ed.EPageDisp1(true);
    Split.Splitter2->SetAllowed(Settings.ThreePanesDisplay && isPanel3Disp);
    Third.Layout5->setVisible(Settings.ThreePanesDisplay);

    Ed.PluginLoad();
    FMXActionShortCut(Menus.ActionList1);
    Ed.ActionListUpdate();
    // Connected last, so the idle handler cannot run while the window is still being built.
    connect(&IdleTimer, &QTimer::timeout, this, [this] { SafeCall(this, [this] { Ed.OnIdleHandler(); }); });

    // Starts 1024 wide and at least 660 high. On a 1920×1040 work area with a 660-high window, the
    // window is moved to (448, 190). Without a primary screen, the position is left alone.
    resize(MinClientWidth, std::max(height(), MinClientHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TMainFrm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Runs on every show; only the part guarded by Ed.isFirst happens just once.
    SafeCall(this, [this] { FormShow(); });
}

void TMainFrm::FormShow() {
    const bool first = Ed.isFirst;
    if (first) {
        // The third pane opens collapsed to the width of its button.
        if (Settings.ThreePanesDisplay) SetPaneWidth(Third.Layout5, Third.SpeedButton2->width());
        Ed.isFirst = false;
        // Requests made while the window was being created are served now.
        if (Ed.IdleWorkPending()) IdleTimer.start();
        // The command-line file's and the plug-ins' messages stand over the window, once it is up.
        if (!Ed.HeldLoadErrors.isEmpty())
            QTimer::singleShot(0, this, [this] {
                SafeCall(this, [this] {
                    // The list is emptied before the boxes open, so a later show or a re-entered
                    // call cannot show a message twice.
                    for (const QString& text : std::exchange(Ed.HeldLoadErrors, {})) ErrorDlg(this, text);
                });
            });
    }
    FormResize();
    Middle.Image1->setFocus();
    // Only the first show maximises, and only when the window was maximised when settings were
    // last saved.
    if (first && Settings.MaximizedWindow) Timer1.start();
}

void TMainFrm::Timer1Timer() {
    Timer1.stop();
    showMaximized();
}

void TMainFrm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Activation changes also arrive when the window loses focus; only gaining it repaints.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) SafeCall(this, [this] { FormActivate(); });
}

void TMainFrm::FormActivate() {
    // Only direct child widgets are repainted.
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child)) w->update();
}

void TMainFrm::closeEvent(QCloseEvent* e) {
    // Ignored first, so a "No", or a handler that stops early, leaves the window open; accept runs
    // only after the confirmation.
    e->ignore();
    SafeCall(this, [this, e] {
        if (!FormCloseQuery()) return;
        e->accept();
        FormDestroy();
    });
}

bool TMainFrm::FormCloseQuery() { return ConfirmDlg(this, QStringLiteral("Close this Application?")); }

void TMainFrm::FormDestroy() {
    // Qt may skip the destructor at exit, so an accepted close saves already;
    // the destructor saves only when no close did.
    if (isDestroyed) return;
    isDestroyed = true;
    // Every preference changed in this run would be lost without a word.
    std::string why;
    // The maximised state is saved alongside the settings; a failed save shows its reason but does
    // not stop the plug-ins from being freed.
    if (!SaveReg(isMaximized(), &why))
        ErrorDlg(this,
                 SaveFailedText(QString::fromLatin1(SetupFileTitle), TIOResult::Failed(QString::fromStdString(why))));
    PluginFree();
}

}  // namespace quorin
