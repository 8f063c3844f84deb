#include "uPlugSetupDlg51.h"

namespace quorin {

TPlugSetupDlg51::TPlugSetupDlg51(QWidget* Parent) : TPlugSetupCloth("Cloth Plug-in", Parent) {
    AddClothFields(Prm, 0.1);
    AddFieldForm(Button2);
    ParamDefault();
}

bool TPlugSetupDlg51::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg51::ParamDefault() { Fields.Default(); }

void TPlugSetupDlg51::RegLoad() {
    Fields.Load(RegFile);
    ParamSet();
}

void TPlugSetupDlg51::ParamSet() { Fields.Show(); }

void TPlugSetupDlg51::ParamGet() { Fields.Take(); }

void TPlugSetupDlg51::RegSave() { Fields.Save(RegFile); }

}  // namespace quorin
