#include <gtest/gtest.h>
#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "ImageTestSupport.h"
#include "uFMXBitmapEx.h"

namespace quorin {
namespace {

using test::BmpBytes;
using test::BmpHeaders;
using test::CodecPicture;
using test::JpegBytes;
using test::LE16;
using test::LE32;
using test::Opaque;
using test::ReadAll;
using test::SamePixels;
using test::WriteAll;

TEST(BitmapEx, CodecIsChosenByExtensionWithoutRegardToCase) {
    struct Case {
        const char* Name;
        TFileExtKind Kind;
    };
    for (const Case& c :
         {Case{"a.jpg", fekPlatform}, Case{"a.JPEG", fekPlatform}, Case{"/d/a.Png", fekPlatform},
          Case{"a.bmp", fekPlatform}, Case{"a.psd", fekPSD}, Case{"PICTURE.TGA", fekTGA}, Case{"/d.tga/a", fekNone},
          Case{"a.gif", fekNone}, Case{"a.tif", fekNone}, Case{"a.tga.bak", fekNone}, Case{"a", fekNone}}) {
        EXPECT_EQ(TFMXBitmapEx::FileExt(QString::fromLatin1(c.Name)), c.Kind) << c.Name;
    }
}

TEST(BitmapEx, FreshWrapperDefaults) {
    const TFMXBitmapEx empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.Author, QStringLiteral("PELMO PROJECT"));
    EXPECT_TRUE(empty.hasAlpha);
    const TFMXBitmapEx sized(4, 3);
    EXPECT_EQ(sized.size(), QSize(4, 3));
    EXPECT_EQ(sized.format(), QImage::Format_ARGB32);
}

// A new picture is transparent black, whatever the memory it was given held
// before: a picture just freed there is the likely neighbour.
TEST(BitmapEx, SizedWrapperStartsTransparentBlack) {
    for (const QSize size : {QSize(1, 1), QSize(4, 3), QSize(64, 64), QSize(300, 200)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        for (int round = 0; round < 3; ++round) {
            {
                QImage used(size, QImage::Format_ARGB32);
                used.fill(0xFFFFFFFFu);
            }
            const TFMXBitmapEx fresh(size.width(), size.height());
            ASSERT_EQ(fresh.size(), size);
            const uchar* bytes = fresh.constBits();
            EXPECT_TRUE(std::all_of(bytes, bytes + fresh.sizeInBytes(), [](uchar b) { return b == 0; }));
        }
    }
}

class BitmapExFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& Name) const { return dir.filePath(Name); }
};

// Each codec behind the wrapper, with what it keeps of a picture whose
// transparent pixels carry colour.
TEST_F(BitmapExFiles, RoundTripThroughEveryCodec) {
    const QImage picture = CodecPicture(64, 16);
    enum Keeps { Exact, Colours, SizeOnly };
    struct Case {
        const char* Name;
        bool HasAlpha;
        Keeps Kept;
    };
    for (const Case& c : {Case{"a.tga", true, Exact}, Case{"b.TGA", false, Colours}, Case{"c.png", true, Exact},
                          Case{"d.psd", true, Colours}, Case{"e.bmp", true, Colours}, Case{"f.jpg", true, SizeOnly}}) {
        SCOPED_TRACE(c.Name);
        TFMXBitmapEx out(picture);
        out.hasAlpha = c.HasAlpha;
        const QString file = Path(QString::fromLatin1(c.Name));
        const TIOResult w = out.SaveToFileEx(file);
        ASSERT_TRUE(w.Ok()) << w.Message.toStdString();
        TFMXBitmapEx in;
        const TIOResult r = in.LoadFromFileEx(file, 0);
        ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
        EXPECT_EQ(in.format(), QImage::Format_ARGB32);
        if (c.Kept == SizeOnly) {
            EXPECT_EQ(in.size(), picture.size());
        } else {
            EXPECT_TRUE(SamePixels(in, c.Kept == Exact ? picture : Opaque(picture)));
        }
    }
}

