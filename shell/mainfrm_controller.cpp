// The controller-position panel: the range box and the single selected point
// typed in as coordinates of 1/128 units.
#include "uMainFrm.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <cmath>
#include <numbers>
#include <utility>

#include "grid.h"
#include "message_boxes.h"
#include "point_flags.h"
#include "range_box.h"
#include "settings.h"
#include "uScBase.h"

namespace quorin {

namespace {

// Boxes show shape coordinates times 128: a coordinate of 0.5 appears as 64.
constexpr double Unit = 128.0;
// A selection narrower than this along an axis counts as flat on that axis.
constexpr double Thin = 1E-6;

// Value of Box without running its handler.
void Show(QDoubleSpinBox* Box, double Value) {
    // Blocking valueChanged keeps a display refresh from running ControllerPositionBoxChange and
    // turning it into an edit.
    const QSignalBlocker b(Box);
    Box->setValue(Value);
}

// Box moved the range box or the one selected point.
void ControllerPositionBoxChange(TMainFrm& Frm, QDoubleSpinBox* Box) {
    if (!Frm.Ed.ScPage) return;
    // Copies: the transforms rewrite the live box while they run.
    const TDbl2D r00 = CS.R1.r00, r11 = CS.R1.r11;
    // The box value in shape units: 64 becomes 0.5.
    const double v = Box->value() / Unit;
    // With one point, both position boxes set it together. With more points, the range box moves
    // by the gap between the new value and its top-left corner: r00[0] = 0.25 and an X box of 64
    // move it 0.25 to the right.
    if (Box == Frm.Controller.SbCPPX || Box == Frm.Controller.SbCPPY) {
        if (CS.Count == 1)
            Frm.Ed.ScPage->ControllerPositionSetOne(
                CS, {Frm.Controller.SbCPPX->value() / Unit, Frm.Controller.SbCPPY->value() / Unit});
        else if (Box == Frm.Controller.SbCPPX)
            Frm.Ed.ScPage->RgMove2(CS, {v - r00[0], 0});
        else
            Frm.Ed.ScPage->RgMove2(CS, {0, v - r00[1]});
    } else if (Box == Frm.Controller.SbCPSX0) {
        // Each size box moves one edge. It passes the copied corner and that corner with one
        // coordinate changed, and the FTransA flag names the edge.
        Frm.Ed.ScPage->RgModify2(CS, r00, {v, r00[1]}, FTransAL, RTransA);
    } else if (Box == Frm.Controller.SbCPSY0) {
        Frm.Ed.ScPage->RgModify2(CS, r00, {r00[0], v}, FTransAT, RTransA);
    } else if (Box == Frm.Controller.SbCPSX1) {
        Frm.Ed.ScPage->RgModify2(CS, r11, {v, r11[1]}, FTransAR, RTransA);
    } else if (Box == Frm.Controller.SbCPSY1) {
        Frm.Ed.ScPage->RgModify2(CS, r11, {r11[0], v}, FTransAB, RTransA);
    } else if (Box == Frm.Controller.SbCPRX) {
        // The pivot boxes write the pivot directly, with no transform.
        CS.R1.rp[0] = v;
    } else if (Box == Frm.Controller.SbCPRY) {
        CS.R1.rp[1] = v;
    }
    // Each change stores an undo state, asks for a full redraw and reads every box back from the
    // new state.
    Frm.ControllerPositionUpdate();
}

// Submit turns the range box by the angle box's degrees.
void ControllerPositionRotate(TMainFrm& Frm) {
    if (!Frm.Ed.ScPage) return;
    const TDbl2D r11 = CS.R1.r11;
    // Degrees become radians (90 gives pi/2), carried in the first component with the copied r11
    // as the reference.
    Frm.Ed.ScPage->RgModify2(CS, r11, {Frm.Controller.SbCPRT->value() * std::numbers::pi / 180, 0}, FTransDRot,
                             RTransA);
    Frm.ControllerPositionUpdate();
}

}  // namespace

void TMainFrm::ConnectControllerPosition() {
    // The eight coordinate boxes share one handler that tells them apart by pointer. The angle box
    // has no handler and acts only through the button.
    for (QDoubleSpinBox* box : {Controller.SbCPPX, Controller.SbCPPY, Controller.SbCPSX0, Controller.SbCPSY0,
                                Controller.SbCPSX1, Controller.SbCPSY1, Controller.SbCPRX, Controller.SbCPRY})
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, box] { SafeCall(this, [this, box] { ControllerPositionBoxChange(*this, box); }); });
    connect(Controller.BtCPRT, &QPushButton::clicked, this,
            [this] { SafeCall(this, [this] { ControllerPositionRotate(*this); }); });
}

