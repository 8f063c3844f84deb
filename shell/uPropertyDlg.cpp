/*
 * Shows a modal dialog of four spin boxes for the texture's horizontal and vertical scale and
 * offset. Execute loads the four values of the profile into the boxes, runs the dialog and copies
 * them back only when it is accepted. The boxes are limited to the UV scale and offset ranges, so
 * the dialog can hand back a value that differs from the one it was given.
 */
#include "uPropertyDlg.h"
#include "dialog_helpers.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "uv_range.h"

namespace quorin {

namespace {

// Each box shows four decimals and steps by 0.1 within Min..Max.
QDoubleSpinBox* NewSpinBox(QWidget* parent, double Min, double Max) {
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(4);
    box->setRange(Min, Max);
    box->setSingleStep(0.1);
    return box;
}

}  // namespace

TPropertyDlg::TPropertyDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Property");
    SpinBoxScaleX = NewSpinBox(this, UVScaleMin, UVScaleMax);
    SpinBoxScaleY = NewSpinBox(this, UVScaleMin, UVScaleMax);
    SpinBoxOffsetX = NewSpinBox(this, UVOffsetMin, UVOffsetMax);
    SpinBoxOffsetY = NewSpinBox(this, UVOffsetMin, UVOffsetMax);
    ButtonOK = new QPushButton("OK", this);
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonOK->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow("Horizontal Scale: ", SpinBoxScaleX);
    form->addRow("Vertical Scale:", SpinBoxScaleY);
    form->addRow("Horizontal Offset:", SpinBoxOffsetX);
    form->addRow("Vertical Offset:", SpinBoxOffsetY);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddButtonRow(*this, *top, nullptr, ButtonOK, ButtonCancel);
}

bool TPropertyDlg::Execute(TCS& CS) {
    TUVProf& uv = CS.UVProf;
    // Each box is paired with the field it edits, so the loading and the writing loops walk the
    // same pairs and cannot swap two fields.
    const std::array<std::pair<QDoubleSpinBox*, double*>, 4> boxes{{{SpinBoxScaleX, &uv.ScaleX},
                                                                    {SpinBoxScaleY, &uv.ScaleY},
                                                                    {SpinBoxOffsetX, &uv.OffsetX},
                                                                    {SpinBoxOffsetY, &uv.OffsetY}}};
    for (auto [box, field] : boxes) {
        // Loading the stored value is not a user edit, so the box raises no valueChanged; the
        // blocker ends with each pass of the loop.
        const QSignalBlocker block(box);
        box->setValue(*field);
    }
    // Cancel or the close box returns false and leaves all four fields as they were.
    if (exec() != QDialog::Accepted) return false;
    // setValue clamped each box to its range, so a stored value outside the range comes back
    // clamped on OK even if the user never touched it.
    for (auto [box, field] : boxes) *field = box->value();
    return true;
}

}  // namespace quorin
