#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "FileWriters.h"
#include "GuiFixture.h"
#include "TestShape.h"
#include "edit_pane.h"
#include "file_formats.h"
#include "grid.h"
#include "pane_splitter.h"
#include "preview_3d.h"
#include "sculpt_map.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uFileIO.h"
#include "uReg.h"

namespace quorin::test {
namespace {

bool SameGrid(const TCS& a, const TCS& b) {
    if (a.ScType != b.ScType || a.CPMaxI != b.CPMaxI || a.CPMaxJ != b.CPMaxJ) return false;
    for (int i = 0; i < a.CPMaxI; ++i)
        for (int j = 0; j < a.CPMaxJ; ++j)
            if (!BitIdentical(a.CP[i][j], b.CP[i][j])) return false;
    return true;
}

QStringList MenuTitles(const QMenuBar* Bar) {
    QStringList t;
    for (const QAction* a : Bar->actions()) t << a->text();
    return t;
}

// Writes the settings file with what Change sets, then starts from defaults again.
template <class F>
void WriteSettings(F Change) {
    Settings = TSettings{};
    Change(Settings);
    ASSERT_TRUE(SaveReg(Settings.MaximizedWindow));
    Settings = TSettings{};
}

TSettings SavedSettings() {
    Settings = TSettings{};
    LoadReg();
    return Settings;
}

TEST_F(GuiTest, StartsWithTheDefaultSphereTabZeroAndOneUndoState) {
    auto frm = NewMainFrm();
    EXPECT_EQ(MainFrm, frm.get());
    EXPECT_EQ(CS.ScType, SCTYPE_SPHERE);
    EXPECT_EQ(CS.CPMaxI, 33);
    EXPECT_EQ(CS.CPMaxJ, 33);
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    EXPECT_FALSE(UBufRedoCan(frm->Ed.UBuf));
    EXPECT_EQ(frm->Middle.TabControl1->count(), 7);
    EXPECT_EQ(frm->Middle.TabControl1->currentIndex(), 0);
    EXPECT_EQ(frm->Status.StatusbarLabel2->text(), "Sculpted Prim:Initial Data");
    EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:Initial Data");
    EXPECT_EQ(frm->Middle.SBXY->text(), "---,---");
    EXPECT_TRUE(frm->Ed.isFirst);
    EXPECT_EQ(frm->Ed.StType, -1);
    // The settings were read: a missing file is created empty.
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));

    EXPECT_EQ(frm->minimumSize(), QSize(1024, 660));
    EXPECT_EQ(frm->width(), 1024);
    EXPECT_EQ(frm->windowTitle(), "QUORIN7");
    // Each pane keeps its own menu bar, never the platform's global one.
    for (const QMenuBar* bar : {frm->Left.MenuBar1, frm->Middle.MenuBar2, frm->Third.MenuBar3})
        EXPECT_FALSE(bar->isNativeMenuBar());
    EXPECT_EQ(MenuTitles(frm->Left.MenuBar1), QStringList({"Texture", "Target"}));
    EXPECT_EQ(MenuTitles(frm->Third.MenuBar3), QStringList({"Bitmap"}));
    EXPECT_TRUE(frm->Middle.MenuBar2->actions().contains(frm->Menus.MBitmap->menuAction()));
    EXPECT_EQ(frm->Menus.AFileExit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    const QLabel* labels[] = {frm->Status.StatusbarLabel0, frm->Status.StatusbarLabel1, frm->Status.StatusbarLabel2,
                              frm->Status.StatusbarLabel3};
    const int x[] = {8, 178, 348, 518};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(labels[k]->x(), x[k]);
        EXPECT_EQ(labels[k]->width(), 160);
    }
}

