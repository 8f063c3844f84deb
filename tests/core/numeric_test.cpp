/*
 * Tests the rounding helpers from rounding.h. Round goes to the nearest integer with halves to
 * even, and RoundEven is checked bit for bit against std::nearbyint. Trunc drops the fraction, and
 * NaN, infinities and huge values convert to fixed int64_t results. PosMod never returns a
 * negative value, and DblZero flushes only values within DblZeroThreshold to zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "rounding.h"

namespace quorin {
namespace {

TEST(Numeric, RoundIsNearestWithHalvesToEven) {
    struct Case {
        double v;
        int64_t expected;
    };
    // 1e10 + 0.5 is exact in a double, so it is a true half and goes to the even 10000000000.
    const Case cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0},  {-1.5, -2},
                          {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {1e10 + 0.5, 10000000000}};
    for (const auto& c : cases) EXPECT_EQ(Round(c.v), c.expected) << c.v;
}

TEST(Numeric, RoundEvenMatchesNearbyIntBitForBit) {
    // -0.0, -0.3 and -0.5 all round to negative zero, which only the byte comparison below can
    // tell from +0.0.
    const double values[] = {0.5,
                             1.5,
                             2.5,
                             -0.5,
                             -1.5,
                             -2.5,
                             0.3,
                             -0.3,
                             -0.0,
                             0.0,
                             127.5,
                             128.5,
                             1e15,
                             -1e15 - 0.5,
                             4503599627370495.5,
                             9007199254740993.0,
                             1e300,
                             -1e300,
                             38.4,
                             -38.4,
                             0.49999999999999994};
    for (double v : values) {
        const double a = RoundEven(v), b = std::nearbyint(v);
        // memcmp compares the bit patterns, so a result of +0.0 where nearbyint gives -0.0 fails
        // even though == would pass.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << v;
    }
    EXPECT_TRUE(std::isnan(RoundEven(std::nan(""))));
    EXPECT_EQ(RoundEven(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
}

TEST(Numeric, TruncDropsTheFraction) {
    EXPECT_EQ(Trunc(2.99), 2);
    EXPECT_EQ(Trunc(-2.99), -2);
    EXPECT_EQ(Trunc(-0.5), 0);
}

// NaN converts to 0, and out-of-range values saturate to the int64_t limits instead of
// overflowing.
TEST(Numeric, ConversionsOfNonFiniteValuesStayDefined) {
    EXPECT_EQ(Round(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Trunc(std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Round(-1e300), std::numeric_limits<int64_t>::min());
}

TEST(Numeric, PosModIsNeverNegative) {
    // -1 mod 32 is 31, not the -1 that the built-in % gives.
    EXPECT_EQ(PosMod(-1, 32), 31);
    EXPECT_EQ(PosMod(-32, 32), 0);
    EXPECT_EQ(PosMod(33, 32), 1);
    EXPECT_EQ(PosMod(5, 1), 0);
}

TEST(Numeric, DblZeroFlushesOnlyAtTheSinglePrecisionThreshold) {
    EXPECT_DOUBLE_EQ(DblZeroThreshold, 9.99994610111476E-41);
    EXPECT_EQ(DblZero(DblZeroThreshold), 0.0);
    EXPECT_EQ(DblZero(-DblZeroThreshold), 0.0);
    // nextafter toward 1.0 gives the smallest double above the threshold, so the flush must stop
    // exactly at the threshold.
    const double justAbove = std::nextafter(DblZeroThreshold, 1.0);
    EXPECT_EQ(DblZero(justAbove), justAbove);
    EXPECT_EQ(DblZero(1E-40), 1E-40);  // the double 1E-40 lies above the float threshold
    // cos(pi/2) in doubles is a tiny nonzero value, far above the threshold, so it is kept.
    const double tiny = std::cos(3.14159265358979323846 / 2) * 0.75;
    EXPECT_EQ(DblZero(tiny), tiny);
}

}  // namespace
}  // namespace quorin
