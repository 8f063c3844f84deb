// The texture page's pens in the middle pane's bottom panel: four colour pens
// (tags 0..3) and the eraser, each with its highlight, and the pen width.
#pragma once

#include <array>

class QComboBox;
class QToolButton;
class QWidget;

namespace quorin {

class TFlowLayout;

struct TPenButtons {
    std::array<QToolButton*, 4> SpBtnPen{};
    std::array<QWidget*, 4> SpBtnPenLight{};
    QToolButton* spBtnErase = nullptr;
    QWidget* spBtnEraseLight = nullptr;
    QComboBox* CBPenWidth = nullptr;

    // The buttons and the width box on the current line of Flow; the width box
    // stays empty until the window fills it.
    void Create(QWidget* Panel, TFlowLayout& Flow);
};

}  // namespace quorin
