#include "uPlugSetupDlg06.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "uIniFile.h"

namespace quorin {

namespace {

constexpr int32_t CountMin = 6;
constexpr double DepthMax = 70;

}  // namespace

int32_t TPlugSetupDlg06::CountLimit(int32_t SizeIndex, bool Crystal) {
    const int32_t n = SizeIndex == 0 ? 16 : 32;
    return Crystal ? n / 2 : n;
}

bool TPlugSetupDlg06::BigHoleApplies(const QString& TypeText) { return TypeText.contains("Hole "); }

TPlugSetupDlg06::TPlugSetupDlg06(QWidget* Parent) : TPlugSetupBase("Gear Plug-in", Parent) {
    ComboBox1 = NewList(this, {"64x16", "128x8"});
    ComboBox2 =
        NewList(this, {"Normal Gear", "Helical Gear", "Double Helical Gear", "Hole Normal Gear", "Hole Helical Gear",
                       "Hole Double Helical Gear", "Square Torus Gear", "Circular Torus Gear "});
    SpinBox1 = NewSpinBox(this, CountMin, CountLimit(0, false));
    SpinBox2 = NewDecimalBox(this, 0, DepthMax, 0.1, 1);
    CheckBox1 = new QCheckBox("Crystallized", this);
    CheckBox2 = new QCheckBox("Big Hole", this);

    auto* form = new QFormLayout;
    form->addRow("Size:", ComboBox1);
    form->addRow("Type:", ComboBox2);
    form->addRow("Count (z):", SpinBox1);
    form->addRow("Whole Depth:", SpinBox2);
    form->addRow(CheckBox1);
    form->addRow(CheckBox2);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg06::CheckSetup1);
    connect(CheckBox1, &QCheckBox::toggled, this, &TPlugSetupDlg06::CheckSetup1);
    connect(CheckBox2, &QCheckBox::toggled, this, &TPlugSetupDlg06::CheckSetup1);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg06::CheckSetup2);
}

bool TPlugSetupDlg06::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg06::RegLoad() {
    GearAR = 0;
    GearType = 0;
    GearCount = 32;
    WholeDepth = 20.0;
    GearCrystal = false;
    GearBigHole = false;
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        GearAR = ini.ReadInteger(PlugSetupSection, "AspectRate", GearAR);
        GearType = ini.ReadInteger(PlugSetupSection, "Type", GearType);
        GearCount = ini.ReadInteger(PlugSetupSection, "Count", GearCount);
        WholeDepth = ini.ReadFloat(PlugSetupSection, "Depth", WholeDepth);
        GearCrystal = ini.ReadBool(PlugSetupSection, "Crystal", GearCrystal);
        GearBigHole = ini.ReadBool(PlugSetupSection, "BigHole", GearBigHole);
    }
    ParamSet();
}

void TPlugSetupDlg06::ParamSet() {
    {
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(CheckBox1), b4(CheckBox2);
        ComboBox1->setCurrentIndex(std::clamp(GearAR, 0, ComboBox1->count() - 1));
        ComboBox2->setCurrentIndex(std::clamp(GearType, 0, ComboBox2->count() - 1));
        CheckBox1->setChecked(GearCrystal);
        CheckBox2->setChecked(GearBigHole);
    }
    CheckSetup1();
    SpinBox1->setValue(std::clamp(GearCount, SpinBox1->minimum(), SpinBox1->maximum()));
    SpinBox2->setValue(std::clamp(WholeDepth, SpinBox2->minimum(), SpinBox2->maximum()));
    CheckSetup2();
}

void TPlugSetupDlg06::CheckSetup1() {
    SpinBox1->setRange(CountMin, CountLimit(ComboBox1->currentIndex(), CheckBox1->isChecked()));
    SpinBox2->setRange(0, DepthMax);
}

void TPlugSetupDlg06::CheckSetup2() { CheckBox2->setEnabled(BigHoleApplies(ComboBox2->currentText())); }

void TPlugSetupDlg06::ParamGet() {
    GearAR = ComboBox1->currentIndex();
    GearType = ComboBox2->currentIndex();
    GearCount = SpinBox1->value();
    WholeDepth = SpinBox2->value();
    GearCrystal = CheckBox1->isChecked();
    GearBigHole = CheckBox2->isChecked();
}

void TPlugSetupDlg06::RegSave() {
    TMemIniFile ini(RegFile);
    ini.WriteInteger(PlugSetupSection, "AspectRate", GearAR);
    ini.WriteInteger(PlugSetupSection, "Type", GearType);
    ini.WriteInteger(PlugSetupSection, "Count", GearCount);
    ini.WriteFloat(PlugSetupSection, "Depth", WholeDepth);
    ini.WriteBool(PlugSetupSection, "Crystal", GearCrystal);
    ini.WriteBool(PlugSetupSection, "BigHole", GearBigHole);
    ini.UpdateFile();
}

}  // namespace quorin
