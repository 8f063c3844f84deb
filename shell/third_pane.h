// The third pane: the point table beside the edit pane, with its menu bar,
// scroll bars and the panel the point table's controls move to; a button on
// its edge opens and closes it.
#pragma once

class QMenuBar;
class QScrollBar;
class QToolButton;
class QWidget;

namespace quorin {

class TEditPane;

struct TThirdPane {
    QWidget* Layout5 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QMenuBar* MenuBar3 = nullptr;
    TEditPane* Image2 = nullptr;
    QScrollBar* ScrollBarH2 = nullptr;
    QScrollBar* ScrollBarW2 = nullptr;
    QWidget* UPanel5 = nullptr;

    // The pane, without a parent yet, its bottom panel PanelHeight high.
    void Create(int PanelHeight);
    // Places the controls after the pane changed its size.
    void Resize();
    // The least width of the open pane: its bottom panel's controls whole
    // beside the collapse button.
    int LeastWidth() const;
};

}  // namespace quorin
