#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "RecordCanvas.h"
#include "TorvelFixture.h"
#include "grid.h"
#include "inbetween.h"
#include "mode_helpers.h"
#include "preview_mesh.h"
#include "range_box.h"
#include "shape_size.h"
#include "subdivision.h"
#include "undo_ring.h"

namespace quorin::test {
namespace {

TEST_F(TorvelFixture, ProgramPageIsSetUpAtLoad) {
    ASSERT_NE(ScTORVEL, nullptr);
    EXPECT_TRUE(ScTORVEL->Disp);
    EXPECT_TRUE(ScTORVEL->D2DRgDisp);
    EXPECT_TRUE(ScTORVEL->SidesDlgCan());
    EXPECT_DOUBLE_EQ(ScTORVEL->TorvelM, 1) << "the mapping is usable before the first Setup";
}

TEST_F(TorvelFixture, InitEditsAQuarterTurnWithEveryColumnFollowing) {
    page->CrSide = 3;
    page->TORVELCrs.fill(crNone);
    Shape(SCTYPE_SPHERE, 65, 17);
    EXPECT_EQ(page->CrSide, 16);
    for (int i = 0; i < CPGridMax; ++i) EXPECT_EQ(page->TORVELCrs[i], crSelected) << i;
}

TEST_F(TorvelFixture, MappingKeepsEachPointsDirectionAndTheRadiusOfANegativePosition) {
    page->TorvelRD = 0.5;
    page->TorvelM = 1.25;
    const TDbl2D d = page->D3ToD2({0.3, 0.4, 0.2});
    EXPECT_DOUBLE_EQ(d[0], 0.5 / 1.25);
    EXPECT_DOUBLE_EQ(d[1], -0.2);
    struct Case {
        TDbl2D view;
        TDbl3D ref, want;
    } cases[] = {
        {{0.4, -0.2}, {3, 4, 9}, {0.3, 0.4, 0.2}},
        {{-0.4, -0.2}, {3, 4, 9}, {0.3, 0.4, 0.2}},  // the same radius on the other side
        {{0.4, 0.1}, {0, 0, 0.7}, {std::cos(0.5) * 0.5, std::sin(0.5) * 0.5, -0.1}},  // on the axis: the meridian's way
    };
    for (const Case& c : cases) {
        const TDbl3D p = page->D2ToD3(c.view, c.ref);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.want[k], 1e-15) << c.view[0] << " " << k;
    }
}

TEST_F(TorvelFixture, SetupTakesTheMeridiansDirectionAndScalesItsAxis) {
    Settings.XYZViewScale = {1.5, 2, 0.5};
    struct Case {
        int side;
        double rd, m, bx;
    } cases[] = {
        {0, 0, 1, 1.5},                     // along +x
        {8, std::numbers::pi / 2, 1, 2},    // along +y
        {16, std::numbers::pi, 1, 1.5},     // along -x
        {24, -std::numbers::pi / 2, 1, 2},  // along -y
    };
    for (const Case& c : cases) {
        page->CrSide = c.side;
        page->Setup(*cs);
        EXPECT_NEAR(std::cos(page->TorvelRD), std::cos(c.rd), 1e-12) << c.side;
        EXPECT_NEAR(std::sin(page->TorvelRD), std::sin(c.rd), 1e-12) << c.side;
        EXPECT_NEAR(page->TorvelM, c.m, 1e-12) << c.side;
        EXPECT_NEAR(page->bx, c.bx, 1e-12) << c.side;
        EXPECT_DOUBLE_EQ(page->by, 0.5);
    }
    // On a diagonal the view shows radius / sqrt 2, so the working volume's corner stays at 1.
    Settings.XYZViewScale = {1, 1, 1};
    page->CrSide = 4;
    page->Setup(*cs);
    EXPECT_NEAR(page->TorvelRD, std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(page->TorvelM, std::numbers::sqrt2, 1e-12);
    EXPECT_DOUBLE_EQ(page->bx, page->TorvelM);
    EXPECT_NEAR(page->D3ToD2({1, 1, 0})[0], 1, 1e-12);

    // A meridian on the axis takes the angle of its column.
    for (int j = 0; j < 33; ++j) cs->CP[12][j] = {0, 0, j / 40.0};
    page->CrSide = 12;
    page->Setup(*cs);
    EXPECT_DOUBLE_EQ(page->TorvelRD, 2 * std::numbers::pi * 12 / 32);
    // The row farthest from the axis decides, the first of equals.
    cs->CP[12][5] = {0.2, 0.2, 0};
    cs->CP[12][9] = {-0.2, -0.2, 0};
    page->Setup(*cs);
    EXPECT_NEAR(page->TorvelRD, std::numbers::pi / 4, 1e-15);
}

TEST_F(TorvelFixture, ADragOnTheMeridianIsCarriedToEveryFollowingColumn) {
    page->TORVELCrs[20] = crNone;
    cs->RP[12][14] = 1;
    Refresh();
    CSBackup(*cs);
    *before = *cs;
    const QPoint at = Pixel(8, 14);
    Drag(at, at + QPoint(32, -16));

    // The meridian moved outward by 32 pixels and up by 16; its direction stays.
    const TDbl3D m = cs->CP[8][14], m0 = before->CP[8][14];
    const double r1 = Radius(m), r0 = Radius(m0);
    EXPECT_NEAR(r1, r0 + 32.0 / 256, 1e-12);
    EXPECT_NEAR(m[2], m0[2] + 16.0 / 256, 1e-12);
    EXPECT_NEAR(std::atan2(m[1], m[0]), std::atan2(m0[1], m0[0]), 1e-12);
    EXPECT_EQ(cs->Count, 1);
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(i);
        const TDbl3D& p = cs->CP[i][14];
        const TDbl3D& q = before->CP[i][14];
        if (i == 20 || i == 12) {
            EXPECT_TRUE(BitIdentical(p, q)) << "not following, or locked";
        } else {
            EXPECT_NEAR(p[0], q[0] * r1 / r0, 1e-12);
            EXPECT_NEAR(p[1], q[1] * r1 / r0, 1e-12);
            EXPECT_DOUBLE_EQ(p[2], m[2]);
        }
        for (int j = 0; j < 33; ++j)
            if (j != 14) {
                EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << j;
            }
    }
    EXPECT_TRUE(BitIdentical(cs->CP[32][14], cs->CP[0][14])) << "the seam column repeats column 0";
}

TEST_F(TorvelFixture, APointDraggedOffTheAxisOpensTheFollowersOntoACircle) {
    Shape(SCTYPE_CYLINDER);
    for (int i = 0; i < 33; ++i) cs->CP[i][5] = {0, 0, -0.5};
    CSBackup(*cs);
    Refresh();
    const QPoint at = Pixel(8, 5);
    Drag(at, at + QPoint(64, 0));
    EXPECT_NEAR(Radius(cs->CP[8][5]), 0.25, 1e-12);
    EXPECT_NEAR(std::atan2(cs->CP[8][5][1], cs->CP[8][5][0]), page->TorvelRD, 1e-12);
    for (int i = 0; i < 33; ++i) {
        if (i == 8) continue;
        const double t = 2 * std::numbers::pi * i / 32;
        EXPECT_NEAR(cs->CP[i][5][0], std::cos(t) * 0.25, 1e-12) << i;
        EXPECT_NEAR(cs->CP[i][5][1], std::sin(t) * 0.25, 1e-12) << i;
        EXPECT_DOUBLE_EQ(cs->CP[i][5][2], -0.5) << i;
    }
}

// The in-between rows of the meridian around a moved editable row, by rule and level.
TEST_F(TorvelFixture, InBetweenRowsFollowTheRearrangeRule) {
    for (int level : {2, 4})
        for (int rule : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " rule " << rule);
            Shape(SCTYPE_CYLINDER);
            Settings.EditLevel = level;
            Settings.RearrangeType = rule;
            Select({16});
            *before = *cs;
            Move({0.125, -0.0625});
            const auto& c = cs->CP[8];
            const TDbl3D lo = c[16 - level], mid = c[16], hi = c[16 + level];
            EXPECT_NEAR(Radius(mid), 0.875, 1e-12);
            for (int m = 1; m < level; ++m) {
                SCOPED_TRACE(m);
                const double t = double(m) / level;
                const TDbl3D below = c[16 - level + m], above = c[16 + m];
                if (rule == 0) {
                    EXPECT_TRUE(BitIdentical(below, before->CP[8][16 - level + m]));
                } else if (rule == 1) {
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_NEAR(below[k], (1 - t) * lo[k] + t * mid[k], 1e-12);
                        EXPECT_NEAR(above[k], (1 - t) * mid[k] + t * hi[k], 1e-12);
                    }
                } else if (rule == 2) {
                    EXPECT_TRUE(BitIdentical(below, lo));
                    EXPECT_TRUE(BitIdentical(above, mid));
                }
            }
            // The rows the rule leaves alone, and the followers take the meridian's change.
            for (int j : {16 - 2 * level, 16 + 2 * level}) EXPECT_TRUE(BitIdentical(c[j], before->CP[8][j])) << j;
            for (int i : {0, 6, 10}) {
                EXPECT_NEAR(Radius(cs->CP[i][16]), Radius(c[16]), 1e-12) << i;
                EXPECT_DOUBLE_EQ(cs->CP[i][16][2], c[16][2]) << i;
            }
        }
}