TEST_F(BitmapExFiles, AuthorComesFromTgaFilesOnly) {
    TFMXBitmapEx out(CodecPicture(8, 8));
    out.Author = QStringLiteral("PELMO PROJECT Ver.3.0");
    ASSERT_TRUE(out.SaveToFileEx(Path(QStringLiteral("map.tga"))).Ok());
    ASSERT_TRUE(out.SaveToFileEx(Path(QStringLiteral("map.png"))).Ok());

    TFMXBitmapEx in;
    ASSERT_TRUE(in.LoadFromFileEx(Path(QStringLiteral("map.tga")), 0).Ok());
    EXPECT_EQ(in.Author, QStringLiteral("PELMO PROJECT Ver.3.0"));

    TFMXBitmapEx png;
    ASSERT_TRUE(png.LoadFromFileEx(Path(QStringLiteral("map.png")), 0).Ok());
    EXPECT_EQ(png.Author, QStringLiteral("PELMO PROJECT"));

    // A TGA without an extension area leaves the author empty.
    QByteArray bare(18, '\0');
    bare[2] = 2;
    bare[12] = 1;
    bare[14] = 1;
    bare[16] = 24;
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("bare.tga")), bare + QByteArray(3, '\x40')));
    TFMXBitmapEx noFooter;
    ASSERT_TRUE(noFooter.LoadFromFileEx(Path(QStringLiteral("bare.tga")), 0).Ok());
    EXPECT_TRUE(noFooter.Author.isEmpty());
}

TEST_F(BitmapExFiles, FailedLoadsLeaveThePictureEmpty) {
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("garbage.png")), "this is not a picture"));
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("some.gif")), "GIF89a"));
    // A real PNG cut short: its codec knows it and cannot decode it.
    const QString whole = Path(QStringLiteral("whole.png"));
    ASSERT_TRUE(TFMXBitmapEx(CodecPicture(30, 30)).SaveToFileEx(whole).Ok());
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("cut.png")), ReadAll(whole).left(100)));
    struct Case {
        const char* Name;
        TIOStatus Status;
    };
    for (const Case& c : {Case{"missing.png", TIOStatus::Failed}, Case{"missing.tga", TIOStatus::Failed},
                          Case{"missing.psd", TIOStatus::Failed}, Case{"cut.png", TIOStatus::Failed},
                          Case{"garbage.png", TIOStatus::Unsupported}, Case{"some.gif", TIOStatus::Unsupported}}) {
        SCOPED_TRACE(c.Name);
        TFMXBitmapEx bmp(5, 5);
        bmp.Author = QStringLiteral("kept");
        const TIOResult r = bmp.LoadFromFileEx(Path(QString::fromLatin1(c.Name)), 0);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_FALSE(r.Message.isEmpty());
        EXPECT_TRUE(bmp.isNull());
        if (!QString::fromLatin1(c.Name).endsWith(QLatin1String(".tga"))) {
            EXPECT_EQ(bmp.Author, QStringLiteral("kept"));
        }
    }
}

// An 8 x 4 picture of four palette colours as a run-length encoded 8-bit
// BMP: each row two runs of four pixels and an end of line, then the end of
// the bitmap. Picture receives what it shows.
QByteArray Rle8Bytes(QImage& Picture) {
    const uint32_t colours[4] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
    QByteArray palette, stream;
    for (const uint32_t c : colours) palette += LE32(c & 0x00FFFFFFu);
    Picture = QImage(8, 4, QImage::Format_ARGB32);
    for (int row = 0; row < 4; ++row) {  // stored bottom-up
        const int left = row % 4, right = (row + 1) % 4;
        stream += QByteArray::fromHex("04") + char(left) + QByteArray::fromHex("04") + char(right) +
                  QByteArray::fromHex("0000");
        for (int x = 0; x < 8; ++x) Picture.setPixel(x, 3 - row, colours[x < 4 ? left : right]);
    }
    stream += QByteArray::fromHex("0001");
    return BmpHeaders(8, 4, 8, 1, uint32_t(stream.size()), 4) + palette + stream;
}

