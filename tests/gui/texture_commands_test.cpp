// The Texture menu on the main window: its state rules, Reset and Load Last,
// loading through the dialog, Save by filter and extension, Divided Save and
// Draw Selected Grid.
#include <QAction>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <string>

#include "DialogTest.h"
#include "GuiFixture.h"
#include "PathText.h"
#include "TestImages.h"
#include "TestShape.h"
#include "file_bytes.h"
#include "grid.h"
#include "preview_3d.h"
#include "texture_bitmaps.h"
#include "uFMXBitmapEx.h"
#include "uFileIO.h"
#include "uPropertyDlg.h"
#include "uTxDraw.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh main window. The helpers trigger menu commands by name and answer their
// file dialogs while recording what the dialogs were shown.
class TextureCommands : public GuiTest {
protected:
    // TxDraw and PropertyDlg outlive the fixture: the pen tool set by StateRules is put back, and
    // the pointer to the stack dialog set by the Property test is cleared before that dialog is
    // gone.
    ~TextureCommands() override {
        TxDraw->TxPenMode = txmPen;
        PropertyDlg = nullptr;
    }

    // The actions are refreshed before the lookup so that the enabled check reflects the current
    // state. A missing or disabled command fails the test instead of being triggered silently.
    void Trigger(const char* Name) {
        frm->Ed.ActionListUpdate();
        QAction* a = frm->Ed.Commands->Action(Name);
        ASSERT_NE(a, nullptr) << Name;
        ASSERT_TRUE(a->isEnabled()) << Name;
        a->trigger();
    }

    // The next open or save dialog answers File under filter Index and keeps what it was shown.
    void AnswerOpen(const fs::path& File, int Index = 1) {
        // The hook stays installed after it is used, so later dialogs in the same test get the
        // same answer unless it is replaced. Index 1 is the first filter.
        OpenFileDlg = [this, File, Index](QWidget*, TOpenDlg& d) {
            Shown = d;
            d.FileName = Q(File);
            d.FilterIndex = Index;
            return true;
        };
    }
    void AnswerSave(const fs::path& File, int Index) {
        // FilterIndex is handed back with the name, because Save chooses the written format from
        // it.
        SaveFileDlg = [this, File, Index](QWidget*, TSaveDlg& d) {
            Shown = d;
            d.FileName = Q(File);
            d.FilterIndex = Index;
            return true;
        };
    }

    std::unique_ptr<TMainFrm> frm = NewMainFrm();
    TSaveDlg Shown;
};

// The rules are evaluated directly through StateOf with a context built by hand, rather than
// through the window. Only the last part drives the real painter tool.
TEST_F(TextureCommands, StateRules) {
    struct Case {
        const char* Command;
        int MaxI, MaxJ;
        bool Pen;
        std::string TxtrFile;
        bool Enabled;
        QString Caption;  // empty: as stored
    };
    // The & in the file name is doubled in the caption, as Qt menu text needs to show a literal
    // ampersand. Taking quads as (MaxI-1)*(MaxJ-1): 33x33 and 257x5 are each 1024, which is one
    // map, so they are disabled, while 65x33, 33x65 and 129x17 are 2048.
    const Case cases[] = {
        // Load Last waits for a texture file and names it.
        {"ATextureLoadLast", 33, 33, true, "", false, ""},
        {"ATextureLoadLast", 33, 33, true, "/t/wood & stone.png", true, "Load \"wood && stone.png\""},
        // A texture is divided only for grids of more than one sculpt map (1024 quads).
        {"ATextureDivSave", 33, 33, true, "", false, ""},
        {"ATextureDivSave", 257, 5, true, "", false, ""},
        {"ATextureDivSave", 3, 3, true, "", false, ""},
        {"ATextureDivSave", 65, 33, true, "", true, ""},
        {"ATextureDivSave", 33, 65, true, "", true, ""},
        {"ATextureDivSave", 129, 17, true, "", true, ""},
        // The grid is drawn only while the pen is the tool.
        {"ATextureDrawGrid", 33, 33, true, "", true, ""},
        {"ATextureDrawGrid", 33, 33, false, "", false, ""},
        // The others always.
        {"ATextureReset", 3, 3, false, "", true, ""},
        {"ATextureLoad", 3, 3, false, "", true, ""},
        {"ATextureSave", 3, 3, false, "", true, ""},
        {"ATextureProperty", 3, 3, false, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " " + std::to_string(c.MaxI) + "x" + std::to_string(c.MaxJ));
        const TCommand* row = frm->Ed.Commands->Row(c.Command);
        ASSERT_NE(row, nullptr);
        // Each case gets fresh settings, so only TxtrFile carries over into the rule.
        TSettings settings;
        settings.TxtrFile = c.TxtrFile;
        TCommandContext context;
        context.Settings = &settings;
        context.CPMaxI = c.MaxI;
        context.CPMaxJ = c.MaxJ;
        context.TxPen = c.Pen;
        // Each case is checked on all three pages, so none of these rules may depend on the
        // current page.
        for (const TEPage page : {pPALVEN, pDraw, pBMP}) {
            context.CrPage = page;
            // The row's own Tag is passed in, as the real update does.
            const TCommandState s = TCommandList::StateOf(*row, context, row->Tag);
            EXPECT_EQ(s.Enabled, c.Enabled);
            EXPECT_EQ(s.Caption, c.Caption);
        }
    }
    // The painter's tool reaches the rule.
    TxDraw->TxPenMode = txmErase;
    // Erase mode is not the pen, so Draw Selected Grid becomes disabled on the real menu.
    frm->Ed.ActionListUpdate();
    EXPECT_FALSE(frm->Menus.ATextureDrawGrid->isEnabled());
    TxDraw->TxPenMode = txmPen;
    frm->Ed.ActionListUpdate();
    EXPECT_TRUE(frm->Menus.ATextureDrawGrid->isEnabled());
}

