#include "uPlugSetupDlg03.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "uIniFile.h"

namespace quorin {

namespace {

constexpr int32_t CoilColumns[] = {33, 65, 129, 257, 17, 9, 5};

// The track bar's unit is a tenth of a coil, the grain of the stored value.
constexpr double TrackUnit = 10.0;

int32_t Tenths(double Coils) { return int32_t(std::nearbyint(Coils * TrackUnit)); }

}  // namespace

TPlugSetupDlg03::TGridSize TPlugSetupDlg03::ARSet(int32_t Index) {
    const int32_t I = Index >= 0 && Index < int32_t(std::size(CoilColumns)) ? CoilColumns[Index] : 33;
    return {I, 1024 / (I - 1) + 1};
}

TPlugSetupDlg03::TTrackRange TPlugSetupDlg03::TrackRange(int32_t SizeIndex, bool Arranged, bool Cylinder) {
    if (Arranged) return {3, 32, 1};
    int32_t n = ARSet(SizeIndex).J - 1;
    if (!Cylinder) n -= 4;
    return {1, double(std::max(n / 2, 1)), 0.5};
}

TPlugSetupDlg03::TPlugSetupDlg03(QWidget* Parent) : TPlugSetupBase("Coil Plug-in Dialog", Parent) {
    ComboBox1 = NewList(this, {"32x32", "64x16", "128x8", "256x4", "16x64", "8x128", "4x256"});
    ComboBox2 =
        NewList(this, {"Circle", "Triangle 3", "Square 4", "Pentagon 5", "Hexagon 6", "Heptagon 7", "Octagon 8"});
    ComboBox3 = NewList(this, {"Clockwize", "anticlockwize"});
    CheckBox1 = new QCheckBox("Rotated", this);
    CheckBox2 = new QCheckBox("Crystalized", this);
    CheckBox3 = new QCheckBox("Arranged", this);
    CheckBox4 = new QCheckBox("Cylinder", this);
    Label1 = new QLabel(this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    SpinBox2 = NewSpinBox(this, 0, 127);
    SpinBox3 = NewSpinBox(this, 0, 127);
    SpinBox4 = NewSpinBox(this, 0, 255);
    SpinBox5 = NewSpinBox(this, 0, 255);
    SpinBox6 = NewSpinBox(this, 0, 255);
    SpinBox7 = NewSpinBox(this, 0, 255);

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
    connect(CheckBox3, &QCheckBox::toggled, this, &TPlugSetupDlg03::ComboBox1Change);
    connect(CheckBox4, &QCheckBox::toggled, this, &TPlugSetupDlg03::ComboBox1Change);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg03::ComboBox2Change);
    connect(TrackBar1, &QSlider::valueChanged, this, &TPlugSetupDlg03::TrackBar1Change);
    // A drag lands on the steps, as the keys do.
    connect(TrackBar1, &QSlider::sliderMoved, this, [this](int Value) {
        const int step = std::max(TrackBar1->singleStep(), 1), low = TrackBar1->minimum();
        TrackBar1->setValue(low + int(std::nearbyint(double(Value - low) / step)) * step);
    });
}

bool TPlugSetupDlg03::Execute(const std::string& Path) {
    RegPath = Path;
    return Run();
}

double TPlugSetupDlg03::TrackValue() const { return TrackBar1->value() / TrackUnit; }

void TPlugSetupDlg03::SetTrackValue(double Coils) { TrackBar1->setValue(Tenths(Coils)); }

void TPlugSetupDlg03::RegLoad() {
    TotalCoils = 4.0f;
    WidthTop = WidthBtm = 20;
    ZPosTop = 0;
    ZPosBtm = 255;
    DemtTop = DemtBtm = 254 - WidthTop;
    Clockwize = 1;
    CoilAR = ShapeNum = 0;
    ShapeRotated = ShapeCrystallized = ShapeArranged = isCylinder = false;
    {
        const TMemIniFile ini(RegPath, TIniAccess::ReadOnly);
        const auto read = [&](const char* Key, int32_t& Field) {
            Field = ini.ReadInteger(PlugSetupSection, Key, Field);
        };
        const auto readBool = [&](const char* Key, bool& Field) { Field = ini.ReadBool(PlugSetupSection, Key, Field); };
        TotalCoils = float(ini.ReadInteger(PlugSetupSection, "TotalCoils", Tenths(TotalCoils)) / TrackUnit);
        read("WidthTop", WidthTop);
        read("WidthBtm", WidthBtm);
        read("ZPosTop", ZPosTop);
        read("ZPosBtm", ZPosBtm);
        read("DemtTop", DemtTop);
        read("DemtBtm", DemtBtm);
        read("Clockwize", Clockwize);
        read("CoilAR", CoilAR);
        read("ShapeNum", ShapeNum);
        readBool("ShapeRotated", ShapeRotated);
        readBool("ShapeCrystallized", ShapeCrystallized);
        readBool("ShapeArranged", ShapeArranged);
        readBool("isCylinder", isCylinder);
    }
    ParamSet();
}

void TPlugSetupDlg03::ParamSet() {
    {
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(CheckBox3), b4(CheckBox4), b5(TrackBar1);
        ShowIndex(*ComboBox1, CoilAR);
        ShowIndex(*ComboBox2, ShapeNum);
        CheckBox3->setChecked(ShapeArranged);
        CheckBox4->setChecked(isCylinder);
    }
    ComboBox1Change();
    SetTrackValue(TotalCoils);
    TrackBar1Change();
    SpinBox2->setValue(WidthTop);
    SpinBox3->setValue(WidthBtm);
    SpinBox4->setValue(ZPosTop);
    SpinBox5->setValue(ZPosBtm);
    SpinBox6->setValue(DemtTop);
    SpinBox7->setValue(DemtBtm);
    ComboBox2Change();
    CheckBox1->setChecked(ShapeRotated);
    CheckBox2->setChecked(ShapeCrystallized);
    ComboBox3->setCurrentIndex(Clockwize == 1 ? 0 : 1);
}

void TPlugSetupDlg03::ComboBox1Change() {
    const TTrackRange r = TrackRange(ComboBox1->currentIndex(), CheckBox3->isChecked(), CheckBox4->isChecked());
    const int step = Tenths(r.Step);
    TrackBar1->setRange(Tenths(r.Min), Tenths(r.Max));
    TrackBar1->setSingleStep(step);
    TrackBar1->setPageStep(step);
    TrackBar1Change();
}

void TPlugSetupDlg03::TrackBar1Change() {
    Label1->setText((CheckBox3->isChecked() ? "Coil/Poly: " : "Total Coils: ") + QString::number(TrackValue(), 'f', 1));
}

void TPlugSetupDlg03::ComboBox2Change() {
    ShapeNum = ComboBox2->currentIndex();
    CheckBox1->setEnabled(ShapeNum > 0);
    CheckBox2->setEnabled(ShapeNum > 0);
}

void TPlugSetupDlg03::ParamGet() {
    CoilAR = ComboBox1->currentIndex();
    ShapeRotated = CheckBox1->isChecked();
    ShapeCrystallized = CheckBox2->isChecked();
    ShapeArranged = CheckBox3->isChecked();
    isCylinder = CheckBox4->isChecked();
    TotalCoils = float(TrackValue());
    WidthTop = SpinBox2->value();
    WidthBtm = SpinBox3->value();
    ZPosTop = SpinBox4->value();
    ZPosBtm = SpinBox5->value();
    DemtTop = SpinBox6->value();
    DemtBtm = SpinBox7->value();
    if (ComboBox3->currentIndex() == 0) Clockwize = 1;
    if (ComboBox3->currentIndex() == 1) Clockwize = -1;
}

void TPlugSetupDlg03::RegSave() {
    TMemIniFile ini(RegPath);
    // The nearest tenth: a truncation would turn 4.7 coils, held as
    // 4.6999998, into 4.6 at every OK.
    ini.WriteInteger(PlugSetupSection, "TotalCoils", Tenths(TotalCoils));
    ini.WriteInteger(PlugSetupSection, "WidthTop", WidthTop);
    ini.WriteInteger(PlugSetupSection, "WidthBtm", WidthBtm);
    ini.WriteInteger(PlugSetupSection, "ZPosTop", ZPosTop);
    ini.WriteInteger(PlugSetupSection, "ZPosBtm", ZPosBtm);
    ini.WriteInteger(PlugSetupSection, "DemtTop", DemtTop);
    ini.WriteInteger(PlugSetupSection, "DemtBtm", DemtBtm);
    ini.WriteInteger(PlugSetupSection, "Clockwize", Clockwize);
    ini.WriteInteger(PlugSetupSection, "CoilAR", CoilAR);
    ini.WriteInteger(PlugSetupSection, "ShapeNum", ShapeNum);
    ini.WriteBool(PlugSetupSection, "ShapeRotated", ShapeRotated);
    ini.WriteBool(PlugSetupSection, "ShapeCrystallized", ShapeCrystallized);
    ini.WriteBool(PlugSetupSection, "ShapeArranged", ShapeArranged);
    ini.WriteBool(PlugSetupSection, "isCylinder", isCylinder);
    ini.UpdateFile();
}

}  // namespace quorin
