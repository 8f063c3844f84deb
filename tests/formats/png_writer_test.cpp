#include <gtest/gtest.h>

#include <zlib.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "ImageTestSupport.h"
#include "png_writer.h"

namespace quorin {
namespace {

using test::CodecPicture;
using test::ReadAll;
using test::SamePixels;

uint32_t ReadBE32(const QByteArray& B, qsizetype At) {
    const auto* p = reinterpret_cast<const uint8_t*>(B.constData() + At);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Walks the file's chunks, checking each CRC, and inflates the joined IDAT
// data with zlib, which checks the stream's checksum: an empty string when the
// file is a sound PNG whose image data holds Rows rows of RowBytes bytes.
std::string Unsound(const QByteArray& File, uLong Rows, uLong RowBytes) {
    if (!File.startsWith(QByteArray("\x89PNG\r\n\x1A\n", 8))) return "no PNG signature";
    QByteArray data;
    qsizetype at = 8;
    std::string last;
    while (at + 12 <= File.size()) {
        const uint32_t length = ReadBE32(File, at);
        if (at + 12 + qsizetype(length) > File.size()) return "a chunk runs past the end";
        const auto* typeAndData = reinterpret_cast<const Bytef*>(File.constData() + at + 4);
        if (crc32(0, typeAndData, length + 4) != ReadBE32(File, at + 8 + length)) return "a chunk's CRC is wrong";
        last = File.mid(at + 4, 4).toStdString();
        if (last == "IDAT") data += File.mid(at + 8, length);
        at += 12 + length;
    }
    if (last != "IEND" || at != File.size()) return "the file does not end with IEND";
    std::string pixels(Rows * RowBytes + 1, '\0');
    uLongf size = uLongf(pixels.size());
    const int r = uncompress(reinterpret_cast<Bytef*>(pixels.data()), &size,
                             reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()));
    if (r != Z_OK) return "the image data does not inflate: " + std::to_string(r);
    if (size != Rows * RowBytes) return "the image data holds " + std::to_string(size) + " bytes";
    return {};
}

TEST(PngWriter, AnyNumberOfBandsGivesASoundFileOfTheSamePixels) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.png"));
    struct Case {
        int W, H, Bands;
    };
    const Case cases[] = {{301, 200, 1}, {301, 200, 2}, {301, 200, 3}, {64, 517, 8},
                          {1, 1, 0},     {5, 3, 8},     {1000, 130, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " in " << c.Bands << " bands");
        // Runs, noise and transparent pixels that keep their colour.
        const QImage picture = CodecPicture(c.W, c.H, unsigned(c.W + c.H));
        ASSERT_TRUE(PNGSaveFast(file, picture, c.Bands).Ok());
        EXPECT_EQ(Unsound(ReadAll(file), uLong(c.H), uLong(c.W) * 4 + 1), "");
        EXPECT_TRUE(SamePixels(QImage(file, "PNG"), picture));
    }
}

TEST(PngWriter, PremultipliedPicturesAreWrittenByTheirRealColours) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.png"));
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(200, 100, 50, 255));
    picture.setPixel(1, 1, qRgba(255, 0, 0, 128));
    ASSERT_TRUE(PNGSaveFast(file, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)).Ok());
    const QImage back = QImage(file, "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(back.pixel(0, 0), qRgba(200, 100, 50, 255));
    EXPECT_EQ(back.pixel(1, 1), qRgba(255, 0, 0, 128));
}

TEST(PngWriter, EmptyPicturesAndMissingFoldersAreRefused) {
    QTemporaryDir dir;
    EXPECT_FALSE(PNGSaveFast(dir.filePath(QStringLiteral("empty.png")), QImage()).Ok());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("empty.png"))));
    EXPECT_FALSE(PNGSaveFast(dir.filePath(QStringLiteral("no-such-folder/out.png")), CodecPicture(8, 8)).Ok());
}

TEST(PngWriter, PillowReadsTheSamePixels) {
    if (!test::PillowAvailable()) GTEST_SKIP() << "Pillow absent";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.png"));
    const QImage picture = CodecPicture(257, 300, 3);
    ASSERT_TRUE(PNGSaveFast(file, picture, 4).Ok());
    EXPECT_TRUE(SamePixels(test::PillowDecode(file), picture));
}

}  // namespace
}  // namespace quorin
