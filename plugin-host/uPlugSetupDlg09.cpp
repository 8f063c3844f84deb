#include "uPlugSetupDlg09.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "uIniFile.h"

namespace quorin {

int32_t TPlugSetupDlg09::ColumnsItem(int32_t RingColumns) { return RingColumns == 0 ? 0 : RingColumns - 2; }

int32_t TPlugSetupDlg09::ItemColumns(int32_t Item) { return Item == 0 ? 0 : Item + 2; }

TPlugSetupDlg09::TPlugSetupDlg09(QWidget* Parent) : TPlugSetupBase("Twisted Ring Plug-in", Parent) {
    ComboBox2 = NewList(this, {"Single", "Double", "Triple", "Quadruple"});
    ComboBox1 = NewList(this, {"32x32", "64x16", "128x8"});
    SpinBox1 = NewSpinBox(this, 1, 12);
    SpinBox2 = NewDecimalBox(this, 0, 64, 1, 2);
    SpinBox3 = NewDecimalBox(this, 0, 64, 1, 2);
    ComboBox3 = NewList(this, {"Cylinder", "Prism", "Pillar", "Pentagon", "Hexagon", "Heptagon", "Octagon"});
    SpinBox4 = NewSpinBox(this, -16, 16);
    CheckBox1 = new QCheckBox("Crystallized", this);

    auto* form = new QFormLayout;
    form->addRow("Type:", ComboBox2);
    form->addRow("Size:", ComboBox1);
    form->addRow("Count:", SpinBox1);
    form->addRow("Radius:", SpinBox2);
    form->addRow("Width:", SpinBox3);
    form->addRow("Columns:", ComboBox3);
    form->addRow("Rotation:", SpinBox4);
    form->addRow(CheckBox1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);
}

bool TPlugSetupDlg09::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg09::RegLoad() {
    RingType = 0;
    RingAR = 0;
    RingCount = 2;
    RingR1 = 20.0;
    RingR2 = 10.0;
    RingColumns = 0;
    RingTwist = 0;
    RingCrystallized = true;
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        RingType = ini.ReadInteger(PlugSetupSection, "Type", RingType);
        RingAR = ini.ReadInteger(PlugSetupSection, "Aspect rate", RingAR);
        RingCount = ini.ReadInteger(PlugSetupSection, "Count", RingCount);
        RingR1 = ini.ReadFloat(PlugSetupSection, "R1", RingR1);
        RingR2 = ini.ReadFloat(PlugSetupSection, "R2", RingR2);
        RingColumns = ini.ReadInteger(PlugSetupSection, "Columns", RingColumns);
        RingTwist = ini.ReadInteger(PlugSetupSection, "Twsit", RingTwist);
        RingCrystallized = ini.ReadBool(PlugSetupSection, "Crystallized", RingCrystallized);
    }
    ParamSet();
}

void TPlugSetupDlg09::ParamSet() {
    ShowIndex(*ComboBox2, RingType);
    ShowIndex(*ComboBox1, RingAR);
    SpinBox1->setValue(RingCount);
    SpinBox2->setValue(RingR1);
    SpinBox3->setValue(RingR2);
    ShowIndex(*ComboBox3, ColumnsItem(RingColumns));
    SpinBox4->setValue(RingTwist);
    CheckBox1->setChecked(RingCrystallized);
}

void TPlugSetupDlg09::ParamGet() {
    RingType = ComboBox2->currentIndex();
    RingAR = ComboBox1->currentIndex();
    RingCount = SpinBox1->value();
    RingR1 = SpinBox2->value();
    RingR2 = SpinBox3->value();
    RingColumns = ItemColumns(ComboBox3->currentIndex());
    RingTwist = SpinBox4->value();
    RingCrystallized = CheckBox1->isChecked();
}

void TPlugSetupDlg09::RegSave() {
    TMemIniFile ini(RegFile);
    ini.WriteInteger(PlugSetupSection, "Type", RingType);
    ini.WriteInteger(PlugSetupSection, "Aspect rate", RingAR);
    ini.WriteInteger(PlugSetupSection, "Count", RingCount);
    ini.WriteFloat(PlugSetupSection, "R1", RingR1);
    ini.WriteFloat(PlugSetupSection, "R2", RingR2);
    ini.WriteInteger(PlugSetupSection, "Columns", RingColumns);
    ini.WriteInteger(PlugSetupSection, "Twsit", RingTwist);
    ini.WriteBool(PlugSetupSection, "Crystallized", RingCrystallized);
    ini.UpdateFile();
}

}  // namespace quorin
