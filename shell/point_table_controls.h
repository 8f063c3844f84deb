// The point table's controls: the step size and the sculpt-map bytes of the
// one selected point, each with a step up and down. They sit in the middle
// pane's bottom panel, or in the third pane when it is shown.
#pragma once

#include <array>

class QDoubleSpinBox;
class QSpinBox;
class QToolButton;
class QWidget;

namespace quorin {

struct TPointTableControls {
    QWidget* LayoutBitmapCtl = nullptr;
    QDoubleSpinBox* SE1 = nullptr;
    QSpinBox* NEX1 = nullptr;
    QSpinBox* NEY1 = nullptr;
    QSpinBox* NEZ1 = nullptr;
    std::array<QToolButton*, 3> BtnXYZUp{};
    std::array<QToolButton*, 3> BtnXYZDn{};

    // LayoutBitmapCtl in Parent, not yet placed; the value boxes start disabled.
    void Create(QWidget* Parent);
    // The step box shows Step and the value boxes step by it.
    void StepShow(float Step);
    // The value boxes in the order X, Y, Z.
    std::array<QSpinBox*, 3> ValueBoxes() const { return {NEX1, NEY1, NEZ1}; }
};

}  // namespace quorin
