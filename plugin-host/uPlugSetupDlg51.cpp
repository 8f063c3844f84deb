#include "uPlugSetupDlg51.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace quorin {

TPlugSetupDlg51::TPlugSetupDlg51(QWidget* Parent) : TPlugSetupCloth("Cloth Plug-in", 0.1, Parent) {
    auto* form = new QFormLayout;
    AddClothRows(*form);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top, Button2);
    ParamDefault();
}

bool TPlugSetupDlg51::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg51::ParamDefault() { ClothDefault(Prm); }

void TPlugSetupDlg51::RegLoad() {
    ParamDefault();
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        ClothRead(ini, Prm);
    }
    ParamSet();
}

void TPlugSetupDlg51::ParamSet() { ClothShow(Prm); }

void TPlugSetupDlg51::ParamGet() { ClothGet(Prm); }

void TPlugSetupDlg51::RegSave() {
    TMemIniFile ini(RegFile);
    ClothWrite(ini, Prm);
    ini.UpdateFile();
}

}  // namespace quorin
