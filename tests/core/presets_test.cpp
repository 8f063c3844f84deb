/*
 * Checks the shape presets against hand-worked numbers: CSCircle moving a closed ring of 2D points
 * onto a circle, FFX2 fitting y = a·x² + b through two points, and the sphere generators
 * CSFillPillar and ShpereCushion writing the control points CP of a TCS grid. Each fixture test
 * calls Init to build a default shape of a given type and size, runs one generator on *cs, and
 * then checks exact positions, finiteness through ExpectAllFinite, and the merged seam column and
 * poles a sphere grid needs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "ExpectNear.h"
#include "ShapeFixture.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_presets.h"

namespace quorin {
namespace {

using test::ExpectNear3;

// Height of the pillar's lower cap and its low corner coordinate, while the upper cap and high
// corners sit at exactly 1, so the pillar spans -127/128 to 1.
constexpr double Bottom = -127.0 / 128;

// Compares 2D points axis by axis, with a default tolerance that passes rounding error only.
void ExpectNear2(const TDbl2D& a, const TDbl2D& b, double tol = 1e-12) {
    EXPECT_NEAR(a[0], b[0], tol);
    EXPECT_NEAR(a[1], b[1], tol);
}

// A square's corners already lie on its circumcircle at quarter-turn spacing, so CSCircle must
// return them unchanged; running both windings shows it neither reverses nor reorders the ring.
// The fifth point repeats the first to close the ring.
TEST(Circle, SquareBecomesItsCircumcircleWithTheSameWinding) {
    std::vector<TDbl2D> ccw{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    CSCircle(5, ccw);
    const std::vector<TDbl2D> wantCcw{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    for (int k = 0; k < 5; ++k) ExpectNear2(ccw[k], wantCcw[k]);

    std::vector<TDbl2D> cw{{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}};
    CSCircle(5, cw);
    const std::vector<TDbl2D> wantCw{{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}};
    for (int k = 0; k < 5; ++k) ExpectNear2(cw[k], wantCw[k]);
}

// Eight distinct points, with the ninth closing the ring, whose radius wobbles by 0.1·sin(3k);
// point 5 is pushed 0.3 further out, which makes it the only farthest point (about 0.87 against at
// most 0.6).
TEST(Circle, KeepsCentreMeanRadiusAndTheFarthestDirection) {
    const int n = 9;
    std::vector<TDbl2D> P(n);
    for (int k = 0; k < n - 1; ++k) {
        const double a = 2 * std::numbers::pi * k / (n - 1);
        const double r = 0.5 + 0.1 * std::sin(3.0 * k) + (k == 5 ? 0.3 : 0);
        P[k] = {0.2 + r * std::cos(a), -0.1 + r * std::sin(a)};
    }
    P[n - 1] = P[0];
    const auto old = P;
    TDbl2D c{0, 0};
    // The centre is the mean of the 8 distinct points; leaving out the closing duplicate keeps
    // P[0] from counting twice.
    for (int k = 0; k < n - 1; ++k) c = {c[0] + old[k][0] / (n - 1), c[1] + old[k][1] / (n - 1)};
    double r = 0;
    // Mean distance from that centre, the radius every point must end on.
    for (int k = 0; k < n - 1; ++k) r += std::hypot(old[k][0] - c[0], old[k][1] - c[1]) / (n - 1);
    CSCircle(n, P);
    for (int k = 0; k < n - 1; ++k) EXPECT_NEAR(std::hypot(P[k][0] - c[0], P[k][1] - c[1]), r, 1e-12);
    EXPECT_EQ(P[n - 1], P[0]);
    // Point 5 was the farthest: it keeps its direction from the centre.
    EXPECT_NEAR(std::atan2(P[5][1] - c[1], P[5][0] - c[0]), std::atan2(old[5][1] - c[1], old[5][0] - c[0]), 1e-12);
    // Angles grow with k, so the ring winds counterclockwise and point 6 must follow point 5 one
    // eighth of a turn later: -135° to -90° as atan2 reports them.
    EXPECT_NEAR(std::atan2(P[6][1] - c[1], P[6][0] - c[0]) - std::atan2(P[5][1] - c[1], P[5][0] - c[0]),
                2 * std::numbers::pi / 8, 1e-12);
}

// A ring of equal points, a two-point ring and a count larger than the vector holds must each
// leave every point where it was.
TEST(Circle, CollapsedOrTinyRingsStayPut) {
    std::vector<TDbl2D> one(4, TDbl2D{0.3, -0.2});
    CSCircle(4, one);
    for (const TDbl2D& p : one) EXPECT_EQ(p, (TDbl2D{0.3, -0.2}));
    std::vector<TDbl2D> two{{0.1, 0.1}, {0.1, 0.1}};
    CSCircle(2, two);
    EXPECT_EQ(two[1], (TDbl2D{0.1, 0.1}));
    CSCircle(5, two);  // more points than given: nothing
    EXPECT_EQ(two[0], (TDbl2D{0.1, 0.1}));
}

// Arguments are (x1, y1, x2, y2). (0.5, 0.25) and (1, 1) lie on y = x², so a = 1 and b = 0. For
// -0.4 and 0.4 the x values have equal squares, no such parabola exists, and the result is flat at
// the second point's height: a = 0, b = 0.2.
TEST(Parabola, ThroughTwoPointsOrFlat) {
    double a, b;
    FFX2(a, b, 0.5, 0.25, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(a, 1.0);
    EXPECT_DOUBLE_EQ(b, 0.0);
    FFX2(a, b, 0.2, -0.3, 0.6, 0.5);
    EXPECT_NEAR(a * 0.04 + b, -0.3, 1e-15);
    EXPECT_NEAR(a * 0.36 + b, 0.5, 1e-15);
    FFX2(a, b, -0.4, 0.7, 0.4, 0.2);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.2);
}

class Presets : public test::ShapeTest {
protected:
    // Seam column and poles as the sphere's merge would leave them.
    void ExpectSphereSeamsMerged() const {
        // N and M are the last column and row indices: column N must equal column 0, and rows 0
        // and M must each collapse to one point.
        const int N = cs->CPMaxI - 1, M = cs->CPMaxJ - 1;
        for (int j = 0; j <= M; ++j) EXPECT_EQ(cs->CP[N][j], cs->CP[0][j]) << j;
        for (int i = 0; i <= N; ++i) {
            EXPECT_EQ(cs->CP[i][0], cs->CP[0][0]) << i;
            EXPECT_EQ(cs->CP[i][M], cs->CP[0][M]) << i;
        }
    }
};

// On a 33x33 sphere the pillar is a square prism between rows B = 8 and T = 24, with corners at
// every eighth column and flat caps beyond. RP marks locked points: the locked corner at column 8
// is still overwritten, while the locked side point at column 4 keeps its position.
TEST_F(Presets, PillarHasFlatCapsAndSquareCorners) {
    Init(SCTYPE_SPHERE, 33, 33);
    cs->RP[8][24] = 1;  // corners are written even when locked
    cs->RP[4][24] = 1;  // side points are not
    const TDbl3D lockedSide = cs->CP[4][24];
    CSFillPillar(*cs);
    ExpectAllFinite();
    // The asserts pin both rows so the index arithmetic below holds for this grid.
    const int T = PoleCapTopRow, B = PoleCapRows;
    ASSERT_EQ(T, 24);
    ASSERT_EQ(B, 8);
    // Corners run counterclockwise in x and y over columns 0, 8, 16, 24 and 32, the last repeating
    // the first on the seam column.
    const TDbl2D corners[] = {{1, 1}, {Bottom, 1}, {Bottom, Bottom}, {1, Bottom}, {1, 1}};
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(cs->CP[8 * k][T], (TDbl3D{corners[k][0], corners[k][1], 1.0})) << k;
        EXPECT_EQ(cs->CP[8 * k][B], (TDbl3D{corners[k][0], corners[k][1], Bottom})) << k;
    }
    EXPECT_EQ(cs->CP[4][24], lockedSide);
    // Column 12 lies halfway between corner columns 8 and 16, so its top point sits halfway along
    // the x = Bottom side, at y = (1 + Bottom) / 2.
    ExpectNear3(cs->CP[12][T], {Bottom, (1 + Bottom) / 2, 1});
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(cs->CP[i][0], (TDbl3D{0, 0, Bottom}));
        EXPECT_EQ(cs->CP[i][32], (TDbl3D{0, 0, 1}));
        if (i == 4) continue;
        EXPECT_NEAR(cs->CP[i][28][2], 1.0, 1e-12);  // flat top cap
        EXPECT_NEAR(cs->CP[i][4][2], Bottom, 1e-12);
        // Rows between the caps rise linearly from Bottom at row B to 1 at row T and keep row B's
        // x and y; row 16, for example, has t = 8/16 and sits halfway up.
        for (int j = B + 1; j < T; ++j) {
            const double t = double(j - B) / (T - B);
            ExpectNear3(cs->CP[i][j], {cs->CP[i][B][0], cs->CP[i][B][1], (1 - t) * Bottom + t});
        }
    }
    ExpectSphereSeamsMerged();
}

TEST_F(Presets, CushionOpensTowardsTheEquator) {
    Init(SCTYPE_SPHERE, 33, 33);
    ShpereCushion(*cs, 0);
    ExpectAllFinite();
    ExpectSphereSeamsMerged();
    // H is the equator row, half of 32. G counts the rows from each pole that stay in the plane y
    // = 0.
    const int H = 16, G = 8;
    // Faces lie in the plane y = 0; the poles sit on the parabolas' vertices.
    for (int i = 0; i < 33; ++i)
        for (int v = 0; v <= G; ++v) {
            EXPECT_EQ(cs->CP[i][v][1], 0.0);
            EXPECT_EQ(cs->CP[i][32 - v][1], 0.0);
        }
    EXPECT_NEAR(cs->CP[8][H][1], 1.0, 1e-12);
    EXPECT_NEAR(cs->CP[24][H][1], -1.0, 1e-12);
    EXPECT_NEAR(cs->CP[8][H][2], 0.0, 1e-12);
    // The default sphere's lower cap is flat at -0.75: a flat parabola.
    EXPECT_DOUBLE_EQ(cs->CP[0][0][2], -0.75);
    // A flat parabola gives the same height at every column, so column 5 on row G stays at -0.75
    // as well.
    EXPECT_DOUBLE_EQ(cs->CP[5][G][2], -0.75);
    EXPECT_NEAR(cs->CP[0][G][0], 0.75, 1e-12);
}

// With 9 rows the equator row is 4 and the cushion still reaches y = 1. With 5 rows it must leave
// every point as it was, which is checked against a copy of the whole shape taken before the call.
TEST_F(Presets, CushionNeedsNineRows) {
    Init(SCTYPE_SPHERE, 17, 9);
    ShpereCushion(*cs, 0);
    ExpectAllFinite();
    EXPECT_NEAR(cs->CP[4][4][1], 1.0, 1e-12);  // H = 4 reaches y = 1

    Init(SCTYPE_SPHERE, 17, 5);
    const auto old = std::make_unique<TCS>(*cs);
    ShpereCushion(*cs, 0);
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(cs->CP[i][j], old->CP[i][j]);
}

// Presets are offered for sphere prims, but any default shape and any size
// that reaches them must stay finite.
TEST_F(Presets, EveryGeneratorStaysFiniteOnEveryDefaultShape) {
    // Types 0 to 3 are cast to TScType. The sizes include 2-point sides, one short side and a
    // 257x257 grid, and each generator gets its own Init so one's output never feeds the other.
    for (int type = 0; type < 4; ++type)
        for (auto [w, h] : {std::pair{33, 33}, std::pair{17, 9}, std::pair{5, 5}, std::pair{2, 2}, std::pair{2, 5},
                            std::pair{5, 2}, std::pair{257, 257}}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << w << "x" << h);
            Init(static_cast<TScType>(type), w, h);
            CSFillPillar(*cs);
            ExpectAllFinite();
            Init(static_cast<TScType>(type), w, h);
            // The second argument gets w / 2, so it grows with the grid width.
            ShpereCushion(*cs, w / 2);
            ExpectAllFinite();
        }
}

// Corner columns scale with the width: 257 columns put them every 64, so columns 64, 128 and 192
// carry the corners (Bottom, 1), (Bottom, Bottom) and (1, Bottom).
TEST_F(Presets, PillarCornersFollowTheGridSize) {
    Init(SCTYPE_SPHERE, 257, 65);
    CSFillPillar(*cs);
    const int T = PoleCapTopRow;
    EXPECT_EQ(cs->CP[64][T][0], Bottom);
    EXPECT_EQ(cs->CP[128][T][1], Bottom);
    EXPECT_EQ(cs->CP[192][T][0], 1.0);
    ExpectSphereSeamsMerged();
}

}  // namespace
}  // namespace quorin
