#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "picture_memory.h"

namespace quorin {
namespace {

// Small pictures come from QImage itself, large ones from memory of our
// own; both must behave as any QImage: written in place while held once,
// copied on write while shared, freed with their last holder.
TEST(PictureMemory, SmallAndLargePicturesBehaveAsQImages) {
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{1031, 1029}, std::pair{4096, 128}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        QImage a = NewPicture(w, h);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a.size(), QSize(w, h));
        EXPECT_EQ(a.format(), QImage::Format_ARGB32);
        EXPECT_EQ(a.bytesPerLine(), qsizetype(w) * 4);
        a.fill(0xFF102030u);
        const uchar* before = a.constBits();
        a.setPixel(w - 1, h - 1, 0xFF405060u);
        EXPECT_EQ(a.constBits(), before);  // held once: no copy

        const QImage held = a;
        a.setPixel(0, 0, 0xFF708090u);
        EXPECT_EQ(held.pixel(0, 0), 0xFF102030u);
        EXPECT_EQ(held.pixel(w - 1, h - 1), 0xFF405060u);
        EXPECT_EQ(a.pixel(0, 0), 0xFF708090u);
        EXPECT_EQ(a.pixel(w - 1, h - 1), 0xFF405060u);
    }
}

}  // namespace
}  // namespace quorin
