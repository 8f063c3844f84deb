/*
 * Small factories for the panes' widgets and their hand layout: square tool buttons with an
 * overlay highlight, coloured labels, collapse arrows, and non-native pane menu bars with tighter
 * titles. The file also computes the bottom panel's height and makes rectangles whose sizes never
 * go negative. PlaceImage puts an image with a vertical scroll bar to its right and a horizontal
 * one below it, each 2 pixels away.
 */
#include "panel_widgets.h"

#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "edit_pane.h"

namespace quorin {

namespace {

constexpr int MenuTitlePadding = 4;  // either side of a menu bar's title
constexpr int PaneGap = 2;

// Menu titles closer together than the style sets them: the main menu bar
// shows whole above the middle pane at the smallest window with both side
// panes open.
class TPaneMenuBarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override {
        // Removes the spacing between titles. The override below also caps each title's width at
        // its text width plus 4 on each side, so text 30 wide gives at most 38.
        if (Metric == PM_MenuBarItemSpacing) return 0;
        return QProxyStyle::pixelMetric(Metric, Option, Widget);
    }
    QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                           const QWidget* Widget) const override {
        const QSize s = QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
        // Empty sizes and items other than menu bar titles keep the style's size.
        if (Type != CT_MenuBarItem || s.isEmpty()) return s;
        return QSize(std::min(s.width(), Size.width() + 2 * MenuTitlePadding), s.height());
    }
};

}  // namespace

QToolButton* NewButton(QWidget* Parent, const QString& Text) {
    auto* b = new QToolButton(Parent);
    b->setText(Text);
    b->setFixedSize(ButtonSize, ButtonSize);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Adds a child covering the whole button, translucent blue with a blue border, hidden at first.
// Mouse events pass through it to the button.
QWidget* NewHighlight(QToolButton* Button) {
    auto* h = new QWidget(Button);
    h->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->setAttribute(Qt::WA_StyledBackground);
    h->setStyleSheet(QStringLiteral("background: rgba(0, 120, 215, 70); border: 2px solid rgb(0, 120, 215);"));
    h->setGeometry(0, 0, ButtonSize, ButtonSize);
    h->hide();
    return h;
}

QLabel* ColouredLabel(const QString& Text, Qt::GlobalColor Color, QWidget* Parent) {
    auto* l = new QLabel(Text, Parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Color);
    l->setPalette(pal);
    return l;
}

QToolButton* NewCollapseButton(QWidget* Parent, Qt::ArrowType Arrow) {
    auto* b = new QToolButton(Parent);
    b->setAutoRaise(true);
    b->setFixedWidth(CollapseButtonWidth);
    b->setFocusPolicy(Qt::NoFocus);
    b->setArrowType(Arrow);
    return b;
}

QMenuBar* NewPaneMenuBar(QWidget* Parent) {
    auto* m = new QMenuBar(Parent);
    m->setNativeMenuBar(false);  // each pane keeps its own menu bar
    auto* style = new TPaneMenuBarStyle;
    style->setParent(m);  // setStyle does not take it
    m->setStyle(style);
    return m;
}

int BottomPanelHeight(const QWidget& Controls) {
    // The height is the controls' minimum height plus the margins at both ends, but never less
    // than 104.
    return std::max(104, Controls.minimumSizeHint().height() + 2 * BottomPanelMargin);
}

// A negative width or height becomes 0, so a pane smaller than its fixed parts gives empty widgets
// rather than invalid rectangles.
QRect PaneRect(int x, int y, int w, int h) { return QRect(x, y, std::max(w, 0), std::max(h, 0)); }

void PlaceImage(TEditPane* Image, QScrollBar* V, QScrollBar* H, int Top, int Width, int Bottom) {
    const int vw = V->sizeHint().width(), hh = H->sizeHint().height();
    // For example, a Width of 500 with a scroll bar hint of 16 gives an image width of 482 and
    // puts the vertical bar at x 484.
    const int iw = Width - vw - PaneGap, ih = Bottom - Top - hh - PaneGap;
    Image->setGeometry(PaneRect(0, Top, iw, ih));
    V->setGeometry(PaneRect(std::max(iw, 0) + PaneGap, Top, vw, ih));
    H->setGeometry(PaneRect(0, Top + std::max(ih, 0) + PaneGap, iw, hh));
}

}  // namespace quorin
