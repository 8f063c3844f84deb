// Small widgets the window's panels share: square tool buttons with their
// highlight, coloured captions, the panes' collapse buttons and menu bars,
// and the placing of a pane's image between its scroll bars.
#pragma once

#include <Qt>

class QLabel;
class QMenuBar;
class QRect;
class QScrollBar;
class QString;
class QToolButton;
class QWidget;

namespace quorin {

class TEditPane;

// The side of a square tool button, in pixels.
inline constexpr int ButtonSize = 24;
// The width of a side pane's collapse button, also the width a collapsed pane keeps.
inline constexpr int CollapseButtonWidth = 10;
// The margin around the controls of the edit panes' bottom panels.
inline constexpr int BottomPanelMargin = 4;

QToolButton* NewButton(QWidget* Parent, const QString& Text);
// A translucent frame over Button that marks it as the current choice; it
// lets the mouse through to the button.
QWidget* NewHighlight(QToolButton* Button);
QLabel* ColouredLabel(const QString& Text, Qt::GlobalColor Color, QWidget* Parent);
// Arrow: the way a click moves the pane's edge, so a collapsed pane shows
// where it opens.
QToolButton* NewCollapseButton(QWidget* Parent, Qt::ArrowType Arrow);
// A pane's own menu bar, its titles closer together than the style sets them.
QMenuBar* NewPaneMenuBar(QWidget* Parent);
// The height of the edit panes' bottom panels: 104, or more where the
// platform's font makes Controls (the tallest group they hold) need more.
int BottomPanelHeight(const QWidget& Controls);
// A rectangle whose width and height never go below zero.
QRect PaneRect(int x, int y, int w, int h);
// A pane's image beside its vertical scroll bar and above its horizontal one,
// a small gap apart, between Top and Bottom.
void PlaceImage(TEditPane* Image, QScrollBar* V, QScrollBar* H, int Top, int Width, int Bottom);

}  // namespace quorin
