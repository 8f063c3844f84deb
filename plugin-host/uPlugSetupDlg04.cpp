/*
 * Builds the boxes dialog, in which four box counts share the grid rows of the chosen size at the
 * chosen scale. The static Budget computes the counts, each count's maximum and whether it is
 * enabled, and Show writes that to the controls with their signals blocked. ParamSet runs this for
 * the stored values; ParamUpdate runs it for the shown values whenever a count, the size or the
 * scale changes. Each kind gets a drawn picture above its spin box.
 */
#include "uPlugSetupDlg04.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace quorin {

namespace {

// Rows one box of each kind takes at scale 1.
constexpr int32_t BoxRows[TPlugSetupDlg04::BoxKinds] = {24, 20, 16, 4};
// Rows of each size item, "256x4" then "128x8".
constexpr int32_t SizeRows[] = {256, 128};
constexpr int32_t Levels = 3;  // scales 1, 2, 4

// A box as tall as the rows it takes, so the pictures compare the kinds.
QPixmap BoxPicture(int Kind) {
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The front's height grows with the kind's rows. For example, kind 0 gives 48 pixels, kind 1
    // gives 41, kind 2 gives 34 and kind 3 gives 8 + 160 / 24 = 14.
    const int height = 8 + 40 * BoxRows[Kind] / BoxRows[0];
    const int bottom = 58, left = 10, width = 36, depth = 10;
    const QRect front(left, bottom - height, width, height);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(front);
    painter.setBrush(QColor(160, 160, 160));
    // The top face is the front's top edge shifted right by depth and up by half of it.
    painter.drawPolygon(QPolygon({front.topLeft(), front.topLeft() + QPoint(depth, -depth / 2),
                                  front.topRight() + QPoint(depth, -depth / 2), front.topRight()}));
    painter.setBrush(QColor(120, 120, 120));
    // The right face joins the front's right edge to the same shift and is drawn darker.
    painter.drawPolygon(QPolygon({front.topRight(), front.topRight() + QPoint(depth, -depth / 2),
                                  front.bottomRight() + QPoint(depth, -depth / 2), front.bottomRight()}));
    painter.end();
    return QPixmap::fromImage(picture);
}

}  // namespace

TPlugSetupDlg04::TBudget TPlugSetupDlg04::Budget(int32_t Size, int32_t Level,
                                                 const std::array<int32_t, BoxKinds>& Counts) {
    TBudget b;
    // Any size other than 1 becomes item 0, 256 rows.
    b.Size = Size == 1 ? 1 : 0;
    const int32_t budget = SizeRows[b.Size];
    b.Level = std::clamp(Level, 0, Levels - 1);
    const int32_t scale = 1 << b.Level;
    int32_t used = 0;
    for (int k = 0; k < BoxKinds; ++k) {
        b.Counts[k] = std::max(Counts[k], 0);
        used += scale * BoxRows[k] * b.Counts[k];
    }
    // An over-full set of counts is dropped entirely, not trimmed.
    if (used > budget) {
        b.Counts.fill(0);
        used = 0;
    }
    const int32_t left = budget - used;
    for (int k = 0; k < BoxKinds; ++k) {
        // For example, size 1 (128 rows), scale 4 and counts 1, 0, 0, 0 use 96 rows and leave 32.
        // The maxima are then 1, 0, 0 and 2, so kinds 1 and 2 are disabled.
        b.Maxima[k] = b.Counts[k] + left / (scale * BoxRows[k]);
        b.Enabled[k] = b.Maxima[k] > 0;
    }
    return b;
}

TPlugSetupDlg04::TPlugSetupDlg04(QWidget* Parent) : TPlugSetupBase("Boxes Plug-in", Parent) {
    // The budget shows the counts, the size and the scale (ParamSet); the
    // counts' ranges follow it.
    Fields.Rows = {
        {.Key = "Boxes0Count", .Value = &Boxes0Count, .Control = &SpinBox1, .Show = TFieldShow::Own},
        {.Key = "Boxes1Count", .Value = &Boxes1Count, .Control = &SpinBox2, .Show = TFieldShow::Own},
        {.Key = "Boxes2Count", .Value = &Boxes2Count, .Control = &SpinBox3, .Show = TFieldShow::Own},
        {.Key = "Boxes3Count", .Value = &Boxes3Count, .Control = &SpinBox4, .Show = TFieldShow::Own},
        {.Key = "Level",
         .Value = &BoxesLevel,
         .Default = 2,
         .Control = &ComboBox2,
         .Items = {"1", "2", "4"},
         .Show = TFieldShow::Own},
        {.Key = "Crystallized", .Caption = "Crystallized", .Value = &BoxesCrystallized, .Control = &CheckBox1},
        {.Key = "Size",
         .Value = &BoxesSize,
         .Default = 1,
         .Control = &ComboBox1,
         .Items = {"256x4", "128x8"},
         .Show = TFieldShow::Own},
    };
    Fields.Make(this);
    SetTabOrder({SpinBox1, SpinBox2, SpinBox3, SpinBox4, ComboBox1, ComboBox2, CheckBox1});

    auto* boxes = new QGridLayout;
    const auto counts = Counts();
    for (int k = 0; k < BoxKinds; ++k) {
        Pictures[k] = new QLabel(this);
        Pictures[k]->setFixedSize(64, 64);
        Pictures[k]->setPixmap(BoxPicture(k));
        boxes->addWidget(Pictures[k], 0, k);
        boxes->addWidget(counts[k], 1, k);
        // Every change of a count reruns the budget, so the other counts' maxima follow it.
        connect(counts[k], &QSpinBox::valueChanged, this, &TPlugSetupDlg04::ParamUpdate);
    }
    auto* form = new QFormLayout;
    form->addRow("Size:", ComboBox1);
    form->addRow("Scale:", ComboBox2);
    form->addRow(CheckBox1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(boxes);
    top->addLayout(form);
    AddOK(*top);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg04::ParamUpdate);
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg04::ParamUpdate);
}

void TPlugSetupDlg04::Show(const TBudget& B) {
    // Blocking keeps the updates below from re-entering ParamUpdate through the connected signals.
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
    ComboBox1->setCurrentIndex(B.Size);
    ComboBox2->setCurrentIndex(B.Level);
    const auto counts = Counts();
    for (int k = 0; k < BoxKinds; ++k) {
        const QSignalBlocker block(counts[k]);
        // The range is set before the value, so the value is not clamped to the old range.
        counts[k]->setRange(0, B.Maxima[k]);
        counts[k]->setValue(B.Counts[k]);
        counts[k]->setEnabled(B.Enabled[k]);
    }
}

void TPlugSetupDlg04::ParamSet() {
    // The stored size, scale and counts go through the budget first; Fields.Show then follows.
    Show(Budget(BoxesSize, BoxesLevel, {Boxes0Count, Boxes1Count, Boxes2Count, Boxes3Count}));
    Fields.Show();
}

void TPlugSetupDlg04::ParamUpdate() {
    const auto counts = Counts();
    // An empty list's -1 becomes size item 0 and scale item 0.
    Show(Budget(ComboBox1->currentIndex(), ComboBox2->currentIndex(),
                {counts[0]->value(), counts[1]->value(), counts[2]->value(), counts[3]->value()}));
}

}  // namespace quorin
