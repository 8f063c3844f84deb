// The edit road on a real main window: tabs per stitching type, a drag in the
// free-form page from press to undo, keys, panning, the wheel, the bottom
// panel's controls and pages the program does not have.
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>

#include "RoadFixture.h"
#include "grid.h"
#include "pane_splitter.h"
#include "point_flags.h"
#include "preview_3d.h"
#include "texture_bitmaps.h"
#include "uReg.h"
#include "uScBRELLOWIN.h"
#include "uScSKELD.h"
#include "uScTORVEL.h"
#include "uScVREN.h"
#include "uScVRENTorus.h"
#include "uTxDraw.h"

namespace quorin::test {
namespace {

// The shape pages this program has, by kind.
TScBase* ShapePageOf(TEPage Kind) {
    switch (Kind) {
        case pPALVEN:
            return ScPALVEN.get();
        case pTORVEL:
            return ScTORVEL.get();
        case pBRELLOWIN:
            return ScBRELLOWIN.get();
        case pVREN:
            return ScVREN.get();
        case pVRENTorus:
            return ScVRENTorus.get();
        case pSKELD:
            return ScSKELD.get();
        default:
            return nullptr;
    }
}

QStringList VisibleTabs(const QTabBar* Tabs) {
    QStringList t;
    for (int k = 0; k < Tabs->count(); ++k)
        if (Tabs->isTabVisible(k)) t << Tabs->tabText(k);
    return t;
}

TEST_F(RoadTest, EachStitchingTypeHasItsTabsWithTheBitmapTabOnlyWithoutTheThirdPane) {
    struct Case {
        TScType Type;
        bool ThreePanes;
        TSPage Pages;
        QStringList Captions;
        const char* Status;
    };
    const Case cases[] = {
        {SCTYPE_SPHERE,
         false,
         {pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pSKELD, pBMP, pDraw},
         {"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Bitmap", "Texture"},
         "SculptType:SPHERE"},
        {SCTYPE_SPHERE,
         true,
         {pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pSKELD, pDraw, pNone},
         {"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Texture"},
         "SculptType:SPHERE"},
        {SCTYPE_TORUS,
         false,
         {pPALVEN, pTORVEL, pBRELLOWIN, pVRENTorus, pSKELD, pBMP, pDraw},
         {"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Bitmap", "Texture"},
         "SculptType:TORUS"},
        {SCTYPE_TORUS,
         true,
         {pPALVEN, pTORVEL, pBRELLOWIN, pVRENTorus, pSKELD, pDraw, pNone},
         {"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Texture"},
         "SculptType:TORUS"},
        {SCTYPE_PLANE,
         false,
         {pPALVEN, pVREN, pSKELD, pBMP, pDraw, pNone, pNone},
         {"PALVEN", "VREN", "SKELD", "Bitmap", "Texture"},
         "SculptType:PLANE"},
        {SCTYPE_PLANE,
         true,
         {pPALVEN, pVREN, pSKELD, pDraw, pNone, pNone, pNone},
         {"PALVEN", "VREN", "SKELD", "Texture"},
         "SculptType:PLANE"},
        {SCTYPE_CYLINDER,
         false,
         {pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pSKELD, pBMP, pDraw},
         {"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Bitmap", "Texture"},
         "SculptType:CYLINDER"},
        {SCTYPE_CYLINDER,
         true,
         {pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pSKELD, pDraw, pNone},
         {"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Texture"},
         "SculptType:CYLINDER"},
    };
    auto frm = NewMainFrm();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Type) << (c.ThreePanes ? " three panes" : " two panes"));
        Settings.ThreePanesDisplay = c.ThreePanes;
        frm->Ed.StInit(c.Type, 65, 17);
        EXPECT_EQ(frm->Ed.SPage, c.Pages);
        EXPECT_EQ(VisibleTabs(frm->Middle.TabControl1), c.Captions);
        // Only those tabs: Qt scrolls the bar by the place of its last tab.
        EXPECT_EQ(frm->Middle.TabControl1->count(), c.Captions.size());
        EXPECT_EQ(frm->Status.StatusbarLabel0->text(), c.Status);
        EXPECT_EQ(frm->Status.StatusbarLabel1->text(), "Aspect Ratio:64x16");
        // Only pages the program has can be chosen; the others keep their captions.
        for (int k = 0; k < c.Captions.size(); ++k)
            EXPECT_EQ(frm->Middle.TabControl1->isTabEnabled(k),
                      ShapePageOf(c.Pages[k]) != nullptr || c.Pages[k] == pBMP || c.Pages[k] == pDraw)
                << k;
    }
}

// A shape of fewer tabs read while a later tab is current: the last tab
// left becomes current, and a load makes its page current; a tab that stays
// keeps its place, whatever page it now holds.
TEST_F(RoadTest, ATabThatGoesWithTheStitchingTypeLeavesTheLastTabCurrent) {
    auto frm = ShownFrm();
    QTabBar& tabs = *frm->Middle.TabControl1;
    for (const bool threePanes : {false, true}) {
        Settings.ThreePanesDisplay = threePanes;
        for (int tab = 0; tab < (threePanes ? 6 : 7); ++tab) {
            SCOPED_TRACE(testing::Message() << (threePanes ? "three panes, tab " : "two panes, tab ") << tab);
            frm->Ed.StInit(SCTYPE_SPHERE, 17, 17);
            tabs.setCurrentIndex(tab);
            Settle(*frm);
            ASSERT_EQ(frm->Ed.CrPage, frm->Ed.SPage[size_t(tab)]);
            frm->Ed.StInit(SCTYPE_PLANE, 17, 17);
            // As after a load: the current tab's page again, for the new tabs.
            frm->Ed.TabControl1Change();
            Settle(*frm);
            const int left = threePanes ? 4 : 5;
            EXPECT_EQ(tabs.count(), left);
            EXPECT_EQ(tabs.currentIndex(), std::min(tab, left - 1));
            EXPECT_EQ(frm->Ed.CrPage, frm->Ed.SPage[size_t(tabs.currentIndex())]);
        }
    }
}

