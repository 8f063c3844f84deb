// The View menu on the real window: zoom ticks, grid snap with the sweep
// page's rule, levels of detail, symmetry by page, the texture's mesh overlay,
// Edit Line and the background commands.
#include <QComboBox>
#include <QImage>
#include <QMenu>

#include "MenuFixture.h"
#include "uSettings.h"

namespace quorin::test {
namespace {

const char* const ZoomNames[] = {"AViewZoom2", "AViewZoom3", "AViewZoom4", "AViewZoom5",
                                 "AViewZoom6", "AViewZoom7", "AViewZoom8"};

class ViewMenu : public MenuTest {
protected:
    // The zoom command ticked now, or none.
    QString ZoomTicked() {
        frm->ActionListUpdate();
        QString ticked;
        for (const char* name : ZoomNames)
            if (Act(name)->isChecked()) ticked += Act(name)->text();
        return ticked;
    }
};

TEST_F(ViewMenu, ZoomTicksFollowTheCommandAndTheWheel) {
    Trigger("AViewZoom4");
    EXPECT_EQ(frm->EditPage->Edit_Zoom, 512);
    EXPECT_EQ(ZoomTicked(), "x4");
    // Four wheel steps of 1.05 take 512 to about 622: x5 (4.86 rounds to 5).
    const QPointF centre(frm->Image1->width() / 2.0, frm->Image1->height() / 2.0);
    for (int k = 0; k < 4; ++k) Wheel(frm->Image1, centre, QPoint(0, 120));
    Settle(*frm);
    const int zoom = frm->EditPage->ZoomGet();
    EXPECT_NE(zoom, 4);
    EXPECT_EQ(ZoomTicked(), zoom >= 2 && zoom <= 8 ? QStringLiteral("x%1").arg(zoom) : QString());
    // Zooming out below x2 ticks nothing.
    frm->EditPage->Edit_Zoom = 128;
    EXPECT_EQ(ZoomTicked(), "");
}

TEST_F(ViewMenu, GridSetsTheSnapStepExceptOnTheSweepPage) {
    Trigger("AViewGrid4");
    EXPECT_EQ(Settings.Grid, 4);
    EXPECT_GT(ScPALVEN->_Grid, 0);
    EXPECT_TRUE(Act("AViewGrid4")->isChecked());
    EXPECT_FALSE(Act("AViewGridNone")->isChecked());

    ASSERT_TRUE(Page(pSKELD));
    EXPECT_TRUE(Act("AViewGridNone")->isChecked());
    EXPECT_FALSE(Act("AViewGrid4")->isChecked());
    Trigger("AViewGrid8");
    EXPECT_EQ(Settings.Grid, 4);
    EXPECT_TRUE(Act("AViewGridNone")->isChecked());
    EXPECT_FALSE(Act("AViewGrid8")->isChecked());

    ASSERT_TRUE(Page(pTORVEL));
    EXPECT_TRUE(Act("AViewGrid4")->isChecked());
    Trigger("AViewGridNone");
    EXPECT_EQ(Settings.Grid, 0);
    EXPECT_EQ(ScTORVEL->_Grid, 0);
}

TEST_F(ViewMenu, LevelOfDetailSetsBothLevelsAndTheEditLevelBox) {
    Trigger("AViewLOD3");
    EXPECT_EQ(Settings.ViewLevel, 4);
    EXPECT_EQ(Settings.EditLevel, 4);
    EXPECT_EQ(frm->CbEv->currentText(), "Far");
    EXPECT_TRUE(Act("AViewLOD3")->isChecked());
    Trigger("AViewLOD2");
    EXPECT_EQ(Settings.ViewLevel, 2);
    EXPECT_EQ(Settings.EditLevel, 2);
    EXPECT_EQ(frm->CbEv->currentText(), "Middle");
    EXPECT_FALSE(Act("AViewLOD3")->isChecked());
}

TEST_F(ViewMenu, SymmetryShowsOnTheExtrusionTorusBendAndSweepPagesOnly) {
    struct Case {
        TScType Type;
        TEPage Page;
        bool Shown;
    };
    const Case cases[] = {
        {SCTYPE_SPHERE, pPALVEN, false},  {SCTYPE_SPHERE, pTORVEL, false},  {SCTYPE_SPHERE, pBRELLOWIN, true},
        {SCTYPE_SPHERE, pVREN, false},    {SCTYPE_SPHERE, pSKELD, true},    {SCTYPE_SPHERE, pDraw, false},
        {SCTYPE_TORUS, pVRENTorus, true}, {SCTYPE_TORUS, pBRELLOWIN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Page));
        frm->StInit(c.Type, 9, 9);
        ASSERT_TRUE(Page(c.Page));
        EXPECT_EQ(Act("AViewSymmetry")->isVisible(), c.Shown);
        EXPECT_EQ(Act("AViewSymmetry")->isEnabled(), c.Shown);
    }
    Trigger("AViewSymmetry4Mirror");
    EXPECT_EQ(Settings.SymmetryMode, 3);
    EXPECT_TRUE(Act("AViewSymmetry4Mirror")->isChecked());
    EXPECT_FALSE(Act("AViewSymmetryNone")->isChecked());
}

TEST_F(ViewMenu, DisplayMeshTogglesTheTexturesGridOverlay) {
    ASSERT_TRUE(DispMesh);
    frm->ActionListUpdate();
    EXPECT_TRUE(Act("AViewDispMesh")->isChecked());
    const QImage with = TxCtrlBmp.copy();
    Trigger("AViewDispMesh");
    EXPECT_FALSE(DispMesh);
    EXPECT_FALSE(Act("AViewDispMesh")->isChecked());
    EXPECT_NE(TxCtrlBmp, with);
    Trigger("AViewDispMesh");
    EXPECT_TRUE(DispMesh);
    EXPECT_EQ(TxCtrlBmp, with);
}

TEST_F(ViewMenu, EditLineIsOfferedOnTheFreeFormPageOnly) {
    EXPECT_TRUE(Act("AViewEditLine")->isVisible());
    ASSERT_TRUE(Page(pTORVEL));
    EXPECT_FALSE(Act("AViewEditLine")->isVisible());
}

TEST_F(ViewMenu, BackgroundCanBeShownOnlyOnceLoaded) {
    frm->ActionListUpdate();
    EXPECT_TRUE(Act("AViewBackgroundDisp")->isEnabled());
    Trigger("AViewBackgroundDisp");
    EXPECT_FALSE(ScPALVEN->isBitmap);
    EXPECT_FALSE(Act("AViewBackgroundDisp")->isChecked());

    const std::filesystem::path file = dir.Path() / "back.png";
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    QString title;
    OpenFileDlg = [&](QWidget*, TOpenDlg& Dlg) {
        title = Dlg.Title;
        Dlg.FileName = QString::fromStdString(file.string());
        return true;
    };
    Trigger("AViewBackgroundLoad");
    EXPECT_EQ(title, "Load PALVEN Background Picture");
    EXPECT_EQ(Settings.BkgdFile, file.string());
    EXPECT_TRUE(ScPALVEN->isBitmap);
    EXPECT_TRUE(Act("AViewBackgroundDisp")->isChecked());
    Trigger("AViewBackgroundDisp");
    EXPECT_FALSE(ScPALVEN->isBitmap);
    Trigger("AViewBackgroundDisp");
    EXPECT_TRUE(ScPALVEN->isBitmap);

    ASSERT_TRUE(Page(pDraw));
    EXPECT_FALSE(Act("AViewBackgroundDisp")->isEnabled());
    EXPECT_FALSE(Act("AViewBackgroundLoad")->isEnabled());
}

}  // namespace
}  // namespace quorin::test
