#include "third_pane.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>

#include "panel_widgets.h"
#include "uEditPane.h"

namespace quorin {

void TThirdPane::Create() {
    Layout5 = new QWidget;
    Layout5->setMinimumWidth(CollapseButtonWidth);
    SpeedButton2 = NewCollapseButton(Layout5, Qt::LeftArrow);
    MenuBar3 = NewPaneMenuBar(Layout5);
    Image2 = new TEditPane(Layout5);
    ScrollBarH2 = new QScrollBar(Qt::Vertical, Layout5);
    ScrollBarW2 = new QScrollBar(Qt::Horizontal, Layout5);
    UPanel5 = new QWidget(Layout5);
    UPanel5->setFixedHeight(104);
    new QHBoxLayout(UPanel5);
}

}  // namespace quorin
