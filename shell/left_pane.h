// The left pane: its collapse button and menu bar, the 3D preview, and below
// it the frame and background switches, the size boxes and the Target panel.
#pragma once

class QCheckBox;
class QDoubleSpinBox;
class QMenuBar;
class QToolButton;
class QWidget;

namespace quorin {

class TPreview3D;
struct TTargetPanel;

struct TLeftPane {
    QWidget* Layout1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenuBar* MenuBar1 = nullptr;
    TPreview3D* Viewport3D1 = nullptr;
    QWidget* UPanel1 = nullptr;
    QCheckBox* CBCubeDisp = nullptr;
    QCheckBox* CBPanelDisp = nullptr;
    QDoubleSpinBox* SpinBoxX = nullptr;
    QDoubleSpinBox* SpinBoxY = nullptr;
    QDoubleSpinBox* SpinBoxZ = nullptr;

    // The pane, without a parent yet; Target is built into its panel.
    void Create(TTargetPanel& Target);
    // Places the controls after the pane changed its size.
    void Resize();
    // The size box of tag Tag (0 X, 1 Y, 2 Z).
    QDoubleSpinBox* SizeBox(int Tag) const;
};

}  // namespace quorin
