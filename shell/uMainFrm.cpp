#include "uMainFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <string>
#include <utility>

#include "desktop.h"
#include "plugin_loader.h"
#include "uEditPane.h"
#include "uFMXCursor.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uPaneSplitter.h"
#include "uPreview3D.h"
#include "uReg.h"
#include "uSettings.h"

namespace quorin {

namespace {

constexpr int CollapseButtonWidth = 10;
constexpr int MenuTitlePadding = 4;  // either side of a menu bar's title
constexpr int SplitterWidth = 4;
constexpr int LeftPaneStoredWidth = 341;
constexpr int ThirdPaneStoredWidth = 537;
constexpr int StatusLabelWidth = 160;
constexpr int StatusLabelX[4] = {8, 178, 348, 518};

struct TSizeBox {
    QDoubleSpinBox* TMainFrm::*Box;
    const char* Caption;
    Qt::GlobalColor Color;
};
constexpr TSizeBox SizeBoxes[3] = {
    {&TMainFrm::SpinBoxX, "X:", Qt::red},
    {&TMainFrm::SpinBoxY, "Y:", Qt::green},
    {&TMainFrm::SpinBoxZ, "Z:", Qt::blue},
};

// Arrow: the way a click moves the pane's edge, so a collapsed pane shows
// where it opens.
QToolButton* NewCollapseButton(QWidget* Parent, Qt::ArrowType Arrow) {
    auto* b = new QToolButton(Parent);
    b->setAutoRaise(true);
    b->setFixedWidth(CollapseButtonWidth);
    b->setFocusPolicy(Qt::NoFocus);
    b->setArrowType(Arrow);
    return b;
}

// Menu titles closer together than the style sets them: the main menu bar
// shows whole above the middle pane at the smallest window with both side
// panes open.
class TPaneMenuBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override {
        if (Metric == PM_MenuBarItemSpacing) return 0;
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
    QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                           const QWidget* Widget) const override {
        const QSize s = QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
        if (Type != CT_MenuBarItem || s.isEmpty()) return s;
        return QSize(std::min(s.width(), Size.width() + 2 * MenuTitlePadding), s.height());
    }
};

QMenuBar* NewPaneMenuBar(QWidget* Parent) {
    auto* m = new QMenuBar(Parent);
    m->setNativeMenuBar(false);  // each pane keeps its own menu bar
    auto* style = new TPaneMenuBarStyle;
    style->setParent(m);  // setStyle does not take it
    m->setStyle(style);
    return m;
}

}  // namespace

TMainFrm::TMainFrm(const QStringList& Arguments, QWidget* parent) : QMainWindow(parent) {
    if (!MainFrm) MainFrm = this;
    setWindowTitle(QStringLiteral("QUORIN7"));
    setMinimumSize(MinClientWidth, MinClientHeight);
    Timer1.setInterval(50);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { SafeCall(this, [this] { Timer1Timer(); }); });
    IdleTimer.setInterval(0);
    IdleTimer.setSingleShot(true);

    Panes = new TPaneSplitter(Qt::Horizontal, this);
    Panes->setHandleWidth(SplitterWidth);
    Panes->setChildrenCollapsible(false);
    setCentralWidget(Panes);
    CreateLeftPane();
    CreateMiddlePane();
    CreateThirdPane();
    Panes->addWidget(Layout1);
    Panes->addWidget(Layout3);
    Panes->addWidget(Layout5);
    Panes->setStretchFactor(0, 0);
    Panes->setStretchFactor(1, 1);
    Panes->setStretchFactor(2, 0);
    Panes->setSizes({LeftPaneStoredWidth, MinClientWidth - LeftPaneStoredWidth, ThirdPaneStoredWidth});
    Splitter1 = Panes->Handle(1);
    Splitter2 = Panes->Handle(2);
    Splitter1->installEventFilter(this);
    Splitter2->installEventFilter(this);
    CreateMenus();
    CreateStatusBar();
    ConnectPanes();

    FormCreate(Arguments);
}

TMainFrm::~TMainFrm() {
    delete KeyWatch;
    SafeCall(this, [this] { FormDestroy(); });
    if (MainFrm == this) MainFrm = nullptr;
}

