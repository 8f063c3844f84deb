// The lathe presets ("Ball", "Cap", "Cone", "Bevel", "Fill Pillar",
// "Cushion") on the default shapes, with the edited meridian along an axis
// and on a diagonal, a column that does not follow and a locked meridian row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "TorvelFixture.h"
#include "shape_ops.h"
#include "shape_presets.h"

namespace quorin::test {
namespace {

constexpr int Off = 20;     // a column that does not follow
constexpr int Locked = 10;  // a locked row of the meridian

// The view position the tables give row j of a torus column measured as
// (c, w), with H = CPHalfJ of 33 rows.
TDbl2D TorusRow(int kind, int j, double c, double w) {
    const int H = 16, Q = 8;
    const double th = 2 * std::numbers::pi * j / 32;
    const TDbl2D ball{c - w * std::cos(th), w * std::sin(th)};
    const double flat = ((c - w) * (H - j) + (c + w) * j) / H;
    if (kind == 0) return ball;
    if (kind == 1) return j <= H ? TDbl2D{flat, 0} : ball;
    if (j <= H) return {flat, 1};
    if (j <= H + Q) {
        const double t = j - H;
        return {((Q - t) * (c + w) + t * c) / Q, ((Q - t) - t) / Q};
    }
    const double t = j - H - Q;
    return {((Q - t) * c + t * (c - w)) / Q, (t - (Q - t)) / Q};
}

// The same for the other types, from the view radius R at row P = 8 of 33 rows.
TDbl2D ProfileRow(int kind, int j, double R) {
    const int P = 8, M = 32;
    if (kind == 0) {
        const double f = std::numbers::pi * j / M;
        return {R * std::sin(f), R * std::cos(f)};
    }
    if (kind == 1) {
        if (j <= P) return {j * R / P, 0};
        const double f = (double(j - P) / (M - P) + 1) * std::numbers::pi / 2;
        return {R * std::sin(f), R * std::cos(f)};
    }
    if (j <= P) return {j * R / P, 1};
    const double t = double(M - j) / (M - P);
    return {R * t, 2 * t - 1};
}

class TorvelShapeTest : public TorvelFixture {
protected:
    void Prepare(TScType type, int side) {
        Shape(type);
        page->CrSide = side;
        page->TORVELCrs[Off] = crNone;
        cs->RP[side][Locked] = 1;
        Refresh();
        CSBackup(*cs);
        *before = *cs;
    }
    bool Pole(int j) const { return cs->ScType == SCTYPE_SPHERE && (j == 0 || j == 32); }
    // Every point of the shape as before, but for the poles of a sphere when
    // asked (they are one point, taken from the meridian).
    ::testing::AssertionResult Unchanged(int i, bool poles = true) {
        for (int j = 0; j < 33; ++j) {
            if (!poles && Pole(j)) continue;
            if (!BitIdentical(cs->CP[i][j], before->CP[i][j]))
                return ::testing::AssertionFailure() << "row " << j << " moved";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TorvelShapeTest, EachKindOnEachStitchingType) {
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER})
        for (int side : {8, 4})
            for (int kind = 0; kind <= 5; ++kind) {
                SCOPED_TRACE(testing::Message() << "type " << int(type) << " side " << side << " kind " << kind);
                Prepare(type, side);
                page->ShapeJ(*cs, kind);
                if (type == SCTYPE_TORUS && kind >= 3) {
                    for (int i = 0; i < 33; ++i) ASSERT_TRUE(Unchanged(i)) << i;
                    continue;
                }
                if (kind >= 4) {
                    // The generators replace the whole shape, following or not.
                    auto want = std::make_unique<TCS>(*before);
                    if (kind == 4) {
                        CSFillPillar(*want);
                    } else {
                        ShpereCushion(*want, side);
                        CSOffset(*want, side, 0);
                    }
                    page->CSEditAfter(*want, false);
                    for (int i = 0; i < 33; ++i)
                        for (int j = 0; j < 33; ++j)
                            ASSERT_TRUE(BitIdentical(cs->CP[i][j], want->CP[i][j])) << i << " " << j;
                    continue;
                }
                ASSERT_TRUE(Unchanged(Off, false)) << "a column that does not follow";
                for (int i = 0; i < 32; ++i) {
                    if (i == Off) continue;
                    SCOPED_TRACE(i);
                    EXPECT_TRUE(BitIdentical(cs->CP[i][Locked], before->CP[i][Locked])) << "the locked row";
                    const TDbl2D A = page->D3ToD2(before->CP[i][0]), B = page->D3ToD2(before->CP[i][16]);
                    const double c = (A[0] + B[0]) / 2, w = std::fabs(B[0] - A[0]) / 2;
                    const double R = page->D3ToD2(before->CP[i][8])[0];
                    for (int j = 0; j < 33; ++j) {
                        if (j == Locked) continue;
                        const TDbl2D got = page->D3ToD2(cs->CP[i][j]);
                        if (kind == 3) {
                            if (j != 8 && j != 24) {
                                EXPECT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << j;
                            }
                            continue;
                        }
                        TDbl2D want = type == SCTYPE_TORUS ? TorusRow(kind, j, c, w) : ProfileRow(kind, j, R);
                        // Heights stay inside the edit range (a cone's base at v = 1 is z = -1).
                        want[1] = -std::clamp(-want[1], ClampMin, ClampMax);
                        EXPECT_NEAR(got[0], want[0], 1e-12) << j;
                        EXPECT_NEAR(got[1], want[1], 1e-12) << j;
                        // Off the axis a point keeps its direction.
                        const TDbl3D &p = cs->CP[i][j], &q = before->CP[i][j];
                        if (Radius(p) > 1e-9 && Radius(q) > 1e-9 && !Pole(j)) {
                            EXPECT_NEAR(std::atan2(p[1], p[0]), std::atan2(q[1], q[0]), 1e-9) << j;
                        }
                    }
                }
            }
}

TEST_F(TorvelShapeTest, BallOnADiagonalMeridianScalesRadiiButNotHeights) {
    Prepare(SCTYPE_SPHERE, 4);
    ASSERT_NEAR(page->TorvelM, std::numbers::sqrt2, 1e-12);
    page->ShapeJ(*cs, 0);
    // The view radius of row P is 0.75 / sqrt 2: the heights take it as it is,
    // the radii come out times sqrt 2 again.
    EXPECT_NEAR(cs->CP[0][32][2], 0.75 / std::numbers::sqrt2, 1e-12);
    EXPECT_NEAR(cs->CP[0][0][2], -0.75 / std::numbers::sqrt2, 1e-12);
    EXPECT_NEAR(Radius(cs->CP[4][16]), 0.75, 1e-12);
    EXPECT_NEAR(cs->CP[4][16][2], 0, 1e-12);
}

TEST_F(TorvelShapeTest, BevelPullsBothCornerRowsOntoTheirChamfers) {
    Prepare(SCTYPE_CYLINDER, 8);
    page->ShapeJ(*cs, 3);
    const double s = std::numbers::sqrt2;
    const TDbl2D a = page->D3ToD2(before->CP[0][23]), b = page->D3ToD2(before->CP[0][25]);
    const TDbl2D top = page->D3ToD2(cs->CP[0][24]);
    EXPECT_NEAR(top[0], ((s - 1) * b[0] + a[0]) / s, 1e-12);
    EXPECT_NEAR(top[1], ((s - 1) * a[1] + b[1]) / s, 1e-12);
    const TDbl2D e = page->D3ToD2(before->CP[0][7]), f = page->D3ToD2(before->CP[0][9]);
    const TDbl2D bottom = page->D3ToD2(cs->CP[0][8]);
    EXPECT_NEAR(bottom[0], ((s - 1) * e[0] + f[0]) / s, 1e-12);
    EXPECT_NEAR(bottom[1], ((s - 1) * f[1] + e[1]) / s, 1e-12);
}

TEST_F(TorvelShapeTest, ATorusColumnWithoutWidthTakesATubeOf015) {
    Prepare(SCTYPE_TORUS, 8);
    for (int i = 0; i < 33; ++i) {
        cs->CP[i][16] = cs->CP[i][0];
        cs->CP[i][16][2] = 0.1;
    }
    CSBackup(*cs);
    page->ShapeJ(*cs, 0);
    const double c = page->D3ToD2(cs->DP[3][0])[0];
    EXPECT_NEAR(page->D3ToD2(cs->CP[3][0])[0], c - 0.15, 1e-12);
    EXPECT_NEAR(page->D3ToD2(cs->CP[3][16])[0], c + 0.15, 1e-12);
    EXPECT_NEAR(page->D3ToD2(cs->CP[3][8])[1], 0.15, 1e-12);
}

}  // namespace
}  // namespace quorin::test
