#include "uPlugSetupDlg07.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>
#include <vector>

#include "uDbl3D.h"
#include "uIniFile.h"

namespace quorin {

namespace {

// Rows per panel height: one panel for "Single", up to four for "Square".
constexpr int32_t PanelFactor[] = {1, 2, 2, 3, 3, 4, 4};
// The axes an arrangement of d dimensions turns around, in order.
constexpr int AxisOrder[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
constexpr int32_t RowsMax = 257;
constexpr int32_t HeightRefused = 3;

// Normals closer than this in every component count as one.
bool isEqual(const TDbl3D& a, const TDbl3D& b) {
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a[k] - b[k]) >= 0.0001) return false;
    return true;
}

QSlider* NewTrackBar(QWidget* Parent, int Max) {
    auto* bar = new QSlider(Qt::Horizontal, Parent);
    bar->setRange(0, Max);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    return bar;
}

}  // namespace

int32_t TPlugSetupDlg07::MofuCount1(int32_t d, int32_t c, int32_t h, bool Twisted) {
    int32_t count = 1;
    std::vector<TDbl3D> normals;
    for (int32_t a = 0; a < std::min(d, 3); ++a) {
        const int* p = AxisOrder[a];
        for (int32_t s = 0; s < c; ++s) {
            const double t = 2 * std::numbers::pi * s / c;
            const double t1 = Twisted ? 2 * std::numbers::pi * (s + 1) / c : t;
            TDbl3D p1, p2, p3, n;
            p1[p[0]] = std::cos(t), p1[p[1]] = -std::sin(t), p1[p[2]] = -1;
            p2[p[0]] = -std::cos(t), p2[p[1]] = std::sin(t), p2[p[2]] = -1;
            p3[p[0]] = std::cos(t1), p3[p[1]] = -std::sin(t1), p3[p[2]] = 1;
            Dbl3DNormal(p1, p2, p3, n);
            bool seen = false;
            for (const TDbl3D& m : normals) seen = seen || isEqual(m, n);
            if (!seen) count += 4 * h;
            normals.push_back(n);
        }
    }
    return count;
}

int32_t TPlugSetupDlg07::RowsNeeded(int32_t PanelType, int32_t d, int32_t c, int32_t h, bool Twisted) {
    const int32_t f = PanelType >= 0 && PanelType < int32_t(std::size(PanelFactor)) ? PanelFactor[PanelType] : 1;
    return MofuCount1(d, c, h, Twisted) * f - h;
}

bool TPlugSetupDlg07::Fits(int32_t PanelType, int32_t d, int32_t c, int32_t h, bool Twisted) {
    return RowsNeeded(PanelType, d, c, h, Twisted) < RowsMax && h != HeightRefused;
}

TPlugSetupDlg07::TPlugSetupDlg07(QWidget* Parent) : TPlugSetupBase("Panels Plug-in", Parent) {
    ComboBox1 = NewList(this, {"Single", "Parallel Double", "Diagonal Double", "Parallel Triple", "Triangle",
                               "Parallel Quadruple", "Square"});
    TrackBar1 = NewTrackBar(this, 3);
    TrackBar2 = NewTrackBar(this, 8);
    TrackBar3 = NewTrackBar(this, 4);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    CheckBox1 = new QCheckBox("Twisted", this);

    auto* form = new QFormLayout;
    form->addRow("Type:", ComboBox1);
    for (auto [label, bar] : {std::pair{Label1, TrackBar1}, {Label2, TrackBar2}, {Label3, TrackBar3}}) {
        form->addRow(label);
        form->addRow(bar);
    }
    form->addRow(CheckBox1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg07::PanelUpdate);
    for (QSlider* bar : {TrackBar1, TrackBar2, TrackBar3})
        connect(bar, &QSlider::valueChanged, this, &TPlugSetupDlg07::PanelUpdate);
    // Twisting changes which panels share a normal, hence the rows needed.
    connect(CheckBox1, &QCheckBox::toggled, this, &TPlugSetupDlg07::PanelUpdate);
}

bool TPlugSetupDlg07::Execute(const std::string& Path) {
    RegFile = Path;
    return Run();
}

void TPlugSetupDlg07::RegLoad() {
    PanelType = 0;
    PanelDimension = 1;
    PanelCount = 8;
    PanelHeight = 2;
    PanelTwisted = false;
    {
        const TMemIniFile ini(RegFile, TIniAccess::ReadOnly);
        PanelType = ini.ReadInteger(PlugSetupSection, "PanelType", PanelType);
        PanelDimension = ini.ReadInteger(PlugSetupSection, "PanelDimension", PanelDimension);
        PanelCount = ini.ReadInteger(PlugSetupSection, "PanelCount", PanelCount);
        PanelHeight = ini.ReadInteger(PlugSetupSection, "PanelHeight", PanelHeight);
        PanelTwisted = ini.ReadBool(PlugSetupSection, "PanelTwisted", PanelTwisted);
    }
    ParamSet();
}

void TPlugSetupDlg07::ParamSet() {
    {
        const QSignalBlocker b0(ComboBox1), b1(TrackBar1), b2(TrackBar2), b3(TrackBar3), b4(CheckBox1);
        ShowIndex(*ComboBox1, PanelType);
        TrackBar1->setValue(PanelDimension);
        TrackBar2->setValue(PanelCount);
        TrackBar3->setValue(PanelHeight);
        CheckBox1->setChecked(PanelTwisted);
    }
    PanelUpdate();
}

void TPlugSetupDlg07::PanelUpdate() {
    const int32_t d = TrackBar1->value(), c = TrackBar2->value(), h = TrackBar3->value();
    Label1->setText(QString("Dimension: %1").arg(d));
    Label2->setText(QString("Count/Dims: %1").arg(c));
    Label3->setText(QString("UV map Height: %1").arg(h));
    ButtonOK->setEnabled(Fits(ComboBox1->currentIndex(), d, c, h, CheckBox1->isChecked()));
}

void TPlugSetupDlg07::ParamGet() {
    PanelType = ComboBox1->currentIndex();
    PanelDimension = TrackBar1->value();
    PanelCount = TrackBar2->value();
    PanelHeight = TrackBar3->value();
    PanelTwisted = CheckBox1->isChecked();
}

void TPlugSetupDlg07::RegSave() {
    TMemIniFile ini(RegFile);
    ini.WriteInteger(PlugSetupSection, "PanelType", PanelType);
    ini.WriteInteger(PlugSetupSection, "PanelDimension", PanelDimension);
    ini.WriteInteger(PlugSetupSection, "PanelCount", PanelCount);
    ini.WriteInteger(PlugSetupSection, "PanelHeight", PanelHeight);
    ini.WriteBool(PlugSetupSection, "PanelTwisted", PanelTwisted);
    ini.UpdateFile();
}

}  // namespace quorin