void TMainFrm::CreateLeftPane() {
    Layout1 = new QWidget;
    Layout1->setMinimumWidth(CollapseButtonWidth);
    Layout1->installEventFilter(this);
    SpeedButton1 = NewCollapseButton(Layout1, Qt::LeftArrow);
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { SafeCall(this, [this] { LeftTabWidthSet(Layout1->width() <= SpeedButton1->width()); }); });
    MenuBar1 = NewPaneMenuBar(Layout1);
    Viewport3D1 = new TPreview3D(Layout1);
    Viewport3D1->InputBlocked = [this] { return Ed.isFirst; };

    UPanel1 = new QWidget(Layout1);
    UPanel1->setFixedHeight(123);
    auto* grid = new QGridLayout(UPanel1);
    grid->setContentsMargins(4, 4, 4, 4);
    CBCubeDisp = new QCheckBox(QStringLiteral("Disp Frame"), UPanel1);
    CBPanelDisp = new QCheckBox(QStringLiteral("PALVEN Background"), UPanel1);
    grid->addWidget(CBCubeDisp, 0, 0, 1, 2);
    grid->addWidget(CBPanelDisp, 1, 0, 1, 2);
    for (int tag = 0; tag < 3; ++tag) {
        auto* label = new QLabel(QString::fromLatin1(SizeBoxes[tag].Caption), UPanel1);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, SizeBoxes[tag].Color);
        label->setPalette(pal);
        auto* box = new QDoubleSpinBox(UPanel1);
        box->setDecimals(3);
        box->setRange(0.001, 64);
        box->setSingleStep(0.01);
        box->setValue(1);
        box->setProperty("tag", tag);
        this->*SizeBoxes[tag].Box = box;
        grid->addWidget(label, 2 + tag, 0);
        grid->addWidget(box, 2 + tag, 1);
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, tag] { SafeCall(this, [this, tag] { Ed.SpinBoxXYZChange(tag); }); });
    }
    GbTarget = new QGroupBox(QStringLiteral("Target"), UPanel1);
    grid->addWidget(GbTarget, 0, 2, 5, 1);
    CreateTargetPanel();
    grid->setColumnStretch(2, 1);

    connect(CBCubeDisp, &QCheckBox::toggled, this, [this](bool on) {
        SafeCall(this, [this, on] {
            Settings.CubeOfPreview = on;
            Viewport3D1->SetCubeVisible(on);
        });
    });
    connect(CBPanelDisp, &QCheckBox::toggled, this, [this](bool on) {
        SafeCall(this, [this, on] {
            Settings.PalvenBackground = on;
            Ed.isPanelPaint = true;
        });
    });
}

void TMainFrm::CreateMiddlePane() {
    Layout3 = new QWidget;
    Layout3->setMinimumWidth(20);
    Layout3->setFocusPolicy(Qt::StrongFocus);
    Layout3->installEventFilter(this);
    MenuBar2 = NewPaneMenuBar(Layout3);
    TabControl1 = new QTabBar(Layout3);
    TabControl1->setFixedHeight(25);
    TabControl1->setExpanding(false);
    TabControl1->setFocusPolicy(Qt::NoFocus);
    Image1 = new TEditPane(Layout3);
    Image1->Page = [this] { return Ed.EditPage; };
    Image1->InputBlocked = [this] { return Ed.isFirst; };
    ScrollBarH1 = new QScrollBar(Qt::Vertical, Layout3);
    ScrollBarW1 = new QScrollBar(Qt::Horizontal, Layout3);
    // The program's own settings of the bars (isScrollBarChange off) scroll nothing.
    const auto scroll = [this](QScrollBar* bar, void (TEditBase::*to)(float)) {
        connect(bar, &QScrollBar::valueChanged, this, [this, to](int v) {
            SafeCall(this, [this, to, v] {
                if (!Ed.isScrollBarChange || !Ed.EditPage) return;
                (Ed.EditPage->*to)(float(v));
                Ed.EditPage->MainDisp(CS, Image1->Image);
                Image1->update();
            });
        });
    };
    scroll(ScrollBarW1, &TEditBase::Scroll1W);
    scroll(ScrollBarH1, &TEditBase::Scroll1H);
    PopupMenu1 = new QMenu(this);

    CreateEditPanel();
}

