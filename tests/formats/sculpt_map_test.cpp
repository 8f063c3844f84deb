/*
 * Tests for reading and writing sculpt maps: pictures whose pixel colours give the coordinates of
 * a grid of points. Most tests fill a shape with coordinates on the 1/128 colour lattice so that
 * every value survives a round trip exactly. They write it through SaveShape or CPSaveToTGAFiles
 * and then check the result in one of three ways: byte for byte, read back through
 * CSLoadFromBitmap, or as pixels through the bitmap wrapper. The SculptMaps fixture swaps in
 * scripted dialogs and fixed Settings for each test and restores the saved Settings afterwards, so
 * tests do not depend on one another. Other tests split large grids across several maps and their
 * list file, interrupt or block writes, feed in malformed files, and compare the reader with
 * pictures decoded by Pillow.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ImageTestSupport.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestShape.h"
#include "file_formats.h"
#include "grid.h"
#include "point_flags.h"
#include "safe_write.h"
#include "sculpt_color.h"
#include "sculpt_map.h"
#include "settings.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uFMXBitmapEx.h"
#include "uFMXIODialog.h"
#include "uFileIO.h"

namespace quorin {
namespace {

using test::BE32;
using test::FolderFiles;
using test::ReadAll;
using test::WriteAll;

// A plane whose every coordinate lies on the 1/128 lattice of the map colours,
// different from point to point.
void LatticeShape(TCS& CS, int MaxI, int MaxJ, unsigned Seed = 1) {
    // Each value is (k - 127) / 128 for k = rng() % 256 in 0..255, so the range is -127/128 .. 1.
    // LatticeByte maps this back to k, for example k = 0 gives v = -0.9921875 and byte 0. These
    // values are exact in binary, which is why the round-trip tests can use exact equality.
    CSInit(CS, SCTYPE_PLANE, MaxI, MaxJ);
    // A fixed seed makes every run produce the same shape; callers pass different seeds when they
    // need two different shapes.
    std::mt19937 rng(Seed);
    for (int i = 0; i < MaxI; ++i)
        for (int j = 0; j < MaxJ; ++j)
            for (double& v : CS.CP[i][j]) v = (int(rng() % 256) - 127) / 128.0;
}

// The map byte of a lattice coordinate, by the colour rule 127 + 128 v.
uint8_t LatticeByte(double v) { return uint8_t(127 + 128 * v); }

// Read back, every point of Read equals the block of Src from (I0, J0) through Expect.
template <typename F>
::testing::AssertionResult SameBlock(const TCS& Src, int I0, int J0, const TCS& Read, F Expect) {
    // Only Read's own size is walked, so Src must hold at least Read.CPMaxI x Read.CPMaxJ points
    // from (I0, J0); the split tests use this to compare one block of a larger grid.
    for (int i = 0; i < Read.CPMaxI; ++i)
        for (int j = 0; j < Read.CPMaxJ; ++j) {
            // Expect maps a source point to the value the reader should give for it: Unchanged for
            // decoding S, AsDecodingN for decoding N.
            const TDbl3D want = Expect(Src.CP[I0 + i][J0 + j]);
            // Exact comparison of the whole triple; the first mismatch ends the check with its
            // index and both values.
            if (Read.CP[i][j] != want)
                return ::testing::AssertionFailure()
                       << "point [" << i << ", " << j << "] of the block at [" << I0 << ", " << J0 << "]: ("
                       << Read.CP[i][j][0] << ", " << Read.CP[i][j][1] << ", " << Read.CP[i][j][2] << "), want ("
                       << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    // Every point of the block matched.
    return ::testing::AssertionSuccess();
}

// A picture file as the bitmap wrapper reads it.
QImage Picture(const QString& File) {
    // The file is loaded through the same wrapper the editor uses, so the pixels are those the
    // application itself sees.
    TFMXBitmapEx b;
    EXPECT_TRUE(b.LoadFromFileEx(File, 0).Ok()) << File.toStdString();
    // Returns the wrapper's image even when loading failed; the EXPECT above records the failure.
    return b;
}

// AsDecodingN inverts the colour rule as decoding N does: it reads x = (128 - green) / 128, and
// green = 127 + 128 y gives 1/128 - y. In the same way, y comes from red and z from blue, so x and
// y are swapped and every axis is negated with a 1/128 offset.
TDbl3D Unchanged(const TDbl3D& p) { return p; }
// What decoding N makes of a map written with the colour rule.
TDbl3D AsDecodingN(const TDbl3D& p) { return {1 / 128.0 - p[1], 1 / 128.0 - p[0], 1 / 128.0 - p[2]}; }

// The member `saved` is initialised when the fixture is built, before SetUp changes Settings, so
// TearDown restores the values the test started with.
class SculptMaps : public ::testing::Test {
protected:
    // Fixed settings for each test: no maximising, 64-pixel maps, overwriting allowed, opaque
    // alpha. IODialogs points at the scripted dialogs so that any question asked is recorded in
    // dialogs.Questions rather than shown.
    void SetUp() override {
        Settings.AutoMaximize = false;
        Settings.TgaSize = 64;
        Settings.FileOverWrite = true;
        Settings.SculptTransparent = false;
        IODialogs = &dialogs;
        FileNameNewMsg.clear();
    }
    // The globals are set back in the reverse order from SetUp so that the next test starts from
    // the original state.
    void TearDown() override {
        // This also undoes any changes a test made to Settings, such as DividedHorizontal, TgaSize
        // or MaximizeWithSymmetry.
        Settings = saved;
        IODialogs = &NoWindowDialogs;
        FileNameNewMsg.clear();
        // The texture pictures are globals, and clearing them here stops a picture loaded by one
        // test from reaching the next.
        TxBaseBmp = TxBmp = TxCtrlBmp = QImage();
    }
    QString Path(const QString& Name) const { return dir.filePath(Name); }
    QString Path(const char* Name) const { return Path(QString::fromLatin1(Name)); }

    // Writes Src and answers the name written.
    QString Save(const TCS& Src, const char* Name) {
        // SaveShape takes the name by reference and may change it, for example to a free name when
        // overwriting is off, so the returned name is the one actually used.
        QString name = Path(Name);
        // SaveFormat(sfTGA) selects the sculpt-map writer, the same path the save command takes.
        const TIOResult r = SaveShape(SaveFormat(sfTGA), Src, name);
        EXPECT_TRUE(r.Ok()) << r.Message.toStdString();
        return name;
    }
    // The hint defaults to a plane; -1 is used elsewhere to let the reader detect the type from
    // the seams.
    std::unique_ptr<TCS> Read(const QString& File, int Hint = SCTYPE_PLANE) {
        // The target starts from a garbage-filled shape, so any value the reader does not set
        // would show up as a mismatch.
        auto cs = test::NewGarbageCS();
        EXPECT_TRUE(CSLoadFromBitmap(*cs, File, Hint)) << File.toStdString();
        return cs;
    }
    // A copy of a picture file in another format, through the bitmap wrapper.
    QString Convert(const QString& From, const char* To, const QString& Author = DefaultAuthor) {
        // The picture is reloaded and saved again under the new name, and the file extension
        // chooses the format.
        TFMXBitmapEx b;
        EXPECT_TRUE(b.LoadFromFileEx(From, 0).Ok());
        // The author written into the copy decides how it is decoded: with DefaultAuthor it is
        // read with decoding N, while the author used in BitmapFromFileTellsTheDecoding gives
        // decoding S.
        b.Author = Author;
        const QString file = Path(To);
        EXPECT_TRUE(b.SaveToFileEx(file).Ok());
        return file;
    }

    // Each test writes into its own temporary folder, which is removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
    const TSettings saved = Settings;
    test::TScriptedDialogs dialogs;
    // This is the shape most tests fill and save; some tests replace it with a fresh one.
    std::unique_ptr<TCS> src = test::NewGarbageCS();
};

// Every accepted size has 1024 cells, counted as (MaxI - 1) x (MaxJ - 1), with MaxI = W / Step +
// 1. For example, 1024 x 16 with step 4 gives 257 x 5 points, and 4096 x 64 with step 16 gives 257
// x 5 as well.
TEST(SculptMapGeometry, SizesTheReaderAccepts) {
    struct Case {
        int W, H;
        bool Ok;
        int MaxI, MaxJ, Step;
    };
    // The rejected sizes include too few cells (32 x 32), sizes with no whole step (96 x 96, 20 x
    // 20, 64 x 32), too many (1024 x 1024), zero sides and the largest 16-bit size.
    for (const Case& c :
         {Case{64, 64, true, 33, 33, 2}, Case{512, 512, true, 33, 33, 16}, Case{128, 32, true, 65, 17, 2},
          Case{256, 16, true, 129, 9, 2}, Case{1024, 16, true, 257, 5, 4}, Case{64, 256, true, 17, 65, 4},
          Case{16, 256, true, 9, 129, 2}, Case{16, 1024, true, 5, 257, 4}, Case{4096, 64, true, 257, 5, 16},
          Case{32, 32, false, 0, 0, 0}, Case{96, 96, false, 0, 0, 0}, Case{1024, 1024, false, 0, 0, 0},
          Case{20, 20, false, 0, 0, 0}, Case{64, 32, false, 0, 0, 0}, Case{0, 0, false, 0, 0, 0},
          Case{64, 0, false, 0, 0, 0}, Case{65535, 65535, false, 0, 0, 0}}) {
        // The geometry is checked only when the size is accepted.
        TMapGeometry g;
        EXPECT_EQ(MapGeometryOf(c.W, c.H, g), c.Ok) << c.W << "x" << c.H;
        if (c.Ok) {
            EXPECT_EQ(g.MaxI, c.MaxI) << c.W << "x" << c.H;
            EXPECT_EQ(g.MaxJ, c.MaxJ) << c.W << "x" << c.H;
            EXPECT_EQ(g.Step, c.Step) << c.W << "x" << c.H;
        }
    }
}

// The number is zero-padded to two digits and inserted before the last dot of the file name. A dot
// in the folder name (/d.x/) is ignored, and a name with no extension just gets the suffix.
TEST(SculptMapNames, FileNameNumPutsTheNumberBeforeTheExtension) {
    EXPECT_EQ(FileNameNum(QStringLiteral("/d/shape.tga"), 3), QStringLiteral("/d/shape-03.tga"));
    EXPECT_EQ(FileNameNum(QStringLiteral("/d.x/shape"), 1), QStringLiteral("/d.x/shape-01"));
    EXPECT_EQ(FileNameNum(QStringLiteral("a.b.tga"), 123), QStringLiteral("a.b-123.tga"));
}

// The 33 x 33 shape at TgaSize 64 gives a 64 x 64 map, with 32 cells of 2 pixels each way.
TEST_F(SculptMaps, WrittenMapIsByteExact) {
    LatticeShape(*src, 33, 33);
    const QByteArray file = ReadAll(Save(*src, "shape.tga"));
    // There are 4 bytes per pixel (blue, green, red, alpha).
    const int n = 64 * 64 * 4;
    // The file consists of 19 header bytes, the pixels, a 495-byte extension area and the 26-byte
    // footer.
    ASSERT_EQ(file.size(), 19 + n + 495 + 26);

    // The header bytes are fixed and compared as written.
    EXPECT_EQ(file.left(19), QByteArray::fromHex("01000200000000000000000040004000202800"));

    // Rows top to bottom, pixels left to right, blue, green, red, alpha; each
    // point covers the pixels (x + 1) div 2, (y + 1) div 2 from the top left.
    auto pixel = [&](int x, int y) { return file.mid(19 + (y * 64 + x) * 4, 4); };
    // This lambda builds the expected pixel using the same colour rule as LatticeByte and a fully
    // opaque alpha, since SculptTransparent is off.
    auto bgra = [](const TDbl3D& p) {
        const char b[4] = {char(LatticeByte(p[2])), char(LatticeByte(p[1])), char(LatticeByte(p[0])), char(255)};
        return QByteArray(b, 4);
    };
    // The top row of the picture is the last row of points, j = 32.
    EXPECT_EQ(pixel(0, 0), bgra(src->CP[0][32]));
    EXPECT_EQ(pixel(1, 0), bgra(src->CP[1][32]));
    // For x = 2, (2 + 1) div 2 = 1, so the third pixel still shows point 1.
    EXPECT_EQ(pixel(2, 0), bgra(src->CP[1][32]));
    EXPECT_EQ(pixel(3, 0), bgra(src->CP[2][32]));
    // For y = 1, 32 - (1 + 1) div 2 = 31.
    EXPECT_EQ(pixel(0, 1), bgra(src->CP[0][31]));
    // For x = 62, (62 + 1) div 2 = 31, and for y = 63 the row is 32 - 32 = 0, which is the bottom
    // row of points.
    EXPECT_EQ(pixel(62, 63), bgra(src->CP[31][0]));
    EXPECT_EQ(pixel(63, 63), bgra(src->CP[32][0]));

    // The extension area is zero-filled except for the fields set below, which are compared as
    // written.
    QByteArray ext(495, '\0');
    ext[0] = char(0xEF);
    ext[1] = char(0x01);
    std::memcpy(ext.data() + 2, "PELMO PROJECT Ver.3.0", 21);
    // Six 16-bit values are copied in host byte order.
    const uint16_t stamp[6] = {12, 30, 1899, 0, 0, 0};
    std::memcpy(ext.data() + 367, stamp, sizeof stamp);
    ext[476] = ext[480] = char(0x10);  // denominators 10000 of aspect and gamma
    ext[477] = ext[481] = char(0x27);
    EXPECT_EQ(file.mid(19 + n, 495).toHex(), ext.toHex());

    // The footer starts with the offset of the extension area, which is directly after the pixels.
    const uint32_t extOffset = 19 + n;
    // It continues with a zero offset, the signature text and a final zero byte, 26 bytes in all.
    QByteArray footer(reinterpret_cast<const char*>(&extOffset), 4);
    footer += QByteArray(4, '\0') + QByteArray("TRUEVISION-XFILE.", 17) + QByteArray(1, '\0');
    EXPECT_EQ(file.right(26), footer);
}

// The test covers every grid shape of 1024 cells at two picture sizes, checking each map read
// directly and as copies in other formats.
TEST_F(SculptMaps, EveryMapSizeReadsBackExactlyWithBothDecodings) {
    struct Size {
        int MaxI, MaxJ;
    };
    // These are all the orientations from square to 256 x 4 cells.
    for (const Size s :
         {Size{33, 33}, Size{65, 17}, Size{129, 9}, Size{257, 5}, Size{17, 65}, Size{9, 129}, Size{5, 257}})
        for (const int tgaSize : {64, 128}) {
            SCOPED_TRACE(testing::Message() << s.MaxI << "x" << s.MaxJ << " TgaSize " << tgaSize);
            // TgaSize changes the picture size, but the points must read back exactly the same at
            // either size.
            Settings.TgaSize = tgaSize;
            // The seed differs for each size and picture size, so every round uses different data.
            LatticeShape(*src, s.MaxI, s.MaxJ, unsigned(s.MaxI + tgaSize));
            const QString map = Save(*src, "map.tga");
            EXPECT_EQ(QFileInfo(map).fileName(), QStringLiteral("map.tga"));

            // The hint is a plane, which matches the type LatticeShape sets.
            auto back = Read(map);
            ASSERT_EQ(back->CPMaxI, s.MaxI);
            ASSERT_EQ(back->CPMaxJ, s.MaxJ);
            EXPECT_EQ(back->ScType, SCTYPE_PLANE);
            EXPECT_TRUE(SameBlock(*src, 0, 0, *back, Unchanged));

            // Copies in the platform's formats, PSD and a TGA whose author is
            // the wrapper's default are decoded with N.
            for (const char* copy : {"copy.png", "copy.bmp", "copy.psd", "copy.tga"}) {
                SCOPED_TRACE(copy);
                // Each copy is written by the bitmap wrapper with its default author, and so it is
                // read with decoding N.
                auto n = Read(Convert(map, copy));
                // The copies must match the colour rule exactly as decoding N inverts it, with no
                // error beyond that shift.
                EXPECT_TRUE(SameBlock(*src, 0, 0, *n, AsDecodingN));
            }
        }
}

// CSInit gives the standard shape of each type, and its seams (shared columns, poles) tell the
// reader which type it is.
TEST_F(SculptMaps, TypeHintForcesTheTypeAndDetectionFindsItFromSeams) {
    for (const TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_CYLINDER, SCTYPE_PLANE}) {
        CSInit(*src, type, 33, 33);
        const QString map = Save(*src, "typed.tga");
        auto detected = test::NewGarbageCS();
        // A hint of -1 asks the reader to detect the type.
        ASSERT_TRUE(CSLoadFromBitmap(*detected, map, -1));
        EXPECT_EQ(detected->ScType, type);
        // Read back within half a colour step.
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j)
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(detected->CP[i][j][k], src->CP[i][j][k], 0.5 / 128 + 1e-12);
        // Any hint from 0 to 3 sets that type, whatever the seams show.
        for (int hint = 0; hint < 4; ++hint) EXPECT_EQ(Read(map, hint)->ScType, hint);
    }
}

TEST_F(SculptMaps, LoadKeepsTheSelectionAndCountsItForTheNewSize) {
    CSInit(*src, SCTYPE_SPHERE, 33, 33);
    const QString map = Save(*src, "sphere.tga");
    auto cs = test::NewGarbageCS();
    // The shape starts larger than the map, 65 x 17 points, with every point selected.
    CSInit(*cs, SCTYPE_PLANE, 65, 17);
    for (int i = 0; i < 65; ++i)
        for (int j = 0; j < 17; ++j) cs->SP[i][j] = 1;
    // CSGetCount recounts the selection into Count, which should be all 1105 points.
    CSGetCount(*cs);
    ASSERT_EQ(cs->Count, 65 * 17);
    // The loader resizes the shape to 33 x 33 and recounts the selection that remains inside the
    // new grid.
    ASSERT_TRUE(CSLoadFromBitmap(*cs, map, -1));
    EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
    // Rows 0..16 stay selected: the bottom pole and rows 1..16 of 32 distinct columns.
    EXPECT_EQ(cs->Count, 1 + 16 * 32);
}

// With SculptTransparent on, alpha becomes 0, but red, green and blue must still hold the
// coordinates.
TEST_F(SculptMaps, TransparentMapsKeepTheirColours) {
    Settings.SculptTransparent = true;
    // A 65 x 17 grid gives a 128 x 32 picture, with 2 pixels per cell.
    LatticeShape(*src, 65, 17);
    const QString map = Save(*src, "clear.tga");
    const QImage img = Picture(map);
    // This checks the geometry, 64 x 16 cells at 2 pixels each.
    ASSERT_EQ(img.size(), QSize(128, 32));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(qAlpha(img.pixel(x, y)), 0);
    EXPECT_TRUE(SameBlock(*src, 0, 0, *Read(map), Unchanged));
}

// Maximizing stretches the coordinates over the colour range. Red stays at 127 because every x
// equals 0.3 and there is no spread to stretch.
TEST_F(SculptMaps, MaximizedMapsSpanTheColourRange) {
    Settings.AutoMaximize = true;
    LatticeShape(*src, 33, 33);
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) src->CP[i][j][0] = 0.3;  // one x value: red 127 everywhere
    // The same shape is saved with and without symmetry.
    for (const bool symmetric : {true, false}) {
        Settings.MaximizeWithSymmetry = symmetric;
        const QImage img = Picture(Save(*src, "max.tga"));
        int lo = 255, hi = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                ASSERT_EQ(qRed(img.pixel(x, y)), 127);
                lo = std::min({lo, qGreen(img.pixel(x, y)), qBlue(img.pixel(x, y))});
                hi = std::max({hi, qGreen(img.pixel(x, y)), qBlue(img.pixel(x, y))});
            }
        EXPECT_EQ(lo, 0) << symmetric;
        // Green and blue reach 0 in both cases, but the top is 254 with symmetry and 255 without.
        EXPECT_EQ(hi, symmetric ? 254 : 255) << symmetric;
    }
}

// MaxSct gives the scale and offset text for the map in object units, scaled by XYZSize.
TEST_F(SculptMaps, InfoTextInObjectUnitsWithPointDecimals) {
    // The current locale is saved so it can be restored at the end of the test.
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // checked under a comma locale where it exists
    Settings.XYZSize = {2, 1, 1};
    const TDbl3D max{1, 0.5, 0}, min{-0.9921875, -0.5, 0};
    std::string text;
    Settings.MaximizeWithSymmetry = false;
    // The same bounds are used in both calls; only MaximizeWithSymmetry differs, and so do the
    // expected texts.
    MaxSct(max, min, text);
    // Decimal points are expected even though the locale above uses decimal commas.
    EXPECT_EQ(text, "<0.00392157,0.00000000,0.00000000>:<2.00000000,0.50196078,0.00000000>");
    Settings.MaximizeWithSymmetry = true;
    MaxSct(max, min, text);
    EXPECT_EQ(text, "<0.00000000,-0.00098424,0.00000000>:<2.00787402,0.50393701,0.00000000>");
    // The locale is restored here.
    std::setlocale(LC_ALL, savedLocale.c_str());
}

// A 33 x 65 grid has 2048 cells, which is twice the 1024 a map holds, so it is split into two 33 x
// 33 maps by rows.
TEST_F(SculptMaps, SplitMapsShareTheirBoundaryRowAndAreListed) {
    Settings.DividedHorizontal = true;
    Settings.OutputTextNUVET = true;
    LatticeShape(*src, 33, 65);
    QString name = Path("shape.tga");
    ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *src, name).Ok());
    // The name passed in is not changed when the maps are split, and no file is written under that
    // exact name.
    EXPECT_EQ(name, Path("shape.tga"));
    EXPECT_FALSE(QFile::exists(name));
    // The maps are numbered with FileNameNum: -01 and -02 before the extension.
    auto first = Read(Path("shape-01.tga")), second = Read(Path("shape-02.tga"));
    ASSERT_EQ(first->CPMaxJ, 33);
    EXPECT_TRUE(SameBlock(*src, 0, 0, *first, Unchanged));
    // The second map starts at row 32, the last row of the first map.
    EXPECT_TRUE(SameBlock(*src, 0, 32, *second, Unchanged));
    // Both maps hold the shared boundary row, so they join without a gap.
    EXPECT_EQ(first->CP[5][32], second->CP[5][0]);
    // UTF-8 with a byte-order mark, like every text file the editor writes.
    EXPECT_EQ(test::ReadFileText(Path("shape.txt").toStdString()),
              "\xEF\xBB\xBF"
              "shape-01:<0.0,0.0,0.0>:<1.0,1.0,1.0>:<0.0,0.0,0.0>:PLANE\n"
              "shape-02:<0.0,0.0,0.0>:<1.0,1.0,1.0>:<0.0,0.0,0.0>:PLANE\n");
    // Writing the maps and the list asked no questions.
    EXPECT_TRUE(dialogs.Questions.empty());

    // With the list switched off, a save into an empty folder produces only the two maps.
    Settings.OutputTextNUVET = false;
    QTemporaryDir other;
    QString quiet = other.filePath(QStringLiteral("quiet.tga"));
    // This save uses its own folder so that the folder listing compares only its own files.
    ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *src, quiet).Ok());
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("quiet-01.tga"), QStringLiteral("quiet-02.tga")}));
}

TEST_F(SculptMaps, LargestShapeSplitsIntoSixtyFourMapsEitherWay) {
    // 257 x 257 points make 65536 cells, which is 64 maps of 1024 cells.
    LatticeShape(*src, 257, 257);
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        Settings.DividedHorizontal = horizontal;
        Settings.OutputTextNUVET = true;
        QTemporaryDir out;
        QString name = out.filePath(QStringLiteral("big.tga"));
        ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *src, name).Ok());
        for (int n = 1; n <= 64; ++n) {
            auto block = Read(FileNameNum(name, n));
            // Splitting by rows gives 257 x 5 points per map; splitting by columns gives 5 x 257.
            ASSERT_EQ(block->CPMaxI, horizontal ? 257 : 5);
            ASSERT_EQ(block->CPMaxJ, horizontal ? 5 : 257);
            ASSERT_TRUE(SameBlock(*src, horizontal ? 0 : 4 * (n - 1), horizontal ? 4 * (n - 1) : 0, *block, Unchanged))
                << n;
        }
        // There are exactly 64 maps and no 65th.
        EXPECT_FALSE(QFile::exists(FileNameNum(name, 65)));
        const std::string list = test::ReadFileText(out.filePath(QStringLiteral("big.txt")).toStdString());
        // The list has one line per map, each ending in a newline.
        EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 64);
        EXPECT_EQ(list.substr(0, 10),
                  "\xEF\xBB\xBF"
                  "big-01:");
        EXPECT_NE(list.find("\nbig-64:<"), std::string::npos);
    }
}

// Grids of more than 1024 cells whose size is not a map size: the last block
// reaches past the grid (for 257 x 6 split by columns, past the 257 columns of
// the arrays) and shows the last column or row there.
TEST_F(SculptMaps, BlocksPastTheGridRepeatItsLastLine) {
    // Maps is the number of files the grid should produce.
    struct Case {
        int MaxI, MaxJ;
        bool Horizontal;
        int Maps;
    };
    // 100 x 100 by rows makes maps of 99 x 10 cells, so 10 maps cover 99 rows of cells (the tenth
    // up to row 100). 257 x 6 by columns takes 1024 / 5 = 204 cells across, so 2 maps; 6 x 257 by
    // rows mirrors that.
    for (const Case c : {Case{100, 100, true, 10}, Case{257, 6, false, 2}, Case{6, 257, true, 2}}) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ);
        Settings.DividedHorizontal = c.Horizontal;
        src = test::NewGarbageCS();  // DP and the rest hold garbage that must not show
        LatticeShape(*src, c.MaxI, c.MaxJ);
        QTemporaryDir out;
        QString name = out.filePath(QStringLiteral("odd.tga"));
        ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *src, name).Ok());
        ASSERT_TRUE(QFile::exists(FileNameNum(name, c.Maps)));
        ASSERT_FALSE(QFile::exists(FileNameNum(name, c.Maps + 1)));

        const QImage last = Picture(FileNameNum(name, c.Maps));
        // Splitting by rows keeps every column; splitting by columns takes 1024 / (MaxJ - 1)
        // cells, plus one point. For 257 x 6 this is 205 columns.
        const int cols = c.Horizontal ? c.MaxI : 1024 / (c.MaxJ - 1) + 1;
        // In the mirrored case, 1024 / (MaxI - 1) cells of rows plus one point; for 100 x 100 this
        // is 11 rows.
        const int rows = c.Horizontal ? 1024 / (c.MaxI - 1) + 1 : c.MaxJ;
        // The last map has the full size of the others, 2 pixels per cell, even though the grid
        // ends inside it.
        ASSERT_EQ(last.size(), QSize((cols - 1) * 2, (rows - 1) * 2));
        // The start of the last block is (cells per map) x (Maps - 1), for example 204 for the
        // second map of 257 x 6.
        const int i0 = c.Horizontal ? 0 : (cols - 1) * (c.Maps - 1), j0 = c.Horizontal ? (rows - 1) * (c.Maps - 1) : 0;
        for (int y = 0; y < last.height(); ++y)
            for (int x = 0; x < last.width(); ++x) {
                // This is the same pixel-to-point rule as in WrittenMapIsByteExact. Points past
                // the grid are clamped to the last column, so for i0 = 204 any x above 104 shows
                // column 256.
                const int i = std::min(i0 + (x + 1) / 2, c.MaxI - 1);
                // Rows count down from the top of the picture and are clamped to the last row in
                // the same way.
                const int j = std::min(j0 + rows - 1 - (y + 1) / 2, c.MaxJ - 1);
                const TDbl3D& p = src->CP[i][j];
                ASSERT_EQ(last.pixel(x, y), qRgb(LatticeByte(p[0]), LatticeByte(p[1]), LatticeByte(p[2])))
                    << x << ", " << y;
            }
    }
}

// Non-finite values must not affect the colours or the list text, whether or not the map is
// maximised.
TEST_F(SculptMaps, NonFiniteCoordinatesAreWrittenAs127) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const bool maximize : {false, true}) {
        SCOPED_TRACE(maximize);
        Settings.AutoMaximize = maximize;
        Settings.MaximizeWithSymmetry = true;
        Settings.DividedHorizontal = true;
        Settings.OutputTextNUVET = true;
        // Two maps are used here, 33 x 33 each, split by rows.
        LatticeShape(*src, 33, 65);
        // Point (3, 4) is in the first map at pixel x = 6 (6 + 1 div 2 = 3), y = 56 (32 - 28 = 4),
        // which is the pixel checked below.
        src->CP[3][4] = {nan, inf, -inf};
        src->CP[7][40] = {inf, 0.5, nan};
        QTemporaryDir out;
        QString name = out.filePath(QStringLiteral("nf.tga"));
        ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *src, name).Ok());
        const QImage first = Picture(FileNameNum(name, 1)), second = Picture(FileNameNum(name, 2));
        // All three channels of that point are 127; alpha is masked off.
        EXPECT_EQ(first.pixel(6, 64 - 8) & 0xFFFFFF, 0x7F7F7Fu);
        // Point (7, 40) is row 8 of the second map, at x = 14, y = 48. Its x is infinite and its z
        // is NaN, so red and blue are 127; its green of 0.5 is not checked.
        EXPECT_EQ(qRed(second.pixel(14, 64 - 16)), 127);
        EXPECT_EQ(qBlue(second.pixel(14, 64 - 16)), 127);
        const std::string list = test::ReadFileText(out.filePath(QStringLiteral("nf.txt")).toStdString());
        EXPECT_EQ(list.find("nan"), std::string::npos) << list;
        EXPECT_EQ(list.find("inf"), std::string::npos) << list;
        if (maximize) {
            // The finite points still span the whole range.
            int hi = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) hi = std::max(hi, qGreen(first.pixel(x, y)));
            // With symmetric maximising, the finite values still reach the top of 254, the same as
            // in MaximizedMapsSpanTheColourRange.
            EXPECT_EQ(hi, 254);
        }
    }
}

// The save command asks before replacing what CPSaveToTGAFiles names, so the
// names are exactly the files written, in order, and the writer itself
// replaces them without a question.
TEST_F(SculptMaps, TheFilesNamedAreTheFilesWrittenAndReplacedWithoutAsking) {
    // Files lists the paths CPSaveToTGAFiles must return, in this order: the maps, then the list.
    struct Case {
        int MaxI, MaxJ;
        bool Horizontal, List;
        const char* Name;
        std::vector<const char*> Files;
    };
    // A 257 x 17 grid by columns is 256 x 16 cells, and 1024 / 16 = 64 cells per map gives 4 maps.
    // A 49 x 33 grid by columns has 32 cells per map, so 48 cells need 2 maps.
    const Case cases[] = {
        {33, 33, true, true, "one.tga", {"one.tga"}},
        {33, 65, true, true, "rows.tga", {"rows-01.tga", "rows-02.tga", "rows.txt"}},
        {33, 65, true, false, "nolist.tga", {"nolist-01.tga", "nolist-02.tga"}},
        {257,
         17,
         false,
         true,
         "cols.v2.tga",
         {"cols.v2-01.tga", "cols.v2-02.tga", "cols.v2-03.tga", "cols.v2-04.tga", "cols.v2.txt"}},
        // 48 cells across: a last block reaching past the grid is written too.
        {49, 33, false, true, "part.tga", {"part-01.tga", "part-02.tga", "part.txt"}},
    };
    // All cases share the fixture folder, so they use different names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings.DividedHorizontal = c.Horizontal;
        Settings.OutputTextNUVET = c.List;
        LatticeShape(*src, c.MaxI, c.MaxJ);
        QStringList expected;
        for (const char* f : c.Files) expected << Path(f);
        // Asking for the names alone must give exactly the set that Save will write.
        EXPECT_EQ(CPSaveToTGAFiles(*src, Path(c.Name)), expected);
        // The first pass writes into the folder; the second finds "old" in every file and must
        // replace each one.
        for (int pass = 0; pass < 2; ++pass) {
            Save(*src, c.Name);
            for (const QString& f : expected) EXPECT_NE(ReadAll(f), QByteArray("old")) << f.toStdString();
            // Every file is marked with "old" so that the next pass can show whether it was
            // rewritten.
            for (const QString& f : expected) ASSERT_TRUE(WriteAll(f, "old"));
        }
    }
    const QStringList written = QDir(dir.path()).entryList(QDir::Files);
    // The total is 1 + 3 + 2 + 5 + 3 files from the five cases; no extra file is left behind.
    EXPECT_EQ(written.size(), 14) << written.join(u' ').toStdString();
    EXPECT_TRUE(dialogs.Questions.empty());

    // Without overwriting nothing is replaced: free names, listed as written.
    Settings.FileOverWrite = false;
    // The rows.tga set from the case above is still in the folder, holding "old".
    Settings.DividedHorizontal = true;
    Settings.OutputTextNUVET = true;
    LatticeShape(*src, 33, 65);
    FileNameNewMsg.clear();
    Save(*src, "rows.tga");
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_EQ(ReadAll(Path("rows-01.tga")), QByteArray("old"));
    // Each map takes a free name with a _001 suffix instead of replacing the old file.
    EXPECT_TRUE(QFile::exists(Path("rows-01_001.tga")));
    EXPECT_TRUE(QFile::exists(Path("rows-02_001.tga")));
    // Skipping the 3-byte byte-order mark, the list names the maps by their new names.
    EXPECT_EQ(test::ReadFileText(Path("rows_001.txt").toStdString()).substr(3, 12), "rows-01_001:");
    // One "renamed" note is recorded for each file of the set: two maps and the list.
    EXPECT_EQ(FileNameNewMsg.count(QStringLiteral("renamed")), 3);
}

// The single map gets the same _001 suffix, and Save returns that new name.
TEST_F(SculptMaps, SingleMapTakesAFreeNameWhenNotOverwriting) {
    Settings.FileOverWrite = false;
    LatticeShape(*src, 33, 33);
    Save(*src, "one.tga");
    // The returned name is the free one that SaveShape put back into its argument.
    EXPECT_EQ(Save(*src, "one.tga"), Path("one_001.tga"));
    EXPECT_TRUE(dialogs.Questions.empty());
}

// Each case must return Failed with the offending file name in the message.
TEST_F(SculptMaps, FailedWritesAreReportedAndLeaveNoPartialFile) {
    LatticeShape(*src, 33, 65);
    Settings.DividedHorizontal = true;
    Settings.OutputTextNUVET = true;

    // A regular file named "file" makes any path inside it impossible to create.
    ASSERT_TRUE(WriteAll(Path("file"), "x"));
    QString inside = Path("file/shape.tga");
    // The first map is the first file that cannot be written, so its name is the one reported.
    TIOResult r = SaveShape(SaveFormat(sfTGA), *src, inside);
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("shape-01.tga"))) << r.Message.toStdString();

    // The second map cannot be created: neither the first map nor the list is.
    QTemporaryDir out;
    // A folder in place of the second map blocks that map.
    ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("cut-02.tga")));
    QString name = out.filePath(QStringLiteral("cut.tga"));
    r = SaveShape(SaveFormat(sfTGA), *src, name);
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("cut-02.tga"))) << r.Message.toStdString();
    // Not even the first map was left behind, even though it could have been written on its own.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());

    // A list that cannot be written is reported too.
    QTemporaryDir third;
    // A folder in place of the list blocks only the list, and the save still fails.
    ASSERT_TRUE(QDir(third.path()).mkdir(QStringLiteral("l.txt")));
    QString listed = third.filePath(QStringLiteral("l.tga"));
    r = SaveShape(SaveFormat(sfTGA), *src, listed);
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("l.txt"))) << r.Message.toStdString();

    // A grid no map can hold.
    src->CPMaxI = 1;
    // With CPMaxI = 1 there is no cell across, so no map size fits. The save fails before anything
    // is written.
    QString tiny = Path("tiny.tga");
    EXPECT_EQ(SaveShape(SaveFormat(sfTGA), *src, tiny).Status, TIOStatus::Failed);
    EXPECT_FALSE(QFile::exists(tiny));
}

// The maps and the list of a split shape are one set: when one of them cannot
// be written, every old file stays as it was (a shape is rebuilt only from
// maps of one save) and the message says which file failed and why.
TEST_F(SculptMaps, SplitMapsAndTheirListReplaceTheOldOnesAsOneSet) {
    // 257 x 257 by rows gives 64 maps plus doc.txt, which is 65 files.
    Settings.DividedHorizontal = true;
    Settings.OutputTextNUVET = true;
    auto next = test::NewGarbageCS();
    // src and next differ only in their seed, so the old set and the new set differ.
    LatticeShape(*src, 257, 257, 1);
    LatticeShape(*next, 257, 257, 2);
    struct Case {
        const char* Name;
        const char* Blocked;  // the file that cannot be written
        const char* Reason;
        std::function<void(const QString&)> Block, Unblock;
    };
    // Block makes the named file impossible to write after the first save, and Unblock restores it
    // so the following save can succeed.
    const Case cases[] = {
        {"a read-only map", "doc-30.tga", "read-only",
         [](const QString& F) { QFile::setPermissions(F, QFile::ReadOwner); },
         [](const QString& F) { QFile::setPermissions(F, QFile::ReadOwner | QFile::WriteOwner); }},
        {"a folder in place of the last map", "doc-64.tga", "not a regular file",
         [](const QString& F) { QFile::remove(F), QDir().mkdir(F); },
         [](const QString& F) { QDir(F).removeRecursively(); }},
        {"a folder in place of the list", "doc.txt", "not a regular file",
         [](const QString& F) { QFile::remove(F), QDir().mkdir(F); },
         [](const QString& F) { QDir(F).removeRecursively(); }},
    };
    // Each case first writes the full old set with src, then tries to replace it with next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Save(*src, "doc.tga");
        const QString blocked = Path(c.Blocked);
        c.Block(blocked);
        // This takes a snapshot of every file in the folder, name and contents, before the failing
        // save.
        const std::map<QString, QByteArray> before = FolderFiles(dir.path());
        QString name = Path("doc.tga");
        const TIOResult r = SaveShape(SaveFormat(sfTGA), *next, name);
        EXPECT_EQ(r.Status, TIOStatus::Failed);
        EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Cannot write ") + blocked + QStringLiteral(": ")))
            << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(QLatin1String(c.Reason))) << r.Message.toStdString();
        // Nothing was added, removed or changed, including maps that come before the blocked one.
        EXPECT_TRUE(FolderFiles(dir.path()) == before) << "a file was replaced, added or left behind";
        // doc-29 still holds the old block, which starts at row 4 x 28 = 112.
        EXPECT_TRUE(SameBlock(*src, 0, 4 * 28, *Read(Path("doc-29.tga")), Unchanged));

        c.Unblock(blocked);
        ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *next, name).Ok());
        // Once unblocked, the new set goes in; doc-30 starts at row 4 x 29.
        EXPECT_TRUE(SameBlock(*next, 0, 4 * 29, *Read(Path("doc-30.tga")), Unchanged));
        // The folder again holds exactly the 64 maps and the list.
        EXPECT_EQ(FolderFiles(dir.path()).size(), 65u);
    }
}

// A save ended by a kill while its maps are written leaves every old map and
// the old list; the next save of the same name puts the new set in place and
// removes the temporary files the killed one left, and nothing else.
TEST_F(SculptMaps, ASaveKilledWhileItsMapsAreWrittenLeavesTheOldSet) {
    // By columns, block n starts at column 4 (n - 1), as checked at the end.
    Settings.DividedHorizontal = false;
    Settings.OutputTextNUVET = true;
    auto next = test::NewGarbageCS();
    LatticeShape(*src, 257, 257, 1);
    LatticeShape(*next, 257, 257, 2);
    Save(*src, "doc.tga");
    // This file is not part of any save and has a .tmp name; it must survive the cleanup.
    ASSERT_TRUE(WriteAll(Path("doc-30.tga.backup.tmp"), "the user's own"));
    const std::map<QString, QByteArray> before = FolderFiles(dir.path());

    // The child ends itself once the 30th new map is complete.
    static int written = 0;
    // It is static so that the captureless hook can reach it, and it is reset in case the test
    // runs more than once.
    written = 0;
    // The save runs in a child process so that the kill ends only the child.
    const int code = test::InChildProcess([&] {
        // The hook is called at each step of a safe write. Counting the Written steps ends the
        // child right after its 30th new map is complete but before anything is put in place.
        SafeWriteStepHook = [](TSafeWriteStep Step, const std::filesystem::path&) {
            if (Step == TSafeWriteStep::Written && ++written == 30) std::raise(SIGKILL);
        };
        QString name = Path("doc.tga");
        SaveShape(SaveFormat(sfTGA), *next, name);
        return 0;
    });
    // A code of -1 is what this test expects from a child that was killed.
    ASSERT_EQ(code, -1) << "the save was not killed";
    std::map<QString, QByteArray> after = FolderFiles(dir.path());
    int leftovers = 0;
    // Files that are new and end in .tmp are counted and removed from the comparison; any other
    // difference counts as a replaced file.
    for (auto it = after.begin(); it != after.end();)
        if (!before.count(it->first) && it->first.endsWith(QLatin1String(".tmp"))) {
            ++leftovers;
            it = after.erase(it);
        } else {
            ++it;
        }
    // There is one temporary file for each completed map.
    EXPECT_EQ(leftovers, 30);
    EXPECT_TRUE(after == before) << "the killed save replaced a file";

    // A normal save of the same name must remove the 30 leftovers.
    Save(*next, "doc.tga");
    after = FolderFiles(dir.path());
    // The folder has the same number of files as before the kill: the leftovers are gone and the
    // user's file is still there.
    EXPECT_EQ(after.size(), before.size()) << "temporary files were left or the user's file was removed";
    // The user's .tmp file keeps its contents.
    EXPECT_EQ(after[QStringLiteral("doc-30.tga.backup.tmp")], QByteArray("the user's own"));
    // All 64 maps hold the new shape.
    for (int n = 1; n <= 64; ++n)
        ASSERT_TRUE(SameBlock(*next, 4 * (n - 1), 0, *Read(FileNameNum(Path("doc.tga"), n)), Unchanged)) << n;
}

// Maps made by Pillow: a PNG (decoding N) and TGA files with either row order
// and no author (decoding S). Column i is sampled at x = i s, row j at
// y = height - 1 - j s, both within the picture.
TEST_F(SculptMaps, MapsWrittenByPillowReadInTheirOrientation) {
    // The test is skipped when the Python interpreter with Pillow is not available.
    if (!test::PillowAvailable()) GTEST_SKIP() << "needs Pillow for /usr/bin/python3";
    // Each picture's colour is a formula of x and y, so every sampled point can be checked. The
    // GIF is saved so it can be shown to be refused.
    constexpr char script[] =
        "import sys\n"
        "from PIL import Image\n"
        "def pic(w, h):\n"
        "    im = Image.new('RGB', (w, h))\n"
        "    im.putdata([((x * 7 + y) % 256, (y * 5 + x // 3) % 256, (x * y) % 256) for y in range(h) for x in "
        "range(w)])\n"
        "    return im\n"
        "d = sys.argv[1]\n"
        "pic(256, 64).save(d + '/wide.png')\n"
        "pic(16, 1024).save(d + '/tall.tga')\n"
        "pic(64, 64).save(d + '/square.tga', orientation=1, compression='tga_rle')\n"
        "pic(64, 64).save(d + '/square.gif')\n";
    // The folder path is passed as the script's argument.
    QProcess p;
    p.start(test::PythonWithPillow, {QStringLiteral("-c"), QString::fromLatin1(script), dir.path()});
    // The script is allowed a minute; its error output is shown if it fails.
    ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();

    // This is the same formula as in the script, with integer division for x // 3.
    auto colour = [](int x, int y) {
        return std::array<int, 3>{(x * 7 + y) % 256, (y * 5 + x / 3) % 256, (x * y) % 256};
    };
    struct Case {
        const char* Name;
        int W, H, MaxI, MaxJ, Step;
        bool N;
    };
    // Wide 256 x 64 gives 65 x 17 with step 4, tall 16 x 1024 gives 5 x 257 with step 4, and the
    // square gives 33 x 33 with step 2.
    for (const Case& c : {Case{"wide.png", 256, 64, 65, 17, 4, true}, Case{"tall.tga", 16, 1024, 5, 257, 4, false},
                          Case{"square.tga", 64, 64, 33, 33, 2, false}}) {
        SCOPED_TRACE(c.Name);
        auto cs = Read(Path(c.Name));
        ASSERT_EQ(cs->CPMaxI, c.MaxI);
        ASSERT_EQ(cs->CPMaxJ, c.MaxJ);
        for (int i = 0; i < c.MaxI; ++i)
            for (int j = 0; j < c.MaxJ; ++j) {
                // The sample is clamped to the picture. For wide, i = 64 gives x = 256, clamped to
                // 255, and j = 16 gives y = -1, clamped to 0.
                const auto [r, g, b] = colour(std::min(i * c.Step, c.W - 1), std::max(c.H - 1 - j * c.Step, 0));
                // Decoding N swaps red and green and negates around 128; decoding S is the inverse
                // of the colour rule around 127.
                const TDbl3D want = c.N ? TDbl3D{(128 - g) / 128.0, (128 - r) / 128.0, (128 - b) / 128.0}
                                        : TDbl3D{(r - 127) / 128.0, (g - 127) / 128.0, (b - 127) / 128.0};
                ASSERT_EQ(cs->CP[i][j], want) << i << ", " << j;
            }
    }
    // A GIF is no sculpt map, whatever it shows.
    auto gif = test::NewGarbageCS();
    // A GIF is refused even at a map size.
    EXPECT_FALSE(CSLoadFromBitmap(*gif, Path("square.gif"), SCTYPE_PLANE));
    // The refused file leaves a 33 x 33 shape, the default described in
    // MalformedFilesGiveTheDefaultSphere.
    EXPECT_EQ(gif->CPMaxI, 33);
}

// 512 x 512 bakes of another modeller's add-on: 33 x 33 points, 16 pixels apart,
// every point as Pillow decodes its pixel, and the stitching type of their seams.
TEST_F(SculptMaps, PublishedMapsReadAsPillowSeesThem) {
    // The folder comes from the build, and the test is skipped when it is missing.
    const QString folder = QStringLiteral(QUORIN_TESTDATA_DIR "/sculptmaps/");
    if (!QFileInfo::exists(folder) || !test::PillowAvailable())
        GTEST_SKIP() << "needs " << QUORIN_TESTDATA_DIR << " and Pillow";
    struct Case {
        const char* Name;
        TScType Type;
    };
    // Each file name is paired with the type that seam detection must find.
    for (const Case& c :
         {Case{"primstar_Cube_Standard.png", SCTYPE_SPHERE}, Case{"primstar_Cube_Tunnel.png", SCTYPE_TORUS},
          Case{"primstar_Block_Bottomless.png", SCTYPE_CYLINDER},
          Case{"primstar_Object_Garden_Mushroom.png", SCTYPE_CYLINDER},
          Case{"primstar_Object_Household_Ornament_Hourglass.png", SCTYPE_SPHERE},
          Case{"rgbquant_demo_sculptmap.png", SCTYPE_PLANE}}) {
        SCOPED_TRACE(c.Name);
        const QString file = folder + QString::fromLatin1(c.Name);
        const QImage pillow = test::PillowDecode(file);
        ASSERT_FALSE(pillow.isNull());
        auto cs = Read(file, -1);
        ASSERT_EQ(cs->CPMaxI, 33);
        ASSERT_EQ(cs->CPMaxJ, 33);
        EXPECT_EQ(cs->ScType, c.Type);
        // A 512-pixel width gives step 16 between points.
        const int step = pillow.width() / 32;
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) {
                TDbl3D want;
                // The expected value is Pillow's pixel decoded with N, sampled and clamped as in
                // the Pillow test above.
                RgbToDblVectorN(
                    pillow.pixel(std::min(i * step, pillow.width() - 1), std::max(pillow.height() - 1 - j * step, 0)),
                    want);
                ASSERT_EQ(cs->CP[i][j], want) << i << ", " << j;
            }
    }
}

// CRC-32 of PNG chunks, to write a header that a PNG reader believes.
uint32_t Crc32(const QByteArray& Bytes) {
    // This is the bitwise CRC-32 starting from all ones.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : Bytes) {
        crc ^= uint8_t(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only after shifting out a 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // The final complement completes the standard CRC.
    return ~crc;
}

QByteArray PngChunk(const QByteArray& TypeAndData) {
    // The length field counts the data only, so the 4 bytes of the type are subtracted; the CRC
    // covers both type and data.
    return BE32(uint32_t(TypeAndData.size() - 4)) + TypeAndData + BE32(Crc32(TypeAndData));
}

// A PNG declaring Width x Height (8-bit RGBA) with an empty pixel data chunk.
QByteArray PngHeaderOnly(uint32_t Width, uint32_t Height) {
    // This is the PNG signature followed by IHDR, an empty IDAT and IEND. The header is complete,
    // but there are no pixels to decode.
    return QByteArray::fromHex("89504e470d0a1a0a") +
           PngChunk("IHDR" + BE32(Width) + BE32(Height) + QByteArray::fromHex("0806000000")) + PngChunk("IDAT") +
           PngChunk("IEND");
}

TEST_F(SculptMaps, DeclaredSizesAreReadFromTheHeader) {
    // This is an 18-byte TGA header with no pixels.
    QByteArray tga(18, '\0');
    // Image type 2.
    tga[2] = 2;
    // Width and height are little-endian 16-bit fields, and all ones gives 65535 each.
    tga[12] = tga[13] = tga[14] = tga[15] = char(0xFF);
    // 32 bits per pixel.
    tga[16] = 32;
    // The PSD header stores height (30000) before width (29000), so the expected width is 29000.
    QByteArray psd = QByteArray("8BPS") + QByteArray::fromHex("0001000000000000") + QByteArray::fromHex("0003") +
                     BE32(30000) + BE32(29000) + QByteArray::fromHex("00080003");
    ASSERT_TRUE(WriteAll(Path("huge.png"), PngHeaderOnly(100000, 100000)));
    ASSERT_TRUE(WriteAll(Path("huge.tga"), tga));
    ASSERT_TRUE(WriteAll(Path("huge.psd"), psd));
    struct Case {
        const char* Name;
        int64_t W, H;
    };
    // The sizes come from the headers alone; none of the files has pixel data for that size.
    for (const Case& c :
         {Case{"huge.png", 100000, 100000}, Case{"huge.tga", 65535, 65535}, Case{"huge.psd", 29000, 30000}}) {
        int64_t w = 0, h = 0;
        ASSERT_TRUE(ImageFileSize(Path(c.Name), w, h)) << c.Name;
        EXPECT_EQ(w, c.W) << c.Name;
        EXPECT_EQ(h, c.H) << c.Name;
    }
    int64_t w = 0, h = 0;
    // A missing file and a format with no header reader both return false.
    EXPECT_FALSE(ImageFileSize(Path("missing.tga"), w, h));
    EXPECT_FALSE(ImageFileSize(Path("huge.gif"), w, h));
}

// Whatever is wrong with the file, the shape becomes the default sphere with
// merged seams and a fresh selection count, never a mix with the previous shape.
TEST_F(SculptMaps, MalformedFilesGiveTheDefaultSphere) {
    // The valid map is used as raw bytes for truncated and relabelled copies.
    LatticeShape(*src, 33, 33);
    const QString good = Save(*src, "good.tga");
    const QByteArray map = ReadAll(good);
    const QByteArray png = ReadAll(Convert(good, "good.png"));
    QImage small(32, 32, QImage::Format_ARGB32);
    small.fill(0xFF808080);
    ASSERT_TRUE(small.save(Path("small.png")));
    QImage coarse(96, 96, QImage::Format_ARGB32);
    coarse.fill(0xFF808080);
    ASSERT_TRUE(coarse.save(Path("coarse.png")));
    // 11 x 11 points would be a 20 x 20 picture, which is not an accepted size.
    LatticeShape(*src, 11, 11);
    Save(*src, "eleven.tga");  // 20 x 20 pixels: no map size

    // This keeps the 18-byte header of the valid map and sets its width and height to 65535.
    QByteArray hugeTga = map.left(18);
    hugeTga[12] = hugeTga[13] = hugeTga[14] = hugeTga[15] = char(0xFF);
    // The cases are cut files, empty files, a huge declared size, PNG bytes under the wrong
    // extension, and text under a picture extension.
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"truncated.tga", map.left(map.size() / 2)},
        {"truncated.png", png.left(png.size() / 2)},
        {"empty.tga", {}},
        {"empty.png", {}},
        {"empty.psd", {}},
        {"huge.tga", hugeTga + map.mid(18)},
        {"huge.png", PngHeaderOnly(100000, 100000)},
        {"png-inside.tga", png},
        {"text-inside.png", "not a picture at all"},
        {"png-inside.psd", png},
        {"map.gif", png},
    };
    for (const auto& [name, bytes] : files) ASSERT_TRUE(WriteAll(Path(name), bytes)) << name;

    // A missing file, a picture too small, a size with no whole step, and the 20 x 20 map are
    // tested alongside the files above.
    std::vector<QString> names{Path("missing.tga"), Path("small.png"), Path("coarse.png"), Path("eleven.tga")};
    for (const auto& f : files) names.push_back(Path(f.first));
    for (const QString& file : names) {
        SCOPED_TRACE(file.toStdString());
        // Each case starts from a different shape, a 65 x 17 torus, so that any value left over
        // from it would show.
        auto cs = test::NewGarbageCS(0);
        CSInit(*cs, SCTYPE_TORUS, 65, 17);
        // [0][5] is inside the 33 x 33 default as well, so this one selection is counted again.
        cs->SP[0][5] = 1;  // one selected point on the seam column
        cs->Count = 99;
        // A -1 hint means detection, which never runs for these files.
        EXPECT_FALSE(CSLoadFromBitmap(*cs, file, -1));
        EXPECT_EQ(cs->CPMaxI, 33);
        EXPECT_EQ(cs->CPMaxJ, 33);
        EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
        EXPECT_EQ(cs->Count, 1);
        // The seam is merged: column 32 repeats column 0.
        for (int j = 0; j < 33; ++j) ASSERT_EQ(cs->CP[32][j], cs->CP[0][j]) << j;
        for (int i = 0; i < 33; ++i) {
            ASSERT_EQ(cs->CP[i][0], cs->CP[0][0]) << i;
            ASSERT_EQ(cs->CP[i][32], cs->CP[0][32]) << i;
        }
        // The bottom pole of the default sphere.
        EXPECT_EQ(cs->CP[0][0], (TDbl3D{0, 0, -0.75}));
    }
}

// A map whose file ends before its pixels is refused with the reason: Qt's
// readers would give the missing rows from memory never written (BMP) or
// grey (JPEG). The whole files read.
TEST_F(SculptMaps, MapsCutShortAreRefusedWithTheReason) {
    // Whole BMP and JPEG copies read first, so only the cut makes the difference.
    LatticeShape(*src, 33, 33);
    const QString tga = Save(*src, "map.tga");
    const QByteArray bmp = ReadAll(Convert(tga, "whole.bmp")), jpg = ReadAll(Convert(tga, "whole.jpg"));
    // 54 header bytes plus 64 rows of 64 x 3 bytes; 192 bytes per row needs no padding.
    ASSERT_EQ(bmp.size(), 54 + 64 * 64 * 3);
    EXPECT_TRUE(SameBlock(*src, 0, 0, *Read(Path("whole.bmp")), AsDecodingN));
    EXPECT_EQ(Read(Path("whole.jpg"))->CPMaxI, 33);

    // One row less, a file cut inside its first row, and half a JPEG.
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"last-row.bmp", bmp.chopped(64 * 3)},
        {"200.bmp", bmp.left(200)},
        {"half.jpg", jpg.left(jpg.size() / 2)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const QString file = Path(name);
        ASSERT_TRUE(WriteAll(file, bytes));
        auto cs = test::NewGarbageCS(0);
        CSInit(*cs, SCTYPE_TORUS, 65, 17);
        QString why;
        // The optional fourth argument receives the reason for the refusal.
        EXPECT_FALSE(CSLoadFromBitmap(*cs, file, -1, &why));
        EXPECT_TRUE(why.startsWith(file + QStringLiteral(": "))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("ends before the end of its picture"))) << why.toStdString();
        EXPECT_EQ(cs->CPMaxI, 33);
        EXPECT_EQ(cs->CPMaxJ, 33);
        EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
        EXPECT_EQ(cs->CP[0][0], (TDbl3D{0, 0, -0.75}));

        QImage kept(3, 3, QImage::Format_ARGB32);
        kept.fill(0xFF123456u);
        QImage bitmap = kept;
        // -1 means refused, and the picture passed in is not touched.
        EXPECT_EQ(BitmapFromFile(file, bitmap), -1);
        EXPECT_EQ(bitmap, kept);
    }
}

// BitmapFromFile returns 0 for decoding S, 1 for N and -1 when it cannot read the file.
TEST_F(SculptMaps, BitmapFromFileTellsTheDecoding) {
    LatticeShape(*src, 33, 33);
    const QString tga = Save(*src, "m.tga");
    struct Case {
        QString File;
        int Result;
    };
    // The application's own map and the copy with the author shown are decoded with S. The
    // wrapper's default author, PNG and PSD are decoded with N.
    for (const Case& c : {Case{tga, 0}, Case{Convert(tga, "m.png"), 1}, Case{Convert(tga, "n.tga"), 1},
                          Case{Convert(tga, "o.tga", QStringLiteral("PELMO PROJECT ")), 0},
                          Case{Convert(tga, "m.psd"), 1}, Case{Path("none.tga"), -1}}) {
        QImage bmp(3, 3, QImage::Format_ARGB32);
        EXPECT_EQ(BitmapFromFile(c.File, bmp), c.Result) << c.File.toStdString();
        // On success the picture takes the map's 64 x 64 size; on failure it keeps its 3 x 3.
        EXPECT_EQ(bmp.size(), c.Result < 0 ? QSize(3, 3) : QSize(64, 64)) << c.File.toStdString();
    }
}

}  // namespace
}  // namespace quorin
