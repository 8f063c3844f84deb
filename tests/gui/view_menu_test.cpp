// The View menu on the real window: zoom ticks, grid snap with the sweep
// page's rule, levels of detail, symmetry by page, the texture's mesh overlay,
// Edit Line and the background commands.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "MenuFixture.h"
#include "grid.h"
#include "settings.h"
#include "uScPALVEN.h"

namespace quorin::test {
namespace {

// These are the seven zoom commands, x2 to x8. ZoomTicked joins the texts of every ticked one, so
// two ticks at once would read something like "x4x5" and fail the comparison.
const char* const ZoomNames[] = {"AViewZoom2", "AViewZoom3", "AViewZoom4", "AViewZoom5",
                                 "AViewZoom6", "AViewZoom7", "AViewZoom8"};

class ViewMenu : public MenuTest {
protected:
    // The zoom command ticked now, or none.
    QString ZoomTicked() {
        // Tick states are refreshed first; without this, the checks would read whatever the
        // actions held after the last update.
        frm->Ed.ActionListUpdate();
        QString ticked;
        for (const char* name : ZoomNames)
            if (Act(name)->isChecked()) ticked += Act(name)->text();
        return ticked;
    }
};

TEST_F(ViewMenu, ZoomTicksFollowTheCommandAndTheWheel) {
    Trigger("AViewZoom4");
    // x4 gives Edit_Zoom 512, so the 128 set below is one quarter of that, a factor under x2.
    EXPECT_EQ(frm->Ed.EditPage->Edit_Zoom, 512);
    EXPECT_EQ(ZoomTicked(), "x4");
    // Four wheel steps of 1.05 take 512 to about 622: x5 (4.86 rounds to 5).
    const QPointF centre(frm->Middle.Image1->width() / 2.0, frm->Middle.Image1->height() / 2.0);
    // Each wheel event is one notch (delta 120) at the image centre.
    for (int k = 0; k < 4; ++k) Wheel(frm->Middle.Image1, centre, QPoint(0, 120));
    Settle(*frm);
    // The test accepts whichever factor the wheel produced, as long as it is no longer 4 and the
    // tick matches it.
    const int zoom = frm->Ed.EditPage->ZoomGet();
    EXPECT_NE(zoom, 4);
    EXPECT_EQ(ZoomTicked(), zoom >= 2 && zoom <= 8 ? QStringLiteral("x%1").arg(zoom) : QString());
    // Zooming out below x2 ticks nothing.
    frm->Ed.EditPage->Edit_Zoom = 128;
    EXPECT_EQ(ZoomTicked(), "");
}

TEST_F(ViewMenu, GridSetsTheSnapStepExceptOnTheSweepPage) {
    Trigger("AViewGrid4");
    EXPECT_EQ(Settings.Grid, 4);
    // On the free-form page the snap step follows the grid setting.
    EXPECT_GT(ScPALVEN->_Grid, 0);
    EXPECT_TRUE(Act("AViewGrid4")->isChecked());
    EXPECT_FALSE(Act("AViewGridNone")->isChecked());

    // On the sweep page the grid always reads None, and grid commands leave Settings.Grid
    // untouched.
    ASSERT_TRUE(Page(pSKELD));
    EXPECT_TRUE(Act("AViewGridNone")->isChecked());
    EXPECT_FALSE(Act("AViewGrid4")->isChecked());
    Trigger("AViewGrid8");
    EXPECT_EQ(Settings.Grid, 4);
    EXPECT_TRUE(Act("AViewGridNone")->isChecked());
    EXPECT_FALSE(Act("AViewGrid8")->isChecked());

    // Back on the torus page the saved 4 is ticked again, so the sweep page only hid the setting
    // and did not clear it.
    ASSERT_TRUE(Page(pTORVEL));
    EXPECT_TRUE(Act("AViewGrid4")->isChecked());
    Trigger("AViewGridNone");
    EXPECT_EQ(Settings.Grid, 0);
    // None clears both the setting and the page's snap step.
    EXPECT_EQ(ScTORVEL->_Grid, 0);
}

TEST_F(ViewMenu, LevelOfDetailSetsBothLevelsAndTheEditLevelBox) {
    Trigger("AViewLOD3");
    // The command number is not the level: LOD3 sets level 4 with "Far", and LOD2 sets level 2
    // with "Middle".
    EXPECT_EQ(Settings.ViewLevel, 4);
    EXPECT_EQ(Settings.EditLevel, 4);
    EXPECT_EQ(frm->Controller.CbEv->currentText(), "Far");
    EXPECT_TRUE(Act("AViewLOD3")->isChecked());
    Trigger("AViewLOD2");
    EXPECT_EQ(Settings.ViewLevel, 2);
    EXPECT_EQ(Settings.EditLevel, 2);
    EXPECT_EQ(frm->Controller.CbEv->currentText(), "Middle");
    EXPECT_FALSE(Act("AViewLOD3")->isChecked());
}

TEST_F(ViewMenu, SymmetryShowsOnTheExtrusionTorusBendAndSweepPagesOnly) {
    struct Case {
        TScType Type;
        TEPage Page;
        bool Shown;
    };
    // In the table, symmetry is shown on the extrusion, sweep and torus bend pages only, and
    // hidden on the free-form, torus, sphere bend and draw pages.
    const Case cases[] = {
        {SCTYPE_SPHERE, pPALVEN, false},  {SCTYPE_SPHERE, pTORVEL, false},  {SCTYPE_SPHERE, pBRELLOWIN, true},
        {SCTYPE_SPHERE, pVREN, false},    {SCTYPE_SPHERE, pSKELD, true},    {SCTYPE_SPHERE, pDraw, false},
        {SCTYPE_TORUS, pVRENTorus, true}, {SCTYPE_TORUS, pBRELLOWIN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Page));
        // The shape is reset to the case's type at 9 x 9 before its page is chosen.
        frm->Ed.StInit(c.Type, 9, 9);
        ASSERT_TRUE(Page(c.Page));
        EXPECT_EQ(Act("AViewSymmetry")->isVisible(), c.Shown);
        EXPECT_EQ(Act("AViewSymmetry")->isEnabled(), c.Shown);
    }
    // The loop ends on the extrusion page with a torus, where the symmetry commands are shown.
    // 4Mirror is stored as mode 3.
    Trigger("AViewSymmetry4Mirror");
    EXPECT_EQ(Settings.SymmetryMode, 3);
    EXPECT_TRUE(Act("AViewSymmetry4Mirror")->isChecked());
    EXPECT_FALSE(Act("AViewSymmetryNone")->isChecked());
}

TEST_F(ViewMenu, DisplayMeshTogglesTheTexturesGridOverlay) {
    // The mesh overlay starts on.
    ASSERT_TRUE(DispMesh);
    frm->Ed.ActionListUpdate();
    EXPECT_TRUE(Act("AViewDispMesh")->isChecked());
    // The snapshot includes the overlay. Turning it off must change the preview, and turning it
    // back on must restore it pixel for pixel.
    const QImage with = TxCtrlBmp.copy();
    Trigger("AViewDispMesh");
    EXPECT_FALSE(DispMesh);
    EXPECT_FALSE(Act("AViewDispMesh")->isChecked());
    EXPECT_NE(TxCtrlBmp, with);
    Trigger("AViewDispMesh");
    EXPECT_TRUE(DispMesh);
    EXPECT_EQ(TxCtrlBmp, with);
}

// The window opens on the free-form page, where Edit Line is visible; the torus page hides it.
TEST_F(ViewMenu, EditLineIsOfferedOnTheFreeFormPageOnly) {
    EXPECT_TRUE(Act("AViewEditLine")->isVisible());
    ASSERT_TRUE(Page(pTORVEL));
    EXPECT_FALSE(Act("AViewEditLine")->isVisible());
}

TEST_F(ViewMenu, BackgroundCanBeShownOnlyOnceLoaded) {
    frm->Ed.ActionListUpdate();
    // The command is enabled before any picture is loaded, but triggering it then shows nothing
    // and leaves it unticked.
    EXPECT_TRUE(Act("AViewBackgroundDisp")->isEnabled());
    Trigger("AViewBackgroundDisp");
    EXPECT_FALSE(ScPALVEN->isBitmap);
    EXPECT_FALSE(Act("AViewBackgroundDisp")->isChecked());

    const std::filesystem::path file = dir.Path() / "back.png";
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    QString title;
    // The file dialog is replaced by a lambda that records the title and answers with the saved
    // file, returning true as if the user pressed OK.
    OpenFileDlg = [&](QWidget*, TOpenDlg& Dlg) {
        title = Dlg.Title;
        Dlg.FileName = QString::fromStdString(file.string());
        return true;
    };
    Trigger("AViewBackgroundLoad");
    // The title names the free-form page.
    EXPECT_EQ(title, "Load PALVEN Background Picture");
    EXPECT_EQ(Settings.BkgdFile, file.string());
    EXPECT_TRUE(ScPALVEN->isBitmap);
    EXPECT_TRUE(Act("AViewBackgroundDisp")->isChecked());
    Trigger("AViewBackgroundDisp");
    EXPECT_FALSE(ScPALVEN->isBitmap);
    Trigger("AViewBackgroundDisp");
    EXPECT_TRUE(ScPALVEN->isBitmap);

    // The draw page disables both background commands.
    ASSERT_TRUE(Page(pDraw));
    EXPECT_FALSE(Act("AViewBackgroundDisp")->isEnabled());
    EXPECT_FALSE(Act("AViewBackgroundLoad")->isEnabled());
}

// A picture pixel at opacity 0.5 over the plane's clear $88FFFFFF, with the
// alphas as fractions: alpha a = 0.5 a_s + a_d (1 - 0.5 a_s), colour
// (0.5 a_s c + a_d (1 - 0.5 a_s)) / a, a_d = 136/255.
QRgb HalfOverPlane(QRgb Picture) {
    // as is half the picture's alpha as a fraction, and ad is the plane's 136/255. For an opaque
    // pixel, as = 0.5 and a = 0.5 + 0.5333 * 0.5 = 0.7667, which gives alpha 196.
    const double as = 0.5 * qAlpha(Picture) / 255.0, ad = 136 / 255.0;
    const double a = as + ad * (1 - as);
    // The plane's colour is white, so it adds ad (1 - as) to every channel. For an opaque pixel
    // with red 0: 0.2667 / 0.7667 * 255 = 88.7, which rounds to 89.
    const auto channel = [&](int c) { return int(std::nearbyint((as * c / 255.0 + ad * (1 - as)) / a * 255)); };
    return qRgba(channel(qRed(Picture)), channel(qGreen(Picture)), channel(qBlue(Picture)),
                 int(std::nearbyint(a * 255)));
}

// The 3D preview's reference plane carries the free-form page's background
// of the current view plane, once loaded, shown and "PALVEN Background" ticked.
TEST_F(ViewMenu, PalvenBackgroundPlaneShowsTheViewsPicture) {
    // The test is skipped, not failed, when the test-data picture is missing.
    const std::filesystem::path hopper = std::filesystem::path(QUORIN_TESTDATA_DIR) / "images/hopper.png";
    if (!std::filesystem::exists(hopper)) GTEST_SKIP() << hopper << " is absent";
    OpenFileDlg = [&](QWidget*, TOpenDlg& Dlg) {
        Dlg.FileName = QString::fromStdString(hopper.string());
        return true;
    };
    ASSERT_EQ(frm->Ed.CrPage, pPALVEN);
    // View plane 0 is current, so its picture is bgBitmaps[0].
    ASSERT_EQ(ScPALVEN->CModeIndex, 0);
    Trigger("AViewBackgroundLoad");
    ASSERT_TRUE(ScPALVEN->isBitmap);
    const QImage picture = ScPALVEN->bgBitmaps[0];
    ASSERT_EQ(picture.size(), QSize(511, 511));
    // Ticking this box is what makes the preview's reference plane visible.
    frm->Left.CBPanelDisp->setChecked(true);
    Settle(*frm);
    ASSERT_TRUE(frm->Ed.Plane1Visible);

    // Picture pixel (x, y) lies on plane pixel (255 + x, 255 + y); the samples
    // keep clear of the axis cross through plane pixel 511.
    const QPoint samples[] = {{0, 0}, {510, 510}, {0, 510}, {510, 0}, {100, 400}, {400, 100}, {200, 200}, {300, 330}};
    const QRgb plain = 0x88FFFFFF;
    const auto expectPicture = [&](bool Shown, const char* When) {
        for (const QPoint& p : samples) {
            const QRgb got = frm->Ed.Plane1.Texture.pixel(p + QPoint(255, 255));
            const QRgb want = Shown ? HalfOverPlane(picture.pixel(p)) : plain;
            // Each channel may differ by 1, to allow for rounding in the blend.
            const int diff[4] = {qAlpha(got) - qAlpha(want), qRed(got) - qRed(want), qGreen(got) - qGreen(want),
                                 qBlue(got) - qBlue(want)};
            for (int d : diff)
                EXPECT_LE(std::abs(d), 1)
                    << When << " at " << p.x() << "," << p.y() << ": " << std::hex << got << " vs " << want;
        }
    };
    expectPicture(true, "loaded and shown");
    // Pixel (254, 254) lies just above and left of the picture's first pixel at (255, 255).
    EXPECT_EQ(frm->Ed.Plane1.Texture.pixel(254, 254), plain) << "outside the middle half";

    Trigger("AViewBackgroundDisp");
    ASSERT_FALSE(ScPALVEN->isBitmap);
    expectPicture(false, "Display Background off");
    Trigger("AViewBackgroundDisp");
    expectPicture(true, "Display Background on again");

    // View plane 1 has no picture of its own.
    frm->Controller.SideBtn[1]->click();
    Settle(*frm);
    EXPECT_EQ(frm->Ed.Plane1.Rotation, (TDbl3D{0, -90, 0}));
    expectPicture(false, "view plane 1");
    frm->Controller.SideBtn[0]->click();
    Settle(*frm);
    expectPicture(true, "view plane 0 again");

    // Unticking the box hides the plane again.
    frm->Left.CBPanelDisp->setChecked(false);
    Settle(*frm);
    EXPECT_FALSE(frm->Ed.Plane1Visible);
}

// Pictures that other programs made malformed on purpose: Texture > Load,
// View > Load Background (the free-form page's loader and the other pages')
// and File > Open each refuse them with a message naming the file, and the
// texture, backgrounds, shape, status bar, undo ring and last files stay.
TEST_F(ViewMenu, MalformedPicturesAreRefusedOnEveryRoadAndChangeNothing) {
    namespace fs = std::filesystem;
    const fs::path images = fs::path(QUORIN_TESTDATA_DIR) / "images";
    std::error_code ec;
    if (!fs::is_directory(images, ec)) GTEST_SKIP() << "needs " << images;

    const fs::path good = dir.Path() / "good.png";
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(good.string())));
    // The lambda captures answer by reference, so setting answer in the loop changes the file the
    // next dialog returns.
    fs::path answer = good;
    OpenFileDlg = [&answer](QWidget*, TOpenDlg& Dlg) {
        Dlg.FileName = QString::fromStdString(answer.string());
        Dlg.FilterIndex = 1;
        return true;
    };
    // good.png is loaded as the torus page's background, as the free-form page's background and as
    // the texture, so every road has a loaded state to protect.
    ASSERT_TRUE(Page(pTORVEL));
    TScBase* const torvel = frm->Ed.ScPage;
    Trigger("AViewBackgroundLoad");
    ASSERT_TRUE(Page(pPALVEN));
    Trigger("AViewBackgroundLoad");
    Trigger("ATextureLoad");
    // The setup must produce no message; otherwise the one-message count below would be off.
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();

    const QImage texture = TxBmp.copy(), base = TxBaseBmp.copy();
    const auto backgrounds = ScPALVEN->bgBitmaps;
    const QImage torvelBackground = torvel->bgBitmap.copy();
    const auto shape = std::make_unique<TCS>(CS);
    // p0 is the undo ring's position; an extra undo step would move it.
    const int32_t state = frm->Ed.UBuf.p0;
    const QString textureStatus = frm->Status.StatusbarLabel3->text(),
                  shapeStatus = frm->Status.StatusbarLabel2->toolTip();
    const std::string last = Settings.SclpFile;

    struct Case {
        const char* Name;
        const char* Why;  // a part of the reason given for a texture or a background
    };
    const Case cases[] = {
        {"psd-oob-write.psd", "layer 1 lacks its mask, blending ranges or name"},
        {"combined_larger_than_size.psd", "ends inside its layer information"},
        {"timeout-dedc7a4ebd856d79b4359bbcc79e8ef231ce38f6.psd", "image resources are damaged"},
        {"cross_scan_line_truncated.tga", ""},
    };
    struct Road {
        const char* Command;
        TEPage Page;
        const char* Message;
    };
    const Road roads[] = {
        {"ATextureLoad", pPALVEN, "can't be loaded as Texture."},
        {"AViewBackgroundLoad", pPALVEN, "can't be loaded as Background Picture."},
        {"AViewBackgroundLoad", pTORVEL, "can't be loaded as Background Picture."},
        {"AFileLoad", pPALVEN, "can't be opened as Sculpted Prim."},
    };
    for (const Case& c : cases) {
        for (const Road& r : roads) {
            // The trace names the file, the command and the page, so a failure points to one of
            // the sixteen runs.
            SCOPED_TRACE(std::string(c.Name) + " " + r.Command + " " + std::to_string(r.Page));
            ASSERT_TRUE(Page(r.Page));
            answer = images / c.Name;
            Errors.clear();
            Trigger(r.Command);
            ASSERT_EQ(Errors.size(), 1);
            EXPECT_TRUE(Errors[0].startsWith(u'"' + QLatin1String(c.Name) + u'"' + u' ' + QLatin1String(r.Message)))
                << Errors[0].toStdString();
            // For File > Open only the opening text is checked; the reason is checked on the other
            // three roads.
            if (std::string_view(r.Command) != "AFileLoad") {
                EXPECT_TRUE(Errors[0].contains(QLatin1String(c.Why))) << Errors[0].toStdString();
            }
            EXPECT_EQ(TxBmp, texture);
            EXPECT_EQ(TxBaseBmp, base);
            EXPECT_EQ(frm->Status.StatusbarLabel3->text(), textureStatus);
            EXPECT_EQ(Settings.TxtrFile, good.string());
            EXPECT_EQ(ScPALVEN->bgBitmaps, backgrounds);
            EXPECT_EQ(torvel->bgBitmap, torvelBackground);
            // The torus page must still count its background as loaded, not only keep the same
            // pixels.
            EXPECT_TRUE(torvel->bkLoaded);
            EXPECT_EQ(Settings.BkgdFile, good.string());
            // CP is compared as a whole array against the copy taken before the loop.
            EXPECT_TRUE(CS.ScType == shape->ScType && CS.CPMaxI == shape->CPMaxI && CS.CPMaxJ == shape->CPMaxJ &&
                        CS.CP == shape->CP)
                << "the shape changed";
            EXPECT_EQ(frm->Ed.UBuf.p0, state);
            EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), shapeStatus);
            EXPECT_EQ(Settings.SclpFile, last);
        }
    }
}

}  // namespace
}  // namespace quorin::test
