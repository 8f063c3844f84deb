#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "FileSizeLimit.h"
#include "ImageTestSupport.h"
#include "uFMXTGA.h"

namespace quorin {
namespace {

using test::CodecPicture;
using test::Opaque;
using test::ReadAll;
using test::SamePixels;
using test::WriteAll;

uint32_t ReadLE32(const QByteArray& B, qsizetype At) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(B[At + i]);
    return v;
}
uint16_t ReadLE16(const QByteArray& B, qsizetype At) { return uint16_t(uint8_t(B[At]) | uint8_t(B[At + 1]) << 8); }

// An 18-byte header as other writers make it.
QByteArray TgaHeader(uint8_t Type, uint8_t Depth, uint8_t Descriptor, int W, int H, uint8_t IDLength = 0) {
    QByteArray h(18, '\0');
    h[0] = char(IDLength);
    h[2] = char(Type);
    h[12] = char(W & 0xFF);
    h[13] = char(W >> 8);
    h[14] = char(H & 0xFF);
    h[15] = char(H >> 8);
    h[16] = char(Depth);
    h[17] = char(Descriptor);
    return h;
}

QByteArray PixelBytes(uint32_t C, int Bpp) {
    QByteArray b;
    b.append(char(C)).append(char(C >> 8)).append(char(C >> 16));
    if (Bpp == 4) b.append(char(C >> 24));
    return b;
}

// A TGA 2.0 footer whose extension-area offset is Offset.
QByteArray Footer(uint32_t Offset) {
    QByteArray f(8, '\0');
    for (int i = 0; i < 4; ++i) f[i] = char(Offset >> (8 * i));
    return f.append("TRUEVISION-XFILE.", 17).append('\0');
}

class TgaFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& Name) const { return dir.filePath(Name); }

    // Reads Bytes as a file; a failed read must leave the bitmap empty even when it held a picture.
    TIOResult Load(const QByteArray& Bytes, QImage& Out, QString* Author = nullptr) {
        const QString file = Path(QStringLiteral("in.tga"));
        EXPECT_TRUE(WriteAll(file, Bytes));
        Out = QImage(3, 3, QImage::Format_ARGB32);
        QString author = QStringLiteral("stale");
        const TIOResult r = TGALoadFromFile(file, Out, author);
        if (!r.Ok()) {
            EXPECT_TRUE(Out.isNull());
            EXPECT_FALSE(r.Message.isEmpty());
        }
        if (Author) *Author = author;
        return r;
    }
};

TEST_F(TgaFiles, RoundTripKeepsPixelsAndTransparentColours) {
    struct Case {
        bool Alpha;
        int W, H;
        uint8_t Type, Depth, Descriptor;
    };
    for (const Case& c :
         {Case{true, 257, 33, 2, 32, 0x28}, Case{false, 257, 33, 10, 24, 0x20}, Case{true, 1, 1, 2, 32, 0x28},
          Case{false, 1, 1, 10, 24, 0x20}, Case{false, 600, 5, 10, 24, 0x20}, Case{true, 1031, 1029, 2, 32, 0x28}}) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " alpha " << c.Alpha);
        const QImage picture = CodecPicture(c.W, c.H);
        const QString file = Path(QStringLiteral("rt.tga"));
        ASSERT_TRUE(TGASaveToFile(file, picture, QStringLiteral("PELMO PROJECT Ver.3.0"), c.Alpha).Ok());
        const QByteArray bytes = ReadAll(file);
        ASSERT_GE(bytes.size(), 19 + 495 + 26);
        EXPECT_EQ(uint8_t(bytes[0]), 1);  // an empty ID with its zero
        EXPECT_EQ(uint8_t(bytes[2]), c.Type);
        EXPECT_EQ(ReadLE16(bytes, 12), c.W);
        EXPECT_EQ(ReadLE16(bytes, 14), c.H);
        EXPECT_EQ(uint8_t(bytes[16]), c.Depth);
        EXPECT_EQ(uint8_t(bytes[17]), c.Descriptor);
        EXPECT_EQ(uint8_t(bytes[18]), 0);

        QImage back;
        QString author;
        ASSERT_TRUE(TGALoadFromFile(file, back, author).Ok());
        EXPECT_EQ(back.format(), QImage::Format_ARGB32);
        EXPECT_EQ(author, QStringLiteral("PELMO PROJECT Ver.3.0"));
        EXPECT_TRUE(SamePixels(back, c.Alpha ? picture : Opaque(picture)));
    }
}

