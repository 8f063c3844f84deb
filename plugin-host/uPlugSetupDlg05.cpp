#include "uPlugSetupDlg05.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "uIniFile.h"

namespace quorin {

TPlugSetupDlg05::TPlugSetupDlg05(QWidget* Parent) : TPlugSetupBase("Cams Plug-in", Parent) {
    ComboBox2 = NewList(this, {"Normal", "Hole Torus", "Square Torus", "Circular Torus"});
    ComboBox1 = NewList(this, {"32x32", "64x16", "128x8"});
    SpinBox1 = NewSpinBox(this, 1, 12);
    SpinBox2 = NewDecimalBox(this, 0, 120, 0.1, 2);
    CheckBox1 = new QCheckBox("Crystallized", this);

    auto* form = new QFormLayout;
    form->addRow("Type:", ComboBox2);
    form->addRow("Size:", ComboBox1);
    form->addRow("Count:", SpinBox1);
    form->addRow("Depth:", SpinBox2);
    form->addRow(CheckBox1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);
}

bool TPlugSetupDlg05::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg05::RegLoad() {
    CamType = 0;
    CamAR = 0;
    CamCount = 1;
    CamDepth = 20.0;
    CamCrystallized = true;
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        CamType = ini.ReadInteger(PlugSetupSection, "Type", CamType);
        CamAR = ini.ReadInteger(PlugSetupSection, "Aspect rate", CamAR);
        CamCount = ini.ReadInteger(PlugSetupSection, "Count", CamCount);
        CamDepth = ini.ReadFloat(PlugSetupSection, "Depth", CamDepth);
        CamCrystallized = ini.ReadBool(PlugSetupSection, "Crystallized", CamCrystallized);
    }
    ParamSet();
}

void TPlugSetupDlg05::ParamSet() {
    ShowIndex(*ComboBox2, CamType);
    ShowIndex(*ComboBox1, CamAR);
    SpinBox1->setValue(CamCount);
    SpinBox2->setValue(CamDepth);
    CheckBox1->setChecked(CamCrystallized);
}

void TPlugSetupDlg05::ParamGet() {
    CamType = ComboBox2->currentIndex();
    CamAR = ComboBox1->currentIndex();
    CamCount = SpinBox1->value();
    CamDepth = SpinBox2->value();
    CamCrystallized = CheckBox1->isChecked();
}

void TPlugSetupDlg05::RegSave() {
    TMemIniFile ini(RegFile);
    ini.WriteInteger(PlugSetupSection, "Aspect rate", CamAR);
    ini.WriteInteger(PlugSetupSection, "Type", CamType);
    ini.WriteInteger(PlugSetupSection, "Count", CamCount);
    ini.WriteFloat(PlugSetupSection, "Depth", CamDepth);
    ini.WriteBool(PlugSetupSection, "Crystallized", CamCrystallized);
    ini.UpdateFile();
}

}  // namespace quorin