TEST_F(TextureCommands, ResetKeepsTheTextureFileForLoadLast) {
    const fs::path good = dir / "good.png";
    ASSERT_TRUE(Solid(40, 40, 0xFF2050A0).save(Q(good)));
    // Filter index 5 is the PNG entry of the load filter shown below.
    AnswerOpen(good, 5);
    Trigger("ATextureLoad");
    EXPECT_EQ(Shown.Title, "Load Texture");
    EXPECT_EQ(Shown.Filter,
              "All File|*.tga;*.bmp;*.jpg;*.png;*.psd|BMP File|*.bmp|TGA File|*.tga|JPEG File|*.jpg|PNG "
              "File|*.png|Photoshop PSD File|*.psd");
    EXPECT_EQ(Settings.TxtrFile, good.string());
    // Pixel (100, 100) lies outside the 40 x 40 file, so this passes only if the loaded picture
    // covers the whole texture.
    EXPECT_EQ(TxBmp.pixel(100, 100), 0xFF2050A0u);
    frm->Ed.ActionListUpdate();
    EXPECT_EQ(frm->Menus.ATextureLoadLast->text(), "Load \"good.png\"");

    // These values are changed from the defaults so that Reset can be seen restoring a freshly
    // initialised profile.
    CS.UVProf.ScaleX = 3;
    CS.UVProf.OffsetY = 0.25;
    Trigger("ATextureReset");
    TUVProf fresh{};
    UVProfInit(fresh);
    EXPECT_EQ(CS.UVProf.ScaleX, fresh.ScaleX);
    EXPECT_EQ(CS.UVProf.OffsetY, fresh.OffsetY);
    // After Reset, the working texture equals the base texture again and the loaded colour is
    // gone, but the texture file name is kept for Load Last.
    EXPECT_EQ(TxBmp, TxBaseBmp);
    EXPECT_NE(TxBmp.pixel(100, 100), 0xFF2050A0u);
    EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:Initial Data");
    EXPECT_EQ(Settings.TxtrFile, good.string());

    // The next Load opens where the last texture was.
    AnswerOpen(good, 1);
    // The dialog is shown the last texture's full path as its starting name.
    Trigger("ATextureLoad");
    EXPECT_EQ(Shown.FileName, Q(good));

    Trigger("ATextureReset");
    // Load Last reloads the kept file after a Reset, and the status bar names that file again.
    Trigger("ATextureLoadLast");
    EXPECT_EQ(TxBmp.pixel(100, 100), 0xFF2050A0u);
    EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:good.png");
}

