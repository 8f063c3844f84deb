#include "uPlugSetupDlg10.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "uIniFile.h"

namespace quorin {

TPlugSetupDlg10::TPlugSetupDlg10(QWidget* Parent) : TPlugSetupBase("Rough Plug-in", Parent) {
    SpinBox1 = NewSpinBox(this, 1, 128);
    SpinBox2 = NewSpinBox(this, -128, 128);
    SpinBox3 = NewSpinBox(this, 1, 20);
    SpinBox4 = NewDecimalBox(this, 0.1, 0.9, 0.05, 2);

    auto* form = new QFormLayout;
    form->addRow("Rough Height:", SpinBox1);
    form->addRow("Rough Offset:", SpinBox2);
    form->addRow("Noise Scale:", SpinBox3);
    form->addRow("Noise Persistence:", SpinBox4);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);
}

bool TPlugSetupDlg10::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg10::RegLoad() {
    RoughHeight = 2;
    RoughOffset = 0;
    RoughScale = 2;
    RoughPers = 0.65f;
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        RoughHeight = ini.ReadInteger(PlugSetupSection, "RoughHeight", RoughHeight);
        RoughOffset = ini.ReadInteger(PlugSetupSection, "RoughOffset", RoughOffset);
        RoughScale = ini.ReadInteger(PlugSetupSection, "RoughScale", RoughScale);
        RoughPers = ini.ReadFloat(PlugSetupSection, "RoughPers", RoughPers);
    }
    ParamSet();
}

void TPlugSetupDlg10::ParamSet() {
    SpinBox1->setValue(std::clamp(RoughHeight, 0, 128));
    SpinBox2->setValue(std::clamp(RoughOffset, -128, 128));
    SpinBox3->setValue(std::clamp(RoughScale, 1, 20));
    SpinBox4->setValue(std::clamp(RoughPers, 0.1f, 0.9f));
}

void TPlugSetupDlg10::ParamGet() {
    RoughHeight = SpinBox1->value();
    RoughOffset = SpinBox2->value();
    RoughScale = SpinBox3->value();
    RoughPers = float(SpinBox4->value());
}

void TPlugSetupDlg10::RegSave() {
    TMemIniFile ini(RegFile);
    ini.WriteInteger(PlugSetupSection, "RoughHeight", RoughHeight);
    ini.WriteInteger(PlugSetupSection, "RoughOffset", RoughOffset);
    ini.WriteInteger(PlugSetupSection, "RoughScale", RoughScale);
    ini.WriteFloat(PlugSetupSection, "RoughPers", RoughPers);
    ini.UpdateFile();
}

}  // namespace quorin