// Qt's BMP reader answers success for a file that ends before its pixels
// and leaves the rows it never read as the memory held them; its JPEG reader
// paints the missing part grey. The wrapper refuses both with the reason,
// whatever the name says the file is.
TEST_F(BitmapExFiles, PicturesCutShortAreRefusedWithTheReason) {
    const QImage picture = CodecPicture(64, 64);
    QImage rlePicture;
    const QByteArray rle = Rle8Bytes(rlePicture);
    const QByteArray baseline = JpegBytes(picture, false), progressive = JpegBytes(picture, true);
    ASSERT_TRUE(baseline.endsWith("\xFF\xD9") && progressive.endsWith("\xFF\xD9"));
    QByteArray offsetPastTheEnd = BmpBytes(picture, 24, false);
    offsetPastTheEnd.replace(10, 4, LE32(uint32_t(offsetPastTheEnd.size())));

    const QString endsEarly = QStringLiteral("ends before the end of its picture");
    struct Case {
        QString Name;
        QByteArray Bytes;
        QString Why;
    };
    std::vector<Case> cases;
    for (const int bits : {24, 32})
        for (const bool topDown : {false, true}) {
            const QByteArray whole = BmpBytes(picture, bits, topDown);
            const QString name = QStringLiteral("%1-%2").arg(bits).arg(topDown ? "top-down" : "bottom-up");
            cases.push_back({name + "-last-row.bmp", whole.chopped(64 * bits / 8), endsEarly});
            cases.push_back({name + "-200.bmp", whole.left(200), endsEarly});
        }
    cases.push_back({"one-byte-short.bmp", BmpBytes(picture, 24, false).chopped(1), endsEarly});
    cases.push_back({"bmp-named.jpg", BmpBytes(picture, 24, true).left(200), endsEarly});
    cases.push_back({"offset-past-the-end.bmp", offsetPastTheEnd, endsEarly});
    cases.push_back({"inside-the-header.bmp", BmpBytes(picture, 24, false).left(30), "ends inside its header"});
    cases.push_back({"rle8-last-row.bmp", rle.chopped(6), endsEarly});
    cases.push_back({"rle8-inside-a-run.bmp", rle.chopped(3), endsEarly});
    cases.push_back({"baseline-half.jpg", baseline.left(baseline.size() / 2), endsEarly});
    cases.push_back({"progressive-half.jpg", progressive.left(progressive.size() / 2), endsEarly});
    cases.push_back({"jpeg-named.png", progressive.left(progressive.size() / 2), endsEarly});
    cases.push_back({"without-its-end-marker.jpg", baseline.chopped(2), endsEarly});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        const QString file = Path(c.Name);
        ASSERT_TRUE(WriteAll(file, c.Bytes));
        TFMXBitmapEx bmp(5, 5);
        const TIOResult r = bmp.LoadFromFileEx(file, 0);
        EXPECT_EQ(r.Status, TIOStatus::Failed);
        EXPECT_TRUE(r.Message.startsWith(file + QStringLiteral(": "))) << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(c.Why)) << r.Message.toStdString();
        EXPECT_TRUE(bmp.isNull());
    }
}

