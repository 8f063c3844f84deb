#include <gtest/gtest.h>

#include <zlib.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "TestShape.h"
#include "grid.h"
#include "png_writer.h"
#include "texture_bitmaps.h"
#include "uFileIO.h"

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
// Filters (when given) receives each row's filter type.
std::string Unsound(const QByteArray& File, uLong Rows, uLong RowBytes, std::vector<int>* Filters = nullptr) {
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
    if (Filters)
        for (uLong r = 0; r < Rows; ++r) Filters->push_back(uint8_t(pixels[r * RowBytes]));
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

// Rows that each of the five filters turns into zeros (after a row of noise,
// which no filter predicts): None a transparent black row (where every filter
// gives zeros, and the first wins), Sub a row of one colour, Up a copy of the
// row above, Average and Paeth rows made by their own predictors. The writer
// must pick exactly these filters, and its bytes must decode to the picture:
// every filter's arithmetic, on its vector path and on the row's last bytes,
// is checked against zlib's inflation and Qt's decoder.
QImage FilterRows(int W, std::vector<int>& Expected) {
    constexpr int Rows = 5;
    QImage img(W, 2 * Rows, QImage::Format_ARGB32);
    std::mt19937 rng(11);
    for (int r = 0; r < Rows; ++r) {
        auto* noise = img.scanLine(2 * r);
        for (int k = 0; k < 4 * W; ++k) noise[k] = uint8_t(rng());
        auto* row = img.scanLine(2 * r + 1);
        for (int k = 0; k < 4 * W; ++k) {
            const int a = k >= 4 ? row[k - 4] : 0, b = noise[k], c = k >= 4 ? noise[k - 4] : 0;
            const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
            switch (r) {
                case 0:
                    row[k] = 0;
                    break;
                case 1:
                    row[k] = k < 4 ? uint8_t(rng()) : uint8_t(a);
                    break;
                case 2:
                    row[k] = uint8_t(b);
                    break;
                case 3:
                    row[k] = uint8_t((a + b) >> 1);
                    break;
                default:
                    // A first pixel of its own: one equal to the row above
                    // would make the whole row a copy of it.
                    row[k] = k < 4 ? uint8_t(rng()) : uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
                    break;
            }
        }
        // The noise rows: any filter but the ones checked.
        Expected.insert(Expected.end(), {-1, r});
    }
    return img;
}

TEST(PngWriter, EachRowTakesTheFilterThatLeavesTheLeastAndDecodesToTheSamePixels) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.png"));
    // Widths whose rows end on a whole vector, end with a part of one, or are shorter than one.
    for (const int w : {37, 39, 300, 2}) {
        SCOPED_TRACE(testing::Message() << "width " << w);
        std::vector<int> expected;
        const QImage picture = FilterRows(w, expected);
        ASSERT_TRUE(PNGSaveFast(file, picture, 2).Ok());
        std::vector<int> filters;
        ASSERT_EQ(Unsound(ReadAll(file), uLong(picture.height()), uLong(w) * 4 + 1, &filters), "");
        for (size_t r = 0; r < expected.size(); ++r) {
            EXPECT_LE(filters[r], 4) << "row " << r;
            // Rows narrower than a pixel's neighbour leave several filters at zero.
            if (expected[r] >= 0 && w > 2) {
                EXPECT_EQ(filters[r], expected[r]) << "row " << r;
            }
        }
        EXPECT_TRUE(SamePixels(QImage(file, "PNG"), picture));
    }
}

// A smooth opaque gradient.
QImage Gradient() {
    QImage gradient(700, 520, QImage::Format_ARGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / 699, y * 255 / 519, (x + y) % 256));
    return gradient;
}

// The grid texture the editor starts a sphere of 65 x 65 with.
QImage GridTexture() {
    const auto cs = test::NewGarbageCS();
    CSInit(*cs, SCTYPE_SPHERE, 65, 65);
    TxBaseBmpInit(cs->CPMaxI, cs->CPMaxJ);
    const QImage grid = TxBmp;
    TxBaseBmp = QImage();
    TxBmp = QImage();
    TxCtrlBmp = QImage();
    return grid;
}

