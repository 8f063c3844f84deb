// The base every page test shares, and the fixture of the test page.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "TestPage.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "side_states.h"
#include "uFMXUtils.h"

namespace quorin::test {

// What every page test shares: the program-wide states a page reads, reset
// before and after each test, a shape on the heap and a 400 x 400 pane.
class PageTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        image.Width = image.Height = 400;
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        Settings = TSettings{};
        KeysDown.reset();
        CrsI = CrsJ = CrIsFilled(crSelected);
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

    std::unique_ptr<TCS> cs = NewGarbageCS();
    TEditImage image;
};

// The test page on a 5 x 5 plane in a 400 x 400 pane, view plane 0 (x to the
// right, z up), zoom 256 and no scroll: point (i, j) sits at pane pixel
// (72 + 64 i, 328 - 64 j).
class PageFixture : public PageTestBase {
protected:
    void SetUp() override {
        PageTestBase::SetUp();
        CSInit(*cs, SCTYPE_PLANE, 5, 5);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) cs->CP[i][j] = {(i - 2) * 0.25, 0.01 * (i + j), (j - 2) * 0.25};
        CSBackup(*cs);
        page = NewEditPage<TTestPage>();
        page->FMXCursorImage = &image;
        page->EditZXYSet(image);
        page->Setup(*cs);
    }

    QPointF Pane(int i, int j) { return page->D3ToF2(cs->CP[i][j]) - QPointF(0.5, 0.5); }

    void Select(std::initializer_list<std::pair<int, int>> points) {
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (auto [i, j] : points) cs->SP[i][j] = 1;
        CSGetCount(*cs);
        page->RgSet(*cs, true);
        CSBackup(*cs);
    }

    void Press(float x, float y, Qt::KeyboardModifiers m = Qt::NoModifier) { page->MouseLDown(*cs, image, m, x, y); }
    bool Move(float x, float y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return page->MouseMove(*cs, image, m, x, y);
    }
    bool Release(float x, float y, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return page->MouseLUp(*cs, image, m, x, y);
    }
    bool Drag(QPointF from, QPointF to, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Press(float(from.x()), float(from.y()), m);
        Move(float(to.x()), float(to.y()), m);
        return Release(float(to.x()), float(to.y()), m);
    }

    std::unique_ptr<TTestPage> page;
};

}  // namespace quorin::test
