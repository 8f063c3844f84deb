// The File menu of the main window: open through the dialog, by drop, save in
// every format, Save Last, the overwrite rules, failing saves and corrupt files.

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <vector>

#include "ChildProcess.h"
#include "DialogTest.h"
#include "FileSizeLimit.h"
#include "FileWriters.h"
#include "GuiFixture.h"
#include "PathText.h"
#include "ScriptedDialogs.h"
#include "TestShape.h"
#include "file_formats.h"
#include "grid.h"
#include "point_flags.h"
#include "sculpt_map.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uColladaDlg.h"
#include "uFileFormatDlg.h"
#include "uNewDlg.h"
#include "uReg.h"
#include "undo_ring.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

const QString OpenFilter = QStringLiteral(
    "All File|*.tga;*.bmp;*.jpg;*.png;*.obj;*.xml|BMP File|*.bmp|TGA File|*.tga|JPEG File|*.jpg|PNG File|*.png|"
    "OBJ File|*.obj|QUORIN XML File|*.xml|TGA File as Sphere|*.tga|TGA File as Torus|*.tga|TGA File as "
    "Plane|*.tga|TGA File as Cylinder|*.tga");
const QString SaveFilter = QStringLiteral(
    "TGA File|*.tga|OBJ File(Mesh of Triangles)|*.obj|OBJ File(Mesh of Quadrangles)|*.obj|XML File|*.xml|"
    "Collada File|*.dae");

// A torus that is not the default shape: every point moved by one smooth rule,
// so seams and poles stay joined.
void MakeTorus(TCS& Shape) {
    CSInit(Shape, SCTYPE_TORUS, 33, 33);
    for (int i = 0; i < Shape.CPMaxI; ++i)
        for (int j = 0; j < Shape.CPMaxJ; ++j) {
            TDbl3D& p = Shape.CP[i][j];
            p = {p[0], 0.75 * p[1], 0.5 * p[2] + 0.125 * p[0]};
        }
    CSBackup(Shape);
}

std::unique_ptr<TCS> DefaultSphere() {
    auto s = std::make_unique<TCS>();
    CSInit(*s, SCTYPE_SPHERE, 33, 33);
    return s;
}

// Largest coordinate difference of two shapes of the same grid, or infinity.
double GridDistance(const TCS& A, const TCS& B) {
    if (A.ScType != B.ScType || A.CPMaxI != B.CPMaxI || A.CPMaxJ != B.CPMaxJ) return INFINITY;
    double d = 0;
    for (int i = 0; i < A.CPMaxI; ++i)
        for (int j = 0; j < A.CPMaxJ; ++j)
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(A.CP[i][j][k] - B.CP[i][j][k]));
    return d;
}

class FileCommands : public GuiTest {
protected:
    FileCommands() {
        ColladaDlg = collada.get();
        NewDlg = newShape.get();
        FileFormatForm = chooser.get();
        IODialogs = &dialogs;
        FileNameNewMsg.clear();
        OpenFileDlg = [this](QWidget*, TOpenDlg& Dlg) {
            Opened.push_back(Dlg);
            if (OpenName.isEmpty()) return false;
            Dlg.FileName = OpenName;
            Dlg.FilterIndex = OpenIndex;
            return true;
        };
        frm = NewMainFrm();
        MakeTorus(CS);
        frm->Ed.UpdateAll();
    }
    ~FileCommands() override {
        frm.reset();
        ColladaDlg = nullptr;
        NewDlg = nullptr;
        FileFormatForm = nullptr;
        FileNameNewMsg.clear();
    }

    // The open command answered with File and the filter of index Index.
    void Open(const fs::path& File, int Index = 1) {
        OpenName = Q(File);
        OpenIndex = Index;
        frm->Menus.AFileLoad->trigger();
    }

    // The save command with the format Format (filter index) chosen and Name typed.
    void SaveAs(int Format, const fs::path& Name) {
        dialogs.Chooser = [Format](TFMXFileFormatDlg& Dlg) {
            Dlg.ComboBox1.ItemIndex = Format - 1;
            return true;
        };
        dialogs.Save = [this, Name](TSaveDlg& Dlg) {
            Saved.push_back(Dlg);
            Dlg.FileName = Q(Name);
            return true;
        };
        if (Format == 5) WhenShown(*collada, [this] { collada->ButtonOK->click(); });
        frm->Menus.AFileSave->trigger();
    }

    std::unique_ptr<TColladaDlg> collada = std::make_unique<TColladaDlg>();
    std::unique_ptr<TNewDlg> newShape = std::make_unique<TNewDlg>();
    std::unique_ptr<TFileFormatForm> chooser = std::make_unique<TFileFormatForm>();
    TScriptedDialogs dialogs;
    std::unique_ptr<TMainFrm> frm;
    QString OpenName;
    int OpenIndex = 1;
    std::vector<TOpenDlg> Opened;
    std::vector<TSaveDlg> Saved;
};

