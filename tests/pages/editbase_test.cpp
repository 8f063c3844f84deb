/*
 * Checks the behaviour every edit page gets from TEditBase: construction defaults, zoom limits and
 * steps, scroll bars, and the mouse and key handling driven through PageFixture. TPlainPage
 * supplies only the abstract members and counts the calls that construction makes. Zoom is kept
 * between 64 and 5120 and changes by a factor of 1.05 per step, while scroll offsets stay whole
 * numbers. Mouse tests press, move and release in pane pixels, then read RangeMode, the cursor Tag
 * and the scroll position.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PageFixture.h"
#include "uEditBase.h"

namespace quorin {
namespace {

using test::PageFixture;

// The smallest page: only what TEditBase leaves abstract, and a count of the
// overrides that Create must reach.
class TPlainPage : public TEditBase {
public:
    int DispSets = 0, RgModeSets = 0;
    void DispSet() override { ++DispSets; }
    // Calls the base too, so the base's own RgMode rule still applies while the call is counted.
    void RgModeSet(int i) override {
        ++RgModeSets;
        TEditBase::RgModeSet(i);
    }
};

TEST(EditBase, CreateRunsThePageOverridesAndDefaults) {
    auto page = NewEditPage<TPlainPage>();
    // Creating the page calls RgModeSet once.
    EXPECT_EQ(page->RgModeSets, 1);
    EXPECT_EQ(page->Edit_Zoom, 256.0);
    EXPECT_EQ(page->RangeMode, -1);
    EXPECT_FALSE(page->isDrag);
    EXPECT_FALSE(page->isTxPaint);
    EXPECT_EQ(page->RgMode, 0);
    EXPECT_TRUE(page->XorBitmap.isNull());
    page->RgModeSet(1);
    EXPECT_EQ(page->RgMode, 0) << "the base keeps the box range";

    auto cs = test::NewGarbageCS();
    // On the base page every edit query answers false, whatever the point set holds.
    EXPECT_FALSE(page->EditEQLine(*cs) || page->EditEQLineCan(*cs) || page->EditEQDist(*cs) ||
                 page->EditEQDistCan(*cs) || page->EditEQCurvesCan(*cs) || page->EditSmooth(*cs, 0) ||
                 page->EditMagnet(*cs) || page->EditSameWidthCan(*cs) || page->EditTwistCanV(SCTYPE_SPHERE) ||
                 page->EditTwistCanE(*cs) || page->SidesDlgCan());
}

TEST(EditBase, ZoomStepsStopAtTheLimits) {
    auto page = NewEditPage<TPlainPage>();
    struct {
        double from;
        int delta;
        double to;
    } cases[] = {
        {5000, 1, 5120}, {66, -1, 64}, {256, 0, 256 / 1.05}, {256, 120, 256 * 1.05}, {5120, 1, 5120}, {64, -3, 64},
    };
    for (auto c : cases) {
        page->Edit_Zoom = c.from;
        // 5000 × 1.05 = 5250 is cut to 5120, and 66 / 1.05 ≈ 62.9 is raised to 64. A delta of 0
        // zooms out, and only the sign counts, so 120 is one step just like 1.
        page->ZoomKey(c.delta);
        EXPECT_DOUBLE_EQ(page->Edit_Zoom, c.to) << c.from << " " << c.delta;
    }
}

TEST_F(PageFixture, WheelZoomKeepsThePointUnderTheMouse) {
    page->Edit_X = 30;
    page->Edit_Y = -20;
    const float mx = 310, my = 95;
    const TDbl2D before = page->XYToD2(mx, my);
    for (int delta : {120, 120, -120, 120, -120, -120, -120}) {
        // The offsets are measured from the pane centre (Edit_ZX, Edit_ZY) to the mouse.
        page->ZoomWheel(delta, int(page->Edit_ZX - mx), int(page->Edit_ZY - my));
        EXPECT_EQ(page->Edit_X, std::round(page->Edit_X)) << "scroll stays whole";
        const TDbl2D after = page->XYToD2(mx, my);
        // Whole-pixel scrolling may shift the point by half a pixel at most.
        EXPECT_NEAR(after[0], before[0], 0.5 / page->Edit_Zoom);
        EXPECT_NEAR(after[1], before[1], 0.5 / page->Edit_Zoom);
    }
}

TEST(EditBase, ZoomAbsScalesTheScrollWithHalvesToEven) {
    auto page = NewEditPage<TPlainPage>();
    page->ZoomAbs(4);
    EXPECT_EQ(page->ZoomGet(), 4);
    page->Edit_X = 5;
    page->Edit_Y = 7;
    // Going from level 4 to level 2 halves the scroll, with ties rounded to even: 5 → 2.5 → 2 and
    // 7 → 3.5 → 4.
    page->ZoomAbs(2);
    EXPECT_EQ(page->Edit_Zoom, 256.0);
    EXPECT_EQ(page->Edit_X, 2.0f);
    EXPECT_EQ(page->Edit_Y, 4.0f);
    page->Edit_Zoom = 255;
    // A zoom just under 256 still reads as level 2.
    EXPECT_EQ(page->ZoomGet(), 2);
}

TEST(EditBase, ScrollBarsRoundTripAndSurviveNoExtent) {
    auto page = NewEditPage<TPlainPage>();
    // Starts from default settings so the extent the bars map onto is known.
    Settings = TSettings{};
    page->Scroll1W(75);
    page->Scroll1H(10);
    EXPECT_EQ(page->Edit_X, 192.0f);   // 0.5 * 256 * 1.5
    EXPECT_EQ(page->Edit_Y, -307.0f);  // -0.8 * 384 = -307.2
    float x, y;
    page->Scroll1Update(x, y);
    EXPECT_FLOAT_EQ(x, 75);
    // Edit_Y was rounded from -307.2, so reading it back brings y only within 0.1 of 10.
    EXPECT_NEAR(y, 10, 0.1);
    page->Edit_Zoom = 0;
    page->Scroll1Update(x, y);
    // A zero zoom gives both bars their middle value, 50.
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
}

TEST_F(PageFixture, SpacePansAndKeepsThePageOutOfIt) {
    Select({{1, 1}, {3, 3}});
    KeysDown.set(KeyCodeSpace);
    Move(10, 10);
    EXPECT_EQ(image.Tag, CursorOpenHand);
    const QPointF corner = Pane(3, 3);
    Press(float(corner.x()), float(corner.y()));
    EXPECT_EQ(page->RangeMode, RangePan) << "Space wins over a handle";
    EXPECT_EQ(image.Tag, CursorClosedHand);
    EXPECT_TRUE(Move(float(corner.x()) - 10, float(corner.y()) + 20));
    // Scrolling moves against the mouse: a drag by (-10, +20) gives Edit_X 10 and Edit_Y -20.
    EXPECT_EQ(page->Edit_X, 10.0f);
    EXPECT_EQ(page->Edit_Y, -20.0f);
    EXPECT_TRUE(Release(float(corner.x()) - 15, float(corner.y()) + 20));
    EXPECT_EQ(page->Edit_X, 15.0f);
    EXPECT_EQ(page->RangeMode, RangeIdle);
    // The selection keeps its two points.
    EXPECT_EQ(cs->Count, 2);
    EXPECT_TRUE(page->Log.empty()) << "no edit ran";
}

TEST_F(PageFixture, ReleaseWithoutPressChangesNothing) {
    page->RangeMode = RgInside;
    // A release in RgInside with no press returns false and only resets the mode.
    EXPECT_FALSE(Release(100, 100));
    EXPECT_EQ(page->RangeMode, RangeIdle);
}

TEST_F(PageFixture, RubberBandIsDrawnOverTheSavedPicture) {
    image.Bitmap = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    image.Bitmap.fill(Qt::white);
    int repaints = 0;
    image.Repaint = [&] { ++repaints; };
    Press(20, 20);
    ASSERT_EQ(page->RangeMode, RangeBand);
    // The press saves the current pane picture in XorBitmap, so the band can be redrawn over it.
    EXPECT_EQ(page->XorBitmap.pixel(30, 20), 0xFFFFFFFFu);
    Move(60, 50);
    Move(40, 30);
    // There is one repaint for the press and one for each move.
    EXPECT_EQ(repaints, 3);
    // The band follows the mouse; the earlier band is gone.
    auto marked = [&](int x0, int y0, int x1, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (image.Bitmap.pixel(x, y) != 0xFFFFFFFFu) return true;
        return false;
    };
    // The band from (20, 20) to (40, 30) marks its top and right edges, and nothing of the larger
    // first band remains.
    EXPECT_TRUE(marked(21, 20, 39, 20));
    EXPECT_TRUE(marked(40, 21, 40, 29));
    EXPECT_FALSE(marked(41, 31, 70, 60));
    EXPECT_EQ(page->mx1, 40);
    EXPECT_EQ(page->my1, 30);
}

TEST_F(PageFixture, ZoomKeysNeedCommandAndIgnoreTheSelection) {
    struct {
        uint16_t key;
        Qt::KeyboardModifiers mod;
        int result;
        double factor;
    } cases[] = {
        {KeyCodeEqual, Qt::ControlModifier, 1, 1.05},
        {KeyCodeKeypadPlus, Qt::ControlModifier | Qt::KeypadModifier, 1, 1.05},
        {KeyCodeMinus, Qt::ControlModifier, 1, 1 / 1.05},
        {KeyCodeKeypadMinus, Qt::ControlModifier, 1, 1 / 1.05},
        {KeyCodeEqual, Qt::NoModifier, 0, 1},
        {KeyCodeLeft, Qt::NoModifier, 0, 1},
    };
    ASSERT_EQ(cs->Count, 0);
    for (auto c : cases) {
        // A zoom of 1000 keeps every step away from the limits.
        page->Edit_Zoom = 1000;
        uint16_t key = c.key;
        EXPECT_EQ(page->KeyLUp(*cs, key, c.mod), c.result) << c.key;
        EXPECT_DOUBLE_EQ(page->Edit_Zoom, 1000 * c.factor) << c.key;
    }
    Select({{2, 2}});
    uint16_t left = KeyCodeLeft;
    // Without a selection the same arrow key returned 0; with one it returns 2.
    EXPECT_EQ(page->KeyLUp(*cs, left, Qt::NoModifier), 2) << "arrows reach the page with a selection";
}

TEST(EditBase, CrIJSetSelectsEverySide) {
    auto page = NewEditPage<TPlainPage>();
    CrsI.fill(crNone);
    CrsJ.fill(crCurrent);
    page->CrIJSet(5, 5);
    // Every entry of both arrays becomes crSelected, whatever it held before.
    EXPECT_EQ(CrsI, CrIsFilled(crSelected));
    EXPECT_EQ(CrsJ, CrIsFilled(crSelected));
}

TEST(EditBase, PageCaptions) {
    EXPECT_STREQ(EPageCaption[pVRENTorus], "VREN");
    EXPECT_STREQ(EPageCaption[pBMP], "Bitmap");
    EXPECT_EQ(int(pNone), 8);
}

}  // namespace
}  // namespace quorin