TEST_F(RoadTest, SwitchingTabsShowsEachPagesControlsAndNeverTouchesAnAbsentPage) {
    auto frm = ShownFrm();
    Settings.ControllerPosition = true;
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER}) {
        SCOPED_TRACE(int(type));
        frm->Ed.StInit(type, 33, 33);
        UBufInit(frm->Ed.UBuf, CS);
        // As after a load: the current tab's page again, for the new tabs.
        frm->Ed.TabControl1Change();
        for (int tab = 0; tab < 7; ++tab) {
            const TEPage kind = frm->Ed.SPage[tab];
            if (kind == pNone) continue;
            SCOPED_TRACE(EPageCaption[kind]);
            frm->Middle.TabControl1->setCurrentIndex(tab);
            Settle(*frm);
            EXPECT_EQ(frm->Ed.CrPage, kind);
            const bool palven = kind == pPALVEN, table = kind == pBMP, texture = kind == pDraw;
            TScBase* const editor = ShapePageOf(kind);
            const bool present = editor != nullptr || table, shape = !texture && !table;
            EXPECT_EQ(frm->Ed.EditPage, table     ? static_cast<TEditBase*>(ScBitmap.get())
                                        : texture ? static_cast<TEditBase*>(TxDraw.get())
                                                  : editor);
            EXPECT_EQ(frm->Ed.ScPage, editor);

            EXPECT_EQ(Shown(frm->Pens.SpBtnPen[0]), texture);
            EXPECT_EQ(Shown(frm->Pens.spBtnErase), texture);
            EXPECT_EQ(Shown(frm->Pens.CBPenWidth), texture);
            EXPECT_EQ(Shown(frm->Middle.SBXY), shape);
            EXPECT_EQ(Shown(frm->Controller.CbEv), shape);
            EXPECT_EQ(Shown(frm->Controller.CbRgMode), shape);
            EXPECT_FALSE(Shown(frm->Controller.SbRgModeUpdate));
            EXPECT_EQ(Shown(frm->Controller.TcControllerPosition), shape);
            EXPECT_EQ(Shown(frm->PointTable.LayoutBitmapCtl), table);
            EXPECT_EQ(Shown(frm->Middle.CBisSurface), palven);
            EXPECT_EQ(Shown(frm->Middle.CBisDispPalvenLine), palven);
            const bool views = palven || kind == pVREN || kind == pVRENTorus;
            EXPECT_EQ(Shown(frm->Controller.SideBtn[0]), views);
            const bool sides = kind == pTORVEL || kind == pBRELLOWIN || kind == pSKELD || kind == pVRENTorus ||
                               (kind == pVREN && type != SCTYPE_PLANE);
            EXPECT_EQ(Shown(frm->Controller.spBtnGLk), sides);
            EXPECT_EQ(frm->Middle.Image1->Image.Bitmap.isNull(), !present && !texture);

            // Input on a page the program does not have goes nowhere; the
            // texture page paints, which leaves the shape and the undo ring alone.
            const auto before = Copy(CS);
            const QPointF at(frm->Middle.Image1->width() / 2.0, frm->Middle.Image1->height() / 2.0);
            Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, at);
            Mouse(frm->Middle.Image1, QEvent::MouseMove, at + QPointF(30, 20));
            Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, at + QPointF(30, 20));
            Wheel(frm->Middle.Image1, at, {0, 120});
            Tap(*frm, Qt::Key_Left);
            frm->Ed.SelectAllNone(false);
            Settle(*frm);
            if (!present) {
                EXPECT_TRUE(SameShape(CS, *before));
                EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
            }
            // Back to the first tab for a clean start with the next one.
            frm->Middle.TabControl1->setCurrentIndex(0);
            Settle(*frm);
            UBufInit(frm->Ed.UBuf, CS);
        }
    }
}

