// The structure checks behind the refusal of BMP and JPEG files cut short,
// on bytes no decoder need accept: how a JPEG's markers and scans are
// followed, how a run-length stream is walked, which BMP headers are refused.
#include <gtest/gtest.h>

#include <QByteArray>

#include "ImageTestSupport.h"
#include "picture_whole.h"

namespace quorin {
namespace {

using test::BE16;
using test::BmpHeaders;

TIOResult Whole(const char* Format, const QByteArray& Bytes) {
    return PictureBytesWhole(Format, reinterpret_cast<const uint8_t*>(Bytes.constData()), Bytes.size());
}

// A marker segment: the marker, the length (its own two bytes included) and the payload.
QByteArray Segment(uint8_t Marker, const QByteArray& Payload) {
    return QByteArray("\xFF") + char(Marker) + BE16(uint32_t(Payload.size() + 2)) + Payload;
}

// The structure the scan follows, without pixels a decoder would accept: an
// Exif segment holding a thumbnail with its own end marker, tables, a frame
// and two scans whose data hold stuffed FF bytes, restart markers and fill
// bytes, then the end marker after fill bytes.
QByteArray JpegStructure() {
    const QByteArray scanData = QByteArray::fromHex("1234ff0056ffd078ffffd79a");
    return QByteArray::fromHex("ffd8") +
           Segment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray::fromHex("ffd8ffdb0004ffd9")) +
           Segment(0xDB, QByteArray(65, '\x01')) + Segment(0xC2, QByteArray(15, '\x02')) +
           Segment(0xDA, QByteArray(10, '\x03')) + scanData + Segment(0xC4, QByteArray(20, '\x04')) +
           Segment(0xDA, QByteArray(8, '\x05')) + scanData + QByteArray::fromHex("ffffffd9");
}

// The picture ends at the end marker after its scans: every file that stops
// before it is refused, whatever comes after it is ignored.
TEST(PictureWhole, AJpegEndsAtTheEndMarkerAfterItsScans) {
    const QByteArray whole = JpegStructure();
    EXPECT_TRUE(Whole("jpeg", whole).Ok()) << Whole("jpeg", whole).Message.toStdString();
    for (qsizetype n = 2; n < whole.size(); ++n) {
        const TIOResult r = Whole("jpeg", whole.left(n));
        ASSERT_EQ(r.Status, TIOStatus::Failed) << "cut to " << n << " bytes";
        EXPECT_EQ(r.Message, QStringLiteral("The JPEG file ends before the end of its picture."));
    }

    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    const Case read[] = {
        {"bytes after the end", whole + QByteArray::fromHex("ffd8ffda0010") + "more"},
        // libjpeg skips what lies between segments, and takes a length below
        // two as the length field alone.
        {"bytes between segments", whole.left(2) + "junk" + QByteArray::fromHex("ff00") + whole.mid(2)},
        {"a length of 0", whole.left(2) + QByteArray::fromHex("fffe0000") + whole.mid(2)},
    };
    for (const Case& c : read) EXPECT_TRUE(Whole("jpeg", c.Bytes).Ok()) << c.Name;
    EXPECT_FALSE(Whole("jpeg", QByteArray::fromHex("ffd8ffe10010") + QByteArray(20, 'x')).Ok())
        << "no end marker at all";
}

// A run-length stream is whole when Qt's walk through it reaches the end of
// the bitmap, or the end of its last row, before the data ends.
TEST(PictureWhole, RunLengthStreamsAreFollowedAsQtFollowsThem) {
    const auto bmp = [](int W, int H, const char* Stream) {
        const QByteArray data = QByteArray::fromHex(Stream);
        return BmpHeaders(W, H, 8, 1, uint32_t(data.size()), 256) + QByteArray(1024, '\0') + data;
    };
    struct Case {
        const char* Name;
        QByteArray Bytes;
        qsizetype StreamSize;  // every shorter stream is cut
    };
    const Case cases[] = {
        // Down one row and right, three pixels, end of line, a row, end of bitmap.
        {"a move",
         bmp(4, 3,
             "00020101"
             "0307"
             "0000"
             "0408"
             "0001"),
         12},
        // The end of line of the last row ends the stream.
        {"no end of bitmap",
         bmp(4, 2,
             "0401"
             "0000"
             "0402"
             "0000"),
         8},
        // Qt cuts the piece of 6 pixels at the row's end and reads 4 bytes
        // of it: what follows is its end of bitmap.
        {"an absolute piece past the row's end",
         bmp(4, 1,
             "0006"
             "01020304"
             "0001"),
         8},
        // A run past its row's end goes on into the row after it in Qt's memory.
        {"a run past the row's end",
         bmp(4, 2,
             "0000"
             "0a05"
             "0001"),
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(Whole("bmp", c.Bytes).Ok()) << Whole("bmp", c.Bytes).Message.toStdString();
        for (qsizetype cut = 1; cut <= c.StreamSize; ++cut) {
            const TIOResult r = Whole("bmp", c.Bytes.chopped(cut));
            EXPECT_EQ(r.Status, TIOStatus::Failed) << "cut by " << cut;
            EXPECT_EQ(r.Message, QStringLiteral("The BMP file ends before the end of its picture."));
        }
    }
}

TEST(PictureWhole, ImpossibleBmpHeadersAreRefusedAndOthersLeftToQt) {
    const QByteArray header = BmpHeaders(4, 4, 24, 0, 64);
    const QByteArray whole = header + QByteArray(64, '\x7f');
    QByteArray tinyInfo = whole;
    tinyInfo.replace(14, 4, test::LE32(8));
    QByteArray fiveBits = whole;
    fiveBits.replace(28, 2, test::LE16(5));

    EXPECT_TRUE(Whole("bmp", whole).Ok());
    EXPECT_EQ(Whole("bmp", header.left(20)).Message, QStringLiteral("The BMP file ends inside its header."));
    EXPECT_EQ(Whole("bmp", header.left(40)).Message, QStringLiteral("The BMP file ends inside its header."));
    EXPECT_EQ(Whole("bmp", tinyInfo).Message,
              QStringLiteral("The BMP header is damaged: it declares an information header of 8 bytes."));
    EXPECT_TRUE(Whole("bmp", fiveBits.left(60)).Ok()) << "a depth Qt refuses itself";

    // Formats whose readers refuse a file cut short themselves are not looked at.
    for (const char* format : {"png", "gif", "ppm", ""}) EXPECT_TRUE(Whole(format, whole.left(20)).Ok()) << format;
}

}  // namespace
}  // namespace quorin
