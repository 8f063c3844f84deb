// The lathe page in a 400 x 400 pane at zoom 256 without scroll, on a default
// 33 x 33 shape of the chosen type: the edited column is 8, which lies along +y.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "TestShape.h"
#include "uFMXUtils.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uScTORVEL.h"
#include "uSettings.h"
#include "uSides.h"

namespace quorin::test {

inline double Radius(const TDbl3D& p) { return std::hypot(p[0], p[1]); }

class TorvelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        image.Width = image.Height = 400;
        page = NewEditPage<TScTORVEL>();
        Shape(SCTYPE_SPHERE);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        Settings = TSettings{};
        KeysDown.reset();
        CrsI = CrsJ = CrIsFilled(crSelected);
    }

    // A default shape, the page initialised and set up for it, the pre-edit
    // copy taken and the side states published as after a redraw.
    void Shape(TScType type, int maxI = 33, int maxJ = 33) {
        CSInit(*cs, type, maxI, maxJ);
        CSGetCount(*cs);
        CSBackup(*cs);
        page->Init(*cs);
        Refresh();
    }
    // As the main window before and after a redraw.
    void Refresh() {
        page->Setup(*cs);
        page->EditZXYSet(image);
        page->CrIJSet(cs->CPMaxI, cs->CPMaxJ);
    }
    void Select(std::initializer_list<int> rows, int column = -1) {
        const int c = column < 0 ? page->CrSide : column;
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (int j : rows) cs->SP[c][j] = 1;
        // As a pick: the copies of a seam or pole point take the selection.
        page->CheckAfter(*cs, true);
        page->RgSet(*cs, true);
        CSBackup(*cs);
    }
    QPoint Pixel(int i, int j) { return page->D3ToI2(cs->CP[i][j]); }
    // A drag through the page's press, move and release.
    void Drag(QPoint from, QPoint to) {
        page->MouseLDown(*cs, image, Qt::NoModifier, float(from.x()), float(from.y()));
        page->MouseMove(*cs, image, Qt::NoModifier, float(to.x()), float(to.y()));
        page->MouseLUp(*cs, image, Qt::NoModifier, float(to.x()), float(to.y()));
    }
    // Moves the selection by a view vector as a drag step does, with the after-edit step.
    void Move(const TDbl2D& d) {
        page->EditMove(*cs, d);
        page->CSEditAfter(*cs, true);
    }

    std::unique_ptr<TCS> cs = NewGarbageCS();
    std::unique_ptr<TCS> before = std::make_unique<TCS>();
    TFMXImage image;
    std::unique_ptr<TScTORVEL> page;
};

}  // namespace quorin::test