// A page switched back to gets the pane picture it left and draws only what
// changed meanwhile; the picture is the one a full drawing makes, also after
// an edit on the other page, and when the pane was resized meanwhile or a
// third page came between, where it is drawn anew.
TEST_F(RoadTest, APageSwitchedBackToDrawsOnThePictureItLeftAsAFullDrawingWould) {
    auto frm = ShownFrm();
    frm->Ed.StInit(SCTYPE_SPHERE, 17, 17);
    UBufInit(frm->Ed.UBuf, CS);
    const auto go = [&](TEPage Kind) {
        for (int tab = 0; tab < int(frm->Ed.SPage.size()); ++tab)
            if (frm->Ed.SPage[tab] == Kind) frm->Middle.TabControl1->setCurrentIndex(tab);
        Settle(*frm);
        ASSERT_EQ(frm->Ed.CrPage, Kind);
    };
    const QSize size = frm->size();
    const struct {
        const char* Name;
        std::function<void()> Meanwhile;
        bool Kept;
    } cases[] = {
        {"nothing", [] {}, true},
        {"a point moved and selected",
         [&] {
             CS.CP[5][6][0] += 0.2;
             SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
             CS.SP[5][6] = true;
             CSGetCount(CS);
             frm->Ed.UpdateAll();
             Settle(*frm);
         },
         true},
        {"the pane resized",
         [&] {
             frm->resize(size + QSize(40, 30));
             Settle(*frm);
         },
         false},
        {"a third page between", [&] { go(pBRELLOWIN); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        go(pPALVEN);
        frm->resize(size);
        Settle(*frm);
        frm->Ed.Image1Update();
        // The picture's serial number, which a copy or a new picture does not share.
        const qint64 left = frm->Middle.Image1->Image.Bitmap.cacheKey() >> 32;
        go(pTORVEL);
        c.Meanwhile();
        go(pPALVEN);
        const QImage picture = frm->Middle.Image1->Image.Bitmap.copy();
        EXPECT_EQ(frm->Middle.Image1->Image.Bitmap.cacheKey() >> 32 == left, c.Kept);
        ScPALVEN->Frames.Reset();
        frm->Ed.Image1Update();
        EXPECT_EQ(picture, frm->Middle.Image1->Image.Bitmap);
    }
}

TEST_F(RoadTest, AStrokeOnTheTexturePageRenewsThePreviewTextureAtTheReleaseAndStoresNoUndoState) {
    // The preview texture is then the working texture itself.
    struct TNoOverlay {
        TNoOverlay() { DispMesh = false; }
        ~TNoOverlay() { DispMesh = true; }
    } noOverlay;
    auto frm = ShownFrm();
    int tab = 0;
    while (frm->Ed.SPage[tab] != pDraw) ++tab;
    frm->Middle.TabControl1->setCurrentIndex(tab);
    Settle(*frm);
    ASSERT_EQ(frm->Ed.EditPage, TxDraw.get());
    ASSERT_EQ(frm->Ed.ScPage, nullptr);
    Settings.PenColor = 0xFFFF0000;
    Settings.PenWidth = 10;
    const auto shape = Copy(CS);
    const QImage before = frm->Left.Viewport3D1->Texture().copy();

    // A stroke through a cell's inside, clear of the grid lines.
    const QPointF c = QPointF(frm->Middle.Image1->width() / 2.0, frm->Middle.Image1->height() / 2.0) + QPointF(8, 8);
    const QPoint t = TxDraw->I2ToD2(c + QPointF(0.5, 0.5)).toPoint();
    Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, c - QPointF(40, 0));
    Mouse(frm->Middle.Image1, QEvent::MouseMove, c);
    Mouse(frm->Middle.Image1, QEvent::MouseMove, c + QPointF(40, 0));
    Settle(*frm);
    // The pane follows the pen; the preview waits for the release.
    EXPECT_EQ(frm->Middle.Image1->Image.Bitmap.pixel(c.toPoint()), 0xFFFF0000u);
    EXPECT_EQ(frm->Left.Viewport3D1->Texture(), before);
    EXPECT_NE(before.pixel(t), 0xFFFF0000u);

    Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, c + QPointF(40, 0));
    Settle(*frm);
    EXPECT_EQ(frm->Left.Viewport3D1->Texture().pixel(t), 0xFFFF0000u);
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    EXPECT_TRUE(SameShape(CS, *shape));
    EXPECT_EQ(TxDraw->TxPenMode, txmPen);
}

TEST_F(RoadTest, ADragMovesThePickedPointStoresOneUndoStateAndRebuildsTheMeshOnce) {
    auto frm = ShownFrm();
    const auto before = Copy(CS);
    const uint64_t builds = frm->Ed.MeshBuildCount;
    int i, j;
    const QPoint at = FrontPoint(i, j);
    const TDbl3D start = CS.CP[i][j];

    Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, at);
    Settle(*frm);
    EXPECT_EQ(CS.Count, 1);
    EXPECT_TRUE(CS.SP[i][j]);
    for (int k = 1; k <= 10; ++k) {
        Mouse(frm->Middle.Image1, QEvent::MouseMove, at + QPoint(2 * k, -k));
        Settle(*frm);
        // Moves only redraw: the mesh and the undo ring wait for the release.
        EXPECT_EQ(frm->Ed.MeshBuildCount, builds);
        EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    }
    EXPECT_FALSE(frm->Middle.SBXY->text().isEmpty());
    EXPECT_NE(frm->Middle.SBXY->text(), "---,---");
    Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, at + QPoint(20, -10));
    Settle(*frm);

    // View plane 0 shows x to the right and z up; the depth y stays.
    const double unit = 1.0 / ScPALVEN->Edit_Zoom;
    EXPECT_NEAR(CS.CP[i][j][0], start[0] + 20 * unit, 1e-9);
    EXPECT_DOUBLE_EQ(CS.CP[i][j][1], start[1]);
    EXPECT_NEAR(CS.CP[i][j][2], start[2] + 10 * unit, 1e-9);
    EXPECT_EQ(frm->Ed.MeshBuildCount, builds + 1);
    EXPECT_EQ(frm->Left.Viewport3D1->Mesh().Vertices.size(), size_t(33 * 33));

    ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_TRUE(SameShape(CS, *before));
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    UBufRedo(frm->Ed.UBuf, CS);
    EXPECT_NEAR(CS.CP[i][j][0], start[0] + 20 * unit, 1e-9);
}

