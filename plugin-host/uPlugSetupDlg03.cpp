/*
 * Builds the coil dialog from fourteen field rows and lays the controls out by hand around a
 * caption label. The track bar holds tenths of a coil. ComboBox1Change recomputes its range from
 * the size, "Arranged" and "Cylinder" through the static TrackRange, then refreshes the caption.
 * ComboBox2Change enables "Rotated" and "Crystalized" only for polygons. ParamSet shows the stored
 * values with the range set first, then refreshes the caption and the shape boxes.
 */
#include "uPlugSetupDlg03.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quorin {

namespace {

// Columns of each size item, in the order of the CoilAR list.
constexpr int32_t CoilColumns[] = {33, 65, 129, 257, 17, 9, 5};

// The track bar's unit is a tenth of a coil, the grain of the stored value.
constexpr int32_t TrackUnit = 10;

// Rounds to the nearest tenth, for example 0.5 to 5 and 4.7 to 47.
int32_t Tenths(double Coils) { return int32_t(std::nearbyint(Coils * TrackUnit)); }

}  // namespace

TPlugSetupDlg03::TGridSize TPlugSetupDlg03::ARSet(int32_t Index) {
    // For example, 33 columns give J = 1024 / 32 + 1 = 33, and 5 columns give J = 257. Any other
    // index is treated as 33 columns.
    const int32_t I = Index >= 0 && Index < int32_t(std::size(CoilColumns)) ? CoilColumns[Index] : 33;
    return {I, 1024 / (I - 1) + 1};
}

TPlugSetupDlg03::TTrackRange TPlugSetupDlg03::TrackRange(int32_t SizeIndex, bool Arranged, bool Cylinder) {
    // Per-polygon coils ignore the size and the cylinder box.
    if (Arranged) return {3, 32, 1};
    int32_t n = ARSet(SizeIndex).J - 1;
    if (!Cylinder) n -= 4;
    // For example, size 0 gives J = 33 and n = 32; without a cylinder n is 28 and the maximum is
    // 14, the row's Max. Size 3 gives J = 5 and n = 0, which is raised to 1.
    return {1, double(std::max(n / 2, 1)), 0.5};
}