TEST_F(TgaFiles, ExtensionAreaAndFooterLayout) {
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.fill(0x80402010u);
    const QString file = Path(QStringLiteral("layout.tga"));
    ASSERT_TRUE(TGASaveToFile(file, picture, QStringLiteral("me"), true).Ok());
    const QByteArray b = ReadAll(file);
    const int ext = 19 + 8;
    ASSERT_EQ(b.size(), ext + 495 + 26);
    EXPECT_EQ(b.mid(19, 4), QByteArray("\x10\x20\x40\x80", 4));  // blue, green, red, alpha
    EXPECT_EQ(ReadLE16(b, ext), 495);
    EXPECT_EQ(b.mid(ext + 2, 3), QByteArray("me\0", 3));
    const uint16_t stamp[6] = {12, 30, 1899, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadLE16(b, ext + 367 + 2 * i), stamp[i]);
    EXPECT_EQ(ReadLE16(b, ext + 474), 0);
    EXPECT_EQ(ReadLE16(b, ext + 476), 10000);
    EXPECT_EQ(ReadLE16(b, ext + 478), 0);
    EXPECT_EQ(ReadLE16(b, ext + 480), 10000);
    EXPECT_EQ(uint8_t(b[ext + 494]), 0);
    EXPECT_EQ(b.right(26), Footer(ext));
}

TEST_F(TgaFiles, AuthorTextIsLatin1AndCutToFortyCharacters) {
    const QString latin1 = QString::fromUtf8("Grüße von Ærø ½ ©");
    const QString fifty = QStringLiteral("0123456789").repeated(5);
    struct Case {
        QString Written, Read;
    };
    for (const Case& c : {Case{QStringLiteral("PELMO PROJECT"), QStringLiteral("PELMO PROJECT")}, Case{latin1, latin1},
                          Case{QString(), QString()}, Case{fifty, fifty.left(40)}}) {
        SCOPED_TRACE(c.Written.toStdString());
        const QString file = Path(QStringLiteral("author.tga"));
        ASSERT_TRUE(TGASaveToFile(file, CodecPicture(4, 4), c.Written, false).Ok());
        const QByteArray b = ReadAll(file);
        const uint32_t ext = ReadLE32(b, b.size() - 26);
        EXPECT_EQ(b[ext + 2 + 40], '\0');  // the terminator survives a long text
        QImage back;
        QString author;
        ASSERT_TRUE(TGALoadFromFile(file, back, author).Ok());
        EXPECT_EQ(author, c.Read);
    }
}

TEST(TgaCompress, PacketsFollowTheRowContent) {
    const uint32_t A = 0xFF112233, B = 0xFF445566;
    auto distinct = [](int n) {
        std::vector<uint32_t> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) v[size_t(i)] = 0xFF000000u | uint32_t(i * 7919);
        return v;
    };
    struct Case {
        const char* Name;
        std::vector<uint32_t> Row;
        std::vector<int> Headers;  // packet header bytes in order
    };
    const std::vector<Case> cases = {
        {"200 equal", std::vector<uint32_t>(200, A), {0xFF, 0xC7}},
        {"300 distinct", distinct(300), {126, 126, 45}},
        {"128 distinct", distinct(128), {127}},
        {"one pixel", {A}, {0}},
        {"single then pair", {A, B, B}, {0, 0x81}},
        {"triple then single", {A, A, A, B}, {0x82, 0}},
        {"alpha is ignored", {A, A & 0x00FFFFFFu}, {0x81}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int n = int(c.Row.size());
        std::vector<uint8_t> out(size_t(TGACompressBound(n)));
        const int len = TGACompress(c.Row.data(), n, out.data());
        std::vector<int> headers;
        std::vector<uint32_t> decoded;
        for (int p = 0; p < len;) {
            const uint8_t h = out[size_t(p++)];
            headers.push_back(h);
            const int count = (h & 0x7F) + 1;
            for (int k = 0; k < count; ++k) {
                const uint8_t* px = &out[size_t(p)];
                decoded.push_back(0xFF000000u | uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0]);
                if (!(h & 0x80) || k == count - 1) p += 3;
            }
        }
        EXPECT_EQ(headers, c.Headers);
        std::vector<uint32_t> opaque = c.Row;
        for (uint32_t& v : opaque) v |= 0xFF000000u;
        EXPECT_EQ(decoded, opaque);
    }
}

