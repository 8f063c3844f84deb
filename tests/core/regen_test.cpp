/*
 * Tests how in-between points of a shape's control lattice `cs->CP` are regenerated, and how whole
 * rings and rectangles are found in the selection flags `SP`, with `RP` marking points that must
 * stay put. The `Regen` fixture resets the global side states `CrsI`/`CrsJ` around each test and
 * can make the lattice irregular with `Perturb`. Most tests then call `Snapshot`, run one
 * regeneration call and compare against the stored copy `old` through `Changed`. The cases cover
 * the step `LvIJGet` picks, the nine forms in `AllForms`, marked sides, settings that switch
 * regeneration off, and very short lines. They also cover seam-crossing rectangles on closed
 * shapes, and the equal-interval and equal-distance rebuilds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ExpectNear.h"
#include "ShapeFixture.h"
#include "TestShape.h"
#include "grid.h"
#include "inbetween.h"
#include "point_flags.h"
#include "settings.h"
#include "side_states.h"

namespace quorin {
namespace {

using test::ExpectNear3;

// Euclidean distance of two points, using the three-argument `std::hypot` of C++17.
double Dist(const TDbl3D& a, const TDbl3D& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

class Regen : public test::ShapeTest {
protected:
    // `CrsI` and `CrsJ` are shared globals, so both `SetUp` and `TearDown` reset them to keep one
    // test's side marks out of the next.
    void SetUp() override {
        test::ShapeTest::SetUp();
        ResetSides();
    }
    void TearDown() override {
        test::ShapeTest::TearDown();
        ResetSides();
    }
    static void ResetSides() {
        CrIAll(CrsI, crSelected);
        CrIAll(CrsJ, crSelected);
    }

    // Moves every point a little differently, so in-between points no longer
    // follow any rule and every regenerated point shows.
    void Perturb() {
        // The offsets vary with both indices, and the `j * j` term is not linear in `j`, so no
        // linear or copy rule reproduces a perturbed point by chance.
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) {
                cs->CP[i][j][0] += 0.01 * std::sin(1.3 * i + 2.1 * j);
                cs->CP[i][j][1] += 0.03 * std::sin(1.7 * i + 0.9 * j * j);
            }
        CSMarge(*cs, 0);
    }
    // Bounds are inclusive, and earlier selections are kept, so several calls build L shapes and
    // seam-crossing blocks.
    void SelectRect(int i0, int i1, int j0, int j1) {
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) cs->SP[i][j] = 1;
    }
};

// Sample steps: 9 points at level 4 give 2 and 17 give 4, while sizes too short for four
// intervals, such as 2 or 4 points, still give 1. Level 0 on 33 points gives 8.
TEST(LvIJGet, KeepsFourIntervalsAndNeverAnswersZero) {
    struct Case {
        int lv, max, step;
    };
    for (Case c : {Case{4, 9, 2}, Case{2, 33, 2}, Case{4, 5, 1}, Case{4, 2, 1}, Case{2, 3, 1}, Case{4, 4, 1},
                   Case{4, 16, 3}, Case{4, 17, 4}, Case{4, 257, 4}, Case{1, 257, 1}, Case{0, 33, 8}}) {
        EXPECT_EQ(LvIJGet(c.lv, c.max), c.step) << c.lv << " on " << c.max;
    }
}

using TMod = void (*)(TCS&);
struct ModCase {
    const char* name;
    int rearrange;
    TMod mod;
};
// Each rearrange type 1, 2 and 3 is paired with the plain, H and V entry points, nine forms in
// all; the names only label the traces.
const ModCase AllForms[] = {
    {"linear", 1, PalvenMod}, {"linear H", 1, PalvenModH}, {"linear V", 1, PalvenModV},
    {"parent", 2, PalvenMod}, {"parent H", 2, PalvenModH}, {"parent V", 2, PalvenModV},
    {"subdiv", 3, PalvenMod}, {"subdiv H", 3, PalvenModH}, {"subdiv V", 3, PalvenModV},
};

// With side states cleared and `EditLevel` 2, moving and selecting point (8,8) may only touch the
// 5 by 5 window around it, and the locks at (9,8) and (7,9) must survive.
TEST_F(Regen, OnlyCellsAroundAMovedPointChangeAndLockedPointsStay) {
    CrIAll(CrsI, crNone);
    CrIAll(CrsJ, crNone);
    Settings.EditLevel = 2;
    for (const ModCase& c : AllForms) {
        SCOPED_TRACE(c.name);
        Settings.RearrangeType = c.rearrange;
        Init(SCTYPE_PLANE, 17, 17);
        Perturb();
        Snapshot();
        cs->CP[8][8][2] += 0.2;
        cs->SP[8][8] = 1;
        cs->RP[9][8] = cs->RP[7][9] = 1;
        const TDbl3D moved = cs->CP[8][8];
        c.mod(*cs);
        for (int i = 0; i < 17; ++i)
            for (int j = 0; j < 17; ++j) {
                // Points at most two indices from (8,8) in both directions.
                const bool near = std::abs(i - 8) <= 2 && std::abs(j - 8) <= 2;
                if (!near || cs->RP[i][j]) {
                    EXPECT_FALSE(Changed(i, j)) << i << "," << j;
                }
            }
        EXPECT_TRUE(Changed(7, 7));
        EXPECT_TRUE(Changed(9, 9));
        EXPECT_TRUE(Changed(9, 7));
        // Type 3 is allowed to move the edited point as well, so only the other types check it.
        if (c.rearrange != 3) {
            EXPECT_EQ(cs->CP[8][8], moved);  // the edited point itself stays
        }
    }
}

// At `EditLevel` 4 the cell from index 4 to 8 is rebuilt after its corner (4,4) is set.
TEST_F(Regen, LinearIsBilinearAndParentCopiesTheLowerCorner) {
    Settings.EditLevel = 4;
    for (int type : {1, 2}) {
        Settings.RearrangeType = type;
        Init(SCTYPE_PLANE, 17, 17);
        Perturb();
        Snapshot();
        cs->CP[4][4] = {0.5, 0.5, 0.5};
        PalvenMod(*cs);
        // The cell [4..8] x [4..8]; parent copies come from the lattice point at
        // the lower index, which on the far edges is the edge's own end.
        for (int m = 0; m <= 4; ++m)
            for (int k = 0; k <= 4; ++k) {
                SCOPED_TRACE(testing::Message() << "type " << type << " at " << 4 + m << "," << 4 + k);
                // For example, m = 2 and k = 0 give s = 0.5 and t = 0, so the linear rule expects
                // the midpoint of `CP[4][4]` and `CP[8][4]`.
                const double s = m / 4.0, t = k / 4.0;
                TDbl3D want;
                // The parent rule expects, per axis, index 4 unless the offset reaches 4, where
                // the cell's end at 8 is used.
                for (int a = 0; a < 3; ++a)
                    want[a] = type == 2 ? cs->CP[m == 4 ? 8 : 4][k == 4 ? 8 : 4][a]
                                        : (1 - s) * (1 - t) * cs->CP[4][4][a] + s * (1 - t) * cs->CP[8][4][a] +
                                              (1 - s) * t * cs->CP[4][8][a] + s * t * cs->CP[8][8][a];
                ExpectNear3(cs->CP[4 + m][4 + k], want);
            }
    }
}

TEST_F(Regen, MarkedSidesAreLeftToThePage) {
    Settings.EditLevel = 2;
    for (bool columns : {true, false}) {
        SCOPED_TRACE(columns ? "H" : "V");
        CrIAll(CrsI, crNone);
        CrIAll(CrsJ, crNone);
        (columns ? CrsI : CrsJ)[8] = crCurrent;
        (columns ? CrsI : CrsJ)[9] = crSelected;
        Init(SCTYPE_SPHERE, 17, 17);
        Perturb();
        Snapshot();
        cs->CP[8][8][2] += 0.1;
        (columns ? PalvenModLinerH : PalvenModLinerV)(*cs);
        for (int k = 6; k <= 10; ++k) {
            if (k != 8) {
                EXPECT_FALSE(columns ? Changed(8, k) : Changed(k, 8)) << k;
            }
            EXPECT_FALSE(columns ? Changed(9, k) : Changed(k, 9)) << k;
        }
        EXPECT_TRUE(Changed(7, 7));
        EXPECT_TRUE(columns ? Changed(10, 9) : Changed(9, 10));
    }
}

TEST_F(Regen, NothingWithEditLevelOneOrRearrangeZero) {
    // Level 1, rearrange 0 and the out-of-range rearrange 7 must each leave every point but the
    // moved one untouched, whichever of the three entry points runs.
    for (auto [level, type] : {std::pair{1, 1}, std::pair{4, 0}, std::pair{4, 7}}) {
        Settings.EditLevel = level;
        Settings.RearrangeType = type;
        Init(SCTYPE_TORUS, 33, 33);
        Perturb();
        SRPInit(cs->SP, 33, 33, true);
        Snapshot();
        cs->CP[8][8][2] += 0.1;
        for (TMod mod : {PalvenMod, PalvenModH, PalvenModV}) mod(*cs);
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j)
                if (i != 8 || j != 8) {
                    EXPECT_FALSE(Changed(i, j));
                }
    }
}

// Lines of 2 to 5 points reach the regeneration from files and plug-ins.
TEST_F(Regen, ShortLinesStayFiniteForEveryRuleAndType) {
    CrIAll(CrsI, crNone);
    CrIAll(CrsJ, crNone);
    // Covers both levels, all nine forms, shape types 0 to 3 and sizes with 2 or 5 points per
    // side. Every coordinate must stay finite and the locked far corner must keep its value.
    for (int level : {2, 4})
        for (const ModCase& c : AllForms)
            for (int type = 0; type < 4; ++type)
                for (auto [w, h] : {std::pair{2, 2}, std::pair{5, 5}, std::pair{2, 5}, std::pair{5, 2}}) {
                    SCOPED_TRACE(testing::Message()
                                 << c.name << " level " << level << " type " << type << " " << w << "x" << h);
                    Settings.EditLevel = level;
                    Settings.RearrangeType = c.rearrange;
                    Init(static_cast<TScType>(type), w, h);
                    Snapshot();
                    SRPInit(cs->SP, w, h, true);
                    for (int i = 0; i < w; ++i)
                        for (int j = 0; j < h; ++j) cs->CP[i][j][2] += 0.01 * (i + 2 * j);
                    cs->RP[w - 1][h - 1] = 1;
                    const TDbl3D locked = cs->CP[w - 1][h - 1];
                    c.mod(*cs);
                    for (int i = 0; i < w; ++i)
                        for (int j = 0; j < h; ++j)
                            for (double v : cs->CP[i][j]) EXPECT_TRUE(std::isfinite(v)) << i << "," << j;
                    EXPECT_EQ(cs->CP[w - 1][h - 1], locked);
                }
}

// The answer is 0 with nothing selected and 1 for full rows 0..16 on a sphere; one stray point
// brings it back to 0. Full columns on a torus give 2, and the same full rows on a plane give 0.
TEST_F(Regen, RangeKindFindsWholeRings) {
    Init(SCTYPE_SPHERE, 17, 17);
    EXPECT_EQ(PalvenEQLineRange0(*cs), 0);
    SelectRect(0, 16, 3, 5);
    EXPECT_EQ(PalvenEQLineRange0(*cs), 1);
    cs->SP[4][7] = 1;
    EXPECT_EQ(PalvenEQLineRange0(*cs), 0);

    Init(SCTYPE_TORUS, 17, 17);
    SelectRect(2, 3, 0, 16);
    EXPECT_EQ(PalvenEQLineRange0(*cs), 2);
    Init(SCTYPE_PLANE, 17, 17);
    SelectRect(0, 16, 3, 5);
    EXPECT_EQ(PalvenEQLineRange0(*cs), 0);
}

// `PalvenEQLineRenge1` and `PalvenEQDistCan` must agree on every case. A block across the seam is
// reported with i0 above i1: columns 14..16 plus 0..2 on a sphere give i0 = 14, i1 = 2.
TEST_F(Regen, RectangleTestByStitchingType) {
    struct Sel {
        int i0, i1, j0, j1;
    };
    struct Case {
        const char* name;
        TScType type;
        std::vector<Sel> sel;
        bool ok;
        Sel want;
    };
    const Case cases[] = {
        {"plane block", SCTYPE_PLANE, {{2, 5, 3, 9}}, true, {2, 5, 3, 9}},
        {"plane L shape", SCTYPE_PLANE, {{2, 5, 3, 4}, {2, 3, 5, 9}}, false, {}},
        {"nothing", SCTYPE_PLANE, {}, false, {}},
        {"sphere block", SCTYPE_SPHERE, {{4, 6, 1, 15}}, true, {4, 6, 1, 15}},
        {"sphere across the seam", SCTYPE_SPHERE, {{14, 15, 2, 4}, {0, 2, 2, 4}, {16, 16, 2, 4}}, true, {14, 2, 2, 4}},
        {"sphere with a pole", SCTYPE_SPHERE, {{4, 6, 1, 3}, {0, 16, 0, 0}}, false, {}},
        {"sphere rows apart", SCTYPE_SPHERE, {{4, 6, 2, 3}, {4, 6, 5, 6}}, false, {}},
        {"sphere two runs", SCTYPE_SPHERE, {{1, 2, 4, 6}, {5, 6, 4, 6}}, false, {}},
        {"sphere whole rings", SCTYPE_SPHERE, {{0, 16, 4, 6}}, false, {}},
        {"cylinder end rows", SCTYPE_CYLINDER, {{15, 15, 0, 16}, {0, 1, 0, 16}}, true, {15, 1, 0, 16}},
        {"cylinder ragged", SCTYPE_CYLINDER, {{3, 6, 0, 2}, {3, 7, 3, 3}}, false, {}},
        {"torus both seams",
         SCTYPE_TORUS,
         {{15, 15, 14, 15}, {0, 2, 14, 15}, {15, 15, 0, 1}, {0, 2, 0, 1}},
         true,
         {15, 2, 14, 1}},
        {"torus two row runs", SCTYPE_TORUS, {{2, 4, 1, 2}, {2, 4, 5, 6}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Init(c.type, 17, 17);
        for (const Sel& s : c.sel) SelectRect(s.i0, s.i1, s.j0, s.j1);
        CSGetCount(*cs);
        int i0, i1, j0, j1;
        // On failure the four bounds are not checked, so they may stay unset.
        EXPECT_EQ(PalvenEQLineRenge1(*cs, i0, i1, j0, j1), c.ok);
        EXPECT_EQ(PalvenEQDistCan(*cs), c.ok);
        if (c.ok) {
            EXPECT_EQ(i0, c.want.i0);
            EXPECT_EQ(i1, c.want.i1);
            EXPECT_EQ(j0, c.want.j0);
            EXPECT_EQ(j1, c.want.j1);
        }
    }
}

// An L shape is neither whole rings nor one rectangle, so `PalvenEQLine` must refuse and move
// nothing. Adding rows 3..9 in full makes the request valid.
TEST_F(Regen, EqualIntervalsNeedsRingsOrOneRectangle) {
    Init(SCTYPE_SPHERE, 17, 17);
    SelectRect(2, 5, 3, 4);
    SelectRect(2, 3, 5, 9);
    EXPECT_FALSE(PalvenEQLineCan(*cs));
    Snapshot();
    EXPECT_FALSE(PalvenEQLine(*cs));
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 17; ++j) EXPECT_FALSE(Changed(i, j));
    SelectRect(0, 16, 3, 9);
    EXPECT_TRUE(PalvenEQLineCan(*cs));
}

// The corners of the 7 by 5 block and the lock at (5,4) stay. The end columns 3 and 9 are rebuilt
// first, then each row is rebuilt between its new ends.
TEST_F(Regen, EqualIntervalsFillsTheRectangleAndKeepsCornersAndLocks) {
    Init(SCTYPE_PLANE, 17, 17);
    Perturb();
    SelectRect(3, 9, 2, 6);
    cs->RP[5][4] = 1;
    Snapshot();
    ASSERT_TRUE(PalvenEQLine(*cs));
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 17; ++j) {
            const bool inside = i >= 3 && i <= 9 && j >= 2 && j <= 6;
            const bool corner = (i == 3 || i == 9) && (j == 2 || j == 6);
            // Interior points of row 4, the row through the lock, fall through both branches and
            // are not checked.
            if (!inside || corner || (i == 5 && j == 4)) {
                EXPECT_FALSE(Changed(i, j)) << i << "," << j;
            } else if (j != 4 || i == 3 || i == 9) {
                // Rows other than the one through the locked point interpolate their ends.
                const TDbl3D& a = cs->CP[3][j];
                const TDbl3D& b = cs->CP[9][j];
                // For example, i = 6 gives s = 0.5, halfway between the row's ends.
                const double s = (i - 3) / 6.0;
                if (i == 3 || i == 9) {
                    // The end columns run between the old corner values in rows 2 and 6.
                    const TDbl3D& c0 = old->CP[i][2];
                    const TDbl3D& c1 = old->CP[i][6];
                    const double t = (j - 2) / 4.0;
                    ExpectNear3(cs->CP[i][j], {(1 - t) * c0[0] + t * c1[0], (1 - t) * c0[1] + t * c1[1],
                                               (1 - t) * c0[2] + t * c1[2]});
                } else {
                    ExpectNear3(cs->CP[i][j],
                                {(1 - s) * a[0] + s * b[0], (1 - s) * a[1] + s * b[1], (1 - s) * a[2] + s * b[2]});
                }
            }
        }
}

// Rings 2 and 3 of a cylinder become circles. Each is centred on the mean `c` of its 16 distinct
// points, since column 16 repeats column 0, and its radius `r` is their mean distance from `c`.
TEST_F(Regen, EqualIntervalsMakesLevelCirclesOfWholeRingsAndSparesLockedPoints) {
    Init(SCTYPE_CYLINDER, 17, 9);
    Perturb();
    SelectRect(0, 16, 2, 3);
    cs->RP[5][3] = 1;
    CSGetCount(*cs);
    Snapshot();
    ASSERT_TRUE(PalvenEQLine(*cs));
    for (int j : {2, 3}) {
        TDbl3D c{0, 0, 0};
        double r = 0;
        for (int i = 0; i < 16; ++i)
            for (int a = 0; a < 3; ++a) c[a] += old->CP[i][j][a] / 16;
        for (int i = 0; i < 16; ++i) r += Dist(old->CP[i][j], c) / 16;
        for (int i = 0; i < 16; ++i) {
            if (i == 5 && j == 3) continue;
            // Each rebuilt point lies at the centre's height and exactly radius `r` from it; the
            // lock at (5,3) is skipped.
            EXPECT_NEAR(cs->CP[i][j][2], c[2], 1e-12);
            EXPECT_NEAR(Dist(cs->CP[i][j], c), r, 1e-12);
        }
        // The seam column is kept equal to column 0.
        EXPECT_EQ(cs->CP[16][j], cs->CP[0][j]);
    }
    EXPECT_FALSE(Changed(5, 3));
    EXPECT_FALSE(Changed(5, 4));
}

// Tube rings 4 and 5 of a torus are rebuilt round. The ring plane follows the centroid's azimuth
// `theta`, and the ring centre lies at distance `rc` from the origin.
TEST_F(Regen, EqualIntervalsMakesTubeRingsRoundOnATorusAndSparesLockedPoints) {
    Init(SCTYPE_TORUS, 17, 17);
    Perturb();
    SelectRect(4, 5, 0, 16);
    cs->RP[4][6] = 1;
    CSGetCount(*cs);
    Snapshot();
    ASSERT_TRUE(PalvenEQLine(*cs));
    for (int i : {4, 5}) {
        TDbl3D c{0, 0, 0};
        for (int j = 0; j < 16; ++j)
            for (int a = 0; a < 3; ++a) c[a] += old->CP[i][j][a] / 16;
        double r = 0;
        for (int j = 0; j < 16; ++j) r += Dist(old->CP[i][j], c) / 16;
        const double theta = std::atan2(c[1], c[0]), rc = std::hypot(c[0], c[1], c[2]);
        for (int j = 0; j < 16; ++j) {
            if (i == 4 && j == 6) continue;
            // j = 0 sits at phi = pi, the side nearest the axis, where rho = rc - r. At j = 4, phi
            // = 3pi/2, so rho = rc and the height is c[2] - r.
            const double phi = M_PI + 2 * M_PI * j / 16;
            const double rho = rc + r * std::cos(phi);
            ExpectNear3(cs->CP[i][j], {rho * std::cos(theta), rho * std::sin(theta), c[2] + r * std::sin(phi)});
        }
        EXPECT_EQ(cs->CP[i][16], cs->CP[i][0]);
    }
    EXPECT_FALSE(Changed(4, 6));
}

// x grows as 0.002·i² and z as 0.003·j². After the call both must be linear in their index across
// the selected block, and the lock at (4,5) stays.
TEST_F(Regen, EqualDistanceEvensColumnsAndRows) {
    Init(SCTYPE_PLANE, 17, 17);
    // Uneven spacing in both directions.
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 17; ++j) cs->CP[i][j] = {0.002 * i * i, 0.0, 0.003 * j * j};
    SelectRect(2, 8, 3, 12);
    cs->RP[4][5] = 1;
    Snapshot();
    ASSERT_TRUE(PalvenEQDist(*cs));
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 17; ++j) {
            const bool inside = i >= 2 && i <= 8 && j >= 3 && j <= 12;
            if (!inside || (i == 4 && j == 5)) {
                EXPECT_FALSE(Changed(i, j)) << i << "," << j;
                continue;
            }
            // For example, i = 5 at any row gives 0.008 + (0.128 - 0.008)·3/6 = 0.068.
            const double x = old->CP[2][j][0] + (old->CP[8][j][0] - old->CP[2][j][0]) * (i - 2) / 6;
            const double z = old->CP[i][3][2] + (old->CP[i][12][2] - old->CP[i][3][2]) * (j - 3) / 9;
            ExpectNear3(cs->CP[i][j], {x, 0.0, z});
        }
}

TEST_F(Regen, EqualDistanceRunsAcrossTheSeam) {
    Init(SCTYPE_CYLINDER, 17, 9);
    // Around the seam the rows run straight, unevenly spaced.
    const int cols[] = {14, 15, 0, 1, 2};
    // The run from x = -0.3 to 0.3 through columns 14, 15, 0, 1 and 2 must become four equal gaps
    // of 0.15, with both ends kept.
    const double xs[] = {-0.3, -0.25, 0.0, 0.05, 0.3};
    for (int j = 0; j < 9; ++j)
        for (int k = 0; k < 5; ++k) cs->CP[cols[k]][j] = {xs[k], -0.6, 0.1 * j};
    CSMarge(*cs, 0);
    SelectRect(14, 16, 2, 4);
    SelectRect(0, 2, 2, 4);
    CSGetCount(*cs);
    Snapshot();
    ASSERT_TRUE(PalvenEQDist(*cs));
    CSGetCount(*cs);
    for (int j = 2; j <= 4; ++j) {
        const double d0 = Dist(cs->CP[14][j], cs->CP[15][j]);
        for (int k = 1; k < 4; ++k) EXPECT_NEAR(Dist(cs->CP[cols[k]][j], cs->CP[cols[k + 1]][j]), d0, 1e-12) << j;
        EXPECT_EQ(cs->CP[14][j], old->CP[14][j]);
        EXPECT_EQ(cs->CP[2][j], old->CP[2][j]);
    }
    // Points just outside the selection on either side of the seam must not move.
    EXPECT_FALSE(Changed(3, 3));
    EXPECT_FALSE(Changed(13, 3));
}

}  // namespace
}  // namespace quorin
