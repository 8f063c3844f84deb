// Ring frames of the sweep page: the matrix helpers, the view and carrying
// frames of tilted, level and degenerate rings, and the view they give.
#include <gtest/gtest.h>

#include <cmath>

#include "SkeldFixture.h"

namespace quorin::test {
namespace {

bool Finite(const TMat3x3& M) {
    for (const auto& row : M)
        for (double v : row)
            if (!std::isfinite(v)) return false;
    return true;
}

// Ring j of the shape as the frame builder reads it: from DP.
TWPrm Frame(const TCS& CS, int j) {
    TWPrm W;
    WPrmSet(CS, j, W);
    return W;
}

TEST(SkeldMatrix, ProductsApplyTheSecondMatrixAfterTheFirst) {
    const TMat3x3 A{{{1, 2, 0}, {0, 1, 3}, {4, 0, 1}}}, B{{{0, 1, 0}, {2, 0, 0}, {0, 0, 5}}};
    const TMat3x3 BA = FA3x3(A, B);
    const TDbl3D v{1, -2, 0.5};
    const TDbl3D once = FA3x1(BA, v), twice = FA3x1(B, FA3x1(A, v));
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(once[k], twice[k]) << k;
    EXPECT_EQ(FA3x1(A, v), (TDbl3D{-3, -0.5, 4.5}));
    const TMat3x3 T = ITurnSet(A);
    EXPECT_EQ(T[0][2], 4);
    EXPECT_EQ(T[2][0], 0);
    EXPECT_EQ(T[1][0], 2);

    const TDbl3D P[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    EXPECT_EQ(A4ToCenter(P), (TDbl3D{0, 0, 0}));
    EXPECT_DOUBLE_EQ(A4ToAvg({0, 0, 0}, P), 1);
    // Counter-clockwise seen from +z gives -z; all four at one point gives +z.
    EXPECT_EQ(A4ToNormal(P[0], P[1], P[2], P[3]), (TDbl3D{0, 0, -1}));
    EXPECT_EQ(A4ToNormal(P[1], P[1], P[1], P[1]), (TDbl3D{0, 0, 1}));
}

TEST_F(SkeldFixture, ATiltedRingIsShownUprightWithItsCarryingAxisThroughColumnZero) {
    for (int j : {0, 5, 12, 20, 32}) {
        SCOPED_TRACE(j);
        const TTubeRing t = TubeRing(j);
        const TWPrm W = Frame(*cs, j);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(W.p[k], t.C[k], 1e-12);
        EXPECT_NEAR(W.r, t.Rho, 1e-12);
        EXPECT_EQ(W.bz, (TDbl2D{0, 0}));
        // Both frames span the ring's plane with orthonormal axes.
        const TDbl3D n = t.Normal();
        for (const TMat3x3* m : {&W.br, &W.cr}) {
            const TDbl3D a{(*m)[0][0], (*m)[0][1], (*m)[0][2]}, b{(*m)[1][0], (*m)[1][1], (*m)[1][2]};
            EXPECT_NEAR(Dot(a, n), 0, 1e-12);
            EXPECT_NEAR(Dot(b, n), 0, 1e-12);
            EXPECT_NEAR(Dot(a, b), 0, 1e-12);
            EXPECT_NEAR(Length(a), 1, 1e-12);
            EXPECT_NEAR(Length(b), 1, 1e-12);
        }
        // World up is straight up on the screen (view y grows downwards).
        const TDbl2D up = WD3ToD2BR({0, 0, 1}, W);
        EXPECT_NEAR(up[0], 0, 1e-12);
        EXPECT_NEAR(up[1], -std::sqrt(1 - n[2] * n[2]), 1e-12);
        // The carrying frame puts column 0 on +y at the ring's radius, column 8 a quarter turn on.
        const TDbl2D c0 = WD3ToD2CR(cs->DP[0][j], W), c8 = WD3ToD2CR(cs->DP[8][j], W);
        EXPECT_NEAR(c0[0], 0, 1e-12);
        EXPECT_NEAR(c0[1], t.Rho, 1e-12);
        EXPECT_NEAR(std::fabs(c8[0]), t.Rho, 1e-12);
        EXPECT_NEAR(c8[1], 0, 1e-12);
        // Each mapping returns a point of the plane to itself.
        const TDbl3D q = t.At(0.7, 0.25);
        const TDbl3D b = WD2ToD3B(WD3ToD2B(q, W), W), c = WD2ToD3C(WD3ToD2C(q, W), W);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b[k], q[k], 1e-12);
            EXPECT_NEAR(c[k], q[k], 1e-12);
        }
        // The carrying coordinates with cz are those about the centre, offset.
        const TDbl2D abs = WD3ToD2C(q, W), rel = WD3ToD2CR(q, W);
        EXPECT_NEAR(abs[0] + W.cz[0], rel[0], 1e-12);
        EXPECT_NEAR(abs[1] + W.cz[1], rel[1], 1e-12);
    }
}

// A level ring shows no world z axis in its plane: the world -y axis takes
// its place, so +y is up, and x points left or right by which way the ring
// winds.
TEST_F(SkeldFixture, ALevelRingShowsWorldYUpAndXBySide) {
    struct Case {
        double turn;  // +1 counter-clockwise seen from +z (normal -z), -1 clockwise
        double xSign;
    } cases[] = {{1, 1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        for (int i = 0; i < 33; ++i) {
            const double a = c.turn * 2 * std::numbers::pi * i / 32;
            cs->DP[i][7] = {0.1 + 0.5 * std::cos(a), -0.2 + 0.5 * std::sin(a), 0.3};
        }
        const TWPrm W = Frame(*cs, 7);
        const TDbl2D x = WD3ToD2BR({1, 0, 0}, W), y = WD3ToD2BR({0, 1, 0}, W), z = WD3ToD2BR({0, 0, 1}, W);
        EXPECT_NEAR(x[0], c.xSign, 1e-12);
        EXPECT_NEAR(x[1], 0, 1e-12);
        EXPECT_NEAR(y[0], 0, 1e-12);
        EXPECT_NEAR(y[1], -1, 1e-12);
        EXPECT_NEAR(std::hypot(z[0], z[1]), 0, 1e-12);
        // Column 0 lies along +x, so in the carrying frame +x is +y.
        const TDbl2D c0 = WD3ToD2CR(cs->DP[0][7], W);
        EXPECT_NEAR(c0[0], 0, 1e-12);
        EXPECT_NEAR(c0[1], 0.5, 1e-12);
    }
}

TEST_F(SkeldFixture, ADegenerateRingGetsAFiniteFrameAboutPlusZ) {
    // Row 0 of a sphere: every point is the pole.
    Shape(SCTYPE_SPHERE);
    struct Case {
        int j;
        TDbl3D p;
    } cases[] = {
        {0, cs->DP[0][0]},
        {-1, {0, 0, 0}},  // off the grid
        {33, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.j);
        const TWPrm W = Frame(*cs, c.j);
        EXPECT_EQ(W.p, c.p);
        EXPECT_EQ(W.r, 0);
        EXPECT_TRUE(Finite(W.br) && Finite(W.bi) && Finite(W.cr) && Finite(W.ci));
        EXPECT_TRUE(std::isfinite(W.cz[0]) && std::isfinite(W.cz[1]));
        // As a level ring with normal +z: x left, y up; the carrying frame is not turned.
        EXPECT_EQ(WD3ToD2BR({1, 0, 0}, W), (TDbl2D{-1, 0}));
        EXPECT_EQ(WD3ToD2BR({0, 1, 0}, W), (TDbl2D{0, -1}));
        EXPECT_EQ(W.cr[0], (std::array<double, 3>{1, 0, 0}));
        EXPECT_EQ(W.cr[1], (std::array<double, 3>{0, 1, 0}));
    }
    // On a plane three samples decide, at columns 0, 16 and 32.
    Shape(SCTYPE_PLANE);
    for (int i = 0; i < 33; ++i) cs->DP[i][4] = {-0.5 + i / 32.0, 0.2, 0.1 + (i % 16) / 64.0};
    const TWPrm W = Frame(*cs, 4);
    const TDbl3D s[] = {cs->DP[0][4], cs->DP[16][4], cs->DP[32][4]};
    EXPECT_EQ(W.p, A4ToCenter(s));
    EXPECT_TRUE(Finite(W.br));
}

TEST_F(SkeldFixture, SetupFramesTheEditedRingAndScalesTheViewToIt) {
    Settings.Grid = 8;
    Settings.XYZViewScale = {2, 1, 1};
    // A level ring (row 7) on a level-ringed cylinder: the view shows x and y.
    Shape(SCTYPE_CYLINDER);
    page->CrSide = 7;
    Refresh();
    EXPECT_EQ(page->_Grid, 0) << "no snapping on this page";
    EXPECT_NEAR(page->RtX, 2, 1e-12);
    EXPECT_NEAR(page->RtY, 1, 1e-12);
    EXPECT_DOUBLE_EQ(page->bx, page->RtX);
    EXPECT_DOUBLE_EQ(page->by, page->RtY);
    TWPrm W;
    WPrmSet(*cs, 7, W);
    EXPECT_EQ(page->CrWPrm.p, W.p);

    // A point of the ring's plane goes to the view and back; any point placed
    // through the view lands in the plane, whatever the reference says.
    const TDbl3D q{0.3, -0.2, W.p[2]};
    const TDbl2D d = page->D3ToD2(q);
    const TDbl2D m = WD3ToD2B({0.6, -0.2, W.p[2]}, W);
    EXPECT_NEAR(d[0], m[0] / 2, 1e-12);
    EXPECT_NEAR(d[1], m[1], 1e-12);
    const TDbl3D back = page->D2ToD3(d, {9, 9, 9});
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], q[k], 1e-12);
    EXPECT_NEAR(page->D2ToD3({0.7, -0.4}, {0, 0, -0.9})[2], W.p[2], 1e-12);

    // A tilted ring: the unit cube seen askew is taller than wide.
    Settings.XYZViewScale = {1, 1, 1};
    Tube();
    page->CrSide = 32;
    Refresh();
    EXPECT_NEAR(page->RtX, 1, 1e-12);
    const double tilt = 1.2 * 0.5;
    EXPECT_NEAR(page->RtY, std::cos(tilt) + std::sin(tilt), 1e-12);
}

}  // namespace
}  // namespace quorin::test