// Whole BMP and JPEG files read as Qt decodes them, whichever way their rows
// are stored, with data after a JPEG's end marker and under another format's name.
TEST_F(BitmapExFiles, WholeBmpAndJpegFilesReadAsBefore) {
    const QImage picture = CodecPicture(64, 48);
    QImage rlePicture;
    const QByteArray rle = Rle8Bytes(rlePicture);
    const QByteArray baseline = JpegBytes(picture, false), progressive = JpegBytes(picture, true);
    ASSERT_TRUE(progressive.contains("\xFF\xC2")) << "no progressive frame";
    const QImage baselinePixels = QImage::fromData(baseline, "jpeg"),
                 progressivePixels = QImage::fromData(progressive, "jpeg");
    struct Case {
        QString Name;
        QByteArray Bytes;
        QImage Pixels;
    };
    std::vector<Case> cases;
    for (const int bits : {24, 32})
        for (const bool topDown : {false, true})
            cases.push_back({QStringLiteral("%1-%2.bmp").arg(bits).arg(topDown ? "top-down" : "bottom-up"),
                             BmpBytes(picture, bits, topDown), Opaque(picture)});
    cases.push_back({"bmp-named.png", BmpBytes(picture, 32, true), Opaque(picture)});
    cases.push_back({"rle8.bmp", rle, rlePicture});
    cases.push_back({"rle8-without-its-end.bmp", rle.chopped(2), rlePicture});
    cases.push_back({"baseline.jpg", baseline, baselinePixels});
    cases.push_back({"progressive.jpeg", progressive, progressivePixels});
    cases.push_back(
        {"data-after-the-end.jpg", baseline + QByteArrayLiteral("\xFF\xD8 and more bytes \xFF\x00"), baselinePixels});
    cases.push_back({"jpeg-named.bmp", progressive, progressivePixels});

    // Palette BMPs as Qt writes them: 8, 4 and 1 bits a pixel.
    QList<QRgb> sixteen;
    for (int k = 0; k < 16; ++k) sixteen << qRgb(k * 16, 255 - k * 16, k * 5);
    for (const QImage& few : {Opaque(picture).convertToFormat(QImage::Format_Indexed8),
                              Opaque(picture).convertToFormat(QImage::Format_Indexed8, sixteen),
                              Opaque(picture).convertToFormat(QImage::Format_Mono)}) {
        const QString name = QStringLiteral("palette-%1.bmp").arg(few.colorCount());
        ASSERT_TRUE(few.save(Path(name), "bmp"));
        cases.push_back({name, ReadAll(Path(name)), few});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        ASSERT_FALSE(c.Pixels.isNull());
        const QString file = Path(c.Name);
        ASSERT_TRUE(WriteAll(file, c.Bytes));
        TFMXBitmapEx bmp;
        const TIOResult r = bmp.LoadFromFileEx(file, 0);
        ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
        EXPECT_EQ(bmp.format(), QImage::Format_ARGB32);
        EXPECT_TRUE(SamePixels(bmp, c.Pixels));
    }
}

// The parts of a BMP file: an information header of InfoSize bytes (12: the
// old header with 16-bit sides; from 108 on with the masks inside), the colour
// masks after a smaller header, the palette, Gap bytes and the pixel data.
struct TBmpParts {
    int InfoSize = 40;
    int W = 5, H = 3, Bits = 24;
    uint32_t Compression = 0;
    QByteArray Masks, Palette, Pixels;
    int Gap = 0;
    bool ZeroOffset = false;  // a pixel data offset of 0: the pixels follow the palette
};

QByteArray BmpOf(const TBmpParts& P) {
    QByteArray info;
    if (P.InfoSize == 12) {
        info = LE32(12) + LE16(uint32_t(P.W)) + LE16(uint32_t(P.H)) + LE16(1) + LE16(uint32_t(P.Bits));
    } else {
        const uint32_t colours = uint32_t(P.Palette.size() / 4);
        info = LE32(uint32_t(P.InfoSize)) + LE32(uint32_t(P.W)) + LE32(uint32_t(P.H)) + LE16(1) +
               LE16(uint32_t(P.Bits)) + LE32(P.Compression) + LE32(uint32_t(P.Pixels.size())) + LE32(2835) +
               LE32(2835) + LE32(colours) + LE32(0);
        if (P.InfoSize >= 108) info += P.Masks;
        info = info.leftJustified(P.InfoSize, '\0');
    }
    const QByteArray before = info + (P.InfoSize >= 108 ? QByteArray() : P.Masks) + P.Palette + QByteArray(P.Gap, 'g');
    const uint32_t offset = P.ZeroOffset ? 0 : uint32_t(14 + before.size());
    return "BM" + LE32(uint32_t(14 + before.size() + P.Pixels.size())) + LE32(0) + LE32(offset) + before + P.Pixels;
}