void TMainFrm::ControllerPositionEnabled() {
    if (!Settings.ControllerPosition) return;
    // one means any point is selected; more means at least two are.
    const bool one = CS.Count > 0, more = CS.Count > 1;
    // The Position tab goes off with the whole panel: disabling it on its own
    // would make the tab bar move on to another tab.
    Controller.TcControllerPosition->setEnabled(one);
    // The size and pivot tabs need more than one point.
    Controller.TcControllerPosition->setTabEnabled(1, more);
    Controller.TcControllerPosition->setTabEnabled(2, more);
    if (!one)
        for (QDoubleSpinBox* box : {Controller.SbCPPX, Controller.SbCPPY}) Show(box, 0);
    if (!more)
        for (QDoubleSpinBox* box : {Controller.SbCPSX0, Controller.SbCPSY0, Controller.SbCPSX1, Controller.SbCPSY1,
                                    Controller.SbCPRX, Controller.SbCPRY, Controller.SbCPRT})
            Show(box, 0);
    const TRengeD& R0 = CS.R0;
    // The extent comes from R0. A selection flat along x cannot be stretched along x, so that
    // axis's size boxes go off.
    const bool wide = std::fabs(R0.r00[0] - R0.r11[0]) > Thin, tall = std::fabs(R0.r00[1] - R0.r11[1]) > Thin;
    Controller.SbCPSX0->setEnabled(more && wide);
    Controller.SbCPSX1->setEnabled(more && wide);
    Controller.SbCPSY0->setEnabled(more && tall);
    Controller.SbCPSY1->setEnabled(more && tall);
    // The limits are in box units: -127 to 128 by default, -381 to 384 with the wide edit area.
    const double lo = Settings.EditAreaWide ? -381 : -127, hi = Settings.EditAreaWide ? 384 : 128;
    for (QDoubleSpinBox* box : {Controller.SbCPPX, Controller.SbCPPY, Controller.SbCPSX0, Controller.SbCPSY0,
                                Controller.SbCPSX1, Controller.SbCPSY1, Controller.SbCPRX, Controller.SbCPRY}) {
        // setRange may clamp the current value and emit valueChanged; the blocker keeps that from
        // becoming an edit.
        const QSignalBlocker b(box);
        box->setRange(lo, hi);
    }
}

void TMainFrm::ControllerPositionValue() {
    // Nothing is shown without the panel setting, a selection or a shape editor.
    if (!Settings.ControllerPosition || CS.Count < 1 || !Ed.ScPage) return;
    if (CS.Count == 1) {
        const TDbl2D d = Ed.ScPage->ControllerPositionGetOne(CS);
        Show(Controller.SbCPPX, d[0] * Unit);
        Show(Controller.SbCPPY, d[1] * Unit);
        return;
    }
    // With more than one point the boxes show R1. The position boxes repeat its top-left corner,
    // as the first size boxes do.
    const TRengeD& R = CS.R1;
    Show(Controller.SbCPPX, R.r00[0] * Unit);
    Show(Controller.SbCPPY, R.r00[1] * Unit);
    Show(Controller.SbCPSX0, R.r00[0] * Unit);
    Show(Controller.SbCPSY0, R.r00[1] * Unit);
    Show(Controller.SbCPSX1, R.r11[0] * Unit);
    Show(Controller.SbCPSY1, R.r11[1] * Unit);
    Show(Controller.SbCPRX, R.rp[0] * Unit);
    Show(Controller.SbCPRY, R.rp[1] * Unit);
    // The angle goes back to 0, so each press of the button turns by the typed amount from the
    // current pose.
    Show(Controller.SbCPRT, 0);
}

void TMainFrm::ControllerPositionUpdate() {
    Ed.StoreEdit();
    // rdFull asks the idle pass for a full redraw of the pane.
    Ed.isWhPaint = rdFull;
    ControllerPositionValue();
}

}  // namespace quorin
