/*
 * Appends the five shared simulation rows to the dialog's fields, then builds their controls and
 * the Default button. Rows a subclass added before AddCloth stay ahead of these in Fields.Rows,
 * and so in every load, show and save.
 */
#include "plug_setup_cloth.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>

namespace quorin {

void TPlugSetupCloth::AddCloth(const TClothValues& V, double SpringMin) {
    const double step = 0.01;
    // Both spring rows use SpringMin as their lower bound. Loop Count sets no step and uses an
    // integer spin box. Method stores the combo box index.
    const TPlugField rows[] = {
        {.Key = "ClothK0",
         .Caption = "Spring:",
         .Value = V.k0,
         .Default = 0.15,
         .Control = &SpinBoxK0,
         .Min = SpringMin,
         .Max = 30,
         .Step = step},
        {.Key = "ClothK1",
         .Caption = "Damping:",
         .Value = V.k1,
         .Default = 0.25,
         .Control = &SpinBoxK1,
         .Min = SpringMin,
         .Max = 30,
         .Step = step},
        {.Key = "ClothC",
         .Caption = "Viscosity:",
         .Value = V.c,
         .Default = 5,
         .Control = &SpinBoxC,
         .Min = 0.01,
         .Max = 10,
         .Step = step},
        {.Key = "ClothT0",
         .Caption = "Loop Count:",
         .Value = V.t0,
         .Default = 2000,
         .Control = &SpinBoxT0,
         .Min = 1,
         .Max = 10000},
        {.Key = "ClothMethod",
         .Caption = "Method:",
         .Value = V.Method,
         .Control = &ComboBoxMethod,
         .Items = {"Newton", "Euler", "Runge Kutta"}},
    };
    Fields.Rows.insert(Fields.Rows.end(), std::begin(rows), std::end(rows));
    // Make creates only the controls still missing, so controls made earlier are kept.
    Fields.Make(this);
    Button2 = new QPushButton("Default", this);
    // Not an auto-default button, so Enter still goes to OK.
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &TPlugSetupCloth::Button2Click);
}

void TPlugSetupCloth::Button2Click() {
    // ParamSet is needed because ParamDefault changes only the fields, not what the controls show.
    ParamDefault();
    ParamSet();
}

}  // namespace quorin
