/*
 * Creates and lays out the third pane's controls by hand. Create builds them under Layout5, which
 * has no parent yet. Resize, run after each size change, puts the collapse button on the right
 * edge, the menu bar on top and the bottom panel at the foot, with the edit pane and its scroll
 * bars in between.
 */
#include "third_pane.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>

#include "edit_pane.h"
#include "panel_widgets.h"

namespace quorin {

void TThirdPane::Create(int PanelHeight) {
    Layout5 = new QWidget;
    Layout5->setMinimumWidth(CollapseButtonWidth);
    SpeedButton2 = NewCollapseButton(Layout5, Qt::LeftArrow);
    MenuBar3 = NewPaneMenuBar(Layout5);
    Image2 = new TEditPane(Layout5);
    ScrollBarH2 = new QScrollBar(Qt::Vertical, Layout5);
    ScrollBarW2 = new QScrollBar(Qt::Horizontal, Layout5);
    UPanel5 = new QWidget(Layout5);
    UPanel5->setFixedHeight(PanelHeight);
    auto* panel = new QHBoxLayout(UPanel5);
    panel->setContentsMargins(BottomPanelMargin, BottomPanelMargin, BottomPanelMargin, BottomPanelMargin);
}

void TThirdPane::Resize() {
    const int w = Layout5->width(), h = Layout5->height();
    const int b = SpeedButton2->width();
    const int menu = MenuBar3->sizeHint().height();
    // The button spans the full height; every other control shares the width w - b to its left.
    SpeedButton2->setGeometry(PaneRect(w - b, 0, b, h));
    MenuBar3->setGeometry(PaneRect(0, 0, w - b, menu));
    UPanel5->setGeometry(PaneRect(0, h - UPanel5->height(), w - b, UPanel5->height()));
    PlaceImage(Image2, ScrollBarH2, ScrollBarW2, menu, w - b, h - UPanel5->height());
}

int TThirdPane::LeastWidth() const {
    // Not the controls' width now: the panel stretches them with the pane.
    return UPanel5->minimumSizeHint().width() + SpeedButton2->width();
}

}  // namespace quorin
