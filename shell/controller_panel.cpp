/*
 * Builds the controls of the shape pages' bottom panel and stores each widget in its
 * TControllerPanel member. CreateSides fills the first line of the flow layout and CreateEditMode
 * starts the second. CreatePosition builds the controller-position tabs, which the caller places
 * itself. Every number box comes from NewBox, so all share one range, precision and change rule
 * until a caller narrows one, as the rotation angle is narrowed.
 */
#include "controller_panel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <utility>
#include <vector>

#include "flow_layout.h"
#include "panel_widgets.h"

namespace quorin {

namespace {

// What each view-plane button shows, by tag.
const char* const ViewPlaneTips[] = {"x to the right, z up", "y to the right, z up", "x to the right, y down",
                                     "x to the left, z up",  "y to the left, z up",  "x to the right, y up"};

// Four decimals over -127 to 128 in 1/128 units: a step of 1 is one 128th of the range box's
// scale.
QDoubleSpinBox* NewBox(QWidget* Parent) {
    auto* b = new QDoubleSpinBox(Parent);
    b->setDecimals(4);
    b->setRange(-127, 128);
    // One change per finished entry: every change is an undo state.
    b->setKeyboardTracking(false);
    return b;
}

}  // namespace

// The loop is bounded by SideBtn's six slots, and ViewPlaneTips holds six tips in tag order.
// Buttons are captioned 1 to 6 for tags 0 to 5.
void TControllerPanel::CreateSides(QWidget* Panel, TFlowLayout& Flow) {
    for (int tag = 0; tag < int(SideBtn.size()); ++tag) {
        SideBtn[tag] = NewButton(Panel, QString::number(tag + 1));
        SideBtn[tag]->setToolTip(QString::fromLatin1(ViewPlaneTips[tag]));
        SideBtnLight[tag] = NewHighlight(SideBtn[tag]);
        // Only the first view-plane button is set apart, so all six stay together as one group on
        // the line.
        Flow.AddWidget(SideBtn[tag], tag ? TFlowLayout::Glued : TFlowLayout::Apart);
    }

    spBtnGDn = NewButton(Panel, QStringLiteral("<"));
    spBtnGLk = NewButton(Panel, QStringLiteral("-"));
    // The middle stepping button is three buttons wide, and its highlight is given the same 3 x 1
    // button size so that it covers it exactly.
    spBtnGLk->setFixedWidth(3 * ButtonSize);
    spBtnGUp = NewButton(Panel, QStringLiteral(">"));
    spBtnGLd = NewHighlight(spBtnGLk);
    spBtnGLd->setGeometry(0, 0, 3 * ButtonSize, ButtonSize);
    // The step-down button starts a new group, with the lock and step-up buttons glued after it.
    for (QToolButton* b : {spBtnGDn, spBtnGLk, spBtnGUp})
        Flow.AddWidget(b, b == spBtnGDn ? TFlowLayout::Apart : TFlowLayout::Glued);
}

void TControllerPanel::CreateEditMode(QWidget* Panel, TFlowLayout& Flow) {
    LbEv = new QLabel(QStringLiteral("Edit Level"), Panel);
    CbEv = new QComboBox(Panel);
    CbEv->addItems({QStringLiteral("Near"), QStringLiteral("Middle"), QStringLiteral("Far")});
    LbRgMode = new QLabel(QStringLiteral("Edit Mode"), Panel);
    CbRgMode = new QComboBox(Panel);
    CbRgMode->addItems({QStringLiteral("Normal"), QStringLiteral("Warp")});
    SbRgModeUpdate = NewButton(Panel, QStringLiteral("U"));
    SbRgModeUpdate->setToolTip(QStringLiteral("Fit the range to the selection"));
    // Each label stays with its box.
    Flow.AddWidget(LbEv, TFlowLayout::NewLine);
    Flow.AddWidget(CbEv, TFlowLayout::Glued);
    Flow.AddWidget(LbRgMode);
    Flow.AddWidget(CbRgMode, TFlowLayout::Glued);
    Flow.AddWidget(SbRgModeUpdate, TFlowLayout::Glued);
}

void TControllerPanel::CreatePosition(QWidget* Panel) {
    TcControllerPosition = new QTabWidget(Panel);
    TcControllerPosition->setFixedWidth(230);
    // Each tab pairs a label with a pointer to the member that will hold its box, so one loop can
    // both make and store every box.
    struct TPage {
        const char* Caption;
        std::vector<std::pair<const char*, QDoubleSpinBox * TControllerPanel::*>> Boxes;
    };
    const TPage pages[] = {
        {"Position", {{"X", &TControllerPanel::SbCPPX}, {"Y", &TControllerPanel::SbCPPY}}},
        {"Scale",
         {{"X0", &TControllerPanel::SbCPSX0},
          {"Y0", &TControllerPanel::SbCPSY0},
          {"X1", &TControllerPanel::SbCPSX1},
          {"Y1", &TControllerPanel::SbCPSY1}}},
        {"Rotate",
         {{"X", &TControllerPanel::SbCPRX}, {"Y", &TControllerPanel::SbCPRY}, {"Angle", &TControllerPanel::SbCPRT}}},
    };
    for (const TPage& p : pages) {
        auto* page = new QWidget;
        auto* form = new QGridLayout(page);
        form->setContentsMargins(2, 2, 2, 2);
        form->setVerticalSpacing(1);
        // Boxes fill a two-column grid. For example, k = 0 goes to row 0, columns 0 and 1; k = 1
        // to row 0, columns 2 and 3; k = 2 to row 1, columns 0 and 1.
        int k = 0;
        for (const auto& [caption, member] : p.Boxes) {
            QDoubleSpinBox* box = NewBox(page);
            this->*member = box;
            form->addWidget(new QLabel(QString::fromLatin1(caption), page), k / 2, (k % 2) * 2);
            form->addWidget(box, k / 2, (k % 2) * 2 + 1);
            ++k;
        }
        TcControllerPosition->addTab(page, QString::fromLatin1(p.Caption));
    }
    // Only the angle box is narrowed, after NewBox gave it the common range.
    SbCPRT->setRange(-180, 180);
    BtCPRT = new QPushButton(QStringLiteral("Submit"), SbCPRT->parentWidget());
    // SbCPRT's parent is the Rotate tab, and Angle (k = 2) took row 1, columns 0 and 1, so Submit
    // takes that row's free columns 2 and 3.
    static_cast<QGridLayout*>(SbCPRT->parentWidget()->layout())->addWidget(BtCPRT, 1, 2, 1, 2);
}

}  // namespace quorin
