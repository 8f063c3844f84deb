/*
 * Tests the selection box ("range") around selected grid points. They cover hit codes for box
 * positions, hover cursors, dragging handles to scale, distort, rotate or move, rubber-band
 * selection, and the curved mode. Hit tests run on boxes built directly by Box; the other tests
 * select points through PageFixture's Select, which fits R1. They then drive Press, Move and
 * Release and compare control points (CP) and box corners, often bit for bit. Several cases depend
 * on each Move being worked out afresh from the state taken at the press, so going back to the
 * handle restores the points exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

#include "PageFixture.h"
#include "range_box.h"

namespace quorin {
namespace {

using test::PageFixture;

// Short names for the modifiers keep the case tables on one line each; Cmd is Qt's
// ControlModifier.
constexpr Qt::KeyboardModifiers None = Qt::NoModifier, Shift = Qt::ShiftModifier, Cmd = Qt::ControlModifier,
                                Alt = Qt::AltModifier;

// Builds a box from its two corners on a fresh object from test::NewGarbageCS. The other fields
// the tests read (r01, r10, rp and the handles b0..b7) come from the RengeSet0 and RengeSet1
// calls, not from the caller.
TRengeD Box(TDbl2D r00, TDbl2D r11) {
    auto cs = test::NewGarbageCS(0);
    cs->R1.r00 = r00;
    cs->R1.r11 = r11;
    RengeSet0(*cs, true);
    RengeSet1(*cs);
    return cs->R1;
}

// PointerSize 3 at zoom 256: t1 = 3/256, t3 = 9/256, t6 = 18/256 view units.
TEST(RangeHit, BoxCodesIncludingDegenerateBoxes) {
    // Resets Settings to a default TSettings, so an earlier test cannot change the pointer
    // tolerance the case table depends on.
    Settings = TSettings{};
    // One tolerance unit, t1, in view units at zoom 256.
    const double t = 3.0 / 256;
    const TRengeD wide = Box({-0.5, -0.25}, {0.5, 0.25});
    TRengeD away = wide;
    // Same corners, but the pivot sits at (0.9, 0.9), outside the box, to show that the pivot is
    // still hit there.
    away.rp = {0.9, 0.9};
    // These three boxes are degenerate. The dot has zero size and the line has zero width. The
    // small box's 0.05-unit side is 12.8 pixels at zoom 256, under t6's 18, and the cases expect
    // neither edge middles nor a pivot on it.
    const TRengeD dot = Box({0.1, 0.1}, {0.1, 0.1});
    const TRengeD line = Box({0, -0.5}, {0, 0.5});
    const TRengeD small = Box({0, 0}, {0.05, 0.05});
    struct {
        const char* what;
        // A reference to one of the boxes above, which live until the end of the test.
        const TRengeD& R;
        TDbl2D p;
        int code;
    } cases[] = {
        {"corner r11", wide, {0.5, 0.25}, RgCornerRB},
        {"corner r00 within tolerance", wide, {-0.5 - t, -0.25 + t}, RgCornerLT},
        {"corner r10", wide, {0.5, -0.25}, RgCornerRT},
        {"corner r01", wide, {-0.5, 0.25}, RgCornerLB},
        {"top middle", wide, {0, -0.25}, RgEdgeTop},
        {"bottom middle", wide, {0.005, 0.25}, RgEdgeBottom},
        {"left middle", wide, {-0.5, 0}, RgEdgeLeft},
        {"right middle", wide, {0.5, 0.01}, RgEdgeRight},
        {"pivot", wide, {0.005, -0.005}, RgPivot},
        {"inside", wide, {0.2, 0.1}, RgInside},
        {"ring", wide, {0.5 + 2 * t, 0.1}, RgRing},
        {"beyond the ring", wide, {0.5 + 4 * t, 0.1}, -1},
        {"pivot outside the box", away, {0.9, 0.9}, RgPivot},
        {"single point", dot, {0.1, 0.1}, RgInside},
        {"single point, ring distance", dot, {0.1 + 2 * t, 0.1}, RgInside},
        {"line: its end is the top middle", line, {0, -0.5}, RgEdgeTop},
        {"line: other end", line, {0, 0.5}, RgEdgeBottom},
        {"line: pivot", line, {0, 0}, RgPivot},
        {"line: beside it", line, {2 * t, 0.2}, RgRing},
        {"line: on it", line, {0, 0.2}, RgInside},
        {"small box: corner", small, {0.05, 0.05}, RgCornerRB},
        {"small box: no middles, no pivot", small, {0.025, 0.025}, RgInside},
        {"small box: no edge middle", small, {0.025, 0}, RgInside},
    };
    // RengeCheck0 takes a box, a view point and a zoom. For example, 0.5 + 2t right of the wide
    // box is still RgRing, but 0.5 + 4t is past the ring and gives -1.
    for (const auto& c : cases) EXPECT_EQ(RengeCheck0(c.R, c.p, 256), c.code) << c.what;
    // With zoom 0, even a point exactly on a corner gives no hit.
    EXPECT_EQ(RengeCheck0(wide, {0.5, 0.25}, 0), -1) << "no zoom, no hit";
}

// In curved mode the codes are RgCurve plus an index. The corners r00, r01, r10 and r11 are 0..3,
// and the handles b0..b7 are 4..11, so b7 is RgCurve + 11.
TEST(RangeHit, CurvedCodes) {
    Settings = TSettings{};
    const TRengeD R = Box({-0.5, -0.25}, {0.5, 0.25});
    const double t2 = 6.0 / 256;
    EXPECT_EQ(RengeCheck1(R, R.r00, 256), RgCurve + 0);
    // The press is t2 = 6/256 right of r01 and still counts as that corner.
    EXPECT_EQ(RengeCheck1(R, {R.r01[0] + t2, R.r01[1]}, 256), RgCurve + 1);
    EXPECT_EQ(RengeCheck1(R, R.r10, 256), RgCurve + 2);
    EXPECT_EQ(RengeCheck1(R, R.r11, 256), RgCurve + 3);
    EXPECT_EQ(RengeCheck1(R, R.b0, 256), RgCurve + 4);
    EXPECT_EQ(RengeCheck1(R, R.b7, 256), RgCurve + 11);
    // The box centre is not a curve handle here.
    EXPECT_EQ(RengeCheck1(R, {0, 0}, 256), -1);
    // Where a corner and a handle meet, the corner wins.
    const TRengeD line = Box({0, -0.5}, {0, 0.5});
    // On the zero-width line some corners and handles share a place; r00 still gives corner 0, and
    // b2 still gives its own code, 6.
    EXPECT_EQ(RengeCheck1(line, line.r00, 256), RgCurve + 0);
    EXPECT_EQ(RengeCheck1(line, line.b2, 256), RgCurve + 6);
}

// Each case first asks MouseMode for the code without moving, then does a real Move and checks the
// cursor tag that Move leaves in image.Tag.
TEST_F(PageFixture, HoverChoosesTheCursorOfTheHitCode) {
    // Pane pixel 200 is view 0, and 64 pixels make 0.25 view units, so grid steps 1 and 3 lie at
    // 136 and 264.
    Select({{1, 1}, {3, 3}});  // box from pane (136, 136) to (264, 264), pivot (200, 200)
    struct {
        float x, y;
        Qt::KeyboardModifiers mod;
        int code, cursor;
    } cases[] = {
        {136, 136, None, RgCornerLT, 15},
        {264, 264, None, RgCornerRB, 15},
        {264, 136, None, RgCornerRT, 16},
        {136, 264, None, RgCornerLB, 16},
        {200, 136, None, RgEdgeTop, 17},
        {136, 200, None, RgEdgeLeft, 18},
        {220, 180, None, RgInside, 14},
        {270, 200, None, RgRing, 3},
        {200, 200, None, RgPivot, 1},
        {136, 136, Cmd, 101, 10},
        {264, 136, Cmd, 103, 11},
        {200, 264, Cmd, 106, 12},
        {264, 200, Cmd, 108, 13},
        {220, 180, Cmd, 100, 1},
        {270, 200, Cmd, 109, 1},
        {200, 200, Cmd, RgPivot, 1},
        {136, 136, Shift | Cmd, 201, 4},
        {264, 136, Shift | Cmd, 203, 5},
        {200, 136, Shift | Cmd, RgEdgeTop, 17},
        {136, 136, Shift, RgPointHover, 2},
        {150, 150, Shift, RangeBand, 1},
        {20, 20, Alt, RgInside, 14},
        {72, 328, None, RgPointHover, 2},
        {20, 20, None, RangeBand, 1},
    };
    // Cmd turns corner, edge, inside and ring hits into other codes, but the pivot keeps RgPivot.
    // With Shift and Cmd an edge keeps its plain code. Shift alone gives a point hover or a band,
    // and Alt gives RgInside even far outside the box.
    for (auto c : cases) {
        EXPECT_EQ(page->MouseMode(*cs, c.mod, c.x, c.y), c.code) << c.x << "," << c.y;
        Move(c.x, c.y, c.mod);
        EXPECT_EQ(image.Tag, c.cursor) << c.x << "," << c.y;
    }
}

// Fixture with four selected points at uneven depths, one of them marked in RP.
class RangeDrag : public PageFixture {
protected:
    // Coordinates that binary fractions do not hit, so any rounding shows.
    void SetUp() override {
        PageFixture::SetUp();
        // For these points the view y is minus the third component. That makes the box 0.54 wide
        // (-0.23..0.31) and 0.78 tall (-0.41..0.37).
        cs->CP[1][1] = {-0.23, 0.01, -0.41};
        cs->CP[3][3] = {0.31, 0.07, 0.37};
        cs->CP[2][2] = {0.05, 0.11, 0.13};
        cs->CP[2][3] = {0.1, 0.3, 0.2};
        // With RP set, point (2, 3) must not move in any drag below.
        cs->RP[2][3] = 1;
        Select({{1, 1}, {3, 3}, {2, 2}, {2, 3}});
    }
    // Turns a view point into the pane position the tests press at: D2ToF2's result less half a
    // pixel each way. The curved test shifts b2 and r00 the same way.
    QPointF At(const TDbl2D& d) { return page->D2ToF2(d) - QPointF(0.5, 0.5); }
};

TEST_F(RangeDrag, EveryDragStepStartsAgainFromTheSnapshot) {
    const TRengeD R = cs->R1;
    struct {
        const char* what;
        TDbl2D handle;
        Qt::KeyboardModifiers mod;
        int code;
    } cases[] = {
        {"corner r11", R.r11, None, RgCornerRB},
        {"corner r00", R.r00, None, RgCornerLT},
        {"bottom middle", Avg2D(R.r01, R.r11), None, RgEdgeBottom},
        {"right middle", Avg2D(R.r10, R.r11), None, RgEdgeRight},
        {"centred corner r10", R.r10, Cmd, RgCentred + RgCornerRT},
        {"centred left middle", Avg2D(R.r00, R.r01), Cmd, RgCentred + RgEdgeLeft},
        {"free corner r01", R.r01, Shift | Cmd, RgFree + RgCornerLB},
        {"ring", {R.r11[0] + 6.0 / 256, 0.0}, None, RgRing},
    };
    // Snapshot of all control points; restore puts them back and reselects, which rebuilds R1 for
    // the next case.
    const TACP256 before = cs->CP;
    const auto restore = [&] {
        cs->CP = before;
        Select({{1, 1}, {3, 3}, {2, 2}, {2, 3}});
    };
    for (auto c : cases) {
        // The press lands off the handle's centre, inside its tolerance.
        const QPointF press = At(c.handle) + QPointF(2, -2), to = press + QPointF(5, -7);
        Press(float(press.x()), float(press.y()), c.mod);
        ASSERT_EQ(page->RangeMode, c.code) << c.what;
        EXPECT_TRUE(SameGrid(cs->CP, before)) << c.what << ": pressing alone changes nothing";
        // An intermediate step to +37, +23 must move (2, 2) and leave the locked (2, 3) alone.
        EXPECT_TRUE(Move(float(press.x()) + 37, float(press.y()) + 23, c.mod));
        EXPECT_NE(cs->CP[2][2], before[2][2]) << c.what;
        EXPECT_EQ(cs->CP[2][3], before[2][3]) << c.what << ": locked";
        Move(float(to.x()), float(to.y()), c.mod);
        // Points and box after two steps, to be matched by a single step below.
        const TACP256 stepped = cs->CP;
        const TRengeD box = cs->R1;
        EXPECT_TRUE(Release(float(to.x()), float(to.y()), c.mod));

        // One step straight there gives the same bits: nothing carried over
        // from the step before.
        restore();
        // Pressing again and moving once straight to the final point must give the same bits. If a
        // step built on the previous one, rounding would differ.
        Press(float(press.x()), float(press.y()), c.mod);
        Move(float(to.x()), float(to.y()), c.mod);
        EXPECT_TRUE(SameGrid(cs->CP, stepped)) << c.what;
        EXPECT_EQ(cs->R1.r00, box.r00) << c.what;
        EXPECT_EQ(cs->R1.r11, box.r11) << c.what;
        Release(float(to.x()), float(to.y()), c.mod);
        restore();
    }
}

// Dragging r11 by half the box size scales by 1.5 about r00. For example, x goes from r00.x + u to
// r00.x + 1.5u.
TEST_F(RangeDrag, CornerScalesAboutTheOppositeCorner) {
    const TRengeD R = cs->R1;
    // Projection of (2, 2) before the drag, to compare the scaled position against.
    const TDbl2D p = page->D3ToD2(cs->CP[2][2]);
    const QPointF from = At(R.r11);
    // The box is 0.54 x 0.78 view units; the drag adds half of each.
    Drag(from, from + QPointF(0.27 * 256, 0.39 * 256));
    const TDbl2D q = page->D3ToD2(cs->CP[2][2]);
    EXPECT_NEAR(q[0], R.r00[0] + 1.5 * (p[0] - R.r00[0]), 1e-6);
    EXPECT_NEAR(q[1], R.r00[1] + 1.5 * (p[1] - R.r00[1]), 1e-6);
    // Only the two view axes scale; the second component, 0.11, must come back exactly.
    EXPECT_EQ(cs->CP[2][2][1], 0.11) << "depth kept";
    // The release refits the box around the moved points.
    EXPECT_NEAR(cs->R1.r11[0], R.r00[0] + 1.5 * (R.r11[0] - R.r00[0]), 1e-6);
    EXPECT_EQ(cs->R1.r00, R.r00);
}

// The box of points (1, 3), (3, 3), (1, 1), (3, 1) at its corners r00, r10,
// r01, r11 spans pane pixels 136..264 both ways; in pixels from the pane's
// centre (200, 200) the corners lie at +-64, one pixel being 1/256 view unit.
// The press lands up to 3 pixels (the tolerance) off its handle and the mouse
// goes on 20 pixels: a scale handle goes to the mouse point itself, the
// opposite corner or edge stays; the inside moves by the mouse's movement.
TEST_F(PageFixture, BoxHandlesGoToTheMousePointWhereverThePressLanded) {
    // Box corners in pane pixels from the centre (200, 200).
    struct TCorners {
        QPointF r00, r10, r01, r11;
    };
    const auto rect = [](double x0, double y0, double x1, double y1) {
        return TCorners{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    };
    const TCorners box = rect(-64, -64, 64, 64);
    // The box with one corner elsewhere.
    const auto moved = [&box](QPointF TCorners::*corner, QPointF to) {
        TCorners c = box;
        c.*corner = to;
        return c;
    };
    const int C = RgCentred, F = RgFree;
    struct {
        const char* what;
        QPointF handle, press;
        Qt::KeyboardModifiers mod;
        int code;
        QPointF move;
        TCorners want;
    } cases[] = {
        // d1 = (-81, -67), r11 fixed.
        {"corner r00", {-64, -64}, {-61, -67}, None, RgCornerLT, {-20, 0}, rect(-81, -67, 64, 64)},
        // d1 = (-47, 81), (r11.x, r00.y) fixed.
        {"corner r01", {-64, 64}, {-67, 61}, None, RgCornerLB, {20, 20}, rect(-47, -64, 64, 81)},
        // d1 = (81, -81), (r00.x, r11.y) fixed.
        {"corner r10", {64, -64}, {61, -61}, None, RgCornerRT, {20, -20}, rect(-64, -81, 81, 64)},
        // d1 = (87, 81), r00 fixed.
        {"corner r11", {64, 64}, {67, 61}, None, RgCornerRB, {20, 20}, rect(-64, -64, 87, 81)},
        // d1 = (23, -81): only its y counts.
        {"top middle", {0, -64}, {3, -61}, None, RgEdgeTop, {20, -20}, rect(-64, -81, 64, 64)},
        {"bottom middle", {0, 64}, {-3, 67}, None, RgEdgeBottom, {0, 20}, rect(-64, -64, 64, 87)},
        // d1 = (-81, 23): only its x counts.
        {"left middle", {-64, 0}, {-61, 3}, None, RgEdgeLeft, {-20, 20}, rect(-81, -64, 64, 64)},
        {"right middle", {64, 0}, {67, -3}, None, RgEdgeRight, {20, 0}, rect(-64, -64, 87, 64)},
        // Uniformly about the centre (0, 0) by the mean of the two axes'
        // factors: d1 = (-81, -84) gives (84/64 + 81/64) / 2 = 165/128, so
        // the corners go to +-64 * 165/128 = +-82.5.
        {"centred r00", {-64, -64}, {-61, -64}, Cmd, C + RgCornerLT, {-20, -20}, rect(-82.5, -82.5, 82.5, 82.5)},
        // d1 = (-67, 84): (84/64 + 67/64) / 2 = 151/128, corners at +-75.5.
        {"centred r01", {-64, 64}, {-67, 64}, Cmd, C + RgCornerLB, {0, 20}, rect(-75.5, -75.5, 75.5, 75.5)},
        // d1 = (81, -84): 165/128.
        {"centred r10", {64, -64}, {61, -64}, Cmd, C + RgCornerRT, {20, -20}, rect(-82.5, -82.5, 82.5, 82.5)},
        // d1 = (84, 67): 151/128.
        {"centred r11", {64, 64}, {64, 67}, Cmd, C + RgCornerRB, {20, 0}, rect(-75.5, -75.5, 75.5, 75.5)},
        // The dragged edge to d1, the opposite one mirrored about the centre.
        {"centred top", {0, -64}, {3, -61}, Cmd, C + RgEdgeTop, {0, -20}, rect(-64, -81, 64, 81)},
        {"centred bottom", {0, 64}, {-3, 67}, Cmd, C + RgEdgeBottom, {0, 20}, rect(-64, -87, 64, 87)},
        {"centred left", {-64, 0}, {-61, 3}, Cmd, C + RgEdgeLeft, {-20, 0}, rect(-81, -64, 81, 64)},
        {"centred right", {64, 0}, {67, -3}, Cmd, C + RgEdgeRight, {20, 0}, rect(-87, -64, 87, 64)},
        // Free distortion: the dragged corner to d1, the other three stay.
        {"free r00", {-64, -64}, {-61, -67}, Shift | Cmd, F + RgCornerLT, {-20, 0}, moved(&TCorners::r00, {-81, -67})},
        {"free r01", {-64, 64}, {-67, 61}, Shift | Cmd, F + RgCornerLB, {20, 20}, moved(&TCorners::r01, {-47, 81})},
        {"free r10", {64, -64}, {61, -61}, Shift | Cmd, F + RgCornerRT, {20, -20}, moved(&TCorners::r10, {81, -81})},
        {"free r11", {64, 64}, {67, 61}, Shift | Cmd, F + RgCornerRB, {20, 20}, moved(&TCorners::r11, {87, 81})},
        // The inside moves everything by the mouse's movement, the pivot too.
        {"inside", {-30, 20}, {-30, 20}, None, RgInside, {20, -20}, rect(-44, -84, 84, 44)},
    };
    const TACP256 before = cs->CP;
    const QPointF centre(200, 200);
    // Pixels from the centre divided by 256 give view units, because the pane centre is view 0.
    const auto view = [](QPointF px) { return TDbl2D{px.x() / 256, px.y() / 256}; };
    // Checks the four box corners and the projections of the four selected points against the
    // wanted corners to 1e-12. Point (1, 3) belongs at r00, (3, 3) at r10, (1, 1) at r01 and (3,
    // 1) at r11.
    const auto expectAt = [&](const TCorners& want, const char* what, const char* when) {
        const std::pair<TDbl2D, QPointF> seen[] = {
            {cs->R1.r00, want.r00},
            {cs->R1.r10, want.r10},
            {cs->R1.r01, want.r01},
            {cs->R1.r11, want.r11},
            {page->D3ToD2(cs->CP[1][3]), want.r00},
            {page->D3ToD2(cs->CP[3][3]), want.r10},
            {page->D3ToD2(cs->CP[1][1]), want.r01},
            {page->D3ToD2(cs->CP[3][1]), want.r11},
        };
        const char* names[] = {"box r00",      "box r10",      "box r01",      "box r11",
                               "point (1, 3)", "point (3, 3)", "point (1, 1)", "point (3, 1)"};
        for (size_t k = 0; k < std::size(seen); ++k) {
            const TDbl2D w = view(seen[k].second);
            EXPECT_NEAR(seen[k].first[0], w[0], 1e-12) << what << ", " << when << ": " << names[k];
            EXPECT_NEAR(seen[k].first[1], w[1], 1e-12) << what << ", " << when << ": " << names[k];
        }
    };
    for (auto c : cases) {
        // Each case starts from the snapshot and a fresh selection, and asserts that the box is
        // again ±64 pixels (±0.25 view units).
        cs->CP = before;
        Select({{1, 3}, {3, 3}, {1, 1}, {3, 1}});
        ASSERT_EQ(cs->R1.r00, view(box.r00));
        ASSERT_EQ(cs->R1.r11, view(box.r11));
        // For example, for corner r00 the press is at (139, 133) and the mouse goes to (119, 133),
        // which is d1 = (-81, -67) from the centre.
        const QPointF press = centre + c.press, to = press + c.move;
        Press(float(press.x()), float(press.y()), c.mod);
        ASSERT_EQ(page->RangeMode, c.code) << c.what;
        EXPECT_TRUE(Move(float(to.x()), float(to.y()), c.mod)) << c.what;
        expectAt(c.want, c.what, "dragged");
        // A move from inside shifts the pivot by the mouse's movement as well: (20, -20) pixels
        // are (20/256, -20/256) view units.
        if (c.code == RgInside) {
            EXPECT_NEAR(cs->R1.rp[0], 20.0 / 256, 1e-12);
            EXPECT_NEAR(cs->R1.rp[1], -20.0 / 256, 1e-12);
        }
        // With the mouse on the handle itself (the inside: back at the press)
        // the snapshot comes back bit for bit.
        const QPointF back = centre + c.handle;
        // Here the handle position gives d1 equal to the original corner, so the scale factor is
        // exactly 1 and SameGrid can demand the snapshot's bits.
        Move(float(back.x()), float(back.y()), c.mod);
        EXPECT_TRUE(SameGrid(cs->CP, before)) << c.what;
        expectAt(box, c.what, "back on the handle");
        EXPECT_TRUE(Release(float(back.x()), float(back.y()), c.mod)) << c.what;
    }
}

// Presses on the ring, 6/256 right of r11 at the pivot's height, and moves along the same circle
// to 33 degrees. Without Shift the expected angle is the one swept between the two mouse points;
// with Shift, 33 degrees must come out as 30.
TEST_F(RangeDrag, RingRotatesFreelyOrInGridStepsWithShift) {
    const TRengeD R = cs->R1;
    const TDbl2D c = R.rp;
    // Reference position of (1, 1), read from DP before the drag; after the move, CP[1][1] is
    // compared against it turned about the pivot.
    const TDbl2D p = page->D3ToD2(cs->DP[1][1]);
    const QPointF pivot = At(c), ring = At({R.r11[0] + 6.0 / 256, c[1]});
    const double radius = ring.x() - pivot.x();
    const double a = 33 * std::numbers::pi / 180;
    const QPointF to = pivot + QPointF(radius * std::cos(a), radius * std::sin(a));
    auto turned = [&](double phi) {
        const double u = p[0] - c[0], v = p[1] - c[1];
        return TDbl2D{c[0] + std::cos(phi) * u - std::sin(phi) * v, c[1] + std::sin(phi) * u + std::cos(phi) * v};
    };
    for (bool snap : {false, true}) {
        Press(float(ring.x()), float(ring.y()));
        ASSERT_EQ(page->RangeMode, RgRing);
        Move(float(to.x()), float(to.y()), snap ? Shift : None);
        const TDbl2D got = page->D3ToD2(cs->CP[1][1]);
        // The swept angle is taken from the view coordinates XYToD2 gives for the two mouse
        // points, matching what the page itself sees rather than the ideal 33 degrees.
        const TDbl2D m = page->XYToD2(float(to.x()), float(to.y())), s = page->XYToD2(float(ring.x()), float(ring.y()));
        const double swept = std::atan2(m[1] - c[1], m[0] - c[0]) - std::atan2(s[1] - c[1], s[0] - c[0]);
        const TDbl2D want = turned(snap ? 30 * std::numbers::pi / 180 : swept);
        EXPECT_NEAR(got[0], want[0], 1e-12) << snap;
        EXPECT_NEAR(got[1], want[1], 1e-12) << snap;
        // Moving back to the press point brings the swept angle back to zero before the release,
        // so the second pass starts from the same points.
        Move(float(ring.x()), float(ring.y()));
        Release(float(ring.x()), float(ring.y()));
    }
}

TEST_F(RangeDrag, MovePivotAltAndCommandInside) {
    const TACP256 before = cs->CP;
    const TRengeD R = cs->R1;
    const QPointF pivot = At(R.rp);
    // 16 and -32 pixels are 0.0625 and -0.125 view units. A pivot drag leaves every point where it
    // was and does not refit the box.
    Drag(pivot, pivot + QPointF(16, -32));
    EXPECT_TRUE(SameGrid(cs->CP, before));
    EXPECT_NEAR(cs->R1.rp[0], R.rp[0] + 0.0625, 1e-12);
    EXPECT_NEAR(cs->R1.rp[1], R.rp[1] - 0.125, 1e-12);
    EXPECT_EQ(cs->R1.r00, R.r00) << "no refit after a pivot drag";

    // Pressing with Cmd half way between r00 and the pivot gives the centred inside code, which
    // moves nothing: Move returns false and the grid keeps its bits.
    const QPointF inside = At(Avg2D(R.r00, R.rp));
    Press(float(inside.x()), float(inside.y()), Cmd);
    EXPECT_EQ(page->RangeMode, RgCentred + RgInside);
    EXPECT_FALSE(Move(float(inside.x()) + 30, float(inside.y()), Cmd));
    EXPECT_TRUE(SameGrid(cs->CP, before));
    Release(float(inside.x()) + 30, float(inside.y()), Cmd);

    // Alt drags the selection from anywhere; the pivot travels along.
    const TDbl2D rp = cs->R1.rp;
    // An Alt drag from (10, 10), outside the box, by 32 pixels moves the selection 0.125 view
    // units in x. The third component of (1, 1) is unchanged, the locked (2, 3) stays, and the
    // pivot moves by the same 0.125.
    Drag({10, 10}, {42, 10}, Alt);
    EXPECT_NEAR(cs->CP[1][1][0], before[1][1][0] + 0.125, 1e-12);
    EXPECT_EQ(cs->CP[1][1][2], before[1][1][2]);
    EXPECT_EQ(cs->CP[2][3], before[2][3]);
    EXPECT_NEAR(cs->R1.rp[0], rp[0] + 0.125, 1e-12);
}

// A single selected point gets no box handles: RgChk0 on it gives -1.
TEST_F(PageFixture, OnePointIsPickedAndDraggedWithoutHandles) {
    Select({{2, 2}});
    const QPointF p = Pane(2, 2);
    EXPECT_EQ(page->RgChk0(*cs, float(p.x()), float(p.y())), -1);
    const QPointF q = Pane(3, 3);
    // Pressing on another, unselected point replaces the selection with that point and starts an
    // inside drag.
    Press(float(q.x()), float(q.y()));
    EXPECT_EQ(page->RangeMode, RgInside);
    EXPECT_EQ(cs->Count, 1);
    EXPECT_TRUE(cs->SP[3][3]);
    // -64 pixels is -0.25 view units, which takes (3, 3) from x = 0.25 to exactly 0.
    Move(float(q.x()) - 64, float(q.y()));
    EXPECT_TRUE(Release(float(q.x()) - 64, float(q.y())));
    EXPECT_EQ(cs->CP[3][3][0], 0.0);
    EXPECT_FALSE(cs->SP[2][2]) << "the old selection was replaced";
}

// A band from (100, 200) to (220, 300) spans view x -0.39..0.08 and y 0..0.39, which holds grid x
// steps 1 and 2 and y steps 1 and 2.
TEST_F(PageFixture, RubberBandSelectsAddsAndToggles) {
    // Covers points (1, 1), (2, 1), (1, 2), (2, 2).
    EXPECT_TRUE(Drag({100, 200}, {220, 300}));
    EXPECT_EQ(cs->Count, 4);
    EXPECT_TRUE(cs->SP[2][1] && cs->SP[1][2]);
    // The box fits the four points, and R0 must match R1 after the fit.
    EXPECT_EQ(cs->R1.r00, (TDbl2D{-0.25, 0}));
    EXPECT_EQ(cs->R1.r11, (TDbl2D{0, 0.25}));
    EXPECT_EQ(cs->R0.r11, cs->R1.r11);
    // Releasing with Shift keeps what was selected.
    Press(250, 120);
    Move(280, 150);
    EXPECT_TRUE(Release(280, 150, Shift));
    EXPECT_EQ(cs->Count, 5);
    EXPECT_TRUE(cs->SP[3][3]);
    // A band over selected points only deselects them; Shift keeps the rest.
    Press(100, 200, Shift);
    EXPECT_EQ(page->RangeMode, RangeBand) << "Shift on empty space starts a band";
    Move(220, 300, Shift);
    Release(220, 300, Shift);
    EXPECT_EQ(cs->Count, 1);
    EXPECT_TRUE(cs->SP[3][3]);
    // Without Shift nothing else stays either.
    Drag({250, 120}, {280, 150});
    EXPECT_EQ(cs->Count, 0);
}

// With EditAreaWide set, points far outside the usual area are still boxed. View y is minus the
// third component, so z 2.6..2.9 becomes -2.9..-2.6 and the pivot is the centre (2.6, -2.75).
TEST_F(PageFixture, RgSetFitsTheSelectionWhereverItLies) {
    Settings.EditAreaWide = true;
    cs->CP[1][1] = {2.5, 0, 2.6};
    cs->CP[3][3] = {2.7, 0, 2.9};
    Select({{1, 1}, {3, 3}});
    EXPECT_EQ(cs->R1.r00, (TDbl2D{2.5, -2.9}));
    EXPECT_EQ(cs->R1.r11, (TDbl2D{2.7, -2.6}));
    EXPECT_NEAR(cs->R1.rp[0], 2.6, 1e-12);
    EXPECT_NEAR(cs->R1.rp[1], -2.75, 1e-12);
    EXPECT_EQ(cs->R0.rp, cs->R1.rp);
    const TRengeD kept = cs->R1;
    // Selecting one point leaves R1 as it was fitted for the two.
    Select({{0, 0}});
    EXPECT_EQ(cs->R1.r00, kept.r00) << "one point leaves the box alone";
}

TEST_F(PageFixture, CurvedRangeBendsALineAsOneCurve) {
    // Mode 1 is the curved range; its hits use RengeCheck1's RgCurve codes, so b2 is RgCurve + 6.
    page->RgModeSet(1);
    Select({{2, 1}, {2, 2}, {2, 3}});  // x = 0, view y 0.25, 0, -0.25
    const TRengeD R = cs->R1;
    const QPointF b2 = page->D2ToF2(R.b2) - QPointF(0.5, 0.5);
    Press(float(b2.x()), float(b2.y()));
    ASSERT_EQ(page->RangeMode, RgCurve + 6);
    // 32 pixels move handle b2 by 0.125 view units. On the zero-width box b4 and r10 must follow
    // b2 and r00.
    EXPECT_TRUE(Move(float(b2.x()) + 32, float(b2.y())));
    EXPECT_EQ(cs->R1.b4, cs->R1.b2) << "the right edge follows the left";
    EXPECT_EQ(cs->R1.r10, cs->R1.r00);
    // Half way along the curve the handle's weight is 3/8.
    EXPECT_NEAR(cs->CP[2][2][0], 0.375 * 0.125, 1e-12);
    EXPECT_EQ(cs->CP[2][1][0], 0.0);
    EXPECT_EQ(cs->CP[2][3][0], 0.0);
    // In curved mode the release returns false and does not refit, so b2 keeps its 0.125 offset.
    EXPECT_FALSE(Release(float(b2.x()) + 32, float(b2.y())));
    EXPECT_NEAR(cs->R1.b2[0], R.b2[0] + 0.125, 1e-6) << "no refit in curved mode";

    // A press picks nothing here, and Shift starts a band even on a handle.
    const QPointF p = Pane(0, 0);
    // In curved mode a plain press on a grid point starts a band and leaves the point unselected.
    Press(float(p.x()), float(p.y()));
    EXPECT_EQ(page->RangeMode, RangeBand);
    EXPECT_FALSE(cs->SP[0][0]);
    Release(float(p.x()), float(p.y()));
    const QPointF r00 = page->D2ToF2(cs->R1.r00) - QPointF(0.5, 0.5);
    // With Shift, a press right on corner r00 also starts a band instead of dragging.
    Press(float(r00.x()), float(r00.y()), Shift);
    EXPECT_EQ(page->RangeMode, RangeBand);
}

}  // namespace
}  // namespace quorin
