// The controller-position panel: the range box and the single selected point
// typed in as coordinates of 1/128 units.
#include "uMainFrm.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "uFlags.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uRange.h"
#include "uScBase.h"
#include "uSettings.h"

namespace quorin {

namespace {

constexpr double Unit = 128.0;
constexpr double Thin = 1E-6;

QDoubleSpinBox* NewBox(QWidget* Parent) {
    auto* b = new QDoubleSpinBox(Parent);
    b->setDecimals(4);
    b->setRange(-127, 128);
    // One change per finished entry: every change is an undo state.
    b->setKeyboardTracking(false);
    return b;
}

// Value of Box without running its handler.
void Show(QDoubleSpinBox* Box, double Value) {
    const QSignalBlocker b(Box);
    Box->setValue(Value);
}

}  // namespace

void TMainFrm::CreateControllerPosition(QWidget* Parent) {
    TcControllerPosition = new QTabWidget(Parent);
    TcControllerPosition->setFixedWidth(230);
    struct TPage {
        const char* Caption;
        std::vector<std::pair<const char*, QDoubleSpinBox * TMainFrm::*>> Boxes;
    };
    const TPage pages[] = {
        {"Position", {{"X", &TMainFrm::SbCPPX}, {"Y", &TMainFrm::SbCPPY}}},
        {"Scale",
         {{"X0", &TMainFrm::SbCPSX0},
          {"Y0", &TMainFrm::SbCPSY0},
          {"X1", &TMainFrm::SbCPSX1},
          {"Y1", &TMainFrm::SbCPSY1}}},
        {"Rotate", {{"X", &TMainFrm::SbCPRX}, {"Y", &TMainFrm::SbCPRY}, {"Angle", &TMainFrm::SbCPRT}}},
    };
    for (const TPage& p : pages) {
        auto* page = new QWidget;
        auto* form = new QGridLayout(page);
        form->setContentsMargins(2, 2, 2, 2);
        form->setVerticalSpacing(1);
        int k = 0;
        for (const auto& [caption, member] : p.Boxes) {
            QDoubleSpinBox* box = NewBox(page);
            this->*member = box;
            form->addWidget(new QLabel(QString::fromLatin1(caption), page), k / 2, (k % 2) * 2);
            form->addWidget(box, k / 2, (k % 2) * 2 + 1);
            ++k;
        }
        TcControllerPosition->addTab(page, QString::fromLatin1(p.Caption));
    }
    SbCPRT->setRange(-180, 180);
    BtCPRT = new QPushButton(QStringLiteral("Submit"), SbCPRT->parentWidget());
    static_cast<QGridLayout*>(SbCPRT->parentWidget()->layout())->addWidget(BtCPRT, 1, 2, 1, 2);

    for (QDoubleSpinBox* box : {SbCPPX, SbCPPY, SbCPSX0, SbCPSY0, SbCPSX1, SbCPSY1, SbCPRX, SbCPRY})
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, box] { SafeCall(this, [this, box] { ControllerPositionBoxChange(box); }); });
    connect(BtCPRT, &QPushButton::clicked, this, [this] { SafeCall(this, [this] { ControllerPositionRotate(); }); });
}