TEST_F(GuiTest, SettingsAreReadBeforeTheControlsAreFilled) {
    struct Case {
        float PenWidth;
        int Item;  // -1: no item
        bool Cube, Surface, Line;
    };
    const Case cases[] = {{7.0f, -1, false, true, false}, {10.0f, 3, true, false, true}, {1.0f, 0, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PenWidth);
        WriteSettings([&](TSettings& s) {
            s.PenWidth = c.PenWidth;
            s.CubeOfPreview = c.Cube;
            s.PalvenSurface = c.Surface;
            s.PalvenLine = c.Line;
        });
        auto frm = NewMainFrm();
        EXPECT_EQ(frm->Pens.CBPenWidth->currentIndex(), c.Item);
        EXPECT_EQ(frm->Left.CBCubeDisp->isChecked(), c.Cube);
        EXPECT_EQ(frm->Left.Viewport3D1->CubeVisible(), c.Cube);
        EXPECT_EQ(frm->Middle.CBisSurface->isChecked(), c.Surface);
        EXPECT_EQ(frm->Middle.CBisDispPalvenLine->isChecked(), c.Line);
        // Filling the controls did not write back into the settings.
        EXPECT_EQ(Settings.PenWidth, c.PenWidth);
    }
    // Without a settings file the defaults stand: 3 pixels.
    std::filesystem::remove(SettingsFile());
    Settings = TSettings{};
    auto frm = NewMainFrm();
    EXPECT_EQ(frm->Pens.CBPenWidth->currentIndex(), 1);
    EXPECT_EQ(Settings.PenWidth, 3.0f);
    QStringList items;
    for (int k = 0; k < frm->Pens.CBPenWidth->count(); ++k) items << frm->Pens.CBPenWidth->itemText(k);
    EXPECT_EQ(items, QStringList({"1px", "3px", "5px", "10px", "20px", "25px", "30px"}));
    frm->Pens.CBPenWidth->setCurrentIndex(4);
    EXPECT_EQ(Settings.PenWidth, 20.0f);
}

TEST_F(GuiTest, OpensTheFileNamedOnTheCommandLine) {
    auto shape = std::make_unique<TCS>();
    CSInit(*shape, SCTYPE_TORUS, 17, 9);
    shape->CP[3][4] = {0.25, -0.5, 0.125};
    Settings.XYZSize = {2, 1, 0.5};
    const auto file = dir / "my shape.xml";
    ASSERT_TRUE(CSSaveToXML(*shape, ToQString(file)).Ok());
    auto expected = std::make_unique<TCS>();
    ASSERT_TRUE(CSLoadFromXML(*expected, file, true));
    Settings = TSettings{};

    auto frm = NewMainFrm({"QUORIN7", QString::fromStdString(file.string()), "ignored.xml"});
    EXPECT_TRUE(SameGrid(CS, *expected));
    EXPECT_EQ(Settings.SclpFile, file.string());
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:my shape.xml");
    // The loaded shape is the undo ring's only state.
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    EXPECT_TRUE(Errors.isEmpty());
    // The size boxes and the frame show the loaded object size.
    EXPECT_DOUBLE_EQ(frm->Left.SpinBoxX->value(), 2);
    EXPECT_DOUBLE_EQ(frm->Left.SpinBoxY->value(), 1);
    EXPECT_DOUBLE_EQ(frm->Left.SpinBoxZ->value(), 0.5);
    EXPECT_EQ(frm->Left.Viewport3D1->CubeSize(), (TDbl3D{2, 0.5, 1}));
    EXPECT_EQ(TxCtrlBmp.size(), QSize(16 * 16, 16 * 8));
}

