/*
 * Edits the six COLLADA export settings in a modal dialog. Execute loads the controls from
 * Settings, runs the dialog, and copies the controls back into Settings only when OK closes it.
 * The Default button refills the controls from a default-constructed TSettings without touching
 * Settings, so Cancel still discards it. Fill is the one place that moves settings into controls,
 * and both the opening and the Default button use it.
 */
#include "uColladaDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialog_helpers.h"
#include "settings.h"

namespace quorin {

namespace {

// Makes a spin box with the range, arrow step and shown decimals set; setValue later clamps any
// value outside Min..Max to the nearer end.
QDoubleSpinBox* NewSpinBox(QWidget* parent, double Min, double Max, double Step, int Decimals) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(Min, Max);
    box->setSingleStep(Step);
    box->setDecimals(Decimals);
    return box;
}

// The controls' side of the six settings, filled without running any handler.
void Fill(TColladaDlg& D, const TSettings& S) {
    // The blockers keep the spin boxes and the combo box from emitting value-changed signals while
    // values are set from outside.
    const QSignalBlocker b1(D.SpinBoxScale), b2(D.SpinBoxHardAngle), b3(D.ComboBoxOptimize);
    D.SpinBoxScale->setValue(S.ColladaScale);
    D.SpinBoxHardAngle->setValue(S.HardAngle);
    // OptimizeMesh is taken as an index into the three combo items, in the order they are added in
    // the constructor.
    D.ComboBoxOptimize->setCurrentIndex(S.OptimizeMesh);
    D.CheckBoxSaveLOD->setChecked(S.SaveLOD);
    D.CheckBoxSaveOBJ2->setChecked(S.SaveOBJ2);
    D.CheckBoxCube->setChecked(S.SaveCubePhisics);
}

}  // namespace

TColladaDlg::TColladaDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Collada Option");
    // Scale runs 1..64 in steps of 0.01 with two decimals, so a stored scale of 0.5 opens as 1.00.
    SpinBoxScale = NewSpinBox(this, 1, 64, 0.01, 2);
    // Hard angle runs 0..180 degrees in steps of 0.001, shown with three decimals.
    SpinBoxHardAngle = NewSpinBox(this, 0, 180, 0.001, 3);
    ComboBoxOptimize = new QComboBox(this);
    ComboBoxOptimize->addItems({"Not optimize vertices", "Optimize vertices - Keep UVMap", "Optimize vertices"});
    // Each box carries the caption of what it saves (the two captions used to
    // stand on each other's box, so "Save .dae and .obj File" saved the levels).
    CheckBoxSaveOBJ2 = new QCheckBox("Save .dae and .obj File", this);
    CheckBoxSaveLOD = new QCheckBox("Save lowest/low/medium/high LoD", this);
    CheckBoxCube = new QCheckBox("Save Cube Phisics Shape", this);
    ButtonOK = new QPushButton("OK", this);
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonDefault = new QPushButton("Default", this);
    // Enter in the dialog presses OK.
    ButtonOK->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow("Scale", SpinBoxScale);
    form->addRow("Hard Angle", SpinBoxHardAngle);
    form->addRow(ComboBoxOptimize);
    form->addRow(CheckBoxSaveOBJ2);
    form->addRow(CheckBoxSaveLOD);
    form->addRow(CheckBoxCube);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddButtonRow(*this, *top, ButtonDefault, ButtonOK, ButtonCancel);

    connect(ButtonDefault, &QPushButton::clicked, this, &TColladaDlg::ButtonDefaultClick);
}

// Only the controls change here; Settings keeps its values until Execute copies the controls after
// OK.
void TColladaDlg::ButtonDefaultClick() { Fill(*this, TSettings{}); }

bool TColladaDlg::Execute() {
    // The controls are refilled on every opening, so edits left in a cancelled dialog do not carry
    // over.
    Fill(*this, Settings);
    CentreOnMain(*this);
    // On Cancel or a closed window, Settings stays as it was and false is returned.
    if (exec() != QDialog::Accepted) return false;
    Settings.ColladaScale = SpinBoxScale->value();
    Settings.HardAngle = SpinBoxHardAngle->value();
    Settings.OptimizeMesh = ComboBoxOptimize->currentIndex();
    Settings.SaveLOD = CheckBoxSaveLOD->isChecked();
    Settings.SaveOBJ2 = CheckBoxSaveOBJ2->isChecked();
    Settings.SaveCubePhisics = CheckBoxCube->isChecked();
    return true;
}

}  // namespace quorin
