// The helpers the side pages share: side stepping and the sides list over a
// column or a row layout, run respacing through a page's view, the pick tests.
#include <gtest/gtest.h>

#include <cmath>

#include "PageFixture.h"
#include "pick_square.h"
#include "run_respace.h"
#include "side_ops.h"

namespace quorin::test {
namespace {

// Rows listed from the top, stepping down the list with SideDn, as the
// extrusion page edits the rings of a torus: rows 0..31 to step over, rows 32..1 listed.
TSideLines TorusRowsFromTheTop() { return RowSidesFromTop(33, true); }

TEST(SideOps, StepsWrapAtBothEndsInEitherDirection) {
    struct Case {
        TSideLines lines;
        int from;
        bool dn;
        int to;
    } cases[] = {
        {ColumnSides(33), 0, true, 31},
        {ColumnSides(33), 31, false, 0},
        {ColumnSides(33), 5, true, 4},
        {ColumnSides(33), 5, false, 6},
        {TorusRowsFromTheTop(), 31, true, 0},
        {TorusRowsFromTheTop(), 0, false, 31},
        {TorusRowsFromTheTop(), 5, true, 6},
        // Without a repeated row both poles are sides.
        {RowSidesFromTop(33, false), 31, true, 32},
        {RowSidesFromTop(33, false), 32, true, 0},
        {RowSidesFromTop(33, false), 0, false, 32},
        // Quarter turns: 0, 8, 16, 24 of a closed line of 33.
        {QuarterSides(33), 0, true, 24},      {QuarterSides(33), 24, false, 0},
        {QuarterSides(33), 8, false, 16},     {QuarterSides(33), 16, true, 8},
        {QuarterSides(5), 0, false, 1},       {QuarterSides(3), 0, false, 0},
    };
    for (const Case& c : cases) {
        int side = c.from;
        if (c.dn)
            SideStepDn(side, c.lines);
        else
            SideStepUp(side, c.lines);
        EXPECT_EQ(side, c.to) << c.from << (c.dn ? " down" : " up");
    }
    int stale = 40;
    EXPECT_TRUE(SideKeep(stale, ColumnSides(33), 8));
    EXPECT_EQ(stale, 8);
    EXPECT_FALSE(SideKeep(stale, ColumnSides(33), 0));
    EXPECT_EQ(stale, 8);
    // Off the quarters, or beyond them.
    for (int side : {4, 12, 32, 48, -8}) {
        int q = side;
        EXPECT_TRUE(SideKeep(q, QuarterSides(33), 0)) << side;
        EXPECT_EQ(q, 0);
    }
    for (int side : {0, 8, 16, 24}) {
        int q = side;
        EXPECT_FALSE(SideKeep(q, QuarterSides(33), 0)) << side;
    }
    int tiny = 1;
    EXPECT_TRUE(SideKeep(tiny, QuarterSides(3), 0)) << "no quarter turn on three lines";
    EXPECT_EQ(SideLabel(QuarterSides(33), 24), "C0");
}

TEST(SideOps, TheListMapsEntriesToLinesAndPopKeepsForeignStates) {
    const TSideLines L = TorusRowsFromTheTop();
    EXPECT_EQ(SideLabel(L, 32), "00");
    EXPECT_EQ(SideLabel(L, 1), "F1");
    std::vector<std::string> items;
    SideLabels(L, items);
    ASSERT_EQ(items.size(), 32u);
    EXPECT_EQ(items[0], "00");

    TCrIs marks = CrIsFilled(crNone), buf{};
    marks[30] = crSelected;
    marks[3] = crCurrent;
    SidePush(marks, L, buf);
    EXPECT_EQ(buf[2], crSelected) << "entry 2 is row 30";
    buf.fill(crSelected);
    SidePop(marks, L, buf);
    EXPECT_EQ(marks[5], crSelected);
    EXPECT_EQ(marks[3], crCurrent);
    EXPECT_EQ(marks[0], marks[32]) << "the seam row takes its twin's mark";

    SideToggle(marks, 5);
    EXPECT_FALSE(SideFollows(marks, 5));
    SideToggle(marks, 300);  // off the array: nothing
    EXPECT_FALSE(SideFollows(marks, -1));
}

TEST(PickSquare, BordersBelongToTheSquareAndTheRectangle) {
    const QPoint p(10, 20);
    EXPECT_TRUE(PickSquare(p, 13, 17, 3));
    EXPECT_FALSE(PickSquare(p, 13.5f, 20, 3));
    EXPECT_TRUE(PickInRect(p, 10, 20, 10, 20));
    EXPECT_FALSE(PickInRect(p, 11, 0, 20, 30));
}

class RunRespace : public PageFixture {};

TEST_F(RunRespace, RunsCrossTheSeamWhenTheyWrap) {
    const TRun run = ColumnRun(3, 30, 2, 32);
    ASSERT_EQ(run.size(), 5u);
    EXPECT_EQ(run[1].j, 31);
    EXPECT_EQ(run[2].j, 0);
    EXPECT_EQ(run[4].j, 2);
    EXPECT_EQ(run[4].i, 3);
    EXPECT_TRUE(ColumnRun(3, 5, 2, 0).empty());
    EXPECT_EQ(RowRun(7, 1, 3, 0).back().i, 3);
}

TEST_F(RunRespace, EachRuleRespacesInTheViewAndLockedPointsKeepTheirTurn) {
    // Column 2 of the test plane, rows 0..4 at view heights -0.5 .. 0.5; rows
    // 1 and 2 squeezed toward row 0.
    cs->CP[2][1][2] = -0.45;
    cs->CP[2][2][2] = -0.4;
    cs->RP[2][3] = 1;
    CSBackup(*cs);
    const TRun run = ColumnRun(2, 0, 4, 0);
    ASSERT_TRUE(RespaceRun(*page, *cs, run, TRespace::Line, 1, 4));
    EXPECT_DOUBLE_EQ(cs->CP[2][1][2], -0.25);
    EXPECT_DOUBLE_EQ(cs->CP[2][2][2], 0);
    EXPECT_DOUBLE_EQ(cs->CP[2][3][2], 0.25) << "locked: where it was";
    EXPECT_DOUBLE_EQ(cs->CP[2][1][1], cs->DP[2][1][1]) << "the depth comes from the pre-edit copy";

    std::vector<TDbl2D> P = {{0, 0}, {0.1, 0}, {1, 0}};
    ASSERT_TRUE(Respace(TRespace::EqDistance, P));
    EXPECT_DOUBLE_EQ(P[1][0], 0.5);
    std::vector<TDbl2D> square = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    square[1] = {0, 2};
    ASSERT_TRUE(Respace(TRespace::Circle, square));
    // About the ring's centre (0, 0.25), all at one radius.
    const double r = std::hypot(square[0][0], square[0][1] - 0.25);
    EXPECT_GT(r, 0.9);
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(std::hypot(square[k][0], square[k][1] - 0.25), r, 1e-12) << k;
    EXPECT_EQ(square[4], square[0]);
    std::vector<TDbl2D> two = {{0, 0}, {1, 1}};
    EXPECT_FALSE(Respace(TRespace::EqDistance, two));
    EXPECT_FALSE(Respace(TRespace::Circle, two));
    std::vector<TDbl2D> still = {{0, 0}, {0, 0}, {0, 0}};
    EXPECT_FALSE(RespaceRun(*page, *cs, ColumnRun(0, 0, 1, 0), TRespace::EqDistance, 0, 2));
    EXPECT_FALSE(Respace(TRespace::EqDistance, still));
}

}  // namespace
}  // namespace quorin::test
