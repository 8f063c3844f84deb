/*
 * Cloth dialog: the shared cloth rows over Prm, the form with Button2, then the defaults.
 */
#include "uPlugSetupDlg51.h"

namespace quorin {

TPlugSetupDlg51::TPlugSetupDlg51(QWidget* Parent) : TPlugSetupCloth("Cloth Plug-in", Parent) {
    AddClothFields(Prm, 0.1);
    AddFieldForm(Button2);
    ParamDefault();
}

}  // namespace quorin
