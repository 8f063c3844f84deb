/*
 * Checks the PSD reader and writer by building files byte by byte and comparing the decoded
 * pixels, or the refusal status, with what each case expects. Section, LiteralPackets, Resource,
 * LayerRecord and LayerSection compose big-endian pieces, and TPsd::Bytes joins them into a whole
 * file: the header, three length-prefixed sections, the compression word, an optional row-length
 * table and the channel rows. The PsdFiles fixture writes those bytes into a temporary directory
 * and loads them through PSDLoadFrmoFile. On every failed load it checks that the image comes back
 * null and that a message is set. PsdRealFiles reuses the fixture on files from the test images
 * folder and skips when that folder is absent. Several tests pin decoded pixels by MD5 digest.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <random>
#include <utility>
#include <vector>

#include "ImageTestSupport.h"
#include "uFMXPSD.h"

namespace quorin {
namespace {

using test::BE16;
using test::BE32;
using test::CodecPicture;
using test::Opaque;
using test::ReadAll;
using test::SamePixels;
using test::WriteAll;

// Prefixes Content with its byte count as a 32-bit big-endian length, the form of the colour-mode,
// resource and layer sections; an empty Content gives four zero bytes.
QByteArray Section(const QByteArray& Content) { return BE32(uint32_t(Content.size())) + Content; }

// Literal packets only: independent of the writer's encoder.
QByteArray LiteralPackets(const QByteArray& Row) {
    QByteArray out;
    // Each packet carries at most 128 bytes after a header of count minus one; a 300-byte row
    // gives headers 127, 127 and 43, and an empty row gives no packets at all.
    for (qsizetype i = 0; i < Row.size(); i += 128) {
        const QByteArray part = Row.mid(i, 128);
        out += char(part.size() - 1) + part;
    }
    return out;
}

// One image resource block: signature, id, empty name, data padded to an even length.
QByteArray Resource(uint16_t Id, const QByteArray& Data) {
    // The name is two zero bytes, an empty name padded to even length. Odd data gets one zero pad
    // byte that the stored size does not count, so 3 bytes of data are stored with size 3 and take
    // 4 bytes.
    return QByteArray("8BIM") + BE16(Id) + BE16(0) + BE32(uint32_t(Data.size())) + Data +
           QByteArray(Data.size() % 2, '\0');
}

// The mask, blending ranges and name of a layer record: none, none and "".
const QByteArray NoExtras = BE32(0) + BE32(0) + QByteArray(4, '\0');

// A layer record of the rectangle top, left, bottom, right with one channel of
// Length bytes (compression word included) and the extra data Extra.
QByteArray LayerRecord(int32_t Top, int32_t Left, int32_t Bottom, int32_t Right, uint32_t Length,
                       const QByteArray& Extra = NoExtras) {
    // The edges are signed values stored as their unsigned bit patterns, so negative offsets
    // survive. After the edges come one channel (id 0, Length bytes), the blend signature and
    // mode, then opacity 255, clipping 0, flags 8 and a filler byte, and Extra as a
    // length-prefixed block.
    return BE32(uint32_t(Top)) + BE32(uint32_t(Left)) + BE32(uint32_t(Bottom)) + BE32(uint32_t(Right)) + BE16(1) +
           BE16(0) + BE32(Length) + "8BIMnorm" + QByteArray("\xFF\x00\x08\x00", 4) + Section(Extra);
}

// The layer section: the layer information (Count, the records, Data bytes
// of channel data) and an empty global mask.
QByteArray LayerSection(int16_t Count, const QByteArray& Records, qsizetype Data) {
    // Count is written as its 16-bit two's complement, so -1 becomes 0xFFFF. The trailing empty
    // global mask lies outside the layer information length but inside the outer section.
    return Section(BE16(uint16_t(Count)) + Records + QByteArray(Data, '\0')) + BE32(0);
}

// A PSD file as other writers make one; Rows holds every channel's rows,
// channel 0 first, each unpacked unless Packed says they are already encoded.
struct TPsd {
    // Only version 1 files carry 16-bit row-table entries as Bytes writes them.
    uint16_t Version = 1;
    // A valid file needs Channels * Height entries in Rows; some cases break this on purpose.
    uint16_t Channels = 3;
    uint32_t Height = 1, Width = 1;
    // Mode 3 is RGB, 1 greyscale and 0 bitmap, as the cases below use them.
    uint16_t Depth = 8, Mode = 3;
    QByteArray ColourData, Resources, Layers;
    // 1 selects run-length rows with a table, 0 raw rows; other values are written as given with
    // no table.
    uint16_t Compression = 1;
    std::vector<QByteArray> Rows;
    bool Packed = false;

    QByteArray Bytes() const {
        // Six reserved zero bytes follow the version, making a 26-byte header.
        QByteArray b = QByteArray("8BPS") + BE16(Version) + QByteArray(6, '\0') + BE16(Channels) + BE32(Height) +
                       BE32(Width) + BE16(Depth) + BE16(Mode);
        b += Section(ColourData) + Section(Resources) + Section(Layers) + BE16(Compression);
        QByteArray table, data;
        for (const QByteArray& row : Rows) {
            // Unpacked rows of a run-length file become literal packets. Raw files and rows that
            // are already encoded are stored unchanged.
            const QByteArray stored = Compression == 1 && !Packed ? LiteralPackets(row) : row;
            table += BE16(uint32_t(stored.size()));
            data += stored;
        }
        // The table, one entry per stored row, comes before all row data. So a compression value
        // other than 1 writes the rows directly after the compression word.
        return b + (Compression == 1 ? table : QByteArray()) + data;
    }
};

class PsdFiles : public ::testing::Test {
protected:
    // Each test gets its own directory, which QTemporaryDir removes by default when the fixture is
    // destroyed.
    QTemporaryDir dir;
    QString Path(const QString& Name) const { return dir.filePath(Name); }

    TIOResult Load(const QByteArray& Bytes, QImage& Out) {
        const QString file = Path(QStringLiteral("in.psd"));
        EXPECT_TRUE(WriteAll(file, Bytes));
        // Out is first made a non-null 3x3 image, so the null check on failure proves the reader
        // clears it instead of leaving it untouched.
        Out = QImage(3, 3, QImage::Format_ARGB32);
        const TIOResult r = PSDLoadFrmoFile(file, Out);
        // A failed load must leave a null image and give a reason, whatever the status.
        if (!r.Ok()) {
            EXPECT_TRUE(Out.isNull());
            EXPECT_FALSE(r.Message.isEmpty());
        }
        return r;
    }
};

// Allocates the encoder's upper bound, then shrinks to the count CompressBytes returns, giving the
// writer's packed form of one row.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& Row) {
    std::vector<uint8_t> out(size_t(CompressBytesBound(int64_t(Row.size()))));
    out.resize(size_t(CompressBytes(Row.data(), int64_t(Row.size()), out.data())));
    return out;
}

// A run header is 257 minus the copy count taken as a byte: 129 repeats 128 times and 185 repeats
// 72 times, so 200 equal bytes take two run packets. Literal headers are count minus one.
TEST(PsdCompress, RunsOfFourOrMoreBecomeRunPackets) {
    std::vector<uint8_t> distinct(300);
    // Consecutive values differ by 3 or 4 modulo 256, so no two neighbours are equal and the row
    // has no runs.
    for (size_t i = 0; i < distinct.size(); ++i) distinct[i] = uint8_t(i * 3 + i / 7);
    std::vector<uint8_t> literal300;
    // Expected literals for the 300 bytes, split 128, 128 and 44 with headers 127, 127 and 43.
    for (size_t i = 0; i < 300; i += 128) {
        const size_t n = std::min<size_t>(128, 300 - i);
        literal300.push_back(uint8_t(n - 1));
        literal300.insert(literal300.end(), distinct.begin() + long(i), distinct.begin() + long(i + n));
    }
    struct Case {
        const char* Name;
        std::vector<uint8_t> Row, Packed;
    };
    // In the run-of-four case, 1, 2 become literal header 1, the four 9s become 253 (four copies),
    // and the 3 becomes literal header 0.
    const std::vector<Case> cases = {
        {"200 equal", std::vector<uint8_t>(200, 9), {129, 9, 185, 9}},
        {"all different", {1, 2, 3, 4, 5}, {4, 1, 2, 3, 4, 5}},
        {"run of three stays literal", {7, 7, 7, 1}, {3, 7, 7, 7, 1}},
        {"run of four inside literals", {1, 2, 9, 9, 9, 9, 3}, {1, 1, 2, 253, 9, 0, 3}},
        {"300 different", distinct, literal300},
        {"one byte", {42}, {0, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Pack(c.Row), c.Packed);
    }
}

TEST_F(PsdFiles, RoundTripKeepsColours) {
    // The 300-pixel width makes each row longer than one 128-byte packet.
    for (QSize size : {QSize(1, 1), QSize(300, 41)}) {
        const QImage picture = CodecPicture(size.width(), size.height());
        const QString file = Path(QStringLiteral("rt.psd"));
        ASSERT_TRUE(PSDSaveToFile(file, picture).Ok());
        QImage back;
        ASSERT_TRUE(PSDLoadFrmoFile(file, back).Ok());
        // Alpha is not stored; the colour of transparent pixels is.
        EXPECT_TRUE(SamePixels(back, Opaque(picture)));
    }
}

// A uniform picture pins the writer's exact bytes, including its single resolution resource and
// its empty layer section.
TEST_F(PsdFiles, WrittenLayout) {
    QImage picture(200, 2, QImage::Format_ARGB32);
    picture.fill(0xFF102030u);
    const QString file = Path(QStringLiteral("layout.psd"));
    ASSERT_TRUE(PSDSaveToFile(file, picture).Ok());
    // 300 in 16.16 fixed point with two unit words, written once for each of the two axes.
    const QByteArray resolution = BE32(300u << 16) + BE16(1) + BE16(1);
    // Resources take 28 bytes: a 12-byte block header ("8BIM", id, empty name, size) plus 16 bytes
    // of data. The layer section is six zero bytes, and compression 1 follows.
    const QByteArray expected = QByteArray("8BPS") + BE16(1) + QByteArray(6, '\0') + BE16(3) + BE32(2) + BE32(200) +
                                BE16(8) + BE16(3) + BE32(0) + BE32(28) + "8BIM" + BE16(1005) + BE16(0) + BE32(16) +
                                resolution + resolution + BE32(6) + QByteArray(6, '\0') + BE16(1);
    const QByteArray b = ReadAll(file);
    // Only the prefix is compared here, so the row table and rows can be checked apart.
    ASSERT_EQ(b.left(expected.size()), expected);
    // Six rows of 200 equal bytes, each packed as runs of 128 and 72.
    QByteArray table, rows;
    // The fill 0xFF102030 gives red 0x10, green 0x20 and blue 0x30. There are two rows per
    // channel, channel-major, and each 200-byte row packs into 0x81 (128 copies) and 0xB9 (72
    // copies), hence table entries of 4.
    for (char v : {'\x10', '\x10', '\x20', '\x20', '\x30', '\x30'}) {
        table += BE16(4);
        rows += QByteArray("\x81") + v + "\xB9" + v;
    }
    EXPECT_EQ(b.mid(expected.size()), table + rows);
}

TEST_F(PsdFiles, ReadsModesChannelsAndCompressions) {
    // Three-pixel rows for red, green and blue, and an alpha row of 0, 0x80 and 0xFF.
    const QByteArray r("\x01\x02\x03", 3), g("\x11\x12\x13", 3), bl("\x21\x22\x23", 3), a("\x00\x80\xFF", 3);
    struct Case {
        const char* Name;
        TPsd File;
        std::vector<uint32_t> Pixels;
    };
    TPsd rgb;
    rgb.Width = 3;
    rgb.Rows = {r, g, bl};
    // Raw compression stores the same rows unpacked and writes no row table.
    TPsd raw = rgb;
    raw.Compression = 0;
    TPsd rgba = rgb;
    rgba.Channels = 4;
    rgba.Rows.push_back(a);
    // A fifth channel filled with 0x55 must not change the RGBA result.
    TPsd five = rgba;
    five.Channels = 5;
    five.Rows.push_back(QByteArray("\x55\x55\x55", 3));
    // A single channel in RGB mode; the expected pixels show green and blue left at 0xFF.
    TPsd redOnly = rgb;
    redOnly.Channels = 1;
    redOnly.Rows = {r};
    TPsd grey = redOnly;
    grey.Mode = 1;
    // The expected pixels take grey from the first row and alpha from the fourth; the middle rows
    // leave no mark.
    TPsd greyAlpha = grey;
    greyAlpha.Channels = 4;
    greyAlpha.Rows = {r, r, r, a};
    TPsd bitmap;
    bitmap.Channels = 1;
    bitmap.Width = 10;
    bitmap.Depth = 1;
    bitmap.Mode = 0;
    // With ten pixels only the top two bits of the second byte are used.
    bitmap.Rows = {QByteArray("\xA5\x40", 2)};  // 1010 0101 01: set bits are black
    TPsd noop = rgb;
    // Row 0 skips 0x80 and then reads three literals. Row 1 ends on a 0x80 after its three
    // literals. Row 2's 0xFE repeats 0x21 three times.
    noop.Packed = true;  // header 128 is skipped
    noop.Rows = {QByteArray("\x80\x02\x01\x02\x03", 5), QByteArray("\x02\x11\x12\x13\x80", 5),
                 QByteArray("\xFE\x21", 2)};
    TPsd spill = rgb;
    // 0xF0 asks for 17 copies of 3 where one pixel is left. 0x7F brings 128 literals and 0x81 128
    // copies, each cut to the row's three pixels.
    spill.Packed = true;  // packets that run past the row's end are cut there
    spill.Rows = {QByteArray("\x01\x01\x02\xF0\x03", 5), QByteArray("\x7F", 1) + QByteArray(128, '\x11'),
                  QByteArray("\x81\x21", 2)};
    TPsd shortLayers = rgb;
    shortLayers.Layers = QByteArray("\x01\x02\x03", 3);  // shorter than the usual header, still skipped whole
    // The 1024 block has odd size 3 and is padded. The layer records declare channel lengths 8 and
    // 2 + 51 * 6, the second for rows -50..1 and columns -4..2, and the section carries exactly
    // those bytes.
    TPsd withSections = rgb;
    withSections.Resources = Resource(1005, QByteArray(16, '\x07')) + Resource(1024, QByteArray("\x01\x02\x03", 3));
    // A 2 x 3 layer and one partly off the canvas, as a moved layer is kept.
    withSections.Layers =
        LayerSection(2, LayerRecord(0, 0, 2, 3, 8) + LayerRecord(-50, -4, 1, 2, 2 + 51 * 6), 8 + 2 + 51 * 6);
    TPsd lastUnpadded = rgb;
    // The final block has odd size 3 but its pad byte is left out, which the reader accepts.
    lastUnpadded.Resources =
        Resource(1005, QByteArray(16, '\x07')) + QByteArray("8BIM") + BE16(1024) + BE16(0) + BE32(3) + "abc";
    TPsd negativeCount = rgb;  // the first alpha channel holds the merged image's transparency
    // A count of -1, stored as 0xFFFF, with one record whose 5 bytes of channel data are present.
    negativeCount.Layers = LayerSection(-1, LayerRecord(0, 0, 1, 3, 5), 5);

    // Opaque black and white, the pixels bitmap mode yields for set and clear bits.
    const uint32_t k = 0xFF000000u, w = 0xFFFFFFFFu;
    // Each pixel is 0xFF, then the red, green and blue bytes of its column.
    const std::vector<uint32_t> rgbPixels = {0xFF011121, 0xFF021222, 0xFF031323};
    const std::vector<Case> cases = {
        {"RGB run-length", rgb, rgbPixels},
        {"RGB raw", raw, rgbPixels},
        {"RGBA", rgba, {0x00011121, 0x80021222, 0xFF031323}},
        {"fifth channel ignored", five, {0x00011121, 0x80021222, 0xFF031323}},
        {"missing channels stay white", redOnly, {0xFF01FFFF, 0xFF02FFFF, 0xFF03FFFF}},
        {"greyscale", grey, {0xFF010101, 0xFF020202, 0xFF030303}},
        {"greyscale with alpha", greyAlpha, {0x00010101, 0x80020202, 0xFF030303}},
        {"bitmap mode", bitmap, {k, w, k, w, w, k, w, k, w, k}},
        {"no-op header", noop, {0xFF011121, 0xFF021221, 0xFF031321}},
        {"packets past the row's end", spill, {0xFF011121, 0xFF021121, 0xFF031121}},
        {"layer section of 3 bytes", shortLayers, rgbPixels},
        {"resources and layers skipped", withSections, rgbPixels},
        {"last resource without its padding", lastUnpadded, rgbPixels},
        {"negative layer count", negativeCount, rgbPixels},
    };
    // Bytes after the pixel data are not read; with them, packets are
    // unpacked the way they are away from the end of a file.
    for (const int trailing : {0, 300}) {
        // Every case runs twice, the second time with 300 bytes of 0x5A after the pixel data.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(trailing);
            QImage img;
            ASSERT_TRUE(Load(c.File.Bytes() + QByteArray(trailing, '\x5A'), img).Ok());
            // Every case is one row high, so the width must equal the expected pixel count.
            ASSERT_EQ(img.size(), QSize(int(c.Pixels.size()), 1));
            std::vector<uint32_t> got;
            for (int x = 0; x < img.width(); ++x) got.push_back(img.pixel(x, 0));
            EXPECT_EQ(got, c.Pixels);
        }
    }
}

TEST_F(PsdFiles, RefusesWhatItCannotRead) {
    TPsd good;
    good.Width = 3;
    good.Rows = {QByteArray(3, 'r'), QByteArray(3, 'g'), QByteArray(3, 'b')};
    // The good file's bytes are cut at chosen offsets: 26 header bytes, 12 for the three empty
    // section lengths, 2 for compression, then a 6-byte table.
    const QByteArray goodBytes = good.Bytes();
    struct Case {
        const char* Name;
        QByteArray File;
        TIOStatus Status;
    };
    // Copies the good file, applies Change and serialises the result, so each case differs from it
    // in one respect.
    auto with = [&](auto Change) {
        TPsd f = good;
        Change(f);
        return f.Bytes();
    };
    std::vector<Case> cases = {
        {"version 2", with([](TPsd& f) { f.Version = 2; }), TIOStatus::Unsupported},
        {"16 bits", with([](TPsd& f) { f.Depth = 16; }), TIOStatus::Unsupported},
        {"indexed", with([](TPsd& f) { f.Mode = 2; }), TIOStatus::Unsupported},
        {"CMYK", with([](TPsd& f) { f.Mode = 4; }), TIOStatus::Unsupported},
        {"colour-mode data", with([](TPsd& f) { f.ColourData = QByteArray(768, '\0'); }), TIOStatus::Unsupported},
        {"zip compression", with([](TPsd& f) { f.Compression = 2; }), TIOStatus::Unsupported},
        {"not a PSD", QByteArray("GIF89a") + QByteArray(40, '\0'), TIOStatus::Unsupported},
        {"header cut short", goodBytes.left(20), TIOStatus::Failed},
        {"resources past the end", goodBytes.left(26) + BE32(0) + BE32(1000) + "abc", TIOStatus::Failed},
        {"image data cut short", goodBytes.left(goodBytes.size() - 1), TIOStatus::Failed},
        {"run-length table cut short", goodBytes.left(26 + 12 + 2 + 3), TIOStatus::Failed},
        {"no channels", with([](TPsd& f) { f.Channels = 0; }), TIOStatus::Failed},
        {"no rows", with([](TPsd& f) { f.Height = 0; }), TIOStatus::Failed},
        {"huge declared size", with([](TPsd& f) { f.Width = f.Height = 30000; }), TIOStatus::Failed},
        {"huge raw size", with([](TPsd& f) {
             // 56 channels of 0x7FFFFFFF by 0x7FFFFFFF raw bytes multiply past the 64-bit range,
             // about 2.6e20 against 1.8e19.
             f.Compression = 0;
             f.Channels = 56;
             f.Width = f.Height = 0x7FFFFFFF;
         }),
         TIOStatus::Failed},
        // Resources and layers that do not add up: other readers follow these
        // records past their sections or draw layers out of bounds.
        {"bytes after the last resource",
         with([](TPsd& f) { f.Resources = Resource(997, QByteArray(16, '\0')) + QByteArray(2, '\0'); }),
         TIOStatus::Failed},
        {"resource past its section",
         with([](TPsd& f) { f.Resources = Resource(1005, QByteArray(16, '\0')).left(20); }), TIOStatus::Failed},
        {"layer information past its section",
         with([](TPsd& f) { f.Layers = BE32(100) + BE16(1) + LayerRecord(0, 0, 1, 3, 5) + QByteArray(5, '\0'); }),
         TIOStatus::Failed},
        {"layer without mask, blending ranges and name",
         with([](TPsd& f) { f.Layers = LayerSection(1, LayerRecord(0, 0, 1, 3, 5, {}), 5); }), TIOStatus::Failed},
        {"layer mask past the extra data",
         with([](TPsd& f) { f.Layers = LayerSection(1, LayerRecord(0, 0, 1, 3, 5, BE32(20) + NoExtras), 5); }),
         TIOStatus::Failed},
        {"layer name past the extra data", with([](TPsd& f) {
             // The name length byte says 5 but only "ab" follow before the extra data ends.
             f.Layers = LayerSection(1,
                                     LayerRecord(0, 0, 1, 3, 5,
                                                 BE32(0) + BE32(0) +
                                                     "\x05"
                                                     "ab"),
                                     5);
         }),
         TIOStatus::Failed},
        {"layer of negative height", with([](TPsd& f) { f.Layers = LayerSection(1, LayerRecord(2, 0, 1, 3, 5), 5); }),
         TIOStatus::Failed},
        {"layer of negative width", with([](TPsd& f) { f.Layers = LayerSection(1, LayerRecord(0, 3, 1, 0, 5), 5); }),
         TIOStatus::Failed},
        {"layer channel data past its section",
         with([](TPsd& f) { f.Layers = LayerSection(1, LayerRecord(0, 0, 1, 3, 5), 4); }), TIOStatus::Failed},
        {"fewer layer records than counted",
         with([](TPsd& f) { f.Layers = LayerSection(2, LayerRecord(0, 0, 1, 3, 5), 5); }), TIOStatus::Failed},
        {"row packets shorter than the row", with([](TPsd& f) {
             // Row 0 decodes two literals and then a 0x80 no-op, leaving its third pixel unfilled.
             f.Packed = true;
             f.Rows = {QByteArray("\x01rr\x80", 4), QByteArray("\x02ggg", 4),
                       QByteArray("\x02"
                                  "bbb",
                                  4)};
         }),
         TIOStatus::Failed},
        {"literal packet past the row's bytes", with([](TPsd& f) {
             // The literal header 5 asks for six bytes where the row's table entry allows only
             // three after it.
             f.Packed = true;
             f.Rows = {QByteArray("\x05rrr", 4), QByteArray("\x02ggg", 4),
                       QByteArray("\x02"
                                  "bbb",
                                  4)};
         }),
         TIOStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage img;
        EXPECT_EQ(Load(c.File, img).Status, c.Status);
    }
    // A corrupt packed row is refused also where more bytes follow it.
    for (const Case& c : cases) {
        // Only the two corrupt-row cases are chosen, by the prefix of their names.
        if (!QByteArray(c.Name).startsWith("row packets") && !QByteArray(c.Name).startsWith("literal packet")) continue;
        SCOPED_TRACE(c.Name);
        QImage img;
        // The 300 appended bytes keep any read past the row inside the file, so refusing must come
        // from the row's own bounds.
        EXPECT_EQ(Load(c.File + QByteArray(300, '\x01'), img).Status, TIOStatus::Failed);
    }
    QImage img;
    // A file that does not exist fails rather than being reported as unsupported.
    EXPECT_EQ(PSDLoadFrmoFile(Path(QStringLiteral("missing.psd")), img).Status, TIOStatus::Failed);

    // A width its packed rows cannot fill is refused from the table, before
    // the picture and the row buffer are allocated.
    TPsd wide = good;
    // Each packed row is 4 bytes by the table. Two bytes of packet decode to at most 128 bytes, so
    // 4 bytes reach at most 256 of the 8000 needed.
    wide.Width = 8000;
    EXPECT_THAT(Load(wide.Bytes(), img).Message.toStdString(), ::testing::HasSubstr("too short"));
}

TEST_F(PsdFiles, FailedWritesAreReported) {
    // "plain" is a regular file, so a path beneath it cannot be created and the save must fail
    // with a message.
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("plain")), "x"));
    const TIOResult r = PSDSaveToFile(Path(QStringLiteral("plain/out.psd")), CodecPicture(10, 10));
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_FALSE(r.Message.isEmpty());
    // A null picture is refused as a failure, not as unsupported.
    EXPECT_EQ(PSDSaveToFile(Path(QStringLiteral("empty.psd")), QImage()).Status, TIOStatus::Failed);
}

class PsdRealFiles : public PsdFiles {
protected:
    void SetUp() override {
        images = test::TestImagesDir();
        // Skipping in SetUp also skips the test body.
        if (images.isEmpty()) GTEST_SKIP() << "test data folder absent";
    }
    QImage Read(const char* Name) {
        QImage img;
        const TIOResult r = PSDLoadFrmoFile(images + QLatin1String(Name), img);
        // The file name and the reader's message are logged with a failed load, but the image is
        // still returned.
        EXPECT_TRUE(r.Ok()) << Name << ": " << r.Message.toStdString();
        return img;
    }
    QString images;
};

TEST_F(PsdRealFiles, MergedImagesMatchTheirReferences) {
    EXPECT_TRUE(SamePixels(Read("rgba.psd"), QImage(images + QStringLiteral("imagedraw_square.png"))));
    // The layered file and its merged-only counterpart must decode to the same pixels.
    EXPECT_TRUE(SamePixels(Read("hopper.psd"), Read("hopper_merged.psd")));
    const QImage five = Read("five_channels.psd");
    ASSERT_EQ(five.size(), QSize(1, 1));
    // One opaque red pixel, unaffected by the channels after the first three.
    EXPECT_EQ(five.pixel(0, 0), 0xFFFF0000u);
}

TEST_F(PsdRealFiles, MergedImagesMatchPillow) {
    if (!test::PillowAvailable()) GTEST_SKIP() << "Pillow absent";
    // Pillow is used as an independent reader of the same files.
    for (const char* name : {"hopper.psd", "hopper_merged.psd", "negative_layer_count.psd", "rgba.psd"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SamePixels(Read(name), test::PillowDecode(images + QLatin1String(name))));
    }
}

// Files made malformed on purpose are refused with the reason: resource
// blocks or layer records that do not fit their sections. A layer partly off
// the canvas is no fault.
TEST_F(PsdRealFiles, MalformedFilesAreRefusedWithTheReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"combined_larger_than_size.psd", "ends inside its layer information"},
        {"psd-oob-write.psd", "layer 1 lacks its mask, blending ranges or name"},
        {"timeout-dedc7a4ebd856d79b4359bbcc79e8ef231ce38f6.psd", "image resources are damaged"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        // A non-null image going in makes the null check after the failure meaningful.
        QImage img(3, 3, QImage::Format_ARGB32);
        const TIOResult r = PSDLoadFrmoFile(images + QLatin1String(name), img);
        EXPECT_EQ(r.Status, TIOStatus::Failed);
        EXPECT_TRUE(img.isNull());
        // The message must name the file as well as the reason.
        EXPECT_THAT(r.Message.toStdString(), ::testing::HasSubstr(name));
        EXPECT_THAT(r.Message.toStdString(), ::testing::HasSubstr(why));
    }
    // A layer partly off the canvas still yields the full 100 x 100 merged image.
    EXPECT_EQ(Read("negative_top_left_layer.psd").size(), QSize(100, 100));
}

// The decoded pixels of every file the reader takes, pinned by their digest
// so that a faster reader gives the same bytes.
std::string PixelDigest(const QImage& Img) {
    QCryptographicHash h(QCryptographicHash::Md5);
    // Converting first keeps the digest independent of the format the reader returns.
    const QImage a = Img.convertToFormat(QImage::Format_ARGB32);
    // The size goes into the hash first, so equal bytes in different shapes give different
    // digests.
    h.addData(QByteArray::number(a.width()) + 'x' + QByteArray::number(a.height()));
    for (int y = 0; y < a.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(a.constScanLine(y)), qsizetype(a.width()) * 4));
    return h.result().toHex().toStdString();
}

TEST_F(PsdRealFiles, DecodedPixelsKeepTheirDigests) {
    const std::pair<const char*, const char*> files[] = {
        {"hopper.psd", "dc37e0699a8379b6aee9023dd96223fa"},
        {"hopper_merged.psd", "dc37e0699a8379b6aee9023dd96223fa"},
        {"rgba.psd", "3548d24433bd33bd58b09ca02fb04b2f"},
        {"five_channels.psd", "4403c5afaa713d0a0d0838908c89e8f8"},
        {"negative_layer_count.psd", "f4dece6b685de9a9093927e52abde17c"},
        {"negative_top_left_layer.psd", "fe4ca0b0dfd4643e071b1f88eeafd20f"},
    };
    // Each digest must match the value recorded for that file.
    for (const auto& [name, digest] : files) EXPECT_EQ(PixelDigest(Read(name)), digest) << name;
}

// Wider files of every mode, channel count and compression, packed by our
// writer's encoder (runs and literals) or stored raw.
TEST_F(PsdFiles, DecodedPixelsOfEveryKindKeepTheirDigests) {
    // mt19937 is fully specified by the standard, and the fixed seed makes the rows, and so the
    // digests, repeat on every run.
    std::mt19937 rng(11);
    // With Runs, about a third of the draws append a run of 1 to 9 copies, so the encoder emits
    // both run and literal packets; left trims the last run to Length.
    const auto rows = [&rng](int Count, int Length, bool Runs) {
        std::vector<QByteArray> out;
        for (int r = 0; r < Count; ++r) {
            QByteArray row;
            while (row.size() < Length) {
                const char c = char(rng());
                row.append(Runs && rng() % 3 == 0 ? QByteArray(int(rng() % 9) + 1, c) : QByteArray(1, c));
            }
            out.push_back(row.left(Length));
        }
        return out;
    };
    // Encodes every row with the writer's encoder and sets Packed, so Bytes stores the packets as
    // they are instead of re-wrapping them as literals.
    const auto packed = [](TPsd File) {
        for (QByteArray& row : File.Rows) {
            const std::vector<uint8_t> in(row.begin(), row.end());
            const std::vector<uint8_t> out = Pack(in);
            row = QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(out.size()));
        }
        File.Packed = true;
        return File;
    };
    struct Case {
        const char* Name;
        uint16_t Mode, Depth, Channels, Compression;
        uint32_t Width, Height;
        const char* Digest;
    };
    const Case cases[] = {
        {"RGB packed", 3, 8, 3, 1, 301, 47, "fbedd5681da1f726fddf9bcbf88d79bc"},
        {"RGB raw", 3, 8, 3, 0, 301, 47, "3f7e4d6920eb69b3cfa20355710e92cb"},
        {"RGBA packed", 3, 8, 4, 1, 257, 33, "d9fc686b25befbc4ac0111e7eb52153f"},
        {"RGB with five channels", 3, 8, 5, 1, 64, 9, "9d9f7a8f1c782a93e8fc13df9d554a88"},
        {"red only", 3, 8, 1, 1, 31, 7, "5da1dc00b392b4cd432a977048809d98"},
        {"greyscale", 1, 8, 1, 1, 129, 17, "da6003cd447d4d3c7af03cc27a2a8aa0"},
        {"greyscale with two channels", 1, 8, 2, 0, 130, 5, "82322864a5e5cb2e92e1d8160b820659"},
        {"greyscale with alpha", 1, 8, 4, 1, 77, 13, "48b6c5d5eff192d4bcee83ba2874b5d5"},
        {"bitmap of bits", 0, 1, 1, 1, 37, 11, "a52245e839e7dbc004f28a5b86846220"},
        {"bitmap of bytes", 0, 8, 1, 0, 19, 3, "9624b8e3404505b73dad8bcae37413da"},
        {"RGBA packed, shared out in bands", 3, 8, 4, 1, 1031, 1029, "a3dd434ba000c3cc1aa5ebff5cdd0e53"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPsd file;
        file.Mode = c.Mode;
        file.Depth = c.Depth;
        file.Channels = c.Channels;
        file.Compression = c.Compression;
        file.Width = c.Width;
        file.Height = c.Height;
        // Every channel gets Height rows, each as long as PSDLineLength gives for the width and
        // depth.
        file.Rows = rows(c.Channels * int(c.Height), int(PSDLineLength(c.Width, c.Depth)), c.Compression == 1);
        QImage img;
        // Raw cases keep unpacked rows, which Bytes stores without a table.
        ASSERT_TRUE(Load((c.Compression == 1 ? packed(file) : file).Bytes(), img).Ok());
        EXPECT_EQ(PixelDigest(img), c.Digest);
    }
}

TEST_F(PsdFiles, PillowReadsOurFiles) {
    if (!test::PillowAvailable()) GTEST_SKIP() << "Pillow absent";
    // Opaque is applied first, since the writer does not store alpha.
    const QImage picture = Opaque(CodecPicture(301, 47));
    const QString file = Path(QStringLiteral("ours.psd"));
    ASSERT_TRUE(PSDSaveToFile(file, picture).Ok());
    EXPECT_TRUE(SamePixels(test::PillowDecode(file), picture));
}

}  // namespace
}  // namespace quorin
