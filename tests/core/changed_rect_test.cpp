#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "TestImages.h"
#include "uFMXProc.h"

namespace quorin {
namespace {

using test::Noise;

// A change is one or more pixels of a copy of the picture given new bytes.
struct TChangeCase {
    const char* Name;
    int Width, Height;
    QImage::Format Format;
    std::function<void(QImage&)> Change;
    QRect Expected;
};

void SetPixelBytes(QImage& Image, int X, int Y) {
    uchar* p = Image.scanLine(Y) + size_t(X) * size_t(Image.depth() / 8);
    p[Image.depth() / 8 - 1] ^= 0x5A;  // the pixel's last byte only
}

// The rectangle holds every changed pixel and nothing beyond them, in every
// band the rows are shared out in, at the picture's edges and in a 24-bit
// format, whose pixels do not fill whole 32-bit words.
TEST(ChangedRect, BoundsExactlyThePixelsWhoseBytesChanged) {
    const TChangeCase cases[] = {
        {"no change", 64, 48, QImage::Format_ARGB32, [](QImage&) {}, QRect()},
        {"one pixel", 64, 48, QImage::Format_ARGB32, [](QImage& i) { SetPixelBytes(i, 17, 9); }, QRect(17, 9, 1, 1)},
        {"two corners", 64, 48, QImage::Format_ARGB32_Premultiplied,
         [](QImage& i) {
             SetPixelBytes(i, 0, 47);
             SetPixelBytes(i, 63, 0);
         },
         QRect(0, 0, 64, 48)},
        {"last column and row", 64, 48, QImage::Format_ARGB32,
         [](QImage& i) {
             SetPixelBytes(i, 63, 30);
             SetPixelBytes(i, 50, 47);
         },
         QRect(QPoint(50, 30), QPoint(63, 47))},
        {"rows in different bands", 300, 1500, QImage::Format_ARGB32,
         [](QImage& i) {
             SetPixelBytes(i, 120, 10);
             SetPixelBytes(i, 40, 700);
             SetPixelBytes(i, 200, 1499);
         },
         QRect(QPoint(40, 10), QPoint(200, 1499))},
        {"a pixel of three bytes", 37, 5, QImage::Format_RGB888, [](QImage& i) { SetPixelBytes(i, 36, 2); },
         QRect(36, 2, 1, 1)},
        {"only the padding after a line", 37, 5, QImage::Format_RGB888,
         [](QImage& i) { i.scanLine(3)[37 * 3] ^= 0xFF; }, QRect()},
    };
    for (const TChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage before = Noise(c.Width, c.Height, 7).convertToFormat(c.Format);
        QImage after = before.copy();
        c.Change(after);
        EXPECT_EQ(ChangedRect(before, after), c.Expected);
        EXPECT_EQ(ChangedRect(after, before), c.Expected);
    }
}

// Pictures that cannot be compared byte for byte count as changed whole; a
// picture compared with itself (one buffer) has not changed.
TEST(ChangedRect, PicturesThatDoNotMatchCountAsChangedWhole) {
    const QImage picture = Noise(40, 30, 3);
    const QImage same = picture;
    EXPECT_EQ(ChangedRect(picture, same), QRect());
    EXPECT_EQ(ChangedRect(QImage(), picture), QRect(0, 0, 40, 30));
    EXPECT_EQ(ChangedRect(picture, QImage()), QRect());
    EXPECT_EQ(ChangedRect(picture.copy(0, 0, 40, 29), picture), QRect(0, 0, 40, 30));
    // The same pixels in another format.
    EXPECT_EQ(ChangedRect(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          picture.convertToFormat(QImage::Format_ARGB32)),
              QRect(0, 0, 40, 30));
}

}  // namespace
}  // namespace quorin
