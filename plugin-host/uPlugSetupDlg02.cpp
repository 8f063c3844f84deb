/*
 * Builds the stairs dialog from five field rows bound to the Stairs and Sleeve members. SetupCheck
 * narrows the steps' range to what the chosen grid size allows. It runs on every change of the
 * size list, and during ParamSet through the callback of Fields.Show.
 */
#include "uPlugSetupDlg02.h"

#include <QComboBox>
#include <QSpinBox>

namespace quorin {

namespace {

// Grid columns of the size items "32x32", "64x16", "128x8", "16x64", "8x128".
constexpr int32_t StairsColumns[] = {33, 65, 129, 17, 9};

// The lowest step count, shared by the Steps row and SetupCheck.
constexpr int32_t StepsMin = 3;

}  // namespace

TPlugSetupDlg02::TPlugSetupDlg02(QWidget* Parent) : TPlugSetupBase("Stairs Plug-in Dialog", Parent) {
    Fields.Rows = {
        {.Key = "AR",
         .Caption = "Size:",
         .Value = &StairsAR,
         .Control = &ComboBox1,
         .Items = {"32x32", "64x16", "128x8", "16x64", "8x128"},
         .Show = TFieldShow::Lead},
        {.Key = "Type",
         .Caption = "Stairs Type:",
         .Value = &StairsType,
         .Control = &ComboBox2,
         .Items = {"Box Stairs", "Open Stairs", "Box Stairs with sleeves", "Open Stairs with sleeves"}},
        // The most steps follow the size (SetupCheck); these are the first size's.
        {.Key = "Steps",
         .Caption = "Steps:",
         .Value = &StairsSteps,
         .Default = 16,
         .Control = &SpinBox1,
         .Min = StepsMin,
         .Max = 16},
        {.Key = "SleeveHeight",
         .Caption = "Sleeve Height:",
         .Value = &SleeveHeight,
         .Control = &SpinBox2,
         .Min = 0,
         .Max = 16},
        {.Key = "SleeveWidth",
         .Caption = "Sleeve Width:",
         .Value = &SleeveWidth,
         .Default = 2,
         .Control = &SpinBox3,
         .Min = 0,
         .Max = 16},
    };
    Fields.Make(this);
    AddFieldForm();

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg02::SetupCheck);
}

void TPlugSetupDlg02::SetupCheck() {
    const int item = ComboBox1->currentIndex();
    // An index of -1 (no current item) or past the table falls back to the first size, 33 columns.
    const int32_t columns = StairsColumns[item >= 0 && item < int(std::size(StairsColumns)) ? item : 0];
    // For example, 33 columns give 1024 / 32 + 1 = 33 rows and at most (33 - 1) / 2 = 16 steps,
    // the row's Max. 17 columns give 65 rows and 32 steps; 9 columns give 129 rows and 64 steps.
    const int32_t rows = 1024 / (columns - 1) + 1;
    SpinBox1->setRange(StepsMin, (rows - 1) / 2);
}

void TPlugSetupDlg02::ParamSet() {
    // The callback gives the steps their range for the stored size, so a stored step count above
    // 16 is not clipped to the first size's limit.
    Fields.Show([this] { SetupCheck(); });
}

}  // namespace quorin
