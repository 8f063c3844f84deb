/*
 * Checks the per-column and per-row side states in CrsI and CrsJ and the helpers that act on them.
 * It covers the filled start state, the alternating blocks of CrIVal, reversing, flipping and
 * copying, the wrapping index step, and the count of selected entries up to an index. The state
 * arrays hold 257 entries, indices 0 to 256. The count takes crCurrent and crSide1 as selected and
 * crNone as not, and it includes the entry at the given index.
 */
#include <gtest/gtest.h>

#include "side_states.h"

namespace quorin {
namespace {

TEST(Sides, EverySideFollowsAtStart) {
    for (int k = 0; k < 257; ++k) {
        EXPECT_EQ(CrsI[k], crSelected);
        EXPECT_EQ(CrsJ[k], crSelected);
    }
    // Entries 0 to 32 inclusive are all selected, which gives 33.
    EXPECT_EQ(CrIJSelectedCount(CrsI, 32), 33);
}

TEST(Sides, EveryTthSideInBlocks) {
    TCrIs c;
    // Blocks of T selected entries alternate with T entries of crNone, starting selected at index
    // 0.
    CrIVal(c, 1);
    for (int k = 0; k < 257; ++k) EXPECT_EQ(c[k], k % 2 == 0 ? crSelected : crNone) << k;
    CrIVal(c, 16);
    EXPECT_EQ(c[0], crSelected);
    EXPECT_EQ(c[15], crSelected);
    EXPECT_EQ(c[16], crNone);
    EXPECT_EQ(c[31], crNone);
    EXPECT_EQ(c[32], crSelected);
    EXPECT_EQ(c[47], crSelected);
    EXPECT_EQ(c[256], crSelected);
    // Up to index 32, entries 0 to 15 and entry 32 are selected: 16 + 1 = 17.
    EXPECT_EQ(CrIJSelectedCount(c, 32), 17);
}

TEST(Sides, ReverseFlipAndCopyKeepCurrentAndOutlineSides) {
    TCrIs c;
    CrIAll(c, crNone);
    c[1] = crSelected;
    c[5] = crCurrent;
    c[6] = crSide0;
    c[7] = crSide1;
    // Only selected and none swap, while current and the two outline sides stay as they are.
    CrIRev(c);
    EXPECT_EQ(c[0], crSelected);
    EXPECT_EQ(c[1], crNone);
    EXPECT_EQ(c[5], crCurrent);
    EXPECT_EQ(c[6], crSide0);
    EXPECT_EQ(c[7], crSide1);

    const struct {
        TCrI in, out;
    } flips[] = {{crSelected, crNone}, {crNone, crSelected}, {crCurrent, crSelected}, {crSide1, crSelected}};
    for (auto f : flips) {
        TCrI v = f.in;
        // Unlike CrIRev, a single flip turns current and side1 into selected.
        CrIJFlip(v);
        EXPECT_EQ(v, f.out) << int(f.in);
    }

    TCrIs d;
    CrIAll(d, crSide0);
    // Copies c into d, overwriting the crSide0 that d was filled with.
    CrISet(c, d);
    EXPECT_EQ(d, c);
}

TEST(Sides, ChangeWrapsAtTheLimit) {
    struct Case {
        int k, step, limit, wrapTo, expect;
    };
    const Case cases[] = {{31, 1, 31, 0, 0}, {3, 1, 31, 0, 4}, {0, -1, 0, 31, 31}, {7, -1, 0, 31, 6}};
    for (const Case& c : cases) {
        int k = c.k;
        // When k equals the limit it jumps to wrapTo, otherwise it moves by step: 31 at limit 31
        // becomes 0, and 3 becomes 4.
        CrIJChange(k, c.step, c.limit, c.wrapTo);
        EXPECT_EQ(k, c.expect) << c.k << " " << c.step;
    }
}

TEST(Sides, SelectedCountStopsAtN) {
    TCrIs c;
    CrIAll(c, crNone);
    c[0] = crCurrent;
    c[3] = crSide1;
    c[10] = crSelected;
    EXPECT_EQ(CrIJSelectedCount(c, 9), 2);
    EXPECT_EQ(CrIJSelectedCount(c, 10), 3);
    CrIAll(c, crSelected);
    EXPECT_EQ(CrIJSelectedCount(c, 256), 257);
}

}  // namespace
}  // namespace quorin
