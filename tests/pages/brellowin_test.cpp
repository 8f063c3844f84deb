#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "BrellowinFixture.h"
#include "RecordCanvas.h"
#include "grid.h"
#include "mode_helpers.h"
#include "range_box.h"
#include "shape_size.h"
#include "undo_ring.h"

namespace quorin::test {
namespace {

// The page's centre of ring mode: the mean of row 0's distinct columns before the edit.
TDbl2D RowZeroCentre(const TCS& s) {
    double x = 0, y = 0;
    const int N = s.CPMaxI - 1;
    for (int i = 0; i < N; ++i) {
        x += s.DP[i][0][0];
        y += s.DP[i][0][1];
    }
    return {x / N, y / N};
}

// Point p of the pre-edit shape carried by the turn and scale about a that
// took the ring point from b to c, keeping its height.
TDbl3D Carried(const TDbl2D& a, const TDbl3D& b, const TDbl3D& c, const TDbl3D& p) {
    TDbl2D q;
    BrellowinTrans(a, XYOf(b), XYOf(c), XYOf(p), q);
    return {q[0], q[1], p[2]};
}

// Every point of the used grid as it was, except those f names.
template <typename F>
::testing::AssertionResult OthersKept(const TCS& now, const TCS& was, F except) {
    for (int i = 0; i < now.CPMaxI; ++i)
        for (int j = 0; j < now.CPMaxJ; ++j)
            if (!except(i, j) && !BitIdentical(now.CP[i][j], was.CP[i][j]))
                return ::testing::AssertionFailure() << "point (" << i << ", " << j << ") moved";
    return ::testing::AssertionSuccess();
}

TEST(BrellowinTrans, TurnsAndScalesAboutTheCentreAndOnlyTurnsWithoutAReferenceLength) {
    struct Case {
        const char* what;
        TDbl2D a, b, c, p, want;
    } cases[] = {
        {"a quarter turn, twice as far", {0, 0}, {1, 0}, {0, 2}, {1, 1}, {-2, 2}},
        {"about a centre off the origin", {0.5, -0.25}, {0.7, -0.25}, {0.5, -0.15}, {0.7, -0.05}, {0.4, -0.15}},
        {"b on the centre: a turn only", {0, 0}, {0, 0}, {0, 3}, {0.5, 0}, {0, 0.5}},
        // b - a is (-0, -0): as an angle of pi it would turn the copy by half a turn.
        {"b on the centre with signed zeros", {0, 0}, {-0.0, -0.0}, {1, 0}, {0.5, 0.25}, {0.5, 0.25}},
        {"c on the centre: everything onto it", {0.1, 0.1}, {0.2, 0.1}, {0.1, 0.1}, {0.3, 0.4}, {0.1, 0.1}},
        {"no change", {0, 0}, {0.3, 0.4}, {0.3, 0.4}, {-0.2, 0.6}, {-0.2, 0.6}},
    };
    for (const Case& k : cases) {
        TDbl2D q;
        BrellowinTrans(k.a, k.b, k.c, k.p, q);
        EXPECT_NEAR(q[0], k.want[0], 1e-15) << k.what;
        EXPECT_NEAR(q[1], k.want[1], 1e-15) << k.what;
    }
}

TEST_F(BrellowinFixture, ProgramPageIsSetUpAtLoadAndOffersItsCommands) {
    ASSERT_NE(ScBRELLOWIN, nullptr);
    EXPECT_TRUE(ScBRELLOWIN->Disp);
    EXPECT_TRUE(ScBRELLOWIN->D2DRgDisp);
    EXPECT_TRUE(page->SidesDlgCan());
    EXPECT_TRUE(page->EditOptimaizeCan(*cs));
    EXPECT_TRUE(page->EditTwistCanV(SCTYPE_TORUS));
    EXPECT_TRUE(page->EditTwistCanE(*cs));
}

TEST_F(BrellowinFixture, InitEditsTheTopCapsFirstRowAndWebModeFollowsTheEditedRow) {
    EXPECT_EQ(page->CrSide, 24);
    EXPECT_TRUE(page->isWeb);
    EXPECT_EQ(page->CrSideEnd, 32);
    for (int j = 0; j < CPGridMax; ++j) ASSERT_EQ(page->BRELLOWINCrs[j], crSelected) << j;

    // Stepping off the cap's first row leaves web mode, stepping back enters it.
    page->SideUp(*cs);
    Refresh();
    EXPECT_EQ(page->CrSide, 23);
    EXPECT_FALSE(page->isWeb);
    EXPECT_EQ(page->CrSideEnd, 23);
    page->SideDn(*cs);
    Refresh();
    EXPECT_TRUE(page->isWeb);
    EXPECT_EQ(page->CrSideEnd, 32);

    Shape(SCTYPE_CYLINDER);
    EXPECT_EQ(page->CrSide, 24);
    EXPECT_FALSE(page->isWeb) << "only a sphere has a pole band";
    EXPECT_EQ(page->CrSideEnd, 24);
    Shape(SCTYPE_SPHERE, 17, 65);
    EXPECT_EQ(page->CrSide, 56);

    // The view from above: y across, x down, the height from the reference.
    Settings.XYZViewScale = {1.5, 2, 0.5};
    Refresh();
    EXPECT_DOUBLE_EQ(page->bx, 2);
    EXPECT_DOUBLE_EQ(page->by, 1.5);
    EXPECT_EQ(page->D3ToD2({0.1, 0.2, 0.3}), (TDbl2D{0.2, 0.1}));
    EXPECT_EQ(page->D2ToD3({0.4, 0.5}, {9, 9, 0.7}), (TDbl3D{0.5, 0.4, 0.7}));
}

TEST_F(BrellowinFixture, RingModeScalesAndTurnsTheFollowersAboutTheCentreOfRowZero) {
    Shape(SCTYPE_CYLINDER);
    // Off the origin, so that the centre has to come from row 0.
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) {
            cs->CP[i][j][0] += 0.1;
            cs->CP[i][j][1] -= 0.05;
        }
    Edit(16);
    page->BRELLOWINCrs[5] = crNone;
    cs->RP[7][20] = 1;
    SelectRing(16);
    *before = *cs;
    const TDbl2D C = RowZeroCentre(*cs);
    EXPECT_NEAR(C[0], 0.1, 1e-15);
    EXPECT_NEAR(C[1], -0.05, 1e-15);

