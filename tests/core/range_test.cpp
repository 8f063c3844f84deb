/*
 * Tests the range box drawn around a 2D selection. RengeSet0 and RengeSet1 complete a box from two
 * opposite corners, adding the other corners, the pivot rp and eight edge handles b0 to b7. Each
 * FTrans* builder turns a drag from d0 to d1 into a TATrans, and RTransA or RTransB applies that
 * transform to a point. BezierTrans maps points through the curved box given by the snapshot R0
 * and the live R1. The fixture completes the box, then copies it into R0, so builders that read
 * the snapshot and builders that read the live box start from the same box.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "TestShape.h"
#include "range_box.h"
#include "settings.h"

namespace quorin {
namespace {

// Tolerance for results that must match up to rounding.
constexpr double Tol = 1e-12;
// Factor from degrees to radians.
constexpr double Deg = std::numbers::pi / 180;

// A macro rather than a function, so a failure reports the caller's line. Copying into a_ and b_
// evaluates each argument only once.
#define EXPECT_NEAR2(a, b)               \
    do {                                 \
        const TDbl2D a_ = (a), b_ = (b); \
        EXPECT_NEAR(a_[0], b_[0], Tol);  \
        EXPECT_NEAR(a_[1], b_[1], Tol);  \
    } while (0)

TDbl2D Add(const TDbl2D& p, const TDbl2D& q) { return {p[0] + q[0], p[1] + q[1]}; }
TDbl2D Mid(const TDbl2D& p, const TDbl2D& q) { return {(p[0] + q[0]) / 2, (p[1] + q[1]) / 2}; }

// Wraps the applier's out-parameter in a returned value, starting from a fresh destination.
TDbl2D Apply(TRTrans f, TATrans a, const TDbl2D& s) {
    TDbl2D d;
    f(a, s, d);
    return d;
}

// All six coefficients must be finite; a single NaN or infinity fails the check.
bool Finite(const TATrans& a) {
    for (double v : {a.x0, a.y0, a.x1, a.y1, a.x2, a.y2})
        if (!std::isfinite(v)) return false;
    return true;
}

// A box wider than high, so a builder that mixes up the axes shows.
class Range : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings is global and DraggedRotationSnapsToTheGridStep changes GridRadStep in it, so
        // Settings is reset on both sides of every test.
        Settings = TSettings{};
        SetBox({-0.2, 0.1}, {0.6, 0.5});
    }
    void TearDown() override { Settings = TSettings{}; }

    // RengeSet0(true) fills in the other corners and the pivot, and RengeSet1 the edge handles.
    // Copying R1 into R0 then makes the snapshot match the live box.
    void SetBox(const TDbl2D& r00, const TDbl2D& r11) {
        cs->R1.r00 = r00;
        cs->R1.r11 = r11;
        RengeSet0(*cs, true);
        RengeSet1(*cs);
        cs->R0 = cs->R1;
    }
    // The snapshot box, from which the tests take their handles, corners and pivot.
    const TRengeD& R() const { return cs->R0; }

    // Each test owns its shape; SetUp writes its R1 and R0 before the test body runs.
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
};

// RengeSet0(false) builds r01 from r00's x and r11's y, and r10 the other way round, leaving the
// pivot rp as it was (9, 9). With true it also sets rp: a side narrower than 1/128 takes r00's
// coordinate, so x is 0.1 (the width is 0.005), while y lies in the middle of -0.3 and 0.6.
TEST_F(Range, CompletionDerivesCornersPivotAndThirds) {
    cs->R1.r00 = {0.1, -0.3};
    cs->R1.r11 = {0.105, 0.6};
    cs->R1.rp = {9, 9};
    RengeSet0(*cs, false);
    EXPECT_EQ(cs->R1.r01, (TDbl2D{0.1, 0.6}));
    EXPECT_EQ(cs->R1.r10, (TDbl2D{0.105, -0.3}));
    EXPECT_EQ(cs->R1.rp, (TDbl2D{9, 9}));
    // x within 1/128 takes r00's value; y is wide enough for the middle.
    RengeSet0(*cs, true);
    EXPECT_EQ(cs->R1.rp[0], 0.1);
    EXPECT_DOUBLE_EQ(cs->R1.rp[1], 0.15);

    cs->R1.r00 = {-0.3, 0.0};
    cs->R1.r11 = {0.6, 0.3};
    // RengeSet1 places b0 to b7 at the thirds of each side. From x = -0.3 to 0.6 and y = 0 to 0.3,
    // the r00–r10 edge gets x = 0.0 and 0.3, and the left and right edges get y = 0.1 and 0.2.
    RengeSet1(*cs);
    EXPECT_EQ(cs->R1.r01, (TDbl2D{-0.3, 0.3}));
    EXPECT_EQ(cs->R1.r10, (TDbl2D{0.6, 0.0}));
    EXPECT_EQ(cs->R1.rp[0], 0.1);  // untouched
    EXPECT_NEAR2(cs->R1.b0, (TDbl2D{0.0, 0.0}));
    EXPECT_NEAR2(cs->R1.b1, (TDbl2D{0.3, 0.0}));
    EXPECT_NEAR2(cs->R1.b2, (TDbl2D{-0.3, 0.1}));
    EXPECT_NEAR2(cs->R1.b3, (TDbl2D{-0.3, 0.2}));
    EXPECT_NEAR2(cs->R1.b4, (TDbl2D{0.6, 0.1}));
    EXPECT_NEAR2(cs->R1.b5, (TDbl2D{0.6, 0.2}));
    EXPECT_NEAR2(cs->R1.b6, (TDbl2D{0.0, 0.3}));
    EXPECT_NEAR2(cs->R1.b7, (TDbl2D{0.3, 0.3}));
}

// Each scale handle follows the mouse along the axes it drags while the
// opposite side or corner stays put.
TEST_F(Range, ScaleAboutOppositeFollowsTheHandle) {
    struct Case {
        const char* name;
        TFTrans f;
        TDbl2D handle, opposite;
        bool dragX, dragY;
    };
    const TRengeD& r = R();
    // Corner builders drag a corner against the diagonally opposite one. Edge builders drag a
    // side's midpoint, and opposite is a corner on the far side, which must not move.
    const std::vector<Case> cases{
        {"ALT", FTransALT, r.r00, r.r11, true, true},
        {"ALB", FTransALB, r.r01, r.r10, true, true},
        {"ART", FTransART, r.r10, r.r01, true, true},
        {"ARB", FTransARB, r.r11, r.r00, true, true},
        {"AT", FTransAT, Mid(r.r00, r.r10), r.r01, false, true},
        {"AB", FTransAB, Mid(r.r01, r.r11), r.r00, false, true},
        {"AL", FTransAL, Mid(r.r00, r.r01), r.r10, true, false},
        {"AR", FTransAR, Mid(r.r10, r.r11), r.r00, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handle moves by (0.05, -0.07). With y0 and x1 at 0 the transform scales each axis
        // without shear, and only the axes a handle drags follow the mouse.
        const TDbl2D to = Add(c.handle, {0.05, -0.07});
        const TATrans a = c.f(*cs, {0, 0}, to, false);
        EXPECT_EQ(a.y0, 0.0);
        EXPECT_EQ(a.x1, 0.0);
        EXPECT_NEAR2(Apply(RTransA, a, c.handle),
                     (TDbl2D{c.dragX ? to[0] : c.handle[0], c.dragY ? to[1] : c.handle[1]}));
        EXPECT_NEAR2(Apply(RTransA, a, c.opposite), c.opposite);
    }
}

// Dragging r11 onto itself gives factors of exactly 1. Dragging it to r00 plus twice the box size
// (0.8 by 0.4) gives a factor of 2 on each axis about r00, which becomes the translation part x2,
// y2.
TEST_F(Range, ScaleCornerIdentityAndDouble) {
    const TATrans id = FTransARB(*cs, {0, 0}, R().r11, false);
    EXPECT_EQ(id.x0, 1.0);
    EXPECT_EQ(id.y1, 1.0);
    const TDbl2D far{R().r00[0] + 2 * 0.8, R().r00[1] + 2 * 0.4};
    const TATrans two = FTransARB(*cs, {0, 0}, far, false);
    EXPECT_NEAR(two.x0, 2.0, Tol);
    EXPECT_NEAR(two.y1, 2.0, Tol);
    EXPECT_EQ(two.x2, R().r00[0]);
    EXPECT_EQ(two.y2, R().r00[1]);
}

// Centre builders scale about the box centre c: an edge handle follows the mouse on its one axis,
// and c stays fixed.
TEST_F(Range, ScaleAboutCentre) {
    const TRengeD& r = R();
    const TDbl2D c = Mid(r.r00, r.r11);
    struct Edge {
        const char* name;
        TFTrans f;
        TDbl2D handle;
        bool dragX;
    };
    for (const Edge& e :
         {Edge{"CT", FTransCT, Mid(r.r00, r.r10), false}, Edge{"CB", FTransCB, Mid(r.r01, r.r11), false},
          Edge{"CL", FTransCL, Mid(r.r00, r.r01), true}, Edge{"CR", FTransCR, Mid(r.r10, r.r11), true}}) {
        SCOPED_TRACE(e.name);
        const TDbl2D to = Add(e.handle, {0.03, 0.04});
        const TATrans a = e.f(*cs, {0, 0}, to, false);
        EXPECT_NEAR2(Apply(RTransA, a, c), c);
        EXPECT_NEAR2(Apply(RTransA, a, e.handle),
                     (TDbl2D{e.dragX ? to[0] : e.handle[0], e.dragX ? e.handle[1] : to[1]}));
    }

    struct Corner {
        const char* name;
        TFTrans f;
        TDbl2D corner;
    };
    for (const Corner& k : {Corner{"CLT", FTransCLT, r.r00}, Corner{"CLB", FTransCLB, r.r01},
                            Corner{"CRT", FTransCRT, r.r10}, Corner{"CRB", FTransCRB, r.r11}}) {
        SCOPED_TRACE(k.name);
        // Along the diagonal both factors agree: the corner lands on the mouse.
        const TDbl2D along{c[0] + 1.5 * (k.corner[0] - c[0]), c[1] + 1.5 * (k.corner[1] - c[1])};
        TATrans a = k.f(*cs, {0, 0}, along, false);
        EXPECT_NEAR(a.x0, 1.5, Tol);
        EXPECT_EQ(a.x0, a.y1);
        EXPECT_NEAR2(Apply(RTransA, a, k.corner), along);
        // Off the diagonal the scale is the mean of the two factors (here 2 and 1).
        const TDbl2D off{c[0] + 2 * (k.corner[0] - c[0]), k.corner[1]};
        a = k.f(*cs, {0, 0}, off, false);
        EXPECT_NEAR(a.x0, 1.5, Tol);
        EXPECT_EQ(a.x0, a.y1);
        EXPECT_NEAR2(Apply(RTransA, a, c), c);
    }
}

// Free-corner builders go with RTransB: the dragged corner lands on the mouse, the other three
// stay where they are, and points in between follow.
TEST_F(Range, FreeCornerDragKeepsTheOtherThree) {
    const TRengeD& r = R();
    struct Case {
        const char* name;
        TFTrans f;
        TDbl2D dragged;
    };
    const std::vector<TDbl2D> corners{r.r00, r.r01, r.r10, r.r11};
    for (const Case& c : {Case{"BLT", FTransBLT, r.r00}, Case{"BLB", FTransBLB, r.r01}, Case{"BRT", FTransBRT, r.r10},
                          Case{"BRB", FTransBRB, r.r11}}) {
        SCOPED_TRACE(c.name);
        // Unmoved: every point of the box stays.
        TATrans a = c.f(*cs, {0, 0}, c.dragged, false);
        // (0.1, 0.2) is an inner point of the box.
        EXPECT_NEAR2(Apply(RTransB, a, {0.1, 0.2}), (TDbl2D{0.1, 0.2}));

        // Moves the dragged corner by (0.08, 0.03).
        const TDbl2D to = Add(c.dragged, {0.08, 0.03});
        a = c.f(*cs, {0, 0}, to, false);
        TDbl2D sum{0, 0};
        for (const TDbl2D& k : corners) {
            const TDbl2D moved = Apply(RTransB, a, k);
            EXPECT_NEAR2(moved, k == c.dragged ? to : k);
            sum = Add(sum, moved);
        }
        // A bilinear map carries the box centre to the mean of the new corners.
        EXPECT_NEAR2(Apply(RTransB, a, Mid(r.r00, r.r11)), (TDbl2D{sum[0] / 4, sum[1] / 4}));
    }
}

// Source and destination are the same object, so an applier must read both coordinates before it
// writes either. The rotation case turns (0.3, 0.1) about the pivot by a quarter turn, to (-0.1,
// 0.3).
TEST_F(Range, AppliersMayWriteIntoTheirSource) {
    TATrans a = FTransBRB(*cs, {0, 0}, {0.7, 0.65}, false);
    TDbl2D p = R().r11;
    RTransB(a, p, p);
    EXPECT_NEAR2(p, (TDbl2D{0.7, 0.65}));
    a = FTransDRot(*cs, {0, 0}, {std::numbers::pi / 2, 0}, false);
    p = Add(R().rp, {0.3, 0.1});
    RTransA(a, p, p);
    EXPECT_NEAR2(p, Add(R().rp, {-0.1, 0.3}));
}

// rdGet returns the angle of a point about a centre, in radians counterclockwise from +x: straight
// below is -π/2, straight above is π/2, (0.7, 0.8) lies at 45°, and (-0.3, 0.3) lies directly
// left, at π.
TEST_F(Range, AngleOfAPointAboutTheCentre) {
    const TDbl2D c{0.2, 0.3};
    EXPECT_EQ(rdGet({0.2, 0.1}, c), -std::numbers::pi / 2);
    EXPECT_EQ(rdGet({0.2, 0.9}, c), std::numbers::pi / 2);
    // A point on the centre itself gives π/2, where atan2(0, 0) gives 0.
    EXPECT_EQ(rdGet(c, c), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(rdGet({0.7, 0.8}, c), std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(rdGet({-0.3, 0.3}, c), std::numbers::pi);
}

// The angle comes from d1[0]; d0 and d1[1] hold arbitrary values here. A quarter turn carries
// (0.3, 0) from the pivot to (0, 0.3), which is counterclockwise, and the pivot becomes x2, y2.
TEST_F(Range, RotationTurnsCounterclockwiseAboutThePivot) {
    const TDbl2D rp = R().rp;
    const TATrans a = FTransDRot(*cs, {5, 5}, {std::numbers::pi / 2, 123}, false);
    EXPECT_EQ(a.x2, rp[0]);
    EXPECT_EQ(a.y2, rp[1]);
    EXPECT_NEAR2(Apply(RTransA, a, Add(rp, {0.3, 0})), Add(rp, {0, 0.3}));
    EXPECT_NEAR2(Apply(RTransA, a, rp), rp);
}

TEST_F(Range, DraggedRotationSnapsToTheGridStep) {
    // The angle is measured about the live pivot, the turn is about the snapshot's.
    cs->R1.rp = {0.05, 0.15};
    Settings.GridRadStep = 10 * Deg;
    const TDbl2D d0 = Add(cs->R1.rp, {0.4, 0});
    // The point at the given angle on a circle of radius 0.4 about the live pivot. d0 lies at 0°,
    // so the drag sweeps exactly that angle.
    auto at = [&](double deg) { return Add(cs->R1.rp, {0.4 * std::cos(deg * Deg), 0.4 * std::sin(deg * Deg)}); };
    struct Case {
        double drag, free, snapped;
    };
    // With a 10° step, snapping rounds to the nearest multiple: 14 gives 10, 16 gives 20, -14
    // gives -10 and 94 gives 90.
    for (Case c : {Case{0, 0, 0}, Case{14, 14, 10}, Case{16, 16, 20}, Case{-14, -14, -10}, Case{94, 94, 90}}) {
        SCOPED_TRACE(c.drag);
        for (bool isGrid : {false, true}) {
            const TATrans a = FTransARot(*cs, d0, at(c.drag), isGrid);
            const double phi = (isGrid ? c.snapped : c.free) * Deg;
            EXPECT_NEAR(a.x0, std::cos(phi), Tol);
            EXPECT_NEAR(a.y0, -std::sin(phi), Tol);
            EXPECT_NEAR(a.x1, std::sin(phi), Tol);
            EXPECT_NEAR(a.y1, std::cos(phi), Tol);
            EXPECT_EQ(a.x2, R().rp[0]);
            EXPECT_EQ(a.y2, R().rp[1]);
        }
    }
}

// One selected point or points on one line give a box without width or
// height: every builder stays finite and leaves the collapsed axis alone.
TEST_F(Range, DegenerateBoxesGiveFiniteTransforms) {
    struct Builder {
        const char* name;
        TFTrans f;
        TRTrans apply;
    };
    // All 22 builders, each paired with its applier: the free-corner ones with RTransB, every
    // other builder with RTransA.
    const std::vector<Builder> builders{
        {"ALT", FTransALT, RTransA},  {"ALB", FTransALB, RTransA}, {"ART", FTransART, RTransA},
        {"ARB", FTransARB, RTransA},  {"AT", FTransAT, RTransA},   {"AB", FTransAB, RTransA},
        {"AL", FTransAL, RTransA},    {"AR", FTransAR, RTransA},   {"CLT", FTransCLT, RTransA},
        {"CLB", FTransCLB, RTransA},  {"CRT", FTransCRT, RTransA}, {"CRB", FTransCRB, RTransA},
        {"CT", FTransCT, RTransA},    {"CB", FTransCB, RTransA},   {"CL", FTransCL, RTransA},
        {"CR", FTransCR, RTransA},    {"BLT", FTransBLT, RTransB}, {"BLB", FTransBLB, RTransB},
        {"BRT", FTransBRT, RTransB},  {"BRB", FTransBRB, RTransB}, {"DRot", FTransDRot, RTransA},
        {"ARot", FTransARot, RTransA}};
    struct Box {
        const char* name;
        TDbl2D r00, r11;
    };
    // Zero width, zero height, and a single point.
    for (const Box& b : {Box{"no width", {0.3, 0.1}, {0.3, 0.5}}, Box{"no height", {-0.2, 0.4}, {0.6, 0.4}},
                         Box{"one point", {0.3, 0.4}, {0.3, 0.4}}}) {
        SetBox(b.r00, b.r11);
        for (const Builder& f : builders) {
            SCOPED_TRACE(std::string(b.name) + " " + f.name);
            // An arbitrary drag with isGrid set, so the snapping path runs as well.
            const TDbl2D d0{0.9, 0.9}, d1{0.45, 0.75};
            const TATrans a = f.f(*cs, d0, d1, true);
            ASSERT_TRUE(Finite(a));
            for (const TDbl2D& p : {R().r00, R().r01, R().r10, R().r11, R().rp}) {
                const TDbl2D q = Apply(f.apply, a, p);
                EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[1]));
            }
        }
    }

    // A line along y still scales along y; its x factor is 1.
    SetBox({0.3, 0.1}, {0.3, 0.5});
    // Zero-width box from (0.3, 0.1) to (0.3, 0.5): dragging r11 to y = 0.9 doubles the height
    // about r00 (0.4 becomes 0.8), while the x factor stays 1.
    TATrans a = FTransARB(*cs, {0, 0}, {0.9, 0.9}, false);
    EXPECT_EQ(a.x0, 1.0);
    EXPECT_NEAR(a.y1, 2.0, Tol);
    // The uniform corner takes the one factor there is.
    a = FTransCRB(*cs, {0, 0}, {0.9, 0.7}, false);
    EXPECT_NEAR(a.x0, 2.0, Tol);
    EXPECT_EQ(a.x0, a.y1);
    // The free corner drag of a box without area keeps every point.
    a = FTransBRB(*cs, {0, 0}, {0.9, 0.9}, false);
    EXPECT_EQ(Apply(RTransB, a, {0.3, 0.2}), (TDbl2D{0.3, 0.2}));

    SetBox({0.3, 0.4}, {0.3, 0.4});
    // A one-point box gives no factor on either axis, so both stay 1.
    a = FTransCLT(*cs, {0, 0}, {0.9, 0.9}, false);
    EXPECT_EQ(a.x0, 1.0);
    EXPECT_EQ(a.y1, 1.0);
}

// With R1 equal to R0 the handles lie straight at the thirds, and every point of a 9x9 grid over
// the box maps onto itself.
TEST_F(Range, CurvedBoxOfTheUndeformedBoxIsTheIdentity) {
    for (int u = 0; u <= 8; ++u)
        for (int v = 0; v <= 8; ++v) {
            const TDbl2D p{-0.2 + 0.1 * u, 0.1 + 0.05 * v};
            EXPECT_NEAR2(BezierTrans(cs->R0, cs->R1, p), p);
        }
}

TEST_F(Range, CurvedBoxFollowsItsHandlesAndClampsOutsidePoints) {
    // Outside points clamp to the nearest edge.
    EXPECT_NEAR2(BezierTrans(cs->R0, cs->R1, {-1, -1}), R().r00);
    // (2, 0.3) lies to the right of the box, so x clamps to 0.6 and y is kept.
    EXPECT_NEAR2(BezierTrans(cs->R0, cs->R1, {2, 0.3}), (TDbl2D{0.6, 0.3}));

    // Raising both handles of the r00-r10 edge bends that edge by 3/4 of the
    // lift in its middle; the opposite edge stays straight.
    cs->R1.b0[1] -= 0.2;
    // A cubic Bézier at t = 1/2 weights each inner control point by 3/8, so moving both by 0.2
    // moves the edge midpoint (x = 0.2) by 0.15.
    cs->R1.b1[1] -= 0.2;
    EXPECT_NEAR2(BezierTrans(cs->R0, cs->R1, {0.2, 0.1}), (TDbl2D{0.2, 0.1 - 0.15}));
    EXPECT_NEAR2(BezierTrans(cs->R0, cs->R1, {0.2, 0.5}), (TDbl2D{0.2, 0.5}));
    EXPECT_NEAR2(BezierTrans(cs->R0, cs->R1, R().r00), R().r00);

    // A snapshot box without width or height still maps to finite points.
    SetBox({0.3, 0.1}, {0.3, 0.1});
    const TDbl2D q = BezierTrans(cs->R0, cs->R1, {0.3, 0.1});
    EXPECT_NEAR2(q, (TDbl2D{0.3, 0.1}));
}

}  // namespace
}  // namespace quorin