// Hand-worked Catmull-Clark refinement of a net of three columns at angles -t,
// 0 and t about the axis and three rows b = -1, 0, 1: radii side[b] on the
// outer columns, mid[b] on the centre one, heights z[b]. By symmetry the centre
// column's refined points stay in its half-plane; these are their radii and
// heights at row offsets 1 - L .. L - 1 (c = cos t).
struct TMeridianRefined {
    std::vector<double> r, z;
};
using TRows = std::array<double, 3>;
double Edge(double a, double b) { return (a + b) / 2; }
double Vertex(double a, double b, double c) { return (a + 6 * b + c) / 8; }

// One step: the column's vertex mask (1, 6, 1)/8 gives (2 side c + 6 mid)/8 on
// each row, then the rows' edge mask at offsets -1 and 1 and vertex mask at 0.
TMeridianRefined Refined2(const TRows& side, const TRows& mid, const TRows& z, double c) {
    TRows x;
    for (int b = 0; b < 3; ++b) x[b] = (2 * side[b] * c + 6 * mid[b]) / 8;
    return {{Edge(x[0], x[1]), Vertex(x[0], x[1], x[2]), Edge(x[1], x[2])},
            {Edge(z[0], z[1]), Vertex(z[0], z[1], z[2]), Edge(z[1], z[2])}};
}

