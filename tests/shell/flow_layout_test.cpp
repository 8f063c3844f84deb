/*
 * Tests FlowPlace, which lays out items given as width, height, new-line and glued flags in
 * wrapping lines and returns each item's top-left. Also tests FlowMinimumWidth, the narrowest box
 * that cuts no glued group.
 */
#include "flow_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorin {

// Lets GoogleTest print positions as (x, y) in failures. It lives in quorin beside TFlowPos, so
// argument-dependent lookup finds it.
void PrintTo(const TFlowPos& P, std::ostream* Out) { *Out << "(" << P.X << ", " << P.Y << ")"; }

namespace {

TEST(FlowPlace, GroupsWrapWholeAndLinesShareTheHeight) {
    struct Case {
        const char* what;
        std::vector<TFlowItem> items;
        int width, height;
        std::vector<TFlowPos> want;
    };
    // Spacing 4 throughout; {width, height, new line, glued}.
    const Case cases[] = {
        {"one line, centred in the spare height", {{10, 20}, {30, 10}}, 100, 40, {{0, 10}, {14, 15}}},
        {"a group that does not fit starts the next line whole",
         {{50, 20}, {30, 20}, {30, 20, false, true}},
         100,
         0,
         {{0, 0}, {0, 24}, {34, 24}}},
        {"an exact fit stays on the line", {{50, 20}, {46, 20}}, 100, 0, {{0, 0}, {54, 0}}},
        {"a line break, but none before the first item",
         {{10, 20, true}, {10, 20, true}, {10, 20}},
         100,
         0,
         {{0, 0}, {0, 24}, {14, 24}}},
        {"a group wider than the box has a line of its own",
         {{10, 20}, {80, 20}, {30, 20, false, true}, {10, 20}},
         100,
         0,
         {{0, 0}, {0, 24}, {84, 24}, {0, 48}}},
        {"lines of different heights share the spare height equally, odd pixels first",
         {{60, 20}, {60, 24}},
         100,
         101,
         {{0, 13}, {0, 64}}},
        {"too little height: lines at their own heights", {{60, 20}, {60, 24}}, 100, 10, {{0, 0}, {0, 24}}},
        {"nothing to place", {}, 100, 50, {}},
    };
    // For example, in the first case the items sit at x 0 and 10+4=14. The 20-high line gets all
    // 20 spare pixels of the 40, putting it at y 10 and centring the 10-high item at 15.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FlowPlace(c.items, c.width, c.height, 4), c.want);
    }
}

TEST(FlowPlace, TheWidestGroupIsTheLeastWidth) {
    const std::vector<TFlowItem> items = {{10, 20}, {30, 20}, {40, 20, false, true}, {60, 20, true}};
    // The 30 item with the 40 glued to it needs 30+4+40=74, which is more than any other group, 60
    // or 10.
    EXPECT_EQ(FlowMinimumWidth(items, 4), 74);
    EXPECT_EQ(FlowMinimumWidth({}, 4), 0);
    // In that width no group is cut.
    const std::vector<TFlowPos> pos = FlowPlace(items, 74, 0, 4);
    for (size_t k = 0; k < items.size(); ++k) EXPECT_LE(pos[k].X + items[k].Width, 74) << k;
}

}  // namespace
}  // namespace quorin