TEST_F(FileCommands, TheFileMenuHoldsItsCommandsInOrder) {
    QStringList captions;
    for (const QAction* a : frm->Menus.MFile->actions()) captions << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(captions, QStringList({"AFileNew", "AFileLoad", "AFileSaveLast", "AFileSave", "-", "AFileSetup", "-",
                                     "AFileExit"}));
    EXPECT_EQ(frm->Menus.AFileNew->text(), "New ...");
    EXPECT_EQ(frm->Menus.AFileLoad->text(), "Open ...");
    EXPECT_EQ(frm->Menus.AFileSave->text(), "Save ...");
    EXPECT_EQ(frm->Menus.AFileSaveLast->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(frm->Menus.AFileSave->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    // Hidden until the first save of this run, also when the settings name a file.
    EXPECT_FALSE(frm->Menus.AFileSaveLast->isVisible());
    EXPECT_EQ(frm->Menus.AFileSaveLast->text(), "Save Last");
    Settings.SclpFile = "/a/b&c.xml";
    emit frm->Menus.MFile->aboutToShow();
    EXPECT_FALSE(frm->Menus.AFileSaveLast->isVisible());
    EXPECT_EQ(frm->Menus.AFileSaveLast->text(), "Save \"b&&c.xml\"");
}

TEST_F(FileCommands, TheOpenDialogStartsAtTheLastShapeFileWhenItExists) {
    const fs::path file = dir / "last.xml";
    Settings.SclpFile = file.string();
    frm->Menus.AFileLoad->trigger();  // cancelled
    WriteFileText(file, "x");
    frm->Menus.AFileLoad->trigger();
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[0].FileName, "");
    EXPECT_EQ(Opened[1].FileName, Q(file));
    for (const TOpenDlg& d : Opened) {
        EXPECT_EQ(d.Title, "Load Scultped Prim Texture");
        EXPECT_EQ(d.Filter, OpenFilter);
    }
    // A cancelled dialog changes nothing.
    EXPECT_EQ(CS.ScType, SCTYPE_TORUS);
    EXPECT_FALSE(UBufRedoCan(frm->Ed.UBuf));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(FileCommands, EachFormatOpensThroughTheCommandAsANewUndoState) {
    auto shape = std::make_unique<TCS>();
    struct Case {
        const char* Name;
        int FilterIndex;
        TScType Type;
        int MaxI, MaxJ;
        std::function<void(const fs::path&)> Write;
    };
    const auto writeMap = [&](TScType Type, int MaxI, int MaxJ) {
        return [&, Type, MaxI, MaxJ](const fs::path& f) {
            CSInit(*shape, Type, MaxI, MaxJ);
            QString name = Q(f);
            ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *shape, name).Ok());
            ASSERT_EQ(name, Q(f));
        };
    };
    const Case cases[] = {
        {"cyl.tga", 1, SCTYPE_CYLINDER, 65, 17, writeMap(SCTYPE_CYLINDER, 65, 17)},
        // The last four filters force the stitching type whatever the map says.
        {"forced.tga", 10, SCTYPE_PLANE, 33, 33, writeMap(SCTYPE_TORUS, 33, 33)},
        {"forced-cyl.tga", 11, SCTYPE_CYLINDER, 33, 33, writeMap(SCTYPE_SPHERE, 33, 33)},
        {"mesh.obj", 6, SCTYPE_PLANE, 17, 65,
         [&](const fs::path& f) {
             CSInit(*shape, SCTYPE_PLANE, 17, 65);
             fs::path name = f;
             ASSERT_TRUE(SaveOBJ(*shape, name, true).Ok());
         }},
        {"doc.XML", 7, SCTYPE_CYLINDER, 9, 129,
         [&](const fs::path& f) {
             CSInit(*shape, SCTYPE_CYLINDER, 9, 129);
             ASSERT_TRUE(CSSaveToXML(*shape, ToQString(f)).Ok());
         }},
        {"lathe.txt", 1, SCTYPE_SPHERE, 65, 17,
         [](const fs::path& f) {
             std::string text = "--TORVEL DATA V3\n";
             for (int k = 0; k < 17; ++k) text += std::to_string(32 + k) + "\t" + std::to_string(100 + k) + "\n";
             WriteFileText(f, text + "--END OF TORVEL DATA V3\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = dir / c.Name;
        c.Write(file);
        MakeTorus(CS);
        frm->Ed.UpdateAll();
        auto before = std::make_unique<TCS>(CS);

        Open(file, c.FilterIndex);
        EXPECT_EQ(CS.ScType, c.Type);
        EXPECT_EQ(CS.CPMaxI, c.MaxI);
        EXPECT_EQ(CS.CPMaxJ, c.MaxJ);
        EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), QStringLiteral("Sculpted Prim:") + c.Name);
        EXPECT_EQ(Settings.SclpFile, file.string());
        EXPECT_EQ(TxCtrlBmp.size(), QSize(16 * (c.MaxI - 1), 16 * (c.MaxJ - 1)));

        // Undo returns to the shape before the load, Redo to the loaded one.
        auto loaded = std::make_unique<TCS>(CS);
        ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
        UBufUndo(frm->Ed.UBuf, CS);
        EXPECT_EQ(GridDistance(CS, *before), 0);
        UBufRedo(frm->Ed.UBuf, CS);
        EXPECT_EQ(GridDistance(CS, *loaded), 0);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(FileCommands, SculptMapsFromAnotherProgramOpen) {
    const fs::path folder = fs::path(QUORIN_TESTDATA_DIR) / "sculptmaps";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) GTEST_SKIP() << "needs " << folder;
    const auto sphere = DefaultSphere();
    int opened = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Open(entry.path());
        ++opened;
        // A 512 x 512 or 256 x 256 picture is a map of 32 x 32 cells.
        EXPECT_EQ(CS.CPMaxI, 33);
        EXPECT_EQ(CS.CPMaxJ, 33);
        EXPECT_GT(GridDistance(CS, *sphere), 0.01) << "read as the fallback sphere";
        EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:" + Q(entry.path().filename()));
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j)
                for (double v : CS.CP[i][j]) ASSERT_TRUE(std::isfinite(v) && std::abs(v) <= 1);
    }
    EXPECT_GE(opened, 10);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// A shape file that cannot be read is reported with its name (and the
// reader's reason where it gives one) and changes nothing: shape, texture,
// status bar and undo ring stay as they were.
TEST_F(FileCommands, ACorruptFileIsReportedAndLeavesTheDefaultOrThePreviousShape) {
    const fs::path images = fs::path(QUORIN_TESTDATA_DIR) / "images";
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Write;
        bool KeepsShape;  // nothing changes, the status bar included
        QString Message;  // the start of the one message shown
        const char* Why;  // a part of the reason given
        bool Normalised;  // the reader's fallback sphere went through CSOptimize
        bool NeedsTestData = false;
    };
    const auto text = [](std::string Content) { return [Content](const fs::path& f) { WriteFileText(f, Content); }; };
    const auto cannot = [](const char* Name) {
        return QStringLiteral("\"") + Name + QStringLiteral("\" can't be opened as Sculpted Prim.\n");
    };
    const Case cases[] = {
        {"broken.xml", text("<document><object>\n</vertex></document>"), true, cannot("broken.xml"),
         "XML Read Error: Start-end tags mismatch", false},
        {"bad.obj", text("v 1 2\nf 7 8 9\n"), true, "\"bad.obj\" can't be opened as Sculpted Prim.", "", false},
        {"noise.png", text(std::string(300, '\x7f')), true, cannot("noise.png"), "noise.png", false},
        {"cut.tga",
         [](const fs::path& f) {
             auto s = DefaultSphere();
             QString name = Q(f);
             ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *s, name).Ok());
             fs::resize_file(f, fs::file_size(f) / 2);
         },
         true, cannot("cut.tga"), "too short", false},
        {"wrong-size.tga", [&](const fs::path& f) { fs::copy_file(images / "200x32_rgb_bl_raw.tga", f); }, true,
         cannot("wrong-size.tga"), "200 x 32 pixels is not a sculpt map", false, true},
        {"truncated.tga", [&](const fs::path& f) { fs::copy_file(images / "cross_scan_line_truncated.tga", f); }, true,
         cannot("truncated.tga"), "", false, true},
        {"empty.txt", text("no lathe block here\n"), true, cannot("empty.txt"), "no lathe profile", false},
        {"short.txt", text("--TORVEL DATA V3\n1\t2\n--END OF TORVEL DATA V3\n"), true, cannot("short.txt"), "1 lines",
         false},
    };
    std::error_code ec;
    const bool haveTestData = fs::is_directory(images, ec);
    const auto sphere = DefaultSphere();
    auto normalisedSphere = DefaultSphere();
    CSOptimize(*normalisedSphere);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.NeedsTestData && !haveTestData) continue;
        const fs::path file = dir / c.Name;
        c.Write(file);
        // A 65 x 17 shape: a fallback to the 33 x 33 sphere would also resize the texture.
        frm->Ed.StInit(SCTYPE_TORUS, 65, 17);
        frm->Ed.UpdateAll();
        TxBmp.fill(0xFF336699u);
        Errors.clear();
        auto before = std::make_unique<TCS>(CS);
        const int32_t state = frm->Ed.UBuf.p0;
        const QString status = frm->Status.StatusbarLabel2->toolTip();
        const QImage texture = TxBmp.copy();
        const std::string last = Settings.SclpFile;

        Open(file);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(c.Message)) << Errors[0].toStdString();
        EXPECT_TRUE(Errors[0].contains(QLatin1String(c.Why))) << Errors[0].toStdString();
        // Never a half-read shape: the previous one or the default sphere.
        EXPECT_EQ(GridDistance(CS, c.KeepsShape ? *before : c.Normalised ? *normalisedSphere : *sphere), 0);
        if (c.KeepsShape) {
            EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), status);
            EXPECT_EQ(frm->Ed.UBuf.p0, state) << "nothing was opened, so no undo state";
            EXPECT_EQ(Settings.SclpFile, last);
            EXPECT_EQ(TxBmp, texture);
            EXPECT_EQ(TxWidth, 16 * (CS.CPMaxI - 1));
        } else {
            EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), QStringLiteral("Sculpted Prim:") + c.Name);
            UBufUndo(frm->Ed.UBuf, CS);
            EXPECT_EQ(GridDistance(CS, *before), 0);
        }
    }
}