// Two steps: the net spread over 5 x 5, the border by midpoints of neighbours,
// the inside by midpoints towards the centre point (so the points beside the
// centre column on the in-between rows are (mid[0] + side[b] at +-t) / 2), then
// one step on that net: the column's vertex mask on G rows 0..4, then the
// rows' masks; offsets -3..3 are edge, vertex, edge, ... in turn.
TMeridianRefined Refined4(const TRows& side, const TRows& mid, const TRows& z, double c) {
    const double x[5] = {(side[0] * c + 7 * mid[0]) / 8, mid[1] / 2 + side[0] * c / 8 + 3 * mid[0] / 8,
                         (side[1] * c + 7 * mid[1]) / 8, mid[1] / 2 + side[2] * c / 8 + 3 * mid[2] / 8,
                         (side[2] * c + 7 * mid[2]) / 8};
    const double g[5] = {z[0], Edge(z[0], z[1]), z[1], Edge(z[1], z[2]), z[2]};
    TMeridianRefined out;
    for (const double* v : {x, g}) {
        std::vector<double>& o = v == x ? out.r : out.z;
        o = {Edge(v[0], v[1]), Vertex(v[0], v[1], v[2]), Edge(v[1], v[2]), Vertex(v[1], v[2], v[3]),
             Edge(v[2], v[3]), Vertex(v[2], v[3], v[4]), Edge(v[3], v[4])};
    }
    return out;
}

// Rearrange Type 3: a radial drag of 0.125 of one editable row of the meridian
// (column 8, along +y). First the meridian's rows around it are refined from
// the grid as dragged (its neighbours at +-t still on the old radius) and
// carried to every follower; then the whole grid is refined around the
// selected editable point from the rotationally even net this left.
TEST_F(TorvelFixture, SubdivisionRefinesTheMeridianThenTheWholeGrid) {
    const double pi = std::numbers::pi;
    struct Case {
        TScType type;
        int level, row;
        TRows rho, z;  // the rows row - level, row, row + level as made
    } cases[] = {
        {SCTYPE_SPHERE, 2, 16, {0.75, 0.75, 0.75}, {-0.1875, 0, 0.1875}},
        {SCTYPE_SPHERE, 4, 16, {0.75, 0.75, 0.75}, {-0.375, 0, 0.375}},
        // The torus's inner equator: rows wrap over the seam, 32 - level below 0.
        {SCTYPE_TORUS,
         2,
         0,
         {0.6 - 0.3 * std::cos(pi / 8), 0.3, 0.6 - 0.3 * std::cos(pi / 8)},
         {0.3 * std::sin(pi / 8), 0, -0.3 * std::sin(pi / 8)}},
        {SCTYPE_TORUS,
         4,
         0,
         {0.6 - 0.3 * std::cos(pi / 4), 0.3, 0.6 - 0.3 * std::cos(pi / 4)},
         {0.3 * std::sin(pi / 4), 0, -0.3 * std::sin(pi / 4)}},
    };
    Settings.RearrangeType = 3;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(k.type) << " level " << k.level << " row " << k.row);
        const int L = k.level;
        const double c = std::cos(2 * pi * L / 32);
        Settings.EditLevel = L;
        Shape(k.type);
        Select({k.row});
        *before = *cs;
        Move({0.125, 0});

        auto refined = [&](const TRows& side, const TRows& mid, const TRows& z) {
            return L == 2 ? Refined2(side, mid, z, c) : Refined4(side, mid, z, c);
        };
        TRows dragged = k.rho;
        dragged[1] += 0.125;
        const TMeridianRefined first = refined(k.rho, dragged, k.z);
        const TRows rho1{k.rho[0], first.r[L - 1], k.rho[2]}, z1{k.z[0], first.z[L - 1], k.z[2]};
        const TMeridianRefined last = refined(rho1, rho1, z1);
        auto row = [&](int m) { return (k.row + m + 32) % 32; };
        for (int m = 1 - L; m < L; ++m) {
            SCOPED_TRACE(m);
            const TDbl3D& p = cs->CP[8][row(m)];
            EXPECT_NEAR(Radius(p), last.r[m + L - 1], 1e-12);
            EXPECT_NEAR(p[2], last.z[m + L - 1], 1e-12);
            EXPECT_NEAR(p[0], 0, 1e-12) << "the meridian keeps its direction";
            // Column 0 lies outside the whole-grid refinement: it keeps what it
            // was carried from the meridian's own refinement.
            EXPECT_NEAR(cs->CP[0][row(m)][0], first.r[m + L - 1], 1e-12);
            EXPECT_NEAR(cs->CP[0][row(m)][1], 0, 1e-12);
            EXPECT_NEAR(cs->CP[0][row(m)][2], first.z[m + L - 1], 1e-12);
        }
        if (L == 2) {
            // Columns 7 and 9, half a step off the meridian: the column's edge
            // mask gives the radius times cos(t/2), then the rows' masks.
            const double h = std::cos(pi / 16);
            const double r[3] = {h * Edge(rho1[0], rho1[1]), h * Vertex(rho1[0], rho1[1], rho1[2]),
                                 h * Edge(rho1[1], rho1[2])};
            for (int i : {7, 9})
                for (int m = -1; m <= 1; ++m) EXPECT_NEAR(Radius(cs->CP[i][row(m)]), r[m + 1], 1e-12) << i << " " << m;
        }
        for (int j : {row(-L), row(L)})
            for (int i : {0, 8}) EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
        if (k.type == SCTYPE_TORUS) {
            EXPECT_TRUE(BitIdentical(cs->CP[8][32], cs->CP[8][0]));
        }
    }
}

