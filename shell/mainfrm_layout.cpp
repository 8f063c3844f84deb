// The main window's layout rules: the minimum size and the widths the side
// panes open to; each pane places its own controls when it is resized.
#include "uMainFrm.h"

#include <QEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "edit_pane.h"
#include "grid.h"
#include "message_boxes.h"
#include "pane_splitter.h"
#include "settings.h"
#include "uScBitmap.h"

namespace quorin {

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
    Ed.Image1Update();
}

void TMainFrm::RightTabWidthSet() {
    int w = Third.SpeedButton2->width();
    if (isPanel3Disp) {
        const int least = Third.LeastWidth();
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

bool TMainFrm::eventFilter(QObject* Watched, QEvent* e) {
    SafeCall(this, [this, Watched, e] {
        if (e->type() == QEvent::Resize) {
            if (Watched == Left.Layout1) Left.Resize();
            if (Watched == Middle.Layout3) Middle.Resize();
            if (Watched == Third.Layout5) Third.Resize();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            if (Watched == Split.Splitter1) {
                LeftPaneWidth = float(Left.Layout1->width());
                Ed.Image1Update();
            } else if (Watched == Split.Splitter2) {
                RightPaneWidth = float(Third.Layout5->width());
                RightTabWidthSet();
                Ed.Image1Update();
            }
        }
    });
    return QMainWindow::eventFilter(Watched, e);
}

}  // namespace quorin
