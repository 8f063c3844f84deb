/*
 * Builds the Target group box: a name label on top, then three rows, each pairing a radio button
 * with a coloured caption and a spin box. Two tables of member pointers say which panel field each
 * row's widgets go into. Create fills the fields in one loop, and Radio and Box look them up by
 * tag. Each widget also carries its row as a "tag" property.
 */
#include "target_panel.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include "panel_widgets.h"

namespace quorin {

namespace {

struct TTargetRadio {
    QRadioButton* TTargetPanel::*Button;
    const char* Caption;
};
constexpr TTargetRadio TargetRadios[3] = {
    {&TTargetPanel::RbTarget0, "Offset"},
    {&TTargetPanel::RbTarget1, "Rotate"},
    {&TTargetPanel::RbTarget2, "Zoom"},
};

struct TTargetBox {
    QDoubleSpinBox* TTargetPanel::*Box;
    const char* Caption;
    Qt::GlobalColor Color;
};
constexpr TTargetBox TargetBoxes[3] = {
    {&TTargetPanel::SbTargetX, "X:", Qt::red},
    {&TTargetPanel::SbTargetY, "Y:", Qt::green},
    {&TTargetPanel::SbTargetZ, "Z:", Qt::blue},
};

}  // namespace

void TTargetPanel::Create(QWidget* Parent) {
    GbTarget = new QGroupBox(QStringLiteral("Target"), Parent);
    auto* grid = new QGridLayout(GbTarget);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    LbTargetName = new QLabel(QStringLiteral("Name:"), GbTarget);
    // A long name is cut off rather than widening the pane; the tip shows it whole.
    LbTargetName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(LbTargetName, 0, 0, 1, 3);
    // Each row: a choice of what the boxes edit, then one box.
    for (int tag = 0; tag < 3; ++tag) {
        auto* rb = new QRadioButton(QString::fromLatin1(TargetRadios[tag].Caption), GbTarget);
        rb->setProperty("tag", tag);
        this->*TargetRadios[tag].Button = rb;
        grid->addWidget(rb, 1 + tag, 0);

        QLabel* label = ColouredLabel(QString::fromLatin1(TargetBoxes[tag].Caption), TargetBoxes[tag].Color, GbTarget);
        auto* box = new QDoubleSpinBox(GbTarget);
        box->setDecimals(3);
        box->setProperty("tag", tag);
        this->*TargetBoxes[tag].Box = box;
        grid->addWidget(label, 1 + tag, 1);
        grid->addWidget(box, 1 + tag, 2);
    }
    // Only the box column stretches, so the boxes take the group's spare width.
    grid->setColumnStretch(2, 1);
    {
        // The first choice is checked with its signals blocked, so making it sends no toggled
        // signal.
        const QSignalBlocker b(RbTarget0);
        RbTarget0->setChecked(true);
    }
    GbTarget->setEnabled(false);
}

// Tag must be 0..2 because it indexes the three-row table directly.
QRadioButton* TTargetPanel::Radio(int Tag) const { return this->*TargetRadios[Tag].Button; }

QDoubleSpinBox* TTargetPanel::Box(int Tag) const { return this->*TargetBoxes[Tag].Box; }

}  // namespace quorin