TEST_F(RoadTest, TheLatheTabCarriesADragOnTheMeridianToTheFollowingColumnsAsOneUndoState) {
    auto frm = ShownFrm();
    ASSERT_EQ(frm->Ed.SPage[1], pTORVEL);
    frm->Middle.TabControl1->setCurrentIndex(1);
    Settle(*frm);
    ASSERT_EQ(frm->Ed.EditPage, ScTORVEL.get());
    EXPECT_TRUE(Shown(frm->Controller.spBtnGLk));
    EXPECT_EQ(frm->Controller.spBtnGLk->text(), "40");
    EXPECT_TRUE(Shown(frm->Controller.spBtnGLd)) << "the edited column follows";
    EXPECT_FALSE(frm->Middle.Image1->Image.Bitmap.isNull());

    const auto before = Copy(CS);
    const int c = ScTORVEL->CrSide, j = 14;
    const QPoint at = ScTORVEL->D3ToI2(CS.CP[c][j]);
    Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, at);
    Settle(*frm);
    ASSERT_TRUE(CS.SP[c][j]);
    for (int k = 1; k <= 10; ++k) {
        Mouse(frm->Middle.Image1, QEvent::MouseMove, at + QPoint(3 * k, 0));
        Settle(*frm);
    }
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, at + QPoint(30, 0));
    Settle(*frm);

    // The meridian moved 30 pixels outward; every column follows at its row.
    const double r0 = std::hypot(before->CP[c][j][0], before->CP[c][j][1]);
    const double r1 = std::hypot(CS.CP[c][j][0], CS.CP[c][j][1]);
    EXPECT_NEAR(r1 - r0, 30 / (ScTORVEL->Edit_Zoom * ScTORVEL->bx) * ScTORVEL->TorvelM, 1e-9);
    for (int i = 0; i < CS.CPMaxI; ++i) {
        EXPECT_NEAR(std::hypot(CS.CP[i][j][0], CS.CP[i][j][1]), r1, 1e-9) << i;
        EXPECT_DOUBLE_EQ(CS.CP[i][j][2], before->CP[i][j][2]) << i;
        EXPECT_TRUE(BitIdentical(CS.CP[i][j + 1], before->CP[i][j + 1])) << i;
    }

    // One undo state takes all of it back.
    ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_TRUE(SameShape(CS, *before));
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));

    // The side buttons step the edited column and toggle whether it follows.
    frm->Controller.spBtnGUp->click();
    EXPECT_EQ(ScTORVEL->CrSide, c + 1);
    EXPECT_EQ(frm->Controller.spBtnGLk->text(), "41");
    frm->Controller.spBtnGLk->click();
    EXPECT_EQ(ScTORVEL->TORVELCrs[c + 1], crNone);
    EXPECT_FALSE(Shown(frm->Controller.spBtnGLd));
    frm->Controller.spBtnGDn->click();
    EXPECT_EQ(ScTORVEL->CrSide, c);
}

TEST_F(RoadTest, TheExtrusionTabCarriesADragOnTheRingToTheFollowingRowsAsOneUndoState) {
    auto frm = ShownFrm();
    ASSERT_EQ(frm->Ed.SPage[2], pBRELLOWIN);
    frm->Middle.TabControl1->setCurrentIndex(2);
    Settle(*frm);
    ASSERT_EQ(frm->Ed.EditPage, ScBRELLOWIN.get());
    EXPECT_EQ(frm->Controller.spBtnGLk->text(), "40") << "the top cap's first row, counted from the top";
    EXPECT_TRUE(Shown(frm->Controller.spBtnGLd));
    ASSERT_TRUE(ScBRELLOWIN->isWeb) << "a sphere opens on its top pole band";

    const auto before = Copy(CS);
    const int c = 4, j = ScBRELLOWIN->CrSide, M = CS.CPMaxJ - 1;
    const QPoint at = ScBRELLOWIN->D3ToI2(CS.CP[c][j]);
    Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, at);
    Settle(*frm);
    ASSERT_TRUE(CS.SP[c][j]);
    for (int k = 1; k <= 10; ++k) {
        Mouse(frm->Middle.Image1, QEvent::MouseMove, at + QPoint(2 * k, k));
        Settle(*frm);
    }
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, at + QPoint(20, 10));
    Settle(*frm);

    // The view shows y across and x down; the ring point keeps its height.
    const double unit = 1 / ScBRELLOWIN->Edit_Zoom;
    EXPECT_NEAR(CS.CP[c][j][1], before->CP[c][j][1] + 20 * unit, 1e-9);
    EXPECT_NEAR(CS.CP[c][j][0], before->CP[c][j][0] + 10 * unit, 1e-9);
    EXPECT_DOUBLE_EQ(CS.CP[c][j][2], before->CP[c][j][2]);
    // The side wall below it and the bottom band's mirror row follow about the bottom pole.
    const TDbl2D pole{before->CP[0][0][0], before->CP[0][0][1]};
    for (int r : {M - j, M - j + 1, CS.CPMaxJ / 2, j - 1}) {
        TDbl2D q;
        BrellowinTrans(pole, {before->CP[c][j][0], before->CP[c][j][1]}, {CS.CP[c][j][0], CS.CP[c][j][1]},
                       {before->CP[c][r][0], before->CP[c][r][1]}, q);
        EXPECT_NEAR(CS.CP[c][r][0], q[0], 1e-12) << r;
        EXPECT_NEAR(CS.CP[c][r][1], q[1], 1e-12) << r;
        EXPECT_FALSE(BitIdentical(CS.CP[c][r], before->CP[c][r])) << r;
        EXPECT_DOUBLE_EQ(CS.CP[c][r][2], before->CP[c][r][2]) << r;
    }
    EXPECT_TRUE(BitIdentical(CS.CP[c + 1][j - 1], before->CP[c + 1][j - 1])) << "other columns stay";

    // One undo state takes all of it back.
    ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_TRUE(SameShape(CS, *before));
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));

    // Stepping off the top band edits one ring.
    frm->Controller.spBtnGUp->click();
    EXPECT_EQ(ScBRELLOWIN->CrSide, j - 1);
    EXPECT_FALSE(ScBRELLOWIN->isWeb);
    EXPECT_EQ(frm->Controller.spBtnGLk->text(), "41");
    frm->Controller.spBtnGDn->click();
    EXPECT_TRUE(ScBRELLOWIN->isWeb);
}