TEST_F(TextureCommands, AFileThatCannotBeDecodedKeepsTheTexture) {
    const fs::path good = dir / "good.png";
    ASSERT_TRUE(Solid(40, 40, 0xFF2050A0).save(Q(good)));
    // The good texture is loaded first, so that a failed load has something to keep.
    ASSERT_TRUE(frm->Ed.TxLoad(good, true));
    const QImage texture = TxBmp.copy();
    const std::string bytes = ReadFileText(good);
    // The first half of a real PNG makes a file that starts correctly but cannot be decoded.
    WriteFileText(dir / "cut.png", bytes.substr(0, bytes.size() / 2));
    std::vector<fs::path> broken{dir / "cut.png"};
    // The truncated TGA sample is only used when the test data holds it.
    const fs::path truncated = fs::path(QUORIN_TESTDATA_DIR) / "images/cross_scan_line_truncated.tga";
    if (fs::exists(truncated)) broken.push_back(truncated);
    for (const fs::path& file : broken) {
        SCOPED_TRACE(file.string());
        Errors.clear();
        AnswerOpen(file);
        Trigger("ATextureLoad");
        ASSERT_EQ(Errors.size(), 1);
        // Each failure reports one error that names the file.
        EXPECT_TRUE(Errors[0].contains(Q(file.filename()))) << Errors[0].toStdString();
        // The texture, the remembered file and the status bar all stay on the good texture.
        EXPECT_EQ(TxBmp, texture);
        EXPECT_EQ(Settings.TxtrFile, good.string());
        EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:good.png");
    }
}

TEST_F(TextureCommands, SaveWritesByTheFilterAndTheNamesExtension) {
    // Alpha survives a save: the pixels are not premultiplied.
    TxBmp.setPixel(3, 5, 0x80FF2000);
    struct Case {
        int Index;
        const char* Typed;
        const char* Written;
        bool Png;
    };
    // Under filter 1 the file is always PNG, so b.tga becomes b.png. Under filter 2 an existing
    // extension decides the format and a missing one becomes .tga.
    const Case cases[] = {
        {1, "a", "a.png", true},
        {1, "b.tga", "b.png", true},
        // Under the TGA filter the name is kept and its extension decides.
        {2, "c.png", "c.png", true},
        {2, "d.tga", "d.tga", false},
        {2, "e", "e.tga", false},
    };
    // Each save's dialog starts at the previous written file, so the expected start name is
    // carried from case to case.
    std::string previous = Settings.TxtrFile;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        AnswerSave(dir / c.Typed, c.Index);
        Trigger("ATextureSave");
        EXPECT_EQ(Shown.Title, "Save Texture");
        EXPECT_EQ(Shown.Filter, "PNG File|*.png|TGA File|*.tga");
        EXPECT_EQ(Shown.FileName.toStdString(), previous);
        const fs::path written = dir / c.Written;
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(Settings.TxtrFile, written.string());
        previous = written.string();
        // A PNG file begins with the bytes 0x89 followed by PNG; a TGA file does not.
        EXPECT_EQ(ReadFileText(written).substr(0, 4) == "\x89PNG", c.Png);
        TFMXBitmapEx back;
        ASSERT_TRUE(back.LoadFromFileEx(Q(written), 0).Ok());
        // Both sides are converted to ARGB32, so only pixel values count and not the stored
        // format.
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), TxBmp.convertToFormat(QImage::Format_ARGB32));
        if (!c.Png) {
            // The TGA writer stores MapAuthor in the file, and the reader gives it back as Author.
            EXPECT_EQ(back.Author, MapAuthor);
        }
    }
    EXPECT_TRUE(Errors.isEmpty());

    // A file that cannot be written is said so and does not become the texture file.
    AnswerSave(dir / "no folder" / "f.png", 1);
    Trigger("ATextureSave");
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith("\"f.png\" can't be saved.")) << Errors[0].toStdString();
    EXPECT_EQ(Settings.TxtrFile, previous);
}

