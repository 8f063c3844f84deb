/*
 * Gear dialog: the rows tie each settings key to a member and a control, Fields.Make builds the
 * controls and AddFieldForm lays them out. The size list and both check boxes re-run CheckSetup1,
 * which rebuilds the teeth and depth ranges from what the controls show. The kind list re-runs
 * CheckSetup2, which enables "Big Hole" only for kinds with a hole. ParamSet hands CheckSetup1 to
 * Fields.Show and then calls CheckSetup2, so both hold for the loaded values.
 */
#include "uPlugSetupDlg06.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

namespace quorin {

namespace {

// Lowest teeth count, the same at every size and face setting.
constexpr int32_t CountMin = 6;
constexpr double DepthMax = 70;

}  // namespace

// Size item 1 with Crystal gives 32 / 2 = 16, and item 0 without it gives 16. Any index but 0
// counts as the larger size.
int32_t TPlugSetupDlg06::CountLimit(int32_t SizeIndex, bool Crystal) {
    const int32_t n = SizeIndex == 0 ? 16 : 32;
    return Crystal ? n / 2 : n;
}

// Case-sensitive substring test on the shown caption: "Hole Helical Gear" passes, "Circular Torus
// Gear " does not.
bool TPlugSetupDlg06::BigHoleApplies(const QString& TypeText) { return TypeText.contains("Hole "); }

// The count's Max here is CountLimit(0, false), which is 16; CheckSetup1 replaces that range once
// the controls exist.
TPlugSetupDlg06::TPlugSetupDlg06(QWidget* Parent) : TPlugSetupBase("Gear Plug-in", Parent) {
    // The size and the check boxes decide the teeth's range, so they lead.
    Fields.Rows = {
        {.Key = "AspectRate",
         .Caption = "Size:",
         .Value = &GearAR,
         .Control = &ComboBox1,
         .Items = {"64x16", "128x8"},
         .OutOfList = TOutOfList::Nearest,
         .Show = TFieldShow::Lead},
        {.Key = "Type",
         .Caption = "Type:",
         .Value = &GearType,
         .Control = &ComboBox2,
         .Items = {"Normal Gear", "Helical Gear", "Double Helical Gear", "Hole Normal Gear", "Hole Helical Gear",
                   "Hole Double Helical Gear", "Square Torus Gear", "Circular Torus Gear "},
         .OutOfList = TOutOfList::Nearest,
         .Show = TFieldShow::Lead},
        {.Key = "Count",
         .Caption = "Count (z):",
         .Value = &GearCount,
         .Default = 32,
         .Control = &SpinBox1,
         .Min = CountMin,
         .Max = double(CountLimit(0, false))},
        {.Key = "Depth",
         .Caption = "Whole Depth:",
         .Value = &WholeDepth,
         .Default = 20,
         .Control = &SpinBox2,
         .Min = 0,
         .Max = DepthMax,
         .Step = 0.1,
         .Decimals = 1},
        {.Key = "Crystal",
         .Caption = "Crystallized",
         .Value = &GearCrystal,
         .Control = &CheckBox1,
         .Show = TFieldShow::Lead},
        {.Key = "BigHole",
         .Caption = "Big Hole",
         .Value = &GearBigHole,
         .Control = &CheckBox2,
         .Show = TFieldShow::Lead},
    };
    Fields.Make(this);
    AddFieldForm();

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg06::CheckSetup1);
    connect(CheckBox1, &QCheckBox::toggled, this, &TPlugSetupDlg06::CheckSetup1);
    connect(CheckBox2, &QCheckBox::toggled, this, &TPlugSetupDlg06::CheckSetup1);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg06::CheckSetup2);
}

void TPlugSetupDlg06::ParamSet() {
    Fields.Show([this] { CheckSetup1(); });
    CheckSetup2();
}

void TPlugSetupDlg06::CheckSetup1() {
    SpinBox1->setRange(CountMin, CountLimit(ComboBox1->currentIndex(), CheckBox1->isChecked()));
    SpinBox2->setRange(0, DepthMax);
}

void TPlugSetupDlg06::CheckSetup2() { CheckBox2->setEnabled(BigHoleApplies(ComboBox2->currentText())); }

}  // namespace quorin
