// The main window's layout rules: the minimum size, the widths the side panes
// open to, and the placement of each pane's controls.
#include "uMainFrm.h"

#include <QEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "uEditPane.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uPaneSplitter.h"
#include "uPreview3D.h"
#include "uScBitmap.h"
#include "uSettings.h"

namespace quorin {

namespace {

constexpr int PaneGap = 2;

// Width and height never below zero.
QRect Box(int x, int y, int w, int h) { return QRect(x, y, std::max(w, 0), std::max(h, 0)); }

// The pane image beside its vertical scroll bar and above its horizontal one,
// PaneGap pixels apart, between Top and the bottom panel.
void PlaceImage(TEditPane* Image, QScrollBar* V, QScrollBar* H, int Top, int Width, int Bottom) {
    const int vw = V->sizeHint().width(), hh = H->sizeHint().height();
    const int iw = Width - vw - PaneGap, ih = Bottom - Top - hh - PaneGap;
    Image->setGeometry(Box(0, Top, iw, ih));
    V->setGeometry(Box(std::max(iw, 0) + PaneGap, Top, vw, ih));
    H->setGeometry(Box(0, Top + std::max(ih, 0) + PaneGap, iw, hh));
}

}  // namespace

int TMainFrm::ClientWidth() const { return width(); }

void TMainFrm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    SafeCall(this, [this] { FormResize(); });
}

void TMainFrm::FormResize() {
    if (Ed.isFirst) return;
    if (width() == 0 && height() == 0) return;
    if (width() < MinClientWidth || height() < MinClientHeight)
        resize(std::max(width(), MinClientWidth), std::max(height(), MinClientHeight));
    Ed.ScrollBarUpdate();
    // A plain redraw: the after-edit step would store an undo state for a
    // shape that did not change.
    Ed.isWhPaint = rdFull;
    LeftPaneWidth = -1;
    LeftTabWidthSet(Layout1->width() > SpeedButton1->width());
    RightTabWidthSet();
}

void TMainFrm::SetPaneWidth(QWidget* Pane, int Width) {
    // Before the first showing the splitter holds its panes' size hints, and
    // sizes set from them would be scaled into the first layout (a collapsed
    // third pane would collapse the preview too); FormShow sets the widths.
    if (!isVisible()) return;
    QList<int> sizes = Panes->sizes();
    const int k = Panes->indexOf(Pane);
    if (k < 0 || sizes[k] == Width) return;
    sizes[1] -= Width - sizes[k];  // the middle pane takes up the difference
    sizes[k] = Width;
    Panes->setSizes(sizes);
}

void TMainFrm::LeftTabWidthSet(bool Open) {
    const int target = !Open ? SpeedButton1->width() : LeftPaneWidth == -1 ? ClientWidth() / 3 : int(LeftPaneWidth);
    if (Layout1->width() != target) SetPaneWidth(Layout1, target);
    Ed.Image1Update();
}

void TMainFrm::RightTabWidthSet() {
    int w = SpeedButton2->width();
    if (isPanel3Disp) {
        const int least = LayoutBitmapCtl->width();
        w = RightPaneWidth == -1 ? ClientWidth() / 3 : int(RightPaneWidth);
        if (w < least)
            w = least;
        else
            w = std::max(std::min({w, ScBitmap->MaxWidth(CS.CPMaxI), ClientWidth() - Layout3->x() + 100}), least);
    }
    if (Layout5->width() != w) SetPaneWidth(Layout5, w);
}

void TMainFrm::Panel3Update() {
    RightTabWidthSet();
    SpeedButton2->setArrowType(isPanel3Disp ? Qt::RightArrow : Qt::LeftArrow);
    for (QWidget* w : {static_cast<QWidget*>(ScrollBarH2), static_cast<QWidget*>(ScrollBarW2),
                       static_cast<QWidget*>(Image2), static_cast<QWidget*>(MenuBar3)})
        w->setVisible(isPanel3Disp);
    Splitter2->SetAllowed(Settings.ThreePanesDisplay && isPanel3Disp);
    if (Settings.ThreePanesDisplay) UPanel5->setVisible(isPanel3Disp);
    if (isPanel3Disp) Image2->setFocus();
}

void TMainFrm::Layout1Resize() {
    const int w = Layout1->width(), h = Layout1->height();
    const int x = SpeedButton1->width();
    const int menu = MenuBar1->sizeHint().height();
    const int panel = UPanel1->height();
    SpeedButton1->setGeometry(Box(0, 0, x, h));
    SpeedButton1->setArrowType(w > x ? Qt::LeftArrow : Qt::RightArrow);
    MenuBar1->setGeometry(Box(x, 0, w - x, menu));
    Viewport3D1->setGeometry(Box(x, menu, w - x, h - menu - panel));
    UPanel1->setGeometry(Box(x, h - panel, w - x, panel));
}

void TMainFrm::Layout3Resize() {
    const int w = Layout3->width(), h = Layout3->height();
    const int menu = MenuBar2->sizeHint().height();
    MenuBar2->setGeometry(Box(0, 0, w, menu));
    TabControl1->setGeometry(Box(0, menu, w, TabControl1->height()));
    UPanel3->setGeometry(Box(0, h - UPanel3->height(), w, UPanel3->height()));
    PlaceImage(Image1, ScrollBarH1, ScrollBarW1, menu + TabControl1->height(), w, h - UPanel3->height());
}

void TMainFrm::Layout5Resize() {
    const int w = Layout5->width(), h = Layout5->height();
    const int b = SpeedButton2->width();
    const int menu = MenuBar3->sizeHint().height();
    SpeedButton2->setGeometry(Box(w - b, 0, b, h));
    MenuBar3->setGeometry(Box(0, 0, w - b, menu));
    UPanel5->setGeometry(Box(0, h - UPanel5->height(), w - b, UPanel5->height()));
    PlaceImage(Image2, ScrollBarH2, ScrollBarW2, menu, w - b, h - UPanel5->height());
}

bool TMainFrm::eventFilter(QObject* Watched, QEvent* e) {
    SafeCall(this, [this, Watched, e] {
        if (e->type() == QEvent::Resize) {
            if (Watched == Layout1) Layout1Resize();
            if (Watched == Layout3) Layout3Resize();
            if (Watched == Layout5) Layout5Resize();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            if (Watched == Splitter1) {
                LeftPaneWidth = float(Layout1->width());
                Ed.Image1Update();
            } else if (Watched == Splitter2) {
                RightPaneWidth = float(Layout5->width());
                RightTabWidthSet();
                Ed.Image1Update();
            }
        }
    });
    return QMainWindow::eventFilter(Watched, e);
}

}  // namespace quorin