// The question names the file the save writes: under the TGA filter a name
// typed as tex.jpg is written as tex.tga, so only tex.tga is asked about.
TEST_F(TextureCommands, SaveAsksAboutTheFileItWritesOnly) {
    WriteFileText(dir / "tex.jpg", "a photo");
    // Filter 2 with tex.jpg writes tex.tga, because only a .png extension keeps the PNG format
    // under that filter.
    AnswerSave(dir / "tex.jpg", 2);
    Trigger("ATextureSave");
    // tex.tga did not exist yet, so no question is asked, and the existing tex.jpg is neither
    // asked about nor touched.
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join('\n').toStdString();
    EXPECT_EQ(ReadFileText(dir / "tex.jpg"), "a photo");
    ASSERT_TRUE(fs::exists(dir / "tex.tga"));

    WriteFileText(dir / "tex.tga", "old");
    Answer = false;
    // The same save hook answers again; now tex.tga exists, and Answer false declines the
    // replacement.
    Trigger("ATextureSave");
    // The question names tex.tga and not the typed tex.jpg.
    EXPECT_EQ(Questions, QStringList({"tex.tga already exists.\r\nDo you want to replace it?"}));
    EXPECT_EQ(ReadFileText(dir / "tex.tga"), "old");
    EXPECT_EQ(ReadFileText(dir / "tex.jpg"), "a photo");
}

TEST_F(TextureCommands, DividedSaveWritesOnePicturePerSculptMap) {
    struct Case {
        int MaxI, MaxJ, Index;
        const char* Ext;
        int Files;
    };
    // 65x33 and 129x17 are 2048 quads each, so two files; 65x65 is 4096 quads, so four files.
    // Filter 2 turns the typed tex.png into .tga parts.
    const Case cases[] = {{65, 33, 1, ".png", 2}, {129, 17, 2, ".tga", 2}, {65, 65, 1, ".png", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.MaxI) + "x" + std::to_string(c.MaxJ));
        // StInit reshapes the grid without leaving the window, which changes how many parts the
        // save writes.
        frm->Ed.StInit(SCTYPE_PLANE, c.MaxI, c.MaxJ);
        // Each case writes into its own folder, so the file count below sees only that case's
        // parts.
        const fs::path folder = dir / ("split" + std::to_string(c.MaxI) + "x" + std::to_string(c.MaxJ));
        fs::create_directories(folder);
        AnswerSave(folder / "tex.png", c.Index);
        Trigger("ATextureDivSave");
        EXPECT_EQ(Shown.Title, "Save Divided TexTures");
        EXPECT_EQ(Shown.Filter, "PNG File|*.png|TGA File|*.tga");
        int rows = 0;
        for (int k = 1; k <= c.Files; ++k) {
            TFMXBitmapEx part;
            // Parts are numbered from tex-01, with the extension set by the filter.
            ASSERT_TRUE(part.LoadFromFileEx(Q(folder / ("tex-0" + std::to_string(k) + c.Ext)), 0).Ok()) << k;
            EXPECT_EQ(part.width(), TxBmp.width());
            rows += part.height();
        }
        // Here every part is full width, so the parts' heights must add up to the texture's
        // height.
        EXPECT_EQ(rows, TxBmp.height());
        // No files are written beyond the expected parts.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), c.Files);
    }
    EXPECT_TRUE(Errors.isEmpty());
}