// The same picture stored in each of the four origins, raw and run-length
// encoded, 24 and 32 bits, must load to the same bitmap.
TEST_F(TgaFiles, AllFourOriginsLoadTheSamePicture) {
    const QImage picture = CodecPicture(5, 3);
    for (int bpp : {3, 4}) {
        for (bool rle : {false, true}) {
            for (uint8_t desc : {0x00, 0x10, 0x20, 0x30}) {
                SCOPED_TRACE(testing::Message() << "bpp " << bpp << " rle " << rle << " descriptor " << int(desc));
                QByteArray b = TgaHeader(rle ? 10 : 2, uint8_t(bpp * 8), desc, 5, 3);
                for (int r = 0; r < 3; ++r) {
                    const int y = desc & 0x20 ? r : 2 - r;
                    for (int i = 0; i < 5; ++i) {
                        const int x = desc & 0x10 ? 4 - i : i;
                        if (rle) b.append('\0');  // one raw packet per pixel
                        b.append(PixelBytes(picture.pixel(x, y), bpp));
                    }
                }
                QImage back;
                ASSERT_TRUE(Load(b, back).Ok());
                EXPECT_TRUE(SamePixels(back, bpp == 4 ? picture : Opaque(picture)));
            }
        }
    }
}

TEST_F(TgaFiles, RunLengthPacketsCrossRowsAndStopAtTheImageEnd) {
    const uint32_t A = 0xFF0000FF, B = 0xFF00FF00;
    struct Case {
        const char* Name;
        QByteArray Data;
        std::vector<uint32_t> Pixels;  // top row first
    };
    const std::vector<Case> cases = {
        {"run of 5 spans the row end",
         QByteArray(1, char(0x84)) + PixelBytes(A, 3) + '\0' + PixelBytes(B, 3),
         {A, A, A, A, A, B}},
        {"run of 128 for 6 pixels", QByteArray(1, char(0xFF)) + PixelBytes(B, 3), {B, B, B, B, B, B}},
        {"raw of 128 for 6 pixels", QByteArray(1, char(0x7F)) + PixelBytes(A, 3).repeated(6), {A, A, A, A, A, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage back;
        ASSERT_TRUE(Load(TgaHeader(10, 24, 0x20, 3, 2) + c.Data, back).Ok());
        std::vector<uint32_t> got;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) got.push_back(back.pixel(x, y));
        EXPECT_EQ(got, c.Pixels);
    }
}

TEST_F(TgaFiles, ImageIDAndColourMapAreSkipped) {
    QByteArray b = TgaHeader(2, 24, 0x20, 2, 1, 3);
    b[1] = 1;  // a colour map of two 24-bit entries that the true-colour pixels do not use
    b[5] = 2;
    b[7] = 24;
    b += QByteArray("abc") + QByteArray(6, '\x7F') + PixelBytes(0xFF010203, 3) + PixelBytes(0xFF040506, 3);
    QImage back;
    ASSERT_TRUE(Load(b, back).Ok());
    EXPECT_EQ(back.pixel(0, 0), 0xFF010203u);
    EXPECT_EQ(back.pixel(1, 0), 0xFF040506u);
}

TEST_F(TgaFiles, FooterOffsetsOutsideTheFileMeanNoAuthor) {
    const QByteArray pixels = TgaHeader(2, 24, 0x20, 1, 1) + PixelBytes(0xFF102030, 3);
    QByteArray ext(495, '\0');
    ext.replace(2, 6, "writer");
    struct Case {
        const char* Name;
        QByteArray File;
        QString Author;
    };
    const qsizetype at = pixels.size();
    const std::vector<Case> cases = {
        {"valid", pixels + ext + Footer(uint32_t(at)), QStringLiteral("writer")},
        {"no footer", pixels, QString()},
        {"offset 0", pixels + ext + Footer(0), QString()},
        {"offset inside the header", pixels + ext + Footer(4), QString()},
        {"offset past the end", pixels + ext + Footer(100000), QString()},
        {"offset into the footer", pixels + ext + Footer(uint32_t(at + 495 + 10)), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage back;
        QString author;
        ASSERT_TRUE(Load(c.File, back, &author).Ok());
        EXPECT_EQ(author, c.Author);
        EXPECT_EQ(back.pixel(0, 0), 0xFF102030u);
    }
}

TEST_F(TgaFiles, MalformedFilesFailCleanly) {
    const QByteArray px = PixelBytes(0xFF102030, 3);
    struct Case {
        const char* Name;
        QByteArray File;
        TIOStatus Status;
    };
    const std::vector<Case> cases = {
        {"header cut short", TgaHeader(2, 24, 0x20, 1, 1).left(10), TIOStatus::Failed},
        {"raw pixels cut short", TgaHeader(2, 24, 0x20, 4, 4) + px.repeated(15), TIOStatus::Failed},
        {"run-length data cut short", TgaHeader(10, 24, 0x20, 4, 4) + char(0x87) + px + char(0x03) + px,
         TIOStatus::Failed},
        {"run pixel cut short", TgaHeader(10, 32, 0x20, 4, 4) + char(0x8F) + px, TIOStatus::Failed},
        {"huge declared size", TgaHeader(10, 32, 0x20, 65535, 65535) + char(0xFF) + px + '\0', TIOStatus::Failed},
        {"ID longer than the file", TgaHeader(2, 24, 0x20, 1, 1, 200) + px, TIOStatus::Failed},
        {"no pixels", TgaHeader(2, 24, 0x20, 0, 5), TIOStatus::Failed},
        {"colour-mapped", TgaHeader(1, 8, 0, 1, 1) + '\0', TIOStatus::Unsupported},
        {"grey", TgaHeader(3, 8, 0, 1, 1) + '\0', TIOStatus::Unsupported},
        {"grey run-length", TgaHeader(11, 8, 0, 1, 1) + char(0x80) + '\0', TIOStatus::Unsupported},
        {"16 bits", TgaHeader(2, 16, 0, 1, 1) + "\0\0", TIOStatus::Unsupported},
        {"empty file", QByteArray(), TIOStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage back;
        EXPECT_EQ(Load(c.File, back).Status, c.Status);
    }
    QImage back;
    QString author;
    EXPECT_EQ(TGALoadFromFile(Path(QStringLiteral("missing.tga")), back, author).Status, TIOStatus::Failed);
}

TEST_F(TgaFiles, WriterRefusesSizesTheHeaderCannotHold) {
    for (const QImage& img :
         {QImage(65536, 1, QImage::Format_ARGB32), QImage(1, 65536, QImage::Format_ARGB32), QImage()}) {
        const QString file = Path(QStringLiteral("big.tga"));
        const TIOResult r = TGASaveToFile(file, img, QString(), false);
        EXPECT_EQ(r.Status, TIOStatus::Failed);
        EXPECT_FALSE(QFile::exists(file));
    }
    QImage widest(65535, 1, QImage::Format_ARGB32);
    widest.fill(0xFF336699u);
    QImage back;
    QString author;
    ASSERT_TRUE(TGASaveToFile(Path(QStringLiteral("w.tga")), widest, QString(), false).Ok());
    ASSERT_TRUE(TGALoadFromFile(Path(QStringLiteral("w.tga")), back, author).Ok());
    EXPECT_TRUE(SamePixels(back, widest));
}

// A device that takes only so many bytes, like a disk that fills up.
class TFullDevice : public QIODevice {
public:
    explicit TFullDevice(qint64 Room) : Room_(Room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 Len) override {
        if (Len > Room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        Room_ -= Len;
        return Len;
    }

private:
    qint64 Room_;
};

TEST_F(TgaFiles, FailedWritesAreReported) {
    const QImage picture = CodecPicture(300, 300);
    for (bool alpha : {true, false}) {
        TFullDevice device(5000);
        TTGAParamsVals params;
        params.Alpha = alpha;
        const TIOResult r = WriteTGAStream(device, params, picture);
        EXPECT_EQ(r.Status, TIOStatus::Failed);
        EXPECT_FALSE(r.Message.isEmpty());
    }

    // A folder that cannot exist: its parent is a file.
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("plain")), "x"));
    EXPECT_EQ(TGASaveToFile(Path(QStringLiteral("plain/in.tga")), picture, QString(), true).Status, TIOStatus::Failed);
}

// A file size limit makes the disk "full" for this process; the old file must
// survive the failed replacement.
TEST_F(TgaFiles, FullDiskKeepsTheOldFile) {
    const QString file = Path(QStringLiteral("keep.tga"));
    ASSERT_TRUE(WriteAll(file, "old content"));
    TIOResult r;
    {
        const test::ScopedFileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.Ok());
        r = TGASaveToFile(file, CodecPicture(512, 512), QString(), true);
    }
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_EQ(ReadAll(file), QByteArray("old content"));
}

