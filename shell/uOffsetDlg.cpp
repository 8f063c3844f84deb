/*
 * Builds the offset dialog. Two lists offer signed power-of-two shifts of columns and rows, and
 * two boxes offer a 180- or 90-degree turn. Ticking a turn zeroes and locks everything else.
 * Execute fills the lists from the grid size, stores the stitching type, lets AllTrue enable what
 * that type allows, and reads the controls back on OK. FUpdate stops the box handlers from
 * reacting to toggles the dialog makes itself.
 */
#include "uOffsetDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialog_helpers.h"

namespace quorin {

namespace {

// "0", then 1, 2, 4, ... up to half of n, then the same negated.
void ComboBoxSet(QComboBox& List, int n) {
    // Signals are blocked while the list is refilled. For n = 9, h is 4 and the list reads 0, 1,
    // 2, 4, -1, -2, -4; an n below 2 leaves only "0".
    const QSignalBlocker block(List);
    List.clear();
    List.addItem("0");
    const int h = n / 2;
    for (int sign : {1, -1})
        for (int k = 1; k <= h; k *= 2) List.addItem(QString::number(sign * k));
}

void SelectZero(QComboBox& List) {
    const QSignalBlocker block(List);
    // Index of "0", which ComboBoxSet always puts first.
    List.setCurrentIndex(List.findText("0"));
}

// Ticking one rotation resets and locks the offsets and the other rotation;
// clearing it offers again what the stitching type allows.
void RotateChange(TOffsetDlg& D, QCheckBox& Own, QCheckBox& Other) {
    // Returns while the dialog sets its own controls. Without this, Other.setChecked(false) below
    // would re-enter here for the other box. The rollback clears FUpdate again on every exit.
    if (D.FUpdate) return;
    const QScopedValueRollback guard(D.FUpdate, true);
    if (Own.isChecked()) {
        for (QComboBox* list : {D.ComboBox1, D.ComboBox2}) {
            SelectZero(*list);
            list->setEnabled(false);
        }
        // Only one rotation at a time, so the other box is cleared and locked.
        Other.setChecked(false);
        Other.setEnabled(false);
    } else {
        D.AllTrue();
    }
}

}  // namespace

TOffsetDlg::TOffsetDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Offset");
    ComboBox1 = new QComboBox(this);
    ComboBox2 = new QComboBox(this);
    CheckBox1 = new QCheckBox("Rotate 180 degrees. ", this);
    CheckBox2 = new QCheckBox("Rotate 90 degrees. ", this);
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("X:", this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1);
    grid->addWidget(new QLabel("Y:", this), 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(CheckBox1);
    top->addWidget(CheckBox2);
    AddButtonRow(*this, *top, nullptr, ButtonOK, nullptr);

    connect(CheckBox1, &QCheckBox::toggled, this, &TOffsetDlg::CheckBox1Change);
    connect(CheckBox2, &QCheckBox::toggled, this, &TOffsetDlg::CheckBox2Change);
}

void TOffsetDlg::AllFalse() {
    // Set because setChecked(false) emits toggled, and the handlers must ignore that.
    const QScopedValueRollback guard(FUpdate, true);
    for (QComboBox* list : {ComboBox1, ComboBox2}) {
        SelectZero(*list);
        list->setEnabled(false);
    }
    for (QCheckBox* box : {CheckBox1, CheckBox2}) {
        box->setChecked(false);
        box->setEnabled(false);
    }
}

void TOffsetDlg::AllTrue() {
    AllFalse();
    // Shapes closed along the columns shift only along them and turn only by
    // half; a torus or a plane may also shift rows and turn by a quarter.
    const bool known = _ScType <= SCTYPE_CYLINDER;
    const bool rowsToo = _ScType == SCTYPE_TORUS || _ScType == SCTYPE_PLANE;
    ComboBox1->setEnabled(known);
    CheckBox1->setEnabled(known);
    ComboBox2->setEnabled(rowsToo);
    CheckBox2->setEnabled(rowsToo);
}

void TOffsetDlg::CheckBox1Change() { RotateChange(*this, *CheckBox1, *CheckBox2); }

void TOffsetDlg::CheckBox2Change() { RotateChange(*this, *CheckBox2, *CheckBox1); }

void TOffsetDlg::Execute(TScType type, int MaxI, int MaxJ) {
    ComboBoxSet(*ComboBox1, MaxI);
    ComboBoxSet(*ComboBox2, MaxJ);
    // Cleared in case an earlier run ended with it set.
    FUpdate = false;
    _ScType = type;
    AllTrue();
    CentreOnMain(*this);
    if (exec() != QDialog::Accepted) return;
    // A list with no usable selection reads as an offset of 0.
    x = SelectedInt(*ComboBox1, 0);
    y = SelectedInt(*ComboBox2, 0);
    // r2 takes the 180-degree box and r1 the 90-degree box, as the fields' comments pair them.
    r2 = CheckBox1->isChecked();
    r1 = CheckBox2->isChecked();
}

}  // namespace quorin