TEST_F(FileCommands, EachFormatSavesAndOpensAgain) {
    struct Case {
        int Format;
        const char* Typed;  // the name typed in the save dialog
        const char* Last;   // the last shape file afterwards
        std::vector<const char*> Files;
        double Tolerance;  // of the reopened points; < 0: the format has no reader
    };
    const Case cases[] = {
        {1, "map.obj", "map.tga", {"map.tga"}, 0.5 / 128 + 1e-9},
        {2, "tri", "tri.obj", {"tri.obj", "tri.mtl", "tri.png"}, 1.5 / 128},
        {3, "quad.xml", "quad.obj", {"quad.obj", "quad.mtl", "quad.png"}, 1.5 / 128},
        {4, "doc.tga", "doc.xml", {"doc.xml"}, 1.5 / 128},
        {5,
         "scene.dae",
         "scene.dae",
         {"scene-tx.png", "scene-lowest.dae", "scene-low.dae", "scene-medium.dae", "scene-high.dae",
          "scene-phisics.dae"},
         -1},
    };
    // Maps keep the shape's own scale, so the reopened points can be compared.
    Settings.AutoMaximize = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Last);
        MakeTorus(CS);
        frm->Ed.UpdateAll();
        auto original = std::make_unique<TCS>(CS);
        SaveAs(c.Format, dir / c.Typed);
        for (const char* f : c.Files) EXPECT_TRUE(fs::exists(dir / f)) << f;
        EXPECT_EQ(frm->Ed.StType, c.Format);
        EXPECT_EQ(Settings.FilterIndex, c.Format);
        EXPECT_EQ(Settings.SclpFile, (dir / c.Last).string());
        EXPECT_TRUE(frm->Menus.AFileSaveLast->isVisible());
        EXPECT_EQ(frm->Menus.AFileSaveLast->text(), QStringLiteral("Save \"%1\"").arg(c.Last));
        if (c.Tolerance < 0) continue;

        CSInit(CS, SCTYPE_PLANE, 9, 129);
        Open(dir / c.Last);
        EXPECT_EQ(CS.ScType, SCTYPE_TORUS);
        EXPECT_LE(GridDistance(CS, *original), c.Tolerance);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_TRUE(dialogs.Warnings.empty());
}

TEST_F(FileCommands, TheSaveDialogStartsFromTheLastFileAndTheStoredFormat) {
    Settings.SclpFile = (dir / "earlier.shape.tga").string();
    Settings.FilterIndex = 4;
    int chooserIndex = 0;
    dialogs.Chooser = [&](TFMXFileFormatDlg& Dlg) {
        chooserIndex = Dlg.ComboBox1.ItemIndex + 1;
        return true;
    };
    dialogs.Save = [&](TSaveDlg& Dlg) {
        Saved.push_back(Dlg);
        return false;
    };
    frm->Menus.AFileSave->trigger();
    ASSERT_EQ(Saved.size(), 1u);
    EXPECT_EQ(Saved[0].Title, "Save Sclpted Prims");
    EXPECT_EQ(Saved[0].Filter, SaveFilter);
    EXPECT_EQ(Saved[0].FilterIndex, 4);
    EXPECT_EQ(Saved[0].FileName, Q(dir / "earlier.shape"));
    EXPECT_EQ(chooserIndex, 4);
    // Cancelled: nothing written, nothing remembered.
    EXPECT_EQ(frm->Ed.StType, -1);
    EXPECT_FALSE(frm->Menus.AFileSaveLast->isVisible());
    EXPECT_EQ(Settings.SclpFile, (dir / "earlier.shape.tga").string());
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("earlier"), std::string::npos);
}

