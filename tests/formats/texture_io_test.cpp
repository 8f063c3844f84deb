/*
 * Tests the reading and writing of texture and background pictures through the loaders and savers
 * of the texture code. These loaders and savers work on global state: Settings, the bitmaps
 * TxBaseBmp, TxBmp and TxCtrlBmp, and the rename message FileNameNewMsg. The fixture restores all
 * of these after each test. Grid must run before any texture load or save, because it sets the
 * grid size that fixes TxWidth and TxHeight. The tests cover the brightening fade, scaling to the
 * texture size, failures that leave every bitmap untouched and name the file, format choice by
 * extension, free-name writing, and divided textures. Divided textures are saved as bands that
 * must be replaced as one set, even when the save is killed part-way.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "ImageTestSupport.h"
#include "TestShape.h"
#include "grid.h"
#include "safe_write.h"
#include "settings.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uFMXBitmapEx.h"
#include "uFMXIODialog.h"
#include "uFileIO.h"

namespace quorin {
namespace {

using test::CodecPicture;
using test::FolderFiles;
using test::ReadAll;
using test::SamePixels;
using test::TestImagesDir;
using test::WriteAll;

QImage Solid(int W, int H, QRgb Colour) {
    // Solid uses non-premultiplied ARGB32, so pixel() gives back exactly the colour it was filled
    // with.
    QImage img(W, H, QImage::Format_ARGB32);
    img.fill(Colour);
    return img;
}

class TextureFiles : public ::testing::Test {
protected:
    // The message is cleared first so that a rename reported by an earlier test is not seen by
    // this one.
    void SetUp() override { FileNameNewMsg.clear(); }
    void TearDown() override {
        // Settings goes back to the copy taken when the fixture was built, and the global bitmaps
        // are emptied so the next test starts without them.
        Settings = saved;
        TxBaseBmp = QImage();
        TxBmp = QImage();
        TxCtrlBmp = QImage();
        FileNameNewMsg.clear();
    }
    QString Path(const QString& Name) const { return dir.filePath(Name); }
    QString Path(const char* Name) const { return Path(QString::fromLatin1(Name)); }
    // Sizes the texture bitmaps for a grid of the given points.
    void Grid(int MaxI, int MaxJ) {
        // Both point counts are set before ARSet, which sizes the bitmaps from them.
        cs->CPMaxI = MaxI;
        cs->CPMaxJ = MaxJ;
        ARSet(*cs);
    }
    // Writes Picture as a file through the wrapper (any codec by extension).
    QString Saved(const QImage& Picture, const char* Name) {
        const QString file = Path(Name);
        // EXPECT rather than ASSERT is used so that the path is still returned after a failed
        // write.
        EXPECT_TRUE(TFMXBitmapEx(Picture).SaveToFileEx(file).Ok());
        return file;
    }
    QImage Load(const QString& File) {
        TFMXBitmapEx b;
        EXPECT_TRUE(b.LoadFromFileEx(File, 0).Ok()) << File.toStdString();
        return b;
    }

    QTemporaryDir dir;
    // This copy of Settings is taken at construction, before the test body changes anything.
    const TSettings saved = Settings;
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
};

TEST(TextureBright, FadesColourTowardsWhiteAndKeepsAlpha) {
    QImage img(5, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, 0xFF000000);
    img.setPixel(1, 0, 0xFFFFFFFF);
    img.setPixel(2, 0, 0x80643201);  // 100, 50, 1 at half alpha
    img.setPixel(3, 0, 0x00FF0000);  // transparent red keeps its colour
    img.setPixel(4, 0, 0xFF0A0B0C);
    IEBright(img);
    // Each channel moves 60% of the way towards white: c' = 153 + 0.4c, rounded. Black 0 becomes
    // 153 (0x99), 100 becomes 193, and 1 becomes 153.4, which rounds to 153. Alpha is kept.
    EXPECT_EQ(img.pixel(0, 0), 0xFF999999u);
    EXPECT_EQ(img.pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(2, 0), 0x80C1AD99u);  // 193, 173, 153.4 -> 153
    EXPECT_EQ(img.pixel(3, 0), 0x00FF9999u);
    EXPECT_EQ(img.pixel(4, 0), 0xFF9D9D9Eu);  // 157, 157.4, 157.8

    // A premultiplied picture is faded by its real colours.
    QImage pre = QImage(1, 1, QImage::Format_ARGB32);
    pre.setPixel(0, 0, 0x80000000);
    pre.convertTo(QImage::Format_ARGB32_Premultiplied);
    IEBright(pre);
    EXPECT_EQ(pre.format(), QImage::Format_ARGB32);
    EXPECT_EQ(pre.pixel(0, 0), 0x80999999u);
}

TEST_F(TextureFiles, BackgroundIs511SquareAndFaded) {
    // The left half is black and the right half white. The 1000x500 picture is stretched to a
    // 511-pixel square without keeping its shape, so x 500 of 511 lands near x 978 of the source,
    // in the white half.
    QImage picture = Solid(1000, 500, 0xFF000000);
    for (int y = 0; y < 500; ++y)
        for (int x = 500; x < 1000; ++x) picture.setPixel(x, y, 0xFFFFFFFF);
    for (const char* name : {"bk.png", "bk.tga", "bk.psd"}) {
        SCOPED_TRACE(name);
        QImage bk;
        // The background loader returns 0 on success and -1 on failure.
        ASSERT_EQ(BkBitmapFromFile(Saved(picture, name), bk), 0);
        ASSERT_EQ(bk.size(), QSize(511, 511));
        EXPECT_EQ(bk.pixel(10, 300), 0xFF999999u);
        EXPECT_EQ(bk.pixel(500, 300), 0xFFFFFFFFu);
    }
}

// Files that cannot be read, as a loader meets them: missing, cut short, a
// PNG whose data is corrupt, words under a picture's name, a format no codec serves.
class TextureFailures : public TextureFiles {
protected:
    void SetUp() override {
        TextureFiles::SetUp();
        QByteArray tga = ReadAll(Saved(CodecPicture(40, 40), "whole.tga"));
        // Keeping 200 bytes leaves the TGA header with only part of its pixel data.
        tga.truncate(200);
        ASSERT_TRUE(WriteAll(Path("cut.tga"), tga));
        QByteArray png = ReadAll(Saved(CodecPicture(40, 40), "whole.png"));
        png.truncate(png.size() / 2);
        ASSERT_TRUE(WriteAll(Path("cut.png"), png));
        // Files Qt's readers took for whole pictures: a BMP without its last
        // row and a JPEG cut in half.
        QByteArray bmp = ReadAll(Saved(CodecPicture(40, 40), "whole.bmp"));
        // Chopping 40 * 3 = 120 bytes removes one row of 40 three-byte pixels. The row needs no
        // padding, because 120 is a multiple of 4.
        bmp.chop(40 * 3);
        ASSERT_TRUE(WriteAll(Path("cut.bmp"), bmp));
        QByteArray jpg = ReadAll(Saved(CodecPicture(40, 40), "whole.jpg"));
        jpg.truncate(jpg.size() / 2);
        ASSERT_TRUE(WriteAll(Path("cut.jpg"), jpg));
        // These two files hold content no reader takes: plain text, and a bare GIF signature.
        ASSERT_TRUE(WriteAll(Path("junk.png"), "not a picture"));
        ASSERT_TRUE(WriteAll(Path("a.gif"), "GIF89a"));
    }
    // Each case pairs a file with the status the texture loaders must report for it. Failed covers
    // files missing or broken; Unsupported covers content no codec serves.
    struct Case {
        const char* Name;
        TIOStatus Status;
    };
    static constexpr Case Cases[] = {
        {"missing.png", TIOStatus::Failed}, {"cut.tga", TIOStatus::Failed}, {"cut.png", TIOStatus::Failed},
        {"cut.bmp", TIOStatus::Failed},     {"cut.jpg", TIOStatus::Failed}, {"junk.png", TIOStatus::Unsupported},
        {"a.gif", TIOStatus::Unsupported},
    };
};

TEST_F(TextureFailures, BackgroundKeepsTheOldPicture) {
    const QImage old = Solid(3, 3, 0xFF123456);
    for (const Case& c : Cases) {
        // On failure the background loader returns -1 and leaves the picture it was given
        // untouched.
        QImage bk = old;
        EXPECT_EQ(BkBitmapFromFile(Path(c.Name), bk), -1) << c.Name;
        EXPECT_TRUE(SamePixels(bk, old)) << c.Name;
    }
}

TEST_F(TextureFailures, TextureKeepsBothBitmapsAndSaysWhy) {
    Grid(33, 33);
    // The two bitmaps get different colours, so a load that replaced either one would show.
    TxBaseBmp = Solid(512, 512, 0xFF010203);
    TxBmp = Solid(512, 512, 0xFF040506);
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        const TIOResult r = TxBaseBmpFromFile(Path(c.Name));
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_TRUE(r.Message.contains(QLatin1String(c.Name))) << r.Message.toStdString();
        EXPECT_TRUE(SamePixels(TxBaseBmp, Solid(512, 512, 0xFF010203)));
        EXPECT_TRUE(SamePixels(TxBmp, Solid(512, 512, 0xFF040506)));
    }
    // A TGA written by another program, its pixel data cut short (a grey one,
    // which the codec does not read in any case).
    const QString outside = TestImagesDir();
    // TestImagesDir gives an empty string when the outside pictures are absent, and the test then
    // ends here.
    if (outside.isEmpty()) return;
    EXPECT_FALSE(TxBaseBmpFromFile(outside + QStringLiteral("cross_scan_line_truncated.tga")).Ok());
    EXPECT_TRUE(SamePixels(TxBmp, Solid(512, 512, 0xFF040506)));
}

TEST_F(TextureFailures, DividedTextureLoadKeepsTheBitmapAndSaysWhy) {
    Grid(33, 65);
    const QImage old = Solid(3, 3, 0xFF123456);
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        QImage bitmap = old;
        // DivTxLoad must keep the bitmap it was given and name the file, just as the whole-texture
        // load does.
        const TIOResult r = DivTxLoad(Path(c.Name), bitmap);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_TRUE(r.Message.contains(QLatin1String(c.Name))) << r.Message.toStdString();
        EXPECT_TRUE(SamePixels(bitmap, old));
    }
}

TEST_F(TextureFiles, TextureLoadsAtTheGridTextureSize) {
    Grid(33, 33);
    // A 33x33 grid gives a 512-pixel texture. A solid picture looks the same after any scaling
    // filter, so the 100x60 source can be compared pixel for pixel.
    ASSERT_EQ(TxWidth, 512);
    ASSERT_TRUE(TxBaseBmpFromFile(Saved(Solid(100, 60, 0xFF20A040), "t.png")).Ok());
    EXPECT_EQ(TxBaseBmp.size(), QSize(512, 512));
    EXPECT_TRUE(SamePixels(TxBaseBmp, Solid(512, 512, 0xFF20A040)));
    EXPECT_TRUE(SamePixels(TxBmp, TxBaseBmp));

    // A picture of the texture size comes back unchanged, alpha included, from every writer.
    Grid(17, 65);
    const QImage picture = CodecPicture(256, 1024);
    for (const char* name : {"same.tga", "same.png"}) {
        SCOPED_TRACE(name);
        QString file = Path(name);
        ASSERT_TRUE(BitmapToFile(file, picture, true).Ok());
        ASSERT_TRUE(TxBaseBmpFromFile(file).Ok());
        EXPECT_TRUE(SamePixels(TxBaseBmp, picture));
        EXPECT_TRUE(SamePixels(TxBmp, picture));
    }
}

TEST_F(TextureFiles, BitmapToFileChoosesTheFormatByExtension) {
    const QImage picture = CodecPicture(20, 10);
    struct Case {
        const char* Given;
        const char* Written;
        bool Alpha;
        const char* MagicHex;  // first bytes of the file
    };
    // The third TGA header byte is the image type: 2 is uncompressed true colour and 10 (0x0a) is
    // RLE. PNG files open with 89 50 4E 47. The extension is folded to lower case, a .jpg name
    // becomes .tga, and a name with no extension gets .tga.
    for (const Case& c : {Case{"tex.Png", "tex.png", true, "89504e47"}, Case{"a.jpg", "a.tga", true, "010002"},
                          Case{"plain", "plain.tga", true, "010002"}, Case{"rle.TGA", "rle.tga", false, "01000a"}}) {
        SCOPED_TRACE(c.Given);
        QString name = Path(c.Given);
        // BitmapToFile may change the name it is given, so the name is checked after the call.
        ASSERT_TRUE(BitmapToFile(name, picture, c.Alpha).Ok());
        EXPECT_EQ(name, Path(c.Written));
        EXPECT_TRUE(ReadAll(name).startsWith(QByteArray::fromHex(c.MagicHex)));
        TFMXBitmapEx in;
        ASSERT_TRUE(in.LoadFromFileEx(name, 0).Ok());
        // Without alpha, the picture is written opaque and compared with its opaque copy.
        EXPECT_TRUE(SamePixels(in, c.Alpha ? picture : test::Opaque(picture)));
        if (name.endsWith(QLatin1String(".tga"))) {
            // A TGA written here carries MapAuthor as its author.
            EXPECT_EQ(in.Author, MapAuthor);
        }
    }
}

TEST_F(TextureFiles, BitmapToFileTakesAFreeNameAndReportsFailures) {
    Settings.FileOverWrite = false;
    const QImage picture = Solid(4, 4, 0xFF00FF00);
    QString first = Path("tex.tga"), second = Path("tex.tga");
    ASSERT_TRUE(BitmapToFile(first, picture, true).Ok());
    // With overwriting off, the second write to an existing name takes tex_001.tga instead. It
    // updates the caller's name and sets the rename message.
    ASSERT_TRUE(BitmapToFile(second, picture, true).Ok());
    EXPECT_EQ(first, Path("tex.tga"));
    EXPECT_EQ(second, Path("tex_001.tga"));
    EXPECT_EQ(FileNameNewMsg, QStringLiteral("File name was renamed to \"tex_001.tga\"."));

    ASSERT_TRUE(WriteAll(Path("file"), "x"));
    // This path lies under a regular file, so no folder can hold it and the write must fail with a
    // reason.
    QString inside = Path("file/tex.tga");
    const TIOResult r = BitmapToFile(inside, picture, true);
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_FALSE(r.Message.isEmpty());
    QString empty = Path("empty.tga");
    // A null image fails, and no file is created for it.
    EXPECT_EQ(BitmapToFile(empty, QImage(), true).Status, TIOStatus::Failed);
    EXPECT_FALSE(QFile::exists(empty));
}

TEST_F(TextureFiles, SplitTextureBandsFollowTheMapBlocks) {
    struct Case {
        int MaxI, MaxJ;
        bool Horizontal;
        std::vector<QRect> Bands;
    };
    const std::vector<Case> cases = {
        {65, 65, true, {{0, 0, 1024, 256}, {0, 256, 1024, 256}, {0, 512, 1024, 256}, {0, 768, 1024, 256}}},
        {33, 65, true, {{0, 0, 512, 512}, {0, 512, 512, 512}}},
        {49, 65, true, {{0, 0, 768, 341}, {0, 341, 768, 342}, {0, 683, 768, 341}}},
        {65, 33, false, {{0, 0, 512, 512}, {512, 0, 512, 512}}},
        {17, 17, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ);
        Settings.DividedHorizontal = c.Horizontal;
        Grid(c.MaxI, c.MaxJ);
        TxBmp = CodecPicture(TxWidth, TxHeight, unsigned(c.MaxI));
        QTemporaryDir out;
        const QString base = out.filePath(QStringLiteral("base"));
        // DivTxSave takes the last point index on each side, one below the point count.
        ASSERT_TRUE(DivTxSave(base, QStringLiteral(".png"), QString(), c.MaxI - 1, c.MaxJ - 1).Ok());
        // Only the band files may appear in the folder, with nothing left over.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), qsizetype(c.Bands.size()));
        for (size_t k = 0; k < c.Bands.size(); ++k) {
            // Bands are numbered from 1.
            const QString file = NumberedName(base, int(k + 1), QStringLiteral(".png"));
            EXPECT_TRUE(SamePixels(Load(file), TxBmp.copy(c.Bands[k]))) << file.toStdString();
        }
    }
}

TEST_F(TextureFiles, SplitTextureIsCutFromTheTextureFile) {
    Settings.DividedHorizontal = true;
    Grid(33, 65);
    // The bands are cut from the texture file's own pixels, not from TxBmp.
    const QImage fromFile = CodecPicture(512, 1024, 3);
    QString textureFile = Path("texture.tga");
    ASSERT_TRUE(BitmapToFile(textureFile, fromFile, true).Ok());
    TxBmp = Solid(512, 1024, 0xFFFF0000);  // the painter's strokes are not cut
    ASSERT_TRUE(DivTxSave(Path("cut"), QStringLiteral(".tga"), textureFile, 32, 64).Ok());
    EXPECT_TRUE(SamePixels(Load(Path("cut-01.tga")), fromFile.copy(0, 0, 512, 512)));
    EXPECT_TRUE(SamePixels(Load(Path("cut-02.tga")), fromFile.copy(0, 512, 512, 512)));

    // A texture file that no longer reads stops the save before anything is written.
    QByteArray cut = ReadAll(textureFile);
    // Keeping 1000 bytes cuts the TGA's pixel data short, so the file no longer loads.
    cut.truncate(1000);
    ASSERT_TRUE(WriteAll(textureFile, cut));
    EXPECT_EQ(DivTxSave(Path("none"), QStringLiteral(".tga"), textureFile, 32, 64).Status, TIOStatus::Failed);
    EXPECT_FALSE(QFile::exists(Path("none-01.tga")));

    // A texture file without a picture falls back to the working texture.
    ASSERT_TRUE(WriteAll(Path("junk.png"), "junk"));
    // The junk file holds no picture, so the save falls back to TxBmp: band 2 comes out solid red.
    ASSERT_TRUE(DivTxSave(Path("red"), QStringLiteral(".png"), Path("junk.png"), 32, 64).Ok());
    EXPECT_TRUE(SamePixels(Load(Path("red-02.png")), Solid(512, 512, 0xFFFF0000)));
}

// The bands are one set: a save that cannot write one band (a folder in its
// place, the disk full part-way) or is killed while the bands are written
// replaces and creates none, and says which band failed and why; the next
// save replaces them all and removes what the killed one left.
TEST_F(TextureFiles, SplitTextureBandsReplaceTheOldOnesAsOneSet) {
    Settings.DividedHorizontal = true;
    Settings.FileOverWrite = true;
    Grid(65, 65);
    TxBmp = CodecPicture(TxWidth, TxHeight, 1);
    const QString base = Path("band");
    // The first save writes four bands of 256 rows each, and they become the set every later check
    // compares against.
    ASSERT_TRUE(DivTxSave(base, QStringLiteral(".png"), QString(), 64, 64).Ok());
    const std::map<QString, QByteArray> before = FolderFiles(dir.path());
    ASSERT_EQ(before.size(), 4u);
    // New content for TxBmp means any band that a later save did replace would differ from the
    // first set.
    TxBmp = CodecPicture(TxWidth, TxHeight, 2);

    const QString third = Path("band-03.png");
    // A folder takes the place of band 3, so that band cannot be written.
    ASSERT_TRUE(QFile::remove(third) && QDir().mkdir(third));
    TIOResult r = DivTxSave(base, QStringLiteral(".png"), QString(), 64, 64);
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Cannot write ") + third + QStringLiteral(": ")))
        << r.Message.toStdString();
    EXPECT_TRUE(r.Message.contains(QLatin1String("not a regular file"))) << r.Message.toStdString();
    // Band 3 is put back first. After that, the folder can match the first set only if bands 1, 2
    // and 4 were left alone.
    ASSERT_TRUE(QDir(third).removeRecursively() && WriteAll(third, before.at(QStringLiteral("band-03.png"))));
    EXPECT_TRUE(FolderFiles(dir.path()) == before) << "a band was replaced, added or left behind";

    // The disk fills at the third band, whose noise does not compress; the
    // plain bands before it fit.
    TxBmp.fill(0xFF102030u);
    uint32_t noise = 1;
    // Rows 512 to 767 form the third band. They are filled with a linear congruential sequence
    // that PNG cannot shrink: 1024 * 256 * 4 = 1,048,576 raw bytes, well past the 256 KiB limit.
    // The solid bands before it stay small.
    for (int y = 512; y < 768; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(TxBmp.scanLine(y));
        for (int x = 0; x < TxWidth; ++x) line[x] = noise = noise * 1664525u + 1013904223u;
    }
    {
        // The size limit holds only inside this block and is lifted when `full` is destroyed.
        const test::ScopedFileSizeLimit full(256 * 1024);
        r = DivTxSave(base, QStringLiteral(".png"), QString(), 64, 64);
    }
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Cannot write ") + third + QStringLiteral(": ")))
        << r.Message.toStdString();
    EXPECT_TRUE(FolderFiles(dir.path()) == before) << "a band was replaced, added or left behind";
    TxBmp = CodecPicture(TxWidth, TxHeight, 2);

    // These are static because the hook is a lambda without captures, and such a lambda can reach
    // statics but not locals.
    static int written, killAt;
    for (killAt = 1; killAt <= 4; ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed after " << killAt << " bands");
        written = 0;
        // The save runs in a child process so that SIGKILL ends only the child. A result of -1 is
        // what the check below takes as a kill.
        const int code = test::InChildProcess([&] {
            SafeWriteStepHook = [](TSafeWriteStep Step, const std::filesystem::path&) {
                // The child is killed right after the killAt-th band reaches the Written step, for
                // killAt = 1 to 4.
                if (Step == TSafeWriteStep::Written && ++written == killAt) std::raise(SIGKILL);
            };
            DivTxSave(base, QStringLiteral(".png"), QString(), 64, 64);
            return 0;
        });
        ASSERT_EQ(code, -1) << "the save was not killed";
        std::map<QString, QByteArray> after = FolderFiles(dir.path());
        // Temporary .tmp files that a killed save leaves are ignored here. The next good save must
        // clear them away.
        std::erase_if(after, [](const auto& F) { return F.first.endsWith(QLatin1String(".tmp")); });
        EXPECT_TRUE(after == before) << "the killed save replaced or added a band";
    }

    ASSERT_TRUE(DivTxSave(base, QStringLiteral(".png"), QString(), 64, 64).Ok());
    const std::map<QString, QByteArray> after = FolderFiles(dir.path());
    // Exactly four files must remain, which proves the good save removed what the killed saves
    // left.
    ASSERT_EQ(after.size(), 4u) << "the killed saves left files behind";
    for (int k = 0; k < 4; ++k) {
        const QString file = NumberedName(base, k + 1, QStringLiteral(".png"));
        // Band k holds rows 256k to 256k + 255 of the full 1024-pixel-wide texture.
        EXPECT_TRUE(SamePixels(Load(file), TxBmp.copy(0, 256 * k, 1024, 256))) << file.toStdString();
    }
}

TEST(TextureNames, NumberedNamesHaveAtLeastTwoDigits) {
    // Numbers are zero-padded to two digits, longer numbers are kept whole, and an empty extension
    // adds nothing.
    EXPECT_EQ(NumberedName(QStringLiteral("/d/shape"), 3, QStringLiteral(".tga")), QStringLiteral("/d/shape-03.tga"));
    EXPECT_EQ(NumberedName(QStringLiteral("s"), 10, QStringLiteral(".png")), QStringLiteral("s-10.png"));
    EXPECT_EQ(NumberedName(QStringLiteral("s"), 123, QString()), QStringLiteral("s-123"));
}

}  // namespace
}  // namespace quorin