TEST_F(GuiTest, TheCommandLineFileIsReadByItsExtension) {
    auto shape = std::make_unique<TCS>();
    struct Case {
        std::string Name;
        TScType Type;
        int MaxI, MaxJ;
        bool TextureFromFile;  // the OBJ's material names its texture
        std::function<bool(std::filesystem::path&)> Write;
    };
    const Case cases[] = {
        {"map.tga", SCTYPE_PLANE, 65, 17, false,
         [&](std::filesystem::path& f) {
             CSInit(*shape, SCTYPE_PLANE, 65, 17);
             QString name = QString::fromStdString(f.string());
             return SaveShape(SaveFormat(sfTGA), *shape, name).Ok();
         }},
        {"mesh.OBJ", SCTYPE_CYLINDER, 33, 33, true,
         [&](std::filesystem::path& f) {
             CSInit(*shape, SCTYPE_CYLINDER, 33, 33);
             return SaveOBJ(*shape, f, false).Ok();
         }},
        {"profile.txt", SCTYPE_SPHERE, 65, 17, false,
         [](std::filesystem::path& f) {
             std::string text = "--TORVEL DATA V3\n";
             for (int k = 0; k < 17; ++k) text += std::to_string(32 + k) + "\t" + std::to_string(100 + k) + "\n";
             WriteFileText(f, text + "--END OF TORVEL DATA V3\n");
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::path file = dir / c.Name;
        ASSERT_TRUE(c.Write(file));
        // A writer may pick its own extension case; the reader must not care.
        if (file != dir / c.Name) std::filesystem::rename(file, dir / c.Name);
        file = dir / c.Name;
        Settings = TSettings{};
        auto frm = NewMainFrm({"QUORIN7", QString::fromStdString(file.string())});
        EXPECT_EQ(CS.ScType, c.Type);
        EXPECT_EQ(CS.CPMaxI, c.MaxI);
        EXPECT_EQ(CS.CPMaxJ, c.MaxJ);
        EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), QString::fromStdString("Sculpted Prim:" + c.Name));
        EXPECT_EQ(Settings.SclpFile, file.string());
        EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
        EXPECT_EQ(TxCtrlBmp.size(), QSize(16 * (c.MaxI - 1), 16 * (c.MaxJ - 1)));
        if (c.TextureFromFile) {
            EXPECT_TRUE(std::filesystem::exists(Settings.TxtrFile));
            EXPECT_EQ(
                frm->Status.StatusbarLabel3->toolTip(),
                "Texture:" + QString::fromStdString(std::filesystem::path(Settings.TxtrFile).filename().string()));
        } else {
            EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:Initial Data");
        }
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

// The shape's and the texture's file names: a long one is elided in the
// middle with "…" to fit its label, and the tool tip shows it whole.
TEST_F(GuiTest, StatusBarElidesLongFileNamesInTheMiddle) {
    auto frm = NewMainFrm();
    // 64 x 64 pixels: a sculpt map as well as a texture.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(0xFF808080u);
    struct Case {
        QLabel* Label;
        QString Prefix;
        std::function<void(const std::filesystem::path&)> Open;
    };
    const Case cases[] = {
        {frm->Status.StatusbarLabel2, "Sculpted Prim:", [&](const std::filesystem::path& f) { frm->Ed.StLoad(f, 0); }},
        {frm->Status.StatusbarLabel3, "Texture:", [&](const std::filesystem::path& f) { frm->Ed.TxLoad(f, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Prefix.toStdString());
        const QString longName = "primstar_Object_with_a_long_descriptive_name_from_the_shop_v12.png";
        for (const QString& name : {QString("short.png"), longName}) {
            ASSERT_TRUE(picture.save(QString::fromStdString((dir / name.toStdString()).string())));
            c.Open(dir / name.toStdString());
            const QString whole = c.Prefix + name;
            EXPECT_EQ(c.Label->toolTip(), whole);
            EXPECT_LE(c.Label->fontMetrics().horizontalAdvance(c.Label->text()), c.Label->contentsRect().width());
            if (name == longName) {
                EXPECT_TRUE(c.Label->text().contains(QChar(0x2026))) << c.Label->text().toStdString();
                EXPECT_TRUE(c.Label->text().startsWith(c.Prefix + "p")) << c.Label->text().toStdString();
                EXPECT_TRUE(c.Label->text().endsWith("png")) << c.Label->text().toStdString();
            } else {
                EXPECT_EQ(c.Label->text(), whole);
            }
        }
    }
    // Back to no file: no stale tool tip.
    frm->Ed.StInit(SCTYPE_SPHERE, 33, 33);
    EXPECT_EQ(frm->Status.StatusbarLabel2->text(), "Sculpted Prim:Initial Data");
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Initial Data");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(GuiTest, AnOBJThatCannotBeReadIsReportedByTheWindow) {
    const auto file = dir / "bad.obj";
    WriteFileText(file, "v 1 2\nf 7 8 9\n");
    auto frm = NewMainFrm({"QUORIN7", QString::fromStdString(file.string())});
    EXPECT_TRUE(Errors.isEmpty()) << "shown before the window";
    ShowAndSettle(*frm);
    EXPECT_EQ(Errors, QStringList({"\"bad.obj\" can't be opened as Sculpted Prim."}));
    EXPECT_EQ(CS.ScType, SCTYPE_SPHERE);
    EXPECT_EQ(CS.CPMaxI, 33);
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Initial Data");
    EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:Initial Data");
}

TEST_F(GuiTest, CommandLineArgumentsThatNameNoFileAreIgnored) {
    WriteSettings([](TSettings& s) { s.SclpFile = "/earlier/shape.tga"; });
    const QStringList cases[] = {{"QUORIN7", QString::fromStdString((dir / "missing.xml").string())},
                                 {"QUORIN7", QString::fromStdString(dir.Path().string())},
                                 {"QUORIN7", ""}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        auto frm = NewMainFrm(args);
        EXPECT_EQ(CS.ScType, SCTYPE_SPHERE);
        EXPECT_EQ(CS.CPMaxI, 33);
        EXPECT_EQ(frm->Status.StatusbarLabel2->text(), "Sculpted Prim:Initial Data");
        EXPECT_EQ(Settings.SclpFile, "/earlier/shape.tga");
    }
    EXPECT_TRUE(Errors.isEmpty());
}

// A command-line file that cannot be read is reported once the window is up,
// over it (not alone under the splash), and the editor starts with the
// default sphere as if no file had been named.
TEST_F(GuiTest, AnUnreadableCommandLineFileIsReportedOverTheShownWindow) {
    struct Case {
        const char* Name;
        std::string Content;
        const char* Why;  // a part of the reason given
    };
    const Case cases[] = {
        {"broken.xml", "<document><object>\n</vertex></document>", "XML Read Error: Start-end tags mismatch"},
        {"noise.png", std::string(300, '\x7f'), "noise.png"},
        {"short.txt", "--TORVEL DATA V3\n1\t2\n--END OF TORVEL DATA V3\n", "1 lines"},
    };
    auto sphere = std::make_unique<TCS>();
    CSInit(*sphere, SCTYPE_SPHERE, 33, 33);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSettings([](TSettings& s) { s.SclpFile = "/earlier/shape.tga"; });
        const auto file = dir / c.Name;
        WriteFileText(file, c.Content);
        Errors.clear();
        std::vector<QWidget*> parents;
        std::vector<bool> parentShown;
        ErrorDlg = [&](QWidget* Parent, const QString& Text) {
            Errors << Text;
            parents.push_back(Parent);
            parentShown.push_back(Parent && Parent->isVisible());
        };
        auto frm = NewMainFrm({"QUORIN7", QString::fromStdString(file.string())});
        EXPECT_TRUE(Errors.isEmpty()) << "shown before the window: " << Errors.join('\n').toStdString();
        EXPECT_TRUE(SameGrid(CS, *sphere));
        EXPECT_EQ(frm->Status.StatusbarLabel2->text(), "Sculpted Prim:Initial Data");
        EXPECT_EQ(Settings.SclpFile, "/earlier/shape.tga");
        EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));

        ShowAndSettle(*frm);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("\"%1\" can't be opened as Sculpted Prim.\n").arg(c.Name)))
            << Errors[0].toStdString();
        EXPECT_TRUE(Errors[0].contains(QLatin1String(c.Why))) << Errors[0].toStdString();
        EXPECT_EQ(parents[0], frm.get());
        EXPECT_TRUE(parentShown[0]);
        // Shown once: a later showing of the window says nothing again.
        frm->hide();
        ShowAndSettle(*frm);
        EXPECT_EQ(Errors.size(), 1);
    }
}