// A drag on an outline point of a bend page rebuilds its section; the whole
// drag is one undo state.
TEST_F(RoadTest, TheBendTabsBendASphereAndATorusOneUndoStateEach) {
    auto frm = ShownFrm();
    struct Case {
        TScType Type;
        TEPage Kind;
        TBendPage* Page;
    } cases[] = {{SCTYPE_SPHERE, pVREN, ScVREN.get()}, {SCTYPE_TORUS, pVRENTorus, ScVRENTorus.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EPageCaption[c.Kind]);
        frm->Middle.TabControl1->setCurrentIndex(0);
        Settle(*frm);
        frm->Ed.StInit(c.Type, 33, 33);
        UBufInit(frm->Ed.UBuf, CS);
        frm->Ed.TabControl1Change();
        ASSERT_EQ(frm->Ed.SPage[3], c.Kind);
        frm->Middle.TabControl1->setCurrentIndex(3);
        Settle(*frm);
        ASSERT_EQ(frm->Ed.EditPage, c.Page);
        EXPECT_TRUE(Shown(frm->Controller.spBtnGLk));
        EXPECT_EQ(frm->Controller.spBtnGLk->text(), "00");
        EXPECT_FALSE(frm->Middle.Image1->Image.Bitmap.isNull());

        const auto before = Copy(CS);
        // Outline 1 of section 12: a row of the sphere, a column of the torus.
        const int s = 12, k = c.Page->CrSides[1];
        const int i = c.Page->I(s, k), j = c.Page->J(s, k);
        const QPoint at = c.Page->D3ToI2(CS.CP[i][j]);
        Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, at);
        Settle(*frm);
        ASSERT_TRUE(CS.SP[i][j]);
        for (int step = 1; step <= 8; ++step) {
            Mouse(frm->Middle.Image1, QEvent::MouseMove, at + QPoint(-3 * step, 2 * step));
            Settle(*frm);
        }
        EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
        Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, at + QPoint(-24, 16));
        Settle(*frm);

        const TDbl2D moved = c.Page->D3ToD2(CS.CP[i][j]), was = c.Page->D3ToD2(before->CP[i][j]);
        const double unit = 1 / c.Page->Edit_Zoom;
        EXPECT_NEAR(moved[0] - was[0], -24 * unit / c.Page->bx, 1e-9);
        EXPECT_NEAR(moved[1] - was[1], 16 * unit / c.Page->by, 1e-9);
        // The whole section followed, and only it.
        for (int m = 0; m < c.Page->Ring(CS) - 1; ++m) {
            if (m == c.Page->CrSides[0]) continue;
            EXPECT_FALSE(BitIdentical(c.Page->At(CS.CP, s, m), c.Page->At(before->CP, s, m))) << m;
            EXPECT_TRUE(BitIdentical(c.Page->At(CS.CP, s + 1, m), c.Page->At(before->CP, s + 1, m))) << m;
        }

        ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
        UBufUndo(frm->Ed.UBuf, CS);
        EXPECT_TRUE(SameShape(CS, *before));
        EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));

        // The side buttons turn the outlines a quarter and the view with them.
        frm->Controller.spBtnGUp->click();
        EXPECT_EQ(c.Page->CrSide, 8);
        EXPECT_EQ(frm->Controller.spBtnGLk->text(), "40");
        EXPECT_EQ(c.Page->CModeIndex, 1);
        frm->Controller.spBtnGDn->click();
        EXPECT_EQ(c.Page->CrSide, 0);
    }
}