void TMainFrm::CreateThirdPane() {
    Layout5 = new QWidget;
    Layout5->setMinimumWidth(CollapseButtonWidth);
    Layout5->installEventFilter(this);
    SpeedButton2 = NewCollapseButton(Layout5, Qt::LeftArrow);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            isPanel3Disp = !isPanel3Disp;
            Panel3Update();
            Ed.Image1Update();
        });
    });
    MenuBar3 = NewPaneMenuBar(Layout5);
    MBitmap3 = MenuBar3->addMenu(QStringLiteral("Bitmap"));
    Image2 = new TEditPane(Layout5);
    Image2->InputBlocked = [this] { return Ed.isFirst; };
    ScrollBarH2 = new QScrollBar(Qt::Vertical, Layout5);
    ScrollBarW2 = new QScrollBar(Qt::Horizontal, Layout5);
    PopupMenu2 = new QMenu(this);
    UPanel5 = new QWidget(Layout5);
    UPanel5->setFixedHeight(104);
    new QHBoxLayout(UPanel5);
}

void TMainFrm::CreateMenus() {
    MTexture = MenuBar1->addMenu(QStringLiteral("Texture"));
    MTarget = MenuBar1->addMenu(QStringLiteral("Target"));

    MFile = MenuBar2->addMenu(QStringLiteral("File"));
    MEdit = MenuBar2->addMenu(QStringLiteral("Edit"));
    MView = MenuBar2->addMenu(QStringLiteral("View"));
    MShape = MenuBar2->addMenu(QStringLiteral("Shape"));
    MSides = MenuBar2->addMenu(QStringLiteral("Sides"));
    MSection = MenuBar2->addMenu(QStringLiteral("Section"));
    MTools = MenuBar2->addMenu(QStringLiteral("Tools"));
    MBitmap = MenuBar2->addMenu(QStringLiteral("Bitmap"));
    MHelp = MenuBar2->addMenu(QStringLiteral("Help"));

    CreateCommands();
    Layout3DropInit();
}

void TMainFrm::CreateStatusBar() {
    auto* labels = new QWidget;
    const int h = fontMetrics().height() + 6;
    labels->setFixedHeight(h);
    labels->setMinimumWidth(StatusLabelX[3] + StatusLabelWidth);
    QLabel** outs[4] = {&StatusbarLabel0, &StatusbarLabel1, &StatusbarLabel2, &StatusbarLabel3};
    for (int k = 0; k < 4; ++k) {
        *outs[k] = new QLabel(labels);
        (*outs[k])->setGeometry(StatusLabelX[k], 0, StatusLabelWidth, h);
    }
    statusBar()->addWidget(labels, 1);
    statusBar()->setSizeGripEnabled(true);
}

void TMainFrm::StatusbarTextSet(QLabel* Label, const QString& Prefix, const QString& Name) {
    // A long file name keeps its start and its extension, and the label still says what it names.
    const QFontMetrics metrics = Label->fontMetrics();
    const int room = Label->contentsRect().width() - metrics.horizontalAdvance(Prefix);
    Label->setText(Prefix + metrics.elidedText(Name, Qt::ElideMiddle, std::max(room, 0)));
    Label->setToolTip(Prefix + Name);
}

