/*
 * Checks how the VREN page controls a grid of points cs->CP[i][j]. In each row, two outline
 * columns chosen by the current side drive the rest of that row. Each test builds a grid with
 * Shape and marks points with Select or the SP and RP arrays. It then drags them with Move or
 * calls a page edit directly, and compares cs with the before copy through BitIdentical,
 * SameSection and SameGrid. Any direct write to the grid is followed by CSBackup before points are
 * selected. Refresh follows a change of side or view so that the outline columns and their marks
 * are read afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "BendFixture.h"
#include "RecordCanvas.h"
#include "inbetween.h"
#include "range_box.h"

namespace quorin::test {
namespace {

TEST_F(VrenFixture, ProgramPageIsSetUpAtLoad) {
    ASSERT_NE(ScVREN, nullptr);
    EXPECT_TRUE(ScVREN->Disp);
    EXPECT_TRUE(ScVREN->D2DRgDisp);
    EXPECT_TRUE(ScVREN->SideisDn());
    EXPECT_FALSE(ScVREN->SidesDlgCan());
    // A view and a side away from zero are set first, so the zeros expected after Init show that
    // Init resets both.
    page->CModeSet(3);
    page->CrSide = 8;
    page->Init(*cs);
    EXPECT_EQ(page->CModeIndex, 0);
    EXPECT_EQ(page->CrSide, 0);
}

TEST_F(VrenFixture, OutlinesAndTheirMarksFollowTheStitchingType) {
    // The three scales differ so the checks on bx and by show which two are taken: bx gets the
    // first (1.5) and by the third (0.5).
    Settings.XYZViewScale = {1.5, 2, 0.5};
    struct Case {
        TScType type;
        int maxI, side, s0, s1;
    } cases[] = {
        {SCTYPE_SPHERE, 33, 0, 0, 16},     {SCTYPE_SPHERE, 33, 24, 24, 8},
        {SCTYPE_CYLINDER, 65, 16, 16, 48}, {SCTYPE_PLANE, 33, 8, 0, 32},  // first and last column whatever the side
        {SCTYPE_PLANE, 17, 0, 0, 16},
    };
    // Outline 1 lies half the columns away from the side. A sphere at side 24 gives (24 + 16) mod
    // 32 = 8, and a 65-column cylinder at side 16 gives 16 + 32 = 48. A plane keeps its first and
    // last column.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " side " << c.side);
        Shape(c.type, c.maxI, 9);
        page->CrSide = c.side;
        Refresh();
        EXPECT_EQ(page->CrSides[0], c.s0);
        EXPECT_EQ(page->CrSides[1], c.s1);
        EXPECT_DOUBLE_EQ(page->bx, 1.5);
        EXPECT_DOUBLE_EQ(page->by, 0.5);
        for (int k = 0; k < CPGridMax; ++k) {
            TCrI want = crNone;
            // When outline 0 is column 0, the last column, which repeats it, is marked too. On a
            // plane that column is outline 1, so the next line overwrites it: column 32 of a
            // 33-column plane ends as crSide1.
            if (k == c.s0 || (c.s0 == 0 && k == c.maxI - 1)) want = crSide0;
            if (k == c.s1) want = crSide1;
            EXPECT_EQ(CrsI[k], want) << k;
            // Outlines are columns only, so no row is ever marked.
            EXPECT_EQ(CrsJ[k], crNone) << k;
        }
    }
}

TEST_F(VrenFixture, SidesTurnByQuartersAndTheViewFollows) {
    const struct {
        int side, view;
        const char* caption;
    } up[] = {{8, 1, "40"}, {16, 3, "80"}, {24, 4, "C0"}, {0, 0, "00"}};
    // Each SideUp adds a quarter of the 32 columns and wraps 24 to 0. The caption is the side
    // times 8 in two hex digits, so side 8 gives 40.
    for (const auto& s : up) {
        page->SideUp(*cs);
        EXPECT_EQ(page->CrSide, s.side);
        EXPECT_EQ(page->CModeIndex, s.view);
        EXPECT_EQ(page->SideCaption(*cs), s.caption);
    }
    // Stepping down from 0 wraps to 24 and brings back that side's view index.
    page->SideDn(*cs);
    EXPECT_EQ(page->CrSide, 24);
    EXPECT_EQ(page->CModeIndex, 4);
    page->SideDn(*cs);
    EXPECT_EQ(page->CrSide, 16);
    EXPECT_EQ(page->CModeIndex, 3);
    // Outline 1 lies half a turn from the side.
    Refresh();
    EXPECT_EQ(page->CrSides[1], 0);
}

// A drag of one outline point carries its row by the similarity that takes
// the old outline pair onto the new one: uniform scale with the depth, a turn
// in the view plane, a shift; every other row stays.
TEST_F(VrenFixture, NormalCarriesTheRowBySimilarity) {
    struct Case {
        int o;
        TDbl2D d;
    } cases[] = {
        {1, {-0.125, 0}},    // outline 1 outward: the row widens, the depth scales
        {0, {0, -0.25}},     // outline 0 up: the row tilts
        {0, {-0.5, 0.125}},  // inward and down
    };
    const int j = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.o);
        Shape(SCTYPE_SPHERE);
        // With j = 16 and side 0 the outlines are columns 0 and 16, whose old positions a0 and a1
        // give the scale.
        const auto [pi, pj] = Outline(c.o, j);
        Select({{pi, pj}});
        const TDbl3D a0 = before->CP[0][j], a1 = before->CP[16][j];
        // The dragged point is expected where the drag lands in the view, with its old 3D position
        // as the reference for D2ToD3.
        const TDbl3D moved =
            page->D2ToD3({page->D3ToD2(before->CP[pi][pj])[0] + c.d[0], page->D3ToD2(before->CP[pi][pj])[1] + c.d[1]},
                         before->CP[pi][pj]);
        Move(c.d);
        const TDbl3D n0 = cs->CP[0][j], n1 = cs->CP[16][j];
        // k is the scale of the similarity: the new outline distance over the old one.
        const double k = Dist3(n0, n1) / Dist3(a0, a1);
        for (int m = 0; m < 3; ++m) EXPECT_NEAR(cs->CP[pi][pj][m], moved[m], 1e-12) << "the dragged point";
        for (int a = 0; a < 32; ++a) {
            // The depth (y in view plane 0) is only scaled.
            EXPECT_NEAR(cs->CP[a][j][1], k * before->CP[a][j][1], 1e-12) << a;
            // Every pairwise distance in the row scaling by k shows the row moved rigidly apart
            // from that one scale.
            for (int b = 0; b < 32; ++b)
                EXPECT_NEAR(Dist3(cs->CP[a][j], cs->CP[b][j]), k * Dist3(before->CP[a][j], before->CP[b][j]), 1e-12);
        }
        // Column 32 must repeat column 0 exactly, not just to within rounding.
        EXPECT_TRUE(BitIdentical(cs->CP[32][j], cs->CP[0][j]));
        for (int r = 0; r < 33; ++r)
            if (r != j) {
                EXPECT_TRUE(SameSection(r)) << r;
            }
    }
}

// The two old outline points coincide: the row becomes a circle about the
// new midpoint whose radius is the whole new width, point i at the angle of
// its column, in the plane of the new outline direction and the depth.
TEST_F(VrenFixture, ARowSqueezedToAPointOpensOntoACircle) {
    const int j = 12;
    // All 33 points of row 12 share one place, so the old outline points (columns 0 and 16)
    // coincide and give no scale.
    for (int i = 0; i < 33; ++i) cs->CP[i][j] = {0.1, 0, -0.2};
    CSBackup(*cs);
    Select({{16, j}});
    // The drag of (-0.25, -0.25) moves x by -0.25 and z by +0.25, taking (0.1, 0, -0.2) to n1 =
    // (-0.15, 0, 0.05). So r is about 0.354 and a is -pi/4.
    Move({-0.25, -0.25});
    const TDbl3D n0 = {0.1, 0, -0.2}, n1 = {-0.15, 0, 0.05};
    const double r = Dist3(n0, n1), a = std::atan2(n0[2] - n1[2], n0[0] - n1[0]);
    for (int i = 0; i < 33; ++i) {
        // i % 32 sends column 32 to angle 0, onto column 0.
        const double t = 2 * std::numbers::pi * (i % 32) / 32;
        const double u = r * std::cos(t), v = r * std::sin(t);
        // f = (u, v, 0) in x, y, z; turned by a in the view's x-z plane.
        const TDbl3D want{(n0[0] + n1[0]) / 2 + std::cos(a) * u, v, (n0[2] + n1[2]) / 2 + std::sin(a) * u};
        for (int m = 0; m < 3; ++m) EXPECT_NEAR(cs->CP[i][j][m], want[m], 1e-12) << i << " " << m;
    }
}

TEST_F(VrenFixture, ChamferMakesAnOctagonBetweenTheOutlines) {
    VrenType = 1;
    const int j = 16;
    Select({{0, j}});
    Move({0.0625, 0});
    // P0 is outline 0 after its drag of 0.0625 and P1 is outline 1; t = 1 puts a point's x on P0
    // and t = 0 on P1.
    const double P0 = 0.8125, P1 = -0.75, c = 0.05;
    // (column, t, depth): the half side, the chamfers, the sides.
    const struct {
        int i;
        double t, z;
    } points[] = {
        {0, 1, 0},      {1, 1, (1 - c) / 3},  {3, 1, 1 - c},  {5, 1 - c / 2, 1}, {11, c / 2, 1},
        {13, 0, 1 - c}, {16, 0, 0},           {19, 0, c - 1}, {21, c / 2, -1},   {27, 1 - c / 2, -1},
        {29, 1, c - 1}, {31, 1, (c - 1) / 3}, {32, 1, 0},
    };
    // Columns 0 to 3 rise linearly, with column 1 at a third of column 3's depth. The chamfers
    // then reach full depth at columns 5 and 11, and the same shape mirrored runs from column 16
    // back to 32.
    for (const auto& p : points) {
        SCOPED_TRACE(p.i);
        EXPECT_NEAR(cs->CP[p.i][j][0], p.t * P0 + (1 - p.t) * P1, 1e-12);
        // The depth is y here, clamped to ClampMin..ClampMax.
        EXPECT_NEAR(cs->CP[p.i][j][1], std::clamp(p.z, ClampMin, ClampMax), 1e-12);
        EXPECT_NEAR(cs->CP[p.i][j][2], 0, 1e-12);
    }

    // Nine columns round to L = 3: too few points for the octagon.
    Shape(SCTYPE_SPHERE, 9, 9);
    Select({{0, 4}});
    Move({0.0625, 0});
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(BitIdentical(cs->CP[i][4], before->CP[i][4])) << i;
}

TEST_F(VrenFixture, ProfileTypesShapeTheRowAcrossItsOutlines) {
    for (int type = 2; type < 8; ++type) {
        SCOPED_TRACE(type);
        VrenType = type;
        Shape(SCTYPE_CYLINDER);
        // One SideUp on a cylinder gives side 8, so the outlines are columns 8 and 24 in view 1.
        page->SideUp(*cs);
        Refresh();
        ASSERT_EQ(page->CModeIndex, 1);
        const int j = 20;
        Select({{24, j}});
        Move({0, 0.125});
        TDbl2DAry profile;
        // DormisArGetA fills the profile for 33 points; profile[k] holds the blend x between the
        // outlines and the height y.
        DormisArGetA(type, 33, profile);
        const TDbl3D P0 = cs->CP[8][j], P1 = cs->CP[24][j];
        // A drag of +0.125 in the view's y lowers z by 0.125.
        EXPECT_NEAR(P1[2], before->CP[24][j][2] - 0.125, 1e-12);
        // View plane 1: y across, z up, depth x with sign +1.
        for (int k = 0; k < 32; ++k) {
            // k walks from outline 0 at column 8 round to column 7, covering the 32 columns once;
            // k = 24 gives column 0.
            const int i = (8 + k) % 32;
            const auto [x, y] = profile[k];
            EXPECT_NEAR(cs->CP[i][j][1], (1 - x) * P0[1] + x * P1[1], 1e-12) << k;
            EXPECT_NEAR(cs->CP[i][j][2], (1 - x) * P0[2] + x * P1[2], 1e-12) << k;
            EXPECT_NEAR(cs->CP[i][j][0], std::clamp(y, ClampMin, ClampMax), 1e-12) << k;
        }
        // The page's own DormisAr must be left empty after the edit.
        EXPECT_TRUE(page->DormisAr.empty());
        for (int r = 0; r < 33; ++r)
            if (r != j) {
                EXPECT_TRUE(SameSection(r)) << r;
            }
    }
}

TEST_F(VrenFixture, APlaneBlendsTheEdgeDisplacementsWhateverTheType) {
    // Profile type 3 is set to show that a plane ignores the type.
    VrenType = 3;
    Shape(SCTYPE_PLANE);
    // Side 8 is set, yet a plane's outlines stay columns 0 and 32.
    page->CrSide = 8;
    Refresh();
    const int j = 10;
    cs->RP[20][j] = 1;
    Select({{0, j}});
    Move({0.0625, 0.125});
    // The drag is (0.0625, 0, -0.125) in x, y, z. Column i takes (32 - i)/32 of it, so column 16
    // moves by half, column 32 (the unmoved outline) not at all, and locked column 20 stays.
    const TDbl3D a{0.0625, 0, -0.125};
    for (int i = 1; i < 32; ++i) {
        if (i == 20) {
            EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j]));
            continue;
        }
        for (int m = 0; m < 3; ++m) EXPECT_NEAR(cs->CP[i][j][m], before->CP[i][j][m] + (32 - i) * a[m] / 32, 1e-12);
    }
    EXPECT_TRUE(BitIdentical(cs->CP[32][j], before->CP[32][j]));
    for (int r = 0; r < 33; ++r)
        if (r != j) {
            EXPECT_TRUE(SameSection(r)) << r;
        }
}

TEST_F(VrenFixture, PoleRowsAreNeverRebuilt) {
    VrenType = 2;
    // One copy of each pole row and one inner outline point are dragged together.
    Select({{0, 0}, {16, 32}, {0, 20}});
    Move({0.0625, 0});
    for (int i = 0; i < 33; ++i) {
        EXPECT_NEAR(cs->CP[i][0][0], 0.0625, 1e-12) << "every copy of the pole moved with it, none rebuilt";
        EXPECT_NEAR(cs->CP[i][0][1], 0, 1e-12);
        EXPECT_NEAR(cs->CP[i][32][0], 0.0625, 1e-12);
    }
    EXPECT_FALSE(SameSection(20)) << "an inner row with a moved outline point is rebuilt";
}

TEST_F(VrenFixture, SpacingNeedsMoreThanTwoSelectedPointsOnAnOutline) {
    // Rows 10 and 14 of column 0 are pushed out and row 12 in, so any respacing would show.
    for (int j : {10, 14}) cs->CP[0][j][0] += 0.0625;
    cs->CP[0][12][0] -= 0.0625;
    CSBackup(*cs);
    // No outline has more than two selected points here, so both checks refuse and EditEQLine
    // leaves the grid as it was.
    Select({{0, 10}, {0, 14}, {16, 10}, {16, 14}});
    EXPECT_FALSE(page->EditEQLineCan(*cs));
    EXPECT_FALSE(page->EditEQDistCan(*cs));
    page->EditEQLine(*cs);
    EXPECT_TRUE(SameGrid(cs->CP, before->CP));

    // Four points on column 0 qualify it, with rows 10 and 16 as the fixed ends; the single point
    // on column 16 does not.
    Select({{0, 10}, {0, 12}, {0, 14}, {0, 16}, {16, 10}});
    cs->RP[0][14] = 1;
    EXPECT_TRUE(page->EditEQLineCan(*cs));
    EXPECT_TRUE(page->EditEQLine(*cs));
    // Rows 10 and 16 stay; 12 takes its place a third of the way; 14 is locked.
    const TDbl3D a = before->CP[0][10], b = before->CP[0][16];
    for (int m : {0, 2}) EXPECT_NEAR(cs->CP[0][12][m], a[m] + (b[m] - a[m]) / 3, 1e-12);
    EXPECT_TRUE(BitIdentical(cs->CP[0][14], before->CP[0][14]));
    EXPECT_FALSE(SameSection(12)) << "the respaced point's row follows";

    // Equal distances along the polyline of the selected rows.
    Shape(SCTYPE_SPHERE);
    // Rows 9, 10 and 20 of column 16 must end one equal step apart.
    Select({{16, 9}, {16, 10}, {16, 20}});
    EXPECT_TRUE(page->EditEQDist(*cs));
    EXPECT_NEAR(Dist3(cs->CP[16][9], cs->CP[16][10]), Dist3(cs->CP[16][10], cs->CP[16][20]), 1e-12);
}

TEST_F(VrenFixture, SmoothingMagnetAndRangeTransformsTouchOnlyTheOutlines) {
    // Only the outline is smoothed; the other columns come back from the
    // pre-edit copy and follow their row's rebuild.
    cs->CP[0][12][0] += 0.05;
    cs->CP[5][12][0] += 0.05;
    CSBackup(*cs);
    Select({{0, 11}, {0, 12}, {0, 13}, {5, 11}, {5, 12}, {5, 13}});
    EXPECT_TRUE(page->EditSmooth(*cs, 0));
    EXPECT_LT(cs->CP[0][12][0], before->CP[0][12][0]);
    // ref is the pre-edit grid with only the smoothed outline point copied in, then rebuilt for
    // row 12 by VrenModNormal; column 5 must match it.
    auto ref = std::make_unique<TCS>(*before);
    ref->CP[0][12] = cs->CP[0][12];
    page->VrenModNormal(*ref, 12);
    for (int m = 0; m < 3; ++m) EXPECT_NEAR(cs->CP[5][12][m], ref->CP[5][12][m], 1e-12);
    EXPECT_GT(Dist3(cs->CP[5][12], before->CP[5][12]), 0.01) << "not smoothed, nor left as it was";

    Shape(SCTYPE_SPHERE);
    // (16, 20) is locked for the magnet.
    cs->RP[16][20] = 1;
    Select({{0, 10}, {16, 20}, {5, 12}});
    // The magnet target (0.25, -0.125) in the view lands at x 0.25 and z 0.125.
    cs->R0.rp = {0.25, -0.125};
    EXPECT_TRUE(page->EditMagnet(*cs));
    EXPECT_NEAR(cs->CP[0][10][0], 0.25, 1e-12);
    EXPECT_NEAR(cs->CP[0][10][2], 0.125, 1e-12);
    EXPECT_TRUE(BitIdentical(cs->CP[16][20], before->CP[16][20])) << "locked";
    EXPECT_TRUE(BitIdentical(cs->CP[5][12], before->CP[5][12])) << "not an outline point";

    Shape(SCTYPE_SPHERE);
    Select({{0, 10}, {16, 20}, {5, 12}});
    // On a fresh grid without the lock, the range transform moves both outline points, (16, 20)
    // included, and leaves (5, 12).
    page->RgTrans0(*cs, {0, 0}, {0.5, 0.5}, FTransARot, RTransA, false);
    EXPECT_FALSE(BitIdentical(cs->CP[0][10], before->CP[0][10]));
    EXPECT_FALSE(BitIdentical(cs->CP[16][20], before->CP[16][20]));
    EXPECT_TRUE(BitIdentical(cs->CP[5][12], before->CP[5][12]));
}

TEST_F(VrenFixture, PickingOffersTheOutlinePointsOutlineZeroFirst) {
    // Rows 15 of column 16 and 17 of column 0 share a pixel: outline 0 wins.
    cs->CP[16][15] = cs->CP[0][17];
    // (5, 12) is put onto (0, 10) for the band check below.
    cs->CP[5][12] = cs->CP[0][10];
    CSBackup(*cs);
    const QPoint p = Pixel(0, 17);
    EXPECT_TRUE(page->CheckMode(*cs, float(p.x()), float(p.y())));
    bool b = false;
    // The first pick, with false, selects (0, 17) and sets b. The second, with true, still hits
    // but leaves b false.
    ASSERT_TRUE(page->_CheckOne(*cs, false, float(p.x()), float(p.y()), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(cs->SP[0][17]);
    EXPECT_FALSE(cs->SP[16][15]);
    ASSERT_TRUE(page->_CheckOne(*cs, true, float(p.x()), float(p.y()), b));
    EXPECT_FALSE(b);
    // The band takes only outline points: (5, 12) shares (0, 10)'s pixel.
    const QPoint q = Pixel(0, 10);
    EXPECT_TRUE(page->_CheckM0(*cs, q.x() - 1.f, q.y() - 1.f, q.x() + 1.f, q.y() + 1.f));
    page->_CheckM1(*cs, true, q.x() - 1.f, q.y() - 1.f, q.x() + 1.f, q.y() + 1.f);
    EXPECT_TRUE(cs->SP[0][10]);
    EXPECT_FALSE(cs->SP[5][12]);
    // Once (0, 10) is selected, the same band no longer reports a hit.
    EXPECT_FALSE(page->_CheckM0(*cs, q.x() - 1.f, q.y() - 1.f, q.x() + 1.f, q.y() + 1.f));
    // Nothing lies at pixel (1, 1).
    EXPECT_FALSE(page->CheckMode(*cs, 1, 1));
}

TEST_F(VrenFixture, DrawingShowsRungsOutlinesAndMarkers) {
    struct Case {
        TScType type;
        int level, rungs, segments;
    } cases[] = {
        {SCTYPE_SPHERE, 1, 31, 32},  // rows 1..31: the poles have no rung
        {SCTYPE_SPHERE, 4, 7, 8},    // rows 4, 8, ..., 28
        {SCTYPE_CYLINDER, 4, 9, 8},  // rows 0, 4, ..., 32
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " level " << c.level);
        Shape(c.type);
        // EditLevel is the row step between rungs, as the case comments count.
        Settings.EditLevel = c.level;
        // One point is selected and one locked, and two filled markers are expected.
        cs->SP[0][3] = 1;
        cs->RP[16][5] = 1;
        TRecordCanvas canvas;
        page->D2DCtrlDisp(*cs, canvas);
        const auto colored = [&](TAlphaColor col) {
            return canvas.Count([&](const TOp& o) { return o.Kind == TOpKind::Line && o.Color == col; });
        };
        // Each outline is drawn in its own colour with one line per segment; every other line is a
        // rung.
        EXPECT_EQ(colored(0xFF990000), c.segments);
        EXPECT_EQ(colored(0xFF000099), c.segments);
        EXPECT_EQ(canvas.Count(TOpKind::Line) - 2 * c.segments, c.rungs);
        // 66 markers: one for each of the 33 points on each of the two outlines.
        EXPECT_EQ(canvas.Count(TOpKind::Rect) + canvas.Count(TOpKind::Ellipse), 66);
        EXPECT_EQ(canvas.Count(TOpKind::FillRect) + canvas.Count(TOpKind::FillEllipse), 2);
    }
}

TEST_F(VrenFixture, OutlineInBetweenRowsFollowTheSelectedEditableRows) {
    Settings.EditLevel = 4;
    Settings.RearrangeType = 1;
    Select({{0, 16}});
    Move({0.125, 0});
    // Rows 13 to 15 and 17 to 19 lie between editable rows 12, 16 and 20; j = 13 gives a = 12 and
    // t = 0.25.
    for (int r = 1; r < 4; ++r)
        for (int j : {12 + r, 16 + r}) {
            const int a = j / 4 * 4;
            const double t = double(j - a) / 4;
            EXPECT_NEAR(cs->CP[0][j][0], (1 - t) * cs->CP[0][a][0] + t * cs->CP[0][a + 4][0], 1e-12) << j;
            EXPECT_FALSE(SameSection(j)) << "its row follows";
        }
    // Rows 11 and 21 lie outside the two intervals that touch row 16, so they stay.
    EXPECT_TRUE(SameSection(11));
    EXPECT_TRUE(SameSection(21));
}

}  // namespace
}  // namespace quorin::test
