// A modelling page that edits one side of the shape at a time (lathe,
// extrusion, sweep, bend) in a 400 x 400 pane at zoom 256 without scroll. The
// page is made but has no shape yet: each page's fixture sets up its own.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "PageFixture.h"
#include "grid.h"
#include "shape_size.h"
#include "uEditBase.h"

namespace quorin::test {

template <class TPage>
class SidePageFixture : public PageTestBase {
protected:
    void SetUp() override {
        PageTestBase::SetUp();
        page = NewEditPage<TPage>();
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

    // Clears the selection, for the points a test then marks in SP.
    void Unselect() { SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false); }
    // Ends a selection marked in SP as a pick does (the copies of a seam or
    // pole point take it) and takes the pre-edit copy.
    void Picked() {
        page->CheckAfter(*cs, true);
        page->RgSet(*cs, true);
        CSBackup(*cs);
    }
    // Exactly the given points selected, as a pick would leave them.
    void Select(std::initializer_list<std::pair<int, int>> points) {
        Unselect();
        for (auto [i, j] : points) cs->SP[i][j] = 1;
        Picked();
    }
    // Every point of row j selected.
    void SelectRing(int j) {
        Unselect();
        for (int i = 0; i < cs->CPMaxI; ++i) cs->SP[i][j] = 1;
        Picked();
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

    std::unique_ptr<TCS> before = std::make_unique<TCS>();
    std::unique_ptr<TPage> page;
};

}  // namespace quorin::test