// The top editable row is not refined on the meridian itself: its drag is
// carried to the followers as it is, and the whole grid is then refined around
// it from a net whose rows above the top repeat it.
TEST_F(TorvelFixture, SubdivisionLeavesTheTopRowToTheWholeGrid) {
    Shape(SCTYPE_CYLINDER);
    Settings.EditLevel = 2;
    Settings.RearrangeType = 3;
    Select({32});
    *before = *cs;
    Move({0.125, 0});
    const TRows rho{0.75, 0.875, 0.875}, z{0.65625, 0.75, 0.75};
    const TMeridianRefined r = Refined2(rho, rho, z, std::cos(std::numbers::pi / 8));
    for (int m : {-1, 0}) {
        SCOPED_TRACE(m);
        EXPECT_NEAR(Radius(cs->CP[8][32 + m]), r.r[m + 1], 1e-12);
        EXPECT_NEAR(cs->CP[8][32 + m][2], r.z[m + 1], 1e-12);
    }
    EXPECT_NEAR(Radius(cs->CP[0][32]), 0.875, 1e-12);
    EXPECT_DOUBLE_EQ(cs->CP[0][32][2], 0.75);
    EXPECT_TRUE(BitIdentical(cs->CP[0][31], before->CP[0][31]));
    EXPECT_TRUE(BitIdentical(cs->CP[8][30], before->CP[8][30]));
}

TEST_F(TorvelFixture, SubdivisionOffTheLatticeKeepsTheDragOnTheMeridian) {
    Shape(SCTYPE_CYLINDER);
    Settings.EditLevel = 2;
    Settings.RearrangeType = 3;
    page->CrSide = 9;
    Refresh();
    Select({16});
    const TDbl3D want =
        page->D2ToD3({page->D3ToD2(cs->DP[9][16])[0] + 0.125, page->D3ToD2(cs->DP[9][16])[1]}, cs->DP[9][16]);
    Move({0.125, 0});
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cs->CP[9][16][k], want[k], 1e-12);
}

TEST_F(TorvelFixture, GridSnapsTheMeridianOnlyWithHalvesToEven) {
    Settings.Grid = 8;  // steps of 1/16
    Refresh();
    const TDbl3D p{0.03125, 0.09375, 0.40625};  // 0.5, 1.5 and 6.5 steps
    cs->CP[8][14] = cs->CP[3][14] = p;
    cs->SP[8][14] = cs->SP[3][14] = 1;
    page->CSGridMod(*cs);
    EXPECT_EQ(cs->CP[8][14], (TDbl3D{0, 0.125, 0.375}));
    EXPECT_EQ(cs->CP[3][14], p);
    cs->RP[8][14] = 1;
    cs->CP[8][14] = p;
    page->CSGridMod(*cs);
    EXPECT_EQ(cs->CP[8][14], p) << "a locked point stays";
}

TEST_F(TorvelFixture, EqualSpacingIsOfferedForOneRunOrAWholeTorusRing) {
    struct Case {
        TScType type;
        std::vector<int> rows;
        bool can;
    } cases[] = {
        {SCTYPE_SPHERE, {10, 11, 12}, true},
        {SCTYPE_SPHERE, {10, 11}, false},
        {SCTYPE_SPHERE, {3, 10, 20}, true},  // the rows need not touch
        {SCTYPE_CYLINDER, {0, 1, 2}, true},
        {SCTYPE_PLANE, {4, 5, 6, 7}, true},
        {SCTYPE_TORUS, {10, 11, 12}, true},
        {SCTYPE_TORUS, {30, 31, 32, 0, 1}, true},  // one run across the seam
        {SCTYPE_TORUS, {10, 11, 12, 20, 21}, false},
        {SCTYPE_TORUS, {10, 11}, false},
        {SCTYPE_TORUS, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.rows.size());
        Shape(c.type);
        SRPInit(cs->SP, 33, 33, false);
        for (int j : c.rows) cs->SP[8][j] = 1;
        CSGetCount(*cs);
        EXPECT_EQ(page->EditEQLineCan(*cs), c.can);
        EXPECT_EQ(page->EditEQDistCan(*cs), c.can);
    }
    Shape(SCTYPE_TORUS);
    SRPInit(cs->SP, 33, 33, false);
    for (int j = 0; j < 33; ++j) cs->SP[8][j] = 1;
    EXPECT_TRUE(page->EditEQLineCan(*cs));
    cs->SP[3][5] = 1;  // other columns do not count
    EXPECT_TRUE(page->EditEQDistCan(*cs));
}

