// The lathe page in a 400 x 400 pane at zoom 256 without scroll, on a default
// 33 x 33 shape of the chosen type: the edited column is 8, which lies along +y.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "SidePageFixture.h"
#include "uScTORVEL.h"

namespace quorin::test {

inline double Radius(const TDbl3D& p) { return std::hypot(p[0], p[1]); }

class TorvelFixture : public SidePageFixture<TScTORVEL> {
protected:
    void SetUp() override {
        SidePageFixture::SetUp();
        Shape(SCTYPE_SPHERE);
    }
    // Rows of one column, the edited one unless named, selected as a pick does.
    void Select(std::initializer_list<int> rows, int column = -1) {
        const int c = column < 0 ? page->CrSide : column;
        Unselect();
        for (int j : rows) cs->SP[c][j] = 1;
        Picked();
    }
};

}  // namespace quorin::test