TEST_F(TgaFiles, WritesIntoAStreamAtItsPosition) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("prefix");
    TTGAParamsVals params;
    params.AuthorName = QStringLiteral("in a stream");
    params.Alpha = true;
    const QImage picture = CodecPicture(20, 10);
    ASSERT_TRUE(WriteTGAStream(buffer, params, picture).Ok());
    const QByteArray b = buffer.data();
    EXPECT_EQ(ReadLE32(b, b.size() - 26), 19u + 20 * 10 * 4);  // counted from the stream's start

    buffer.seek(6);
    TTGAParamsVals readParams;
    QImage back;
    ASSERT_TRUE(ReadTGAStream(buffer, readParams, back).Ok());
    EXPECT_EQ(readParams.AuthorName, params.AuthorName);
    EXPECT_TRUE(SamePixels(back, picture));
}

class TgaRealFiles : public TgaFiles {
protected:
    void SetUp() override {
        images = test::TestImagesDir();
        if (images.isEmpty()) GTEST_SKIP() << "test data folder absent";
    }
    QString images;
};

TEST_F(TgaRealFiles, SupportedVariantsMatchTheirReferences) {
    for (const char* mode : {"rgb", "rgba"}) {
        QImage reference(images + QStringLiteral("200x32_%1.png").arg(QLatin1String(mode)));
        ASSERT_FALSE(reference.isNull());
        for (const char* variant : {"bl_raw", "bl_rle", "tl_raw", "tl_rle"}) {
            const QString name = QStringLiteral("200x32_%1_%2.tga").arg(QLatin1String(mode), QLatin1String(variant));
            SCOPED_TRACE(name.toStdString());
            QImage img;
            QString author;
            ASSERT_TRUE(TGALoadFromFile(images + name, img, author).Ok());
            EXPECT_TRUE(author.isEmpty());  // these footers carry extension offset 0
            EXPECT_TRUE(SamePixels(img, reference));
        }
    }
}

