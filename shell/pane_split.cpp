/*
 * Sets up the window's horizontal three-pane splitter. Create must come first and makes the
 * splitter the central widget; AddPanes then fills it and keeps the handles.
 */
#include "pane_split.h"

#include <QMainWindow>

#include "pane_splitter.h"

namespace quorin {

namespace {

constexpr int SplitterWidth = 4;
constexpr int LeftPaneStoredWidth = 341;
constexpr int ThirdPaneStoredWidth = 537;

}  // namespace

void TPaneSplit::Create(QMainWindow& Window) {
    Panes = new TPaneSplitter(Qt::Horizontal, &Window);
    Panes->setHandleWidth(SplitterWidth);
    Panes->setChildrenCollapsible(false);
    Window.setCentralWidget(Panes);
}

void TPaneSplit::AddPanes(QWidget* Left, QWidget* Middle, QWidget* Third, int Width) {
    Panes->addWidget(Left);
    Panes->addWidget(Middle);
    Panes->addWidget(Third);
    Panes->setStretchFactor(0, 0);
    Panes->setStretchFactor(1, 1);
    Panes->setStretchFactor(2, 0);
    // Only the middle pane stretches. For example, a Width of 1200 gives the sizes 341, 859 and
    // 537.
    Panes->setSizes({LeftPaneStoredWidth, Width - LeftPaneStoredWidth, ThirdPaneStoredWidth});
    // Handle 1 lies between the left and middle panes, and handle 2 between the middle and third
    // panes. The cast holds because createHandle makes every handle a TPaneHandle.
    Splitter1 = Panes->Handle(1);
    Splitter2 = Panes->Handle(2);
}

}  // namespace quorin
