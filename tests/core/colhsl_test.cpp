/*
 * Checks two colour helpers: GPCol's group colours against a fixed eleven-entry table, and
 * HSLToRGB on pure hues, greys, a dark shade and hues outside 0 to 359.
 */
#include <gtest/gtest.h>

#include <set>

#include "uColHSL.h"

namespace quorin {
namespace {

TEST(ColHSL, GroupColoursFollowTheTableAndRepeatEvery11) {
    const TAlphaColor table[11] = {0xFFFF7F7F, 0xFF7FFF96, 0xFFAE7FFF, 0xFFFFC57F, 0xFF7FFFDD, 0xFFF47FFF,
                                   0xFFF4FF7F, 0xFF7FDDFF, 0xFFFF7FC5, 0xFFAEFF7F, 0xFF7F96FF};
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(GPCol(k), table[k]) << k;
        EXPECT_EQ(GPCol(k + 11), table[k]) << k;
        // An index far past the table, here k + 1100, must give the same entry as k, since 1100 is
        // a multiple of 11.
        EXPECT_EQ(GPCol(k + 1100), table[k]) << k;
    }
    // Eleven distinct entries mean the colours cannot repeat with a period shorter than 11.
    EXPECT_EQ(std::set<TAlphaColor>(table, table + 11).size(), 11u);
}

TEST(ColHSL, PrimaryHuesGreysAndWrappedHues) {
    struct Case {
        int H, S, L;
        TAlphaColor expect;
    };
    // Saturation 0 gives equal channels whatever the hue; hues wrap modulo 360, so 360, -120 and
    // 840 land on 0, 240 and 120, and -1 lands on 359, red with a little blue.
    const Case cases[] = {
        {0, 100, 50, 0xFFFF0000},   {120, 100, 50, 0xFF00FF00},  {240, 100, 50, 0xFF0000FF}, {60, 100, 50, 0xFFFFFF00},
        {0, 0, 50, 0xFF7F7F7F},     {200, 0, 100, 0xFFFFFFFF},   {0, 0, 0, 0xFF000000},      {30, 100, 25, 0xFF7F3F00},
        {360, 100, 50, 0xFFFF0000}, {-120, 100, 50, 0xFF0000FF}, {840, 100, 50, 0xFF00FF00}, {-1, 100, 50, 0xFFFF0004},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HSLToRGB(c.H, c.S, c.L), c.expect)
            << c.H << "," << c.S << "," << c.L << " -> " << std::hex << HSLToRGB(c.H, c.S, c.L);
    // Every seventh hue is checked one full turn up and two full turns down.
    for (int h = 0; h < 360; h += 7) {
        EXPECT_EQ(HSLToRGB(h + 360, 80, 40), HSLToRGB(h, 80, 40));
        EXPECT_EQ(HSLToRGB(h - 720, 80, 40), HSLToRGB(h, 80, 40));
    }
}

}  // namespace
}  // namespace quorin