TEST_F(GuiTest, IdlePassesAndThePreviewMouseWaitForTheFirstShowing) {
    auto frm = NewMainFrm();
    frm->Ed.isMesh = true;
    frm->Ed.isWhPaint = rdFull;
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    EXPECT_EQ(frm->Ed.MeshBuildCount, 0u);
    EXPECT_TRUE(frm->Ed.isMesh);
    EXPECT_EQ(frm->Ed.isWhPaint, rdFull);

    EXPECT_TRUE(frm->Middle.Image1->InputBlocked());
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(frm->Left.Viewport3D1, &wheel);
    EXPECT_FLOAT_EQ(frm->Left.Viewport3D1->Camera().PosZ, TPreviewCamera::StartZ);

    // The requests made before are served by the first pass after the showing.
    ShowAndSettle(*frm);
    EXPECT_FALSE(frm->Ed.isFirst);
    EXPECT_FALSE(frm->Middle.Image1->InputBlocked());
    EXPECT_EQ(frm->Ed.MeshBuildCount, 1u);
    EXPECT_FALSE(frm->Ed.IdleWorkPending());
    EXPECT_EQ(frm->Left.Viewport3D1->Mesh().Vertices.size(), 33u * 33u);
    EXPECT_EQ(frm->Left.Viewport3D1->Texture().size(), QSize(512, 512));
    EXPECT_FALSE(frm->Left.Viewport3D1->PlaneVisible());
}

