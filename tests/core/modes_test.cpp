/*
 * Tests the lathe-view helpers and the ring and column editing modes. Each test builds a shape
 * with Init, keeps a copy in old with Snapshot, runs one operation and compares through Changed.
 * Points flagged in RP must stay put. Seam lines must stay merged. Rings marked in a TCrIs are
 * anchors that the folder and blend modes fill between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "ExpectNear.h"
#include "ShapeFixture.h"
#include "TestShape.h"
#include "grid.h"
#include "mode_helpers.h"
#include "point_flags.h"
#include "settings.h"
#include "side_states.h"

namespace quorin {
namespace {

using test::ExpectNear3;

class Modes : public test::ShapeTest {
protected:
    // Fixed sine offsets move points off the exact default surface, so regenerated points differ
    // from the originals. CSMarge then re-merges the seams so wrap-around comparisons still hold.
    void Perturb() {
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) {
                cs->CP[i][j][0] += 0.02 * std::sin(1.3 * i + 2.1 * j);
                cs->CP[i][j][2] += 0.03 * std::sin(1.7 * i + 0.9 * j * j);
            }
        CSMarge(*cs, 0);
    }
};

TEST(ModeHelpers, ArcTan3OnTheAxes) {
    // The third argument comes back only for a point at the origin; the negative x axis gives
    // 3pi/2, while (-1, -1) gives -3pi/4.
    EXPECT_DOUBLE_EQ(ArcTan3(0, 0, 1.25), 1.25);
    EXPECT_DOUBLE_EQ(ArcTan3(-1, 0, 0), 3 * std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ArcTan3(2, 0, 0), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(ArcTan3(-1, -1, 0), -3 * std::numbers::pi / 4);
    EXPECT_DOUBLE_EQ(ArcTan3(0, 1, 5), 0);
}

TEST(ModeHelpers, LatheViewKeepsTheAzimuth) {
    const TDbl3D p{0.3, -0.4, 0.2};
    // The lathe view is (distance from the z axis, -z): hypot(0.3, -0.4) = 0.5 and -0.2.
    const TDbl2D d = R_D3ToD2(p);
    EXPECT_DOUBLE_EQ(d[0], 0.5);
    EXPECT_DOUBLE_EQ(d[1], -0.2);
    ExpectNear3(R_D2ToD3(d, p), p);
    // Mapping back uses p's azimuth (0.6, -0.8); the radius -0.25 lands at 0.25 along it, and z is
    // -0.5.
    ExpectNear3(R_D2ToD3({-0.25, 0.5}, p), {0.15, -0.2, -0.5});
    // For a p on the z axis, the +x direction is used.
    EXPECT_EQ(R_D2ToD3({0.7, 0.1}, {0, 0, 0.9}), (TDbl3D{0.7, 0, -0.1}));
}

TEST_F(Modes, AzimuthOfAColumnComesFromItsWidestPoint) {
    Init(SCTYPE_SPHERE, 17, 9);
    // Column 4 of 16 is pi/2, and column 10 wraps below zero to 2pi * 10/16 - 2pi.
    EXPECT_NEAR(R_Setup(*cs, 4), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(R_Setup(*cs, 10), 2 * std::numbers::pi * 10 / 16 - 2 * std::numbers::pi, 1e-12);
    // Every point of column 3 is moved onto the axis, so no widest point exists.
    for (int j = 0; j < 9; ++j) cs->CP[3][j] = {0, 0, 0.1 * j};
    EXPECT_DOUBLE_EQ(R_Setup(*cs, 3), 2 * std::numbers::pi * 3 / 16);  // on the axis: the column's own angle
}

TEST_F(Modes, SelectedRunsOfColumnsAndRings) {
    Init(SCTYPE_TORUS, 9, 9);
    int count, s, e;
    // With nothing selected in column 2, the count is 0 and both ends are -1.
    TorvelSphereSESet(*cs, 2, count, s, e);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(e, -1);
    cs->SP[2][3] = cs->SP[2][5] = 1;
    TorvelSphereSESet(*cs, 2, count, s, e);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 5);
    EXPECT_FALSE(TorvelTorusSESet(*cs, 2, s, e));  // two runs

    cs->SP[2][3] = cs->SP[2][5] = 0;
    cs->SP[2][6] = cs->SP[2][7] = cs->SP[2][0] = cs->SP[2][1] = 1;
    // Rows 6, 7, 0 and 1 form one run across the seam, so it starts at 6 and ends at 1.
    ASSERT_TRUE(TorvelTorusSESet(*cs, 2, s, e));  // across the seam
    EXPECT_EQ(s, 6);
    EXPECT_EQ(e, 1);

    cs->SP[7][4] = cs->SP[0][4] = 1;
    // Ring 4 is scanned across columns, and columns 7 and 0 are next to each other across the
    // seam.
    ASSERT_TRUE(BrellowinSESet(*cs, 4, s, e));
    EXPECT_EQ(s, 7);
    EXPECT_EQ(e, 0);
    for (int i = 0; i < 8; ++i) cs->SP[i][4] = 1;
    EXPECT_FALSE(BrellowinSESet(*cs, 4, s, e));  // a whole ring has no run ends
}

TEST_F(Modes, RingTwistTurnsRingsBelowTheUpperBoundAndKeepsLocks) {
    Init(SCTYPE_CYLINDER, 17, 9);
    cs->RP[3][2] = 1;
    cs->RP[0][1] = cs->RP[16][1] = 1;
    Snapshot();
    // The bounds are reordered to 3 to 6. The 30 degrees are split into four steps of -7.5
    // degrees: rings 0 to 3 take three steps, ring 4 two, ring 5 one, and the rest none.
    BrellowinTwist(*cs, 6, 3, 30);  // bounds in either order
    const double step = -(std::numbers::pi * 30 / 180) / 4;
    const int turns[] = {3, 3, 3, 3, 2, 1, 0, 0, 0};  // steps per ring j
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 16; ++i) {
            if (cs->RP[i][j]) {
                EXPECT_FALSE(Changed(i, j));
                continue;
            }
            const double a = turns[j] * step;
            const TDbl3D& p = old->CP[i][j];
            ExpectNear3(cs->CP[i][j],
                        {p[0] * std::cos(a) - p[1] * std::sin(a), p[0] * std::sin(a) + p[1] * std::cos(a), p[2]});
        }
    // Column 16 locked together with column 0 keeps the seam equal after the twist.
    for (int j = 0; j < 9; ++j) EXPECT_EQ(cs->CP[16][j], cs->CP[0][j]);
}

TEST_F(Modes, RingTwistWithEqualOrOutsideBounds) {
    struct Case {
        int j0, j1, turnedBelow;  // rings below turnedBelow turn by one whole step
        double step;
    };
    // Equal bounds 4 and 4 turn rings 0 to 3 by one -45 degree step. Bounds above the grid, 300 to
    // 400 or 9 to 9, turn rings 0 to 7. Negative bounds turn nothing.
    for (Case c : {Case{4, 4, 4, -std::numbers::pi * 45 / 180}, Case{300, 400, 8, -std::numbers::pi * 45 / 180},
                   Case{9, 9, 8, -std::numbers::pi * 45 / 180}, Case{-7, -3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.j0 << ".." << c.j1);
        Init(SCTYPE_SPHERE, 17, 9);
        Snapshot();
        BrellowinTwist(*cs, c.j0, c.j1, 45);
        ExpectAllFinite();
        for (int j = 0; j < 9; ++j)
            for (int i = 0; i < 16; ++i) {
                const double a = j < c.turnedBelow ? c.step : 0;
                const TDbl3D& p = old->CP[i][j];
                ExpectNear3(cs->CP[i][j],
                            {p[0] * std::cos(a) - p[1] * std::sin(a), p[0] * std::sin(a) + p[1] * std::cos(a), p[2]});
            }
    }
    Init(SCTYPE_SPHERE, 17, 9);
    Snapshot();
    // A NaN angle must still leave every point finite.
    BrellowinTwist(*cs, 0, 8, std::nan(""));
    ExpectAllFinite();
}

TEST_F(Modes, TorusTwistTurnsEachTubeSectionAboutItsCentre) {
    Init(SCTYPE_TORUS, 17, 17);
    cs->RP[5][3] = cs->RP[5][16] = cs->RP[5][0] = 1;
    Snapshot();
    // The turn grows along the columns: a quarter turn at column 4 of 16 and a full turn at column
    // 16.
    TorvelTorusTwist(*cs, 1);
    // Column 4 turns by a quarter: the default tube, centre (0.6, 0) in the
    // lathe view, maps (r, -z) to (0.6 - (-z), r - 0.6).
    for (int j = 0; j < 16; ++j) {
        const TDbl2D d = R_D3ToD2(old->CP[4][j]);
        const TDbl2D want{0.6 - d[1], d[0] - 0.6};
        ExpectNear3(cs->CP[4][j], R_D2ToD3(want, old->CP[4][j]));
    }
    for (int j = 0; j <= 16; ++j) {
        ExpectNear3(cs->CP[0][j], old->CP[0][j]);
        ExpectNear3(cs->CP[16][j], cs->CP[0][j]);  // the last column turned by one full turn
        EXPECT_EQ(cs->CP[4][16], cs->CP[4][0]);
    }
    EXPECT_FALSE(Changed(5, 3));
    EXPECT_FALSE(Changed(5, 0));
    EXPECT_FALSE(Changed(5, 16));
    EXPECT_TRUE(Changed(5, 4));
}

TEST_F(Modes, RingRegenerationFollowsMovedSegmentsOnly) {
    // At EditLevel 4 every fourth point of a ring is an anchor, and the points between anchors are
    // regenerated.
    Settings.EditLevel = 4;
    for (bool parent : {false, true}) {
        SCOPED_TRACE(parent ? "parent" : "linear");
        Init(SCTYPE_CYLINDER, 17, 9);
        Perturb();
        Snapshot();
        // Moving anchor 4 on ring 3 regenerates only segments 0 to 4 and 4 to 8; locked point 6
        // and the moved anchor itself keep their values.
        cs->CP[4][3][2] += 0.1;
        cs->RP[6][3] = 1;
        (parent ? BRELLOWINModParent : BRELLOWINModLiner)(*cs, 3);
        for (int i = 0; i < 17; ++i)
            for (int j = 0; j < 9; ++j) {
                const bool regenerated = j == 3 && i > 0 && i < 8 && i != 4 && i != 6;
                EXPECT_EQ(Changed(i, j), regenerated || (i == 4 && j == 3)) << i << "," << j;
            }
        for (int m = 1; m < 4; ++m) {
            const TDbl3D& a = cs->CP[0][3];
            const TDbl3D& b = cs->CP[4][3];
            // The linear mode puts point m at m/4 of the way from anchor 0 to anchor 4, while the
            // parent mode copies anchor 0.
            const double t = m / 4.0;
            ExpectNear3(
                cs->CP[m][3],
                parent ? a : TDbl3D{(1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1], (1 - t) * a[2] + t * b[2]});
        }
    }
}

// Rings of 2 and 5 points leave no in-between points at EditLevel 4.
TEST_F(Modes, RingRegenerationOnShortRings) {
    Settings.EditLevel = 4;
    for (int w : {2, 5}) {
        Init(SCTYPE_PLANE, w, 5);
        Snapshot();
        for (int i = 0; i < w; ++i) cs->CP[i][2][1] += 0.1;
        const auto moved = std::make_unique<TCS>(*cs);
        BRELLOWINModLiner(*cs, 2);
        BRELLOWINModParent(*cs, 2);
        for (int i = 0; i < w; ++i) EXPECT_EQ(cs->CP[i][2], moved->CP[i][2]);
    }
}

TEST_F(Modes, FolderOnATorusBlendsTheNearestMarkedRings) {
    Init(SCTYPE_TORUS, 9, 17);
    Perturb();
    TCrIs crs = CrIsFilled(crNone);
    // Rings 0, 4 and 8 are selected; ring 16, marked current, is not treated as an anchor by the
    // expectations below.
    crs[0] = crs[4] = crs[8] = crSelected;
    crs[16] = crCurrent;
    cs->RP[3][2] = 1;
    Snapshot();
    BrellowinFolder(*cs, crs);
    EXPECT_EQ(crs[0], crSelected);
    EXPECT_EQ(crs[16], crCurrent);
    for (int i = 0; i < 9; ++i) {
        const TDbl3D& r0 = old->CP[i][0];
        const TDbl3D& r4 = old->CP[i][4];
        const TDbl3D& r8 = old->CP[i][8];
        // Ring 2 lies halfway between anchors 0 and 4; locked point 3 on ring 2 is skipped.
        if (i != 3) ExpectNear3(cs->CP[i][2], {(r0[0] + r4[0]) / 2, (r0[1] + r4[1]) / 2, (r0[2] + r4[2]) / 2});
        // Ring 10: ring 8 two below, ring 0 six above across the seam.
        ExpectNear3(cs->CP[i][10],
                    {(2 * r0[0] + 6 * r8[0]) / 8, (2 * r0[1] + 6 * r8[1]) / 8, (2 * r0[2] + 6 * r8[2]) / 8});
        for (int j : {0, 4, 8}) EXPECT_FALSE(Changed(i, j));
    }
    EXPECT_FALSE(Changed(3, 2));
}

TEST_F(Modes, BlendWithoutMarkedRingsReturnsAtOnce) {
    Init(SCTYPE_TORUS, 9, 9);
    Snapshot();
    // With no marked rings, nothing is changed.
    BrellowinLinerMod(*cs, 0, 7, CrIsFilled(crNone));
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) EXPECT_FALSE(Changed(i, j));
}

TEST_F(Modes, FolderWithEveryRingMarkedChangesNothing) {
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_PLANE, SCTYPE_CYLINDER, SCTYPE_TORUS}) {
        SCOPED_TRACE(int(type));
        Init(type, 9, 17);
        Perturb();
        Snapshot();
        // With every ring marked, no ring lies between anchors, so nothing is changed.
        TCrIs crs = CrIsFilled(crSelected);
        BrellowinFolder(*cs, crs);
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 17; ++j) EXPECT_FALSE(Changed(i, j)) << i << "," << j;
    }
}

TEST_F(Modes, FolderOnASphereRefitsThroughBothEndsAndOneMarkedRing) {
    Init(SCTYPE_SPHERE, 9, 9);
    Perturb();
    cs->RP[2][5] = 1;
    Snapshot();
    TCrIs crs = CrIsFilled(crNone);
    // Rows 0 and 8 serve as anchors on a sphere, yet the folder leaves their marks at crNone.
    crs[6] = crSelected;
    BrellowinFolder(*cs, crs);
    EXPECT_EQ(crs[0], crNone);
    EXPECT_EQ(crs[8], crNone);
    // Anchors rows 0, 6, 8 spread over rows 0, 4, 8: segments 0..4 and 4..8.
    for (int i = 0; i < 9; ++i) {
        const TDbl3D A0 = old->CP[i][0], A1 = old->CP[i][6], A2 = old->CP[i][8];
        TDbl3D d, out1, in1;
        for (int k = 0; k < 3; ++k) {
            // The tangent at the middle anchor is a quarter of the chord between the end anchors.
            d[k] = (A2[k] - A0[k]) / 4;
            in1[k] = A1[k] - d[k];
            out1[k] = A1[k] + d[k];
        }
        auto bez = [](const TDbl3D& a, const TDbl3D& p, const TDbl3D& q, const TDbl3D& b, double t) {
            TDbl3D r;
            for (int k = 0; k < 3; ++k)
                r[k] = std::pow(1 - t, 3) * a[k] + 3 * std::pow(1 - t, 2) * t * p[k] + 3 * (1 - t) * t * t * q[k] +
                       t * t * t * b[k];
            return r;
        };
        EXPECT_EQ(cs->CP[i][0], A0);
        EXPECT_EQ(cs->CP[i][4], A1);
        EXPECT_EQ(cs->CP[i][8], A2);  // the last row keeps its anchor
        for (int j = 1; j < 4; ++j) ExpectNear3(cs->CP[i][j], bez(A0, A0, in1, A1, j / 5.0));
        for (int j = 5; j < 8; ++j)
            if (i != 2 || j != 5) ExpectNear3(cs->CP[i][j], bez(A1, out1, A2, A2, (j - 4) / 5.0));
    }
    EXPECT_FALSE(Changed(2, 5));
}

TEST_F(Modes, FolderNeedsMoreThanTwoMarkedRings) {
    Init(SCTYPE_TORUS, 9, 9);
    Perturb();
    Snapshot();
    TCrIs crs = CrIsFilled(crNone);
    // Two marked rings on a torus are too few, so every point stays as it was.
    crs[1] = crs[5] = crSelected;
    BrellowinFolder(*cs, crs);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) EXPECT_FALSE(Changed(i, j));
}

}  // namespace
}  // namespace quorin
