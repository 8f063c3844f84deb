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

#include "SidePageFixture.h"
#include "uScBRELLOWIN.h"

namespace quorin::test {

inline TDbl2D XYOf(const TDbl3D& p) { return {p[0], p[1]}; }

class BrellowinFixture : public SidePageFixture<TScBRELLOWIN> {
protected:
    void SetUp() override {
        SidePageFixture::SetUp();
        Shape(SCTYPE_SPHERE);
    }
    // The edited row becomes j, with the page set up for it.
    void Edit(int j) {
        page->CrSide = j;
        Refresh();
    }
};

}  // namespace quorin::test
