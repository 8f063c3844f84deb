/*
 * Checks the profile outlines that DormisArGetA builds for each of eight types. An outline of N
 * points starts and ends at (0, 0) and passes through (0.5, -1), (1, 0) and (0.5, 1). The
 * rectangle, ellipse and mixed types differ only in the path between these key points. Sizes of a
 * power of two plus one are built directly, and other sizes are expected to follow the outline of
 * the next such size. DormisArGet is checked against the global VrenType, and CGet and RGet as
 * midpoint and distance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "PolylineCheck.h"
#include "uScDORMIS.h"

namespace quorin::test {
namespace {

TDbl2D Ellipse(int i, int N) {
    // t runs from 0 to 2π over the N points. With N = 33, i = 8 gives t = π/2 and the point (0.5,
    // -1), and i = 16 gives t = π and the point (1, 0).
    const double t = 2 * std::numbers::pi * i / (N - 1);
    return {0.5 - 0.5 * std::cos(t), -std::sin(t)};
}

void ExpectPoint(const TDbl2D& got, const TDbl2D& want, const char* what, int i) {
    // A tolerance of 1e-15 allows only rounding differences.
    EXPECT_NEAR(got[0], want[0], 1e-15) << what << " point " << i;
    EXPECT_NEAR(got[1], want[1], 1e-15) << what << " point " << i;
}

TEST(Dormis, TypesHaveTheMenuCaptions) {
    const char* want[] = {"Normal", "Chamfer", "SQUARE", "ROUND", "ROUND-SQUARE1", "ROUND-SQUARE2", "BLADE", "Fin"};
    for (int k = 0; k < 8; ++k) EXPECT_STREQ(VrenTypeNames[k], want[k]);
}

TEST(Dormis, EveryTypeAtFivePointsIsTheDiamond) {
    const TDbl2DAry diamond{{0, 0}, {0.5, -1}, {1, 0}, {0.5, 1}, {0, 0}};
    for (int type = 0; type < 8; ++type) {
        // The stale point must be replaced, not appended to.
        TDbl2DAry Ar{{9, 9}};
        DormisArGetA(type, 5, Ar);
        EXPECT_EQ(Ar, diamond) << type;
    }
}

TEST(Dormis, RectangleTypesCarryEvenlySpacedEdgesWithTheKeyPointsAtTheSideMiddles) {
    const TDbl2DAry nine{{0, 0}, {0, -1}, {0.5, -1}, {1, -1}, {1, 0}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0}};
    for (int type : {0, 1, 2}) {
        TDbl2DAry Ar;
        DormisArGetA(type, 9, Ar);
        EXPECT_EQ(Ar, nine) << type;

        // 33 points: corners at 4, 12, 20, 28 and eight edges of four steps.
        DormisArGetA(type, 33, Ar);
        ASSERT_EQ(Ar.size(), 33u);
        const TDbl2D corners[9] = {{0, 0}, {0, -1}, {0.5, -1}, {1, -1}, {1, 0}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0}};
        for (int k = 0; k < 8; ++k)
            for (int i = 0; i <= 4; ++i) {
                const TDbl2D a = corners[k], b = corners[k + 1];
                // Segment k of the nine-point outline holds indices 4k to 4k+4. For k = 1 and i =
                // 2 this is index 6, halfway from (0, -1) to (0.5, -1), which is (0.25, -1).
                ExpectPoint(Ar[4 * k + i], {a[0] + (b[0] - a[0]) * i / 4, a[1] + (b[1] - a[1]) * i / 4}, "rectangle",
                            4 * k + i);
            }
    }
}

TEST(Dormis, EllipseAndOverlayTypes) {
    TDbl2DAry round, fin;
    DormisArGetA(3, 33, round);
    DormisArGetA(7, 33, fin);
    const TDbl2D keys[] = {{0, 0}, {0.5, -1}, {1, 0}, {0.5, 1}, {0, 0}};
    for (int k = 0; k <= 4; ++k) ExpectPoint(round[8 * k], keys[k], "round key", 8 * k);
    for (int i = 1; i < 32; ++i) ExpectPoint(round[i], Ellipse(i, 33), "round", i);

    // Fin: elliptic for x < 0.5, straight lines through the point (1, 0).
    for (int i = 0; i <= 8; ++i) ExpectPoint(fin[i], round[i], "fin", i);
    for (int i = 24; i <= 32; ++i) ExpectPoint(fin[i], round[i], "fin", i);
    for (int i = 0; i <= 8; ++i) {
        // Each step along a fin line moves x by 1/16 and y by 1/8, so index 16 is (1, 0) and index
        // 24 is (0.5, 1).
        ExpectPoint(fin[8 + i], {0.5 + i / 16.0, -1 + i / 8.0}, "fin line", 8 + i);
        ExpectPoint(fin[16 + i], {1 - i / 16.0, i / 8.0}, "fin line", 16 + i);
    }

    TDbl2DAry rect, a;
    DormisArGetA(2, 33, rect);
    struct Case {
        int type;
        bool (*elliptic)(int i);
    } cases[] = {
        {4, [](int i) { return i >= 1 && i <= 15; }},
        {5, [](int i) { return (i >= 1 && i <= 7) || (i >= 25 && i <= 31); }},
    };
    for (const Case& c : cases) {
        DormisArGetA(c.type, 33, a);
        // Type 4 takes the ellipse on indices 1 to 15, and type 5 takes it only near both ends.
        // Every other index takes the rectangle; at the key points the two outlines agree.
        for (int i = 0; i < 33; ++i) ExpectPoint(a[i], c.elliptic(i) ? round[i] : rect[i], "overlay", i);
    }
    // Blade: the rectangle's half at x < 0.5 (corners (0, -1) and (0, 1) kept),
    // the fin's straight lines at x > 0.5.
    DormisArGetA(6, 33, a);
    for (int i = 0; i < 33; ++i) ExpectPoint(a[i], i <= 8 || i >= 24 ? rect[i] : fin[i], "blade", i);
    // At 9 points the overlays still reach their key points.
    DormisArGetA(6, 9, a);
    // (0.75, -0.5) is halfway along the fin line from (0.5, -1) to (1, 0).
    EXPECT_EQ(a, (TDbl2DAry{{0, 0}, {0, -1}, {0.5, -1}, {0.75, -0.5}, {1, 0}, {0.75, 0.5}, {0.5, 1}, {0, 1}, {0, 0}}));
}

// Grids of other sizes come from documents and plug-ins: every point of the
// profile lies on the outline of the next larger direct profile, each half
// evenly spaced along its length, with the middle point at (1, 0).
TEST(Dormis, OtherSizesFollowTheOutlineOfTheNextLargerProfile) {
    struct Case {
        int N, M;
    } cases[] = {{20, 33}, {6, 9}, {13, 17}, {3, 5}, {4, 5}, {200, 257}};
    for (const Case& c : cases)
        for (int type = 0; type < 8; ++type) {
            SCOPED_TRACE(testing::Message() << "N " << c.N << " type " << type);
            TDbl2DAry outline, Ar;
            DormisArGetA(type, c.M, outline);
            DormisArGetA(type, c.N, Ar);
            ASSERT_EQ(int(Ar.size()), c.N);
            // For N = 20, h is 9. Points 0 to 9 spread over outline indices 0 to 16, and points 9
            // to 19 over indices 16 to 32.
            const int h = (c.N - 1) / 2;
            ExpectPoint(Ar[0], {0, 0}, "start", 0);
            ExpectPoint(Ar[h], {1, 0}, "middle", h);
            ExpectPoint(Ar[c.N - 1], {0, 0}, "end", c.N - 1);
            for (int i = 0; i < c.N; ++i) EXPECT_LT(ToPolyline(outline, Ar[i]), 1e-12) << i;
            const int mid = (c.M - 1) / 2;
            const struct { int a, b, from, to; } halves[2] = {{0, h, 0, mid}, {h, c.N - 1, mid, c.M - 1}};
            for (const auto& half : halves) {
                // A half with no intervals would divide by zero; this happens when h is 0, as with
                // N = 2.
                if (half.b == half.a) continue;
                // The step is the half's full arc length split into equal intervals, so point i
                // must sit (i − a) steps along it.
                const double step = ArcAt(outline, half.from, half.to, outline[half.to]) / (half.b - half.a);
                for (int i = half.a; i <= half.b; ++i)
                    EXPECT_NEAR(ArcAt(outline, half.from, half.to, Ar[i]), (i - half.a) * step, 1e-12) << i;
            }
        }
    // A size of a power of two plus one keeps the direct construction.
    TDbl2DAry a, b;
    DormisArGetA(5, 65, a);
    EXPECT_EQ(a.size(), 65u);
    for (int i = 0; i < 65; i += 16)
        ExpectPoint(a[i], TDbl2DAry{{0, 0}, {0.5, -1}, {1, 0}, {0.5, 1}, {0, 0}}[i / 16], "key", i);
}

TEST(Dormis, TinyAndEmptyCounts) {
    TDbl2DAry Ar{{1, 1}, {2, 2}};
    // The smallest int is written as -2147483647 - 1 because 2147483648 is not an int literal.
    for (int N : {0, -1, -2147483647 - 1}) {
        DormisArGetA(3, N, Ar);
        EXPECT_TRUE(Ar.empty()) << N;
    }
    DormisArGetA(3, 1, Ar);
    EXPECT_EQ(Ar, (TDbl2DAry{{0, 0}}));
    // With two points h is 0, so both points are the start (0, 0).
    DormisArGetA(3, 2, Ar);
    EXPECT_EQ(Ar, (TDbl2DAry{{0, 0}, {0, 0}}));
    DormisArGetA(2, 3, Ar);
    EXPECT_EQ(Ar, (TDbl2DAry{{0, 0}, {1, 0}, {0, 0}}));
}

TEST(Dormis, TheCurrentTypeIsReadAtEveryCall) {
    TDbl2DAry a, want;
    for (int type : {3, 6, 0}) {
        VrenType = type;
        DormisArGet(17, a);
        DormisArGetA(type, 17, want);
        EXPECT_EQ(a, want) << type;
    }
    // Restores the global so later tests see type 0.
    VrenType = 0;
}

TEST(Dormis, MidpointAndDistance) {
    TDbl3D c;
    // The midpoint is ((1+3)/2, (-2+2)/2, (3-1)/2), and the distance is √(4 + 9 + 36) = 7.
    CGet({1, -2, 3}, {3, 2, -1}, c);
    EXPECT_EQ(c, (TDbl3D{2, 0, 1}));
    EXPECT_DOUBLE_EQ(RGet({1, 2, 3}, {3, 5, 9}), 7);
}

}  // namespace
}  // namespace quorin::test