TEST_F(RoadTest, TheSweepTabCarriesADragOnTheRingToTheFollowingRingsAsOneUndoState) {
    auto frm = ShownFrm();
    ASSERT_EQ(frm->Ed.SPage[4], pSKELD);
    frm->Middle.TabControl1->setCurrentIndex(4);
    Settle(*frm);
    ASSERT_EQ(frm->Ed.EditPage, ScSKELD.get());
    const int c = ScSKELD->CrSide, i = 5;
    ASSERT_EQ(c, PoleCapTopRow);
    EXPECT_TRUE(Shown(frm->Controller.spBtnGLk));
    EXPECT_EQ(frm->Controller.spBtnGLk->text(), QString::fromStdString(ScSKELD->SideCaption(CS)));
    EXPECT_FALSE(frm->Middle.Image1->Image.Bitmap.isNull());

    const auto before = Copy(CS);
    const TWPrm W = ScSKELD->CrWPrm;
    const QPoint at = ScSKELD->D3ToI2(CS.CP[i][c]);
    Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, at);
    Settle(*frm);
    ASSERT_TRUE(CS.SP[i][c]);
    for (int k = 1; k <= 10; ++k) {
        Mouse(frm->Middle.Image1, QEvent::MouseMove, at + QPoint(3 * k, 0));
        Settle(*frm);
    }
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, at + QPoint(30, 0));
    Settle(*frm);

    // The point moved 30 pixels along the ring's screen horizontal, in its plane.
    const double d = 30 / ScSKELD->Edit_Zoom;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(CS.CP[i][c][k], before->CP[i][c][k] + d * W.br[0][k], 1e-9) << k;
    // The rings are level circles: every other ring's column 5 moves out the
    // same way, in proportion to its radius; the other columns stay.
    for (int j = 1; j < CS.CPMaxJ - 1; ++j) {
        if (j == c) continue;
        TWPrm F;
        WPrmSet(*before, j, F);
        const double k = F.r / W.r;
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(CS.CP[i][j][a], before->CP[i][j][a] + k * d * W.br[0][a], 1e-9) << j << " " << a;
        EXPECT_TRUE(BitIdentical(CS.CP[i + 1][j], before->CP[i + 1][j])) << j;
    }

    // One undo state takes all of it back.
    ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_TRUE(SameShape(CS, *before));
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));

    // The side buttons step the edited ring up and toggle whether it follows.
    frm->Controller.spBtnGUp->click();
    EXPECT_EQ(ScSKELD->CrSide, c - 1);
    frm->Controller.spBtnGLk->click();
    EXPECT_EQ(ScSKELD->SKELDCrs[c - 1], crNone);
    EXPECT_FALSE(Shown(frm->Controller.spBtnGLd));
    frm->Controller.spBtnGDn->click();
    EXPECT_EQ(ScSKELD->CrSide, c);
}

TEST_F(RoadTest, SelectingAPointShowsItsValuesWithoutMovingIt) {
    Settings.ControllerPosition = true;
    auto frm = ShownFrm();
    int i, j;
    const QPoint at = FrontPoint(i, j);
    // Off the 1/128 lattice, as after a smoothing: writing the shown bytes or
    // the shown 1/128 units back would move it.
    CS.CP[i][j][0] += 0.3 / 128;
    CS.CP[i][j][2] -= 0.7 / 128;
    CSBackup(CS);
    const TDbl3D p = CS.CP[i][j];
    int changes = 0;
    for (QSpinBox* box : {frm->PointTable.NEX1, frm->PointTable.NEY1, frm->PointTable.NEZ1})
        QObject::connect(box, &QSpinBox::valueChanged, [&] { ++changes; });
    for (QDoubleSpinBox* box : {frm->Controller.SbCPPX, frm->Controller.SbCPPY})
        QObject::connect(box, &QDoubleSpinBox::valueChanged, [&] { ++changes; });
    EXPECT_FALSE(frm->PointTable.NEX1->isEnabled());

    Click(*frm, at);
    ASSERT_EQ(CS.Count, 1);
    EXPECT_TRUE(BitIdentical(CS.CP[i][j], p));
    EXPECT_EQ(changes, 0);
    int v[3];
    CPValue(CS.CP, i, j, v[0], v[1], v[2]);
    EXPECT_EQ(frm->PointTable.NEX1->value(), v[0]);
    EXPECT_EQ(frm->PointTable.NEY1->value(), v[1]);
    EXPECT_EQ(frm->PointTable.NEZ1->value(), v[2]);
    for (QSpinBox* box : {frm->PointTable.NEX1, frm->PointTable.NEY1, frm->PointTable.NEZ1})
        EXPECT_TRUE(box->isEnabled());
    EXPECT_NEAR(frm->Controller.SbCPPX->value(), p[0] * 128, 1e-4);
    EXPECT_NEAR(frm->Controller.SbCPPY->value(), -p[2] * 128, 1e-4);

    // A second point: the value boxes stand for no single point.
    frm->Ed.SelectAllNone(true);
    Settle(*frm);
    EXPECT_FALSE(frm->PointTable.NEX1->isEnabled());
    EXPECT_TRUE(BitIdentical(CS.CP[i][j], p));
    EXPECT_EQ(changes, 0);
}

