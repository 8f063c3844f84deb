// The extrusion page in a 400 x 400 pane at zoom 256 without scroll, on a
// default 33 x 33 shape of the chosen type: the pole caps have 8 rows, the
// edited row after Init is 24, and a sphere opens in web mode. The view shows
// y to the right and x down: point p sits at pane pixel (200 + 256 p.y, 200 + 256 p.x).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "TestShape.h"
#include "uFMXUtils.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uScBRELLOWIN.h"
#include "uSettings.h"
#include "uSides.h"

namespace quorin::test {

inline TDbl2D XYOf(const TDbl3D& p) { return {p[0], p[1]}; }

class BrellowinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        image.Width = image.Height = 400;
        page = NewEditPage<TScBRELLOWIN>();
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
    // The edited row becomes j, with the page set up for it.
    void Edit(int j) {
        page->CrSide = j;
        Refresh();
    }
    // Exactly the given points selected, as a pick would leave them, and the
    // pre-edit copy taken.
    void Select(std::initializer_list<std::pair<int, int>> points) {
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (auto [i, j] : points) cs->SP[i][j] = 1;
        page->CheckAfter(*cs, true);
        page->RgSet(*cs, true);
        CSBackup(*cs);
    }
    void SelectRing(int j) {
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (int i = 0; i < cs->CPMaxI; ++i) cs->SP[i][j] = 1;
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
    std::unique_ptr<TScBRELLOWIN> page;
};

}  // namespace quorin::test