// A smooth gradient, the grid texture the editor starts with, and a picture
// with transparent pixels and noise (whose rows take the faster level), in
// several bands: Pillow reads our pixels.
TEST(PngWriter, PillowReadsTheSamePixels) {
    if (!test::PillowAvailable()) GTEST_SKIP() << "Pillow absent";
    const QImage gradient = Gradient();
    const QImage grid = GridTexture();
    ASSERT_EQ(grid.width(), 1024);
    struct Case {
        const char* Name;
        QImage Picture;
        int Bands;
    };
    const Case cases[] = {{"gradient", gradient, 3}, {"grid", grid, 0}, {"alpha", CodecPicture(257, 300, 3), 4}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".png"));
        ASSERT_TRUE(PNGSaveFast(file, c.Picture, c.Bands).Ok());
        EXPECT_TRUE(SamePixels(test::PillowDecode(file), c.Picture.convertToFormat(QImage::Format_ARGB32)));
    }
}

// Noise above a gradient, tall enough that a band is deflated in several
// pieces and the level changes between them (the noise keeps much of its
// size, the gradient little).
QImage NoiseAboveGradient() {
    const QImage noise = CodecPicture(512, 700, 9);
    QImage img(512, 1400, QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, y < 700 ? noise.pixel(x, y) : qRgb(x / 2, (y - 700) * 255 / 699, (x + y) % 256));
    return img;
}

// The pictures the writer treats differently, in one to eight bands and one
// per core: transparent pixels that keep their colour beside runs and noise,
// a smooth gradient, the grid texture, and noise above a gradient. Qt, Pillow
// and ImageMagick each read exactly the picture's pixels, alpha and the
// colour under alpha 0 included.
TEST(PngWriter, EveryReaderGetsThePicturesPixelsInAnyNumberOfBands) {
    const bool pillow = test::PillowAvailable(), magick = test::MagickAvailable();
    struct Case {
        const char* Name;
        QImage Picture;
    };
    const Case cases[] = {{"alpha", CodecPicture(301, 200, 4)},
                          {"gradient", Gradient()},
                          {"grid", GridTexture()},
                          {"noise above gradient", NoiseAboveGradient()}};
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage expected = c.Picture.convertToFormat(QImage::Format_ARGB32);
        const int bandCounts[] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
        QStringList files;
        for (const int bands : bandCounts) {
            SCOPED_TRACE(testing::Message() << bands << " bands");
            files << dir.filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(c.Name)).arg(bands));
            ASSERT_TRUE(PNGSaveFast(files.back(), c.Picture, bands).Ok());
            EXPECT_EQ(Unsound(ReadAll(files.back()), uLong(expected.height()), uLong(expected.width()) * 4 + 1), "");
            EXPECT_TRUE(SamePixels(QImage(files.back(), "PNG"), expected));
        }
        // The outside readers read all the band counts' files in one run each.
        const QList<QImage> pillowRead = pillow ? test::PillowDecodeAll(files) : QList<QImage>();
        const QList<QImage> magickRead =
            magick ? test::MagickDecodeAll(files, expected.width(), expected.height()) : QList<QImage>();
        if (pillow) {
            ASSERT_EQ(pillowRead.size(), files.size());
        }
        if (magick) {
            ASSERT_EQ(magickRead.size(), files.size());
        }
        for (qsizetype k = 0; k < files.size(); ++k) {
            SCOPED_TRACE(testing::Message() << bandCounts[k] << " bands");
            if (pillow) {
                EXPECT_TRUE(SamePixels(pillowRead[k], expected)) << "Pillow";
            }
            if (magick) {
                EXPECT_TRUE(SamePixels(magickRead[k], expected)) << "ImageMagick";
            }
        }
    }
}

