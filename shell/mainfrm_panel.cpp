// The bottom panel of the middle pane at work: the view-plane and side
// buttons, edit level and edit mode, the free-form page's display options,
// the texture pens and the point-table controls.
#include "uMainFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <iterator>
#include <utility>

#include "grid.h"
#include "message_boxes.h"
#include "point_flags.h"
#include "settings.h"
#include "uScBase.h"
#include "uScBitmap.h"
#include "uTxDraw.h"

namespace quorin {

namespace {

// The edit-level combo box's index selects from these values: index 0 gives level 1, index 1 gives
// 2 and index 2 gives 4. The handler ignores any index outside the array.
constexpr int EditLevels[] = {1, 2, 4};

// Sets the shape page's mode to the button's Tag and then runs the full update. It does nothing
// while no shape page exists.
void SideBtnClick(TMainFrm& Frm, int Tag) {
    if (!Frm.Ed.ScPage) return;
    Frm.Ed.ScPage->CModeSet(Tag);
    Frm.Ed.UpdateAll();
}

// Takes the pen colour from the colour table at Tag, switches to drawing mode and refreshes which
// highlight shows. Tag must index PenColors, and the connecting loop only passes tags below the
// pen button count.
void SpBtnPenClick(TMainFrm& Frm, int Tag) {
    Settings.PenColor = Settings.PenColors[Tag];
    TxDraw->TxPenMode = txmPen;
    Frm.TextureModeDisp();
}

}  // namespace

// Wires the bottom panel's controls to the editor. Every handler runs inside SafeCall, and most
// return early while the page they act on is absent, so clicks made before a shape or edit page
// exists change nothing.
void TMainFrm::ConnectEditPanel() {
    // Each side button's tag is its place in the list. The tag is captured by value, so each
    // lambda keeps its own.
    for (int tag = 0; tag < int(Controller.SideBtn.size()); ++tag)
        connect(Controller.SideBtn[tag], &QToolButton::clicked, this,
                [this, tag] { SafeCall(this, [this, tag] { SideBtnClick(*this, tag); }); });
    connect(Controller.spBtnGDn, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            if (!Ed.ScPage) return;
            Ed.ScPage->SideDn(CS);
            Ed.EPageDisp1(true);
        });
    });
    connect(Controller.spBtnGUp, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            if (!Ed.ScPage) return;
            Ed.ScPage->SideUp(CS);
            Ed.EPageDisp1(true);
        });
    });
    // Unlike the up and down buttons, the lock button also marks the mesh for a rebuild.
    connect(Controller.spBtnGLk, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            if (!Ed.ScPage) return;
            Ed.ScPage->SideMD();
            Ed.isMesh = true;
            Ed.EPageDisp1(true);
        });
    });

    for (int tag = 0; tag < int(Pens.SpBtnPen.size()); ++tag)
        connect(Pens.SpBtnPen[tag], &QToolButton::clicked, this,
                [this, tag] { SafeCall(this, [this, tag] { SpBtnPenClick(*this, tag); }); });
    connect(Pens.spBtnErase, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            TxDraw->TxPenMode = txmErase;
            TextureModeDisp();
        });
    });
    // An index outside the width table, such as the -1 a cleared combo box reports, leaves the pen
    // width as it was.
    connect(Pens.CBPenWidth, &QComboBox::currentIndexChanged, this, [this](int i) {
        SafeCall(this, [i] {
            if (i >= 0 && i < int(PenWidthTable.size())) Settings.PenWidth = PenWidthTable[i];
        });
    });

    connect(Controller.CbEv, &QComboBox::currentIndexChanged, this, [this](int i) {
        SafeCall(this, [this, i] {
            if (i < 0 || i >= int(std::size(EditLevels))) return;
            Settings.EditLevel = EditLevels[i];
            Middle.Layout3->setFocus();
        });
    });
    connect(Controller.CbRgMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        SafeCall(this, [this, i] {
            // Acts only when the index differs from the page's current mode, so choosing the mode
            // already shown causes no redraw.
            if (!Ed.EditPage || i < 0 || i == Ed.EditPage->RgMode) return;
            Ed.EditPage->RgModeSet(i);
            Ed.EPageDisp1(true);
        });
    });
    connect(Controller.SbRgModeUpdate, &QToolButton::clicked, this, [this] {
        SafeCall(this, [this] {
            // Mode 0 has nothing to update. Otherwise the region is recomputed from CS, stored as
            // an undo state, and then drawn.
            if (!Ed.ScPage || Ed.ScPage->RgMode == 0) return;
            Ed.ScPage->RgUpdate(CS);
            Ed.StoreEdit();
            Ed.Image1Update();
            Middle.Layout3->setFocus();
        });
    });
    // Binds a check box to one bool member of TSettings through a pointer to member, so both
    // display options share one handler. While Ed.isFirst is set, toggling a box changes no
    // setting.
    const auto paneOption = [this](QCheckBox* box, bool TSettings::*option) {
        connect(box, &QCheckBox::toggled, this, [this, option](bool on) {
            SafeCall(this, [this, option, on] {
                if (Ed.isFirst) return;
                Settings.*option = on;
                Ed.Image1Update();
            });
        });
    };
    paneOption(Middle.CBisSurface, &TSettings::PalvenSurface);
    paneOption(Middle.CBisDispPalvenLine, &TSettings::PalvenLine);

    // The point table's value boxes and their steps.
    for (QSpinBox* box : PointTable.ValueBoxes())
        connect(box, &QSpinBox::valueChanged, this, [this] {
            SafeCall(this, [this] {
                // A change in any one box sends all three boxes' current values together as the
                // point's absolute position.
                ScBitmap->UpdateAbs(CS, float(PointTable.NEX1->value()), float(PointTable.NEY1->value()),
                                    float(PointTable.NEZ1->value()));
                BitmapValueAfter();
            });
        });
    // For axis k, the up button moves by +BitmapStep and the down button by -BitmapStep along that
    // axis only. For example, k = 1 with a step of 0.5 gives the offset (0, 0.5, 0).
    for (int k = 0; k < 3; ++k)
        for (const auto& [button, sign] :
             {std::pair{PointTable.BtnXYZUp[k], 1.0f}, std::pair{PointTable.BtnXYZDn[k], -1.0f}})
            connect(button, &QToolButton::clicked, this, [this, k, sign] {
                SafeCall(this, [this, k, sign] {
                    TDbl3D d{0, 0, 0};
                    d[k] = sign * BitmapStep;
                    ScBitmap->UpdateRel(CS, float(d[0]), float(d[1]), float(d[2]));
                    BitmapValueAfter();
                });
            });
    connect(PointTable.SE1, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        SafeCall(this, [this, v] {
            // The new step is kept for the arrow buttons and is also shown by the point table.
            BitmapStep = float(v);
            PointTable.StepShow(BitmapStep);
        });
    });
}