TEST_F(TorvelFixture, EqualDistanceRespacesTheSelectedRowsAlongTheirPolylineWithLockedRowsKeepingTheirTurn) {
    Shape(SCTYPE_CYLINDER);
    Select({2, 3, 4, 10, 30});
    cs->RP[8][4] = 1;
    *before = *cs;
    EXPECT_TRUE(page->EditEQDist(*cs));
    // A cylinder's meridian is straight: five rows at equal heights from row 2 to row 30.
    const double z0 = before->CP[8][2][2], z1 = before->CP[8][30][2];
    const int rows[] = {2, 3, 4, 10, 30};
    for (int k = 0; k < 5; ++k) {
        const double want = k == 2 ? before->CP[8][4][2] : z0 + (z1 - z0) * k / 4;
        EXPECT_NEAR(cs->CP[8][rows[k]][2], want, 1e-12) << rows[k];
        EXPECT_NEAR(cs->CP[0][rows[k]][2], cs->CP[8][rows[k]][2], 1e-12) << "the followers take the height";
    }
}

TEST_F(TorvelFixture, EqualLineOnATorusRunAndTheWholeRingMakesACircle) {
    Shape(SCTYPE_TORUS);
    // A run across the seam: rows 30, 31, 32 = 0, 1, 2, straight between rows 30 and 2.
    Select({30, 31, 32, 0, 1, 2});
    ASSERT_TRUE(page->EditEQLineCan(*cs));
    const TDbl2D A = page->D3ToD2(cs->CP[8][30]), B = page->D3ToD2(cs->CP[8][2]);
    page->EditEQLine(*cs);
    const int rows[] = {30, 31, 0, 1, 2};
    for (int k = 0; k < 5; ++k) {
        const TDbl2D d = page->D3ToD2(cs->CP[8][rows[k]]);
        EXPECT_NEAR(d[0], A[0] + (B[0] - A[0]) * k / 4, 1e-12) << rows[k];
        EXPECT_NEAR(d[1], A[1] + (B[1] - A[1]) * k / 4, 1e-12) << rows[k];
    }
    EXPECT_TRUE(BitIdentical(cs->CP[8][32], cs->CP[8][0]));

    // The whole ring, squashed to an ellipse first, becomes a circle about its centre.
    Shape(SCTYPE_TORUS);
    for (int j = 0; j < 33; ++j) cs->CP[8][j][2] *= 0.5;
    Select({});
    for (int j = 0; j < 33; ++j) cs->SP[8][j] = 1;
    CSGetCount(*cs);
    CSBackup(*cs);
    page->EditEQLine(*cs);
    std::vector<TDbl2D> v;
    TDbl2D c{0, 0};
    for (int j = 0; j < 32; ++j) {
        v.push_back(page->D3ToD2(cs->CP[8][j]));
        c[0] += v.back()[0] / 32;
        c[1] += v.back()[1] / 32;
    }
    const double r = std::hypot(v[0][0] - c[0], v[0][1] - c[1]);
    EXPECT_GT(r, 0.2);
    for (int j = 0; j < 32; ++j) EXPECT_NEAR(std::hypot(v[j][0] - c[0], v[j][1] - c[1]), r, 1e-12) << j;
    EXPECT_TRUE(BitIdentical(cs->CP[8][32], cs->CP[8][0]));
}

TEST_F(TorvelFixture, SmoothingChangesOnlyTheMeridianAndItsFollowers) {
    Shape(SCTYPE_CYLINDER);
    page->TORVELCrs[20] = crNone;
    cs->CP[8][16][1] = 0.95;                         // a bump on the meridian
    for (int i = 0; i < 33; ++i) cs->SP[i][16] = 1;  // the whole ring is selected
    CSGetCount(*cs);
    CSBackup(*cs);
    *before = *cs;
    EXPECT_TRUE(page->EditSmooth(*cs, 0));
    EXPECT_LT(Radius(cs->CP[8][16]), 0.95);
    EXPECT_NEAR(Radius(cs->CP[0][16]), 0.75 * Radius(cs->CP[8][16]) / 0.95, 1e-12);
    EXPECT_TRUE(BitIdentical(cs->CP[20][16], before->CP[20][16]));
}

TEST_F(TorvelFixture, MagnetPutsTheMeridiansSelectionOnThePivot) {
    Shape(SCTYPE_CYLINDER);
    Select({10, 12, 14});
    cs->RP[8][14] = 1;
    cs->R0.rp = {0.5, -0.25};
    *before = *cs;
    EXPECT_TRUE(page->EditMagnet(*cs));
    for (int j : {10, 12}) {
        EXPECT_NEAR(Radius(cs->CP[8][j]), 0.5, 1e-12);
        EXPECT_NEAR(cs->CP[8][j][2], 0.25, 1e-12);
        EXPECT_NEAR(Radius(cs->CP[3][j]), 0.5, 1e-12);
    }
    EXPECT_TRUE(BitIdentical(cs->CP[8][14], before->CP[8][14]));
}

