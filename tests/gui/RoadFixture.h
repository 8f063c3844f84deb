// What the window tests of the edit road share: mouse, key and wheel events
// as the platform delivers them, shape comparisons, the depth of the undo
// ring, and a fixture that starts every case from fresh page objects.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>
#include <memory>

#include "GuiFixture.h"
#include "TestShape.h"
#include "edit_pane.h"
#include "grid.h"
#include "uFMXUtils.h"
#include "uScBRELLOWIN.h"
#include "uScBitmap.h"
#include "uScPALVEN.h"
#include "uScSKELD.h"
#include "uScTORVEL.h"
#include "uScVREN.h"
#include "uScVRENTorus.h"
#include "uTxDraw.h"
#include "undo_ring.h"

namespace quorin::test {

inline void Mouse(QWidget* W, QEvent::Type Type, QPointF At, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, At, W->mapToGlobal(At), button, held, Mods);
    QApplication::sendEvent(W, &e);
}

// A key as the platform delivers it: to the window, which hands it to its focus widget.
inline void Key(TMainFrm& Frm, QEvent::Type Type, int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier,
                bool AutoRepeat = false) {
    QKeyEvent e(Type, QtKey, Mods, QString(), AutoRepeat);
    QApplication::sendEvent(Frm.windowHandle(), &e);
}

inline void Tap(TMainFrm& Frm, int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    Key(Frm, QEvent::KeyPress, QtKey, Mods);
    Key(Frm, QEvent::KeyRelease, QtKey, Mods);
}

inline void Wheel(QWidget* W, QPointF At, QPoint Delta) {
    QWheelEvent e(At, W->mapToGlobal(At), QPoint(), Delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

inline bool SameShape(const TCS& a, const TCS& b) {
    if (a.ScType != b.ScType || a.CPMaxI != b.CPMaxI || a.CPMaxJ != b.CPMaxJ || a.Count != b.Count) return false;
    for (int i = 0; i < a.CPMaxI; ++i)
        for (int j = 0; j < a.CPMaxJ; ++j)
            if (!BitIdentical(a.CP[i][j], b.CP[i][j]) || a.SP[i][j] != b.SP[i][j] || a.RP[i][j] != b.RP[i][j])
                return false;
    return true;
}

inline std::unique_ptr<TCS> Copy(const TCS& Shape) {
    auto c = std::make_unique<TCS>();
    *c = Shape;
    return c;
}

// Visible among its siblings, whether or not the window is on screen.
inline bool Shown(const QWidget* W) { return !W->isHidden(); }

// How many undo steps the ring holds behind its current state.
inline int UndoDepth(TUBuf& U, const TCS& Shape) {
    int n = 0;
    auto probe = Copy(Shape);
    while (UBufUndoCan(U)) {
        UBufUndo(U, *probe);
        ++n;
    }
    for (int k = 0; k < n; ++k) UBufRedo(U, *probe);
    return n;
}

class RoadTest : public GuiTest {
protected:
    void SetUp() override {
        // The page objects live for the whole program: start each case from their defaults.
        for (TScBase* page : {static_cast<TScBase*>(ScPALVEN.get()), static_cast<TScBase*>(ScTORVEL.get()),
                              static_cast<TScBase*>(ScBRELLOWIN.get()), static_cast<TScBase*>(ScVREN.get()),
                              static_cast<TScBase*>(ScVRENTorus.get()), static_cast<TScBase*>(ScSKELD.get())}) {
            page->Default();
            page->RgModeSet(0);
        }
        ScBitmap->Default();
        TxDraw->Default();
        TxDraw->TxPenMode = txmPen;
        BitmapStep = 1.0f;
        KeyStateClear();
    }
    void TearDown() override {
        KeyStateClear();
        BitmapStep = 1.0f;
    }

    std::unique_ptr<TMainFrm> ShownFrm() {
        auto frm = NewMainFrm();
        ShowAndSettle(*frm);
        return frm;
    }

    // The pane pixel of the equator point nearest the viewer of view plane 0,
    // which a click there picks.
    static QPoint FrontPoint(int& I, int& J) {
        J = CS.CPMaxJ / 2;
        I = 1;
        for (int i = 1; i < CS.CPMaxI - 1; ++i)
            if (ScPALVEN->D3ToDZ(CS.CP[i][J]) > ScPALVEN->D3ToDZ(CS.CP[I][J])) I = i;
        return ScPALVEN->D3ToI2(CS.CP[I][J]);
    }

    void Click(TMainFrm& Frm, QPoint At) {
        Mouse(Frm.Middle.Image1, QEvent::MouseButtonPress, At);
        Mouse(Frm.Middle.Image1, QEvent::MouseButtonRelease, At);
        Settle(Frm);
    }
};

}  // namespace quorin::test
