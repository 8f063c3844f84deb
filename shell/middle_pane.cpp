/*
 * Builds the middle pane and lays it out by hand. Create makes the pane widget with its menu bar,
 * tab bar, edit image and two scroll bars. It then builds a bottom panel where the position label,
 * the side and edit-mode groups, the pens and two display check boxes flow in a wrapping layout,
 * followed by the position controls and the point-table controls. Resize stacks the menu bar and
 * the tabs at the top, pins the panel to the bottom, and gives the image the space in between.
 */
#include "middle_pane.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "controller_panel.h"
#include "edit_pane.h"
#include "flow_layout.h"
#include "panel_widgets.h"
#include "pen_buttons.h"
#include "point_table_controls.h"

namespace quorin {

namespace {

constexpr int PanelSpacing = 6;

}  // namespace

void TMiddlePane::Create(TControllerPanel& Controller, TPenButtons& Pens, TPointTableControls& PointTable) {
    Layout3 = new QWidget;
    Layout3->setMinimumWidth(20);
    // The pane itself takes keyboard focus, while the tab bar takes none.
    Layout3->setFocusPolicy(Qt::StrongFocus);
    MenuBar2 = NewPaneMenuBar(Layout3);
    TabControl1 = new QTabBar(Layout3);
    TabControl1->setFixedHeight(25);
    TabControl1->setExpanding(false);
    TabControl1->setFocusPolicy(Qt::NoFocus);
    Image1 = new TEditPane(Layout3);
    ScrollBarH1 = new QScrollBar(Qt::Vertical, Layout3);
    ScrollBarW1 = new QScrollBar(Qt::Horizontal, Layout3);

    UPanel3 = new QWidget(Layout3);
    auto* panel = new QHBoxLayout(UPanel3);
    panel->setContentsMargins(BottomPanelMargin, BottomPanelMargin, BottomPanelMargin, BottomPanelMargin);
    // Two lines where the pane is wide; where it is narrow (the third pane
    // open beside a small window) the groups wrap rather than cut captions.
    auto* flow = new TFlowLayout(PanelSpacing);
    // A stretch of 1 gives the flow all spare width, so the two groups added after it keep their
    // own widths.
    panel->addLayout(flow, 1);

    SBXY = new QLabel(QStringLiteral("---,---"), UPanel3);
    SBXY->setMinimumWidth(90);
    flow->AddWidget(SBXY);
    Controller.CreateSides(UPanel3, *flow);
    Pens.Create(UPanel3, *flow);
    Controller.CreateEditMode(UPanel3, *flow);
    CBisSurface = new QCheckBox(QStringLiteral("Disp Only Surface"), UPanel3);
    CBisDispPalvenLine = new QCheckBox(QStringLiteral("Disp Edit Lines"), UPanel3);
    flow->AddWidget(CBisSurface);
    flow->AddWidget(CBisDispPalvenLine);

    Controller.CreatePosition(UPanel3);
    panel->addWidget(Controller.TcControllerPosition);
    PointTable.Create(UPanel3);
    panel->addWidget(PointTable.LayoutBitmapCtl);
    // The panel's height follows the point-table controls but never drops below 104, as set by
    // BottomPanelHeight.
    UPanel3->setFixedHeight(BottomPanelHeight(*PointTable.LayoutBitmapCtl));
}

void TMiddlePane::Resize() {
    const int w = Layout3->width(), h = Layout3->height();
    const int menu = MenuBar2->sizeHint().height();
    MenuBar2->setGeometry(PaneRect(0, 0, w, menu));
    TabControl1->setGeometry(PaneRect(0, menu, w, TabControl1->height()));
    UPanel3->setGeometry(PaneRect(0, h - UPanel3->height(), w, UPanel3->height()));
    // The image area ends where the bottom panel begins.
    PlaceImage(Image1, ScrollBarH1, ScrollBarW1, menu + TabControl1->height(), w, h - UPanel3->height());
}

}  // namespace quorin