// The common follow-up of a point edit. It stores the edit and refills the value boxes, then
// redraws. Focus then goes to the third pane when three panes are shown and the third one is
// displayed; otherwise it goes to the middle pane while the window is visible.
void TMainFrm::BitmapValueAfter() {
    Ed.ScBitmapUpdate();
    Ed.EPageDisp1(true);
    if (Settings.ThreePanesDisplay && isPanel3Disp)
        Third.Layout5->setFocus();
    else if (isVisible())
        Middle.Layout3->setFocus();
}

// A pen's highlight shows only in pen mode, and only when its colour equals the current colour.
// Two pens with equal colours would therefore both light up. The eraser's highlight shows only in
// erase mode.
void TMainFrm::TextureModeDisp() {
    for (int k = 0; k < int(Pens.SpBtnPen.size()); ++k)
        Pens.SpBtnPenLight[k]->setVisible(TxDraw->TxPenMode == txmPen && Settings.PenColor == Settings.PenColors[k]);
    Pens.spBtnEraseLight->setVisible(TxDraw->TxPenMode == txmErase);
}

// Gives each pen button a 14 by 14 icon filled with its colour, alpha included, and framed in
// grey.
void TMainFrm::IconColorsSet() {
    for (int k = 0; k < int(Pens.SpBtnPen.size()); ++k) {
        QPixmap square(14, 14);
        square.fill(QColor::fromRgba(Settings.PenColors[k]));
        {
            QPainter p(&square);
            p.setPen(Qt::gray);
            // With a one-pixel pen, a 13 by 13 rectangle at the origin covers pixels 0 through 13,
            // which is the pixmap's full edge.
            p.drawRect(0, 0, 13, 13);
        }
        Pens.SpBtnPen[k]->setIcon(QIcon(square));
    }
}

// Disables the three value boxes first. They stay disabled unless CS.Count is 1 and the scan finds
// a set entry of CS.SP. The scan runs through j, then through i within each j, and only the first
// set entry fills the boxes.
void TMainFrm::NEXYZSet() {
    const std::array<QSpinBox*, 3> boxes = PointTable.ValueBoxes();
    for (QSpinBox* b : boxes) b->setEnabled(false);
    if (CS.Count != 1) return;
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i) {
            if (!CS.SP[i][j]) continue;
            int v[3];
            CPValue(CS.CP, i, j, v[0], v[1], v[2]);
            for (int k = 0; k < 3; ++k) {
                // Showing a point's values is no edit of it.
                const QSignalBlocker b(boxes[k]);
                boxes[k]->setValue(v[k]);
                boxes[k]->setEnabled(true);
            }
            return;
        }
}

}  // namespace quorin
