/*
 * Tests the byte form that carries a point block through the clipboard: an 8-byte header with
 * width and height as 32-bit integers, then 24 bytes (three doubles) per point. Round trips check
 * the exact layout and that values come back bit for bit. A table of malformed inputs checks that
 * a failed read returns false and leaves the target block empty rather than partly filled. A
 * further round trip checks that non-finite points come back as skipped cells.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "TestShape.h"
#include "uClipBrd.h"

namespace quorin {
namespace {

// Writes W and H in host byte order, then PointBytes zero bytes. The body size is chosen apart
// from W and H, so the cases can pair a header with a body of the wrong length.
std::vector<uint8_t> Header(int32_t W, int32_t H, size_t PointBytes) {
    std::vector<uint8_t> bytes(8 + PointBytes, 0);
    std::memcpy(bytes.data(), &W, 4);
    std::memcpy(bytes.data() + 4, &H, 4);
    return bytes;
}

TEST(ClipboardBytes, RoundTripKeepsLayoutAndBits) {
    TPointBlock block{3, 2, {}};
    for (int k = 0; k < 6; ++k) block.Points.push_back({0.1 * k, -0.0, 1.0 / (k + 3)});
    // Point 4 becomes the skip marker, so the round trip also carries a skipped cell.
    block.Points[4] = {ClipSkipX, 0, 0};
    const std::vector<uint8_t> bytes = PointBlockToBytes(block);

    // 8 header bytes plus 24 bytes for each of the 6 points gives 152.
    ASSERT_EQ(bytes.size(), 8u + 24u * 6u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), (std::vector<uint8_t>{3, 0, 0, 0, 2, 0, 0, 0}));
    // Point 1's y is -0.0: only the sign bit of the last byte is set (little-endian).
    const uint8_t negativeZero[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
    // Offset 8 skips the header, 24 skips point 0 and 8 skips point 1's x, which lands on point
    // 1's y.
    EXPECT_EQ(std::memcmp(bytes.data() + 8 + 24 + 8, negativeZero, 8), 0);

    TPointBlock back;
    ASSERT_TRUE(PointBlockFromBytes(bytes, back));
    EXPECT_EQ(back.W, 3);
    EXPECT_EQ(back.H, 2);
    ASSERT_EQ(back.Points.size(), 6u);
    // BitIdentical is used instead of ==, because == treats -0.0 and 0.0 as equal and would miss a
    // lost sign.
    for (size_t k = 0; k < 6; ++k) EXPECT_TRUE(test::BitIdentical(back.Points[k], block.Points[k])) << k;
}

TEST(ClipboardBytes, TheWholeGridIsTheLargestBlock) {
    // 257 x 257 is the largest block that should round-trip; the cases below reject a side of 258.
    TPointBlock block{257, 257, std::vector<TDbl3D>(257 * 257, TDbl3D{0.5, -0.5, 0.25})};
    TPointBlock back;
    ASSERT_TRUE(PointBlockFromBytes(PointBlockToBytes(block), back));
    EXPECT_EQ(back.Points.size(), 257u * 257u);
    EXPECT_EQ(back.Points.back(), block.Points.back());
}

TEST(ClipboardBytes, HostileSizesPasteNothing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Both start as a valid 2 x 2 body of 96 bytes; one then loses its last byte and the other
    // gains one.
    std::vector<uint8_t> shortByOne = Header(2, 2, 4 * 24), longByOne = Header(2, 2, 4 * 24);
    shortByOne.pop_back();
    longByOne.push_back(0);
    const Case cases[] = {
        {"empty", {}},
        {"part of the header", {1, 0, 0, 0, 1, 0, 0}},
        {"header without points", Header(1, 1, 0)},
        {"width 0", Header(0, 1, 0)},
        {"height 0", Header(1, 0, 0)},
        {"negative width", Header(-1, -1, 24)},
        {"width 258", Header(258, 1, 258 * 24)},
        {"height 258", Header(1, 258, 258 * 24)},
        {"short by one byte", shortByOne},
        {"long by one byte", longByOne},
        {"product overflows 32 bits", Header(65536, 65536, 0)},
        {"largest integers", Header(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target starts as a filled 5 x 5 block, so the checks show that a failed read clears
        // it instead of leaving it untouched.
        TPointBlock block{5, 5, std::vector<TDbl3D>(25)};
        EXPECT_FALSE(PointBlockFromBytes(c.bytes, block));
        EXPECT_EQ(block.W, 0);
        EXPECT_EQ(block.H, 0);
        EXPECT_TRUE(block.Points.empty());
    }
}

TEST(ClipboardBytes, NonFinitePointsBecomeSkippedCells) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    TPointBlock block{4, 1, {{0.5, 0.5, 0.5}, {nan, 0, 0}, {0, -inf, 0}, {0, 0, inf}}};
    TPointBlock back;
    ASSERT_TRUE(PointBlockFromBytes(PointBlockToBytes(block), back));
    EXPECT_EQ(back.Points[0], block.Points[0]);
    // Each non-finite point comes back as the skip marker with y and z zeroed, whichever of its
    // coordinates held the NaN or infinity.
    for (int k = 1; k < 4; ++k) EXPECT_EQ(back.Points[k], (TDbl3D{ClipSkipX, 0, 0})) << k;
}

}  // namespace
}  // namespace quorin
