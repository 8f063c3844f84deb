// The edit road: mouse, wheel and key input of the panes goes to the page it
// belongs to, and every finished edit comes back as an undo state, a mesh
// rebuild and a redraw.
#include "uMainFrm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>

#include "desktop.h"
#include "edit_pane.h"
#include "grid.h"
#include "message_boxes.h"
#include "pane_splitter.h"
#include "point_flags.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uScBase.h"

namespace quorin {

namespace {

// Sees every event of the application, so that keys count wherever the focus
// is in the window. A key event reaches the window before its focus widget,
// so the window's own delivery is taken and each key is seen once.
class TKeyWatch final : public QObject {
public:
    explicit TKeyWatch(TMainFrm& Frm) : frm(Frm) {}

    bool eventFilter(QObject* Watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if ((t == QEvent::KeyPress || t == QEvent::KeyRelease) &&
            Watched == static_cast<QObject*>(frm.windowHandle())) {
            const auto& key = static_cast<const QKeyEvent&>(*e);
            KeyStateTrack(key);
            // A held key repeats as release and press pairs; only the real release counts.
            if (t == QEvent::KeyRelease && !key.isAutoRepeat()) SafeCall(&frm, [this, &key] { frm.Ed.FormKeyUp(key); });
        } else if (t == QEvent::WindowDeactivate && Watched == &frm) {
            // Keys released while another window has the focus never arrive here.
            KeyStateClear();
        }
        return false;
    }

private:
    TMainFrm& frm;
};

}  // namespace

void TMainFrm::ConnectPanes() {
    Middle.Image1->OnRightDown = [this](QPointF Global) { Menus.PopupMenu1->popup(Global.toPoint()); };
    Middle.Image1->OnMoved = [this](bool Changed, float X, float Y) {
        if (Changed) Ed.isWhPaint = rdDrag;
        if (!Ed.CrPageKind().ShapePage() || !Ed.ScPage) return;
        Middle.SBXY->setText(QString::fromStdString(Ed.ScPage->LBXYCaption(X, Y)));
    };
    Middle.Image1->OnReleased = [this](bool Changed) {
        if (Changed) {
            // Painting stores no undo state.
            if (!Ed.CrPageKind().Texture) Ed.StoreEdit();
            Ed.Image1Update();
            TxCtrlPBmpUpdate(CS);
            Ed.isTxPaint = true;
            if (!Controller.TcControllerPosition->isHidden()) {
                ControllerPositionEnabled();
                ControllerPositionValue();
            }
        }
        Middle.Layout3->setFocus();
    };
    Middle.Image1->OnZoomed = [this] { Ed.isWhPaint = rdFull; };

    Third.Image2->Page = [] { return PointTablePage(); };
    Third.Image2->OnRightDown = [this](QPointF Global) { Menus.PopupMenu2->popup(Global.toPoint()); };
    Third.Image2->OnMoved = [this](bool Changed, float, float) {
        if (Changed) Ed.isWhPaint = rdDrag;
    };
    Third.Image2->OnReleased = [this](bool Changed) {
        if (Changed) {
            if (Ed.ScPage) Ed.ScPage->RgSet(CS, true);
            Ed.ScBitmapUpdate();
            Ed.Image1Update();
        }
        Middle.Image1->setFocus();
    };
    Third.Image2->TakesWheel = false;
    // The program's own settings of the bars (isScrollBarChange off) scroll nothing.
    const auto scroll = [this](QScrollBar* bar, void (TEditBase::*to)(float)) {
        connect(bar, &QScrollBar::valueChanged, this, [this, to](int v) {
            SafeCall(this, [this, to, v] {
                TEditBase* table = PointTablePage();
                if (!Ed.isScrollBarChange || !table) return;
                (table->*to)(float(v));
                table->MainDisp(CS, Third.Image2->Image);
                Third.Image2->update();
            });
        });
    };
    scroll(Third.ScrollBarW2, &TEditBase::Scroll1W);
    scroll(Third.ScrollBarH2, &TEditBase::Scroll1H);

    connect(Middle.TabControl1, &QTabBar::currentChanged, this,
            [this] { SafeCall(this, [this] { Ed.TabControl1Change(); }); });

    KeyWatch = new TKeyWatch(*this);
    QApplication::instance()->installEventFilter(KeyWatch);
}

void TEditor::ScBitmapUpdate() {
    StoreEdit();
    Frm.NEXYZSet();
    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
}

void TEditor::FormKeyUp(const QKeyEvent& e) {
    if (isFirst) return;
    const std::optional<uint16_t> code = KeyCodeOf(e);
    if (!code) return;
    // With three panes the key belongs to the pane under the mouse. The
    // middle pane's right edge is where the third pane's handle starts; the
    // handle itself keeps a stale place while the third pane is collapsed.
    const int middleEnd = Frm.Middle.Layout3->mapTo(&Frm, QPoint(Frm.Middle.Layout3->width(), 0)).x();
    const bool third = Settings.ThreePanesDisplay && Frm.mapFromGlobal(GetMousePos()).x() > middleEnd;
    TEditBase* page = third ? PointTablePage() : EditPage;
    if (!page) return;
    uint16_t key = *code;
    const int r = page->KeyLUp(CS, key, e.modifiers());
    if (r == 0) return;
    if (r == 1)
        isWhPaint = rdFull;
    else
        UpdateAll();
    (third ? Frm.Third.Layout5 : Frm.Middle.Layout3)->setFocus();
}

}  // namespace quorin