// The filter of each row as a plain scan picks it: the one whose filtered
// bytes, taken as signed values, have the smallest sum, the first of equals.
std::vector<int> PlainScanFilters(const QImage& Picture) {
    const QImage img = Picture.convertToFormat(QImage::Format_ARGB32);
    const int n = img.width() * 4;
    std::vector<int> above(static_cast<size_t>(n), 0), cur(static_cast<size_t>(n)), filters;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int bytes[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            for (int c = 0; c < 4; ++c) cur[size_t(4 * x + c)] = bytes[c];
        }
        int best = 0;
        long bestSum = -1;
        for (int f = 0; f < 5; ++f) {
            long sum = 0;
            for (int k = 0; k < n; ++k) {
                const int a = k >= 4 ? cur[size_t(k - 4)] : 0, b = above[size_t(k)];
                const int c = k >= 4 ? above[size_t(k - 4)] : 0;
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int predicted[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
                sum += std::abs(int(int8_t(uint8_t(cur[size_t(k)] - predicted[f]))));
            }
            if (bestSum < 0 || sum < bestSum) best = f, bestSum = sum;
        }
        filters.push_back(best);
        above.swap(cur);
    }
    return filters;
}

// Whatever order the writer tries the filters in and however early it drops
// one, every row of every band gets the filter a plain scan picks: rows alike
// and unlike their neighbours, ties (flat rows), and the first row of a band,
// which is filtered against the last row of the band before.
TEST(PngWriter, EveryRowTakesTheFilterAPlainScanPicks) {
    struct Case {
        const char* Name;
        QImage Picture;
    };
    const Case cases[] = {{"alpha", CodecPicture(301, 200, 5)},
                          {"gradient", Gradient()},
                          {"grid", GridTexture()},
                          {"noise above gradient", NoiseAboveGradient()}};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.png"));
    for (const Case& c : cases) {
        const std::vector<int> expected = PlainScanFilters(c.Picture);
        for (const int bands : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << c.Name << " in " << bands << " bands");
            ASSERT_TRUE(PNGSaveFast(file, c.Picture, bands).Ok());
            std::vector<int> filters;
            ASSERT_EQ(Unsound(ReadAll(file), uLong(c.Picture.height()), uLong(c.Picture.width()) * 4 + 1, &filters),
                      "");
            EXPECT_EQ(filters, expected);
        }
    }
}

// Texture > Save writes a PNG that reads back as the file Qt's writer makes of
// the same picture: the same pixels (in Qt's and in Pillow's reading), format,
// resolution and text. Opaque, transparent and the grid texture; a picture
// with a resolution of its own; one holding text (kept from a loaded file).
TEST(PngWriter, TextureSaveReadsAsQtsOwnFile) {
    QImage resolution = CodecPicture(130, 90, 2);
    resolution.setDotsPerMeterX(2834);
    resolution.setDotsPerMeterY(1417);
    QImage labelled = Gradient();
    labelled.setText(QStringLiteral("Author"), QStringLiteral("someone"));
    struct Case {
        const char* Name;
        QImage Picture;
    };
    const Case cases[] = {{"opaque", Gradient()},
                          {"alpha", CodecPicture(257, 300, 3)},
                          {"grid", GridTexture()},
                          {"resolution", resolution},
                          {"text", labelled}};
    QTemporaryDir dir;
    const bool pillow = test::PillowAvailable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QString file = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".png"));
        ASSERT_TRUE(BitmapToFile(file, c.Picture, true).Ok());
        QByteArray qtBytes;
        {
            QBuffer buffer(&qtBytes);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(QImageWriter(&buffer, "png").write(c.Picture.convertToFormat(QImage::Format_ARGB32)));
        }
        QImageReader reader(file);
        const QImage ours = reader.read();
        const QImage qts = QImage::fromData(qtBytes, "PNG");
        ASSERT_FALSE(ours.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(ours.format(), qts.format());
        EXPECT_TRUE(SamePixels(ours, c.Picture.convertToFormat(QImage::Format_ARGB32)));
        EXPECT_TRUE(SamePixels(ours, qts));
        EXPECT_EQ(ours.dotsPerMeterX(), c.Picture.dotsPerMeterX());
        EXPECT_EQ(ours.dotsPerMeterY(), c.Picture.dotsPerMeterY());
        EXPECT_EQ(ours.textKeys(), qts.textKeys());
        for (const QString& key : qts.textKeys()) EXPECT_EQ(ours.text(key), qts.text(key));
        if (pillow) {
            EXPECT_TRUE(SamePixels(test::PillowDecode(file), c.Picture.convertToFormat(QImage::Format_ARGB32)));
        }
    }
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("text.png"))).text(QStringLiteral("Author")),
              QStringLiteral("someone"));
}

}  // namespace
}  // namespace quorin
