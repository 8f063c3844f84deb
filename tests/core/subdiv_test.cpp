/*
 * Tests Catmull-Clark refinement of a 3 x 3 control net and the grid edits built on it. One step
 * gives the 3 x 3 points around the net's centre, and two steps give a 7 x 7 block. The 7 x 7
 * block is checked against affine reproduction and, bit for bit, against nine one-step windows of
 * a denser net. CCSDSet and CCSDDPGet map indices outside the grid according to the stitching
 * type. The SubDivRegen fixture runs PALVENModSubDiv around selected points and BRELLOWINModSubDiv
 * on one ring near moved points. It then uses Changed after Snapshot to check which grid points
 * differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "ExpectNear.h"
#include "ShapeFixture.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "subdivision.h"

namespace quorin {
namespace {

using test::ExpectNear3;

// An affine map of the net position (a, b): any affine net must be reproduced.
TDbl3D Affine(double a, double b) { return {0.2 + 0.3 * a - 0.1 * b, -0.4 + 0.05 * a + 0.25 * b, 0.7 * a + 0.2 * b}; }

// Net point P[a][b] sits at net position (a, b), so the centre P[1][1] is at (1, 1).
TCCNet AffineNet() {
    TCCNet P;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) P[a][b] = Affine(a, b);
    return P;
}

TEST(CatmullClark, FlatNetStaysFlat) {
    TCCNet P, R;
    for (auto& row : P) row.fill({0.25, -0.5, 0.125});
    // Equal points must come back exactly, not just within a tolerance.
    CatmullClarkSubDiv(P, R);
    for (auto& row : R)
        for (auto& p : row) EXPECT_EQ(p, (TDbl3D{0.25, -0.5, 0.125}));
}

TEST(CatmullClark, OneStepReproducesAffineNetAtHalfSteps) {
    TCCNet R;
    // R[u][v] lands at net position 0.5 + u/2. Face points are at the corners (0.5 or 1.5 both
    // ways), edge points at the middles, and the new vertex point R[1][1] at (1, 1).
    CatmullClarkSubDiv(AffineNet(), R);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) ExpectNear3(R[u][v], Affine(0.5 + u / 2.0, 0.5 + v / 2.0));
}

TEST(CatmullClark, BumpFollowsFaceEdgeAndVertexRules) {
    TCCNet P{}, R;
    P[1][1] = {0, 0, 1};
    CatmullClarkSubDiv(P, R);
    for (int u : {0, 2}) {
        // Each face point averages four corners, one of which is the bump, so it gets 1/4.
        for (int v : {0, 2}) EXPECT_DOUBLE_EQ(R[u][v][2], 0.25);
    }
    // An edge point averages the edge's two ends and its two face points: (1 + 0 + 0.25 + 0.25) /
    // 4 = 0.375.
    EXPECT_DOUBLE_EQ(R[1][0][2], 0.375);
    EXPECT_DOUBLE_EQ(R[0][1][2], 0.375);
    EXPECT_DOUBLE_EQ(R[2][1][2], 0.375);
    EXPECT_DOUBLE_EQ(R[1][2][2], 0.375);
    // P/2 + edge neighbours/16 + face points/16.
    EXPECT_DOUBLE_EQ(R[1][1][2], 0.5 + 4 * 0.25 / 16);
}

TEST(CatmullClark, TwoStepsReproduceAffineNetAtQuarterSteps) {
    TCCBlock R7;
    // R7[u][v] lands at net position 1 + (u - 3)/4, running from 0.25 to 1.75, with R7[3][3] on
    // the centre vertex.
    CatmullClarkSubDiv4(AffineNet(), R7);
    for (int u = 0; u < 7; ++u)
        for (int v = 0; v < 7; ++v) {
            SCOPED_TRACE(testing::Message() << u << "," << v);
            ExpectNear3(R7[u][v], Affine(1 + (u - 3) / 4.0, 1 + (v - 3) / 4.0));
        }
}

// Two steps are the one-step rule on the nine 3 x 3 windows of the net spread
// by midpoints, later windows winning on shared positions.
TEST(CatmullClark, TwoStepsEqualTheNineWindowRefinementsExactly) {
    TCCNet P;
    // Non-affine values, so affine reproduction alone cannot make the comparison pass.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            P[a][b] = {std::sin(1.1 * a + 2.3 * b), std::cos(0.7 * a * b + 0.4), 0.3 * a - std::sin(b * 1.9)};
    TDbl3D G[5][5];
    // G is the net at twice the density, with G[2a][2b] = P[a][b].
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b) {
            auto at = [&](int x, int y) { return P[x / 2][y / 2]; };
            auto mid = [](const TDbl3D& p, const TDbl3D& q) {
                return TDbl3D{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2};
            };
            const bool border = a == 0 || a == 4 || b == 0 || b == 4;
            if (a % 2 == 0 && b % 2 == 0) {
                G[a][b] = at(a, b);
            } else if (border) {
                // Odd border positions take the midpoint of their two neighbours along the border,
                // for example G[0][1] = mid(P[0][0], P[0][1]).
                G[a][b] = a % 2 ? mid(at(a - 1, b), at(a + 1, b)) : mid(at(a, b - 1), at(a, b + 1));
            } else {
                // Inner positions take the midpoint of the centre and the net point in their
                // direction: G[1][2] = mid(P[1][1], P[0][1]) and G[3][3] = mid(P[1][1], P[2][2]).
                G[a][b] = mid(at(2, 2), at(2 + 2 * (a - 2), 2 + 2 * (b - 2)));
            }
        }
    TCCBlock want;
    for (int u = -1; u <= 1; ++u)
        for (int v = -1; v <= 1; ++v) {
            TCCNet W, R;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) W[a][b] = G[1 + u + a][1 + v + b];
            CatmullClarkSubDiv(W, R);
            // Window (u, v) lands at rows 2 + 2u to 4 + 2u, so u = -1, 0 and 1 fill rows 0-2, 2-4
            // and 4-6, overlapping on rows 2 and 4.
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) want[3 + 2 * u + a - 1][3 + 2 * v + b - 1] = R[a][b];
        }
    TCCBlock R7;
    CatmullClarkSubDiv4(P, R7);
    // BitIdentical demands the very same floating-point results, not merely close ones.
    for (int u = 0; u < 7; ++u)
        for (int v = 0; v < 7; ++v) EXPECT_TRUE(test::BitIdentical(R7[u][v], want[u][v])) << u << "," << v;
}

TEST(CatmullClark, OneStepBlockFillsOnlyItsCentre) {
    TCCBlock R7;
    for (auto& row : R7) row.fill({9, 9, 9});
    // The one-step result sits in rows and columns 2 to 4, at net position 1 + (u - 3)/2, and the
    // 9s mark cells that must stay untouched.
    CatmullClarkSubDiv2(AffineNet(), R7);
    for (int u = 0; u < 7; ++u)
        for (int v = 0; v < 7; ++v) {
            SCOPED_TRACE(testing::Message() << u << "," << v);
            if (u >= 2 && u <= 4 && v >= 2 && v <= 4) {
                ExpectNear3(R7[u][v], Affine(1 + (u - 3) / 2.0, 1 + (v - 3) / 2.0));
            } else {
                EXPECT_EQ(R7[u][v], (TDbl3D{9, 9, 9}));
            }
        }
}

TEST(CatmullClark, IndexMappingByStitchingType) {
    auto cs = test::NewGarbageCS();
    struct Case {
        TScType type;
        int i, j, ri, rj;  // target (i, j) maps to (ri, rj)
    };
    const Case cases[] = {
        {SCTYPE_PLANE, -1, 3, -1, 3},   {SCTYPE_PLANE, 9, 3, -1, 3},     {SCTYPE_PLANE, 8, 8, 8, 8},
        {SCTYPE_SPHERE, -1, 3, 7, 3},   {SCTYPE_SPHERE, 8, 3, 0, 3},     {SCTYPE_SPHERE, 2, -1, 2, -1},
        {SCTYPE_SPHERE, 2, 9, 2, -1},   {SCTYPE_TORUS, -2, -1, 6, 7},    {SCTYPE_TORUS, 8, 8, 0, 0},
        {SCTYPE_CYLINDER, 10, 8, 2, 8}, {SCTYPE_CYLINDER, 10, 9, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << ": " << c.i << "," << c.j);
        // On a 9 x 9 grid, wrapped directions have period 8, so index 8 stands for 0. Out-of-range
        // indices in open directions become -1, as plane (9, 3) and sphere (2, 9) show, and
        // in-range indices are kept.
        CSInit(*cs, c.type, 9, 9);
        int i = c.i, j = c.j;
        CCSDSet(*cs, i, j);
        EXPECT_EQ(i, c.ri);
        EXPECT_EQ(j, c.rj);
    }
    // Reads wrap or clamp the same way; the last column is never read on closed prims.
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) cs->CP[i][j] = {double(i), double(j), 0};
    CCSDBackup(*cs);
    // CP holds (i, j, 0), so the result names the point that was read. On the sphere, i = -1 wraps
    // to 7 and j = -4 clamps to 0, where CCSDSet gives -1.
    EXPECT_EQ(CCSDDPGet(*cs, -1, -4), (TDbl3D{7, 0, 0}));
    EXPECT_EQ(CCSDDPGet(*cs, 8, 12), (TDbl3D{0, 8, 0}));
    cs->ScType = SCTYPE_PLANE;
    // The plane clamps both indices: 12 to 8 and -1 to 0.
    EXPECT_EQ(CCSDDPGet(*cs, 12, -1), (TDbl3D{8, 0, 0}));
    cs->ScType = SCTYPE_TORUS;
    // The torus wraps i = 9 to 1 and j = 8 to 0.
    EXPECT_EQ(CCSDDPGet(*cs, 9, 8), (TDbl3D{1, 0, 0}));
}

class SubDivRegen : public test::ShapeTest {
protected:
    // Bends the shape so that no refinement leaves it as it was.
    void Perturb() {
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) cs->CP[i][j][1] += 0.05 * std::sin(1.7 * i + 0.9 * j * j);
        CSMarge(*cs, 0);
    }
};

TEST_F(SubDivRegen, TouchesOnlyTheBlockAroundASelectedPointAndNoLockedPoint) {
    for (int L : {2, 4}) {
        SCOPED_TRACE(L);
        // The expected block has reach L - 1 around the selected point: 3 x 3 for L = 2 and 7 x 7
        // for L = 4.
        Settings.EditLevel = L;
        Init(SCTYPE_PLANE, 33, 33);
        Perturb();
        cs->SP[16][16] = 1;
        // The locked point lies inside the block for both levels, so it is the one point of the
        // block expected to stay unchanged.
        cs->RP[17][15] = 1;
        Snapshot();
        PALVENModSubDiv(*cs);
        const int reach = L - 1;
        int changed = 0;
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) {
                const bool inside = std::abs(i - 16) <= reach && std::abs(j - 16) <= reach;
                if (!inside || (i == 17 && j == 15)) {
                    EXPECT_FALSE(Changed(i, j)) << i << "," << j;
                }
                changed += Changed(i, j);
            }
        // For L = 2 that is 9 - 1 = 8 points, and for L = 4 it is 49 - 1 = 48.
        EXPECT_EQ(changed, (2 * reach + 1) * (2 * reach + 1) - 1);
    }
}

TEST_F(SubDivRegen, AffineInteriorIsKept) {
    Settings.EditLevel = 4;
    Init(SCTYPE_PLANE, 33, 33);
    // Every point is selected, so the whole grid is refined.
    SRPInit(cs->SP, 33, 33, true);
    Snapshot();
    PALVENModSubDiv(*cs);
    // Away from the clamped border the default plane is an affine lattice.
    for (int i = 5; i <= 27; ++i)
        for (int j = 5; j <= 27; ++j) ExpectNear3(cs->CP[i][j], old->CP[i][j]);
}

TEST_F(SubDivRegen, PlaneBorderWritesNothingOutsideTheGrid) {
    Settings.EditLevel = 4;
    Init(SCTYPE_PLANE, 9, 9);
    Perturb();
    cs->SP[0][0] = cs->SP[8][8] = cs->SP[0][8] = 1;
    Snapshot();
    PALVENModSubDiv(*cs);
    // (1, 1) and (7, 7) lie within reach 3 of the corners (0, 0) and (8, 8), so blocks cut by the
    // border still change their inner points.
    EXPECT_TRUE(Changed(1, 1));
    EXPECT_TRUE(Changed(7, 7));
    // Everything but the used points of CP is as before, byte for byte.
    for (int i = 0; i < 9; ++i) std::memcpy(&cs->CP[i][0], &old->CP[i][0], sizeof(TDbl3D) * 9);
    EXPECT_EQ(std::memcmp(cs.get(), old.get(), sizeof(TCS)), 0);
}

TEST_F(SubDivRegen, SphereSeamWrapsAndLastColumnIsNotWritten) {
    Settings.EditLevel = 4;
    Init(SCTYPE_SPHERE, 33, 33);
    Perturb();
    // A point on column 0, so its 7 x 7 block crosses the seam.
    cs->SP[0][16] = 1;
    Snapshot();
    PALVENModSubDiv(*cs);
    for (int j = 13; j <= 19; ++j) {
        EXPECT_FALSE(Changed(32, j)) << j;
        EXPECT_FALSE(Changed(28, j)) << j;
        // i wraps with period 32, so 0 - 3 = -3 becomes 29. Column 32 stays as it was, and column
        // 28 is beyond reach 3.
        for (int i : {29, 30, 31, 0, 1, 2, 3}) EXPECT_TRUE(Changed(i, j)) << i << "," << j;
    }
}

TEST_F(SubDivRegen, RingRegenerationWritesTheRingsOwnRefinementRow) {
    for (int L : {2, 4}) {
        for (int ring : {8, 9, 10}) {
            // Only rings within L - 1 of row 8 of the moved point are tested: 8 and 9 for L = 2,
            // and 8 to 10 for L = 4.
            if (ring - 8 >= L) continue;
            SCOPED_TRACE(testing::Message() << "L " << L << " ring " << ring);
            Init(SCTYPE_PLANE, 33, 33);
            // The plane as initialised gives the expected values for the rewritten ring points. Of
            // the ring, only points with both i and ring multiples of L keep their lattice place,
            // and every other point is lifted to y = 0.3.
            const auto flat = std::make_unique<TCS>(*cs);
            // The ring's in-between points are off the affine plane; the lattice is not.
            for (int i = 0; i < 33; ++i)
                if (ring % L != 0 || i % L != 0) cs->CP[i][ring][1] = 0.3;
            Snapshot();
            cs->DP[8][8][1] = -0.5;  // (8, 8) counts as moved
            BRELLOWINModSubDiv(*cs, L, ring);
            for (int i = 0; i < 33; ++i)
                for (int j = 0; j < 33; ++j) {
                    if (j == ring && std::abs(i - 8) <= L - 1) {
                        // Ring points within L - 1 of i = 8 return to the plane.
                        ExpectNear3(cs->CP[i][j], flat->CP[i][j]);
                    } else {
                        // Everything off the ring, or beyond the reach, stays as it was.
                        EXPECT_FALSE(Changed(i, j)) << i << "," << j;
                    }
                }
        }
    }
}

TEST_F(SubDivRegen, RingRegenerationSkipsUnmovedAndLockedPoints) {
    Init(SCTYPE_CYLINDER, 33, 33);
    Perturb();
    Snapshot();
    // With no point counted as moved, ring 8 stays as it was.
    BRELLOWINModSubDiv(*cs, 4, 8);
    for (int i = 0; i < 33; ++i) EXPECT_FALSE(Changed(i, 8));

    cs->CP[12][8][0] += 0.01;
    cs->RP[13][8] = 1;
    const TDbl3D moved = cs->CP[12][8];
    // Snapshot is not retaken, so Changed compares against the state before the nudge.
    BRELLOWINModSubDiv(*cs, 4, 8);
    // (13, 8) is locked and keeps its place, while (11, 8) lies within reach of the moved (12, 8).
    EXPECT_FALSE(Changed(13, 8));
    EXPECT_TRUE(Changed(11, 8));
    EXPECT_NE(cs->CP[12][8], moved);  // the editable point takes its vertex point
}

}  // namespace
}  // namespace quorin