TEST_F(GuiTest, ABurstOfRequestsCostsOneMeshRebuild) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    const uint64_t before = frm->Ed.MeshBuildCount;
    CS.CP[8][16] = {0.5, 0, 0};
    for (int k = 0; k < 100; ++k) {
        frm->Ed.isMesh = true;
        frm->Ed.isWhPaint = rdDrag;
    }
    // Input queued behind the requests is taken in by the same pass.
    for (int k = 0; k < 50; ++k)
        QMetaObject::invokeMethod(
            frm.get(), [&] { frm->Ed.isMesh = true; }, Qt::QueuedConnection);
    Settle(*frm);
    EXPECT_EQ(frm->Ed.MeshBuildCount, before + 1);
    EXPECT_FALSE(frm->Ed.IdleWorkPending());
    // The rebuilt mesh shows the moved point (vertex row 0 is the last grid row).
    const TMeshVertex& v = frm->Left.Viewport3D1->Mesh().Vertices[(32 - 16) * 33 + 8];
    EXPECT_FLOAT_EQ(v.x, 0.5f);

    // A pass never enters itself; the requests wait for the next one.
    frm->Ed.isRendering = true;
    frm->Ed.isMesh = true;
    frm->Ed.OnIdleHandler();
    EXPECT_EQ(frm->Ed.MeshBuildCount, before + 1);
    EXPECT_TRUE(frm->Ed.isMesh);
    frm->Ed.isRendering = false;
    Settle(*frm);
    EXPECT_EQ(frm->Ed.MeshBuildCount, before + 2);
}

TEST_F(GuiTest, TheAfterEditStepWinsOverAQuickRedraw) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    const uint64_t before = frm->Ed.MeshBuildCount;
    CS.CP[8][16] = {0.5, 0, 0};  // a drag moved a point
    frm->Ed.isWhPaint = rdDrag;
    frm->Ed.isWhPaint = rdAfterEdit;  // the release
    Settle(*frm);
    EXPECT_TRUE(UBufUndoCan(frm->Ed.UBuf));
    EXPECT_EQ(frm->Ed.MeshBuildCount, before + 1);
    EXPECT_EQ(frm->Ed.isWhPaint, rdNone);
}

TEST_F(GuiTest, ResizingBelowTheMinimumSnapsBackAndStoresNoUndoState) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    // A shape that differs from the undo state, as during a drag.
    CS.CP[8][16] = {0.5, 0, 0};

    frm->resize(800, 500);
    Settle(*frm);
    EXPECT_GE(frm->width(), 1024);
    EXPECT_GE(frm->height(), 660);

    // Also where the platform ignores the minimum size.
    frm->setMinimumSize(0, 0);
    const struct {
        QSize Asked, Got;
    } cases[] = {{{800, 500}, {1024, 660}}, {{1300, 500}, {1300, 660}}, {{900, 900}, {1024, 900}}};
    for (const auto& c : cases) {
        frm->resize(c.Asked);
        Settle(*frm);
        EXPECT_EQ(frm->size(), c.Got);
    }
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
}