void TMainFrm::ControllerPositionEnabled() {
    if (!Settings.ControllerPosition) return;
    const bool one = CS.Count > 0, more = CS.Count > 1;
    // The Position tab goes off with the whole panel: disabling it on its own
    // would make the tab bar move on to another tab.
    TcControllerPosition->setEnabled(one);
    TcControllerPosition->setTabEnabled(1, more);
    TcControllerPosition->setTabEnabled(2, more);
    if (!one)
        for (QDoubleSpinBox* box : {SbCPPX, SbCPPY}) Show(box, 0);
    if (!more)
        for (QDoubleSpinBox* box : {SbCPSX0, SbCPSY0, SbCPSX1, SbCPSY1, SbCPRX, SbCPRY, SbCPRT}) Show(box, 0);
    const TRengeD& R0 = CS.R0;
    const bool wide = std::fabs(R0.r00[0] - R0.r11[0]) > Thin, tall = std::fabs(R0.r00[1] - R0.r11[1]) > Thin;
    SbCPSX0->setEnabled(more && wide);
    SbCPSX1->setEnabled(more && wide);
    SbCPSY0->setEnabled(more && tall);
    SbCPSY1->setEnabled(more && tall);
    const double lo = Settings.EditAreaWide ? -381 : -127, hi = Settings.EditAreaWide ? 384 : 128;
    for (QDoubleSpinBox* box : {SbCPPX, SbCPPY, SbCPSX0, SbCPSY0, SbCPSX1, SbCPSY1, SbCPRX, SbCPRY}) {
        const QSignalBlocker b(box);
        box->setRange(lo, hi);
    }
}

void TMainFrm::ControllerPositionValue() {
    if (!Settings.ControllerPosition || CS.Count < 1 || !Ed.ScPage) return;
    if (CS.Count == 1) {
        const TDbl2D d = Ed.ScPage->ControllerPositionGetOne(CS);
        Show(SbCPPX, d[0] * Unit);
        Show(SbCPPY, d[1] * Unit);
        return;
    }
    const TRengeD& R = CS.R1;
    Show(SbCPPX, R.r00[0] * Unit);
    Show(SbCPPY, R.r00[1] * Unit);
    Show(SbCPSX0, R.r00[0] * Unit);
    Show(SbCPSY0, R.r00[1] * Unit);
    Show(SbCPSX1, R.r11[0] * Unit);
    Show(SbCPSY1, R.r11[1] * Unit);
    Show(SbCPRX, R.rp[0] * Unit);
    Show(SbCPRY, R.rp[1] * Unit);
    Show(SbCPRT, 0);
}

void TMainFrm::ControllerPositionUpdate() {
    Ed.StoreEdit();
    Ed.isWhPaint = rdFull;
    ControllerPositionValue();
}

void TMainFrm::ControllerPositionBoxChange(QDoubleSpinBox* Box) {
    if (!Ed.ScPage) return;
    // Copies: the transforms rewrite the live box while they run.
    const TDbl2D r00 = CS.R1.r00, r11 = CS.R1.r11;
    const double v = Box->value() / Unit;
    if (Box == SbCPPX || Box == SbCPPY) {
        if (CS.Count == 1)
            Ed.ScPage->ControllerPositionSetOne(CS, {SbCPPX->value() / Unit, SbCPPY->value() / Unit});
        else if (Box == SbCPPX)
            Ed.ScPage->RgMove2(CS, {v - r00[0], 0});
        else
            Ed.ScPage->RgMove2(CS, {0, v - r00[1]});
    } else if (Box == SbCPSX0) {
        Ed.ScPage->RgModify2(CS, r00, {v, r00[1]}, FTransAL, RTransA);
    } else if (Box == SbCPSY0) {
        Ed.ScPage->RgModify2(CS, r00, {r00[0], v}, FTransAT, RTransA);
    } else if (Box == SbCPSX1) {
        Ed.ScPage->RgModify2(CS, r11, {v, r11[1]}, FTransAR, RTransA);
    } else if (Box == SbCPSY1) {
        Ed.ScPage->RgModify2(CS, r11, {r11[0], v}, FTransAB, RTransA);
    } else if (Box == SbCPRX) {
        CS.R1.rp[0] = v;
    } else if (Box == SbCPRY) {
        CS.R1.rp[1] = v;
    }
    ControllerPositionUpdate();
}

void TMainFrm::ControllerPositionRotate() {
    if (!Ed.ScPage) return;
    const TDbl2D r11 = CS.R1.r11;
    Ed.ScPage->RgModify2(CS, r11, {SbCPRT->value() * std::numbers::pi / 180, 0}, FTransDRot, RTransA);
    ControllerPositionUpdate();
}

}  // namespace quorin
