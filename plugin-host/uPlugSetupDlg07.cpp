/*
 * Panels dialog: every change of the arrangement, the three sliders or "Twisted" runs PanelUpdate,
 * which rewrites the slider captions and enables OK only when Fits holds. Fits counts rows in
 * MofuCount1 by building each panel, taking its normal and adding 4h rows per normal not met
 * before. It then scales that by the arrangement's PanelFactor and subtracts h.
 */
#include "uPlugSetupDlg07.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>
#include <vector>

#include "uDbl3D.h"

namespace quorin {

namespace {

// Rows per panel height: one panel for "Single", up to four for "Square".
constexpr int32_t PanelFactor[] = {1, 2, 2, 3, 3, 4, 4};
// The axes an arrangement of d dimensions turns around, in order.
constexpr int AxisOrder[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
constexpr int32_t RowsMax = 257;
// A UV height of exactly 3 is refused whatever the row count.
constexpr int32_t HeightRefused = 3;

// Normals closer than this in every component count as one.
bool isEqual(const TDbl3D& a, const TDbl3D& b) {
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a[k] - b[k]) >= 0.0001) return false;
    return true;
}

}  // namespace

// Worked: d 1, c 1, h 2, not twisted gives the points (1,0,-1), (-1,0,-1), (1,0,1) and one new
// normal, so 1 + 8 = 9. With d or c at 0 no panel is built and the result is 1; a d above 3 still
// uses only 3 axes.
int32_t TPlugSetupDlg07::MofuCount1(int32_t d, int32_t c, int32_t h, bool Twisted) {
    int32_t count = 1;
    std::vector<TDbl3D> normals;
    for (int32_t a = 0; a < std::min(d, 3); ++a) {
        const int* p = AxisOrder[a];
        for (int32_t s = 0; s < c; ++s) {
            const double t = 2 * std::numbers::pi * s / c;
            // Twisted takes the top point from the next panel's angle, so the panel leans;
            // otherwise the top point stands straight over p1.
            const double t1 = Twisted ? 2 * std::numbers::pi * (s + 1) / c : t;
            TDbl3D p1, p2, p3, n;
            // Coordinate p[2] runs along the axis, -1 at the bottom and 1 at the top, while the
            // other two trace the circle.
            p1[p[0]] = std::cos(t), p1[p[1]] = -std::sin(t), p1[p[2]] = -1;
            p2[p[0]] = -std::cos(t), p2[p[1]] = std::sin(t), p2[p[2]] = -1;
            p3[p[0]] = std::cos(t1), p3[p[1]] = -std::sin(t1), p3[p[2]] = 1;
            Dbl3DNormal(p1, p2, p3, n);
            bool seen = false;
            // Each normal is compared with those of every earlier panel on all axes, so a normal
            // shared across axes also adds no rows.
            for (const TDbl3D& m : normals) seen = seen || isEqual(m, n);
            if (!seen) count += 4 * h;
            normals.push_back(n);
        }
    }
    return count;
}

int32_t TPlugSetupDlg07::RowsNeeded(int32_t PanelType, int32_t d, int32_t c, int32_t h, bool Twisted) {
    // Type 6 "Square" gives 4; an index outside the table gives 1.
    const int32_t f = PanelType >= 0 && PanelType < int32_t(std::size(PanelFactor)) ? PanelFactor[PanelType] : 1;
    // Example: 9 rows from MofuCount1 at h 2 and factor 4 give 36 - 2 = 34.
    return MofuCount1(d, c, h, Twisted) * f - h;
}

bool TPlugSetupDlg07::Fits(int32_t PanelType, int32_t d, int32_t c, int32_t h, bool Twisted) {
    return RowsNeeded(PanelType, d, c, h, Twisted) < RowsMax && h != HeightRefused;
}

TPlugSetupDlg07::TPlugSetupDlg07(QWidget* Parent) : TPlugSetupBase("Panels Plug-in", Parent) {
    Fields.Rows = {
        {.Key = "PanelType",
         .Caption = "Type:",
         .Value = &PanelType,
         .Control = &ComboBox1,
         .Items = {"Single", "Parallel Double", "Diagonal Double", "Parallel Triple", "Triangle", "Parallel Quadruple",
                   "Square"}},
        {.Key = "PanelDimension", .Value = &PanelDimension, .Default = 1, .Control = &TrackBar1, .Min = 0, .Max = 3},
        {.Key = "PanelCount", .Value = &PanelCount, .Default = 8, .Control = &TrackBar2, .Min = 0, .Max = 8},
        {.Key = "PanelHeight", .Value = &PanelHeight, .Default = 2, .Control = &TrackBar3, .Min = 0, .Max = 4},
        {.Key = "PanelTwisted", .Caption = "Twisted", .Value = &PanelTwisted, .Control = &CheckBox1},
    };
    // Make must come before the labels and layout below, which use the controls named in .Control.
    Fields.Make(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);

    // The form is built by hand rather than by AddFieldForm so that each caption label sits on its
    // own row above its slider.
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

void TPlugSetupDlg07::ParamSet() {
    Fields.Show();
    PanelUpdate();
}

void TPlugSetupDlg07::PanelUpdate() {
    const int32_t d = TrackBar1->value(), c = TrackBar2->value(), h = TrackBar3->value();
    Label1->setText(QString("Dimension: %1").arg(d));
    Label2->setText(QString("Count/Dims: %1").arg(c));
    Label3->setText(QString("UV map Height: %1").arg(h));
    ButtonOK->setEnabled(Fits(ComboBox1->currentIndex(), d, c, h, CheckBox1->isChecked()));
}

}  // namespace quorin
