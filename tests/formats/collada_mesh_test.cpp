/*
 * Tests the mesh built from a control-point grid for each stitching type. It checks the counts of
 * entries in use, the exact index layout of the smallest plane, and how sphere poles, the torus
 * corner and coincident points merge or drop. It also checks how the hard angle decides whether
 * the corners around a vertex share one smoothed normal. Each test fills the fixture's grid with
 * CSInit or by hand, calls Build, then reads the mesh arrays and usually ends with
 * ExpectMeshInvariants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ColladaSupport.h"
#include "grid.h"
#include "shape_size.h"
#include "uDbl3D.h"

namespace quorin {
namespace {

using test::InUse;
using test::MeshCounts;

class ColladaMesh : public test::ColladaTest {};

// The expected values are in-use counts; field f is the triangle count.
struct CountCase {
    TScType type;
    int W, H;
    MeshCounts expected;
};

// Default shapes: seams and poles merge by index, pole-row cells keep one
// triangle each, and every corner gets its own normal entry (n = 3 f).
const CountCase kCounts[] = {
    {SCTYPE_PLANE, 2, 2, {4, 4, 6, 2}},        {SCTYPE_PLANE, 5, 4, {20, 20, 72, 24}},
    {SCTYPE_SPHERE, 5, 5, {14, 23, 72, 24}},   {SCTYPE_SPHERE, 9, 7, {42, 61, 240, 80}},
    {SCTYPE_TORUS, 5, 5, {16, 25, 96, 32}},    {SCTYPE_TORUS, 4, 6, {15, 24, 90, 30}},
    {SCTYPE_CYLINDER, 5, 4, {16, 20, 72, 24}}, {SCTYPE_CYLINDER, 3, 2, {4, 6, 12, 4}},
};

TEST_F(ColladaMesh, CountsForEachStitchingType) {
    for (const CountCase& c : kCounts) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " " << c.W << "x" << c.H);
        CSInit(*cs, c.type, c.W, c.H);
        Build();
        EXPECT_EQ(InUse(M), c.expected);
        // Slots are kept for unused entries: one vertex per point and two triangles per cell,
        // whatever is in use.
        EXPECT_EQ(ArV.size(), size_t(c.W * c.H));
        EXPECT_EQ(ArF.size(), size_t(2 * (c.W - 1) * (c.H - 1)));
        test::ExpectMeshInvariants(M);
    }
}

TEST_F(ColladaMesh, PlaneOfFourPointsHasOrderedEntries) {
    CSInit(*cs, SCTYPE_PLANE, 2, 2);
    Build();
    ASSERT_EQ(ArF.size(), 2u);
    // Indices 0, 1, 3 are (0, 0), (1, 0) and (1, 1). Texture indices equal vertex indices because
    // a plane merges nothing.
    EXPECT_EQ(ArF[0].vp, (std::array<int32_t, 3>{0, 1, 3}));
    EXPECT_EQ(ArF[1].vp, (std::array<int32_t, 3>{3, 2, 0}));
    EXPECT_EQ(ArF[0].tp, ArF[0].vp);
    EXPECT_EQ(ArF[1].tp, ArF[1].vp);
    // Entries grouped by vertex in index order, within a vertex in triangle order.
    EXPECT_EQ(ArF[0].np, (std::array<int32_t, 3>{0, 2, 4}));
    // Vertex 0 takes entries 0 and 1 and vertex 1 takes entry 2. Vertex 2, named only by triangle
    // 1, takes entry 3, and vertex 3 then takes 4 and 5.
    EXPECT_EQ(ArF[1].np, (std::array<int32_t, 3>{5, 3, 1}));
    const double side = cs->CP[1][0][0] - cs->CP[0][0][0];
    EXPECT_NEAR(ArF[0].area, side * side / 2, 1e-12);
    EXPECT_NEAR(ArF[1].area, side * side / 2, 1e-12);
    EXPECT_EQ(ArT[1].t, (TDbl2D{1.0, 0.0}));
    EXPECT_EQ(ArT[2].t, (TDbl2D{0.0, 1.0}));
    EXPECT_EQ(ArT[3].t, (TDbl2D{1.0, 1.0}));
    // The default plane lies across the y axis; fabs accepts normals on either side.
    for (const TNRec& n : ArN) EXPECT_NEAR(std::fabs(n.n[1]), 1.0, 1e-12);
}

TEST_F(ColladaMesh, SpherePolesBecomeSingleVerticesAndTheSeamKeepsTwoTextureCoordinates) {
    const int W = 7, H = 6;
    CSInit(*cs, SCTYPE_SPHERE, W, H);
    Build();
    const int south = ArVFromIJ(0, 0, W), north = ArVFromIJ(0, H - 1, W);
    EXPECT_TRUE(ArV[south].isUse);
    EXPECT_TRUE(ArV[north].isUse);
    for (int k = 1; k < W; ++k) {
        EXPECT_FALSE(ArV[ArVFromIJ(k, 0, W)].isUse) << k;
        EXPECT_FALSE(ArV[ArVFromIJ(k, H - 1, W)].isUse) << k;
    }
    for (int m = 1; m < H - 1; ++m) {
        EXPECT_FALSE(ArV[ArVFromIJ(W - 1, m, W)].isUse) << m;
        EXPECT_TRUE(ArT[ArVFromIJ(W - 1, m, W)].isUse) << m;
    }
    int southFan = 0, northFan = 0;
    for (const TFRec& f : ArF) {
        if (!f.isUse) continue;
        for (int k = 0; k < 3; ++k) {
            southFan += f.vp[k] == south;
            northFan += f.vp[k] == north;
            // A corner textured on the seam column is drawn with the column-0 vertex.
            if (f.tp[k] % W == W - 1 && f.tp[k] / W > 0 && f.tp[k] / W < H - 1) {
                // Subtracting W - 1 from a seam-column index gives the column-0 point in the same
                // row.
                EXPECT_EQ(f.vp[k], f.tp[k] - (W - 1));
            }
        }
    }
    // Each pole is shared by one surviving triangle per pole-row cell, which makes W - 1
    // triangles.
    EXPECT_EQ(southFan, W - 1);
    EXPECT_EQ(northFan, W - 1);
    // Each pole-row cell keeps the one triangle whose base did not merge.
    for (int i = 0; i < W - 1; ++i) {
        // Slot 2i is the A half, whose base collapses at the south pole. On the north row the B
        // half collapses instead, because its top edge lies on row H - 1.
        EXPECT_FALSE(ArF[2 * i].isUse);
        EXPECT_TRUE(ArF[2 * i + 1].isUse);
        const int top = 2 * ((H - 2) * (W - 1) + i);
        EXPECT_TRUE(ArF[top].isUse);
        EXPECT_FALSE(ArF[top + 1].isUse);
    }
    test::ExpectMeshInvariants(M);
}

TEST_F(ColladaMesh, TorusCornerMergesIntoTheFirstPoint) {
    const int W = 5, H = 4;
    CSInit(*cs, SCTYPE_TORUS, W, H);
    Build();
    for (int k = 0; k < W; ++k) EXPECT_FALSE(ArV[ArVFromIJ(k, H - 1, W)].isUse) << k;
    for (int m = 0; m < H; ++m) EXPECT_FALSE(ArV[ArVFromIJ(W - 1, m, W)].isUse) << m;
    // This is the A half of the last cell. Its third corner is textured at (W - 1, H - 1) but
    // drawn with vertex 0, since the corner merges directly onto (0, 0).
    const TFRec& last = ArF[2 * ((H - 2) * (W - 1) + W - 2)];
    ASSERT_TRUE(last.isUse);
    EXPECT_EQ(last.tp[2], ArVFromIJ(W - 1, H - 1, W));
    EXPECT_EQ(last.vp[2], 0);
    test::ExpectMeshInvariants(M);
}

TEST_F(ColladaMesh, CoincidentPointsEmitNoTriangleAndUnusedPointsAreDropped) {
    CSInit(*cs, SCTYPE_PLANE, 3, 3);
    const TDbl3D p = cs->CP[1][1];
    // Three corners of cell (0, 0) are moved onto the centre point, so the whole cell sits at one
    // position.
    cs->CP[0][0] = cs->CP[1][0] = cs->CP[0][1] = p;
    Build();
    EXPECT_FALSE(OptFP[0][0].isOrigin);
    // Cells (1, 0) and (0, 1) each lose the triangle with two coincident corners.
    EXPECT_EQ(InUse(M), (MeshCounts{8, 8, 12, 4}));
    EXPECT_FALSE(ArV[0].isUse);
    EXPECT_FALSE(ArT[0].isUse);
    test::ExpectMeshInvariants(M);

    CSInit(*cs, SCTYPE_PLANE, 2, 2);
    // All four points of a 2 x 2 plane coincide, so nothing remains in use.
    cs->CP[1][0] = cs->CP[0][1] = cs->CP[1][1] = cs->CP[0][0];
    Build();
    EXPECT_EQ(InUse(M), (MeshCounts{0, 0, 0, 0}));
}

// Two cells of a 3 x 2 plane meeting along column 1 at `fold` degrees.
void FoldedStrip(TCS& cs, double fold) {
    // Column 2 is rotated by fold about the z axis through column 1, so the two cells' normals
    // differ by the fold angle.
    const double a = fold * std::numbers::pi / 180;
    cs.ScType = SCTYPE_PLANE;
    cs.CPMaxI = 3;
    cs.CPMaxJ = 2;
    for (int j = 0; j < 2; ++j) {
        const double z = 0.5 * j;
        cs.CP[0][j] = {-0.5, 0, z};
        cs.CP[1][j] = {0, 0, z};
        cs.CP[2][j] = {0.5 * std::cos(a), 0.5 * std::sin(a), z};
    }
}

TEST_F(ColladaMesh, HardAngleSplitsOrSmoothsTheSharedVertices) {
    struct Case {
        double fold, hardAngle;
        bool smooth;
    };
    // smooth is true exactly when the fold is below the hard angle. 90 against 89.9 checks that a
    // fold just past the limit still splits.
    const Case cases[] = {{90, 75, false}, {60, 75, true}, {90, 180, true}, {60, 45, false}, {90, 89.9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fold " << c.fold << " hard angle " << c.hardAngle);
        FoldedStrip(*cs, c.fold);
        Settings.HardAngle = c.hardAngle;
        Build();
        ASSERT_EQ(InUse(M).f, 4);
        // Four triangles with three corners each give 12 entries whether the corners are smoothed
        // or split; the hard angle changes only the values.
        EXPECT_EQ(ArN.size(), 12u);
        for (int32_t v : {ArVFromIJ(1, 0, 3), ArVFromIJ(1, 1, 3)}) {
            // The smoothed expectation is the normalised sum of the face normals of every in-use
            // triangle at v.
            TDbl3D all = Dbl3DZero;
            for (const TFRec& f : ArF)
                if (f.isUse && FindFromArV(v, f) >= 0) Dbl3DAdd2(all, f.n);
            Dbl3DNormalize(all, all);
            for (const TFRec& f : ArF) {
                const int s = FindFromArV(v, f);
                if (!f.isUse || s < 0) continue;
                TDbl3D own;
                Dbl3DNormalize(f.n, own);
                const TDbl3D& got = ArN[f.np[s]].n;
                const TDbl3D& want = c.smooth ? all : own;
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << "vertex " << v;
            }
        }
    }
}

TEST_F(ColladaMesh, HardAngle180GivesEveryCornerOfAVertexTheSameNormalInItsOwnEntry) {
    Settings.HardAngle = 180;
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    Build();
    // One entry per corner: equal normals at a vertex are not shared.
    EXPECT_EQ(ArN.size(), size_t(3 * InUse(M).f));
    // Holds, per vertex, the first normal met; every later corner of that vertex must match it.
    std::vector<const TDbl3D*> first(ArV.size(), nullptr);
    for (const TFRec& f : ArF) {
        if (!f.isUse) continue;
        for (int k = 0; k < 3; ++k) {
            const TDbl3D& n = ArN[f.np[k]].n;
            if (!first[f.vp[k]])
                first[f.vp[k]] = &n;
            else
                EXPECT_TRUE(Dbl3DisSame(*first[f.vp[k]], n)) << "vertex " << f.vp[k];
        }
    }
    test::ExpectMeshInvariants(M);
}

TEST_F(ColladaMesh, SingleSwapRedirectsTrianglesInUseOnly) {
    CSInit(*cs, SCTYPE_PLANE, 3, 2);
    Build();
    // Triangle 1 is disabled before the swap, so it must keep naming vertex 4.
    ArF[1].isUse = false;
    const auto before = ArF[1].vp;
    M.SwapArF(4, 0);
    EXPECT_FALSE(ArV[4].isUse);
    EXPECT_EQ(ArF[1].vp, before);
    // Triangle 2, the A half of cell 1, never names vertex 4 and stays 1, 2, 5. Triangle 3 goes
    // from 5, 4, 1 to 5, 0, 1.
    EXPECT_EQ(ArF[2].vp, (std::array<int32_t, 3>{1, 2, 5}));
    EXPECT_EQ(ArF[3].vp, (std::array<int32_t, 3>{5, 0, 1}));
    // FindFromArV gives the corner position of a vertex in a triangle, or -1 when absent.
    EXPECT_EQ(FindFromArV(0, ArF[3]), 1);
    EXPECT_EQ(FindFromArV(4, ArF[3]), -1);
}

TEST_F(ColladaMesh, FreeReleasesEveryArray) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    Build();
    M.ArVNFFree();
    // Checking capacity, not size, shows that the storage itself is released.
    EXPECT_EQ(ArV.capacity() + ArT.capacity() + ArN.capacity() + ArF.capacity(), 0u);
}

}  // namespace
}  // namespace quorin