    // The whole ring outward by 1.1 about that centre, as a range-box scale would.
    for (int i = 0; i < 33; ++i)
        for (int k = 0; k < 2; ++k) cs->CP[i][16][k] = C[k] + 1.1 * (cs->DP[i][16][k] - C[k]);
    page->CSEditAfter(*cs, true);
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) {
            if (j == 16) continue;
            SCOPED_TRACE(testing::Message() << i << " " << j);
            const TDbl3D &p = cs->CP[i][j], &q = before->CP[i][j];
            if (j == 5 || (i == 7 && j == 20)) {
                EXPECT_TRUE(BitIdentical(p, q)) << "not following, or locked";
                continue;
            }
            EXPECT_NEAR(p[0], C[0] + 1.1 * (q[0] - C[0]), 1e-12);
            EXPECT_NEAR(p[1], C[1] + 1.1 * (q[1] - C[1]), 1e-12);
            // Each column's turn is taken once and serves all its rows, exactly as one call per point.
            ASSERT_TRUE(BitIdentical(p, Carried(C, q, cs->CP[i][16], q)));
        }

    // A ring point turned about the centre at its distance turns its column only.
    Select({{4, 16}});
    *before = *cs;
    const double t = 0.3, dx = cs->CP[4][16][0] - C[0], dy = cs->CP[4][16][1] - C[1];
    cs->CP[4][16][0] = C[0] + dx * std::cos(t) - dy * std::sin(t);
    cs->CP[4][16][1] = C[1] + dx * std::sin(t) + dy * std::cos(t);
    page->CSEditAfter(*cs, true);
    for (int j : {0, 10, 32}) {
        const TDbl3D &p = cs->CP[4][j], &q = before->CP[4][j];
        EXPECT_NEAR(std::hypot(p[0] - C[0], p[1] - C[1]), std::hypot(q[0] - C[0], q[1] - C[1]), 1e-12) << j;
        EXPECT_NEAR(std::remainder(std::atan2(p[1] - C[1], p[0] - C[0]) - std::atan2(q[1] - C[1], q[0] - C[0]),
                                   2 * std::numbers::pi),
                    t, 1e-12)
            << j;
    }
    EXPECT_TRUE(OthersKept(*cs, *before, [](int i, int j) { return i == 4 && j != 5; }));
}

TEST_F(BrellowinFixture, WebModeCarriesTheTopBandToTheBottomBandAboutTheBottomPole) {
    // The whole sphere off the origin, so that the bottom pole is no origin.
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) {
            cs->CP[i][j][0] += 0.05;
            cs->CP[i][j][1] += 0.1;
        }
    CSBackup(*cs);
    Refresh();
    ASSERT_TRUE(page->isWeb);
    page->BRELLOWINCrs[3] = crNone;
    cs->RP[10][2] = 1;
    Select({{10, 30}, {10, 27}, {10, 24}, {20, 29}});
    *before = *cs;
    const QPoint at = Pixel(10, 30);
    // Alt moves the whole selection from wherever the press is.
    page->MouseLDown(*cs, image, Qt::AltModifier, float(at.x()), float(at.y()));
    page->MouseMove(*cs, image, Qt::NoModifier, float(at.x() + 13), float(at.y() - 8));
    page->MouseLUp(*cs, image, Qt::NoModifier, float(at.x() + 13), float(at.y() - 8));
    ASSERT_EQ(cs->Count, 4) << "the drag moves the whole selection";

    const TDbl2D pole = XYOf(before->CP[0][0]);
    for (auto [i, r] : {std::pair{10, 30}, {10, 27}, {10, 24}, {20, 29}}) {
        const int k = 32 - r;
        SCOPED_TRACE(testing::Message() << i << " " << r);
        EXPECT_NEAR(cs->CP[i][r][1], before->CP[i][r][1] + 13.0 / 256, 1e-12) << "y to the right";
        EXPECT_NEAR(cs->CP[i][r][0], before->CP[i][r][0] - 8.0 / 256, 1e-12) << "x down";
        if (k == 3 || (i == 10 && k == 2)) {
            EXPECT_TRUE(BitIdentical(cs->CP[i][k], before->CP[i][k])) << "not following, or locked";
        } else {
            EXPECT_TRUE(BitIdentical(cs->CP[i][k], Carried(pole, before->CP[i][r], cs->CP[i][r], before->CP[i][k])));
        }
    }
    // The side wall of column 10 follows its point of the cap's first row.
    for (int j = 9; j <= 23; ++j)
        EXPECT_TRUE(BitIdentical(cs->CP[10][j], Carried(pole, before->CP[10][24], cs->CP[10][24], before->CP[10][j])))
            << j;
    EXPECT_TRUE(OthersKept(*cs, *before, [](int i, int j) { return (i == 10 && j != 2) || (i == 20 && j == 29); }));
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) ASSERT_EQ(cs->CP[i][j][2], before->CP[i][j][2]) << "no height changes";

    // Off the cap's first row, the rows follow the ring, the top band among them.
    page->SideUp(*cs);
    Refresh();
    Select({{6, 23}});
    *before = *cs;
    Move({0.02, 0.01});
    const TDbl2D C = RowZeroCentre(*cs);
    for (int j : {2, 20, 30})
        EXPECT_TRUE(BitIdentical(cs->CP[6][j], Carried(C, before->CP[6][23], cs->CP[6][23], before->CP[6][j]))) << j;
    EXPECT_TRUE(BitIdentical(cs->CP[6][3], before->CP[6][3]));
}

TEST_F(BrellowinFixture, APoleRowAsTheEditedRowCarriesNothingAndTheOtherPoleKeepsItsPlace) {
    Settings.FixedToAxis = false;
    for (int r : {32, 0}) {
        SCOPED_TRACE(r);
        Shape(SCTYPE_SPHERE);
        Edit(r);
        EXPECT_FALSE(page->isWeb);
        EXPECT_EQ(page->CrSideEnd, r);
        *before = *cs;
        // Both poles show at the pane centre; only the edited one is picked.
        const QPoint at = Pixel(0, r);
        ASSERT_EQ(at, Pixel(0, 32 - r));
        Drag(at, at + QPoint(20, 10));
        for (int i = 0; i < 33; ++i) {
            EXPECT_NEAR(cs->CP[i][r][0], before->CP[i][r][0] + 10.0 / 256, 1e-12) << i;
            EXPECT_NEAR(cs->CP[i][r][1], before->CP[i][r][1] + 20.0 / 256, 1e-12) << i;
            EXPECT_EQ(cs->CP[i][r][2], before->CP[i][r][2]) << i;
        }
        EXPECT_TRUE(OthersKept(*cs, *before, [&](int, int j) { return j == r; }));
    }
}

