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
    if (isFirst) return;
    if (width() == 0 && height() == 0) return;
    if (width() < MinClientWidth || height() < MinClientHeight)
        resize(std::max(width(), MinClientWidth), std::max(height(), MinClientHeight));
    ScrollBarUpdate();
    // A plain redraw: the after-edit step would store an undo state for a
    // shape that did not change.
    isWhPaint = 2;
    LeftPaneWidth = -1;
    LeftTabWidthSet(Left.Layout1->width() > Left.SpeedButton1->width());
    RightTabWidthSet();
}

void TMainFrm::SetPaneWidth(QWidget* Pane, int Width) {
    // Before the first showing the splitter holds its panes' size hints, and
    // sizes set from them would be scaled into the first layout (a collapsed
    // third pane would collapse the preview too); FormShow sets the widths.
    if (!isVisible()) return;
    QList<int> sizes = Split.Panes->sizes();
    const int k = Split.Panes->indexOf(Pane);
    if (k < 0 || sizes[k] == Width) return;
    sizes[1] -= Width - sizes[k];  // the middle pane takes up the difference
    sizes[k] = Width;
    Split.Panes->setSizes(sizes);
}

void TMainFrm::LeftTabWidthSet(bool Open) {
    const int target = !Open                 ? Left.SpeedButton1->width()
                       : LeftPaneWidth == -1 ? ClientWidth() / 3
                                             : int(LeftPaneWidth);
    if (Left.Layout1->width() != target) SetPaneWidth(Left.Layout1, target);
    Image1Update();
}

void TMainFrm::RightTabWidthSet() {
    int w = Third.SpeedButton2->width();
    if (isPanel3Disp) {
        const int least = PointTable.LayoutBitmapCtl->width();
        w = RightPaneWidth == -1 ? ClientWidth() / 3 : int(RightPaneWidth);
        if (w < least)
            w = least;
        else
            w = std::max(std::min({w, ScBitmap->MaxWidth(CS.CPMaxI), ClientWidth() - Middle.Layout3->x() + 100}),
                         least);
    }
    if (Third.Layout5->width() != w) SetPaneWidth(Third.Layout5, w);
}

void TMainFrm::Panel3Update() {
    RightTabWidthSet();
    Third.SpeedButton2->setArrowType(isPanel3Disp ? Qt::RightArrow : Qt::LeftArrow);
    for (QWidget* w : {static_cast<QWidget*>(Third.ScrollBarH2), static_cast<QWidget*>(Third.ScrollBarW2),
                       static_cast<QWidget*>(Third.Image2), static_cast<QWidget*>(Third.MenuBar3)})
        w->setVisible(isPanel3Disp);
    Split.Splitter2->SetAllowed(Settings.ThreePanesDisplay && isPanel3Disp);
    if (Settings.ThreePanesDisplay) Third.UPanel5->setVisible(isPanel3Disp);
    if (isPanel3Disp) Third.Image2->setFocus();
}

void TMainFrm::Layout1Resize() {
    const int w = Left.Layout1->width(), h = Left.Layout1->height();
    const int x = Left.SpeedButton1->width();
    const int menu = Left.MenuBar1->sizeHint().height();
    const int panel = Left.UPanel1->height();
    Left.SpeedButton1->setGeometry(Box(0, 0, x, h));
    Left.SpeedButton1->setArrowType(w > x ? Qt::LeftArrow : Qt::RightArrow);
    Left.MenuBar1->setGeometry(Box(x, 0, w - x, menu));
    Left.Viewport3D1->setGeometry(Box(x, menu, w - x, h - menu - panel));
    Left.UPanel1->setGeometry(Box(x, h - panel, w - x, panel));
}

void TMainFrm::Layout3Resize() {
    const int w = Middle.Layout3->width(), h = Middle.Layout3->height();
    const int menu = Middle.MenuBar2->sizeHint().height();
    Middle.MenuBar2->setGeometry(Box(0, 0, w, menu));
    Middle.TabControl1->setGeometry(Box(0, menu, w, Middle.TabControl1->height()));
    Middle.UPanel3->setGeometry(Box(0, h - Middle.UPanel3->height(), w, Middle.UPanel3->height()));
    PlaceImage(Middle.Image1, Middle.ScrollBarH1, Middle.ScrollBarW1, menu + Middle.TabControl1->height(), w,
               h - Middle.UPanel3->height());
}

void TMainFrm::Layout5Resize() {
    const int w = Third.Layout5->width(), h = Third.Layout5->height();
    const int b = Third.SpeedButton2->width();
    const int menu = Third.MenuBar3->sizeHint().height();
    Third.SpeedButton2->setGeometry(Box(w - b, 0, b, h));
    Third.MenuBar3->setGeometry(Box(0, 0, w - b, menu));
    Third.UPanel5->setGeometry(Box(0, h - Third.UPanel5->height(), w - b, Third.UPanel5->height()));
    PlaceImage(Third.Image2, Third.ScrollBarH2, Third.ScrollBarW2, menu, w - b, h - Third.UPanel5->height());
}

bool TMainFrm::eventFilter(QObject* Watched, QEvent* e) {
    SafeCall(this, [this, Watched, e] {
        if (e->type() == QEvent::Resize) {
            if (Watched == Left.Layout1) Layout1Resize();
            if (Watched == Middle.Layout3) Layout3Resize();
            if (Watched == Third.Layout5) Layout5Resize();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            if (Watched == Split.Splitter1) {
                LeftPaneWidth = float(Left.Layout1->width());
                Image1Update();
            } else if (Watched == Split.Splitter2) {
                RightPaneWidth = float(Third.Layout5->width());
                RightTabWidthSet();
                Image1Update();
            }
        }
    });
    return QMainWindow::eventFilter(Watched, e);
}

}  // namespace quorin
