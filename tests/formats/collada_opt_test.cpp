/*
 * Tests the steps that shape the grid before and during mesh building: face merging modes on flat
 * and folded planes, detection of collapsed cells, the two strip fit predicates, level sizes from
 * LODToLv and resampling by CSToCSColladaLOD. It also covers the box mesh built from a shape's
 * bounds, and that the build passes smooth by the angle handed to them. Most tests loop over
 * stitching types, grid sizes or levels, rebuild through the fixture and check
 * ExpectMeshInvariants on each result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "ColladaSupport.h"
#include "grid.h"
#include "shape_size.h"
#include "uDbl3D.h"

namespace quorin {
namespace {

using test::InUse;
using test::MeshCounts;

class ColladaOpt : public test::ColladaTest {};

// A flat 33 x 33 plane; `uneven` squeezes the columns towards x = -1 while
// keeping them straight.
void FlatPlane(TCS& cs, bool uneven) {
    CSInit(cs, SCTYPE_PLANE, 33, 33);
    if (!uneven) return;
    for (int i = 0; i < 33; ++i) {
        const double s = i / 32.0;
        // x = -1 + 2s² keeps the ends at -1 and 1 but moves the middle column, s = 0.5, to -0.5
        // instead of 0.
        for (int j = 0; j < 33; ++j) cs.CP[i][j][0] = -1 + 2 * s * s;
    }
}

TEST_F(ColladaOpt, FaceMergingModesOnAFlatPlane) {
    struct Case {
        int mode;
        bool uneven;
        MeshCounts expected;
    };
    const Case cases[] = {
        {0, false, {1089, 1089, 6144, 2048}},
        {1, false, {4, 4, 6, 2}},
        {2, false, {4, 4, 6, 2}},
        // Mode 1 needs even spacing: each column stays its own strip.
        {1, true, {66, 66, 192, 64}},
        {2, true, {4, 4, 6, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.uneven ? " uneven" : " even"));
        FlatPlane(*cs, c.uneven);
        Settings.OptimizeMesh = c.mode;
        Build();
        EXPECT_EQ(InUse(M), c.expected);
        test::ExpectMeshInvariants(M);
    }
    Settings.OptimizeMesh = 1;
    FlatPlane(*cs, false);
    Build();
    // Cell (0, 0) stays the origin and covers cells up to 31, the last cell of a 33-point side, so
    // the face reaches point 32.
    EXPECT_TRUE(OptFP[0][0].isOrigin);
    EXPECT_EQ(OptFP[0][0].ie, 31);
    EXPECT_EQ(OptFP[0][0].je, 31);
    EXPECT_TRUE(ArV[ArVFromIJ(32, 32, 33)].isUse);
}

// A 9 x 9 plane folded along grid column 4 by `fold` degrees.
void FoldedPlane(TCS& cs, double fold) {
    const double a = fold * std::numbers::pi / 180;
    CSInit(cs, SCTYPE_PLANE, 9, 9);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            // d runs from -1 to 1; columns past 4 are rotated by fold about the z axis through
            // column 4.
            const double d = (i - 4) / 4.0, z = j / 8.0;
            cs.CP[i][j] = i <= 4 ? TDbl3D{d, 0, z} : TDbl3D{d * std::cos(a), d * std::sin(a), z};
        }
}

TEST_F(ColladaOpt, NoFaceSpansAFoldAndSmoothedCellsMergeOnlyAmongThemselves) {
    Settings.OptimizeMesh = 1;
    // Beyond the hard angle the fold leaves the corner normals alone: one face per side.
    FoldedPlane(*cs, 90);
    Build();
    // One face per side gives 4 triangles over 3 columns of 2 points. Cell (0, 0) covers columns 0
    // to 4, and cell (4, 0) covers 4 to 8.
    EXPECT_EQ(InUse(M), (MeshCounts{6, 6, 12, 4}));
    EXPECT_EQ(OptFP[0][0].ie, 3);
    EXPECT_EQ(OptFP[4][0].ie, 7);
    // Within it the two columns beside the fold get smoothed corners and stay strips.
    FoldedPlane(*cs, 30);
    Build();
    EXPECT_EQ(InUse(M).f, 8);
    // At 30 degrees, columns 3 and 4 beside the fold each stay a strip one cell wide over all 8
    // rows, while the outer cells on each side merge.
    EXPECT_EQ(OptFP[0][0].ie, 2);
    EXPECT_EQ(OptFP[3][0].ie, 3);
    EXPECT_EQ(OptFP[3][0].je, 7);
    EXPECT_EQ(OptFP[4][0].ie, 4);
    EXPECT_EQ(OptFP[5][0].ie, 7);
}

TEST_F(ColladaOpt, SpherePoleRowsNeverMerge) {
    const int W = 17, H = 17;
    CSInit(*cs, SCTYPE_SPHERE, W, H);
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Settings.OptimizeMesh = mode;
        Build();
        for (int i = 0; i < W - 1; ++i)
            for (int j : {0, H - 2}) {
                EXPECT_TRUE(OptFP[i][j].isOrigin);
                EXPECT_EQ(OptFP[i][j].ie, i);
                EXPECT_EQ(OptFP[i][j].je, j);
                // A pole-row cell keeps itself as origin and exactly one of its two halves.
                EXPECT_NE(ArF[2 * (j * (W - 1) + i)].isUse, ArF[2 * (j * (W - 1) + i) + 1].isUse);
            }
        // The bound is the unmerged count of interior cells plus one per pole cell; staying below
        // it shows the interior still merged.
        EXPECT_LT(InUse(M).f, 2 * (W - 1) * (H - 3) + 2 * (W - 1));
        test::ExpectMeshInvariants(M);
    }
}

TEST_F(ColladaOpt, CollapsedCellsLoseTheirOrigin) {
    const TDbl3D a{0, 0, 0}, b{0.5, 0, 0}, c{0, 0, 0.5};
    struct Case {
        TDbl3D P00, P10, P01, P11;
        bool collapsed;
    };
    const Case cases[] = {
        {a, a, a, a, true}, {a, b, a, b, true}, {a, a, c, c, true}, {a, b, b, a, true}, {a, b, c, a, false},
    };
    for (const Case& k : cases) {
        cs->ScType = SCTYPE_PLANE;
        cs->CPMaxI = cs->CPMaxJ = 2;
        cs->CP[0][0] = k.P00;
        cs->CP[1][0] = k.P10;
        cs->CP[0][1] = k.P01;
        cs->CP[1][1] = k.P11;
        Build();
        EXPECT_EQ(OptFP[0][0].isOrigin, !k.collapsed);
        if (k.collapsed) {
            EXPECT_EQ(InUse(M), (MeshCounts{0, 0, 0, 0}));
        }
    }
}

TEST_F(ColladaOpt, FitTests) {
    struct Case {
        const char* name;
        TDbl3D A, B, C, D, E, F;
        bool fit1, fit2;
    };
    // From the table: isFitFace1 needs even spacing, while isFitFace2 also accepts uneven straight
    // strips and fans from an apex. Bending, widening or mixing an edge with a point fails both.
    const Case cases[] = {
        {"even strip", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 2}, {1, 0, 2}, true, true},
        {"uneven straight strip", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 3}, {1, 0, 3}, false, true},
        {"bent strip", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 2}, {1, 1, 2}, false, false},
        {"widening strip", {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 2}, {2, 0, 2}, false, false},
        {"fan from an apex", {0, 0, 0}, {0, 0, 0}, {-1, 0, 1}, {1, 0, 1}, {-2, 0, 2}, {2, 0, 2}, false, true},
        {"apex then a point", {0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 2}, {2, 0, 2}, true, true},
        {"apex then an edge", {0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 2}, {3, 0, 2}, false, false},
        {"edge then a point", {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 2}, {2, 0, 2}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isFitFace1(c.A, c.B, c.C, c.D, c.E, c.F), c.fit1) << c.name;
        EXPECT_EQ(isFitFace2(c.A, c.B, c.C, c.D, c.E, c.F), c.fit2) << c.name;
    }
}

TEST_F(ColladaOpt, LevelSizes) {
    struct Case {
        int L, MaxI, MaxJ, NI, NJ;
    };
    // With 33 points, halving the 32 cells at each level gives 17, 9 and 5 points per side.
    const Case cases[] = {
        {0, 33, 33, 33, 33},
        {1, 33, 33, 17, 17},
        {2, 33, 33, 9, 9},
        {3, 33, 33, 5, 5},
        {1, 257, 257, 129, 129},
        {3, 257, 257, 33, 33},
        {1, 65, 17, 33, 9},
        {2, 65, 17, 17, 5},
        {3, 65, 17, 5, 5},
        {1, 17, 65, 9, 33},
        {2, 129, 9, 17, 5},
        {1, 257, 5, 65, 5},
        {2, 257, 5, 17, 5},
        {3, 257, 5, 5, 5},
        {3, 5, 257, 5, 5},
        // Too few cells for the level: at least two points per side.
        {1, 9, 9, 5, 5},
        {2, 9, 9, 2, 5},
        {3, 9, 9, 2, 5},
        {2, 5, 5, 2, 5},
        {3, 5, 5, 2, 5},
        {1, 2, 2, 2, 5},
        {3, 3, 2, 2, 5},
    };
    for (const Case& c : cases) {
        int NI = 0, NJ = 0;
        LODToLv(c.L, c.MaxI, c.MaxJ, NI, NJ);
        EXPECT_EQ(NI, c.NI) << c.L << " " << c.MaxI << "x" << c.MaxJ;
        EXPECT_EQ(NJ, c.NJ) << c.L << " " << c.MaxI << "x" << c.MaxJ;
    }
}

TEST_F(ColladaOpt, EveryLevelOfSmallAndStandardGridsBuildsAFiniteMesh) {
    const int sizes[][2] = {{2, 2}, {3, 3}, {2, 9}, {5, 5}, {9, 9}, {33, 33}, {65, 17}, {129, 9}, {257, 5}, {5, 257}};
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER})
        for (const auto& s : sizes) {
            CSInit(*cs, type, s[0], s[1]);
            for (int L = 3; L >= 0; --L) {
                SCOPED_TRACE(testing::Message()
                             << "type " << int(type) << " " << s[0] << "x" << s[1] << " level " << L);
                Build(L);
                // Every level must keep at least two points per side, so each direction still has
                // a cell.
                ASSERT_GE(cc->CPMaxI, 2);
                ASSERT_GE(cc->CPMaxJ, 2);
                test::ExpectMeshInvariants(M);
            }
        }
}

TEST_F(ColladaOpt, DefaultExportOfA9x9GridHasFourLevels) {
    // A closed ring keeps three columns around its seam, where two would fold
    // onto it; a plane's two columns already enclose area.
    const std::pair<TScType, std::array<std::array<int, 2>, 4>> cases[] = {
        {SCTYPE_SPHERE, {{{9, 9}, {5, 5}, {3, 5}, {3, 5}}}},
        {SCTYPE_PLANE, {{{9, 9}, {5, 5}, {2, 5}, {2, 5}}}},
    };
    for (const auto& [type, sizes] : cases) {
        CSInit(*cs, type, 9, 9);
        for (int L = 3; L >= 0; --L) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << " level " << L);
            Build(L);
            // sizes is indexed by level, so sizes[0] is the full 9 x 9 grid.
            EXPECT_EQ(cc->CPMaxI, sizes[L][0]);
            EXPECT_EQ(cc->CPMaxJ, sizes[L][1]);
            EXPECT_GT(InUse(M).f, 0);
            test::ExpectMeshInvariants(M);
        }
    }
}

// A level closes to nothing only when the shape does: the points a closed
// direction keeps (three around a seam or from pole to pole, never more than
// the grid has) enclose area whenever the full grid does.
TEST_F(ColladaOpt, EveryLevelOfAShapeWithTrianglesHasTriangles) {
    const int sizes[][2] = {{8, 8}, {3, 3}, {65, 2}, {2, 65}, {3, 2},  {2, 3},   {4, 4},
                            {5, 5}, {9, 9}, {6, 17}, {17, 6}, {33, 9}, {129, 3}, {3, 129}};
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER})
        for (const auto& s : sizes) {
            CSInit(*cs, type, s[0], s[1]);
            Build(0);
            // A shape with no triangles at level 0 is skipped, because no coarser level can gain
            // area.
            if (InUse(M).f == 0) continue;
            for (int L = 1; L <= 3; ++L) {
                SCOPED_TRACE(testing::Message()
                             << "type " << int(type) << " " << s[0] << "x" << s[1] << " level " << L);
                Build(L);
                EXPECT_GT(InUse(M).f, 0) << cc->CPMaxI << "x" << cc->CPMaxJ;
                int NI = 0, NJ = 0;
                LODToLv(L, s[0], s[1], NI, NJ);
                // A closed direction may keep more points than LODToLv gives, so the bound is the
                // larger of the level size and the grid size.
                EXPECT_LE(cc->CPMaxI, std::max(NI, s[0])) << "more columns than the grid";
                EXPECT_LE(cc->CPMaxJ, std::max(NJ, s[1])) << "more rows than the grid";
            }
        }

    // A shape with no area at all stays empty at every level.
    CSInit(*cs, SCTYPE_SPHERE, 8, 8);
    // Every point sits at one position, so the shape has no area.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) cs->CP[i][j] = {0.25, 0.25, 0.25};
    for (int L = 0; L <= 3; ++L) {
        Build(L);
        EXPECT_EQ(InUse(M).f, 0) << "level " << L;
        test::ExpectMeshInvariants(M);
    }
}

TEST_F(ColladaOpt, SamplingRoundsHalvesToEvenAndLevelZeroCopies) {
    cs->ScType = SCTYPE_CYLINDER;
    cs->CPMaxI = 6;
    cs->CPMaxJ = 6;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) cs->CP[i][j] = {i / 8.0, j / 8.0, 0};
    CSToCSColladaLOD(*cs, *cc, 1);
    // Three columns around the cylinder's seam: steps of 2.5 pick columns 0, 2 and 5.
    ASSERT_EQ(cc->CPMaxI, 3);
    ASSERT_EQ(cc->CPMaxJ, 5);
    EXPECT_EQ(cc->ScType, SCTYPE_CYLINDER);
    // Row steps of 1.25: 0, 1.25, 2.5, 3.75, 5 pick rows 0, 1, 2, 4, 5.
    const int rows[] = {0, 1, 2, 4, 5};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(cc->CP[0][j], cs->CP[0][rows[j]]) << j;
        EXPECT_EQ(cc->CP[1][j], cs->CP[2][rows[j]]) << j;
        EXPECT_EQ(cc->CP[2][j], cs->CP[5][rows[j]]) << j;
    }

    CSInit(*cs, SCTYPE_TORUS, 17, 9);
    CSToCSColladaLOD(*cs, *cc, 0);
    ASSERT_EQ(cc->CPMaxI, 17);
    ASSERT_EQ(cc->CPMaxJ, 9);
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 9; ++j) EXPECT_TRUE(test::BitIdentical(cc->CP[i][j], cs->CP[i][j]));
    CSToCSColladaLOD(*cs, *cc, 1);
    ASSERT_EQ(cc->CPMaxI, 9);
    ASSERT_EQ(cc->CPMaxJ, 5);
    // Level 1 halves the 17 x 9 torus to 9 x 5; with a step of exactly 2, sample (3, 3) is the
    // unchanged source point (6, 6).
    EXPECT_TRUE(test::BitIdentical(cc->CP[3][3], cs->CP[6][6]));
}

TEST_F(ColladaOpt, PhysicsBoxOfAShape) {
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    TDbl3D lo{9, 9, 9}, hi{-9, -9, -9};
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], cs->CP[i][j][k]);
                hi[k] = std::max(hi[k], cs->CP[i][j][k]);
            }
    // Replaces the mesh with a 12-triangle box spanning lo to hi.
    M.CSToPhisicsCube(*cs);
    EXPECT_EQ(Settings.HardAngle, 75);
    EXPECT_EQ(InUse(M), (MeshCounts{8, 8, 36, 12}));
    // Vertex 0 is the high corner and vertex 6 the low one; vertices 3 and 5 mix the axes as
    // shown.
    EXPECT_EQ(ArV[0].v, hi);
    EXPECT_EQ(ArV[6].v, lo);
    EXPECT_EQ(ArV[3].v, (TDbl3D{hi[0], lo[1], hi[2]}));
    EXPECT_EQ(ArV[5].v, (TDbl3D{lo[0], hi[1], lo[2]}));
    for (const TTRec& t : ArT) EXPECT_EQ(t.t, Dbl2DZero);
    EXPECT_EQ(ArF[11].vp, (std::array<int32_t, 3>{6, 4, 7}));
    // Smoothed over the whole vertex, pointing away from the box centre.
    for (const TFRec& f : ArF)
        for (int k = 0; k < 3; ++k) {
            const TDbl3D& n = ArN[f.np[k]].n;
            const TDbl3D& p = ArV[f.vp[k]].v;
            double out = 0;
            // This is the dot product of the normal with the corner's offset from the box centre;
            // a positive value means the normal points outward.
            for (int a = 0; a < 3; ++a) out += n[a] * (p[a] - (lo[a] + hi[a]) / 2);
            EXPECT_GT(out, 0);
            EXPECT_NEAR(Dbl3DAbsolute(n), 1.0, 1e-12);
        }
    test::ExpectMeshInvariants(M);
}

TEST_F(ColladaOpt, PhysicsBoxOfAFlatShapeDropsItsDegenerateTriangles) {
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    M.CSToPhisicsCube(*cs);
    // A flat grid gives a box with no thickness along one axis. Only the 4 triangles on its two
    // large faces keep area, while all 8 corners stay in use.
    EXPECT_EQ(InUse(M), (MeshCounts{8, 8, 12, 4}));
    test::ExpectMeshInvariants(M);

    // Bounds start at maximum -0.9921875 and minimum 1, so a shape entirely
    // below the start maximum keeps it.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) cs->CP[i][j] = {i / 4.0, -1.0, j / 4.0};
    M.CSToPhisicsCube(*cs);
    // All points lie at y = -1, below the starting maximum, so the high corner's y stays
    // SculptMin.
    EXPECT_EQ(ArV[0].v, (TDbl3D{1.0, SculptMin, 1.0}));
    EXPECT_EQ(ArV[6].v, (TDbl3D{0.0, -1.0, 0.0}));
}

// The passes smooth by the angle they are given; the setting is neither read
// nor changed by them.
TEST_F(ColladaOpt, PassesTakeTheHardAngleAsGivenAndLeaveTheSettingAlone) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    CSToCSColladaLOD(*cs, *cc, 0);
    // Builds a fresh mesh with the global setting at Setting while passing Given to CS2Opt, and
    // returns its normals. The check inside shows the setting is unchanged.
    const auto normals = [&](double Setting, double Given) {
        Settings.HardAngle = Setting;
        TColladaMesh own;
        own.CS2Opt(*cc, Given);
        EXPECT_EQ(Settings.HardAngle, Setting);
        std::vector<TDbl3D> n;
        for (const TNRec& e : own.ArN) n.push_back(e.n);
        return n;
    };
    // The same given angle with different settings must give identical normals, while angles of 1
    // and 180 must give different ones.
    EXPECT_EQ(normals(33, 60), normals(120, 60));
    EXPECT_NE(normals(33, 1), normals(33, 180));
}

}  // namespace
}  // namespace quorin