TEST_F(TorvelFixture, TwistFollowsTheStitchingType) {
    Settings.TwistDegreeF = 30;
    struct Case {
        TScType type;
        std::vector<int> rows;
        int dir;
        bool done;
        std::function<void(TCS&)> reference;
    } cases[] = {
        {SCTYPE_SPHERE, {10, 14, 20}, 1, true, [](TCS& s) { BrellowinTwist(s, 10, 20, 30); }},
        {SCTYPE_SPHERE, {12}, -1, true, [](TCS& s) { BrellowinTwist(s, 0, 32, -30); }},
        {SCTYPE_CYLINDER, {}, 1, true, [](TCS& s) { BrellowinTwist(s, 0, 32, 30); }},
        {SCTYPE_TORUS, {}, -1, true, [](TCS& s) { TorvelTorusTwist(s, -1); }},
        {SCTYPE_PLANE, {5, 6}, 1, false, [](TCS&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.dir);
        Shape(c.type);
        EXPECT_EQ(page->EditTwistCanV(c.type), c.type != SCTYPE_PLANE);
        EXPECT_EQ(page->EditTwistCanE(*cs), c.type != SCTYPE_PLANE);
        SRPInit(cs->SP, 33, 33, false);
        for (int j : c.rows) cs->SP[8][j] = 1;
        CSGetCount(*cs);
        *before = *cs;
        c.reference(*before);
        if (c.done) page->CSEditAfter(*before, false);
        EXPECT_EQ(page->EditTwist(*cs, c.dir), c.done);
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
    }
}

TEST_F(TorvelFixture, RangeTransformsMoveOnlyTheMeridiansSelectedUnlockedRows) {
    Shape(SCTYPE_CYLINDER);
    cs->CP[8][10][1] = 0.5;
    Select({10, 12, 14});
    cs->SP[3][12] = 1;  // selected on another page: not the lathe's
    cs->RP[8][14] = 1;
    *before = *cs;
    page->RgModify2(*cs, cs->R0.r11, {cs->R0.r11[0] + 0.25, cs->R0.r11[1]}, FTransARB, RTransA);
    EXPECT_GT(Radius(cs->CP[8][12]), Radius(before->CP[8][12]));
    EXPECT_TRUE(BitIdentical(cs->CP[8][14], before->CP[8][14]));
    EXPECT_NEAR(Radius(cs->CP[3][12]), Radius(cs->CP[8][12]), 1e-12) << "column 3 follows as a follower only";
}

TEST_F(TorvelFixture, PickingSeesOnlyTheMeridianFirstRowWins) {
    Shape(SCTYPE_CYLINDER);
    for (int j = 0; j < 33; ++j) cs->CP[8][j] = {0, 0.5, -0.5 + j / 256.0};  // rows one pixel apart
    CSBackup(*cs);
    Refresh();
    const QPoint p = Pixel(8, 5);
    EXPECT_TRUE(page->CheckMode(*cs, float(p.x()), float(p.y())));
    EXPECT_FALSE(page->CheckMode(*cs, 5, 5));
    bool b = false;
    ASSERT_TRUE(page->_CheckOne(*cs, false, float(p.x()), float(p.y()), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(cs->SP[8][2]) << "the lowest row within the pointer wins";
    EXPECT_EQ(page->EditCount(*cs), 1);
    ASSERT_TRUE(page->_CheckOne(*cs, true, float(p.x()), float(p.y()), b));
    EXPECT_FALSE(b);
    EXPECT_EQ(page->EditCount(*cs), 0);

    // A rubber band around rows 10..20 selects them, and again deselects.
    const QPoint a = Pixel(8, 10), z = Pixel(8, 20);
    EXPECT_TRUE(page->_CheckM0(*cs, a.x() - 1, z.y(), a.x() + 1, a.y()));
    page->_CheckM1(*cs, true, a.x() - 1, z.y(), a.x() + 1, a.y());
    EXPECT_EQ(page->EditCount(*cs), 11);
    EXPECT_FALSE(page->_CheckM0(*cs, a.x() - 1, z.y(), a.x() + 1, a.y()));
}

// A pole of a sphere dragged on the meridian with FixedToAxis off stays
// where it was dragged, also when column 0 does not follow.
TEST_F(TorvelFixture, APoleDraggedOffTheAxisKeepsItsPlace) {
    Settings.FixedToAxis = false;
    page->TORVELCrs[0] = crNone;
    Select({0, 16});
    cs->R0.rp = {0.25, 0.9};
    EXPECT_TRUE(page->EditMagnet(*cs));
    EXPECT_NEAR(Radius(cs->CP[8][0]), 0.25, 1e-12);
    EXPECT_NEAR(cs->CP[8][0][2], -0.9, 1e-12);
    for (int i = 0; i < 33; ++i) EXPECT_TRUE(BitIdentical(cs->CP[i][0], cs->CP[8][0])) << i;

    // With FixedToAxis the pole goes onto the axis at the dragged height.
    Settings.FixedToAxis = true;
    Shape(SCTYPE_SPHERE);
    Select({0, 16});
    cs->R0.rp = {0.25, 0.9};
    page->EditMagnet(*cs);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(cs->CP[i][0], (TDbl3D{0, 0, -0.9})) << i;
}

TEST_F(TorvelFixture, CrIJSetPublishesTheFollowersAndTheEditedColumn) {
    page->TORVELCrs[5] = crNone;
    page->CrIJSet(33, 33);
    EXPECT_EQ(CrsI[5], crNone);
    EXPECT_EQ(CrsI[8], crCurrent);
    EXPECT_EQ(CrsI[9], crSelected);
    EXPECT_EQ(CrsI[32], crSelected);
    page->CrSide = 0;
    CrsJ.fill(crNone);
    page->CrIJSet(33, 33);
    EXPECT_EQ(CrsI[0], crCurrent);
    EXPECT_EQ(CrsI[32], crCurrent) << "the seam copy of the edited column";
    EXPECT_EQ(CrsJ[17], crSelected);
}

TEST_F(TorvelFixture, SidesWrapAndCarryTheirMarksThroughTheDialog) {
    page->CrSide = 31;
    page->SideUp(*cs);
    EXPECT_EQ(page->CrSide, 0);
    page->SideDn(*cs);
    EXPECT_EQ(page->CrSide, 31);
    page->SideDn(*cs);
    EXPECT_EQ(page->CrSide, 30);
    EXPECT_EQ(page->SideCaption(*cs), "F0");
    page->CrSide = 8;
    EXPECT_EQ(page->SideCaption(*cs), "40");

    EXPECT_TRUE(page->SideisDn());
    page->SideMD();
    EXPECT_FALSE(page->SideisDn());
    EXPECT_EQ(page->TORVELCrs[8], crNone);
    page->SideMD();
    EXPECT_TRUE(page->SideisDn());

    std::vector<std::string> items;
    page->SidesItems(*cs, items);
    ASSERT_EQ(items.size(), 32u);
    EXPECT_EQ(items.front(), "00");
    EXPECT_EQ(items[31], "F1");

    EXPECT_TRUE(page->SidesXX(4));
    EXPECT_EQ(page->TORVELCrs[3], crSelected);
    EXPECT_EQ(page->TORVELCrs[4], crNone);
    EXPECT_TRUE(page->SideReverse());
    EXPECT_EQ(page->TORVELCrs[4], crSelected);
    TCrIs buf{};
    page->SidesPush(buf, *cs);
    EXPECT_EQ(buf[0], crNone);
    EXPECT_EQ(buf[4], crSelected);
    EXPECT_TRUE(page->SideAllNone(crNone));
    buf[0] = crSelected;
    page->TORVELCrs[7] = crCurrent;  // a state the dialog does not own stays
    page->SidesPop(buf, *cs);
    EXPECT_EQ(page->TORVELCrs[0], crSelected);
    EXPECT_EQ(page->TORVELCrs[4], crSelected);
    EXPECT_EQ(page->TORVELCrs[8], crNone);
    EXPECT_EQ(page->TORVELCrs[7], crCurrent);
    EXPECT_EQ(page->TORVELCrs[32], crSelected) << "the seam column takes column 0's mark";
    EXPECT_TRUE(page->SideAllNone(crSelected));
    EXPECT_EQ(page->TORVELCrs[7], crSelected);
}

TEST_F(TorvelFixture, FolderFillsTheColumnsBetweenTwoFollowersByRadiusAngleAndHeight) {
    Shape(SCTYPE_CYLINDER);
    // Column 0 narrower and lower than column 16.
    for (int j = 0; j < 33; ++j) {
        cs->CP[0][j] = {0.5, 0, cs->CP[0][j][2] - 0.1};
        cs->CP[32][j] = cs->CP[0][j];
    }
    cs->RP[4][10] = 1;
    CSBackup(*cs);
    *before = *cs;
    page->TORVELCrs.fill(crNone);
    page->TORVELCrs[0] = crSelected;
    EXPECT_TRUE(page->SidesFolder(*cs));
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << "one follower";

    page->TORVELCrs[16] = crSelected;
    EXPECT_TRUE(page->SidesFolder(*cs));
    const TDbl3D& p = cs->CP[8][12];
    EXPECT_NEAR(Radius(p), (0.5 + 0.75) / 2, 1e-12);
    EXPECT_NEAR(std::atan2(p[1], p[0]), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(p[2], (before->CP[0][12][2] + before->CP[16][12][2]) / 2, 1e-12);
    // Column 20 lies between 16 and 0 going up past the seam: a quarter of the way.
    EXPECT_NEAR(Radius(cs->CP[20][12]), (3 * 0.75 + 0.5) / 4, 1e-12);
    EXPECT_NEAR(std::atan2(cs->CP[20][12][1], cs->CP[20][12][0]), -std::numbers::pi + std::numbers::pi / 4 + 0, 1e-12);
    EXPECT_TRUE(BitIdentical(cs->CP[4][10], before->CP[4][10]));
    EXPECT_TRUE(BitIdentical(cs->CP[16][12], before->CP[16][12]));
}

// The folder may change the edited column when it does not follow; that
// change is no edit of the meridian, so the anchors stay.
TEST_F(TorvelFixture, FolderWithANonFollowingEditedColumnLeavesTheAnchors) {
    Shape(SCTYPE_CYLINDER);
    for (int j = 0; j < 33; ++j) cs->CP[8][j] = {0, 0.6, cs->CP[8][j][2]};
    CSBackup(*cs);
    *before = *cs;
    page->TORVELCrs.fill(crNone);
    page->TORVELCrs[0] = page->TORVELCrs[16] = crSelected;
    ASSERT_EQ(page->CrSide, 8);
    page->CrIJSet(33, 33);
    EXPECT_TRUE(page->SidesFolder(*cs));
    EXPECT_NEAR(Radius(cs->CP[8][12]), 0.75, 1e-12);
    for (int i : {0, 16, 32})
        for (int j = 0; j < 33; ++j) ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
}

// Undo across a change of the grid size does not re-initialise the pages.
TEST_F(TorvelFixture, AnEditedColumnLeftOffTheGridByUndoReturnsToTheInitColumn) {
    auto ubuf = std::make_unique<TUBuf>();
    UBufInit(*ubuf, *cs);
    Shape(SCTYPE_SPHERE, 65, 17);
    UBufSet(*ubuf, *cs);
    page->CrSide = 40;
    UBufUndo(*ubuf, *cs);
    ARSet(*cs);
    ASSERT_EQ(cs->CPMaxI, 33);
    page->Setup(*cs);
    EXPECT_EQ(page->CrSide, 8);
    for (int k = 0; k < 40; ++k) {
        page->SideUp(*cs);
        ASSERT_LE(page->CrSide, 31);
    }
    page->CrIJSet(cs->CPMaxI, cs->CPMaxJ);
}

TEST_F(TorvelFixture, DrawingShowsTheMeridianItsPointsAndTheSilhouette) {
    Settings.ViewLevel = 4;
    cs->SP[8][3] = 1;
    cs->RP[8][5] = 1;
    TRecordCanvas c;
    page->D2DCtrlDisp(*cs, c);
    // The polyline through rows 0, 4, ..., 28 and the last row.
    const int lines = c.Count([](const TOp& o) { return o.Kind == TOpKind::Line && o.Color == 0xFF000000; });
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(c.Ops.front().Points[0], page->D3ToF2(cs->CP[8][0]));
    // A marker per row, filled when selected or locked.
    const int fills = c.Count(TOpKind::FillRect) + c.Count(TOpKind::FillEllipse);
    EXPECT_EQ(c.Count(TOpKind::Rect) + c.Count(TOpKind::Ellipse), 33);
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(c.Count(TOpKind::Rect), 17) << "even rows of an even column are major";

    struct Case {
        TScType type;
        std::vector<int> corners;  // points of each polygon
    } cases[] = {
        {SCTYPE_SPHERE, {17}},
        {SCTYPE_TORUS, {8, 8}},
        {SCTYPE_CYLINDER, {18}},
        {SCTYPE_PLANE, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type));
        Shape(k.type);
        TRecordCanvas o;
        page->D2DObjDisp(*cs, o);
        ASSERT_EQ(o.Count(TOpKind::Polygon), int(k.corners.size()));
        for (size_t n = 0; n < k.corners.size(); ++n) {
            EXPECT_EQ(o.Ops[n].Points.size(), size_t(k.corners[n]));
            EXPECT_NEAR(o.Ops[n].Opacity, 40.0 / 255, 1e-12);
        }
        if (k.type == SCTYPE_CYLINDER) {
            // The opposite column is drawn left of the axis.
            const QPointF mirrored = o.Ops[0].Points[9];
            EXPECT_LT(mirrored.x(), 200);
            EXPECT_NEAR(200.5 - mirrored.x(), page->D3ToF2(cs->CP[8][32]).x() - 200.5, 1e-9);
        }
    }
}

TEST_F(TorvelFixture, TheHorizontalAxisShowsWhichWorldAxisTheMeridianFollows) {
    struct Case {
        int side;
        TAlphaColor plus, minus;
    } cases[] = {
        {0, AxisColors[0], AxisColors[1]},  {4, 0xFFC0C0C0, 0xFFC0C0C0},        {8, AxisColors[2], AxisColors[3]},
        {16, AxisColors[1], AxisColors[0]}, {24, AxisColors[3], AxisColors[2]},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.side);
        page->CrSide = k.side;
        Refresh();
        TRecordCanvas c;
        page->D2DAxisDraw(c);
        ASSERT_EQ(c.Count(TOpKind::Line), 4);
        EXPECT_EQ(c.Ops[0].Color, AxisColors[4]);
        EXPECT_EQ(c.Ops[1].Color, AxisColors[5]);
        EXPECT_LT(c.Ops[0].Points[1].y(), c.Ops[0].Points[0].y()) << "+z up";
        EXPECT_EQ(c.Ops[2].Color, k.plus);
        EXPECT_GT(c.Ops[2].Points[1].x(), c.Ops[2].Points[0].x());
        EXPECT_EQ(c.Ops[3].Color, k.minus);
        for (const TOp& o : c.Ops) EXPECT_NEAR(o.Opacity, 200.0 / 255, 1e-12);
    }
    TRecordCanvas g;
    page->D2DGrid6(g);
    ASSERT_EQ(g.Count(TOpKind::Line), 4);
    EXPECT_EQ(g.Ops[0].Points[0], page->D2ToF2({1, 1}));
    EXPECT_EQ(g.Ops[3].Points[1], page->D2ToF2({1, 1}));
}

TEST_F(TorvelFixture, AFullRedrawPaintsThePane) {
    image.Bitmap = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    page->MainDisp(*cs, image);
    const QPoint p = Pixel(8, 16);
    EXPECT_NE(image.Bitmap.pixel(p), 0xFFFFFFFFu);
    EXPECT_EQ(image.Bitmap.pixel(5, 5), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace quorin::test
