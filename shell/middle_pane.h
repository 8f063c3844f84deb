// The middle pane: its menu bar, the page tabs, the edit pane with its scroll
// bars, and the bottom panel with the position read-out, the shape pages'
// controls, the pens, the free-form page's display options and the point
// table's controls.
#pragma once

class QCheckBox;
class QLabel;
class QMenuBar;
class QScrollBar;
class QTabBar;
class QWidget;

namespace quorin {

class TEditPane;
struct TControllerPanel;
struct TPenButtons;
struct TPointTableControls;

struct TMiddlePane {
    QWidget* Layout3 = nullptr;
    QMenuBar* MenuBar2 = nullptr;
    QTabBar* TabControl1 = nullptr;
    TEditPane* Image1 = nullptr;
    QScrollBar* ScrollBarH1 = nullptr;
    QScrollBar* ScrollBarW1 = nullptr;
    QWidget* UPanel3 = nullptr;
    QLabel* SBXY = nullptr;
    QCheckBox* CBisSurface = nullptr;
    QCheckBox* CBisDispPalvenLine = nullptr;

    // The pane, without a parent yet, its bottom panel holding the other
    // panels' controls in their places.
    void Create(TControllerPanel& Controller, TPenButtons& Pens, TPointTableControls& PointTable);
    // Places the controls after the pane changed its size.
    void Resize();
};

}  // namespace quorin
