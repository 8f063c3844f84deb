/*
 * Checks the 3D vector helpers on small worked cases: the per-component sameness test, lengths and
 * normalising, sums, differences, dot and cross products, angle cosines and triangle normals.
 * Several calls pass one variable as both input and output, so results must not depend on reading
 * an input after the output is written.
 */
#include <gtest/gtest.h>

#include "uDbl3D.h"
#include "vector_ops.h"

namespace quorin {
namespace {

void ExpectVec(const TDbl3D& got, const TDbl3D& want) {
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(got[k], want[k]) << "component " << k;
}

// The cases place the per-component tolerance between 0.000009 and 0.000011.
TEST(Dbl3D, IsSameUsesThePerComponentTolerance) {
    EXPECT_TRUE(Dbl3DisSame({0, 0, 0}, {0.000009, 0, 0}));
    EXPECT_FALSE(Dbl3DisSame({0, 0, 0}, {0.000011, 0, 0}));
    EXPECT_FALSE(Dbl3DisSame({0, 0, 0}, {0, 0, 0.000011}));
    EXPECT_TRUE(Dbl3DisSame({1, -1, 0.5}, {1.000009, -1.000009, 0.499991}));
}

TEST(Dbl3D, LengthsAndNormalisation) {
    EXPECT_DOUBLE_EQ(Dbl3DAbsolute({3, 4, 12}), 13);
    // A vector this short squares to zero in double arithmetic.
    EXPECT_GT(Dbl3DAbsolute({1e-200, 0, 0}), 0);
    TDbl3D r{9, 9, 9};
    // A zero vector normalises to zero instead of dividing by a zero length.
    Dbl3DNormalize({0, 0, 0}, r);
    ExpectVec(r, {0, 0, 0});
    Dbl3DNormalize({1e-200, 0, 0}, r);
    ExpectVec(r, {1, 0, 0});
    TDbl3D a{0, 3, 4};
    Dbl3DNormalize(a, a);  // same variable as input and output
    ExpectVec(a, {0, 0.6, 0.8});
    // VectorE has a fallback for a zero vector: it returns the unit z axis.
    VectorE({0, 0, 0}, r);
    ExpectVec(r, {0, 0, 1});
    VectorE({0, -2, 0}, r);
    ExpectVec(r, {0, -1, 0});
}

TEST(Dbl3D, SumsProductsAndAngles) {
    TDbl3D r;
    Dbl3DAdd({1, 2, 3}, {4, 5, 6}, r);
    ExpectVec(r, {5, 7, 9});
    Dbl3DAdd2(r, {-5, -7, -9});
    ExpectVec(r, {0, 0, 0});
    Dbl3DCross({1, 0, 0}, {0, 1, 0}, r);
    ExpectVec(r, {0, 0, 1});
    TDbl3D a{1, 2, 3};
    // a × (4, 5, 6) = (2·6 − 3·5, 3·4 − 1·6, 1·5 − 2·4) = (−3, 6, −3), computed with a as its own
    // output.
    Dbl3DCross(a, {4, 5, 6}, a);
    ExpectVec(a, {-3, 6, -3});
    // y × x = −z, so VectorO is a plain cross product in argument order.
    VectorO({0, 1, 0}, {1, 0, 0}, r);
    ExpectVec(r, {0, 0, -1});
    EXPECT_DOUBLE_EQ(VectorI({1, 2, 3}, {4, -5, 6}), 12);
    VectorM({1, 2, 3}, {4, 5, 6}, r);
    ExpectVec(r, {-3, -3, -3});
    // Dbl3DTheta gives the cosine of the angle between two vectors: 1 when either is zero, 0 at
    // right angles, -1 for opposite directions whatever their lengths.
    EXPECT_DOUBLE_EQ(Dbl3DTheta({0, 0, 0}, {1, 0, 0}), 1.0);
    EXPECT_DOUBLE_EQ(Dbl3DTheta({1, 0, 0}, {0, 2, 0}), 0.0);
    EXPECT_DOUBLE_EQ(Dbl3DTheta({1, 1, 0}, {-3, -3, 0}), -1.0);
}

TEST(Dbl3D, TriangleNormals) {
    TDbl3D r{9, 9, 9};
    Dbl3DNormal({1, 1, 1}, {1, 1, 1}, {2, 3, 4}, r);
    ExpectVec(r, {0, 0, 0});
    // Edges are normalised first: the length is the sine of the angle at a.
    Dbl3DNormal({0, 0, 0}, {5, 0, 0}, {3, 3, 0}, r);
    ExpectVec(r, {0, 0, std::sqrt(0.5)});
    // VectorN yields the opposite sign of Dbl3DNormal's order and does not normalise: edges of
    // length 2 give a normal of length 4.
    VectorN({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, r);
    ExpectVec(r, {0, 0, -1});
    VectorN({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, r);
    ExpectVec(r, {0, 0, -4});
}

}  // namespace
}  // namespace quorin