TEST_F(TgaRealFiles, OtherVariantsAreRefused) {
    for (const char* name :
         {"1x1_l_bl_rle.tga", "200x32_l_bl_raw.tga", "200x32_l_tl_rle.tga", "200x32_la_bl_raw.tga",
          "200x32_la_tl_rle.tga", "200x32_p_bl_raw.tga", "200x32_p_bl_raw_origin.tga", "200x32_p_tl_rle.tga",
          "cross_scan_line.tga", "la.tga", "p_16.tga", "rgba16.tga", "cross_scan_line_truncated.tga"}) {
        SCOPED_TRACE(name);
        QImage img(2, 2, QImage::Format_ARGB32);
        QString author;
        const TIOResult r = TGALoadFromFile(images + QLatin1String(name), img, author);
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(img.isNull());
    }
}

TEST_F(TgaRealFiles, RightHandOriginsAndImageIDMatchPillow) {
    if (!test::PillowAvailable()) GTEST_SKIP() << "Pillow absent";
    for (const char* name :
         {"rgb32rle.tga", "rgb32rle_top_right.tga", "rgb32rle_bottom_right.tga", "tga_id_field.tga"}) {
        SCOPED_TRACE(name);
        QImage img;
        QString author;
        ASSERT_TRUE(TGALoadFromFile(images + QLatin1String(name), img, author).Ok());
        EXPECT_TRUE(SamePixels(img, test::PillowDecode(images + QLatin1String(name))));
    }
}

TEST_F(TgaFiles, PillowReadsOurFiles) {
    if (!test::PillowAvailable()) GTEST_SKIP() << "Pillow absent";
    const QImage picture = CodecPicture(301, 47);
    for (bool alpha : {true, false}) {
        SCOPED_TRACE(alpha ? "32-bit raw" : "24-bit run-length");
        const QString file = Path(QStringLiteral("ours.tga"));
        ASSERT_TRUE(TGASaveToFile(file, picture, QStringLiteral("PELMO PROJECT"), alpha).Ok());
        EXPECT_TRUE(SamePixels(test::PillowDecode(file), alpha ? picture : Opaque(picture)));
    }
}

}  // namespace
}  // namespace quorin
