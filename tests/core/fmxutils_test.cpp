#include <gtest/gtest.h>

#include "uFMXUtils.h"

namespace quorin {
namespace {

TEST(FMXUtils, RGBIsAlwaysOpaque) {
    EXPECT_EQ(FMXRGB(255, 0, 128), 0xFFFF0080u);
    EXPECT_EQ(FMXRGB(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(FMXRGB(1, 2, 3), 0xFF010203u);
}

}  // namespace
}  // namespace quorin
