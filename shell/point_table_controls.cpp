/*
 * Builds the point table's grid of controls and keeps the value boxes' step in line with the step
 * size. Create lays out a step-size row, then one row per axis with a coloured caption, a value
 * box and its + and - buttons. StepShow then sets the step box without emitting its signals and
 * makes the boxes step by the rounded step.
 */
#include "point_table_controls.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "panel_widgets.h"
#include "rounding.h"

namespace quorin {

void TPointTableControls::Create(QWidget* Parent) {
    LayoutBitmapCtl = new QWidget(Parent);
    auto* grid = new QGridLayout(LayoutBitmapCtl);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    grid->addWidget(new QLabel(QStringLiteral("Step Size"), LayoutBitmapCtl), 0, 0, 1, 2);
    SE1 = new QDoubleSpinBox(LayoutBitmapCtl);
    SE1->setDecimals(1);
    SE1->setRange(0.1, 128);
    SE1->setValue(1);
    grid->addWidget(SE1, 0, 2, 1, 2);
    struct TAxis {
        // A pointer to member lets one loop create NEX1, NEY1 and NEZ1 and store each in its own
        // field.
        QSpinBox* TPointTableControls::*Box;
        const char* Caption;
        Qt::GlobalColor Color;
    };
    constexpr TAxis axes[3] = {{&TPointTableControls::NEX1, "X", Qt::red},
                               {&TPointTableControls::NEY1, "Y", Qt::green},
                               {&TPointTableControls::NEZ1, "Z", Qt::blue}};
    for (int k = 0; k < 3; ++k) {
        auto* box = new QSpinBox(LayoutBitmapCtl);
        box->setRange(0, 255);
        box->setEnabled(false);
        // One change per finished entry: every change is an undo state.
        box->setKeyboardTracking(false);
        this->*axes[k].Box = box;
        BtnXYZUp[k] = NewButton(LayoutBitmapCtl, QStringLiteral("+"));
        BtnXYZDn[k] = NewButton(LayoutBitmapCtl, QStringLiteral("-"));
        grid->addWidget(ColouredLabel(QString::fromLatin1(axes[k].Caption), axes[k].Color, LayoutBitmapCtl), k + 1, 0);
        grid->addWidget(box, k + 1, 1);
        grid->addWidget(BtnXYZUp[k], k + 1, 2);
        grid->addWidget(BtnXYZDn[k], k + 1, 3);
    }
}

void TPointTableControls::StepShow(float Step) {
    {
        // Without the blocker, showing a step set from code would emit SE1's value signals as a
        // typed entry does.
        const QSignalBlocker b(SE1);
        SE1->setValue(Step);
    }
    // The value boxes hold whole bytes.
    const int step = std::max(1, int(Round(Step)));
    // At SE1's minimum of 0.1 the boxes still step by 1, since the step is never below 1.
    for (QSpinBox* box : ValueBoxes()) box->setSingleStep(step);
}

}  // namespace quorin