TEST_F(BrellowinFixture, SpacingIsOfferedForAWholeRingOrOneRunOfMoreThanTwoPoints) {
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    struct Case {
        const char* what;
        std::vector<int> columns;
        bool can;
    } cases[] = {
        {"two points", {3, 4}, false},
        {"three in a row", {3, 4, 5}, true},
        {"a run across the seam", {30, 31, 0, 1}, true},
        {"two runs", {3, 4, 5, 10, 11, 12}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SRPInit(cs->SP, 33, 33, false);
        for (int i : c.columns) cs->SP[i][16] = 1;
        // Points of a ring that is no part of the band do not count.
        for (int i = 0; i < 33; ++i) cs->SP[i][17] = 1;
        page->CheckAfter(*cs, true);
        EXPECT_EQ(page->BRELLOWINEQCan(*cs), c.can) << c.what;
        EXPECT_EQ(page->EditEQLineCan(*cs), c.can) << c.what;
        EXPECT_EQ(page->EditEQDistCan(*cs), c.can) << c.what;
        EXPECT_EQ(page->EditEQCurvesCan(*cs), c.can) << c.what;
    }
    SelectRing(16);
    EXPECT_TRUE(page->BRELLOWINEQCan(*cs)) << "the whole ring";

    // In web mode every row of the band counts.
    Shape(SCTYPE_SPHERE);
    Select({{3, 30}, {4, 30}, {5, 30}});
    EXPECT_TRUE(page->BRELLOWINEQCan(*cs));
    Select({{3, 10}, {4, 10}, {5, 10}});
    EXPECT_FALSE(page->BRELLOWINEQCan(*cs));
    *before = *cs;
    EXPECT_FALSE(page->EditEQDist(*cs));
    EXPECT_FALSE(page->EditEQLine(*cs));
    EXPECT_FALSE(page->EditEQCurves(*cs));
    EXPECT_TRUE(OthersKept(*cs, *before, [](int, int) { return false; })) << "nothing to space: nothing changes";
}

// Places ring point (i, j) at view radius r and view angle t (degrees).
void PutPolar(TScBRELLOWIN& page, TCS& s, int i, int j, double r, double t) {
    const double a = t * std::numbers::pi / 180;
    s.CP[i][j] = page.D2ToD3({r * std::cos(a), r * std::sin(a)}, s.CP[i][j]);
}

TEST_F(BrellowinFixture, EqualCurvesRunAboutTheAxisTheShorterWayAcrossTheCut) {
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    PutPolar(*page, *cs, 10, 16, 0.5, 170);
    PutPolar(*page, *cs, 11, 16, 0.3, 20);
    PutPolar(*page, *cs, 12, 16, 0.3, 40);
    PutPolar(*page, *cs, 13, 16, 0.3, 60);
    PutPolar(*page, *cs, 14, 16, 0.7, -170);
    cs->RP[11][16] = 1;
    Select({{10, 16}, {11, 16}, {12, 16}, {13, 16}, {14, 16}});
    *before = *cs;
    ASSERT_TRUE(page->EditEQCurves(*cs));
    // From 170 degrees through 180 to 190, the radius from 0.5 to 0.7.
    for (int k : {0, 2, 3}) {
        const TDbl2D d = page->D3ToD2(cs->CP[10 + k][16]);
        const double r = (0.5 * (4 - k) + 0.7 * k) / 4, t = (170 + 5 * k) * std::numbers::pi / 180;
        EXPECT_NEAR(d[0], r * std::cos(t), 1e-12) << k;
        EXPECT_NEAR(d[1], r * std::sin(t), 1e-12) << k;
    }
    EXPECT_NEAR(page->D3ToD2(cs->CP[12][16])[0], -0.6, 1e-12) << "through 180 degrees";
    EXPECT_TRUE(BitIdentical(cs->CP[11][16], before->CP[11][16])) << "locked, yet counted";
    EXPECT_TRUE(BitIdentical(cs->CP[14][16], before->CP[14][16]));
    for (int i = 0; i < 33; ++i) EXPECT_EQ(cs->CP[i][16][2], before->CP[i][16][2]) << i;
    EXPECT_TRUE(BitIdentical(cs->CP[32][16], cs->CP[0][16]));
}

TEST_F(BrellowinFixture, EqualDistanceRespacesPartOfARingAcrossTheSeam) {
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    // Columns 30, 31, 0, 1, 2 on one straight view line, bunched at its start.
    const double v[] = {-0.4, -0.35, -0.3, 0.1, 0.4};
    const int cols[] = {30, 31, 0, 1, 2};
    for (int k = 0; k < 5; ++k) cs->CP[cols[k]][16] = page->D2ToD3({0.5, v[k]}, cs->CP[cols[k]][16]);
    cs->CP[32][16] = cs->CP[0][16];
    cs->RP[1][16] = 1;
    Select({{30, 16}, {31, 16}, {0, 16}, {1, 16}, {2, 16}});
    *before = *cs;
    ASSERT_TRUE(page->EditEQDist(*cs));
    const double want[] = {-0.4, -0.2, 0, 0.1, 0.4};  // column 1 is locked but keeps its turn
    for (int k = 0; k < 5; ++k) {
        const TDbl2D d = page->D3ToD2(cs->CP[cols[k]][16]);
        EXPECT_NEAR(d[0], 0.5, 1e-12) << cols[k];
        EXPECT_NEAR(d[1], want[k], 1e-12) << cols[k];
        EXPECT_EQ(cs->CP[cols[k]][16][2], before->CP[cols[k]][16][2]);
    }
    EXPECT_TRUE(BitIdentical(cs->CP[32][16], cs->CP[0][16]));
    EXPECT_TRUE(BitIdentical(cs->CP[15][16], before->CP[15][16]));
}

TEST_F(BrellowinFixture, EqualLineMakesAWholeRingACircleAndARunStraight) {
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    for (int i = 0; i < 33; ++i) cs->CP[i][16][0] *= 0.5;  // an ellipse
    SelectRing(16);
    ASSERT_TRUE(page->EditEQLine(*cs));
    TDbl2D c{0, 0};
    for (int i = 0; i < 32; ++i) {
        const TDbl2D d = page->D3ToD2(cs->CP[i][16]);
        c[0] += d[0] / 32;
        c[1] += d[1] / 32;
    }
    const TDbl2D d0 = page->D3ToD2(cs->CP[0][16]);
    const double r = std::hypot(d0[0] - c[0], d0[1] - c[1]);
    EXPECT_GT(r, 0.3);
    for (int i = 0; i < 32; ++i) {
        const TDbl2D d = page->D3ToD2(cs->CP[i][16]);
        EXPECT_NEAR(std::hypot(d[0] - c[0], d[1] - c[1]), r, 1e-12) << i;
    }
    EXPECT_TRUE(BitIdentical(cs->CP[32][16], cs->CP[0][16]));

    // A run: the points between its ends evenly on the straight line, mirrored
    // by the symmetry mode onto their partners.
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    Settings.SymmetryMode = 1;
    Select({{2, 16}, {3, 16}, {4, 16}, {5, 16}});
    ASSERT_TRUE(page->EditEQLine(*cs));
    const TDbl2D A = page->D3ToD2(cs->CP[2][16]), B = page->D3ToD2(cs->CP[5][16]);
    for (int k : {1, 2}) {
        const TDbl2D d = page->D3ToD2(cs->CP[2 + k][16]), m = page->D3ToD2(cs->CP[30 - k][16]);
        for (int a = 0; a < 2; ++a) EXPECT_NEAR(d[a], A[a] + (B[a] - A[a]) * k / 3, 1e-12) << k;
        EXPECT_DOUBLE_EQ(m[0], -d[0]) << k;
        EXPECT_DOUBLE_EQ(m[1], d[1]) << k;
    }
}

TEST_F(BrellowinFixture, SymmetryRepeatsTheMovedPointOnItsPartnersUnlessTheyAreSelectedOrLocked) {
    // For column 3 of a 33-column ring: partner column and the view position
    // (U·(u, v), V·(u, v)) it takes.
    struct Partner {
        int column;
        int U[2], V[2];
    };
    struct Case {
        int mode;
        std::vector<Partner> partners;
    } cases[] = {
        {0, {}},
        {1, {{29, {-1, 0}, {0, 1}}}},
        {2, {{19, {-1, 0}, {0, -1}}}},
        {3, {{19, {-1, 0}, {0, -1}}, {13, {1, 0}, {0, -1}}, {29, {-1, 0}, {0, 1}}}},
        {4, {{11, {0, 1}, {-1, 0}}, {19, {-1, 0}, {0, -1}}, {27, {0, -1}, {1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Shape(SCTYPE_CYLINDER);
        Edit(16);
        Settings.SymmetryMode = c.mode;
        Select({{3, 16}});
        *before = *cs;
        Move({0.05, -0.1});
        const TDbl2D d = page->D3ToD2(cs->CP[3][16]);
        std::vector<int> moved{3};
        for (const Partner& p : c.partners) {
            const TDbl2D e = page->D3ToD2(cs->CP[p.column][16]);
            EXPECT_NEAR(e[0], p.U[0] * d[0] + p.U[1] * d[1], 1e-15) << p.column;
            EXPECT_NEAR(e[1], p.V[0] * d[0] + p.V[1] * d[1], 1e-15) << p.column;
            EXPECT_EQ(cs->CP[p.column][16][2], before->CP[p.column][16][2]);
            moved.push_back(p.column);
        }
        for (int i = 0; i < 33; ++i)
            if (std::find(moved.begin(), moved.end(), i) == moved.end() && i != 32) {
                EXPECT_TRUE(BitIdentical(cs->CP[i][16], before->CP[i][16])) << i;
            }
    }

    // A locked partner stays without keeping the others from being placed.
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    Settings.SymmetryMode = 3;
    cs->RP[29][16] = 1;
    Select({{3, 16}});
    *before = *cs;
    Move({0.05, -0.1});
    const TDbl2D d = page->D3ToD2(cs->CP[3][16]);
    EXPECT_TRUE(BitIdentical(cs->CP[29][16], before->CP[29][16]));
    EXPECT_NEAR(page->D3ToD2(cs->CP[19][16])[0], -d[0], 1e-15);
    EXPECT_NEAR(page->D3ToD2(cs->CP[13][16])[1], -d[1], 1e-15);

    // A selected partner moves by its own edit.
    Settings.SymmetryMode = 1;
    cs->RP[29][16] = 0;
    Select({{3, 16}, {29, 16}});
    *before = *cs;
    Move({0.05, -0.1});
    const TDbl2D own = page->D3ToD2(before->CP[29][16]), now = page->D3ToD2(cs->CP[29][16]);
    EXPECT_NEAR(now[0], own[0] + 0.05, 1e-15);
    EXPECT_NEAR(now[1], own[1] - 0.1, 1e-15);
}

TEST_F(BrellowinFixture, TwistKeepsEveryCoordinateInRangeAndRederivesNothing) {
    Settings.TwistDegreeF = 90;
    for (int dir : {1, -1}) {
        SCOPED_TRACE(dir);
        Shape(SCTYPE_CYLINDER);
        // Square rings reaching into the corners of the editable range: turned, the corners leave it.
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) {
                const double a = 2 * std::numbers::pi * i / 32, c = std::cos(a), s = std::sin(a);
                const double m = std::max(std::fabs(c), std::fabs(s));
                cs->CP[i][j][0] = 0.97 * c / m;
                cs->CP[i][j][1] = 0.97 * s / m;
            }
        Select({{4, 24}});
        *before = *cs;
        BrellowinTwist(*before, 8, 24, dir * 90.0);
        double far = 0;
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) far = std::max({far, before->CP[i][j][0], before->CP[i][j][1]});
        ASSERT_GT(far, 1) << "the turn alone leaves the range";
        page->CSEditAfter(*before, false);

        EXPECT_TRUE(page->EditTwist(*cs, dir));
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) {
                for (double v : cs->CP[i][j]) ASSERT_TRUE(v >= ClampMin && v <= ClampMax) << i << " " << j;
                ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
            }
        EXPECT_EQ(cs->Count, 1);
    }
}

TEST_F(BrellowinFixture, TorusSidesWrapAndTheSeamRowTakesItsTwinsMarkAfterTheDialog) {
    Shape(SCTYPE_TORUS);
    EXPECT_EQ(page->CrSide, 24);
    EXPECT_FALSE(page->isWeb);
    EXPECT_EQ(page->SideCaption(*cs), "40") << "rows are labelled from the top";
    page->CrSide = 31;
    page->SideDn(*cs);
    EXPECT_EQ(page->CrSide, 0);
    EXPECT_EQ(page->SideCaption(*cs), IntToMeshNo2(32, 33));
    page->SideUp(*cs);
    EXPECT_EQ(page->CrSide, 31);
    EXPECT_EQ(page->SideCaption(*cs), "01");

    std::vector<std::string> items;
    page->SidesItems(*cs, items);
    ASSERT_EQ(items.size(), 32u) << "one fewer on a torus";
    EXPECT_EQ(items.front(), "00");
    EXPECT_EQ(items.back(), "F1");

    EXPECT_TRUE(page->SidesXX(4));
    EXPECT_EQ(page->BRELLOWINCrs[3], crSelected);
    EXPECT_EQ(page->BRELLOWINCrs[4], crNone);
    EXPECT_TRUE(page->SideReverse());
    EXPECT_EQ(page->BRELLOWINCrs[4], crSelected);
    TCrIs buf{};
    page->SidesPush(buf, *cs);
    EXPECT_EQ(buf[0], page->BRELLOWINCrs[32]) << "entry 0 is the top row";
    EXPECT_EQ(buf[28], crSelected) << "entry 28 is row 4";
    buf.fill(crNone);
    buf[0] = crSelected;
    page->BRELLOWINCrs[7] = crCurrent;  // a state the dialog does not own stays
    page->SidesPop(buf, *cs);
    EXPECT_EQ(page->BRELLOWINCrs[32], crSelected);
    EXPECT_EQ(page->BRELLOWINCrs[0], crSelected) << "row 0 takes the mark of its twin";
    EXPECT_EQ(page->BRELLOWINCrs[4], crNone);
    EXPECT_EQ(page->BRELLOWINCrs[7], crCurrent);

    page->CrSide = 5;
    EXPECT_FALSE(page->SideisDn());
    page->SideMD();
    EXPECT_TRUE(page->SideisDn());
    EXPECT_TRUE(page->SideAllNone(crNone));
    EXPECT_FALSE(page->SideisDn());

    // A sphere lists every row, both poles among them.
    Shape(SCTYPE_SPHERE);
    items.clear();
    page->SidesItems(*cs, items);
    EXPECT_EQ(items.size(), 33u);
    page->CrSide = 32;
    page->SideDn(*cs);
    EXPECT_EQ(page->CrSide, 0);
}

TEST_F(BrellowinFixture, FolderWithANonFollowingEditedRingLeavesTheAnchors) {
    Shape(SCTYPE_CYLINDER);
    for (int i = 0; i < 33; ++i) {
        cs->CP[i][11][0] *= 0.5;
        cs->CP[i][11][1] *= 0.5;
    }
    // Two marked rows where the refit's segments start, so the refit keeps them.
    page->BRELLOWINCrs.fill(crNone);
    page->BRELLOWINCrs[11] = page->BRELLOWINCrs[21] = crSelected;
    Edit(16);
    CSBackup(*cs);
    *before = *cs;
    TCrIs marks = page->BRELLOWINCrs;
    BrellowinFolder(*before, marks);
    page->CSEditAfter(*before, false);

    EXPECT_TRUE(page->SidesFolder(*cs));
    EXPECT_FALSE(BitIdentical(cs->CP[3][16], cs->DP[3][16])) << "the edited ring is refitted";
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
    for (int j : {0, 11, 21, 32})
        for (int i = 0; i < 33; ++i) ASSERT_TRUE(BitIdentical(cs->CP[i][j], cs->DP[i][j])) << "anchor " << j;
    EXPECT_EQ(page->BRELLOWINCrs[0], crNone) << "the end rows keep their marks";
}

// Undo across a change of the grid size does not re-initialise the pages.
TEST_F(BrellowinFixture, AnEditedRowLeftOffTheGridByUndoReturnsToTheInitRow) {
    auto ubuf = std::make_unique<TUBuf>();
    UBufInit(*ubuf, *cs);
    Shape(SCTYPE_SPHERE, 33, 65);
    UBufSet(*ubuf, *cs);
    page->CrSide = 60;
    UBufUndo(*ubuf, *cs);
    ARSet(*cs);
    ASSERT_EQ(cs->CPMaxJ, 33);
    page->Setup(*cs);
    EXPECT_EQ(page->CrSide, 24);
    EXPECT_TRUE(page->isWeb);
    EXPECT_EQ(page->CrSideEnd, 32);
    page->CrIJSet(cs->CPMaxI, cs->CPMaxJ);
    EXPECT_EQ(CrsJ[24], crCurrent);
}

TEST_F(BrellowinFixture, PickingSeesOnlyTheBandFirstPointInBandOrderWins) {
    // Web mode: both poles lie at the pane centre; the band holds only the top one.
    bool b = false;
    ASSERT_TRUE(page->_CheckOne(*cs, false, 200, 200, b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(cs->SP[0][32]);
    EXPECT_FALSE(cs->SP[0][0]);
    // The side wall lies under the cap's first row: the band's point is picked.
    const QPoint p = Pixel(5, 16);
    ASSERT_EQ(p, Pixel(5, 24));
    ASSERT_TRUE(page->_CheckOne(*cs, true, float(p.x()), float(p.y()), b));
    EXPECT_TRUE(cs->SP[5][24]);
    EXPECT_FALSE(cs->SP[5][16]);
    EXPECT_TRUE(cs->SP[0][32]) << "Shift adds";

    // A rubber band over the whole pane takes the band and nothing else.
    EXPECT_TRUE(page->_CheckM0(*cs, 0, 0, 400, 400));
    page->_CheckM1(*cs, true, 0, 0, 400, 400);
    EXPECT_FALSE(page->_CheckM0(*cs, 0, 0, 400, 400));
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) ASSERT_EQ(cs->SP[i][j] != 0, j >= 24) << i << " " << j;

    // Ring mode: the ring alone.
    Edit(16);
    SRPInit(cs->SP, 33, 33, false);
    EXPECT_FALSE(page->CheckMode(*cs, 200, 200));
    EXPECT_TRUE(page->CheckMode(*cs, float(p.x()), float(p.y())));
    ASSERT_TRUE(page->_CheckOne(*cs, false, float(p.x()), float(p.y()), b));
    EXPECT_TRUE(cs->SP[5][16]);
    EXPECT_FALSE(cs->SP[5][24]);
}

TEST_F(BrellowinFixture, GridSnapAndTheStitchingRulesKeepToTheBand) {
    Settings.Grid = 8;  // steps of 1/16
    Refresh();
    const TDbl3D p{0.03125, 0.09375, 0.40625};  // 0.5, 1.5 and 6.5 steps
    cs->CP[3][26] = cs->CP[3][10] = cs->CP[4][26] = p;
    cs->SP[3][26] = cs->SP[3][10] = cs->SP[4][26] = 1;
    cs->RP[4][26] = 1;
    page->CSGridMod(*cs);
    EXPECT_EQ(cs->CP[3][26], (TDbl3D{0, 0.125, 0.375}));
    EXPECT_EQ(cs->CP[3][10], p) << "off the band";
    EXPECT_EQ(cs->CP[4][26], p) << "locked";

    // Sphere: the band's seam flags repeat column 0's; a chosen pole goes onto the axis.
    SRPInit(cs->SP, 33, 33, false);
    cs->SP[0][28] = cs->RP[0][28] = 1;
    cs->SP[0][10] = 1;
    cs->SP[0][32] = 1;
    cs->CP[0][32] = {0.1, 0.2, 0.5};
    page->CSModScType(*cs);
    EXPECT_TRUE(cs->SP[32][28]);
    EXPECT_TRUE(cs->RP[32][28]);
    EXPECT_FALSE(cs->SP[32][10]);
    EXPECT_EQ(cs->CP[0][32], (TDbl3D{0, 0, 0.5}));
    Settings.FixedToAxis = false;
    cs->CP[0][32] = {0.1, 0.2, 0.5};
    page->CSModScType(*cs);
    EXPECT_EQ(cs->CP[0][32], (TDbl3D{0.1, 0.2, 0.5}));

    // Torus: the edited ring's seam, and the last row repeating row 0.
    Shape(SCTYPE_TORUS);
    Edit(5);
    cs->SP[0][5] = 1;
    cs->SP[7][0] = cs->RP[9][0] = 1;
    cs->SP[0][6] = 1;
    page->CSModScType(*cs);
    EXPECT_TRUE(cs->SP[32][5]);
    EXPECT_FALSE(cs->SP[32][6]);
    EXPECT_TRUE(cs->SP[7][32]);
    EXPECT_TRUE(cs->RP[9][32]);
}

TEST_F(BrellowinFixture, SmoothingMagnetAndRangeToolsChangeTheBandOnly) {
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    page->BRELLOWINCrs[10] = crNone;
    cs->CP[8][16][1] = 0.95;  // a bump on the ring
    cs->CP[8][10][1] = 0.95;  // and one on a row that does not follow
    for (int i = 0; i < 33; ++i) cs->SP[i][16] = cs->SP[i][10] = 1;
    CSGetCount(*cs);
    CSBackup(*cs);
    *before = *cs;
    EXPECT_TRUE(page->EditSmooth(*cs, 0));
    EXPECT_LT(cs->CP[8][16][1], 0.95);
    EXPECT_TRUE(BitIdentical(cs->CP[8][10], before->CP[8][10])) << "selected, but no part of the band";
    const TDbl2D C = RowZeroCentre(*cs);
    EXPECT_TRUE(BitIdentical(cs->CP[8][20], Carried(C, before->CP[8][16], cs->CP[8][16], before->CP[8][20])));

    // The magnet puts the band's selection on the pivot at its own heights.
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    Select({{3, 16}, {5, 16}, {7, 16}, {5, 20}});
    cs->RP[7][16] = 1;
    cs->R0.rp = {0.2, -0.1};
    *before = *cs;
    EXPECT_TRUE(page->EditMagnet(*cs));
    for (int i : {3, 5}) {
        EXPECT_EQ(page->D3ToD2(cs->CP[i][16]), (TDbl2D{0.2, -0.1})) << i;
        EXPECT_EQ(cs->CP[i][16][2], before->CP[i][16][2]);
    }
    EXPECT_TRUE(BitIdentical(cs->CP[7][16], before->CP[7][16]));
    EXPECT_TRUE(
        BitIdentical(cs->CP[5][20], Carried(RowZeroCentre(*cs), before->CP[5][16], cs->CP[5][16], before->CP[5][20])))
        << "off the band it only follows";

    // A range-box scale moves the band's selected, unlocked points.
    Shape(SCTYPE_CYLINDER);
    Edit(16);
    Select({{3, 16}, {5, 16}, {7, 16}, {5, 20}});
    cs->RP[7][16] = 1;
    *before = *cs;
    page->RgModify2(*cs, cs->R0.r11, {cs->R0.r11[0] + 0.25, cs->R0.r11[1]}, FTransARB, RTransA);
    EXPECT_FALSE(BitIdentical(cs->CP[5][16], before->CP[5][16]));
    EXPECT_TRUE(BitIdentical(cs->CP[7][16], before->CP[7][16]));
    EXPECT_TRUE(
        BitIdentical(cs->CP[5][20], Carried(RowZeroCentre(*cs), before->CP[5][16], cs->CP[5][16], before->CP[5][20])));
}

// Hand-worked Catmull-Clark refinement along a ring: the values v of the net's
// columns (one step) or of the 5 x 5 spread net's columns (two steps) give the
// points at column offsets 1 - L .. L - 1 by the column's edge mask (1, 1)/2 and
// vertex mask (1, 6, 1)/8 in turn. Points are x, y pairs.
struct TRingPoints {
    static TDbl2D Mix(double a, const TDbl2D& p, double b, const TDbl2D& q) {
        return {a * p[0] + b * q[0], a * p[1] + b * q[1]};
    }
    static TDbl2D Along(double r, int i) {
        const double t = 2 * std::numbers::pi * i / 32;
        return {r * std::cos(t), r * std::sin(t)};
    }
    static std::vector<TDbl2D> Refined(const std::vector<TDbl2D>& v) {
        std::vector<TDbl2D> out;
        for (size_t g = 0; g + 1 < v.size(); ++g) {
            if (g > 0) {
                const TDbl2D side = Mix(1, v[g - 1], 1, v[g + 1]);
                out.push_back(Mix(1.0 / 8, side, 6.0 / 8, v[g]));
            }
            out.push_back(Mix(0.5, v[g], 0.5, v[g + 1]));
        }
        return out;
    }
};

// Rearrange Type 3, ring mode on the sphere's middle ring (radius 0.75): ring
// point 8 dragged 0.125 outwards. The ring is refined around it from the grid
// as dragged (its rows above and below still on radius 0.75), carried to the
// followers, and then the whole grid is refined around the selected point from
// the net this left: on the ring's column every row now has the radius A of the
// ring point, the columns L away keep 0.75. Heights stay: they are even in the
// rows.
TEST_F(BrellowinFixture, SubdivisionRefinesTheRingThenTheWholeGrid) {
    Settings.RearrangeType = 3;
    for (int L : {2, 4}) {
        SCOPED_TRACE(L);
        Settings.EditLevel = L;
        Shape(SCTYPE_SPHERE);
        Edit(16);
        Select({{8, 16}});
        *before = *cs;
        Move({0.125, 0});

        using R = TRingPoints;
        const TDbl2D lo = R::Along(0.75, 8 - L), hi = R::Along(0.75, 8 + L);
        std::vector<TDbl2D> ring;
        if (L == 2) {
            // The rows' vertex mask on each column: 0.75 beside, and
            // (0.75 + 6 * 0.875 + 0.75) / 8 on column 8.
            ring = R::Refined({lo, R::Along((0.75 + 6 * 0.875 + 0.75) / 8, 8), hi});
        } else {
            // Spread net: the rows' vertex mask over G rows 1..3 gives, per G
            // column, (P[a,-1] + 14 P[a,0] + P[a,1]) / 16 on the net's columns
            // and (8 P[0,0] + P[a,-1] + 6 P[a,0] + P[a,1]) / 16 between them.
            const TDbl2D centre = R::Along(0.875, 8);
            ring = R::Refined({lo, R::Mix(0.5, centre, 0.5, lo), R::Along((0.75 + 14 * 0.875 + 0.75) / 16, 8),
                               R::Mix(0.5, centre, 0.5, hi), hi});
        }
        const double A = std::hypot(ring[L - 1][0], ring[L - 1][1]);
        const TDbl2D a = R::Along(A, 8);
        const std::vector<TDbl2D> whole =
            L == 2 ? R::Refined({lo, a, hi})
                   : R::Refined({lo, R::Mix(0.5, a, 0.5, lo), a, R::Mix(0.5, a, 0.5, hi), hi});
        for (int di = 1 - L; di < L; ++di) {
            const int i = 8 + di;
            for (int dj = 1 - L; dj < L; ++dj) {
                const TDbl3D& p = cs->CP[i][16 + dj];
                EXPECT_NEAR(p[0], whole[di + L - 1][0], 1e-12) << i << " " << 16 + dj;
                EXPECT_NEAR(p[1], whole[di + L - 1][1], 1e-12) << i << " " << 16 + dj;
                EXPECT_EQ(p[2], before->CP[i][16 + dj][2]) << i << " " << 16 + dj;
            }
            // A row beyond the whole-grid refinement was carried from the ring's own.
            const TDbl3D& f = cs->CP[i][16 - L - 1];
            EXPECT_NEAR(f[0], ring[di + L - 1][0], 1e-12) << i;
            EXPECT_NEAR(f[1], ring[di + L - 1][1], 1e-12) << i;
        }
        for (int i : {8 - L, 8 + L})
            for (int j = 0; j < 33; ++j) EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
    }
}

// The same on a torus ring (row 8, radius 0.6 at height -0.3, edit level 2):
// its rows 6 and 10 lie at radii 0.6 -+ 0.3 sin t and height -0.3 cos t
// (t = pi/8), so the ring's refinement lowers the ring to (2 (-0.3 cos t) +
// 6 (-0.3)) / 8, the followers scale by their own radius, and the whole-grid
// refinement then mixes the columns' heights as well.
TEST_F(BrellowinFixture, SubdivisionOnATorusRingMovesItsHeightToo) {
    using R = TRingPoints;
    const double pi = std::numbers::pi, c = std::cos(pi / 8), s = std::sin(pi / 8);
    Settings.RearrangeType = 3;
    Settings.EditLevel = 2;
    Shape(SCTYPE_TORUS);
    Edit(8);
    Select({{8, 8}});
    *before = *cs;
    Move({0.125, 0});

    const double rho[3] = {0.6 - 0.3 * s, 0.6, 0.6 + 0.3 * s}, z[3] = {-0.3 * c, -0.3, -0.3 * c};
    // The ring: the rows' vertex mask gives 0.6 beside and (1.2 + 6 * 0.725) / 8
    // on column 8; every column's height becomes zv.
    const std::vector<TDbl2D> ring =
        R::Refined({R::Along(0.6, 6), R::Along((rho[0] + 6 * 0.725 + rho[2]) / 8, 8), R::Along(0.6, 10)});
    const double zv = (2 * z[0] + 6 * z[1]) / 8;
    const double A = std::hypot(ring[1][0], ring[1][1]);
    // A follower row beyond the whole-grid refinement: scaled by its radius.
    const double r11 = 0.6 - 0.3 * std::cos(2 * pi * 11 / 32);
    for (int i : {7, 8, 9}) {
        EXPECT_NEAR(cs->CP[i][11][0], ring[i - 7][0] * r11 / 0.6, 1e-12) << i;
        EXPECT_NEAR(cs->CP[i][11][1], ring[i - 7][1] * r11 / 0.6, 1e-12) << i;
        EXPECT_EQ(cs->CP[i][11][2], before->CP[i][11][2]) << i;
    }
    // The whole grid around (8, 8): column 8 holds A scaled by each row's
    // radius, with height zv on row 8; columns 6 and 10 are as made. The
    // column's vertex mask per row, then the rows' masks.
    double x[3], zc[3];
    for (int b = 0; b < 3; ++b) {
        const double mid = rho[b] / 0.6 * A, midZ = b == 1 ? zv : z[b];
        x[b] = (2 * rho[b] * c + 6 * mid) / 8;
        zc[b] = (2 * z[b] + 6 * midZ) / 8;
    }
    const double wantR[3] = {(x[0] + x[1]) / 2, (x[0] + 6 * x[1] + x[2]) / 8, (x[1] + x[2]) / 2};
    const double wantZ[3] = {(zc[0] + zc[1]) / 2, (zc[0] + 6 * zc[1] + zc[2]) / 8, (zc[1] + zc[2]) / 2};
    for (int m = -1; m <= 1; ++m) {
        const TDbl3D& p = cs->CP[8][8 + m];
        EXPECT_NEAR(std::hypot(p[0], p[1]), wantR[m + 1], 1e-12) << m;
        EXPECT_NEAR(p[0], 0, 1e-12) << m;
        EXPECT_NEAR(p[2], wantZ[m + 1], 1e-12) << m;
    }
    for (int i : {6, 10})
        for (int j = 0; j < 33; ++j) EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
}

// The in-between points of the edited ring, or of the band's rows, by rule.
TEST_F(BrellowinFixture, InBetweenPointsFollowTheRearrangeRule) {
    Settings.EditLevel = 2;
    for (int rule : {1, 2, 3}) {
        SCOPED_TRACE(rule);
        Settings.RearrangeType = rule;
        Shape(SCTYPE_CYLINDER);
        Edit(16);
        Select({{8, 16}});
        *before = *cs;
        Move({0.1, 0.05});
        const auto& r = cs->CP;
        if (rule == 1) {
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(r[7][16][k], (r[6][16][k] + r[8][16][k]) / 2, 1e-12);
        } else if (rule == 2) {
            EXPECT_TRUE(BitIdentical(r[7][16], r[6][16]));
            EXPECT_TRUE(BitIdentical(r[9][16], r[8][16]));
        } else {
            EXPECT_FALSE(BitIdentical(r[7][16], before->CP[7][16]));
            continue;  // worked out on its own below
        }
        // The followers take the ring's change and nothing else.
        const TDbl2D C = RowZeroCentre(*cs);
        for (int i : {7, 8, 9})
            for (int j : {14, 15, 17, 18})
                EXPECT_TRUE(BitIdentical(r[i][j], Carried(C, before->CP[i][16], r[i][16], before->CP[i][j])))
                    << i << " " << j;
    }

    // Web mode: the rows between the band's editable rows.
    for (int rule : {1, 2, 3}) {
        SCOPED_TRACE(rule);
        Settings.RearrangeType = rule;
        Shape(SCTYPE_SPHERE);
        Select({{8, 30}});
        *before = *cs;
        Move({0.1, 0.05});
        const auto& r = cs->CP;
        for (int i : {7, 8, 9}) {
            if (rule == 1) {
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(r[i][31][k], (r[i][30][k] + r[i][32][k]) / 2, 1e-12) << i;
                    EXPECT_NEAR(r[i][29][k], (r[i][28][k] + r[i][30][k]) / 2, 1e-12) << i;
                }
            } else if (rule == 2) {
                EXPECT_TRUE(BitIdentical(r[i][31], r[i][30])) << i;
                EXPECT_TRUE(BitIdentical(r[i][29], r[i][28])) << i;
            }
        }
        if (rule == 3) {
            EXPECT_FALSE(BitIdentical(r[8][31], before->CP[8][31]));
        }
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) ASSERT_EQ(r[i][j][2], before->CP[i][j][2]) << "heights stay";
    }
}

TEST_F(BrellowinFixture, DrawingShowsTheWebOrTheRingAndTheBandsPoints) {
    struct Case {
        int side, viewLevel;
        int lines, markers;
    } cases[] = {
        {24, 1, 33 * 8 + 9 * 32, 9 * 33},  // 33 spokes of 8 steps, 9 rings of 32
        {24, 4, 9 * 2 + 3 * 8, 9 * 33},    // every 4th column and row
        {16, 1, 32, 33},
        {16, 4, 8, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.viewLevel);
        Settings.ViewLevel = c.viewLevel;
        Edit(c.side);
        TRecordCanvas canvas;
        page->D2DCtrlDisp(*cs, canvas);
        EXPECT_EQ(canvas.Count(TOpKind::Line), c.lines);
        EXPECT_EQ(canvas.Count(TOpKind::Rect) + canvas.Count(TOpKind::Ellipse), c.markers);
    }
    Settings.ViewLevel = 1;
    Edit(24);
    TRecordCanvas canvas;
    page->D2DCtrlDisp(*cs, canvas);
    EXPECT_EQ(canvas.Ops[0].Color, CPPenColor(0, 33, 0)) << "a spoke in its column's colour";
    EXPECT_EQ(canvas.Ops[0].Points[0], page->D3ToF2(cs->CP[0][32]));
    EXPECT_EQ(canvas.Ops[33 * 8].Color, CPPenColor(32, 33, 1)) << "then the rings in their rows' colours";

    image.Bitmap = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    page->MainDisp(*cs, image);
    EXPECT_NE(image.Bitmap.pixel(Pixel(3, 24)), 0xFFFFFFFFu);
}

TEST_F(BrellowinFixture, CrIJSetPublishesTheFollowersAndTheEditedRow) {
    page->BRELLOWINCrs[5] = crNone;
    CrsI.fill(crNone);
    page->CrIJSet(33, 33);
    EXPECT_EQ(CrsJ[5], crNone);
    EXPECT_EQ(CrsJ[24], crCurrent);
    EXPECT_EQ(CrsJ[25], crSelected);
    EXPECT_EQ(CrsI[7], crSelected);
}

}  // namespace
}  // namespace quorin::test
