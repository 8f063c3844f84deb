// The Target panel of the left pane, disabled until a target is opened: the
// name label, the choice of what the boxes edit (tags 0..2) and the boxes X, Y, Z.
#pragma once

class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace quorin {

struct TTargetPanel {
    QGroupBox* GbTarget = nullptr;
    QLabel* LbTargetName = nullptr;
    QRadioButton* RbTarget0 = nullptr;
    QRadioButton* RbTarget1 = nullptr;
    QRadioButton* RbTarget2 = nullptr;
    QDoubleSpinBox* SbTargetX = nullptr;
    QDoubleSpinBox* SbTargetY = nullptr;
    QDoubleSpinBox* SbTargetZ = nullptr;

    // GbTarget in Parent, disabled, with the first choice made.
    void Create(QWidget* Parent);
    // The choice of tag Tag (0 offset, 1 rotation, 2 zoom).
    QRadioButton* Radio(int Tag) const;
    // The box of tag Tag (0 X, 1 Y, 2 Z).
    QDoubleSpinBox* Box(int Tag) const;
};

}  // namespace quorin
