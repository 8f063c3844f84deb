// A bend page (TScVREN or TScVRENTorus) in a 400 x 400 pane at zoom 256
// without scroll, on a default 33 x 33 shape: a sphere for the bend page, a
// torus for the torus bend page. Section type "Normal" unless a test sets one.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

#include "SidePageFixture.h"
#include "uScDORMIS.h"
#include "uScVREN.h"
#include "uScVRENTorus.h"

namespace quorin::test {

inline double Dist3(const TDbl3D& a, const TDbl3D& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

template <class TPage>
class BendFixture : public SidePageFixture<TPage> {
protected:
    using Base = SidePageFixture<TPage>;
    using Base::before;
    using Base::cs;
    using Base::image;
    using Base::page;
    static constexpr bool Torus = std::is_same_v<TPage, TScVRENTorus>;

    // The section type is program-wide too, and the page may read it when made.
    void SetUp() override {
        VrenType = 0;
        Base::SetUp();
        this->Shape(Torus ? SCTYPE_TORUS : SCTYPE_SPHERE);
    }
    void TearDown() override {
        Base::TearDown();
        VrenType = 0;
    }

    // Grid point (i, j) of outline o at section s.
    std::pair<int, int> Outline(int o, int s) const {
        return {page->I(s, page->CrSides[o]), page->J(s, page->CrSides[o])};
    }
    TDbl3D& OutlinePoint(int o, int s) { return page->At(cs->CP, s, page->CrSides[o]); }
    // As a pick, with the copy before taken too.
    void Select(std::initializer_list<std::pair<int, int>> points) {
        Base::Select(points);
        *before = *cs;
    }
    // One drag step as the pane gives it, from the press at `from`.
    void DragStep(QPoint from, QPoint to) {
        page->mx0 = float(from.x());
        page->my0 = float(from.y());
        page->RangeMode = RgInside;
        page->MouseDrag(*cs, image, false, float(to.x()), float(to.y()));
    }
    // Equality of section s (a row, a column when transposed) with the copy before.
    ::testing::AssertionResult SameSection(int s) {
        for (int k = 0; k < page->Ring(*cs); ++k)
            if (!BitIdentical(page->At(cs->CP, s, k), page->At(before->CP, s, k)))
                return ::testing::AssertionFailure() << "section " << s << " point " << k;
        return ::testing::AssertionSuccess();
    }
};

using VrenFixture = BendFixture<TScVREN>;
using VrenTorusFixture = BendFixture<TScVRENTorus>;

}  // namespace quorin::test
