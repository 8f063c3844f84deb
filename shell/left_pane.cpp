/*
 * Builds the left pane's widgets and places them by hand when the pane is resized. Create makes
 * Layout1 without a parent and fills it with the collapse button, the menu bar, the 3D preview and
 * a fixed-height panel. That panel's grid holds two check boxes, three size spin boxes and the
 * Target panel's group box. The SizeBoxes table links each tag to a member pointer, a caption and
 * a colour, so Create and SizeBox share one mapping. Resize reads the sizes of the widgets Create
 * made, so it must run after Create.
 */
#include "left_pane.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>

#include "panel_widgets.h"
#include "preview_3d.h"
#include "target_panel.h"

namespace quorin {

namespace {

struct TSizeBox {
    // A pointer to member, so the loop in Create can store each box into its own field.
    QDoubleSpinBox* TLeftPane::*Box;
    const char* Caption;
    Qt::GlobalColor Color;
};
// The array index is the tag, so SizeBox needs Tag in 0..2.
constexpr TSizeBox SizeBoxes[3] = {
    {&TLeftPane::SpinBoxX, "X:", Qt::red},
    {&TLeftPane::SpinBoxY, "Y:", Qt::green},
    {&TLeftPane::SpinBoxZ, "Z:", Qt::blue},
};

}  // namespace

void TLeftPane::Create(TTargetPanel& Target) {
    Layout1 = new QWidget;
    // The pane never gets narrower than the button, which stays reachable when the pane is
    // collapsed.
    Layout1->setMinimumWidth(CollapseButtonWidth);
    SpeedButton1 = NewCollapseButton(Layout1, Qt::LeftArrow);
    MenuBar1 = NewPaneMenuBar(Layout1);
    Viewport3D1 = new TPreview3D(Layout1);

    UPanel1 = new QWidget(Layout1);
    // Resize reads this height to place the panel at the bottom of the pane.
    UPanel1->setFixedHeight(123);
    auto* grid = new QGridLayout(UPanel1);
    grid->setContentsMargins(4, 4, 4, 4);
    CBCubeDisp = new QCheckBox(QStringLiteral("Disp Frame"), UPanel1);
    CBPanelDisp = new QCheckBox(QStringLiteral("PALVEN Background"), UPanel1);
    grid->addWidget(CBCubeDisp, 0, 0, 1, 2);
    grid->addWidget(CBPanelDisp, 1, 0, 1, 2);
    for (int tag = 0; tag < 3; ++tag) {
        QLabel* label = ColouredLabel(QString::fromLatin1(SizeBoxes[tag].Caption), SizeBoxes[tag].Color, UPanel1);
        auto* box = new QDoubleSpinBox(UPanel1);
        box->setDecimals(3);
        box->setRange(0.001, 64);
        box->setSingleStep(0.01);
        box->setValue(1);
        box->setProperty("tag", tag);
        // The tag property and the stored member come from the same index, so a box's tag and
        // SizeBox(tag) agree.
        this->*SizeBoxes[tag].Box = box;
        grid->addWidget(label, 2 + tag, 0);
        grid->addWidget(box, 2 + tag, 1);
    }
    Target.Create(UPanel1);
    // The Target box spans rows 0 to 4 of column 2, and the stretch gives that column all the
    // width left over.
    grid->addWidget(Target.GbTarget, 0, 2, 5, 1);
    grid->setColumnStretch(2, 1);
}

QDoubleSpinBox* TLeftPane::SizeBox(int Tag) const { return this->*SizeBoxes[Tag].Box; }

void TLeftPane::Resize() {
    const int w = Layout1->width(), h = Layout1->height();
    const int x = SpeedButton1->width();
    const int menu = MenuBar1->sizeHint().height();
    const int panel = UPanel1->height();
    SpeedButton1->setGeometry(PaneRect(0, 0, x, h));
    // A pane no wider than the button shows a right arrow: with w and x both 20, it is
    // Qt::RightArrow.
    SpeedButton1->setArrowType(w > x ? Qt::LeftArrow : Qt::RightArrow);
    MenuBar1->setGeometry(PaneRect(x, 0, w - x, menu));
    // The preview fills the height between menu bar and panel: h 600, menu 24 and panel 123 leave
    // 453.
    Viewport3D1->setGeometry(PaneRect(x, menu, w - x, h - menu - panel));
    UPanel1->setGeometry(PaneRect(x, h - panel, w - x, panel));
}

}  // namespace quorin