// Divided Save cuts the last texture file only while the working texture
// still comes from it; after the grid texture is drawn again it cuts the
// working texture, strokes included, as Texture > Save writes it.
TEST_F(TextureCommands, DividedSaveCutsTheTextureFileOnlyWhileItIsTheTexture) {
    // 33x65 is 32 x 64 quads, 2048 in all, so Divided Save writes two bands.
    frm->Ed.ShapeNew(SCTYPE_CYLINDER, 33, 65);
    // Four differently coloured quarters make a band that is misplaced or taken from the wrong
    // picture show up in the comparison.
    QImage quarters = Solid(64, 64, 0xFFD02020);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (x >= 32 || y >= 32) quarters.setPixel(x, y, x < 32 ? 0xFF20D020 : y < 32 ? 0xFF2020D0 : 0xFFD0D020);
    const fs::path file = dir / "quarters.png";
    ASSERT_TRUE(quarters.save(Q(file)));
    // The two bands of a 32 x 64 cell grid, put together again.
    const auto cut = [&](const char* Base) {
        AnswerSave(dir / (std::string(Base) + ".png"), 1);
        Trigger("ATextureDivSave");
        QImage whole(TxBmp.size(), QImage::Format_ARGB32);
        whole.fill(0);
        for (int k = 0; k < 2; ++k) {
            const QImage band = QImage(Q(dir / (std::string(Base) + "-0" + std::to_string(k + 1) + ".png")))
                                    .convertToFormat(whole.format());
            const QPoint at =
                Settings.DividedHorizontal ? QPoint(0, k * whole.height() / 2) : QPoint(k * whole.width() / 2, 0);
            for (int y = 0; y < band.height(); ++y)
                for (int x = 0; x < band.width(); ++x) whole.setPixel(at + QPoint(x, y), band.pixel(x, y));
        }
        return whole;
    };
    // The stroke marks the working texture so that the test can tell which picture was cut.
    const auto stroke = [] { TxBmp.setPixel(20, 30, 0xFF00FFFF); };
    const auto argb = [](const QImage& Picture) { return Picture.convertToFormat(QImage::Format_ARGB32); };

    AnswerOpen(file);
    Trigger("ATextureLoad");
    // Right after the load, TxBaseBmp is the file's picture.
    const QImage fromFile = TxBaseBmp.copy();
    stroke();
    // While the texture still comes from the file, the cut is the file's picture and leaves the
    // stroke out.
    EXPECT_EQ(cut("loaded"), argb(fromFile));

    Trigger("ATextureReset");
    stroke();
    // After Reset, the working texture is cut, stroke included, while TxtrFile still names the
    // file.
    EXPECT_EQ(cut("reset"), argb(TxBmp));
    EXPECT_NE(argb(TxBmp), argb(fromFile));
    EXPECT_EQ(Settings.TxtrFile, file.string());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(TextureCommands, PropertyPlacesTheTextureWithoutAnUndoState) {
    TPropertyDlg dlg(frm.get());
    // PropertyDlg points at this stack dialog, so the command uses it; the fixture's destructor
    // clears the pointer.
    PropertyDlg = &dlg;
    const TUVProf before = CS.UVProf;
    const QImage preview = TxCtrlBmp.copy();
    // p0 is the undo position, so the checks below can show that OK adds no undo state.
    const int state = frm->Ed.UBuf.p0;
    // WhenShown runs its steps once the modal dialog is open, because Trigger does not return
    // until the dialog closes.
    WhenShown(dlg, [&] {
        dlg.SpinBoxScaleX->setValue(7);
        dlg.ButtonCancel->click();
    });
    Trigger("ATextureProperty");
    // Cancel throws away the live edit, and neither the profile nor the preview bitmap changes.
    EXPECT_EQ(CS.UVProf.ScaleX, before.ScaleX);
    EXPECT_EQ(TxCtrlBmp, preview);

    WhenShown(dlg, [&] {
        dlg.SpinBoxScaleX->setValue(2);
        dlg.SpinBoxOffsetX->setValue(0.5);
        dlg.ButtonOK->click();
    });
    Trigger("ATextureProperty");
    EXPECT_DOUBLE_EQ(CS.UVProf.ScaleX, 2);
    // OK applies the new scale and offset and redraws the preview bitmap, but stores no undo
    // state.
    EXPECT_NE(TxCtrlBmp, preview);
    EXPECT_TRUE(frm->Ed.isTxPaint);
    EXPECT_EQ(frm->Ed.UBuf.p0, state);
}

TEST_F(TextureCommands, DrawSelectedGridReplacesTheStrokesAndRenewsThePreviewTexture) {
    ShowAndSettle(*frm);
    // This stroke must be replaced when the grid is drawn again.
    TxBmp.setPixel(7, 7, 0xFFFF0000);
    TxCtrlBmp.fill(0);
    const QImage cleared = TxCtrlBmp.copy();
    // The viewport's texture is emptied, so a texture seen afterwards must have been renewed by
    // the command.
    frm->Left.Viewport3D1->SetTexture(QImage());
    Trigger("ATextureDrawGrid");
    EXPECT_EQ(TxBmp, TxBaseBmp);
    EXPECT_NE(TxBmp.pixel(7, 7), 0xFFFF0000u);
    EXPECT_NE(TxCtrlBmp, cleared);
    // The viewport is only checked after Settle, because its texture is renewed during event
    // processing rather than inside the trigger.
    Settle(*frm);
    EXPECT_FALSE(frm->Left.Viewport3D1->Texture().isNull());
    EXPECT_TRUE(Errors.isEmpty());
}

}  // namespace
}  // namespace quorin::test