TEST_F(GuiTest, TheLeftPaneOpensToAThirdAndCollapsesToItsButton) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    EXPECT_EQ(frm->Left.Layout1->width(), 1024 / 3);
    frm->resize(1500, 800);
    Settle(*frm);
    EXPECT_EQ(frm->Left.Layout1->width(), 500);

    frm->Left.SpeedButton1->click();
    Settle(*frm);
    EXPECT_EQ(frm->Left.Layout1->width(), frm->Left.SpeedButton1->width());
    frm->Left.SpeedButton1->click();
    Settle(*frm);
    EXPECT_EQ(frm->Left.Layout1->width(), 500);

    // The 3D view fills the pane beside the button and above the bottom panel.
    const QRect view = frm->Left.Viewport3D1->geometry();
    EXPECT_EQ(view.left(), frm->Left.SpeedButton1->width());
    EXPECT_EQ(view.right(), frm->Left.Layout1->width() - 1);
    EXPECT_EQ(view.bottom(), frm->Left.UPanel1->y() - 1);
    EXPECT_EQ(frm->Left.UPanel1->height(), 123);
    // The edit pane lies between the tabs and the bottom panel, its scroll bars 2 pixels away.
    const QRect image = frm->Middle.Image1->geometry();
    EXPECT_EQ(image.top(), frm->Middle.TabControl1->geometry().bottom() + 1);
    EXPECT_EQ(frm->Middle.ScrollBarH1->x(), image.right() + 1 + 2);
    EXPECT_EQ(frm->Middle.ScrollBarW1->y(), image.bottom() + 1 + 2);
    EXPECT_EQ(frm->Middle.ScrollBarW1->geometry().bottom(), frm->Middle.UPanel3->y() - 1);
}

TEST_F(GuiTest, TheThirdPaneStartsCollapsedAndOpensWithItsButton) {
    {
        auto frm = NewMainFrm();
        ShowAndSettle(*frm);
        EXPECT_FALSE(frm->Third.Layout5->isVisible());
        EXPECT_TRUE(frm->Menus.MBitmap->menuAction()->isVisible());
    }
    // The file keeps the layout chosen for the next start.
    WriteSettings([](TSettings& s) { s.ThreePanesDisplayNext = true; });
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    EXPECT_TRUE(frm->Third.Layout5->isVisible());
    EXPECT_FALSE(frm->Menus.MBitmap->menuAction()->isVisible());
    EXPECT_EQ(frm->Third.Layout5->width(), frm->Third.SpeedButton2->width());
    // The preview opens to a third as it does with two panes.
    EXPECT_EQ(frm->Left.Layout1->width(), frm->width() / 3);
    EXPECT_FALSE(frm->Split.Splitter2->isVisible());
    EXPECT_FALSE(frm->Third.Image2->isVisible());
    EXPECT_EQ(frm->PointTable.LayoutBitmapCtl->parentWidget(), frm->Third.UPanel5);

    frm->Third.SpeedButton2->click();
    Settle(*frm);
    EXPECT_TRUE(frm->isPanel3Disp);
    EXPECT_EQ(frm->Third.Layout5->width(), frm->width() / 3);
    EXPECT_EQ(frm->Left.Layout1->width(), frm->width() / 3);
    EXPECT_TRUE(frm->Split.Splitter2->isVisible());
    EXPECT_TRUE(frm->Third.Image2->isVisible());
    EXPECT_TRUE(frm->Third.MenuBar3->isVisible());

    frm->Third.SpeedButton2->click();
    Settle(*frm);
    EXPECT_EQ(frm->Third.Layout5->width(), frm->Third.SpeedButton2->width());
    EXPECT_FALSE(frm->Third.Image2->isVisible());
}

