// Pictures whose header declares more pixels than the program decodes: small,
// valid, highly compressed files must be refused from the header, before the
// picture is allocated, by every reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>

#include "ImageTestSupport.h"
#include "picture_limit.h"
#include "uFMXBitmapEx.h"
#include "uFMXPSD.h"
#include "uFMXTGA.h"

namespace quorin {
namespace {

using test::BE16;
using test::BE32;
using test::WriteAll;
using ::testing::HasSubstr;

QByteArray LE16(int V) { return QByteArray().append(char(V & 0xFF)).append(char(V >> 8 & 0xFF)); }
QByteArray LE32(int64_t V) { return LE16(int(V & 0xFFFF)) + LE16(int(V >> 16 & 0xFFFF)); }

// A complete 24-bit run-length TGA: every packet a run of 128 equal pixels.
QByteArray GiantTga(int W, int H) {
    QByteArray h(18, '\0');
    h[2] = 10;
    h.replace(12, 4, LE16(W) + LE16(H));
    h[16] = 24;
    h[17] = 0x20;
    const int64_t packets = (int64_t(W) * H + 127) / 128;
    return h + QByteArray("\xFF\x10\x20\x30", 4).repeated(qsizetype(packets));
}

// A complete one-channel greyscale PSD with PackBits rows of 128-byte runs.
QByteArray GiantPsd(uint32_t W, uint32_t H) {
    QByteArray row;
    for (uint32_t left = W; left > 0; left -= std::min<uint32_t>(left, 128))
        row.append(char(257 - std::min<uint32_t>(left, 128))).append('\x55');
    QByteArray b = QByteArray("8BPS") + BE16(1) + QByteArray(6, '\0') + BE16(1) + BE32(H) + BE32(W) + BE16(8) +
                   BE16(1) + BE32(0) + BE32(0) + BE32(0) + BE16(1);
    return b + BE16(uint32_t(row.size())).repeated(H) + row.repeated(H);
}

// A BMP header of a 24-bit picture without its pixels: the platform codec
// knows the size from the header alone.
QByteArray GiantBmp(int W, int H) {
    const int64_t data = int64_t((W * 3 + 3) / 4 * 4) * H;
    return QByteArray("BM") + LE32(54 + data) + LE32(0) + LE32(54) + LE32(40) + LE32(W) + LE32(H) + LE16(1) + LE16(24) +
           LE32(0) + LE32(data) + LE32(2835) + LE32(2835) + LE32(0) + LE32(0);
}

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(PictureLimit, TheLimitIs256MiBOfPixels) {
    struct Case {
        int64_t W, H;
        bool TooLarge;
    };
    for (const Case& c : {Case{8192, 8192, false}, Case{8193, 8192, true}, Case{65535, 1024, false},
                          Case{65535, 1025, true}, Case{23170, 23170, true}, Case{0, 1 << 30, false}}) {
        EXPECT_EQ(PictureTooLarge(c.W, c.H), c.TooLarge) << c.W << " x " << c.H;
    }
}

// The faults as found: a TGA of about 17 MB declaring 23,170 x 23,170 pixels
// and a PSD declaring 20,000 x 20,000 were decoded into 2 GB. Through the
// wrapper, as textures and backgrounds are loaded, they are refused with a
// message and the memory stays where it was.
TEST(PictureLimit, CompressedGiantsAreRefusedFromTheHeader) {
    QTemporaryDir dir;
    struct Case {
        const char* Name;
        QByteArray Bytes;
        const char* Why;
    };
    const Case cases[] = {
        {"giant.tga", GiantTga(23170, 23170), "too large"},
        {"giant.psd", GiantPsd(20000, 20000), "too large"},
        {"wide.psd", GiantPsd(30001, 1), "side over 30000"},
        {"giant.bmp", GiantBmp(10000, 10000), "too large"},
        {"giant-top-down.bmp", GiantBmp(10000, -10000), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath(QLatin1String(c.Name));
        ASSERT_TRUE(WriteAll(file, c.Bytes));
        const long before = PeakKiB();
        TFMXBitmapEx bmp;
        const TIOResult r = bmp.LoadFromFileEx(file, 0);
        EXPECT_EQ(r.Status, TIOStatus::Failed);
        EXPECT_THAT(r.Message.toStdString(), HasSubstr(c.Why));
        EXPECT_THAT(r.Message.toStdString(), HasSubstr(c.Name));
        EXPECT_TRUE(bmp.isNull());
        // The file itself is mapped and may be touched; a decoded picture would be 1.5 GB or more.
        EXPECT_LT(PeakKiB() - before, 128 * 1024);
    }
}

// The largest side a PSD file may have is still read and written; one more
// pixel is refused on both roads, and no file is left behind.
TEST(PictureLimit, PsdSidesStopAt30000) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("side.psd"));
    ASSERT_TRUE(WriteAll(file, GiantPsd(30000, 1)));
    QImage img;
    ASSERT_TRUE(PSDLoadFrmoFile(file, img).Ok());
    EXPECT_EQ(img.size(), QSize(30000, 1));

    for (const QSize size : {QSize(30001, 1), QSize(1, 30001)}) {
        const QString out = dir.filePath(QStringLiteral("out.psd"));
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(0xFF204060u);
        const TIOResult r = PSDSaveToFile(out, picture);
        EXPECT_EQ(r.Status, TIOStatus::Failed);
        EXPECT_THAT(r.Message.toStdString(), HasSubstr("side over 30000"));
        EXPECT_FALSE(QFile::exists(out));
    }
    QImage widest(30000, 1, QImage::Format_ARGB32);
    widest.fill(0xFF204060u);
    ASSERT_TRUE(PSDSaveToFile(dir.filePath(QStringLiteral("w.psd")), widest).Ok());
    ASSERT_TRUE(PSDLoadFrmoFile(dir.filePath(QStringLiteral("w.psd")), img).Ok());
    EXPECT_TRUE(test::SamePixels(img, widest));
}

}  // namespace
}  // namespace quorin
