#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "uFMXProc.h"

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

// Every picture starts transparent black, with lines as long as a QImage's
// own of its format (padded to 4 bytes), small or large, of any depth.
TEST(PictureMemory, PicturesStartZeroedWithQImagesLineLength) {
    struct Case {
        int W, H;
        QImage::Format Format;
    };
    const Case cases[] = {{3, 2, QImage::Format_ARGB32},       {1031, 1029, QImage::Format_ARGB32_Premultiplied},
                          {1031, 2100, QImage::Format_Alpha8}, {4096, 600, QImage::Format_Alpha8},
                          {2049, 1100, QImage::Format_RGB888}, {5, 5, QImage::Format_Grayscale8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " " << c.Format);
        // A large picture made and freed first, so that one made after it could reuse its bytes.
        NewPicture(c.W, c.H, c.Format).fill(0xFFu);
        const QImage a = NewPicture(c.W, c.H, c.Format);
        ASSERT_FALSE(a.isNull());
        EXPECT_EQ(a.format(), c.Format);
        EXPECT_EQ(a.bytesPerLine(), QImage(c.W, 1, c.Format).bytesPerLine());
        const uchar* bytes = a.constBits();
        EXPECT_TRUE(std::all_of(bytes, bytes + a.sizeInBytes(), [](uchar v) { return v == 0; }));
    }
    EXPECT_TRUE(NewPicture(0, 5).isNull());
}

}  // namespace
}  // namespace quorin
