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

#include "TestShape.h"
#include "uFMXUtils.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uScDORMIS.h"
#include "uScVREN.h"
#include "uScVRENTorus.h"
#include "uSettings.h"
#include "uSides.h"

namespace quorin::test {

inline double Dist3(const TDbl3D& a, const TDbl3D& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

template <class TPage>
class BendFixture : public ::testing::Test {
protected:
    static constexpr bool Torus = std::is_same_v<TPage, TScVRENTorus>;

    void SetUp() override {
        Reset();
        image.Width = image.Height = 400;
        page = NewEditPage<TPage>();
        Shape(Torus ? SCTYPE_TORUS : SCTYPE_SPHERE);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        Settings = TSettings{};
        VrenType = 0;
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
    // Grid point (i, j) of outline o at section s.
    std::pair<int, int> Outline(int o, int s) const {
        return {page->I(s, page->CrSides[o]), page->J(s, page->CrSides[o])};
    }
    TDbl3D& OutlinePoint(int o, int s) { return page->At(cs->CP, s, page->CrSides[o]); }
    void Select(std::initializer_list<std::pair<int, int>> points) {
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (auto [i, j] : points) cs->SP[i][j] = 1;
        // As a pick: the copies of a seam or pole point take the selection.
        page->CheckAfter(*cs, true);
        page->RgSet(*cs, true);
        CSBackup(*cs);
        *before = *cs;
    }
    QPoint Pixel(int i, int j) { return page->D3ToI2(cs->CP[i][j]); }
    // One drag step as the pane gives it, from the press at `from`.
    void DragStep(QPoint from, QPoint to) {
        page->mx0 = float(from.x());
        page->my0 = float(from.y());
        page->RangeMode = RgInside;
        page->MouseDrag(*cs, image, false, float(to.x()), float(to.y()));
    }
    // A whole drag through the page's press, move and release.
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
    // Bit-for-bit equality of the used grid, naming the first point that differs.
    ::testing::AssertionResult SameGrid(const TACP256& a, const TACP256& b) {
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j)
                if (!BitIdentical(a[i][j], b[i][j]))
                    return ::testing::AssertionFailure()
                           << "point (" << i << ", " << j << "): " << ::testing::PrintToString(a[i][j]) << " vs "
                           << ::testing::PrintToString(b[i][j]);
        return ::testing::AssertionSuccess();
    }
    // Equality of section s (a row, a column when transposed) with the copy before.
    ::testing::AssertionResult SameSection(int s) {
        for (int k = 0; k < page->Ring(*cs); ++k)
            if (!BitIdentical(page->At(cs->CP, s, k), page->At(before->CP, s, k)))
                return ::testing::AssertionFailure() << "section " << s << " point " << k;
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<TCS> cs = NewGarbageCS();
    std::unique_ptr<TCS> before = std::make_unique<TCS>();
    TFMXImage image;
    std::unique_ptr<TPage> page;
};

using VrenFixture = BendFixture<TScVREN>;
using VrenTorusFixture = BendFixture<TScVRENTorus>;

}  // namespace quorin::test
