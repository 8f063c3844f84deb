/*
 * Tests grid construction and the globals derived from grid size. For each of the four surface
 * types and many sizes, CSInit must give finite points, merged seams and collapsed poles, and
 * FSCType must detect the type back. ARSet must set CPHalfI, PoleCapRows, MapSplitStep and the
 * texture size. CSMarge, CSInit32 and CSMaximize are checked against the same seam rules. These
 * routines read the global Settings, which the fixture resets around every test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestShape.h"
#include "grid.h"
#include "settings.h"
#include "shape_size.h"

namespace quorin {
namespace {

class Grid : public ::testing::Test {
protected:
    // Settings is global, so resetting it stops changes such as MaximizeWithSymmetry or
    // DividedHorizontal from leaking into the next test.
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }
    // Every check after CSInit then relies on values CSInit wrote itself, not on what this shape
    // started with.
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
};

struct Size {
    int i, j;
};
// Sizes cover square, very wide and very tall grids, the tiny 3x3 and 4x7, and 257x257.
const Size kSizes[] = {{33, 33}, {65, 17}, {17, 65}, {129, 9}, {257, 5}, {5, 257}, {3, 3}, {4, 7}, {257, 257}};
const TScType kTypes[] = {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER};

TEST_F(Grid, EveryTypeAndSizeIsFiniteMergedAndDetectedBack) {
    for (TScType type : kTypes) {
        for (Size s : kSizes) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " size " << s.i << "x" << s.j);
            // A fresh shape for each case, so values left by the previous case cannot hide a field
            // CSInit failed to set.
            cs = test::NewGarbageCS();
            CSInit(*cs, type, s.i, s.j);
            // L and M are the last column and row indexes, since counts include the seam line.
            const int L = s.i - 1, M = s.j - 1;
            for (int i = 0; i <= L; ++i)
                for (int j = 0; j <= M; ++j)
                    for (double v : cs->CP[i][j]) ASSERT_TRUE(std::isfinite(v)) << i << "," << j;
            // Every type except the plane wraps around in i, so the last column must equal the
            // first bit for bit.
            if (type != SCTYPE_PLANE) {
                for (int j = 0; j <= M; ++j) EXPECT_TRUE(test::BitIdentical(cs->CP[L][j], cs->CP[0][j])) << j;
            }
            // On a sphere every column meets at both poles, so rows 0 and M each collapse to one
            // point.
            if (type == SCTYPE_SPHERE) {
                for (int i = 0; i <= L; ++i) {
                    EXPECT_TRUE(test::BitIdentical(cs->CP[i][0], cs->CP[0][0]));
                    EXPECT_TRUE(test::BitIdentical(cs->CP[i][M], cs->CP[0][M]));
                }
            }
            // A torus also wraps in j, so the last row repeats the first.
            if (type == SCTYPE_TORUS) {
                for (int i = 0; i <= L; ++i) EXPECT_TRUE(test::BitIdentical(cs->CP[i][M], cs->CP[i][0]));
            }
            // A 3-column ring has only two distinct columns and is not told apart from
            // other types; every realistic size must be.
            if (s.i > 3 && s.j > 3) {
                EXPECT_EQ(FSCType(*cs, -1), type);
            }
            // CSInit clears Count, SP and RP, sets GP to -1 and resets the UV profile, even at
            // cells outside the smaller grids.
            EXPECT_EQ(cs->Count, 0);
            EXPECT_EQ(cs->SP[256][256], 0);
            EXPECT_EQ(cs->RP[100][3], 0);
            EXPECT_EQ(cs->GP[256][0], -1);
            EXPECT_EQ(cs->UVProf.ScaleX, 1.0);
            EXPECT_EQ(cs->UVProf.ScaleY, 1.0);
            EXPECT_EQ(cs->UVProf.OffsetX, 0.0);
            EXPECT_EQ(cs->UVProf.OffsetY, 0.0);
        }
    }
}

TEST_F(Grid, DefaultSphereOf33HasFlatCapsAndAnEvenWall) {
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    // For 33 rows the caps take 8 rows each, so the top cap starts at row 24 = 32 - 8.
    EXPECT_EQ(PoleCapRows, 8);
    EXPECT_EQ(PoleCapTopRow, 24);
    // The bottom cap is flat at z = -0.75, and its radius grows by 0.75 / 8 = 0.09375 per row
    // until row 8.
    for (int j = 0; j <= 7; ++j) {
        EXPECT_EQ(cs->CP[0][j][2], -0.75);
        EXPECT_DOUBLE_EQ(std::hypot(cs->CP[5][j][0], cs->CP[5][j][1]), 0.09375 * j);
    }
    // The wall keeps radius 0.75 and spreads z evenly from -0.75 to 0.75 over the 16 rows from 8
    // to 24.
    for (int j = 8; j <= 24; ++j) {
        EXPECT_DOUBLE_EQ(cs->CP[3][j][2], -0.75 + 1.5 * (j - 8) / 16);
        EXPECT_DOUBLE_EQ(std::hypot(cs->CP[3][j][0], cs->CP[3][j][1]), 0.75);
    }
    // The top cap mirrors the bottom cap, with radius 0.09375 * (32 - j).
    for (int j = 25; j <= 32; ++j) {
        EXPECT_EQ(cs->CP[0][j][2], 0.75);
        EXPECT_DOUBLE_EQ(std::hypot(cs->CP[9][j][0], cs->CP[9][j][1]), 0.09375 * (32 - j));
    }
    EXPECT_EQ(cs->CP[0][0], (TDbl3D{0, 0, -0.75}));
    // A quarter turn: x is the tiny cosine of pi/2, far above the flush threshold.
    EXPECT_NE(cs->CP[8][8][0], 0.0);
    EXPECT_LT(std::fabs(cs->CP[8][8][0]), 1e-15);
    EXPECT_DOUBLE_EQ(cs->CP[8][8][1], 0.75);
}

TEST_F(Grid, SphereOfThreeRowsHasFiniteRows) {
    // With only three rows the middle row lies on the bottom cap edge at z -0.75 and radius 0.75,
    // and both poles stay single points.
    CSInit(*cs, SCTYPE_SPHERE, 9, 3);
    EXPECT_EQ(cs->CP[0][0], (TDbl3D{0, 0, -0.75}));
    EXPECT_EQ(cs->CP[2][1][2], -0.75);
    EXPECT_DOUBLE_EQ(std::hypot(cs->CP[2][1][0], cs->CP[2][1][1]), 0.75);
    EXPECT_EQ(cs->CP[4][2], (TDbl3D{0, 0, 0.75}));
}

TEST_F(Grid, TorusPlaneAndCylinderPoints) {
    CSInit(*cs, SCTYPE_TORUS, 33, 33);
    // The default tube has its centre at radius 0.6 and a tube radius of 0.3: row 0 is the inner
    // ring, row 16 the outer ring at 0.9, and row 8 the bottom at z -0.3.
    EXPECT_DOUBLE_EQ(cs->CP[0][0][0], 0.3);  // inner ring at b = 0
    EXPECT_DOUBLE_EQ(cs->CP[0][16][0], 0.9);
    EXPECT_DOUBLE_EQ(cs->CP[0][8][2], -0.3);

    CSInit(*cs, SCTYPE_PLANE, 33, 17);
    // With MaximizeWithSymmetry the plane spans ±0.9921875, which is 127/128; without it, the
    // plane spans ±1.
    EXPECT_EQ(cs->CP[0][0], (TDbl3D{-0.9921875, 0, -0.9921875}));
    EXPECT_DOUBLE_EQ(cs->CP[32][16][0], 0.9921875);
    Settings.MaximizeWithSymmetry = false;
    CSInit(*cs, SCTYPE_PLANE, 33, 17);
    EXPECT_DOUBLE_EQ(cs->CP[32][16][0], 1.0);
    EXPECT_DOUBLE_EQ(cs->CP[32][16][2], 1.0);

    // The cylinder runs from z -0.75 to 0.75 at radius 0.75; column 4 of 16 is a quarter turn, so
    // y is 0.75 there.
    CSInit(*cs, SCTYPE_CYLINDER, 17, 5);
    EXPECT_DOUBLE_EQ(cs->CP[0][0][2], -0.75);
    EXPECT_DOUBLE_EQ(cs->CP[0][4][2], 0.75);
    EXPECT_DOUBLE_EQ(cs->CP[4][2][1], 0.75);
    EXPECT_EQ(cs->CP[4][2][2], 0.0);
}

TEST_F(Grid, ARSetDerivesSizeValues) {
    struct Case {
        int i, j;
        bool horizontal;
        int halfI, halfJ, capRows, capTop, split, txW, txH;
    };
    // The split step is 1024 divided by the cells across the division: for 65x17 it is 1024/64 =
    // 16 when horizontal and 1024/16 = 64 when vertical. The texture is 16 pixels per cell, so 64
    // * 16 = 1024.
    const Case cases[] = {
        {33, 33, true, 16, 16, 8, 24, 32, 512, 512},       {65, 17, true, 32, 8, 6, 10, 16, 1024, 256},
        {65, 17, false, 32, 8, 6, 10, 64, 1024, 256},      {129, 9, true, 64, 4, 2, 6, 8, 2048, 128},
        {257, 5, true, 128, 2, 1, 3, 4, 4096, 64},         {5, 257, false, 2, 128, 8, 248, 4, 64, 4096},
        {257, 257, true, 128, 128, 8, 248, 4, 4096, 4096}, {2, 2, true, 0, 0, 1, 0, 1024, 16, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << "x" << c.j << " horizontal " << c.horizontal);
        Settings.DividedHorizontal = c.horizontal;
        // Only the counts are set here, without CSInit, so ARSet is driven by CPMaxI, CPMaxJ and
        // the division setting.
        cs->CPMaxI = c.i;
        cs->CPMaxJ = c.j;
        ARSet(*cs);
        EXPECT_EQ(CPHalfI, c.halfI);
        EXPECT_EQ(CPHalfJ, c.halfJ);
        EXPECT_EQ(PoleCapRows, c.capRows);
        EXPECT_EQ(PoleCapTopRow, c.capTop);
        EXPECT_EQ(MapSplitStep, c.split);
        EXPECT_EQ(TxWidth, c.txW);
        EXPECT_EQ(TxHeight, c.txH);
    }
}

TEST_F(Grid, MargeCopiesPointsFlagsAndGroupsButNeverTheSnapshot) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    cs->CP[3][0] = {0.1, 0.2, -0.8};
    cs->SP[3][0] = 1;
    cs->GP[3][8] = 7;
    cs->RP[0][4] = 1;
    cs->DP[8][4] = {5, 5, 5};
    // The argument picks the column whose pole point and flags spread to every column; here the
    // bottom pole comes from column 3.
    CSMarge(*cs, 3);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(cs->CP[c][0], (TDbl3D{0.1, 0.2, -0.8}));
        EXPECT_EQ(cs->SP[c][0], 1);
        EXPECT_EQ(cs->GP[c][8], 7);
    }
    // Seam column 8 takes column 0's RP flag, while DP[8][4] keeps its own value.
    EXPECT_EQ(cs->RP[8][4], 1);
    EXPECT_EQ(cs->DP[8][4], (TDbl3D{5, 5, 5}));

    CSInit(*cs, SCTYPE_TORUS, 9, 9);
    cs->CP[2][0] = {0.5, 0.5, 0.5};
    CSMarge(*cs, 0);
    // On a torus the ring seam is merged too: row 0 is copied into row 8.
    EXPECT_EQ(cs->CP[2][8], (TDbl3D{0.5, 0.5, 0.5}));

    CSInit(*cs, SCTYPE_PLANE, 9, 9);
    cs->CP[0][3] = {0.5, 0.5, 0.5};
    CSMarge(*cs, 0);
    // A plane has no seam, so column 8 is not overwritten.
    EXPECT_NE(cs->CP[8][3], (TDbl3D{0.5, 0.5, 0.5}));
}

TEST_F(Grid, TypeDetectionHonoursHintsAndPrecedence) {
    CSInit(*cs, SCTYPE_TORUS, 17, 17);
    // Hints 0 to 3 are returned as given, and 4 is out of range, so the type is detected from the
    // points.
    for (int hint = 0; hint <= 3; ++hint) EXPECT_EQ(FSCType(*cs, hint), hint);
    EXPECT_EQ(FSCType(*cs, 4), SCTYPE_TORUS);
    // A plane whose side columns coincide and whose end rows collapse reads as a sphere.
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    for (int i = 0; i < 5; ++i) {
        cs->CP[i][0] = {0, 0, -1};
        cs->CP[i][4] = {0, 0, 1};
    }
    for (int j = 0; j < 5; ++j) cs->CP[4][j] = cs->CP[0][j];
    EXPECT_EQ(FSCType(*cs, -1), SCTYPE_SPHERE);
    cs->CP[2][0][0] = 0.5;  // rows no longer collapse, nor equal each other
    EXPECT_EQ(FSCType(*cs, -1), SCTYPE_CYLINDER);
}

TEST_F(Grid, PatchTypeText) {
    CSInit(*cs, SCTYPE_TORUS, 33, 33);
    // Taking only 17 of the 33 rows stops the wrap in j, which reads as a cylinder; taking only 17
    // columns stops the wrap in i, which reads as a plane.
    EXPECT_EQ(FCPType(cs->CP, 0, 0, 33, 33), "TORUS");
    EXPECT_EQ(FCPType(cs->CP, 0, 0, 33, 17), "CYLINDER");
    EXPECT_EQ(FCPType(cs->CP, 0, 0, 17, 33), "PLANE");
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    EXPECT_EQ(FCPType(cs->CP, 0, 0, 33, 33), "SPHERE");
    // Rows 8 to 16 skip both poles, so that band of the sphere reads as a cylinder.
    EXPECT_EQ(FCPType(cs->CP, 0, 8, 33, 9), "CYLINDER");
}

TEST_F(Grid, Init32ResetsToAMergedSphereAndKeepsFlags) {
    cs->ScType = SCTYPE_PLANE;
    cs->CPMaxI = 100;
    cs->CPMaxJ = 4;
    cs->SP[1][1] = 1;
    cs->GP[1][1] = 3;
    // Type and size are replaced by a 33x33 sphere, but the SP and GP flags set above are kept,
    // unlike after CSInit.
    CSInit32(*cs);
    EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
    EXPECT_EQ(cs->CPMaxI, 33);
    EXPECT_EQ(PoleCapRows, 8);
    EXPECT_EQ(FSCType(*cs, -1), SCTYPE_SPHERE);
    for (int j = 0; j < 33; ++j) EXPECT_TRUE(test::BitIdentical(cs->CP[32][j], cs->CP[0][j]));
    EXPECT_EQ(cs->SP[1][1], 1);
    EXPECT_EQ(cs->GP[1][1], 3);
}

TEST_F(Grid, MaximizeStretchesEachAxisToTheSculptRange) {
    CSInit(*cs, SCTYPE_CYLINDER, 9, 9);
    // Every x is set to 0.2, so x has no extent; CSMaximize leaves it centred at 0 rather than
    // stretching it.
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) cs->CP[i][j][0] = 0.2;
    cs->RP[1][1] = 1;
    CSMaximize(*cs);
    double lo[3] = {9, 9, 9}, hi[3] = {-9, -9, -9};
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], cs->CP[i][j][k]);
                hi[k] = std::max(hi[k], cs->CP[i][j][k]);
            }
    EXPECT_EQ(lo[0], 0.0);
    EXPECT_EQ(hi[0], 0.0);
    for (int k = 1; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(lo[k], -0.9921875);
        EXPECT_DOUBLE_EQ(hi[k], 0.9921875);
    }
    // The seam stays merged after stretching.
    for (int j = 0; j < 9; ++j) EXPECT_EQ(cs->CP[8][j], cs->CP[0][j]);

    Settings.MaximizeWithSymmetry = false;
    CSInit(*cs, SCTYPE_TORUS, 9, 9);
    CSMaximize(*cs);
    // Without symmetry, the stretch reaches 1.0 instead of 127/128.
    EXPECT_DOUBLE_EQ(cs->CP[0][4][0], 1.0);  // outermost point of the first ring
}

}  // namespace
}  // namespace quorin
