/*
 * Checks the per-point flag grids of a shape: selection SP, lock RP, group GP, control points CP
 * and their backup DP. Each test sets the shape type and used size through the fixture's Init,
 * writes flags directly, then calls one helper and checks the cells inside the used grid and,
 * often, that cells outside it keep their values. Seams and poles matter throughout: a sphere
 * repeats column 0 as its last column and collapses its first and last rows to one point each, a
 * torus also repeats its first row, a cylinder only its seam, a plane nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ShapeFixture.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "sculpt_color.h"
#include "settings.h"
#include "shape_size.h"

namespace quorin {
namespace {

class Flags : public test::ShapeTest {};

TEST_F(Flags, CountVisitsEachMergedPointOnce) {
    struct Case {
        TScType type;
        int count;
    };
    // For 33 by 33: sphere 32 columns × 31 inner rows + 2 poles = 994, torus 32 × 32 = 1024, plane
    // 33 × 33 = 1089, cylinder 32 × 33 = 1056.
    for (Case c :
         {Case{SCTYPE_SPHERE, 994}, Case{SCTYPE_TORUS, 1024}, Case{SCTYPE_PLANE, 1089}, Case{SCTYPE_CYLINDER, 1056}}) {
        SCOPED_TRACE(int(c.type));
        Init(c.type, 33, 33);
        SRPInit(cs->SP, 33, 33, true);
        CSGetCount(*cs);
        EXPECT_EQ(cs->Count, c.count);
    }
}

TEST_F(Flags, CountMergesFirstSoPoleCopiesFollowColumnZero) {
    Init(SCTYPE_SPHERE, 33, 33);
    cs->SP[5][0] = 1;   // a pole copy of another column: the merge clears it
    cs->SP[31][4] = 1;  // an ordinary point
    cs->SP[0][10] = 1;  // seam: its copy in the last column is counted once
    CSGetCount(*cs);
    // Two points count: [31][4] and the seam point [0][10]; the pole copy [5][0] took column 0's
    // unselected value before counting.
    EXPECT_EQ(cs->Count, 2);
    EXPECT_EQ(cs->SP[5][0], 0);
    EXPECT_EQ(cs->SP[32][10], 1);

    // Selecting the last row's pole in column 0 spreads to every column's copy but adds just one
    // to the count.
    cs->SP[0][32] = 1;
    CSGetCount(*cs);
    EXPECT_EQ(cs->Count, 3);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(cs->SP[i][32], 1);
}

TEST_F(Flags, Init32LeavesATrueCount) {
    // Garbage flags are all non-zero, so every distinct point counts.
    CSInit32(*cs);
    // 994 is the same distinct-point count as a 33 by 33 sphere in the first test.
    EXPECT_EQ(cs->Count, 994);
}

TEST_F(Flags, CentroidIgnoresSeamCopies) {
    Init(SCTYPE_CYLINDER, 5, 3);
    TDbl3D c;
    CSGPGet(*cs, c);
    EXPECT_EQ(c, (TDbl3D{0, 0, 0}));

    // The seam column is a copy of column 0 with other values here, so counting
    // it would pull the centroid away.
    for (int j = 0; j < 3; ++j) {
        cs->CP[0][j] = {1.0, 2.0, double(j)};
        cs->CP[4][j] = {100.0, 100.0, 100.0};
        cs->SP[0][j] = cs->SP[4][j] = 1;
    }
    cs->CP[2][1] = {4.0, -1.0, 5.0};
    cs->SP[2][1] = 1;
    CSGPGet(*cs, c);
    // Four points count: the three of column 0 and [2][1]; x is (1 · 3 + 4) / 4 = 1.75, with
    // column 4's values left out.
    EXPECT_DOUBLE_EQ(c[0], (1.0 * 3 + 4.0) / 4);
    EXPECT_DOUBLE_EQ(c[1], (2.0 * 3 - 1.0) / 4);
    EXPECT_DOUBLE_EQ(c[2], (0.0 + 1 + 2 + 5) / 4);
}

TEST_F(Flags, CheckPosClampsToTheEditArea) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        bool wide;
        double v, pre, expect;
    };
    // The cases bound the narrow area to [-0.9921875, 1.0] and the wide one to [-2.9765625, 3.0];
    // -0.0 keeps its sign, as BitIdentical compares bits. When both the value and its pre-edit
    // value are non-finite, the coordinate becomes 0.
    const Case cases[] = {
        {false, 1.2, 0.0, 1.0},   {false, -1.0, 0.0, -0.9921875}, {false, 0.5, 0.0, 0.5},
        {false, -0.0, 0.0, -0.0}, {true, 1.2, 0.0, 1.2},          {true, -3.5, 0.0, -2.9765625},
        {true, 3.5, 0.0, 3.0},    {false, nan, 0.25, 0.25},  // a non-finite coordinate takes its pre-edit value
        {false, inf, -0.5, -0.5}, {false, -inf, 2.0, 1.0},   // ... clamped like any other
        {false, nan, nan, 0.0},   {true, nan, inf, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wide << " " << c.v << " " << c.pre);
        Settings.EditAreaWide = c.wide;
        Init(SCTYPE_PLANE, 4, 3);
        CSBackup(*cs);
        cs->CP[3][2] = {c.v, 0.0, c.v};
        cs->DP[3][2] = {c.pre, 0.0, c.pre};
        cs->RP[3][2] = 1;  // locked points are clamped too
        // Column 4 lies outside the 4 by 3 used grid, so its NaN must survive the call.
        cs->CP[4][2] = {nan, 9.0, 9.0};
        CSCheckPos(*cs);
        EXPECT_TRUE(test::BitIdentical(cs->CP[3][2], (TDbl3D{c.expect, 0.0, c.expect})));
        EXPECT_TRUE(std::isnan(cs->CP[4][2][0])) << "outside the used grid nothing is touched";
        EXPECT_EQ(cs->CP[4][2][1], 9.0);
    }
}

TEST_F(Flags, BackupCopiesTheUsedGridAndTheRangeBox) {
    Init(SCTYPE_TORUS, 5, 4);
    const auto before = std::make_unique<TCS>(*cs);
    cs->R1.rp = {0.5, -0.5};
    cs->R1.b7 = {1, 2};
    // CSBackup must copy CP to DP only inside the 5 by 4 used grid and copy the range box R1 into
    // R0 byte for byte.
    CSBackup(*cs);
    for (int i = 0; i < 257; ++i)
        for (int j = 0; j < 257; ++j) {
            if (i < 5 && j < 4) {
                EXPECT_TRUE(test::BitIdentical(cs->DP[i][j], cs->CP[i][j]));
                EXPECT_FALSE(CSisMove(*cs, i, j));
            } else {
                ASSERT_TRUE(test::BitIdentical(cs->DP[i][j], before->DP[i][j])) << i << "," << j;
            }
        }
    EXPECT_EQ(std::memcmp(&cs->R0, &cs->R1, sizeof(TRengeD)), 0);

    // Any change, even 1e-12, counts as a move.
    cs->CP[2][2][1] += 1e-12;
    EXPECT_TRUE(CSisMove(*cs, 2, 2));
    cs->CP[1][1] = {0.0, 0.0, 0.0};
    cs->DP[1][1] = {-0.0, 0.0, 0.0};
    EXPECT_FALSE(CSisMove(*cs, 1, 1)) << "equality is numeric";
    // isSame3D is exact: a difference of 1e-7 in one component already makes the points differ.
    EXPECT_TRUE(isSame3D({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(isSame3D({1, 2, 3}, {1, 2, 3.0000001}));
}

TEST_F(Flags, SelectLockAndReverseStayInsideTheGivenSize) {
    Init(SCTYPE_PLANE, 6, 5);
    // The 0xA5 fill marks every cell, so any write outside the 6 by 5 size shows up.
    std::memset(&cs->SP, 0xA5, sizeof(TASP256));
    std::memset(&cs->RP, 0xA5, sizeof(TASP256));
    SRPInit(cs->SP, 6, 5, true);
    SRPInit(cs->RP, 6, 5, false);
    SRPInit(cs->SP, 3, 2, false);
    SRPReverse(cs->SP, 4, 4);
    RPSet(*cs, 6, 5, true);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(testing::Message() << i << "," << j);
            // The expected value follows the same three steps: [1][1] is set by the 6 by 5 fill,
            // cleared by the 3 by 2 one and flipped back to 1 by the 4 by 4 reverse; [5][4] stays
            // 1 as it lies outside the reverse.
            uint8_t sel = i < 6 && j < 5;
            if (i < 3 && j < 2) sel = 0;
            if (i < 4 && j < 4) sel = !sel;
            if (i < 6 && j < 5) {
                EXPECT_EQ(cs->SP[i][j], sel);
                // RPSet with true makes the locks match the selection exactly.
                EXPECT_EQ(cs->RP[i][j], sel);
            } else {
                EXPECT_EQ(cs->SP[i][j], 0xA5);
                EXPECT_EQ(cs->RP[i][j], 0xA5);
            }
        }
    SRPInit(cs->SP, 6, 5, true);
    // With every point selected, RPSet with false leaves the points unlocked.
    RPSet(*cs, 6, 5, false);
    EXPECT_EQ(cs->RP[0][0], 0);
    EXPECT_EQ(cs->RP[5][4], 0);
}

TEST_F(Flags, MargeOrAndAgreeAcrossSeamsAndPoles) {
    Init(SCTYPE_SPHERE, 9, 9);
    SRPInit(cs->SP, 9, 9, false);
    cs->SP[3][0] = 1;
    TASP256 a = cs->SP;
    // OR spreads one selected pole copy to the whole pole row; AND clears it because the other
    // copies are unselected.
    SPMargeOR(*cs, a);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i][0], 1);
    a = cs->SP;
    SPMargeAND(*cs, a);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i][0], 0);
    // With every copy of the last row's pole selected, AND keeps them.
    for (int i = 0; i < 9; ++i) cs->SP[i][8] = 1;
    a = cs->SP;
    SPMargeAND(*cs, a);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i][8], 1) << "all copies selected stay selected";

    // Torus: first and last row, then first and last column.
    Init(SCTYPE_TORUS, 9, 9);
    SRPInit(cs->SP, 9, 9, false);
    // [2][8] is a last-row copy of [2][0], [8][4] a last-column copy of [0][4]; OR sets each
    // partner and AND clears each, as the partners started unselected.
    cs->SP[2][8] = 1;
    cs->SP[8][4] = 1;
    a = cs->SP;
    SPMargeOR(*cs, a);
    EXPECT_EQ(a[2][0], 1);
    EXPECT_EQ(a[0][4], 1);
    a = cs->SP;
    SPMargeAND(*cs, a);
    EXPECT_EQ(a[2][8], 0);
    EXPECT_EQ(a[8][4], 0);

    // Cylinder: only the seam; plane: nothing.
    for (TScType type : {SCTYPE_CYLINDER, SCTYPE_PLANE}) {
        Init(type, 9, 9);
        SRPInit(cs->SP, 9, 9, false);
        cs->SP[4][0] = 1;
        cs->SP[0][3] = 1;
        a = cs->SP;
        SPMargeOR(*cs, a);
        EXPECT_EQ(a[5][0], 0);
        EXPECT_EQ(a[4][8], 0);
        // A cylinder copies only its seam, so [0][3] reaches [8][3] but the first-row point [4][0]
        // does not spread; a plane copies nothing.
        EXPECT_EQ(a[8][3], type == SCTYPE_CYLINDER ? 1 : 0);
    }
}

TEST_F(Flags, NewGroupTakesTheSmallestFreeIdOfTheUsedGrid) {
    Init(SCTYPE_PLANE, 5, 5);
    // 0 is free at first, so the fixture's Init leaves no point with group 0.
    EXPECT_EQ(GPNew(*cs), 0);
    cs->GP[0][0] = 0;
    cs->GP[1][4] = 1;
    cs->GP[4][4] = 3;
    cs->GP[5][0] = 2;  // outside the used grid
    // Ids 0, 1 and 3 are used inside the 5 by 5 grid; 2 at [5][0] lies outside it and does not
    // count, so 2 is the smallest free id.
    EXPECT_EQ(GPNew(*cs), 2);
    EXPECT_FALSE(GPCanUse(*cs, 3));
    EXPECT_TRUE(GPCanUse(*cs, 2));

    SRPInit(cs->SP, 5, 5, false);
    cs->SP[2][2] = cs->SP[0][0] = 1;
    GPSet(*cs, GPNew(*cs));
    EXPECT_EQ(cs->GP[2][2], 2);
    EXPECT_EQ(cs->GP[0][0], 2);
    // Overwriting [0][0] frees id 0 again while ids 1, 2 and 3 are in use.
    EXPECT_EQ(GPNew(*cs), 0);
    cs->SP[0][0] = 0;
    // GPReset clears only selected points, so [0][0], now unselected, keeps group 2.
    GPReset(*cs);
    EXPECT_EQ(cs->GP[2][2], -1);
    EXPECT_EQ(cs->GP[0][0], 2);
    GPResetAll(*cs);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(cs->GP[i][j], -1);
    // GPResetAll clears only the used grid; [5][0] keeps its group.
    EXPECT_EQ(cs->GP[5][0], 2);
}

TEST_F(Flags, SelectionSpreadsToWholeGroups) {
    Init(SCTYPE_PLANE, 8, 8);
    SRPInit(cs->SP, 8, 8, false);
    for (int j = 0; j < 8; ++j) cs->GP[2][j] = 5;
    cs->GP[6][6] = 5;
    cs->GP[7][7] = 9;
    cs->SP[2][3] = 1;
    cs->SP[4][4] = 1;  // no group
    GPSelectM(*cs, true);
    int selected = 0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) selected += cs->SP[i][j];
    // Selecting [2][3] pulls in all eight points of group 5 in column 2 and [6][6], nine in all,
    // plus the ungrouped [4][4]: ten; group 9 stays unselected.
    EXPECT_EQ(selected, 8 + 1 + 1);
    EXPECT_EQ(cs->SP[6][6], 1);
    EXPECT_EQ(cs->SP[7][7], 0);

    // Unselecting one member unselects the group.
    cs->SP[6][6] = 0;
    // With false, one unselected member unselects its whole group; ungrouped points keep their
    // state.
    GPSelectM(*cs, false);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(cs->SP[2][j], 0);
    EXPECT_EQ(cs->SP[4][4], 1);

    // Groups reached only outside the used grid do not count.
    cs->SP[8][0] = 1;
    cs->GP[8][0] = 9;
    GPSelectM(*cs, true);
    EXPECT_EQ(cs->SP[7][7], 0);
}

TEST_F(Flags, ListMembership) {
    const TLst list{4, 7, 9};
    EXPECT_FALSE(isLST(list, 3, 9));
    EXPECT_TRUE(isLST(list, 2, 9));
    EXPECT_TRUE(isLST(list, 3, 5));
    EXPECT_TRUE(isLST(list, 0, 4));
}

TEST_F(Flags, GridLabels) {
    struct Case {
        int i, Max;
        const char *one, *two;
    };
    // With 33 points the one-character label is i / 2 in digits 0 to F with G for sixteen, and the
    // two-character label adds i mod 2: 5 gives 2 and 21. With 65 points the labels restart at 32,
    // so 33 gives 01 like 1 would.
    const Case cases[] = {{0, 33, "0", "00"},  {5, 33, "2", "21"},  {31, 33, "F", "F1"},
                          {32, 33, "G", "G0"}, {32, 65, "0", "00"}, {33, 65, "0", "01"},
                          {63, 65, "F", "F1"}, {64, 65, "G", "G0"}, {1, 2, "G", "G0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(IntToMeshNo(c.i, c.Max), c.one) << c.i << "/" << c.Max;
        EXPECT_EQ(IntToMeshNo2(c.i, c.Max), c.two) << c.i << "/" << c.Max;
    }
}

TEST_F(Flags, PenColorsOfGridLines) {
    constexpr TAlphaColor red = 0xFFFF0000, blue = 0xFF0000FF, black = 0xFF000000, grey = 0xFF808080,
                          green = 0xFF00FF00, magenta = 0xFFFF00FF;
    struct Case {
        int MaxI, MaxJ;
        bool divided;
        int i, Max, kind;
        TAlphaColor expect;
    };
    const Case cases[] = {
        {33, 33, true, 8, 33, 0, red},
        {33, 33, true, 4, 33, 0, blue},
        {33, 33, true, 2, 33, 0, black},
        {33, 33, true, 3, 33, 0, grey},
        {33, 33, true, 0, 33, 0, red},  // one map: no block border
        {33, 33, true, 24, 33, 1, magenta},
        {33, 33, true, 16, 33, 1, red},
        {257, 257, false, 12, 257, 0, green},  // four rows per map block: a border every 4th column
        {257, 257, false, 12, 257, 1, blue},
        {257, 257, true, 12, 257, 1, green},
        {257, 257, true, 12, 257, 0, blue},
        {257, 257, true, 248, 257, 1, green},  // the border wins over the pole-cap row
        {257, 257, true, 249, 257, 1, grey},
        {33, 33, true, 8, 33, 2, red},
        {33, 33, true, 6, 33, 2, 0xFF009900},
        {33, 33, true, 7, 33, 2, 0xFF000099},
        {33, 33, true, 7, 33, 3, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ << " i=" << c.i << " kind=" << c.kind);
        // The colour depends on DividedHorizontal and on the grid size, so each case sets the
        // setting and calls Init before asking.
        Settings.DividedHorizontal = c.divided;
        Init(SCTYPE_SPHERE, c.MaxI, c.MaxJ);
        EXPECT_EQ(CPPenColor(c.i, c.Max, c.kind), c.expect);
    }
}

TEST_F(Flags, SculptByteValues) {
    struct Case {
        double v;
        int expect;
    };
    // The cases match v × 128 rounded half to even, plus 127, clamped to 0..255: 126.5/128 rounds
    // 126.5 to 126, giving 253, while 127.5/128 rounds to 128, giving 255.
    const Case cases[] = {{0.0, 127},       {1.0, 255},         {-0.9921875, 0},    {2.0, 255},
                          {-3.0, 0},        {127.5 / 128, 255}, {126.5 / 128, 253}, {0.5 / 128, 127},
                          {1.5 / 128, 129}, {-0.5 / 128, 127},  {1e300, 255},       {-1e300, 0}};
    for (const Case& c : cases) EXPECT_EQ(F256I(c.v), c.expect) << c.v;

    Init(SCTYPE_PLANE, 3, 3);
    cs->CP[1][2] = {0.0, 1.0, -0.9921875};
    int x, y, z;
    // CPValue converts a control point's three coordinates with the same byte mapping.
    CPValue(cs->CP, 1, 2, x, y, z);
    EXPECT_EQ(x, 127);
    EXPECT_EQ(y, 255);
    EXPECT_EQ(z, 0);
}

}  // namespace
}  // namespace quorin
