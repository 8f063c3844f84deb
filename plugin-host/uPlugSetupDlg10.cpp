#include "uPlugSetupDlg10.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace quorin {

// The clamping of shown values (height 0..128, offset -128..128, scale 1..20,
// persistence 0.1..0.9) is no narrower than the spin boxes' ranges, so the
// boxes' own limits do all of it.
TPlugSetupDlg10::TPlugSetupDlg10(QWidget* Parent) : TPlugSetupBase("Rough Plug-in", Parent) {
    Fields.Rows = {
        {.Key = "RoughHeight",
         .Caption = "Rough Height:",
         .Value = &RoughHeight,
         .Default = 2,
         .Control = &SpinBox1,
         .Min = 1,
         .Max = 128},
        {.Key = "RoughOffset",
         .Caption = "Rough Offset:",
         .Value = &RoughOffset,
         .Control = &SpinBox2,
         .Min = -128,
         .Max = 128},
        {.Key = "RoughScale",
         .Caption = "Noise Scale:",
         .Value = &RoughScale,
         .Default = 2,
         .Control = &SpinBox3,
         .Min = 1,
         .Max = 20},
        {.Key = "RoughPers",
         .Caption = "Noise Persistence:",
         .Value = &RoughPers,
         .Default = 0.65,
         .Control = &SpinBox4,
         .Min = 0.1,
         .Max = 0.9,
         .Step = 0.05},
    };
    Fields.Make(this);
    AddFieldForm();
}

}  // namespace quorin
