// The Edit, Shape and Bitmap commands and the pop-ups on the real main window
// under the offscreen platform: their actions' states, shortcuts, undo steps,
// the dialogs they ask, and point blocks through the system clipboard.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "DialogTest.h"
#include "PathText.h"
#include "RoadFixture.h"
#include "grid.h"
#include "point_flags.h"
#include "preview_3d.h"
#include "shape_ops.h"
#include "texture_bitmaps.h"
#include "uClipBrd.h"
#include "uOffsetDlg.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

// Each case starts on a shown, active main window with an empty clipboard and a 9x9 sphere on the
// PALVEN page, with a fresh undo ring.
class EditCommands : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        // Without this, a block copied in an earlier case would already enable Paste.
        QGuiApplication::clipboard()->clear();
        frm = ShownFrm();
        // Qt shortcuts fire only in the active window, and Press relies on that.
        frm->activateWindow();
        Start(SCTYPE_SPHERE, 9, 9);
    }

    // A fresh shape whose points differ in every direction, on the free-form page.
    void Start(TScType Type, int MaxI, int MaxJ) {
        frm->Ed.StInit(Type, MaxI, MaxJ);
        for (int i = 0; i < MaxI; ++i)
            for (int j = 0; j < MaxJ; ++j) {
                // Small offsets make every point distinct, e.g. i=2, j=3 moves x by 0.02 and y by
                // 0.027, so a flip, mirror or offset always changes the compared shape.
                CS.CP[i][j][0] += 0.01 * i;
                CS.CP[i][j][1] += 0.003 * j * j;
            }
        CSGetCount(CS);
        CSBackup(CS);
        // The ring's first state is this shape, so no undo can reach past it.
        UBufInit(frm->Ed.UBuf, CS);
        Page(pPALVEN);
    }

    // Shows the tab whose page is Kind; if several tabs match, the last one stays current.
    void Page(TEPage Kind) {
        for (int tab = 0; tab < int(frm->Ed.SPage.size()); ++tab)
            if (frm->Ed.SPage[tab] == Kind) {
                frm->Middle.TabControl1->setCurrentIndex(tab);
                // Called as well, since setCurrentIndex signals nothing when that tab is already
                // current.
                frm->Ed.TabControl1Change();
            }
        // An ASSERT in a helper returns only from the helper, so the calling test goes on after a
        // failure here.
        ASSERT_EQ(frm->Ed.CrPage, Kind);
        Settle(*frm);
    }

    // Replaces the whole selection and recounts, then UpdateLight stores it as one undo state, so
    // any Depth taken afterwards starts from the selected shape.
    void Select(std::initializer_list<std::pair<int, int>> Cells) {
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        for (auto [i, j] : Cells) CS.SP[i][j] = true;
        CSGetCount(CS);
        frm->Ed.UpdateLight();
        Settle(*frm);
    }

    QAction* Action(const char* Name) {
        QAction* a = frm->Ed.Commands->Action(Name);
        EXPECT_NE(a, nullptr) << Name;
        return a;
    }
    void Trigger(const char* Name) { Action(Name)->trigger(); }

    // A key press as a user's: the window's shortcuts see it first.
    void Press(int QtKey, Qt::KeyboardModifiers Mods) {
        QKeyEvent e(QEvent::KeyPress, QtKey, Mods);
        QApplication::sendEvent(frm->Middle.Image1, &e);
        QKeyEvent up(QEvent::KeyRelease, QtKey, Mods);
        QApplication::sendEvent(frm->Middle.Image1, &up);
    }

    // Undoes a copy as far as the ring allows, then redoes as many steps, so the ring ends where
    // it began.
    int Depth() { return UndoDepth(frm->Ed.UBuf, CS); }

    std::unique_ptr<TMainFrm> frm;
};

