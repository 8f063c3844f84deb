/*
 * Builds the cams dialog from five field rows, a type, a size, a count from 1 to 12, a depth from
 * 0 to 120 in tenths and a crystallized box, bound to the Cam members.
 */
#include "uPlugSetupDlg05.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

namespace quorin {

TPlugSetupDlg05::TPlugSetupDlg05(QWidget* Parent) : TPlugSetupBase("Cams Plug-in", Parent) {
    Fields.Rows = {
        {.Key = "Type",
         .Caption = "Type:",
         .Value = &CamType,
         .Control = &ComboBox2,
         .Items = {"Normal", "Hole Torus", "Square Torus", "Circular Torus"}},
        // The plug-in's file has always held the size before the kind.
        {.Key = "Aspect rate",
         .Caption = "Size:",
         .Value = &CamAR,
         .Control = &ComboBox1,
         .Items = {"32x32", "64x16", "128x8"},
         .WriteFirst = true},
        {.Key = "Count",
         .Caption = "Count:",
         .Value = &CamCount,
         .Default = 1,
         .Control = &SpinBox1,
         .Min = 1,
         .Max = 12},
        {.Key = "Depth",
         .Caption = "Depth:",
         .Value = &CamDepth,
         .Default = 20,
         .Control = &SpinBox2,
         .Min = 0,
         .Max = 120,
         .Step = 0.1},
        {.Key = "Crystallized",
         .Caption = "Crystallized",
         .Value = &CamCrystallized,
         .Default = 1,
         .Control = &CheckBox1},
    };
    // Make creates the controls before AddFieldForm lays the rows out.
    Fields.Make(this);
    AddFieldForm();
}

}  // namespace quorin
