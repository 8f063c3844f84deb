/*
 * Balloon dialog: the cloth rows plus a pressure row, the form with Button2, then the defaults.
 */
#include "uPlugSetupDlg52.h"

#include <QDoubleSpinBox>

namespace quorin {

TPlugSetupDlg52::TPlugSetupDlg52(QWidget* Parent) : TPlugSetupCloth("Balloon Plug-in", Parent) {
    AddClothFields(Prm, 0.1);
    // Inserted at the front so pressure is the first row, and before Make so its spin box is built
    // with the rest.
    Fields.Rows.insert(Fields.Rows.begin(), {.Key = "ClothP",
                                             .Caption = "Pressure:",
                                             .Value = &Prm.Cloth_p,
                                             .Default = 0.5,
                                             .Control = &SpinBoxP,
                                             .Min = -1,
                                             .Max = 1,
                                             .Step = 0.01});
    Fields.Make(this);
    AddFieldForm(Button2);
    ParamDefault();
}

}  // namespace quorin