TEST_F(EditCommands, ActionsShowTheirRulesStateOnMenusAndSubmenus) {
    // Two selected points are enough for Align and Magnet.
    Select({{2, 4}, {3, 4}});
    frm->Ed.ActionListUpdate();
    EXPECT_TRUE(Action("AEditAlignH")->isEnabled());
    EXPECT_TRUE(Action("AEditMagnet")->isEnabled());
    // A submenu carries its command's state on its menu's own action.
    QAction* smooth = Action("AEditSmooth");
    ASSERT_NE(smooth->menu(), nullptr);
    EXPECT_EQ(smooth, smooth->menu()->menuAction());
    // Smooth needs three selected points: it is off with two and on with the third one added
    // below.
    EXPECT_FALSE(smooth->isEnabled());
    Select({{2, 4}, {3, 4}, {4, 4}});
    frm->Ed.ActionListUpdate();
    EXPECT_TRUE(smooth->isEnabled());
    // Same Width is hidden on the PALVEN page and shown on the VREN page.
    EXPECT_FALSE(Action("AEditSameWidth")->isVisible());
    EXPECT_EQ(Action("ABitmap"), frm->Menus.MBitmap->menuAction());
    // The Bitmap menu is disabled everywhere except the bitmap page.
    EXPECT_FALSE(Action("ABitmap")->isEnabled());

    Page(pDraw);
    EXPECT_FALSE(Action("AEditAlignH")->isEnabled());
    EXPECT_FALSE(Action("AEditSmoothGauss")->isEnabled());
    EXPECT_FALSE(Action("AEditMirrorH")->isVisible());
    EXPECT_FALSE(Action("AEditMaximize")->isEnabled());
    Page(pBMP);
    EXPECT_TRUE(Action("ABitmap")->isEnabled());
    EXPECT_TRUE(Action("ABitmapCopy")->isEnabled());
    EXPECT_FALSE(Action("AEditOffset")->isEnabled());
    EXPECT_TRUE(Action("AEditMirrorV")->isVisible());
    Page(pVREN);
    EXPECT_TRUE(Action("AEditSameWidth")->isVisible());

    // The captions follow the grid's size.
    Start(SCTYPE_PLANE, 17, 9);
    EXPECT_EQ(Action("AEditMirrorH")->text(), "Mirror 40-GG from 00-3G...");
    EXPECT_EQ(Action("AEditMirrorV")->text(), "Mirror 02-GG from 00-G1...");
}

TEST_F(EditCommands, PopupsAndTheThirdPaneShareTheMenusActions) {
    // The pop-ups hold the very QAction objects of the menus, so one state update serves both.
    const QList<QAction*> popup = frm->Menus.PopupMenu1->actions();
    for (const char* name : {"AEditEqIntervals", "AEditTwist", "AEditSmooth", "AEditMagnet", "APopupResetZoom"})
        EXPECT_TRUE(popup.contains(Action(name))) << name;
    // The Lock / Unlock submenu of the Edit menu is the one both pop-ups open.
    const QAction* lock = popup.front();
    ASSERT_NE(lock->menu(), nullptr);
    EXPECT_TRUE(frm->Menus.MEdit->actions().contains(const_cast<QAction*>(lock)));
    EXPECT_TRUE(frm->Menus.PopupMenu2->actions().contains(const_cast<QAction*>(lock)));
    EXPECT_TRUE(lock->menu()->actions().contains(Action("AEditUnlockAll")));
    for (const char* name : {"ABitmapEqIntervals", "ABitmapEqDistance", "ABitmapSmooth", "ABitmapMagnet"}) {
        EXPECT_TRUE(frm->Menus.PopupMenu2->actions().contains(Action(name))) << name;
        EXPECT_TRUE(frm->Menus.MBitmap3->actions().contains(Action(name))) << name;
    }
    EXPECT_TRUE(Action("ABitmapSmooth")->menu()->actions().contains(Action("ABitmapSmoothMAvV")));

    // Reset Zoom from the pop-up.
    ScPALVEN->Edit_Zoom = 777;
    Trigger("APopupResetZoom");
    EXPECT_EQ(ScPALVEN->Edit_Zoom, ZoomDefault);
}