TEST_F(RoadTest, KeysReachTheCurrentPage) {
    auto frm = ShownFrm();
    int i, j;
    Click(*frm, FrontPoint(i, j));
    ASSERT_EQ(CS.Count, 1);
    const TDbl3D p = CS.CP[i][j];
    const int first = UndoDepth(frm->Ed.UBuf, CS);

    // Arrows step by 1/128 of the view, Shift by 4/128; each step is an undo state.
    Tap(*frm, Qt::Key_Left);
    Settle(*frm);
    EXPECT_NEAR(CS.CP[i][j][0], p[0] - 1.0 / 128, 1e-12);
    Tap(*frm, Qt::Key_Up, Qt::ShiftModifier);
    Settle(*frm);
    EXPECT_NEAR(CS.CP[i][j][2], p[2] + 4.0 / 128, 1e-12);
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), first + 2);

    // A held key repeats as release and press pairs: only its real release counts.
    Key(*frm, QEvent::KeyPress, Qt::Key_Right);
    Key(*frm, QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, true);
    Key(*frm, QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    Key(*frm, QEvent::KeyRelease, Qt::Key_Right);
    Settle(*frm);
    EXPECT_NEAR(CS.CP[i][j][0], p[0], 1e-12);

    // Command with the zoom keys changes the view only.
    const double zoom = ScPALVEN->Edit_Zoom;
    Tap(*frm, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(ScPALVEN->Edit_Zoom, zoom * 1.05);
    Tap(*frm, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_DOUBLE_EQ(ScPALVEN->Edit_Zoom, zoom);
    EXPECT_EQ(frm->Ed.isWhPaint, rdFull);
    Settle(*frm);
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), first + 3);

    // Keys while a dialog or another window has them do not reach the page.
    const auto before = Copy(CS);
    QWidget other;
    other.show();
    QKeyEvent e(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(other.windowHandle(), &e);
    EXPECT_TRUE(SameShape(CS, *before));

    // Without a selection the arrows have nothing to move.
    frm->Ed.SelectAllNone(false);
    const auto none = Copy(CS);
    Tap(*frm, Qt::Key_Left);
    EXPECT_TRUE(SameShape(CS, *none));
}

TEST_F(RoadTest, WithThreePanesKeysGoToThePaneUnderThePointer) {
    Settings.ThreePanesDisplayNext = true;
    ASSERT_TRUE(SaveReg(false));
    Settings = TSettings{};
    auto frm = ShownFrm();
    ASSERT_TRUE(Settings.ThreePanesDisplay);
    int i, j;
    Click(*frm, FrontPoint(i, j));
    ASSERT_EQ(CS.Count, 1);
    const TDbl3D p = CS.CP[i][j];
    // The third pane collapsed to its button, then open.
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "collapsed");
        if (open) {
            frm->Third.SpeedButton2->click();
            Settle(*frm);
            ASSERT_TRUE(frm->Third.Image2->isVisible());
        }
        // Over the third pane the keys belong to the point table, whose left
        // arrow adds a step to x.
        QCursor::setPos((open ? frm->Third.Image2 : frm->Third.Layout5)->mapToGlobal(QPoint(5, 50)));
        Tap(*frm, Qt::Key_Left);
        Settle(*frm);
        EXPECT_NEAR(CS.CP[i][j][0], p[0] + 1.0 / 128, 1e-12);
        EXPECT_DOUBLE_EQ(CS.CP[i][j][2], p[2]);
        // Over the middle pane they move the selection in the free-form page's view.
        QCursor::setPos(frm->Middle.Image1->mapToGlobal(QPoint(20, 20)));
        Tap(*frm, Qt::Key_Left);
        Settle(*frm);
        EXPECT_NEAR(CS.CP[i][j][0], p[0], 1e-12);
    }
}

TEST_F(RoadTest, SpacePansWhileHeldAndIsForgottenWhenTheWindowLosesFocus) {
    auto frm = ShownFrm();
    const auto before = Copy(CS);
    Key(*frm, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(FMXGetKeyState(KeyCodeSpace));
    const QPointF at(200, 150);
    Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, at);
    Mouse(frm->Middle.Image1, QEvent::MouseMove, at + QPointF(-30, 12));
    Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, at + QPointF(-40, 20));
    Settle(*frm);
    // The view follows the hand; the shape stays, and no undo state is stored.
    EXPECT_FLOAT_EQ(ScPALVEN->Edit_X, 40);
    EXPECT_FLOAT_EQ(ScPALVEN->Edit_Y, -20);
    EXPECT_TRUE(SameShape(CS, *before));
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));

    QEvent away(QEvent::WindowDeactivate);
    QApplication::sendEvent(frm.get(), &away);
    EXPECT_FALSE(FMXGetKeyState(KeyCodeSpace));
    Key(*frm, QEvent::KeyPress, Qt::Key_Space);
    Key(*frm, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true);
    EXPECT_TRUE(FMXGetKeyState(KeyCodeSpace));
    Key(*frm, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(FMXGetKeyState(KeyCodeSpace));
}

TEST_F(RoadTest, TheWheelZoomsTheEditPaneButNotTheThirdPane) {
    auto frm = ShownFrm();
    const double zoom = ScPALVEN->Edit_Zoom;
    Wheel(frm->Middle.Image1, {100, 100}, {0, 120});
    EXPECT_EQ(frm->Ed.isWhPaint, rdFull);
    Settle(*frm);
    EXPECT_DOUBLE_EQ(ScPALVEN->Edit_Zoom, zoom * 1.05);
    Wheel(frm->Middle.Image1, {100, 100}, {120, 0});
    EXPECT_DOUBLE_EQ(ScPALVEN->Edit_Zoom, zoom * 1.05);
    EXPECT_FALSE(frm->Third.Image2->TakesWheel);
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
}

