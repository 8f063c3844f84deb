#include "uPlugSetupDlg52.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace quorin {

TPlugSetupDlg52::TPlugSetupDlg52(QWidget* Parent) : TPlugSetupCloth("Balloon Plug-in", 0.1, Parent) {
    SpinBoxP = NewDecimalBox(this, -1, 1, 0.01, 2);
    auto* form = new QFormLayout;
    form->addRow("Pressure:", SpinBoxP);
    AddClothRows(*form);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top, Button2);
    ParamDefault();
}

bool TPlugSetupDlg52::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg52::ParamDefault() {
    Prm.Cloth_p = 0.5;
    ClothDefault(Prm);
}

void TPlugSetupDlg52::RegLoad() {
    ParamDefault();
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        Prm.Cloth_p = ini.ReadFloat(PlugSetupSection, "ClothP", double(Prm.Cloth_p));
        ClothRead(ini, Prm);
    }
    ParamSet();
}

void TPlugSetupDlg52::ParamSet() {
    SpinBoxP->setValue(Prm.Cloth_p);
    ClothShow(Prm);
}

void TPlugSetupDlg52::ParamGet() {
    Prm.Cloth_p = SpinBoxValue(SpinBoxP);
    ClothGet(Prm);
}

void TPlugSetupDlg52::RegSave() {
    TMemIniFile ini(RegFile);
    ini.WriteFloat(PlugSetupSection, "ClothP", double(Prm.Cloth_p));
    ClothWrite(ini, Prm);
    ini.UpdateFile();
}

}  // namespace quorin