// Every kind of BMP header Qt reads: the whole file reads as Qt decodes it,
// the file one byte shorter is refused, so the pixels are looked for exactly
// where Qt looks for them.
TEST_F(BitmapExFiles, EveryBmpHeaderKindIsMeasuredWhereQtReadsThePixels) {
    const auto bytes = [](int Count) {
        QByteArray b;
        for (int i = 0; i < Count; ++i) b += char(i * 37 + 11);
        return b;
    };
    const auto palette = [](int Count, int Entry) {
        QByteArray b;
        for (int i = 0; i < Count; ++i) b += (LE32(uint32_t(i * 0x010305)) + LE32(0)).left(Entry);
        return b;
    };
    const auto rows = [&bytes](int W, int H, int Bits) { return bytes((W * Bits + 31) / 32 * 4 * std::abs(H)); };
    // 8 x 2 pixels: an absolute piece of 5 (4) or 3 (8 bits) pixels, padded,
    // a run, the end of the line; a run and the end of the bitmap.
    const QByteArray rle4 = QByteArray::fromHex(
        "000512345000"
        "0367"
        "0000"
        "089a"
        "0001");
    const QByteArray rle8 = QByteArray::fromHex(
        "0003010203"
        "00"
        "0504"
        "0000"
        "0805"
        "0001");
    const QByteArray v5masks = LE32(0xFF0000) + LE32(0xFF00) + LE32(0xFF) + LE32(0xFF000000);
    struct Case {
        const char* Name;
        TBmpParts Parts;
    };
    const Case cases[] = {
        {"old header, 24 bits", {12, 5, 3, 24, 0, {}, {}, rows(5, 3, 24)}},
        {"old header, 8 bits", {12, 5, 3, 8, 0, {}, palette(256, 3), rows(5, 3, 8)}},
        {"header of 64 bytes, 24 bits top-down", {64, 5, -3, 24, 0, {}, {}, rows(5, 3, 24)}},
        {"header of 108 bytes, 24 bits top-down", {108, 5, -3, 24, 0, {}, {}, rows(5, 3, 24)}},
        {"header of 124 bytes, 32 bits with alpha", {124, 5, 3, 32, 3, v5masks, {}, rows(5, 3, 32)}},
        {"header of 124 bytes, 8 bits", {124, 5, 3, 8, 0, {}, palette(256, 4), rows(5, 3, 8)}},
        {"header of 124 bytes, 8 bits, offset 0", {124, 5, 3, 8, 0, {}, palette(256, 4), rows(5, 3, 8), 0, true}},
        {"masks after the header, 16 bits",
         {40, 5, 3, 16, 3, LE32(0xF800) + LE32(0x7E0) + LE32(0x1F), {}, rows(5, 3, 16), 0, true}},
        {"16 bits", {40, 5, 3, 16, 0, {}, {}, rows(5, 3, 16)}},
        {"4 bits", {40, 5, 3, 4, 0, {}, palette(16, 4), rows(5, 3, 4)}},
        {"1 bit", {40, 33, 3, 1, 0, {}, palette(2, 4), rows(33, 3, 1)}},
        {"a gap before the pixels", {40, 5, 3, 24, 0, {}, {}, rows(5, 3, 24), 7}},
        {"offset 0", {40, 5, 3, 24, 0, {}, {}, rows(5, 3, 24), 0, true}},
        {"run-length 4 bits", {40, 8, 2, 4, 2, {}, palette(16, 4), rle4}},
        {"run-length 8 bits", {40, 8, 2, 8, 1, {}, palette(256, 4), rle8}},
    };
    const QString file = Path("kind.bmp");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray whole = BmpOf(c.Parts);
        const QImage qt = QImage::fromData(whole, "bmp");
        ASSERT_FALSE(qt.isNull()) << "Qt does not read this file";
        ASSERT_TRUE(WriteAll(file, whole));
        TFMXBitmapEx bmp;
        const TIOResult r = bmp.LoadFromFileEx(file, 0);
        ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
        EXPECT_TRUE(SamePixels(bmp, qt));

        ASSERT_TRUE(WriteAll(file, whole.chopped(1)));
        const TIOResult cut = bmp.LoadFromFileEx(file, 0);
        EXPECT_EQ(cut.Status, TIOStatus::Failed);
        EXPECT_TRUE(cut.Message.contains(QStringLiteral("ends before the end of its picture")))
            << cut.Message.toStdString();
    }
}