TEST_F(RoadTest, ViewPlaneButtonsLevelsAndModesSetThePage) {
    auto frm = ShownFrm();
    for (int tag : {2, 5, 0}) {
        frm->Controller.SideBtn[tag]->click();
        Settle(*frm);
        EXPECT_EQ(ScPALVEN->CModeIndex, tag);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(Shown(frm->Controller.SideBtnLight[k]), k == tag) << tag << " " << k;
    }
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));

    const int levels[] = {1, 2, 4};
    for (int k : {2, 0, 1}) {
        frm->Controller.CbEv->setCurrentIndex(k);
        EXPECT_EQ(Settings.EditLevel, levels[k]);
    }
    Settings.EditLevel = 4;
    frm->Ed.CBLORSet();
    EXPECT_EQ(frm->Controller.CbEv->currentIndex(), 2);
    Settings.EditLevel = 3;  // not offered: the box keeps its item
    frm->Ed.CBLORSet();
    EXPECT_EQ(frm->Controller.CbEv->currentIndex(), 2);
    EXPECT_EQ(Settings.EditLevel, 3);

    frm->Controller.CbRgMode->setCurrentIndex(1);
    EXPECT_EQ(ScPALVEN->RgMode, 1);
    EXPECT_TRUE(Shown(frm->Controller.SbRgModeUpdate));
    frm->Controller.CbRgMode->setCurrentIndex(0);
    EXPECT_EQ(ScPALVEN->RgMode, 0);
    EXPECT_FALSE(Shown(frm->Controller.SbRgModeUpdate));

    frm->Middle.CBisDispPalvenLine->setChecked(!Settings.PalvenLine);
    EXPECT_EQ(Settings.PalvenLine, frm->Middle.CBisDispPalvenLine->isChecked());
}

TEST_F(RoadTest, TheControllerPanelMovesAndScalesTheSelection) {
    Settings.ControllerPosition = true;
    auto frm = ShownFrm();
    EXPECT_FALSE(frm->Controller.TcControllerPosition->isEnabled());
    EXPECT_FALSE(frm->Controller.TcControllerPosition->isTabEnabled(1));
    // Two points of the front view at the same x, at different heights.
    int i, J;
    FrontPoint(i, J);
    const int j = J - 2;
    CS.CP[i][j + 4][0] = CS.CP[i][j][0];
    CSBackup(CS);
    CS.SP[i][j] = CS.SP[i][j + 4] = true;
    CSGetCount(CS);
    frm->Ed.UpdateAll();
    Settle(*frm);
    ASSERT_EQ(CS.Count, 2);
    EXPECT_TRUE(frm->Controller.TcControllerPosition->isEnabled());
    EXPECT_TRUE(frm->Controller.TcControllerPosition->isTabEnabled(1));
    EXPECT_TRUE(frm->Controller.TcControllerPosition->isTabEnabled(2));
    // The panel stays on the tab it opened with.
    EXPECT_EQ(frm->Controller.TcControllerPosition->currentIndex(), 0);
    EXPECT_FALSE(frm->Controller.SbCPSX0->isEnabled());
    EXPECT_FALSE(frm->Controller.SbCPSX1->isEnabled());
    EXPECT_TRUE(frm->Controller.SbCPSY0->isEnabled());
    EXPECT_TRUE(frm->Controller.SbCPSY1->isEnabled());
    EXPECT_EQ(frm->Controller.SbCPPX->minimum(), -127);
    EXPECT_EQ(frm->Controller.SbCPPX->maximum(), 128);
    EXPECT_NEAR(frm->Controller.SbCPPX->value(), CS.R1.r00[0] * 128, 1e-4);
    EXPECT_NEAR(frm->Controller.SbCPSY1->value(), CS.R1.r11[1] * 128, 1e-4);

    // The position box moves the whole selection to the typed corner.
    const TDbl3D a = CS.CP[i][j], b = CS.CP[i][j + 4];
    const double x = frm->Controller.SbCPPX->value();
    frm->Controller.SbCPPX->setValue(x + 8);
    Settle(*frm);
    EXPECT_NEAR(CS.CP[i][j][0], a[0] + 8.0 / 128, 1e-12);
    EXPECT_NEAR(CS.CP[i][j + 4][0], b[0] + 8.0 / 128, 1e-12);
    EXPECT_NEAR(CS.R1.r00[0] * 128, x + 8, 1e-9);
    EXPECT_NEAR(frm->Controller.SbCPPX->value(), x + 8, 1e-4);
    ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_TRUE(BitIdentical(CS.CP[i][j], a));
    UBufRedo(frm->Ed.UBuf, CS);

    Settings.EditAreaWide = true;
    frm->ControllerPositionEnabled();
    EXPECT_EQ(frm->Controller.SbCPSY1->minimum(), -381);
    EXPECT_EQ(frm->Controller.SbCPSY1->maximum(), 384);
}

TEST_F(RoadTest, PenButtonsChooseThePenAndLightWhatIsChosen) {
    auto frm = ShownFrm();
    Settings.PenColors = {0xFF000000, 0xFFFF0000, 0xFF000000, 0xFFFFFFFF};
    frm->IconColorsSet();
    EXPECT_EQ(frm->Pens.SpBtnPen[1]->icon().pixmap(14, 14).toImage().pixel(7, 7), 0xFFFF0000u);
    frm->Pens.SpBtnPen[1]->click();
    EXPECT_EQ(Settings.PenColor, 0xFFFF0000u);
    EXPECT_EQ(TxDraw->TxPenMode, txmPen);
    const bool lit1[] = {false, true, false, false};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(frm->Pens.SpBtnPenLight[k]), lit1[k]) << k;
    // Pens of the same colour light together.
    frm->Pens.SpBtnPen[2]->click();
    const bool lit2[] = {true, false, true, false};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(frm->Pens.SpBtnPenLight[k]), lit2[k]) << k;
    EXPECT_FALSE(Shown(frm->Pens.spBtnEraseLight));
    frm->Pens.spBtnErase->click();
    EXPECT_EQ(TxDraw->TxPenMode, txmErase);
    EXPECT_TRUE(Shown(frm->Pens.spBtnEraseLight));
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(Shown(frm->Pens.SpBtnPenLight[k]));
}

}  // namespace
}  // namespace quorin::test
