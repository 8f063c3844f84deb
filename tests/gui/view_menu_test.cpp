// The View menu on the real window: zoom ticks, grid snap with the sweep
// page's rule, levels of detail, symmetry by page, the texture's mesh overlay,
// Edit Line and the background commands.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "MenuFixture.h"
#include "uScPALVEN.h"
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

// A picture pixel at opacity 0.5 over the plane's clear $88FFFFFF, with the
// alphas as fractions: alpha a = 0.5 a_s + a_d (1 - 0.5 a_s), colour
// (0.5 a_s c + a_d (1 - 0.5 a_s)) / a, a_d = 136/255.
QRgb HalfOverPlane(QRgb Picture) {
    const double as = 0.5 * qAlpha(Picture) / 255.0, ad = 136 / 255.0;
    const double a = as + ad * (1 - as);
    const auto channel = [&](int c) { return int(std::nearbyint((as * c / 255.0 + ad * (1 - as)) / a * 255)); };
    return qRgba(channel(qRed(Picture)), channel(qGreen(Picture)), channel(qBlue(Picture)),
                 int(std::nearbyint(a * 255)));
}

// The 3D preview's reference plane carries the free-form page's background
// of the current view plane, once loaded, shown and "PALVEN Background" ticked.
TEST_F(ViewMenu, PalvenBackgroundPlaneShowsTheViewsPicture) {
    const std::filesystem::path hopper = std::filesystem::path(QUORIN_TESTDATA_DIR) / "images/hopper.png";
    if (!std::filesystem::exists(hopper)) GTEST_SKIP() << hopper << " is absent";
    OpenFileDlg = [&](QWidget*, TOpenDlg& Dlg) {
        Dlg.FileName = QString::fromStdString(hopper.string());
        return true;
    };
    ASSERT_EQ(frm->CrPage, pPALVEN);
    ASSERT_EQ(ScPALVEN->CModeIndex, 0);
    Trigger("AViewBackgroundLoad");
    ASSERT_TRUE(ScPALVEN->isBitmap);
    const QImage picture = ScPALVEN->bgBitmaps[0];
    ASSERT_EQ(picture.size(), QSize(511, 511));
    frm->CBPanelDisp->setChecked(true);
    Settle(*frm);
    ASSERT_TRUE(frm->Plane1Visible);

    // Picture pixel (x, y) lies on plane pixel (255 + x, 255 + y); the samples
    // keep clear of the axis cross through plane pixel 511.
    const QPoint samples[] = {{0, 0}, {510, 510}, {0, 510}, {510, 0}, {100, 400}, {400, 100}, {200, 200}, {300, 330}};
    const QRgb plain = 0x88FFFFFF;
    const auto expectPicture = [&](bool Shown, const char* When) {
        for (const QPoint& p : samples) {
            const QRgb got = frm->Plane1.Texture.pixel(p + QPoint(255, 255));
            const QRgb want = Shown ? HalfOverPlane(picture.pixel(p)) : plain;
            const int diff[4] = {qAlpha(got) - qAlpha(want), qRed(got) - qRed(want), qGreen(got) - qGreen(want),
                                 qBlue(got) - qBlue(want)};
            for (int d : diff)
                EXPECT_LE(std::abs(d), 1)
                    << When << " at " << p.x() << "," << p.y() << ": " << std::hex << got << " vs " << want;
        }
    };
    expectPicture(true, "loaded and shown");
    EXPECT_EQ(frm->Plane1.Texture.pixel(254, 254), plain) << "outside the middle half";

    Trigger("AViewBackgroundDisp");
    ASSERT_FALSE(ScPALVEN->isBitmap);
    expectPicture(false, "Display Background off");
    Trigger("AViewBackgroundDisp");
    expectPicture(true, "Display Background on again");

    // View plane 1 has no picture of its own.
    frm->SideBtn[1]->click();
    Settle(*frm);
    EXPECT_EQ(frm->Plane1.Rotation, (TDbl3D{0, -90, 0}));
    expectPicture(false, "view plane 1");
    frm->SideBtn[0]->click();
    Settle(*frm);
    expectPicture(true, "view plane 0 again");

    frm->CBPanelDisp->setChecked(false);
    Settle(*frm);
    EXPECT_FALSE(frm->Plane1Visible);
}

}  // namespace
}  // namespace quorin::test