TPlugSetupDlg03::TPlugSetupDlg03(QWidget* Parent) : TPlugSetupBase("Coil Plug-in Dialog", Parent) {
    // The size, the shape and the boxes "Arranged" and "Cylinder" decide the
    // coils' range, so they lead.
    Fields.Rows = {
        // The file holds the nearest tenth: a truncation would turn 4.7 coils,
        // held as 4.6999998, into 4.6 at every OK. The range is the first size's.
        {.Key = "TotalCoils",
         .Value = &TotalCoils,
         .Default = 4,
         .Control = &TrackBar1,
         .Min = 1,
         .Max = 14,
         .Step = 0.5,
         .Unit = TrackUnit},
        {.Key = "WidthTop", .Value = &WidthTop, .Default = 20, .Control = &SpinBox2, .Min = 0, .Max = 127},
        {.Key = "WidthBtm", .Value = &WidthBtm, .Default = 20, .Control = &SpinBox3, .Min = 0, .Max = 127},
        {.Key = "ZPosTop", .Value = &ZPosTop, .Control = &SpinBox4, .Min = 0, .Max = 255},
        {.Key = "ZPosBtm", .Value = &ZPosBtm, .Default = 255, .Control = &SpinBox5, .Min = 0, .Max = 255},
        // 254 less the default width.
        {.Key = "DemtTop", .Value = &DemtTop, .Default = 254 - 20, .Control = &SpinBox6, .Min = 0, .Max = 255},
        {.Key = "DemtBtm", .Value = &DemtBtm, .Default = 254 - 20, .Control = &SpinBox7, .Min = 0, .Max = 255},
        {.Key = "Clockwize",
         .Value = &Clockwize,
         .Default = 1,
         .Control = &ComboBox3,
         .Items = {"Clockwize", "anticlockwize"},
         .ToItem = [](int32_t Value) { return Value == 1 ? 0 : 1; },
         .FromItem = [](int32_t Item) { return Item == 0 ? 1 : -1; }},
        {.Key = "CoilAR",
         .Value = &CoilAR,
         .Control = &ComboBox1,
         .Items = {"32x32", "64x16", "128x8", "256x4", "16x64", "8x128", "4x256"},
         .Show = TFieldShow::Lead},
        {.Key = "ShapeNum",
         .Value = &ShapeNum,
         .Control = &ComboBox2,
         .Items = {"Circle", "Triangle 3", "Square 4", "Pentagon 5", "Hexagon 6", "Heptagon 7", "Octagon 8"},
         .Show = TFieldShow::Lead},
        {.Key = "ShapeRotated", .Caption = "Rotated", .Value = &ShapeRotated, .Control = &CheckBox1},
        {.Key = "ShapeCrystallized", .Caption = "Crystalized", .Value = &ShapeCrystallized, .Control = &CheckBox2},
        {.Key = "ShapeArranged",
         .Caption = "Arranged",
         .Value = &ShapeArranged,
         .Control = &CheckBox3,
         .Show = TFieldShow::Lead},
        {.Key = "isCylinder",
         .Caption = "Cylinder",
         .Value = &isCylinder,
         .Control = &CheckBox4,
         .Show = TFieldShow::Lead},
    };
    Fields.Make(this);
    // The caption is not a field row, so it is created here to be placed in the form below.
    Label1 = new QLabel(this);
    // Tab order follows the visual layout rather than the row order.
    SetTabOrder({ComboBox1, ComboBox2, ComboBox3, CheckBox1, CheckBox2, CheckBox3, CheckBox4, TrackBar1, SpinBox2,
                 SpinBox3, SpinBox4, SpinBox5, SpinBox6, SpinBox7});

    auto* form = new QFormLayout;
    form->addRow("Size:", ComboBox1);
    form->addRow("Shape:", ComboBox2);
    auto* checks = new QGridLayout;
    checks->addWidget(CheckBox1, 0, 0);
    checks->addWidget(CheckBox2, 0, 1);
    checks->addWidget(CheckBox3, 1, 0);
    checks->addWidget(CheckBox4, 1, 1);
    form->addRow(checks);
    form->addRow(Label1);
    form->addRow(TrackBar1);
    auto* pairs = new QGridLayout;
    pairs->addWidget(new QLabel("Top", this), 0, 1);
    pairs->addWidget(new QLabel("Bottom", this), 0, 2);
    const std::pair<const char*, std::pair<QSpinBox*, QSpinBox*>> rows[] = {
        {"Width:", {SpinBox2, SpinBox3}}, {"Z-Position:", {SpinBox4, SpinBox5}}, {"Diameter:", {SpinBox6, SpinBox7}}};
    int row = 1;
    // Each caption takes column 0, with its top and bottom boxes in columns 1 and 2, from row 1
    // under the headings.
    for (const auto& [caption, boxes] : rows) {
        pairs->addWidget(new QLabel(caption, this), row, 0);
        pairs->addWidget(boxes.first, row, 1);
        pairs->addWidget(boxes.second, row++, 2);
    }
    form->addRow(pairs);
    form->addRow("Winding:", ComboBox3);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg03::ComboBox1Change);
    // The range depends on both boxes, so their toggles reuse the size handler.
    connect(CheckBox3, &QCheckBox::toggled, this, &TPlugSetupDlg03::ComboBox1Change);
    connect(CheckBox4, &QCheckBox::toggled, this, &TPlugSetupDlg03::ComboBox1Change);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg03::ComboBox2Change);
    connect(TrackBar1, &QSlider::valueChanged, this, &TPlugSetupDlg03::TrackBar1Change);
    // A drag lands on the steps, as the keys do.
    connect(TrackBar1, &QSlider::sliderMoved, this, [this](int Value) {
        // The step is raised to at least 1 so the division cannot be by zero. For example, with a
        // range of 10 to 140 and a step of 5, a drag to 47 gives 10 + round(37 / 5) * 5 = 45.
        const int step = std::max(TrackBar1->singleStep(), 1), low = TrackBar1->minimum();
        TrackBar1->setValue(low + int(std::nearbyint(double(Value - low) / step)) * step);
    });
}

// For example, 47 becomes 4.7.
double TPlugSetupDlg03::TrackValue() const { return TrackBar1->value() / double(TrackUnit); }

void TPlugSetupDlg03::SetTrackValue(double Coils) { TrackBar1->setValue(Tenths(Coils)); }

void TPlugSetupDlg03::ParamSet() {
    // The callback sets the range for the stored size and boxes before the coils are shown.
    Fields.Show([this] { ComboBox1Change(); });
    TrackBar1Change();
    ComboBox2Change();
}

void TPlugSetupDlg03::ComboBox1Change() {
    const TTrackRange r = TrackRange(ComboBox1->currentIndex(), CheckBox3->isChecked(), CheckBox4->isChecked());
    const int step = Tenths(r.Step);
    // "Arranged" gives 30 to 320 in steps of 10. Size 0 without a cylinder gives 10 to 140 in
    // steps of 5. A value outside the new range is clamped by the slider.
    TrackBar1->setRange(Tenths(r.Min), Tenths(r.Max));
    TrackBar1->setSingleStep(step);
    TrackBar1->setPageStep(step);
    // The caption is refreshed because the value may have been clamped or the "Arranged" prefix
    // may have changed.
    TrackBar1Change();
}

void TPlugSetupDlg03::TrackBar1Change() {
    Label1->setText((CheckBox3->isChecked() ? "Coil/Poly: " : "Total Coils: ") + QString::number(TrackValue(), 'f', 1));
}

void TPlugSetupDlg03::ComboBox2Change() {
    // ShapeNum is written here at once. Item 0, the circle, and -1 both disable the two boxes.
    ShapeNum = ComboBox2->currentIndex();
    CheckBox1->setEnabled(ShapeNum > 0);
    CheckBox2->setEnabled(ShapeNum > 0);
}

}  // namespace quorin
