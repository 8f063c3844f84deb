// Edit > Optimize on the extrusion page: the inner rings of the top pole band
// rebuilt on straight spokes from the pole to the outer ring.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "BrellowinFixture.h"
#include "grid.h"

namespace quorin::test {
namespace {

TEST(InterSection, OnlyEndsStrictlyOnOppositeSidesOfBothLinesCross) {
    struct Case {
        const char* what;
        TDbl2D a, b, c, d;
        bool cross;
    } cases[] = {
        {"an X", {0, 0}, {1, 1}, {0, 1}, {1, 0}, true},
        {"a T: one end on the other segment", {0, 0}, {2, 0}, {1, 0}, {1, 1}, false},
        {"a shared end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, false},
        {"on one line, overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
        {"the lines cross beyond the segments", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false},
        {"a steep crossing near an end", {0, 0}, {1, 0}, {0.999, -1}, {0.999, 1e-9}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InterSection(c.a, c.b, c.c, c.d), c.cross) << c.what;
        EXPECT_EQ(InterSection(c.c, c.d, c.a, c.b), c.cross) << c.what << ", the other way round";
    }
}

// A level-1 ring of four columns about the origin, the spoke of column 1 and
// an edge between columns 2 and 3 laid across it.
TEST(MeshCheckL, EdgesWithAnOpenEndOrEndingInTheSpokesPointTakeNoPart) {
    TWebMesh M{};
    for (int c = 0; c < 4; ++c) M.fixed[c][0] = true;
    M.points[1][1] = {1, 0};
    M.points[2][1] = {0.5, -1};
    M.points[3][1] = {0.5, 1};  // edge 2-3 crosses the spoke from (0, 0) to (1, 0)
    M.points[0][1] = {-1, 0};
    for (int c = 0; c < 4; ++c) M.fixed[c][1] = true;
    EXPECT_FALSE(MeshCheckL(M, 1, 1, 5));
    // The edges that end in column 2's point touch its spoke and nothing more.
    EXPECT_TRUE(MeshCheckL(M, 2, 1, 5));
    M.fixed[3][1] = false;
    EXPECT_TRUE(MeshCheckL(M, 1, 1, 5)) << "column 3 has no value yet";
}

class BrellowinOptimize : public BrellowinFixture {
protected:
    // The top band's inner rows moved off their places, as after hand edits.
    void Jitter() {
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> d(-0.04, 0.04);
        for (int j = 25; j <= 31; ++j)
            for (int i = 0; i < 32; ++i) {
                cs->CP[i][j][0] += d(rng);
                cs->CP[i][j][1] += d(rng);
                cs->CP[i][j][2] += d(rng);
            }
        CSGetCount(*cs);
        CSBackup(*cs);
    }
};

TEST_F(BrellowinOptimize, AConvexRingGetsStraightEvenSpokesAndASecondRunChangesNothing) {
    Jitter();
    cs->RP[5][29] = 1;
    *before = *cs;
    ASSERT_TRUE(page->EditOptimaize(*cs));
    const TDbl3D pole = cs->CP[0][32];
    for (int i = 0; i < 32; ++i)
        for (int L = 1; L < 8; ++L) {
            const int j = 32 - L;
            SCOPED_TRACE(testing::Message() << i << " " << j);
            EXPECT_EQ(cs->CP[i][j][2], before->CP[i][j][2]) << "heights stay";
            if (i == 5 && j == 29) {
                EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << "locked";
                continue;
            }
            const double t = L / 8.0;
            for (int k = 0; k < 2; ++k) EXPECT_NEAR(cs->CP[i][j][k], (1 - t) * pole[k] + t * cs->CP[i][24][k], 1e-15);
        }
    for (int j = 24; j <= 32; ++j) EXPECT_TRUE(BitIdentical(cs->CP[32][j], cs->CP[0][j])) << j;
    for (int i = 0; i < 33; ++i)
        for (int j : {24, 32}) EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << "the ends stay";

    // In web mode the change is carried on: the bottom band follows.
    const TDbl2D bottom = XYOf(before->CP[0][0]);
    TDbl2D q;
    BrellowinTrans(bottom, XYOf(before->CP[9][30]), XYOf(cs->CP[9][30]), XYOf(before->CP[9][2]), q);
    EXPECT_EQ(XYOf(cs->CP[9][2]), q);

    CSBackup(*cs);
    *before = *cs;
    ASSERT_TRUE(page->EditOptimaize(*cs));
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
}

// The outer ring a circle of radius 0.8 but for column 8, pulled out to 0.95
// midway between columns 9 and 10: its spoke cuts the ring's edge from column
// 9 to column 10.
TEST_F(BrellowinOptimize, ASpokeThatCutsTheRingIsFilledFromItsNeighboursUntilOneFits) {
    Edit(20);  // Optimize works on the top band whatever row is edited
    for (int i = 0; i < 33; ++i) {
        const double a = 2 * std::numbers::pi * (i == 8 ? 9.5 : i) / 32, r = i == 8 ? 0.95 : 0.8;
        cs->CP[i][24][0] = r * std::cos(a);
        cs->CP[i][24][1] = r * std::sin(a);
    }
    Jitter();
    *before = *cs;
    ASSERT_TRUE(page->EditOptimaize(*cs));
    const auto at = [&](int i, int L) { return XYOf(cs->CP[i][32 - L]); };
    const auto lerp = [](const TDbl2D& a, const TDbl2D& b, double t) {
        return TDbl2D{(1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1]};
    };
    const TDbl2D O = at(0, 0);
    // Its neighbours' spokes fit at the outer ring.
    for (int i : {7, 9})
        for (int L = 1; L < 8; ++L) {
            const TDbl2D want = lerp(O, at(i, 8), L / 8.0);
            EXPECT_NEAR(at(i, L)[0], want[0], 1e-15) << i << " " << L;
            EXPECT_NEAR(at(i, L)[1], want[1], 1e-15) << i << " " << L;
        }
    // Column 8 takes their midpoint one level in and is straight from there.
    const TDbl2D mid{(at(7, 7)[0] + at(9, 7)[0]) / 2, (at(7, 7)[1] + at(9, 7)[1]) / 2};
    EXPECT_EQ(at(8, 7), mid);
    for (int L = 1; L < 7; ++L) {
        const TDbl2D want = lerp(O, mid, L / 7.0);
        EXPECT_NEAR(at(8, L)[0], want[0], 1e-15) << L;
        EXPECT_NEAR(at(8, L)[1], want[1], 1e-15) << L;
    }
    EXPECT_TRUE(BitIdentical(cs->CP[8][24], before->CP[8][24]));
    // Ring mode: the rows off the band stay.
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 24; ++j) ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
}

TEST_F(BrellowinOptimize, TheSmallestPoleBandHasNoInnerRingToRebuild) {
    Shape(SCTYPE_SPHERE, 9, 7);
    ASSERT_EQ(PoleCapRows, 1);
    for (int i = 0; i < 9; ++i) cs->CP[i][5][0] += 0.01 * i;
    CSGetCount(*cs);
    CSBackup(*cs);
    *before = *cs;
    EXPECT_TRUE(page->EditOptimaize(*cs));
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 7; ++j) EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
}

// A locked point of column 0 keeps its place, and the seam keeps repeating it.
TEST_F(BrellowinOptimize, TheSeamRepeatsALockedColumnZero) {
    Jitter();
    cs->RP[0][28] = cs->RP[32][28] = 1;
    *before = *cs;
    page->EditOptimaize(*cs);
    EXPECT_TRUE(BitIdentical(cs->CP[0][28], before->CP[0][28]));
    EXPECT_TRUE(BitIdentical(cs->CP[32][28], cs->CP[0][28]));
    EXPECT_FALSE(BitIdentical(cs->CP[0][27], before->CP[0][27]));
}

}  // namespace
}  // namespace quorin::test