TEST_F(GuiTest, TheObjectSizeBoxesScaleTheFrameAndRebuildTheMesh) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    const uint64_t before = frm->Ed.MeshBuildCount;
    frm->Left.SpinBoxY->setValue(0.5);
    frm->Left.SpinBoxZ->setValue(2);
    Settle(*frm);
    EXPECT_EQ(Settings.XYZSize, (TDbl3D{1, 0.5, 2}));
    EXPECT_EQ(frm->Ed.MeshBuildCount, before + 1);
    const TDbl3D& s = Settings.XYZScale;
    EXPECT_EQ(frm->Left.Viewport3D1->CubeSize(), (TDbl3D{2 * s[0], 2 * s[2], 2 * s[1]}));

    frm->Left.CBCubeDisp->setChecked(false);
    EXPECT_FALSE(Settings.CubeOfPreview);
    EXPECT_FALSE(frm->Left.Viewport3D1->CubeVisible());
    frm->Left.CBPanelDisp->setChecked(true);
    EXPECT_TRUE(Settings.PalvenBackground);
    EXPECT_TRUE(frm->Ed.isPanelPaint);
}

TEST_F(GuiTest, CloseAsksAndOnlyYesClosesAndSavesTheSettings) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    Settings.ViewLevel = 4;

    Answer = false;
    EXPECT_FALSE(frm->close());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(Questions, QStringList({"Close this Application?"}));
    EXPECT_EQ(SavedSettings().ViewLevel, 1);

    Settings.ViewLevel = 4;
    Answer = true;
    EXPECT_TRUE(frm->close());
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(SavedSettings().ViewLevel, 4);
}

TEST_F(GuiTest, AWindowDestroyedWithoutClosingSavesTheSettings) {
    auto frm = NewMainFrm();
    Settings.ViewLevel = 2;
    frm.reset();
    EXPECT_EQ(SavedSettings().ViewLevel, 2);
    EXPECT_TRUE(Questions.isEmpty());
}

// A settings file that cannot be written at shutdown is reported once, with
// the reason, whether the window closes or is destroyed without a close; the
// window goes all the same.
TEST_F(GuiTest, ASettingsFileThatCannotBeSavedIsReportedOnceAtShutdown) {
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "destroyed");
        Errors.clear();
        auto frm = NewMainFrm();
        ShowAndSettle(*frm);
        std::filesystem::permissions(SettingsFile(), std::filesystem::perms::owner_read);
        Answer = true;
        if (closed) {
            EXPECT_TRUE(frm->close());
            EXPECT_FALSE(frm->isVisible());
        }
        frm.reset();
        EXPECT_EQ(Errors, QStringList({QStringLiteral("\"Setup.ini\" can't be saved.\r\nCannot write %1: the file is "
                                                      "read-only")
                                           .arg(QString::fromStdString(SettingsFile().string()))}));
        std::filesystem::permissions(SettingsFile(),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
}

TEST_F(GuiTest, AnExceptionInAHandlerIsShownAndTheWindowLivesOn) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    ConfirmDlg = [](QWidget*, const QString&) -> bool { throw std::runtime_error("question failed"); };
    EXPECT_FALSE(frm->close());
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(Errors, QStringList({"question failed"}));

    SafeCall(frm.get(), [] { throw 42; });
    EXPECT_EQ(Errors.last(), "Unknown error");
}

TEST_F(GuiTest, MaximisesOnceShortlyAfterTheFirstShowing) {
    WriteSettings([](TSettings& s) { s.MaximizedWindow = true; });
    auto frm = NewMainFrm();
    frm->show();
    EXPECT_TRUE(frm->Timer1.isActive());
    EXPECT_FALSE(frm->isMaximized());
    QElapsedTimer clock;
    clock.start();
    while (!frm->isMaximized() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(frm->isMaximized());

    frm->showNormal();
    frm->hide();
    frm->show();
    EXPECT_FALSE(frm->Timer1.isActive());

    // The settings remember whether the window was maximised when it closed.
    frm->showMaximized();
    Answer = true;
    ASSERT_TRUE(frm->close());
    EXPECT_TRUE(SavedSettings().MaximizedWindow);
}

}  // namespace
}  // namespace quorin::test