// Fresh memory holds 0xAA bytes (in the sanitizer build 0xBE), not whatever
// it happened to hold, while the guard lives.
struct TMarkedHeap {
    TMarkedHeap() { mallopt(M_PERTURB, 0x55); }
    ~TMarkedHeap() { mallopt(M_PERTURB, 0); }
};

// A whole run-length stream may leave pixels out: a move skips them, an end
// of line or of the bitmap leaves the rest. They read as colour 0 of the
// palette, never as the memory held them.
TEST_F(BitmapExFiles, PixelsARunLengthStreamLeavesOutAreColourZero) {
    const auto colour = [](int Index) { return qRgb(Index, 255 - Index, (Index * 7) & 255); };
    QByteArray palette, stream;
    for (int i = 0; i < 256; ++i) palette += LE32(colour(i) & 0x00FFFFFFu);
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(colour(0));
    // Rows in stream order, bottom-up; the last row is left out by the end of the bitmap.
    for (int y = 0; y < 63; ++y) {
        const int index = 1 + y, line = 63 - y;
        int from = 0, count = 64;
        if (y % 4 == 1) count = 32;  // the end of line comes early
        if (y % 4 == 2) {            // a move 16 pixels to the right
            stream += QByteArray::fromHex("00021000");
            from = 16;
            count = 48;
        }
        stream += char(count) + QByteArray(1, char(index)) + QByteArray::fromHex("0000");
        for (int x = from; x < from + count; ++x) picture.setPixel(x, line, colour(index));
    }
    stream += QByteArray::fromHex("0001");
    const QString file = Path("gaps.bmp");
    ASSERT_TRUE(WriteAll(file, BmpHeaders(64, 64, 8, 1, uint32_t(stream.size()), 256) + palette + stream));

    const TMarkedHeap marked;
    TFMXBitmapEx bmp;
    const TIOResult r = bmp.LoadFromFileEx(file, 0);
    ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
    EXPECT_TRUE(SamePixels(bmp, picture));
}

TEST_F(BitmapExFiles, WritesAreReportedOrSkipped) {
    const TFMXBitmapEx bmp(CodecPicture(8, 8));
    EXPECT_EQ(bmp.SaveToFileEx(Path(QStringLiteral("x.gif"))).Status, TIOStatus::Unsupported);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.gif"))));

    ASSERT_TRUE(WriteAll(Path(QStringLiteral("plain")), "x"));
    for (const char* name : {"plain/x.png", "plain/x.tga", "plain/x.psd"}) {
        const TIOResult r = bmp.SaveToFileEx(Path(QString::fromLatin1(name)));
        EXPECT_EQ(r.Status, TIOStatus::Failed) << name;
        EXPECT_FALSE(r.Message.isEmpty()) << name;
    }
}

TEST_F(BitmapExFiles, AngleRotatesTgaAndPsdPictures) {
    TFMXBitmapEx out(CodecPicture(6, 2));
    for (const char* name : {"r.tga", "r.psd", "r.png"}) {
        SCOPED_TRACE(name);
        const QString file = Path(QString::fromLatin1(name));
        ASSERT_TRUE(out.SaveToFileEx(file).Ok());
        TFMXBitmapEx straight, turned;
        ASSERT_TRUE(straight.LoadFromFileEx(file, 0).Ok());
        ASSERT_TRUE(turned.LoadFromFileEx(file, 90).Ok());
        EXPECT_EQ(straight.size(), QSize(6, 2));
        EXPECT_EQ(turned.size(), TFMXBitmapEx::FileExt(file) == fekPlatform ? QSize(6, 2) : QSize(2, 6));
    }
}

}  // namespace
}  // namespace quorin
