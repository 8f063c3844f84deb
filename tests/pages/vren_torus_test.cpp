/*
 * Checks the torus VREN page, where the outlines are the inner and outer rims, rows of cs->CP, and
 * each column is a tube section rebuilt from its two rim points. Column 32 and row 32 repeat
 * column 0 and row 0, so edits must keep the seam exact and picking must skip it. The tests turn
 * the side round the tube, drag rim points under the similarity, chamfer and profile rules, and
 * repeat drags through the symmetry modes. Others respace rims and runs, squeeze a section to a
 * point, follow in-between columns and count the drawn items. ArcAt gives the arc length at which
 * a point lies on a polyline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "BendFixture.h"
#include "PolylineCheck.h"
#include "RecordCanvas.h"

namespace quorin::test {
namespace {

// The difference of two angles folded into -pi..pi.
double AngleDiff(double a, double b) { return std::remainder(a - b, 2 * std::numbers::pi); }

TEST_F(VrenTorusFixture, ProgramPageIsSetUpAtLoadAndStartsFromAbove) {
    ASSERT_NE(ScVRENTorus, nullptr);
    EXPECT_TRUE(ScVRENTorus->Disp);
    EXPECT_EQ(page->CModeIndex, 5);
    EXPECT_EQ(page->CrSide, 0);
    // The outlines are the inner and the outer rim, rows 0 and 16.
    EXPECT_EQ(page->CrSides[0], 0);
    EXPECT_EQ(page->CrSides[1], 16);
    // Row 32 repeats row 0 round the tube, so it carries the outline 0 mark as well; no column is
    // marked.
    for (int k = 0; k < CPGridMax; ++k) {
        EXPECT_EQ(CrsI[k], crNone) << k;
        EXPECT_EQ(CrsJ[k], k == 0 || k == 32 ? crSide0 : k == 16 ? crSide1 : crNone) << k;
    }
}

TEST_F(VrenTorusFixture, SidesTurnAroundTheTubeAndTheViewFollows) {
    const struct {
        int side, view, s1;
        const char* caption;
    } up[] = {{8, 1, 24, "40"}, {16, 2, 0, "80"}, {24, 4, 8, "C0"}, {0, 5, 16, "00"}};
    // Each SideUp moves outline 0 a quarter round the tube (8 rows), and outline 1 stays half a
    // turn away: side 24 gives (24 + 16) mod 32 = 8. The view runs 1, 2, 4 and back to 5.
    for (const auto& s : up) {
        page->SideUp(*cs);
        Refresh();
        EXPECT_EQ(page->CrSide, s.side);
        EXPECT_EQ(page->CModeIndex, s.view);
        EXPECT_EQ(page->CrSides[1], s.s1);
        EXPECT_EQ(page->SideCaption(*cs), s.caption);
    }
    // From side 0, SideDn wraps to 24 with view 4.
    page->SideDn(*cs);
    EXPECT_EQ(page->CrSide, 24);
    EXPECT_EQ(page->CModeIndex, 4);
}

TEST_F(VrenTorusFixture, NormalCarriesTheTubeSectionBySimilarity) {
    Select({{0, 16}});
    Move({0.0625, 0});
    // The old rims of column 0 sit at x 0.3 and 0.9, width 0.6 about centre 0.6. Dragging the
    // outer rim to 0.9625 gives width 0.6625 and midpoint 0.63125, and each point is scaled by k
    // about the old centre and set about the new one.
    const double k = 0.6625 / 0.6;
    for (int j = 0; j < 33; ++j) {
        SCOPED_TRACE(j);
        const TDbl3D& p = before->CP[0][j];
        EXPECT_NEAR(cs->CP[0][j][0], 0.63125 + k * (p[0] - 0.6), 1e-12);
        EXPECT_NEAR(cs->CP[0][j][1], 0, 1e-12);
        EXPECT_NEAR(cs->CP[0][j][2], k * p[2], 1e-12);
    }
    // Only section 0 is rebuilt.
    for (int i = 1; i < 32; ++i) EXPECT_TRUE(SameSection(i)) << i;
    EXPECT_TRUE(BitIdentical(cs->CP[32][5], cs->CP[0][5])) << "the seam column repeats column 0";
}

TEST_F(VrenTorusFixture, ChamferAndProfilesWrapAroundTheTubeFromOutlineZero) {
    const double c = 0.05;
    VrenType = 1;
    Select({{4, 16}});
    Move({0.0625, 0});
    // P0 is row 0 (outline 0) and P1 is row 16 after the drag on column 4.
    const TDbl3D P0 = cs->CP[4][0], P1 = cs->CP[4][16];
    // (row, t, profile height): the depth is the height negated.
    const struct {
        int j;
        double t, z;
    } points[] = {{0, 1, 0}, {3, 1, 1 - c}, {5, 1 - c / 2, 1}, {16, 0, 0}, {19, 0, c - 1}, {21, c / 2, -1}, {32, 1, 0}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.j);
        // x and y are blended by t, since from above the depth is z.
        for (int m : {0, 1}) EXPECT_NEAR(cs->CP[4][p.j][m], p.t * P0[m] + (1 - p.t) * P1[m], 1e-12);
        EXPECT_NEAR(cs->CP[4][p.j][2], std::clamp(-p.z, ClampMin, ClampMax), 1e-12);
    }

    // A profile from the other side: outline 0 is row 16 there.
    VrenType = 3;
    Shape(SCTYPE_TORUS);
    // Two SideUps give side 16, so outline 0 is row 16 and the dragged row 0 is outline 1.
    page->SideUp(*cs);
    page->SideUp(*cs);
    Refresh();
    ASSERT_EQ(page->CrSides[0], 16);
    Select({{4, 0}});
    Move({0.0625, 0.0625});
    TDbl2DAry profile;
    DormisArGetA(3, 33, profile);
    const TDbl3D A = cs->CP[4][16], B = cs->CP[4][0];
    // pz, the view's depth sign, multiplies the profile height.
    const double pz = page->CMode.p[2];
    for (int k = 0; k < 32; ++k) {
        // k runs from outline 0 at row 16 round to row 15; k = 16 gives row 0.
        const int j = (16 + k) % 32;
        const auto [x, y] = profile[k];
        for (int m : {0, 1}) EXPECT_NEAR(cs->CP[4][j][m], (1 - x) * A[m] + x * B[m], 1e-12) << k;
        EXPECT_NEAR(cs->CP[4][j][2], std::clamp(pz * y, ClampMin, ClampMax), 1e-12) << k;
    }
    EXPECT_TRUE(BitIdentical(cs->CP[4][32], cs->CP[4][0]));
}

// The partners of a dragged rim point land on the ring in every view: the
// same distance from the ring's axis and the same height, at the mirrored or
// turned angle; a selected partner moves by its own drag, a locked one stays.
// (The sections then follow their outline points by the view's rule.)
TEST_F(VrenTorusFixture, SymmetryRepeatsTheDragAroundTheRingInEveryView) {
    struct Partner {
        int column;
        double (*angle)(double phi);
    };
    // The partners of column 3 by mode: mode 1 mirrors to 13 (16 - 3), mode 2 turns half way to
    // 19, and mode 3 mirrors both ways (19, 29, 13). Mode 4 turns by quarters (11, 19, 27), and
    // mode 0 has none.
    const std::vector<Partner> modes[5] = {
        {},
        {{13, [](double f) { return std::numbers::pi - f; }}},
        {{19, [](double f) { return f + std::numbers::pi; }}},
        {{19, [](double f) { return f + std::numbers::pi; }},
         {29, [](double f) { return -f; }},
         {13, [](double f) { return std::numbers::pi - f; }}},
        {{11, [](double f) { return f + std::numbers::pi / 2; }},
         {19, [](double f) { return f + std::numbers::pi; }},
         {27, [](double f) { return f + 3 * std::numbers::pi / 2; }}},
    };
    // Every mode is tried in views 5, 2, 0 and 1, so the rule must hold whatever the view.
    for (int view : {5, 2, 0, 1})
        for (int mode = 1; mode <= 4; ++mode) {
            SCOPED_TRACE(testing::Message() << "view " << view << " mode " << mode);
            Shape(SCTYPE_TORUS);
            page->CModeSet(view);
            Refresh();
            Settings.SymmetryMode = mode;
            Select({{3, 0}});
            page->EditMove(*cs, {0.05, -0.04});
            const TDbl3D m = cs->CP[3][0];
            ASSERT_FALSE(BitIdentical(m, before->CP[3][0]));
            // r and phi are the dragged point's distance from the z axis and its angle about it.
            // Each partner must match r, z and its mapped angle up to a full turn.
            const double r = std::hypot(m[0], m[1]), phi = std::atan2(m[1], m[0]);
            for (const Partner& p : modes[mode]) {
                const TDbl3D& q = cs->CP[p.column][0];
                EXPECT_NEAR(std::hypot(q[0], q[1]), r, 1e-12) << p.column;
                EXPECT_NEAR(AngleDiff(std::atan2(q[1], q[0]), p.angle(phi)), 0, 1e-12) << p.column;
                EXPECT_NEAR(q[2], m[2], 1e-12) << p.column;
            }
        }

    // From above with four turns: a selected partner and a locked one.
    Shape(SCTYPE_TORUS);
    Settings.SymmetryMode = 4;
    cs->RP[27][0] = 1;
    // (19, 0) is a mode 4 partner that is also selected, and (27, 0) is a locked partner.
    Select({{3, 0}, {19, 0}});
    Move({0.05, -0.04});
    EXPECT_NEAR(cs->CP[19][0][0], before->CP[19][0][0] + 0.05, 1e-12) << "its own drag";
    // From above, the drag's -0.04 in view y becomes +0.04 in y.
    EXPECT_NEAR(cs->CP[19][0][1], before->CP[19][0][1] + 0.04, 1e-12);
    EXPECT_TRUE(BitIdentical(cs->CP[27][0], before->CP[27][0]));
    EXPECT_FALSE(SameSection(11)) << "the partner's section follows";
    EXPECT_TRUE(SameSection(27));

    // With symmetry off, only section 3 may change.
    Settings.SymmetryMode = 0;
    Shape(SCTYPE_TORUS);
    Select({{3, 0}});
    Move({0.05, -0.04});
    for (int i = 0; i < 32; ++i) {
        if (i != 3) {
            EXPECT_TRUE(SameSection(i)) << i;
        }
    }
}

TEST_F(VrenTorusFixture, AWholeRimBecomesACircleOrEvenlySpaced) {
    for (bool line : {true, false}) {
        SCOPED_TRACE(line ? "equal intervals" : "equal distance");
        Shape(SCTYPE_TORUS);
        for (int i = 0; i < 32; ++i) {
            // Each rim point is pushed out by a factor from 1 up to 1.28, so the rim is neither
            // round nor evenly spaced.
            const double f = 1 + 0.1 * (i % 3) + 0.02 * (i % 5);
            cs->CP[i][0][0] *= f;
            cs->CP[i][0][1] *= f;
            cs->CP[i][32] = cs->CP[i][0];
        }
        cs->CP[32][0] = cs->CP[32][32] = cs->CP[0][0];
        CSBackup(*cs);
        SRPInit(cs->SP, 33, 33, false);
        // The whole rim row 0 is selected, seam included, and CheckAfter is applied; then before
        // is reset to hold this starting grid.
        for (int i = 0; i < 33; ++i) cs->SP[i][0] = 1;
        page->CheckAfter(*cs, true);
        CSBackup(*cs);
        *before = *cs;
        ASSERT_TRUE(page->EditEQLineCan(*cs));
        ASSERT_TRUE(page->EditEQDistCan(*cs));
        EXPECT_TRUE(line ? page->EditEQLine(*cs) : page->EditEQDist(*cs));
        std::vector<TDbl2D> v, old;
        for (int i = 0; i <= 32; ++i) {
            v.push_back(page->D3ToD2(cs->CP[i][0]));
            old.push_back(page->D3ToD2(before->CP[i][0]));
        }
        if (line) {
            TDbl2D c{0, 0};
            // The centre is the mean of the 32 projected points without the seam, and each point
            // must lie at one radius from it.
            for (int i = 0; i < 32; ++i) c = {c[0] + v[i][0] / 32, c[1] + v[i][1] / 32};
            const double r = std::hypot(v[0][0] - c[0], v[0][1] - c[1]);
            for (int i = 0; i < 32; ++i) EXPECT_NEAR(std::hypot(v[i][0] - c[0], v[i][1] - c[1]), r, 1e-12) << i;
        } else {
            // Evenly along the old ring, which the seam closes.
            double total = 0;
            for (int i = 1; i <= 32; ++i) total += std::hypot(old[i][0] - old[i - 1][0], old[i][1] - old[i - 1][1]);
            const double step = total / 32;
            // Point i must sit i steps along the old closed rim, each step a 32nd of its length.
            for (int i = 0; i < 32; ++i) EXPECT_NEAR(ArcAt(old, 0, 32, v[i], 1e-9), i * step, 1e-9) << i;
            EXPECT_TRUE(BitIdentical(cs->CP[0][0], before->CP[0][0])) << "column 0 stays";
        }
        for (int i = 0; i < 32; ++i) EXPECT_NEAR(cs->CP[i][0][2], 0, 1e-15) << "the depth stays";
    }
}

TEST_F(VrenTorusFixture, ARunIsSpacedOnItsChordAndTwoRunsAreRefused) {
    cs->CP[4][0][0] += 0.05;
    CSBackup(*cs);
    // Two runs of three, columns 2 to 4 and 10 to 12, are refused together.
    Select({{2, 0}, {3, 0}, {4, 0}, {10, 0}, {11, 0}, {12, 0}});
    EXPECT_FALSE(page->EditEQLineCan(*cs));
    EXPECT_FALSE(page->EditEQDistCan(*cs));
    EXPECT_FALSE(page->EditEQLine(*cs));
    EXPECT_FALSE(page->EditEQDist(*cs));
    EXPECT_TRUE(SameGrid(cs->CP, before->CP));

    // Across the seam: columns 30, 31, 0, 1, 2.
    cs->CP[31][0][0] += 0.05;
    CSBackup(*cs);
    Select({{30, 0}, {31, 0}, {0, 0}, {1, 0}, {2, 0}});
    cs->RP[1][0] = 1;
    ASSERT_TRUE(page->EditEQLineCan(*cs));
    EXPECT_TRUE(page->EditEQLine(*cs));
    // Columns 30 and 2 are the fixed ends; the k-th point lies k quarters along their chord, so
    // column 0 at k = 2 lies half way.
    const TDbl3D a = before->CP[30][0], b = before->CP[2][0];
    const int order[] = {30, 31, 0, 1, 2};
    for (int k = 1; k < 4; ++k) {
        const int i = order[k];
        if (i == 1) {
            EXPECT_TRUE(BitIdentical(cs->CP[i][0], before->CP[i][0])) << "locked";
            continue;
        }
        for (int m : {0, 1}) EXPECT_NEAR(cs->CP[i][0][m], a[m] + (b[m] - a[m]) * k / 4, 1e-12) << i;
    }
    EXPECT_TRUE(BitIdentical(cs->CP[32][0], cs->CP[0][0]));
}

// A tube section squeezed to a point: its points open onto a circle by their
// place around the tube, never all onto one point.
TEST_F(VrenTorusFixture, ASqueezedSectionOpensOntoACircleByRow) {
    // Column 4 is squeezed onto Q, at radius 0.5 and at column 4's angle.
    const double t4 = 2 * std::numbers::pi * 4 / 32;
    const TDbl3D Q{0.5 * std::cos(t4), 0.5 * std::sin(t4), 0};
    for (int j = 0; j < 33; ++j) cs->CP[4][j] = Q;
    CSBackup(*cs);
    Select({{4, 16}});
    Move({0.1, 0});
    const TDbl3D n1{Q[0] + 0.1, Q[1], 0};
    const TDbl3D c{(Q[0] + n1[0]) / 2, Q[1], 0};
    // The drag of 0.1 in x gives a new width of 0.1, so the circle has radius 0.1 about the
    // midpoint, and a = atan2(0, -0.1) = pi.
    const double a = std::atan2(Q[1] - n1[1], Q[0] - n1[0]);
    std::vector<TDbl3D> seen;
    for (int j = 0; j < 32; ++j) {
        SCOPED_TRACE(j);
        const TDbl3D& p = cs->CP[4][j];
        // Row j sits at angle a + 2 pi j / 32 round the circle.
        const double t = 2 * std::numbers::pi * j / 32;
        EXPECT_NEAR(p[0], c[0] + 0.1 * std::cos(a + t), 1e-12);
        EXPECT_NEAR(p[1], c[1] + 0.1 * std::sin(a + t), 1e-12);
        EXPECT_NEAR(p[2], 0, 1e-12);
        // No two of the 32 points may coincide.
        for (const TDbl3D& q : seen) EXPECT_GT(Dist3(p, q), 1e-3);
        seen.push_back(p);
    }
}

TEST_F(VrenTorusFixture, InBetweenColumnsFollowAMovedEditablePoint) {
    Settings.EditLevel = 4;
    Settings.RearrangeType = 1;
    // Columns 5 to 7 are moved off their line so that any re-interpolation of them shows.
    for (int i = 5; i < 8; ++i) cs->CP[i][0][0] += 0.01;
    CSBackup(*cs);
    // Selected but locked: it does not move, so nothing follows it.
    cs->RP[8][0] = 1;
    Select({{8, 0}});
    Move({0.05, 0});
    EXPECT_TRUE(SameGrid(cs->CP, before->CP));

    cs->RP[8][0] = 0;
    // Unlocked, the same drag moves column 8, and columns 5 to 11 follow editable columns 4, 8 and
    // 12; column 10 sits at t = 0.5 between 8 and 12.
    Move({0.05, 0});
    for (int i = 5; i < 12; ++i) {
        if (i == 8) continue;
        const int a = i / 4 * 4;
        const double t = double(i - a) / 4;
        for (int m : {0, 1})
            EXPECT_NEAR(cs->CP[i][0][m], (1 - t) * cs->CP[a][0][m] + t * cs->CP[a + 4][0][m], 1e-12) << i;
        EXPECT_FALSE(SameSection(i)) << i;
    }
    // Columns 3 and 13 lie outside the intervals that touch column 8.
    EXPECT_TRUE(SameSection(3));
    EXPECT_TRUE(SameSection(13));
}

TEST_F(VrenTorusFixture, PickingSkipsTheSeamColumn) {
    // The seam point is moved to a place of its own, so only the seam rule can keep it from being
    // picked.
    cs->CP[32][16] = {0.5, 0.5, 0};
    const QPoint p = Pixel(32, 16);
    EXPECT_FALSE(page->CheckMode(*cs, float(p.x()), float(p.y())));
    bool b;
    EXPECT_FALSE(page->_CheckOne(*cs, false, float(p.x()), float(p.y()), b));
    page->_CheckM1(*cs, true, p.x() - 1.f, p.y() - 1.f, p.x() + 1.f, p.y() + 1.f);
    EXPECT_FALSE(cs->SP[32][16]);
    // An ordinary column is still picked.
    const QPoint q = Pixel(7, 16);
    ASSERT_TRUE(page->_CheckOne(*cs, false, float(q.x()), float(q.y()), b));
    EXPECT_TRUE(cs->SP[7][16]);
}

TEST_F(VrenTorusFixture, DrawingShowsRungsOutlinesAndMarkers) {
    struct Case {
        int maxI, level, rungs, segments;
    } cases[] = {
        {33, 1, 32, 32}, {33, 4, 8, 8}, {20, 4, 4, 5},  // columns 0, 4, ..., 16, and the seam 19 closes the outline
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxI << " level " << c.level);
        // With 33 columns at level 1, each of the 32 sections is a rung; level 4 keeps columns 0,
        // 4, ..., 28.
        Shape(SCTYPE_TORUS, c.maxI, 33);
        Settings.EditLevel = c.level;
        TRecordCanvas canvas;
        page->D2DCtrlDisp(*cs, canvas);
        const auto colored = [&](TAlphaColor col) {
            return canvas.Count([&](const TOp& o) { return o.Kind == TOpKind::Line && o.Color == col; });
        };
        EXPECT_EQ(colored(0xFF990000), c.segments);
        EXPECT_EQ(colored(0xFF000099), c.segments);
        EXPECT_EQ(canvas.Count(TOpKind::Line) - 2 * c.segments, c.rungs);
        // One marker for each non-seam column on each of the two rims.
        EXPECT_EQ(canvas.Count(TOpKind::Rect) + canvas.Count(TOpKind::Ellipse), 2 * (c.maxI - 1));
    }
}

}  // namespace
}  // namespace quorin::test