TEST_F(FileCommands, AStoredFormatOutsideTheFilterSavesATGAMap) {
    struct Case {
        int Stored;
        bool PickNothing;  // the chooser confirmed with no item selected
    };
    for (const Case c : {Case{0, false}, Case{6, false}, Case{-2, false}, Case{2, true}}) {
        SCOPED_TRACE(c.Stored);
        Settings.FilterIndex = c.Stored;
        int shownIndex = -2;
        dialogs.Chooser = [&](TFMXFileFormatDlg& Dlg) {
            shownIndex = Dlg.ComboBox1.ItemIndex;
            if (c.PickNothing) Dlg.ComboBox1.ItemIndex = -1;
            return true;
        };
        const fs::path name = dir / ("stored" + std::to_string(c.Stored));
        dialogs.Save = [&](TSaveDlg& Dlg) {
            Dlg.FileName = Q(name);
            return true;
        };
        frm->Menus.AFileSave->trigger();
        if (!c.PickNothing) {
            EXPECT_EQ(shownIndex, 0) << "the chooser opens at the TGA map";
        }
        EXPECT_TRUE(fs::exists(fs::path(name.string() + ".tga")));
        EXPECT_EQ(frm->Ed.StType, 1);
        EXPECT_EQ(Settings.FilterIndex, 1);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(FileCommands, TheRealChooserPicksTheFormat) {
    IODialogs = &ShellIODialogs;
    SaveFileDlg = [&](QWidget*, TSaveDlg& Dlg) {
        Dlg.FileName = Q(dir / "picked");
        return true;
    };
    Settings.FilterIndex = 2;
    WhenShown(*chooser, [&] {
        EXPECT_EQ(chooser->ComboBox1->currentIndex(), 1);
        chooser->ComboBox1->setCurrentIndex(3);
        chooser->BOK->click();
    });
    frm->Menus.AFileSave->trigger();
    EXPECT_TRUE(fs::exists(dir / "picked.xml"));
    EXPECT_EQ(Settings.FilterIndex, 4);
}

TEST_F(FileCommands, SaveLastWritesTheLastFileInTheLastFormat) {
    // Ctrl+S does nothing before the first save.
    frm->Menus.AFileSaveLast->trigger();
    EXPECT_FALSE(fs::exists(dir / "shape.tga"));

    SaveAs(1, dir / "shape.obj");
    ASSERT_TRUE(fs::exists(dir / "shape.tga"));
    EXPECT_FALSE(fs::exists(dir / "shape.obj"));
    const std::string first = ReadFileText(dir / "shape.tga");

    CSInit(CS, SCTYPE_TORUS, 33, 33);
    frm->Ed.UpdateAll();
    dialogs.Yes = true;
    frm->Menus.AFileSaveLast->trigger();
    EXPECT_EQ(dialogs.Questions, std::vector<QString>({"shape.tga already exists.\r\nDo you want to replace it?"}));
    EXPECT_NE(ReadFileText(dir / "shape.tga"), first);
    EXPECT_EQ(Settings.SclpFile, (dir / "shape.tga").string());
    EXPECT_EQ(dialogs.Choosers, 1) << "Save Last shows no dialog";
    EXPECT_EQ(dialogs.Saves, 1);
}

TEST_F(FileCommands, OverwriteOnAsksAndOffPicksAFreeName) {
    WriteFileText(dir / "keep.xml", "old");
    Settings.FileOverWrite = true;
    dialogs.Yes = false;
    SaveAs(4, dir / "keep.xml");
    EXPECT_EQ(dialogs.Questions, std::vector<QString>({"keep.xml already exists.\r\nDo you want to replace it?"}));
    EXPECT_EQ(ReadFileText(dir / "keep.xml"), "old");
    // A declined question still makes the name the last shape file.
    EXPECT_EQ(Settings.SclpFile, (dir / "keep.xml").string());
    EXPECT_TRUE(frm->Menus.AFileSaveLast->isVisible());

    dialogs.Yes = true;
    frm->Menus.AFileSaveLast->trigger();
    EXPECT_NE(ReadFileText(dir / "keep.xml"), "old");

    Settings.FileOverWrite = false;
    dialogs.Questions.clear();
    WriteFileText(dir / "map.tga", "old");
    SaveAs(1, dir / "map");
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_EQ(ReadFileText(dir / "map.tga"), "old");
    EXPECT_TRUE(fs::exists(dir / "map_001.tga"));
    EXPECT_EQ(dialogs.Warnings, std::vector<QString>({"File name was renamed to \"map_001.tga\"."}));
    EXPECT_EQ(Settings.SclpFile, (dir / "map_001.tga").string());
    EXPECT_TRUE(FileNameNewMsg.isEmpty());

    // The XML document keeps the user's file too.
    dialogs.Warnings.clear();
    WriteFileText(dir / "doc.xml", "old");
    SaveAs(4, dir / "doc.xml");
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_EQ(ReadFileText(dir / "doc.xml"), "old");
    EXPECT_TRUE(fs::exists(dir / "doc_001.xml"));
    EXPECT_EQ(dialogs.Warnings, std::vector<QString>({"File name was renamed to \"doc_001.xml\"."}));
    EXPECT_EQ(Settings.SclpFile, (dir / "doc_001.xml").string());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// The real chooser and save dialog: the save dialog opens on the format just
// picked, not the one used last, and saving over a file asks once, with the
// editor's question that follows the overwrite setting.
TEST_F(FileCommands, TheSaveDialogShowsThePickedFormatAndOnlyTheEditorAsks) {
    IODialogs = &ShellIODialogs;
    SaveFileDlg = PlatformSaveFileDlg;
    const QString folder = Q(dir.Path());
    for (const bool overwrite : {true, false}) {
        SCOPED_TRACE(overwrite);
        Settings.FileOverWrite = overwrite;
        Settings.FilterIndex = 1;
        WriteFileText(dir / "taken.xml", "old");
        Questions.clear();
        Answer = true;
        WhenShown(*chooser, [&] {
            chooser->ComboBox1->setCurrentIndex(3);
            chooser->BOK->click();
        });
        QString filterShown;
        // The save dialog comes after the chooser.
        WhenModal<QFileDialog>(
            [&](QFileDialog& d) {
                filterShown = d.selectedNameFilter();
                // Accepting with the dialog's own question on would wait for an answer.
                ASSERT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
                d.selectFile(folder + "/taken.xml");
                static_cast<QDialog&>(d).accept();
            },
            200);
        frm->Menus.AFileSave->trigger();
        EXPECT_EQ(filterShown, "XML File (*.xml)");
        EXPECT_EQ(Settings.FilterIndex, 4);
        if (overwrite) {
            EXPECT_EQ(Questions, QStringList({"taken.xml already exists.\r\nDo you want to replace it?"}));
            EXPECT_NE(ReadFileText(dir / "taken.xml"), "old");
        } else {
            EXPECT_TRUE(Questions.isEmpty());
            EXPECT_EQ(ReadFileText(dir / "taken.xml"), "old");
            EXPECT_TRUE(fs::exists(dir / "taken_001.xml"));
        }
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// The question before a save names the files that save would replace, all in
// one question, and never a file it does not write: a COLLADA save under the
// name of the picture it was opened from writes documents and a texture of
// other names, a shape of two sculpt maps writes numbered maps and their list.
// Save Last asks the same, also after File > New; No writes nothing.
TEST_F(FileCommands, TheQuestionNamesExactlyTheFilesTheSaveReplaces) {
    const auto question = [](std::initializer_list<const char*> Names) {
        QString text;
        for (const char* n : Names) text += QLatin1String(n) + QStringLiteral(" already exists.\r\n");
        return text + (Names.size() == 1 ? "Do you want to replace it?" : "Do you want to replace them?");
    };
    struct Case {
        int Format;
        const char* Typed;  // an existing file this save does not write
        int MaxI, MaxJ;
        std::vector<const char*> Files;  // what the save writes
    };
    const Case cases[] = {
        {5,
         "mushroom.png",
         33,
         33,
         {"mushroom-tx.png", "mushroom-lowest.dae", "mushroom-low.dae", "mushroom-medium.dae", "mushroom-high.dae",
          "mushroom-phisics.dae"}},
        {1, "split.tga", 33, 65, {"split-01.tga", "split-02.tga", "split.txt"}},
        {2, "tri.xml", 17, 17, {"tri.png", "tri.mtl", "tri.obj"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        CSInit(CS, SCTYPE_TORUS, c.MaxI, c.MaxJ);
        frm->Ed.UpdateAll();
        WriteFileText(dir / c.Typed, "not written");
        dialogs.Questions.clear();
        SaveAs(c.Format, dir / c.Typed);
        EXPECT_TRUE(dialogs.Questions.empty()) << dialogs.Questions.front().toStdString();
        EXPECT_EQ(ReadFileText(dir / c.Typed), "not written");
        for (const char* f : c.Files) ASSERT_TRUE(fs::exists(dir / f)) << f;

        // Every file exists now: Save Last asks about all of them at once.
        QString all;
        for (const char* f : c.Files) all += QLatin1String(f) + QStringLiteral(" already exists.\r\n");
        all += QStringLiteral("Do you want to replace them?");
        for (const bool afterNew : {false, true}) {
            if (afterNew) frm->Ed.ShapeNew(SCTYPE_TORUS, c.MaxI, c.MaxJ);
            for (const bool yes : {false, true}) {
                SCOPED_TRACE(testing::Message() << "after New " << afterNew << ", answered " << yes);
                for (const char* f : c.Files) WriteFileText(dir / f, "old");
                dialogs.Questions.clear();
                dialogs.Yes = yes;
                if (c.Format == 5) WhenShown(*collada, [this] { collada->ButtonOK->click(); });
                frm->Menus.AFileSaveLast->trigger();
                EXPECT_EQ(dialogs.Questions, std::vector<QString>{all});
                for (const char* f : c.Files) EXPECT_EQ(ReadFileText(dir / f) != "old", yes) << f;
                EXPECT_EQ(ReadFileText(dir / c.Typed), "not written");
            }
        }
    }
    // One file of a set taken: the question names that one alone.
    fs::remove(dir / "tri.mtl");
    fs::remove(dir / "tri.obj");
    WriteFileText(dir / "tri.png", "old");
    dialogs.Questions.clear();
    dialogs.Yes = false;
    SaveAs(3, dir / "tri.obj");
    EXPECT_EQ(dialogs.Questions, std::vector<QString>{question({"tri.png"})});
    EXPECT_FALSE(fs::exists(dir / "tri.obj")) << "a declined question writes none of the set";
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// What one save leaves behind, as one line: every file of the folder with a
// digest of its bytes ("old" for a file the save left alone; the COLLADA
// documents' creation times are left out), the questions asked, the notices
// shown and the name Save Last will use.
std::string SaveOutcome(const fs::path& Folder, const std::vector<QString>& Questions,
                        const std::vector<QString>& Warnings) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) {
        std::string bytes = ReadFileText(Folder / n);
        for (const char* tag : {"<created>", "<modified>"})
            for (size_t at = bytes.find(tag); at != std::string::npos; at = bytes.find(tag, at + 1))
                bytes.erase(at, bytes.find('\n', at) - at);
        // A PNG is pinned by its pixels: its encoder may pack them differently.
        QByteArray content = QByteArray::fromStdString(bytes);
        if (n.ends_with(".png") && bytes != "old") {
            const QImage picture = QImage::fromData(content, "PNG").convertToFormat(QImage::Format_ARGB32);
            content = QByteArray::number(picture.width()) + 'x' + QByteArray::number(picture.height());
            for (int y = 0; y < picture.height(); ++y)
                content.append(reinterpret_cast<const char*>(picture.constScanLine(y)), picture.width() * 4);
        }
        const QByteArray digest = QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().left(8);
        out += n + '=' + (bytes == "old" ? std::string("old") : digest.toStdString()) + ' ';
    }
    for (const QString& q : Questions) out += "asked[" + q.toStdString() + "] ";
    for (const QString& w : Warnings) out += "told[" + w.toStdString() + "] ";
    return out + "last=" + fs::path(Settings.SclpFile).filename().string();
}

// Every save format under each naming setting, with and without taken names,
// and the COLLADA and sculpt-map options that change which files a save
// writes: the names, the bytes, the question, the notices and the last file
// are pinned as they are.
TEST_F(FileCommands, EverySettingWritesTheSameNamesAndBytes) {
    struct Case {
        const char* Label;
        int Format;
        bool OverWrite, Yes;
        int MaxI, MaxJ;
        const char* Typed;
        std::vector<const char*> Taken;
        bool Horizontal = true, ListText = true, LOD = true, OBJ2 = false, Physics = true;
        int TgaSize = 64;
        const char* Outcome = "";
    };
    const Case cases[] = {
        {.Label = "map, on, free",
         .Format = 1,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 33,
         .MaxJ = 33,
         .Typed = "m.obj",
         .Taken = {},
         .Outcome = "m.tga=c7235fc3 last=m.tga"},
        {.Label = "map, on, taken, yes",
         .Format = 1,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 33,
         .Typed = "m",
         .Taken = {"m.tga"},
         .TgaSize = 256,
         .Outcome = "m.tga=5af12172 asked[m.tga already exists.\r\nDo you want to replace it?] last=m.tga"},
        {.Label = "map, on, taken, no",
         .Format = 1,
         .OverWrite = true,
         .Yes = false,
         .MaxI = 33,
         .MaxJ = 33,
         .Typed = "m.tga",
         .Taken = {"m.tga"},
         .Outcome = "m.tga=old asked[m.tga already exists.\r\nDo you want to replace it?] last=m.tga"},
        {.Label = "map, off, taken twice",
         .Format = 1,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 33,
         .MaxJ = 33,
         .Typed = "m",
         .Taken = {"m.tga", "m_001.tga"},
         .Outcome =
             "m.tga=old m_001.tga=old m_002.tga=c7235fc3 told[File name was renamed to \"m_002.tga\".] last=m_002.tga"},
        {.Label = "map, off, numbered",
         .Format = 1,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 9,
         .MaxJ = 9,
         .Typed = "m_004.png",
         .Taken = {"m_004.tga"},
         .TgaSize = 512,
         .Outcome = "m_004.tga=old m_005.tga=53ea7732 told[File name was renamed to \"m_005.tga\".] last=m_005.tga"},
        {.Label = "split across, off, taken",
         .Format = 1,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 33,
         .MaxJ = 65,
         .Typed = "s",
         .Taken = {"s-01.tga", "s.txt", "s.tga"},
         .Outcome =
             "s-01.tga=old s-01_001.tga=de5fb8b9 s-02.tga=60decdb3 s.tga=old s.txt=old s_001.txt=6f00d339 told[File "
             "name was renamed to \"s-01_001.tga\".\r\nFile name was renamed to \"s_001.txt\".] last=s.tga"},
        {.Label = "split along, off, no list",
         .Format = 1,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 65,
         .MaxJ = 33,
         .Typed = "s.v2",
         .Taken = {"s.v2-02.tga"},
         .Horizontal = false,
         .ListText = false,
         .TgaSize = 128,
         .Outcome = "s.v2-01.tga=5768f7c3 s.v2-02.tga=old s.v2-02_001.tga=7d254cd6 told[File name was renamed to "
                    "\"s.v2-02_001.tga\".] last=s.v2.tga"},
        {.Label = "split of three, on, taken, yes",
         .Format = 1,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 97,
         .MaxJ = 33,
         .Typed = "s",
         .Taken = {"s-02.tga", "s.txt"},
         .Horizontal = false,
         .Outcome = "s-01.tga=286b60da s-02.tga=e1638c03 s-03.tga=aa1afb4b s.txt=791b0721 asked[s-02.tga already "
                    "exists.\r\ns.txt already exists.\r\nDo you want to replace them?] last=s.tga"},
        {.Label = "split across, on, taken, no",
         .Format = 1,
         .OverWrite = true,
         .Yes = false,
         .MaxI = 33,
         .MaxJ = 129,
         .Typed = "s",
         .Taken = {"s-04.tga"},
         .Outcome = "s-04.tga=old asked[s-04.tga already exists.\r\nDo you want to replace it?] last=s.tga"},
        {.Label = "triangles, off, taken",
         .Format = 2,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 17,
         .Typed = "o.xml",
         .Taken = {"o.png", "o.obj", "o_001.obj"},
         .Outcome = "o.mtl=7bc116c4 o.obj=old o.png=old o_001.obj=old o_001.png=3f299541 o_002.obj=328f1c5e told[File "
                    "name was renamed to \"o_001.png\".\r\nFile name was renamed to \"o_002.obj\".] last=o_002.obj"},
        {.Label = "quadrangles, on, taken, yes",
         .Format = 3,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 33,
         .Typed = "o",
         .Taken = {"o.png", "o.mtl", "o.obj"},
         .Outcome = "o.mtl=5f8f3df6 o.obj=6d74c113 o.png=8d0005cd asked[o.png already exists.\r\no.mtl already "
                    "exists.\r\no.obj already exists.\r\nDo you want to replace them?] last=o.obj"},
        {.Label = "quadrangles, on, taken, no",
         .Format = 3,
         .OverWrite = true,
         .Yes = false,
         .MaxI = 17,
         .MaxJ = 33,
         .Typed = "o",
         .Taken = {"o.mtl"},
         .Outcome = "o.mtl=old asked[o.mtl already exists.\r\nDo you want to replace it?] last=o.obj"},
        {.Label = "quadrangles, off, numbered",
         .Format = 3,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 9,
         .MaxJ = 17,
         .Typed = "o_002",
         .Taken = {"o_002.mtl", "o_003.mtl"},
         .Outcome = "o_002.mtl=old o_002.obj=a4e38a88 o_002.png=a001f95c o_003.mtl=old o_004.mtl=afd4a315 told[File "
                    "name was renamed to \"o_004.mtl\".] last=o_002.obj"},
        {.Label = "document, on, free",
         .Format = 4,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 33,
         .MaxJ = 33,
         .Typed = "d.tga",
         .Taken = {},
         .Outcome = "d.xml=81c61f41 last=d.xml"},
        {.Label = "document, off, taken",
         .Format = 4,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 33,
         .MaxJ = 17,
         .Typed = "d",
         .Taken = {"d.xml"},
         .Outcome = "d.xml=old d_001.xml=0d70b687 told[File name was renamed to \"d_001.xml\".] last=d_001.xml"},
        {.Label = "collada, on, free",
         .Format = 5,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 17,
         .Typed = "c.png",
         .Taken = {"c.png"},
         .Outcome = "c-high.dae=5c07838c c-low.dae=432144bd c-lowest.dae=e9fc80a6 c-medium.dae=81a2d9ff "
                    "c-phisics.dae=b588ae78 c-tx.png=3f299541 c.png=old last=c.dae"},
        {.Label = "collada, on, taken, no",
         .Format = 5,
         .OverWrite = true,
         .Yes = false,
         .MaxI = 17,
         .MaxJ = 17,
         .Typed = "c",
         .Taken = {"c-tx.png", "c-high.dae", "c.dae"},
         .OBJ2 = true,
         .Outcome = "c-high.dae=old c-tx.png=old c.dae=old asked[c-tx.png already exists.\r\nc-high.dae already "
                    "exists.\r\nDo you want to replace them?] last=c.dae"},
        {.Label = "collada, on, every option, taken, yes",
         .Format = 5,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 17,
         .Typed = "c.dae",
         .Taken = {"c-tx.png", "c-Collada.mtl", "c-phisics.dae"},
         .OBJ2 = true,
         .Outcome = "c-Collada.mtl=fe5ddfe6 c-Collada.obj=c121d9b2 c-high.dae=5c07838c c-low.dae=432144bd "
                    "c-lowest.dae=e9fc80a6 c-medium.dae=81a2d9ff c-phisics.dae=b588ae78 c-tx.png=3f299541 "
                    "asked[c-tx.png already exists.\r\nc-Collada.mtl already exists.\r\nc-phisics.dae already "
                    "exists.\r\nDo you want to replace them?] last=c.dae"},
        {.Label = "collada, on, no level, no box",
         .Format = 5,
         .OverWrite = true,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 17,
         .Typed = "c",
         .Taken = {"c.dae"},
         .LOD = false,
         .Physics = false,
         .Outcome =
             "c-tx.png=3f299541 c.dae=5c07838c asked[c.dae already exists.\r\nDo you want to replace it?] last=c.dae"},
        {.Label = "collada, off, the document name taken",
         .Format = 5,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 17,
         .Typed = "c",
         .Taken = {"c.dae", "c_001-low.dae"},
         .OBJ2 = true,
         .Outcome = "c.dae=old c_001-Collada.mtl=4fd0e4f2 c_001-Collada.obj=2c930584 c_001-high.dae=40d16429 "
                    "c_001-low.dae=old c_001-low_001.dae=026d635d c_001-lowest.dae=8fc538b1 c_001-medium.dae=eca7398a "
                    "c_001-phisics.dae=5b304226 c_001-tx.png=3f299541 told[File name was renamed to "
                    "\"c_001.dae\".\r\nFile name was renamed to \"c_001-low_001.dae\".] last=c_001.dae"},
        {.Label = "collada, off, texture and companion taken",
         .Format = 5,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 17,
         .MaxJ = 33,
         .Typed = "c.v1.dae",
         .Taken = {"c.v1-tx.png", "c.v1-Collada.obj", "c.v1-Collada_001.mtl", "c.v1-phisics.dae"},
         .LOD = false,
         .OBJ2 = true,
         .Outcome = "c.v1-Collada.obj=old c.v1-Collada_001.mtl=old c.v1-Collada_001.obj=9024c468 "
                    "c.v1-Collada_002.mtl=314efdc9 "
                    "c.v1-phisics.dae=old c.v1-phisics_001.dae=b0cb64f2 c.v1-tx.png=old c.v1-tx_001.png=8d0005cd "
                    "c.v1.dae=356e0d19 told[File name was renamed to \"c.v1-tx_001.png\".\r\nFile name was renamed to "
                    "\"c.v1-Collada_001.obj\".\r\nFile name was renamed to \"c.v1-Collada_002.mtl\".\r\nFile name was "
                    "renamed to \"c.v1-phisics_001.dae\".] last=c.v1.dae"},
        {.Label = "collada, off, one document, free",
         .Format = 5,
         .OverWrite = false,
         .Yes = true,
         .MaxI = 9,
         .MaxJ = 9,
         .Typed = "c-tx",
         .Taken = {},
         .LOD = false,
         .Physics = false,
         .Outcome = "c-tx.dae=5b4d7ab1 c-tx.png=d7edc891 last=c-tx.dae"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        TempDir folder;
        for (const char* t : c.Taken) WriteFileText(folder / t, "old");
        Settings.FileOverWrite = c.OverWrite;
        Settings.DividedHorizontal = c.Horizontal;
        Settings.OutputTextNUVET = c.ListText;
        Settings.SaveLOD = c.LOD;
        Settings.SaveOBJ2 = c.OBJ2;
        Settings.SaveCubePhisics = c.Physics;
        Settings.TgaSize = c.TgaSize;
        CSInit(CS, SCTYPE_TORUS, c.MaxI, c.MaxJ);
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) {
                TDbl3D& p = CS.CP[i][j];
                p = {p[0], 0.75 * p[1], 0.5 * p[2] + 0.125 * p[0]};
            }
        frm->Ed.UpdateAll();
        dialogs.Questions.clear();
        dialogs.Warnings.clear();
        dialogs.Yes = c.Yes;
        SaveAs(c.Format, folder / c.Typed);
        EXPECT_EQ(SaveOutcome(folder.Path(), dialogs.Questions, dialogs.Warnings), c.Outcome);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// An OBJ the editor writes opens again with the texture written beside it,
// whatever its name: blanks in the name and in the folder (also two in a
// row), a non-ASCII letter, a comma, words of a texture line's options, a
// leading blank, a tab; from both OBJ saves and from the OBJ a COLLADA export
// writes beside its documents. A name that begins with "-" or a blank is written
// after "./", so that other tools take it for neither an option nor a blank.
TEST_F(FileCommands, AnOBJOpensWithTheTextureSavedBesideItWhateverItsName) {
    struct Road {
        int Format;
        const char *Obj, *Texture, *Mtl;  // put after the typed name
    };
    const Road roads[] = {
        {2, ".obj", ".png", ".mtl"}, {3, ".obj", ".png", ".mtl"}, {5, "-Collada.obj", "-tx.png", "-Collada.mtl"}};
    const std::pair<const char*, const char*> names[] = {
        {"files", "vase"},    {"my files", "vase two"}, {"two  blanks", "vase  two"}, {"f\xC3\xBCr", "\xC3\x96lvase"},
        {"bowls", "bowl, 2"}, {"options", "-bm y"},     {"options", "-clamp on z"},   {"lead", " lead"},
        {"tabs", "a\tb"}};
    Settings.SaveOBJ2 = true;
    unsigned stroke = 0;
    for (const Road& r : roads)
        for (const auto& [folderName, name] : names) {
            SCOPED_TRACE(testing::Message() << r.Format << ": " << folderName << "/" << name);
            const fs::path folder = dir / std::to_string(r.Format) / folderName;
            fs::create_directories(folder);
            frm->Ed.TxInit(true);
            ++stroke;
            TxBmp.setPixel(int(3 * stroke), int(5 * stroke), 0xFF102030u + stroke);
            const QImage painted = TxBmp.convertToFormat(QImage::Format_ARGB32);
            SaveAs(r.Format, folder / name);
            const std::string ref = std::string(name[0] == '-' || name[0] == ' ' ? "./" : "") + name;
            EXPECT_NE(ReadFileText(folder / (std::string(name) + r.Obj)).find("\nmtllib " + ref + r.Mtl + "\n"),
                      std::string::npos);
            EXPECT_NE(ReadFileText(folder / (std::string(name) + r.Mtl)).find("\nmap_Kd " + ref + r.Texture + "\n"),
                      std::string::npos);

            frm->Ed.TxInit(true);
            Open(folder / (std::string(name) + r.Obj));
            EXPECT_EQ(TxBmp.convertToFormat(QImage::Format_ARGB32), painted);
            EXPECT_EQ(frm->Status.StatusbarLabel3->toolTip(),
                      QStringLiteral("Texture:") + QString::fromUtf8(name) + QLatin1String(r.Texture));
        }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// An OBJ whose texture or material file is gone still opens, with the grid
// texture, and a message names the missing file, so that no one saves over a
// texture without knowing that it was not loaded.
TEST_F(FileCommands, AnOBJWhoseTextureIsGoneOpensWithTheGridTextureAndNamesTheFile) {
    const fs::path folder = dir / "my files";
    fs::create_directories(folder);
    SaveAs(3, folder / "vase two");
    const std::pair<const char*, const char*> gone[] = {{"vase two.png", "Texture"}, {"vase two.mtl", "Material File"}};
    for (const auto& [file, role] : gone) {
        SCOPED_TRACE(file);
        fs::remove(folder / file);
        Errors.clear();
        Open(folder / "vase two.obj");
        EXPECT_EQ(Errors, QStringList(QStringLiteral("\"%1\" can't be loaded as %2.\n\"%3\" can't be found; the grid "
                                                     "texture is shown instead.")
                                          .arg(QString::fromUtf8(file), QString::fromUtf8(role), Q(folder / file))));
        EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:vase two.obj");
        EXPECT_EQ(frm->Status.StatusbarLabel3->toolTip(), "Texture:Initial Data");
        EXPECT_EQ(CS.ScType, SCTYPE_TORUS);
    }
}

// A name with a dot inside is the name written: every file a save writes from
// it keeps the whole name, the question names exactly those files, and the
// last file is the one written. A known extension is still replaced, so is a
// dot that ends the name, and a name without a dot gives the files it always gave.
TEST_F(FileCommands, ANameWithADotInsideIsKeptByEveryFileASaveWrites) {
    enum TRoad { FileSave, TextureSave, DividedSave };
    struct Case {
        TRoad Road;
        int Format;  // the save format, or the texture filter (1: PNG)
        const char* Typed;
        std::vector<const char*> Files;  // what the save writes, in the order the question names them
        const char* Last;                // the last shape or texture file afterwards, or null
        const char* Document = nullptr;  // a COLLADA document, and the texture it must name
        const char* Reference = nullptr;
    };
    const std::vector<const char*> final2 = {
        "v1.2 final-tx.png",   "v1.2 final-lowest.dae",  "v1.2 final-low.dae",     "v1.2 final-medium.dae",
        "v1.2 final-high.dae", "v1.2 final-Collada.mtl", "v1.2 final-Collada.obj", "v1.2 final-phisics.dae"};
    const std::vector<const char*> final3 = {
        "v1.3 final-tx.png",   "v1.3 final-lowest.dae",  "v1.3 final-low.dae",     "v1.3 final-medium.dae",
        "v1.3 final-high.dae", "v1.3 final-Collada.mtl", "v1.3 final-Collada.obj", "v1.3 final-phisics.dae"};
    const Case cases[] = {
        {FileSave, 4, "v1.2 final", {"v1.2 final.xml"}, "v1.2 final.xml"},
        {FileSave, 2, "v1.2 final", {"v1.2 final.png", "v1.2 final.mtl", "v1.2 final.obj"}, "v1.2 final.obj"},
        {FileSave, 1, "map 3.0 b", {"map 3.0 b-01.tga", "map 3.0 b-02.tga", "map 3.0 b.txt"}, "map 3.0 b.tga"},
        {FileSave, 5, "v1.2 final.dae", final2, "v1.2 final.dae", "v1.2 final-high.dae", "v1.2%20final-tx.png"},
        {FileSave, 5, "v1.3 final.dae", final3, "v1.3 final.dae", "v1.3 final-high.dae", "v1.3%20final-tx.png"},
        {TextureSave, 1, "wood 1.5 oak", {"wood 1.5 oak.png"}, "wood 1.5 oak.png"},
        {DividedSave, 1, "band 2.5 wide", {"band 2.5 wide-01.png", "band 2.5 wide-02.png"}, nullptr},
        {FileSave, 4, "shape.tga", {"shape.xml"}, "shape.xml"},
        {FileSave, 4, "draft.", {"draft.xml"}, "draft.xml"},
        {FileSave, 3, "plain", {"plain.png", "plain.mtl", "plain.obj"}, "plain.obj"},
    };
    const auto files = [this] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path())) names.insert(e.path().filename().string());
        return names;
    };
    const auto trigger = [this](const char* Command, const fs::path& Name, int Filter) {
        SaveFileDlg = [Name, Filter](QWidget*, TSaveDlg& Dlg) {
            Dlg.FileName = Q(Name);
            Dlg.FilterIndex = Filter;
            return true;
        };
        frm->Ed.ActionListUpdate();
        QAction* action = frm->Ed.Commands->Action(Command);
        ASSERT_TRUE(action->isEnabled()) << Command;
        action->trigger();
    };
    // A grid of two sculpt maps, so the maps and the texture bands are numbered.
    frm->Ed.ShapeNew(SCTYPE_CYLINDER, 33, 65);
    Settings.SaveOBJ2 = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        const std::set<std::string> before = files();
        dialogs.Questions.clear();
        dialogs.Yes = false;
        switch (c.Road) {
            case FileSave:
                SaveAs(c.Format, dir / c.Typed);
                break;
            case TextureSave:
                trigger("ATextureSave", dir / c.Typed, c.Format);
                break;
            case DividedSave:
                trigger("ATextureDivSave", dir / c.Typed, c.Format);
                break;
        }
        std::set<std::string> written;
        std::ranges::set_difference(files(), before, std::inserter(written, written.end()));
        EXPECT_EQ(written, std::set<std::string>(c.Files.begin(), c.Files.end()));
        EXPECT_TRUE(dialogs.Questions.empty()) << dialogs.Questions.front().toStdString();
        if (c.Document) {
            EXPECT_NE(ReadFileText(dir / c.Document).find(c.Reference), std::string::npos) << c.Document;
        }
        if (c.Road == DividedSave) continue;

        // Again, now that they exist: one question names exactly the files written.
        QString question;
        for (const char* f : c.Files) question += QLatin1String(f) + QStringLiteral(" already exists.\r\n");
        question += c.Files.size() == 1 ? "Do you want to replace it?" : "Do you want to replace them?";
        if (c.Road == FileSave) {
            EXPECT_EQ(Settings.SclpFile, (dir / c.Last).string());
            EXPECT_EQ(frm->Menus.AFileSaveLast->text(), QStringLiteral("Save \"%1\"").arg(c.Last));
            if (c.Format == 5) WhenShown(*collada, [this] { collada->ButtonOK->click(); });
            frm->Menus.AFileSaveLast->trigger();
        } else {
            EXPECT_EQ(Settings.TxtrFile, (dir / c.Last).string());
            trigger("ATextureSave", dir / c.Typed, c.Format);
        }
        EXPECT_EQ(dialogs.Questions, std::vector<QString>{question});
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(FileCommands, ColladaAsksForItsOptionsAndCancelWritesNothing) {
    dialogs.Chooser = [](TFMXFileFormatDlg& Dlg) {
        Dlg.ComboBox1.ItemIndex = 4;
        return true;
    };
    dialogs.Save = [&](TSaveDlg& Dlg) {
        Dlg.FileName = Q(dir / "none");
        return true;
    };
    WhenShown(*collada, [&] { collada->ButtonCancel->click(); });
    frm->Menus.AFileSave->trigger();
    EXPECT_FALSE(fs::exists(dir / "none.dae"));
    EXPECT_FALSE(fs::exists(dir / "none-tx.png"));
    EXPECT_EQ(Settings.SclpFile, (dir / "none").string());
    EXPECT_EQ(frm->Ed.StType, 5);
}

TEST_F(FileCommands, AFailingSaveSaysSoAndKeepsTheOldFile) {
    const fs::path notAFolder = dir / "plain-file";
    WriteFileText(notAFolder, "x");
    for (int format = 1; format <= 5; ++format) {
        SCOPED_TRACE(format);
        Errors.clear();
        for (const fs::path& name : {dir / "missing" / "shape", notAFolder / "shape"}) {
            SaveAs(format, name);
            ASSERT_EQ(Errors.size(), 1) << name;
            EXPECT_TRUE(Errors[0].contains("can't be saved.")) << Errors[0].toStdString();
            Errors.clear();
        }
    }

    // A full disk: nothing beyond a few bytes can be written, the old files stay.
    const char* const names[] = {"", "full.tga", "full.obj", "full.obj", "full.xml", "full.dae"};
    for (int format = 1; format <= 5; ++format) {
        SCOPED_TRACE(format);
        WriteFileText(dir / names[format], "old");
        dialogs.Yes = true;
        Errors.clear();
        {
            const test::ScopedFileSizeLimit limit(1000);
            SaveAs(format, dir / names[format]);
        }
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("\"%1\" can't be saved.").arg(names[format])))
            << Errors[0].toStdString();
        EXPECT_EQ(ReadFileText(dir / names[format]), "old");
    }
}

TEST_F(FileCommands, SavingIntoAReadOnlyFolderSaysSoAndKeepsTheOldFile) {
    const fs::path folder = dir / "locked";
    fs::create_directory(folder);
    WriteFileText(folder / "shape.xml", "old");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    dialogs.Yes = true;
    AsOrdinaryUser(dir.Path(), [&] {
        ASSERT_FALSE(CanCreateIn(folder)) << "permissions do not stop this user";
        SaveAs(4, folder / "shape.xml");
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith("\"shape.xml\" can't be saved."));
    });
    EXPECT_EQ(ReadFileText(folder / "shape.xml"), "old");
}

TEST_F(FileCommands, TheViewLevelWarningComesFirstAndTheSaveGoesOn) {
    for (const int level : {1, 2, 4}) {
        SCOPED_TRACE(level);
        Settings.ViewLevel = level;
        Warnings.clear();
        SaveAs(4, dir / ("level" + std::to_string(level)));
        EXPECT_TRUE(fs::exists(dir / ("level" + std::to_string(level) + ".xml")));
        if (level == 1)
            EXPECT_TRUE(Warnings.isEmpty());
        else
            EXPECT_EQ(Warnings, QStringList({"View Level is not Near.\rPlease set View Level to Near and check the "
                                             "global image of a sculpted Prim saved."}));
    }
}

TEST_F(FileCommands, OneDroppedFileOpensAsASphereMapAndSeveralAreIgnored) {
    // A torus map: opened by the command it stays a torus, dropped it is read as a sphere.
    auto torus = std::make_unique<TCS>();
    MakeTorus(*torus);
    QString map = Q(dir / "torus.tga");
    ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *torus, map).Ok());
    const fs::path other = dir / "other.xml";
    ASSERT_TRUE(CSSaveToXML(*torus, ToQString(other)).Ok());

    const auto drop = [&](const QList<QUrl>& Urls) {
        QMimeData data;
        data.setUrls(Urls);
        QDragEnterEvent enter(QPoint(20, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frm->Middle.Layout3, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(20, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frm->Middle.Layout3, &dropped);
    };
    EXPECT_TRUE(frm->Middle.Layout3->acceptDrops());

    CSInit(CS, SCTYPE_PLANE, 17, 65);
    frm->Ed.UpdateAll();
    drop({QUrl::fromLocalFile(map), QUrl::fromLocalFile(Q(other))});
    drop({QUrl(QStringLiteral("https://example.org/torus.tga"))});
    drop({});
    EXPECT_EQ(CS.ScType, SCTYPE_PLANE);
    EXPECT_EQ(CS.CPMaxI, 17);
    EXPECT_FALSE(UBufRedoCan(frm->Ed.UBuf));

    drop({QUrl::fromLocalFile(map)});
    EXPECT_EQ(CS.ScType, SCTYPE_SPHERE);
    EXPECT_EQ(CS.CPMaxI, 33);
    EXPECT_EQ(Settings.SclpFile, map.toStdString());
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:torus.tga");
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_EQ(CS.ScType, SCTYPE_PLANE);

    drop({QUrl::fromLocalFile(Q(other))});
    EXPECT_EQ(CS.ScType, SCTYPE_TORUS);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(FileCommands, NewMakesTheChosenShapeAsANewUndoState) {
    WhenShown(*newShape, [&] {
        EXPECT_EQ(newShape->ComboBox1->currentIndex(), int(SCTYPE_TORUS));
        newShape->ComboBox1->setCurrentIndex(SCTYPE_CYLINDER);
        newShape->ComboBox2->setCurrentText("64");
        newShape->ButtonOK->click();
    });
    frm->Middle.TabControl1->setCurrentIndex(2);
    frm->Menus.AFileNew->trigger();
    EXPECT_EQ(CS.ScType, SCTYPE_CYLINDER);
    EXPECT_EQ(CS.CPMaxI, 65);
    EXPECT_EQ(CS.CPMaxJ, 17);
    EXPECT_EQ(frm->Status.StatusbarLabel2->text(), "Sculpted Prim:Initial Data");
    EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:Initial Data");
    EXPECT_EQ(frm->Middle.TabControl1->currentIndex(), 0);
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_EQ(CS.ScType, SCTYPE_TORUS);

    // Cancel changes nothing.
    WhenShown(*newShape, [&] { newShape->ButtonCancel->click(); });
    frm->Menus.AFileNew->trigger();
    EXPECT_EQ(CS.ScType, SCTYPE_TORUS);
}

}  // namespace
}  // namespace quorin::test