TEST_F(EditCommands, LockThenUnlockByShortcutStoresTwoStatesAndLeavesTheSnapshot) {
    Select({{2, 4}, {3, 5}});
    const int depth = Depth();
    const auto before = Copy(CS);
    // Lock and Unlock change RP only, so a snapshot would have overwritten this marker in DP.
    CS.DP[2][4] = {0.5, 0.5, 0.5};  // flags only: no snapshot may be taken

    Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(CS.RP[2][4]);
    EXPECT_TRUE(CS.RP[3][5]);
    EXPECT_FALSE(CS.RP[2][5]);
    // A settle is needed between presses, since a step only counts once per idle pass.
    Settle(*frm);
    Press(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(CS.RP[2][4]);
    EXPECT_FALSE(CS.RP[3][5]);
    // One stored state for the lock and one for the unlock.
    EXPECT_EQ(Depth(), depth + 2);
    EXPECT_EQ(CS.DP[2][4], (TDbl3D{0.5, 0.5, 0.5}));
    Settle(*frm);

    // The first undo brings the locks back; after the settle, the second one also removes them and
    // leaves the shape as it was before the lock.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(CS.RP[2][4]);
    Settle(*frm);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(SameShape(CS, *before));
}

TEST_F(EditCommands, UndoStepsOncePerIdlePass) {
    std::vector<std::unique_ptr<TCS>> states;
    for (int k = 0; k < 3; ++k) {
        states.push_back(Copy(CS));
        CS.CP[4][4][2] += 0.125;
        frm->Ed.UpdateAll();
        Settle(*frm);
    }
    // Three triggers inside one idle pass make a single step, so the shape returns only to
    // states[2], the shape before the last edit.
    for (int k = 0; k < 3; ++k) Trigger("AEditUndo");
    EXPECT_TRUE(SameShape(CS, *states[2]));
    Settle(*frm);
    // Two presses without a settle between them also make one step: states[2] goes to states[1],
    // not to states[0].
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(SameShape(CS, *states[1]));
    Settle(*frm);
    // One redo after the settle goes forward again to states[2].
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(SameShape(CS, *states[2]));
}

// An undo or redo onto a shape of another stitching type or size leaves the
// window as File > New does: labels, tabs and pages for that shape, the first
// tab current. A step that keeps type and size keeps the page and its state.
TEST_F(EditCommands, UndoAndRedoAcrossAnotherTypeOrSizeShowTheRestoredShape) {
    const QStringList sevenTabs{"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Bitmap", "Texture"};
    const QStringList planeTabs{"PALVEN", "VREN", "SKELD", "Bitmap", "Texture"};
    struct Shown {
        QString Type;
        QString Aspect;
        QStringList Tabs;
        TEPage Bend;  // the page behind the tab "VREN"
        TEPage Page;
    };
    struct Kind {
        TScType Type;
        int I, J;
    };
    struct Case {
        const char* Name;
        Kind From, To;  // To: the shape File > New makes; the same kind: one point moved
        TEPage Page;    // the page shown before the undo
        Shown Undone, Redone;
    };
    const Case cases[] = {
        {"a torus made over a plane",
         {SCTYPE_PLANE, 9, 9},
         {SCTYPE_TORUS, 17, 9},
         pVRENTorus,
         {"SculptType:PLANE", "Aspect Ratio:8x8", planeTabs, pVREN, pPALVEN},
         {"SculptType:TORUS", "Aspect Ratio:16x8", sevenTabs, pVRENTorus, pPALVEN}},
        {"a sphere made over a cylinder",
         {SCTYPE_CYLINDER, 9, 9},
         {SCTYPE_SPHERE, 9, 9},
         pTORVEL,
         {"SculptType:CYLINDER", "Aspect Ratio:8x8", sevenTabs, pVREN, pPALVEN},
         {"SculptType:SPHERE", "Aspect Ratio:8x8", sevenTabs, pVREN, pPALVEN}},
        {"a larger sphere",
         {SCTYPE_SPHERE, 9, 9},
         {SCTYPE_SPHERE, 17, 33},
         pTORVEL,
         {"SculptType:SPHERE", "Aspect Ratio:8x8", sevenTabs, pVREN, pPALVEN},
         {"SculptType:SPHERE", "Aspect Ratio:16x32", sevenTabs, pVREN, pPALVEN}},
        {"a moved point",
         {SCTYPE_TORUS, 9, 9},
         {SCTYPE_TORUS, 9, 9},
         pVRENTorus,
         {"SculptType:TORUS", "Aspect Ratio:8x8", sevenTabs, pVRENTorus, pVRENTorus},
         {"SculptType:TORUS", "Aspect Ratio:8x8", sevenTabs, pVRENTorus, pVRENTorus}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start(c.From.Type, c.From.I, c.From.J);
        // Same type and size: a moved point is a plain edit. Otherwise ShapeNew builds the other
        // shape, so the undo crosses a type or size change.
        const bool sameKind = c.To.Type == c.From.Type && c.To.I == c.From.I && c.To.J == c.From.J;
        if (sameKind) {
            CS.CP[4][4][2] += 0.125;
            frm->Ed.UpdateAll();
        } else {
            frm->Ed.ShapeNew(c.To.Type, c.To.I, c.To.J);
        }
        Settle(*frm);
        // A page other than the first, so both the reset to the first tab and the keeping of the
        // page can be seen.
        Page(c.Page);
        const int tab = frm->Middle.TabControl1->currentIndex();
        const auto expect = [&](const Shown& Want, const char* Step) {
            SCOPED_TRACE(Step);
            EXPECT_EQ(frm->Status.StatusbarLabel0->text(), Want.Type);
            EXPECT_EQ(frm->Status.StatusbarLabel1->text(), Want.Aspect);
            QStringList tabs;
            for (int k = 0; k < frm->Middle.TabControl1->count(); ++k)
                if (frm->Middle.TabControl1->isTabVisible(k)) {
                    tabs << frm->Middle.TabControl1->tabText(k);
                    if (tabs.back() == "VREN") {
                        // The tab named VREN holds pVREN or pVRENTorus, depending on the restored
                        // type.
                        EXPECT_EQ(int(frm->Ed.SPage[k]), int(Want.Bend));
                    }
                }
            EXPECT_EQ(tabs, Want.Tabs);
            EXPECT_EQ(int(frm->Ed.CrPage), int(Want.Page));
            EXPECT_EQ(int(frm->Ed.SPage[frm->Middle.TabControl1->currentIndex()]), int(Want.Page));
            EXPECT_EQ(frm->Ed.ScPage, quorin::PageObjects(Want.Page).Shape);
            // The lathe page's side: set up for the restored grid, or untouched.
            EXPECT_EQ(ScTORVEL->CrSide, sameKind ? 3 : (CS.CPMaxI - 1) / 4);
            if (sameKind) {
                EXPECT_EQ(frm->Middle.TabControl1->currentIndex(), tab);
            }
        };

        // Preset before each step. A step that resets the lathe side sets it to (CPMaxI-1)/4, e.g.
        // 2 for 9 rows and 4 for 17, so the 9x9 torus case keeps 3 only if nothing reset it.
        ScTORVEL->CrSide = 3;
        Press(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(CS.ScType, c.From.Type);
        ASSERT_EQ(CS.CPMaxI, c.From.I);
        expect(c.Undone, "undo");
        Settle(*frm);

        ScTORVEL->CrSide = 3;
        Press(Qt::Key_Y, Qt::ControlModifier);
        ASSERT_EQ(CS.ScType, c.To.Type);
        ASSERT_EQ(CS.CPMaxJ, c.To.J);
        expect(c.Redone, "redo");
        Settle(*frm);
    }
}

TEST_F(EditCommands, OffsetShiftsTurnsOrLeavesTheShape) {
    struct Case {
        const char* name;
        int MaxI, MaxJ;
        std::function<void(TOffsetDlg&)> Answer;
        int x;
        bool r1;
        bool accepted;
    };
    const Case cases[] = {
        {"a column", 9, 9,
         [](TOffsetDlg& d) {
             d.ComboBox1->setCurrentText("1");
             d.ButtonOK->click();
         },
         1, false, true},
        {"a quarter turn", 17, 9,
         [](TOffsetDlg& d) {
             d.CheckBox2->setChecked(true);
             d.ButtonOK->click();
         },
         0, true, true},
        {"cancelled", 17, 9,
         [](TOffsetDlg& d) {
             d.ComboBox1->setCurrentText("2");
             d.reject();
         },
         0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(SCTYPE_TORUS, c.MaxI, c.MaxJ);
        Select({{1, 1}});
        // The expected shape is the same edit made on a copy with its selection cleared; SameShape
        // compares SP, so even the cancelled case expects the selection to be gone.
        auto want = Copy(CS);
        SRPInit(want->SP, want->CPMaxI, want->CPMaxJ, false);
        CSGetCount(*want);
        if (c.r1) CSRotate(*want, true, false);
        if (c.x) CSOffset(*want, c.x, 0);
        // Registered before Trigger, since the dialog's modal loop blocks the trigger until it is
        // answered.
        WhenModal<TOffsetDlg>(c.Answer);
        Trigger("AEditOffset");
        // The dialog is gone once the command returns.
        EXPECT_EQ(OffsetDlg, nullptr);
        EXPECT_TRUE(SameShape(CS, *want));
        EXPECT_EQ(frm->Status.StatusbarLabel1->text(),
                  QStringLiteral("Aspect Ratio:%1x%2").arg(CS.CPMaxI - 1).arg(CS.CPMaxJ - 1));
        if (c.r1) {
            // A quarter turn of 17x9 leaves 9 rows, so the status line reads "Aspect Ratio:8x16".
            EXPECT_EQ(CS.CPMaxI, 9);
        }
        Settle(*frm);
    }
}

// What the window shows of the texture and what a save writes of it: the
// working and base textures, the preview's picture, the picture the 3D view
// was given, and the PNG bytes of an OBJ export.
struct TextureSeen {
    QImage Working, Base, Preview, Shown;
    std::string Png;
};

// A change of grid size by Undo, Redo or a quarter turn gives the texture of
// the new grid, exactly as File > New of that size draws it; a step that
// keeps the size keeps the texture, strokes included.
TEST_F(EditCommands, UndoRedoAndTheQuarterTurnDrawTheTextureOfTheNewGridSize) {
    // Each save gets its own file, so a PNG left from an earlier save can't be read by mistake.
    int exports = 0;
    const auto seen = [&] {
        Settle(*frm);
        // Copies, so later drawing can't change the captured pictures.
        TextureSeen s{TxBmp.copy(), TxBaseBmp.copy(), TxCtrlBmp.copy(), frm->Left.Viewport3D1->Texture().copy(), {}};
        const fs::path obj = dir / ("export" + std::to_string(++exports) + ".obj");
        // StType 2 is the export whose save writes the PNG next to the OBJ file.
        frm->Ed.StType = 2;
        frm->Ed.StSave(Q(obj));
        s.Png = ReadFileText(fs::path(obj).replace_extension(".png"));
        return s;
    };
    // Each state as its own File > New leaves it.
    frm->Ed.ShapeNew(SCTYPE_PLANE, 65, 17);
    const TextureSeen turned = seen();
    frm->Ed.ShapeNew(SCTYPE_SPHERE, 33, 33);
    const TextureSeen sphere = seen();
    frm->Ed.ShapeNew(SCTYPE_PLANE, 17, 65);
    const TextureSeen plane = seen();
    // Each grid cell takes 16 pixels: (33-1)*16 = 512, (17-1)*16 = 256, (65-1)*16 = 1024.
    ASSERT_EQ(sphere.Working.size(), QSize(512, 512));
    ASSERT_EQ(plane.Working.size(), QSize(256, 1024));
    ASSERT_EQ(turned.Working.size(), QSize(1024, 256));

    struct Step {
        const char* Name;
        const char* Command;
        QSize Grid;
        const TextureSeen& Want;
    };
    const Step steps[] = {
        {"undo", "AEditUndo", {33, 33}, sphere},
        {"redo", "AEditRedo", {17, 65}, plane},
        {"quarter turn", "AEditOffset", {65, 17}, turned},
        {"undo of the quarter turn", "AEditUndo", {17, 65}, plane},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        // The offset dialog asks for the quarter turn.
        if (std::string_view(step.Command) == "AEditOffset")
            WhenModal<TOffsetDlg>([](TOffsetDlg& d) {
                d.CheckBox2->setChecked(true);
                d.ButtonOK->click();
            });
        Trigger(step.Command);
        ASSERT_EQ(QSize(CS.CPMaxI, CS.CPMaxJ), step.Grid);
        const TextureSeen now = seen();
        EXPECT_EQ(now.Working, step.Want.Working);
        EXPECT_EQ(now.Base, step.Want.Base);
        EXPECT_EQ(now.Preview, step.Want.Preview);
        EXPECT_EQ(now.Shown, step.Want.Shown);
        EXPECT_FALSE(now.Png.empty());
        // Compared with == so that a failure doesn't print the raw PNG bytes.
        EXPECT_TRUE(now.Png == step.Want.Png);
        EXPECT_EQ(frm->Status.StatusbarLabel3->text(), "Texture:Initial Data");
    }

    // A stroke outlives an undo step that keeps the size.
    TxBmp.setPixel(40, 40, 0xFF123456);
    const QImage painted = TxBmp.copy();
    CS.CP[4][4][2] += 0.125;
    frm->Ed.UpdateAll();
    Settle(*frm);
    Trigger("AEditUndo");
    Settle(*frm);
    EXPECT_EQ(TxBmp, painted);
    // Errors must stay empty through all the steps above.
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(EditCommands, FlipAndMirrorAskThePlaneAndDoNothingWithoutOne) {
    struct Op {
        const char* Command;
        bool (*Run)(TCS&, const TMirrorChooser&);
    };
    const Op ops[] = {{"AEditFlipH", CSFlipHorizontal},
                      {"AEditFlipV", CSFlipVertical},
                      {"AEditMirrorH", CSMirrorH},
                      {"AEditMirrorV", CSMirrorV}};
    for (const Op& op : ops)
        for (int answer : {0, 1, 2, -1}) {
            SCOPED_TRACE(std::string(op.Command) + " " + std::to_string(answer));
            Start(SCTYPE_SPHERE, 9, 9);
            Select({{2, 2}});
            int asked = 0;
            const TMirrorChooser stub = [&](const std::string&, int) {
                ++asked;
                return answer;
            };
            frm->Ed.MirrorChoose = stub;
            auto want = Copy(CS);
            SRPInit(want->SP, want->CPMaxI, want->CPMaxJ, false);
            CSGetCount(*want);
            const auto untouched = Copy(*want);
            op.Run(*want, stub);
            // Reset after the copy's own question, so asked counts only the question the command
            // asks.
            asked = 0;
            Trigger(op.Command);
            EXPECT_EQ(asked, 1);
            EXPECT_TRUE(SameShape(CS, *want));
            if (answer < 0) {
                EXPECT_TRUE(SameShape(CS, *untouched));
            }
        }
    // Later cases must not get this stub as their chooser.
    frm->Ed.MirrorChoose = nullptr;
}

TEST_F(EditCommands, SelectReverseRecountsAtOnce) {
    Select({{2, 4}});
    // With one selected point the Gaussian smooth stays off.
    EXPECT_FALSE(Action("AEditSmoothGauss")->isEnabled());
    Trigger("AEditSelectReverse");
    auto want = Copy(CS);
    CSGetCount(*want);
    EXPECT_GT(CS.Count, 2);
    EXPECT_EQ(CS.Count, want->Count);
    EXPECT_FALSE(CS.SP[2][4]);
    // The rules already see the new count, and so does the stored state.
    EXPECT_TRUE(Action("AEditSmoothGauss")->isEnabled());
    // Undo then redo brings back the stored state; its matching Count shows the state was stored
    // after the recount.
    auto probe = Copy(CS);
    UBufUndo(frm->Ed.UBuf, *probe);
    UBufRedo(frm->Ed.UBuf, *probe);
    EXPECT_EQ(probe->Count, CS.Count);
}

TEST_F(EditCommands, BlocksTravelThroughTheClipboard) {
    Start(SCTYPE_PLANE, 9, 9);
    Page(pBMP);
    Select({{2, 3}, {4, 3}});
    const TDbl3D a = CS.CP[2][3], b = CS.CP[4][3], hole = CS.CP[6][6];
    EXPECT_FALSE(Action("AbitmapPaste")->isEnabled());
    Press(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{ClipboardFormatName});
    // The two points span columns 2 to 4 of one row, so the block holds 3 points of three doubles
    // each (24 bytes) after an 8-byte header: 80 bytes.
    EXPECT_EQ(data->data(ClipboardFormatName).size(), 8 + 3 * 24);

    Select({{5, 6}});
    const int depth = Depth();
    EXPECT_TRUE(Action("AbitmapPaste")->isEnabled());
    Press(Qt::Key_V, Qt::ControlModifier);
    // The block is laid with its corner at the selected cell: a lands on (5,6) and b on (7,6). The
    // unselected middle cell is not written, so (6,6) keeps its point.
    EXPECT_EQ(CS.CP[5][6], a);
    EXPECT_EQ(CS.CP[7][6], b);
    EXPECT_EQ(CS.CP[6][6], hole);
    // Only the two pasted points end up selected, and the paste is one undo step.
    EXPECT_EQ(CS.Count, 2);
    EXPECT_EQ(Depth(), depth + 1);
}

TEST_F(EditCommands, ForeignOrDamagedClipboardDataPastesNothing) {
    Start(SCTYPE_PLANE, 9, 9);
    Page(pBMP);
    Select({{3, 3}});
    const auto put = [](QByteArray Bytes) {
        // The clipboard takes ownership of the mime data.
        auto* data = new QMimeData;
        data->setData(ClipboardFormatName, Bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    };
    // Width and height go into the first 8 bytes as raw 32-bit integers; the point bytes stay
    // zero.
    const auto header = [](int32_t W, int32_t H, int Points) {
        QByteArray bytes(8 + 24 * Points, '\0');
        std::memcpy(bytes.data(), &W, 4);
        std::memcpy(bytes.data() + 4, &H, 4);
        return bytes;
    };
    // Point counts that don't match the size, a huge grid, a negative width, and data shorter than
    // the header.
    const QByteArray cases[] = {header(2, 2, 3), header(1, 1, 2), header(100000, 100000, 1), header(-5, 7, 0),
                                QByteArray("abc")};
    for (const QByteArray& bytes : cases) {
        put(bytes);
        frm->Ed.ActionListUpdate();
        // The format is there, so the command offers itself, but nothing is laid.
        EXPECT_TRUE(Action("AbitmapPaste")->isEnabled());
        const auto before = Copy(CS);
        const int depth = Depth();
        Trigger("AbitmapPaste");
        EXPECT_TRUE(SameShape(CS, *before));
        EXPECT_EQ(Depth(), depth);
    }
    // Another program takes the clipboard: the kept answer is renewed.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    frm->Ed.ActionListUpdate();
    EXPECT_FALSE(Action("AbitmapPaste")->isEnabled());
}

TEST_F(EditCommands, ShapeCommandsDoNothingWithoutAShapeEditor) {
    Select({{2, 2}, {3, 3}, {4, 4}});
    // On the draw and bitmap pages no shape command changes the points or stores a state.
    for (TEPage page : {pDraw, pBMP}) {
        Page(page);
        const auto before = Copy(CS);
        const int depth = Depth();
        for (const char* name : {"AShapeCylinder", "AShapeHexagon", "AShapeBall", "AShapeCone", "AEditAlignH",
                                 "AEditRotate0", "AEditOptimize", "AEditEqCurves", "AEditTwist0", "AEditSameWidth"})
            Trigger(name);
        EXPECT_TRUE(SameShape(CS, *before)) << int(page);
        EXPECT_EQ(Depth(), depth) << int(page);
    }
    // On a shape page the presets take effect as one edit.
    Page(pPALVEN);
    const int depth = Depth();
    const auto before = Copy(CS);
    // On a shape page the preset is one stored state.
    Trigger("AShapeHexagon");
    EXPECT_FALSE(SameShape(CS, *before));
    EXPECT_EQ(Depth(), depth + 1);
}

TEST_F(EditCommands, EveryCommandRunsOnEveryPageAndKeepsTheShapeSound) {
    // A fixed answer, so the mirror and flip commands never wait on a question.
    frm->Ed.MirrorChoose = [](const std::string&, int) { return 1; };
    // Between them the two types show every page.
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS}) {
        Start(type, 9, 9);
        // Pages that are pNone are skipped below.
        for (TEPage page : frm->Ed.SPage) {
            if (page == pNone) continue;
            Page(page);
            for (const TCommandGroup& g :
                 {quorin::EditCommands(), quorin::ShapeCommands(), quorin::BitmapCommands(), quorin::PopupCommands()})
                for (const TCommand& row : g.Rows) {
                    if (!row.Execute) continue;
                    SCOPED_TRACE(std::string(row.Name) + " type " + std::to_string(int(type)) + " page " +
                                 std::to_string(int(page)));
                    // Each command starts from the same four-point selection, whatever the command
                    // before it left.
                    Select({{1, 2}, {2, 3}, {3, 3}, {4, 4}});
                    // A disabled action's trigger does nothing, so an answer set up then would be
                    // left unused.
                    if (std::string(row.Name) == "AEditOffset" && Action(row.Name)->isEnabled())
                        WhenModal<TOffsetDlg>([](TOffsetDlg& d) { d.ButtonOK->click(); });
                    Trigger(row.Name);
                    Settle(*frm);
                    // Stops at the first point that is not finite or has a coordinate beyond 3.0
                    // in size.
                    for (int i = 0; i < CS.CPMaxI; ++i)
                        for (int j = 0; j < CS.CPMaxJ; ++j)
                            for (double v : CS.CP[i][j]) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 3.0);
                }
        }
    }
    frm->Ed.MirrorChoose = nullptr;
}

}  // namespace
}  // namespace quorin::test
