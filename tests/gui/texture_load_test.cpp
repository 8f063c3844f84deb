// Texture files through the main window: a file that cannot be read changes
// nothing and is named in a message.
#include <QImage>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "GuiFixture.h"
#include "PathText.h"
#include "TestImages.h"
#include "TestShape.h"
#include "file_bytes.h"
#include "file_formats.h"
#include "grid.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uFileIO.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

// A file of the first half of File's bytes.
void CutInHalf(const fs::path& File, const fs::path& To) {
    // The whole file is read as bytes and the first bytes.size() / 2 are written back out. For a
    // PNG or TGA this keeps a header that looks valid over data that ends early; a 1001-byte file
    // keeps 500 bytes.
    const std::string bytes = ReadFileText(File);
    WriteFileText(To, bytes.substr(0, bytes.size() / 2));
}

// A good texture is loaded first, so every failed load below has a texture, file name and status
// to leave alone.
TEST_F(GuiTest, ATextureThatCannotBeReadKeepsTheTextureItsFileAndStatus) {
    auto frm = NewMainFrm();
    const fs::path good = dir / "good.png";
    ASSERT_TRUE(Solid(40, 40, 0xFF2050A0).save(Q(good)));
    ASSERT_TRUE(frm->Ed.TxLoad(good, true));
    EXPECT_EQ(Settings.TxtrFile, good.string());
    EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:good.png");
    // The source picture is 40 x 40, but pixel (100, 100) of TxBmp still holds its colour, so the
    // texture bitmap is larger than the file it came from.
    EXPECT_EQ(TxBmp.pixel(100, 100), 0xFF2050A0u);
    // These are deep copies, so later loads into the globals cannot change the snapshots the loop
    // compares against.
    const QImage texture = TxBmp.copy(), base = TxBaseBmp.copy(), preview = TxCtrlBmp.copy();

    QString tga = Q(dir / "whole.tga");
    ASSERT_TRUE(BitmapToFile(tga, Solid(64, 64, 0xFF00FF00), true).Ok());
    CutInHalf(tga.toStdString(), dir / "cut.tga");
    CutInHalf(good, dir / "cut.png");
    WriteFileText(dir / "words.png", "not a picture");
    // The four files fail in different ways: a truncated PNG, plain text under a .png name, a
    // truncated TGA, and a file that does not exist.
    for (const char* name : {"cut.png", "words.png", "cut.tga", "missing.png"}) {
        SCOPED_TRACE(name);
        // The list is cleared on each pass, so a size of 1 means this file produced exactly one
        // message.
        Errors.clear();
        EXPECT_FALSE(frm->Ed.TxLoad(dir / name, true));
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("\"%1\" can't be loaded as Texture.").arg(name)))
            << Errors[0].toStdString();
        EXPECT_EQ(Settings.TxtrFile, good.string());
        EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:good.png");
        EXPECT_EQ(TxBmp, texture);
        EXPECT_EQ(TxBaseBmp, base);
        EXPECT_EQ(TxCtrlBmp, preview);
    }
}

TEST_F(GuiTest, AnOBJWhoseTextureCannotBeReadOpensWithTheGridTexture) {
    auto shape = std::make_unique<TCS>();
    // A 17 x 9 cylinder. The later check CPMaxI == 17 shows that the shape itself opened even
    // though its texture did not.
    CSInit(*shape, SCTYPE_CYLINDER, 17, 9);
    fs::path obj = dir / "mesh.obj";
    QString objName = ToQString(obj);
    ASSERT_TRUE(SaveShape(SaveFormat(sfOBJQuadrangles), *shape, objName).Ok());
    fs::path texture;
    // The path comes from the .mtl file that the OBJ save wrote next to mesh.obj. Checking that it
    // exists confirms the save also wrote the texture picture.
    GetTxFileFromMTL(dir / "mesh.mtl", texture);
    ASSERT_TRUE(fs::exists(texture));
    // Only the texture is spoiled; the OBJ and MTL stay readable.
    WriteFileText(texture, "not a picture");

    // The arguments are laid out like argv: the program name first, then the file to open.
    auto frm = NewMainFrm({"QUORIN7", Q(obj)});
    EXPECT_EQ(CS.CPMaxI, 17);
    // The command-line file's message waits for the window.
    EXPECT_TRUE(Errors.isEmpty());
    ShowAndSettle(*frm);
    // One message, which says what is shown instead.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("\"mesh.png\" can't be loaded as Texture.\n")))
        << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].endsWith(QStringLiteral("\nThe grid texture is shown instead."))) << Errors[0].toStdString();
    EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:Initial Data");
    EXPECT_TRUE(Settings.TxtrFile.empty());
    // This is the grid texture's size, 256 x 128, rather than anything taken from the unreadable
    // file.
    EXPECT_EQ(TxBmp.size(), QSize(16 * 16, 16 * 8));
}

}  // namespace
}  // namespace quorin::test