void TMainFrm::FormCreate(const QStringList& Arguments) {
    FMXCursorFormCreate({&Image1->Image, &Image2->Image});
    {
        // Filling is no choice of the user: the first item would set PenWidth.
        const QSignalBlocker b(CBPenWidth);
        for (float w : PenWidthTable) CBPenWidth->addItem(QString::number(w) + QStringLiteral("px"));
    }

    LoadReg();
    Ed.DispSet();

    Viewport3D1->SetCubeVisible(Settings.CubeOfPreview);
    {
        const QSignalBlocker b1(CBCubeDisp), b2(CBPanelDisp);
        CBCubeDisp->setChecked(Settings.CubeOfPreview);
        CBPanelDisp->setChecked(Settings.PalvenBackground);
    }
    IconColorsSet();
    {
        const QSignalBlocker b(CBPenWidth);
        int chosen = -1;
        for (int k = 0; k < int(PenWidthTable.size()); ++k)
            if (PenWidthTable[k] == Settings.PenWidth) chosen = k;
        CBPenWidth->setCurrentIndex(chosen);
    }

    TabControl1->setUpdatesEnabled(false);
    for (int k = 0; k < 7; ++k) TabControl1->addTab(QString());
    TabControl1->setCurrentIndex(0);
    TabControl1->setUpdatesEnabled(true);

    Ed.StInit(SCTYPE_SPHERE, 33, 33);
    Ed.SectionSubMenuAdd();
    TcControllerPosition->setCurrentIndex(0);

    if (Arguments.size() > 1) {
        const std::filesystem::path file = Arguments.at(1).toStdString();
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            const QScopedValueRollback<bool> hold(Ed.isHoldingLoadErrors, true);
            if (Ed.StLoad(file, -1)) Settings.SclpFile = Arguments.at(1).toStdString();
        }
    }

    Ed.CrPageSet(Ed.SPage[0]);
    UBufInit(Ed.UBuf, CS);
    {
        const QSignalBlocker b1(CBisSurface), b2(CBisDispPalvenLine);
        CBisSurface->setChecked(Settings.PalvenSurface);
        CBisDispPalvenLine->setChecked(Settings.PalvenLine);
    }
    BEXYZSet();
    Ed.ScrollBarSet();

    MBitmap->menuAction()->setVisible(!Settings.ThreePanesDisplay);
    isPanel3Disp = false;
    if (Settings.ThreePanesDisplay) {
        LayoutBitmapCtl->setParent(UPanel5);
        UPanel5->layout()->addWidget(LayoutBitmapCtl);
        Panel3Update();
    }
    if (TEditBase* table = PageObjects(pBMP).Edit) {
        table->FMXCursorImage = Settings.ThreePanesDisplay ? &Image2->Image : &Image1->Image;
        table->CursorSet(CursorArrow);
    }
    Ed.EPageCursorSet();
    BitmapStepShow();
    // The current page takes the settings and every page control its state.
    Ed.EPageDisp1(true);
    Splitter2->SetAllowed(Settings.ThreePanesDisplay && isPanel3Disp);
    Layout5->setVisible(Settings.ThreePanesDisplay);

    Ed.PluginLoad();
    FMXActionShortCut(ActionList1);
    Ed.ActionListUpdate();
    connect(&IdleTimer, &QTimer::timeout, this, [this] { SafeCall(this, [this] { Ed.OnIdleHandler(); }); });

    resize(MinClientWidth, std::max(height(), MinClientHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TMainFrm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    SafeCall(this, [this] { FormShow(); });
}

void TMainFrm::FormShow() {
    const bool first = Ed.isFirst;
    if (first) {
        if (Settings.ThreePanesDisplay) SetPaneWidth(Layout5, SpeedButton2->width());
        Ed.isFirst = false;
        // Requests made while the window was being created are served now.
        if (Ed.IdleWorkPending()) IdleTimer.start();
        // The command-line file's message stands over the window, once it is up.
        if (!Ed.HeldLoadErrors.isEmpty())
            QTimer::singleShot(0, this, [this] {
                SafeCall(this, [this] {
                    for (const QString& text : std::exchange(Ed.HeldLoadErrors, {})) ErrorDlg(this, text);
                });
            });
    }
    FormResize();
    Image1->setFocus();
    if (first && Settings.MaximizedWindow) Timer1.start();
}

void TMainFrm::Timer1Timer() {
    Timer1.stop();
    showMaximized();
}

void TMainFrm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) SafeCall(this, [this] { FormActivate(); });
}

void TMainFrm::FormActivate() {
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child)) w->update();
}

void TMainFrm::closeEvent(QCloseEvent* e) {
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
    if (!SaveReg(isMaximized(), &why))
        ErrorDlg(this,
                 SaveFailedText(QString::fromLatin1(SetupFileTitle), TIOResult::Failed(QString::fromStdString(why))));
    PluginFree();
}

}  // namespace quorin
