// The shape pages' controls in the middle pane's bottom panel: the view-plane
// buttons, side stepping, edit level and edit mode, and the controller-position
// panel with the range box and the one selected point in 1/128 units.
#pragma once

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace quorin {

class TFlowLayout;

struct TControllerPanel {
    // Controller-position panel: range-box coordinates in 1/128 units.
    QTabWidget* TcControllerPosition = nullptr;
    QDoubleSpinBox* SbCPPX = nullptr;
    QDoubleSpinBox* SbCPPY = nullptr;
    QDoubleSpinBox* SbCPSX0 = nullptr;
    QDoubleSpinBox* SbCPSY0 = nullptr;
    QDoubleSpinBox* SbCPSX1 = nullptr;
    QDoubleSpinBox* SbCPSY1 = nullptr;
    QDoubleSpinBox* SbCPRX = nullptr;
    QDoubleSpinBox* SbCPRY = nullptr;
    QDoubleSpinBox* SbCPRT = nullptr;
    QPushButton* BtCPRT = nullptr;
    // Side stepping; spBtnGLd lights while the current side is selected.
    QToolButton* spBtnGDn = nullptr;
    QToolButton* spBtnGLk = nullptr;
    QToolButton* spBtnGUp = nullptr;
    QWidget* spBtnGLd = nullptr;
    // The six view planes (tags 0..5), each with its highlight.
    std::array<QToolButton*, 6> SideBtn{};
    std::array<QWidget*, 6> SideBtnLight{};
    QLabel* LbEv = nullptr;
    QComboBox* CbEv = nullptr;
    QLabel* LbRgMode = nullptr;
    QComboBox* CbRgMode = nullptr;
    QToolButton* SbRgModeUpdate = nullptr;

    // The view-plane buttons and side stepping on the first line of Flow.
    void CreateSides(QWidget* Panel, TFlowLayout& Flow);
    // Edit level and edit mode, starting the second line of Flow.
    void CreateEditMode(QWidget* Panel, TFlowLayout& Flow);
    // The controller-position tabs in Panel, not yet placed.
    void CreatePosition(QWidget* Panel);
};

}  // namespace quorin
