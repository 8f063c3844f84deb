// The parameter dialogs of the simulation types: the Default button, and the
// height-cloth dialog's picture: how it is sampled, shown with the sheet's
// frame, written as rows of grey levels and read again only when the file
// changes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <chrono>
#include <memory>

#include "SetupDlgFixture.h"
#include "ini_file.h"
#include "uPlugSetupDlg51.h"
#include "uPlugSetupDlg52.h"
#include "uPlugSetupDlg53.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// A picture whose red byte is 4 x its column.
QImage Stripes(int W, int H) {
    // Green and blue are fixed, so only red changes along a row. Red wraps past column 63, but
    // these tests use at most 64 columns.
    QImage picture(W, H, QImage::Format_ARGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) picture.setPixel(x, y, qRgb((4 * x) & 255, 17, 200));
    return picture;
}

QImage Plain(int W, int H, QRgb Colour) {
    QImage picture(W, H, QImage::Format_ARGB32);
    // One colour over every pixel.
    picture.fill(Colour);
    return picture;
}

int Grey(const QImage& Preview, int x, int y) {
    const QRgb p = Preview.pixel(x, y);
    // A preview pixel must be grey. A failure reports its coordinates, and the red level is
    // returned either way.
    EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
    return qRed(p);
}

class SimDlgTest : public test::SetupDlgFixture {
protected:
    // Puts the real picture dialog back, so a stub set by one test never reaches the next.
    ~SimDlgTest() override { HeightImageDlg = PlatformHeightImageDlg; }

    // Holds the 256 by 256 height grid used by the SheetH functions below.
    std::unique_ptr<TPrm53> prm = std::make_unique<TPrm53>();
    fs::path picture = dir / "heights.png";
};

// The Default button resets only the widgets and leaves the dialog open. Without OK, Execute is
// false and the file is unchanged.
TEST_F(SimDlgTest, DefaultButtonRestoresTheDefaultsButNotTheFile) {
    const std::string text = "[Setup]\nClothP=-0.5\nClothK0=3\nClothK1=4\nClothC=6\nClothT0=77\nClothMethod=2\n";
    Write(text);
    TPlugSetupDlg52 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.SpinBoxP->value(), -0.5);
        EXPECT_EQ(dlg.SpinBoxT0->value(), 77);
        EXPECT_EQ(dlg.ComboBoxMethod->currentText(), "Runge Kutta");
        dlg.Button2->click();
        EXPECT_EQ(dlg.SpinBoxP->value(), 0.5);
        EXPECT_EQ(dlg.SpinBoxK0->value(), 0.15);
        EXPECT_EQ(dlg.SpinBoxK1->value(), 0.25);
        EXPECT_EQ(dlg.SpinBoxC->value(), 5.0);
        EXPECT_EQ(dlg.SpinBoxT0->value(), 2000);
        EXPECT_EQ(dlg.ComboBoxMethod->currentText(), "Newton");
        EXPECT_TRUE(dlg.isVisible());
    });
    EXPECT_FALSE(dlg.Execute(file.string()));
    ExpectUntouched(text);

    TPlugSetupDlg51 cloth(&main);
    test::WhenShown(cloth, [&] {
        // The cloth dialog's K0 minimum is 0.1, while the height-cloth dialog uses 0.01.
        EXPECT_EQ(cloth.SpinBoxK0->minimum(), 0.1);
        cloth.Button2->click();
        cloth.ButtonOK->click();
    });
    EXPECT_TRUE(cloth.Execute(file.string()));
    // The balloon's pressure is no key of the cloth's: it stays as it was.
    EXPECT_EQ(test::ReadFileText(file),
              "[Setup]\nClothP=-0.5\nClothK0=0.15\nClothK1=0.25\nClothC=5\nClothT0=2000\nClothMethod=0\n\n");
}

TEST_F(SimDlgTest, HeightsSampledFromAPicture) {
    // Initialising sets every height, and Sheet_HM, to -1.
    SheetHInit(*prm);
    EXPECT_EQ(double(prm->Sheet_H[0][0]), -1.0);
    EXPECT_EQ(double(prm->Sheet_H[255][255]), -1.0);
    EXPECT_EQ(double(prm->Sheet_HM), -1.0);
    // Too small, or nothing: ignored.
    EXPECT_FALSE(SheetHLoad(*prm, Plain(2, 2, qRgb(255, 255, 255))));
    EXPECT_FALSE(SheetHLoad(*prm, Plain(31, 300, qRgb(255, 255, 255))));
    EXPECT_FALSE(SheetHLoad(*prm, QImage()));
    EXPECT_EQ(double(prm->Sheet_H[100][100]), -1.0);
    std::string black = "0";
    for (int x = 1; x < 256; ++x) black += ",0";
    // A height of -1 is written as grey level 0.
    EXPECT_EQ(SheetHRow(*prm, 7), black);

    // 32 x 32: each source column serves about eight grid columns.
    ASSERT_TRUE(SheetHLoad(*prm, Stripes(32, 32)));
    for (int x : {0, 8, 9, 16, 17, 254, 255}) {
        // Grid column x takes source column x*31/255. For example, x=9 gives 279/255 = 1, so red
        // is 4 and the height is 4/255*2-1.
        const int column = x * 31 / 255;
        EXPECT_DOUBLE_EQ(double(prm->Sheet_H[x][40]), 4 * column / 255.0 * 2 - 1) << x;
    }
    // The height maps back to the level it came from.
    EXPECT_EQ(SheetHGrey(double(prm->Sheet_H[9][3])), 4);
    // 124 is the red of the last source column, 4*31, so Sheet_HM here is the highest height.
    EXPECT_DOUBLE_EQ(double(prm->Sheet_HM), 124 / 255.0 * 2 - 1);

    // Full red gives height 1 everywhere, written as 255 in every row.
    ASSERT_TRUE(SheetHLoad(*prm, Plain(40, 33, qRgb(255, 0, 0))));
    EXPECT_EQ(double(prm->Sheet_H[17][200]), 1.0);
    EXPECT_EQ(double(prm->Sheet_HM), 1.0);
    std::string white = "255";
    for (int x = 1; x < 256; ++x) white += ",255";
    EXPECT_EQ(SheetHRow(*prm, 0), white);
    EXPECT_EQ(SheetHRow(*prm, 255), white);
    // Green and blue at 255 with red 0 still give the lowest height, -1.
    ASSERT_TRUE(SheetHLoad(*prm, Plain(32, 32, qRgb(0, 255, 255))));  // only red counts
    EXPECT_EQ(double(prm->Sheet_HM), -1.0);
    EXPECT_EQ(SheetHGrey(double(prm->Sheet_H[5][5])), 0);
}

// Every grey level written is the picture's own: the heights go back to the
// levels they came from.
TEST_F(SimDlgTest, EveryGreyLevelRoundTrips) {
    // Red equals the column, so grid column x samples source column x*255/255 = x.
    QImage ramp(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) ramp.setPixel(x, y, qRgb(x, 0, 0));
    ASSERT_TRUE(SheetHLoad(*prm, ramp));
    std::string levels = "0";
    for (int x = 1; x < 256; ++x) levels += "," + std::to_string(x);
    EXPECT_EQ(SheetHRow(*prm, 99), levels);
    // The preview shows each height as an opaque grey of the same level.
    const QImage preview = SheetHUpdate(*prm);
    for (int x = 0; x < 256; ++x) EXPECT_EQ(preview.pixel(x, 31), qRgba(x, x, x, 255)) << x;
}

TEST_F(SimDlgTest, SheetFrameOverThePreview) {
    // X = 1, Y = -1, I = J = 2: from x = 1 to 509 and y = -253 to 255.
    const std::vector<QLineF> lines = SheetFrame(0, 1, -1, 2, 2);
    ASSERT_EQ(lines.size(), 9u + 9u + 2u);
    EXPECT_EQ(lines[0], QLineF(509, -253, 509, 255));
    // The spacing is 508/8 = 63.5.
    EXPECT_EQ(lines[1], QLineF(445, -253, 445, 255));  // 509 - 508 / 8, truncated
    EXPECT_EQ(lines[8], QLineF(1, -253, 1, 255));
    EXPECT_EQ(lines[9], QLineF(1, 255, 509, 255));
    EXPECT_EQ(lines[17], QLineF(1, -253, 509, -253));
    EXPECT_EQ(lines[18], QLineF(248, -6, 262, 8));
    EXPECT_EQ(lines[19], QLineF(262, -6, 248, 8));
    // A quarter of the grid's columns and rows: 16 x 4 for "64x16", 4 x 16 for "16x64".
    EXPECT_EQ(SheetFrame(1, 0, 0, 1, 1).size(), 17u + 5u + 2u);
    EXPECT_EQ(SheetFrame(2, 0, 0, 1, 1).size(), 5u + 17u + 2u);
    EXPECT_EQ(SheetFrame(7, 0, 0, 1, 1).size(), 9u + 9u + 2u);
}

// A 64x48 stripe picture is stored with SheetType=1. The line edit shows only the file name, while
// the full path is what gets written.
TEST_F(SimDlgTest, HeightClothDialogShowsAndWritesThePicture) {
    ASSERT_TRUE(Stripes(64, 48).save(QString::fromStdString(picture.string()), "PNG"));
    Write("[Setup]\nSheetType=1\nSheetTouchLock=0\nSheetHeightFile=" + picture.string() + "\n");
    TPlugSetupDlg53 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.Edit1->text(), "heights.png");
        EXPECT_EQ(dlg.ComboBoxShType->currentText(), "64x16");
        EXPECT_FALSE(dlg.CheckBoxSR->isChecked());
        EXPECT_EQ(dlg.SpinBoxK0->minimum(), 0.01);
        ASSERT_EQ(dlg.Preview.size(), QSize(256, 256));
        // Column 10 samples source column 10*63/255 = 2, so the level is 8.
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 4 * (10 * 63 / 255));
        EXPECT_EQ(Grey(dlg.Preview, 250, 100), 4 * (250 * 63 / 255));
        // The frame of a 64x16 sheet: 16 columns, 4 rows, a cross at the centre.
        EXPECT_EQ(dlg.Preview.pixel(128, 100), qRgb(255, 0, 0));
        EXPECT_EQ(dlg.Preview.pixel(143, 100), qRgb(255, 0, 0));
        EXPECT_EQ(dlg.Preview.pixel(100, 64), qRgb(255, 0, 0));
        EXPECT_NE(dlg.Preview.pixel(100, 32), qRgb(255, 0, 0));
        EXPECT_EQ(dlg.Preview.pixel(124, 124), qRgb(255, 0, 0));
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    const TMemIniFile ini(file, TIniAccess::ReadOnly);
    EXPECT_EQ(ini.ReadString("Setup", "SheetHeightFile", ""), picture.string());
    std::string row;
    for (int x = 0; x < 256; ++x) row += (x ? "," : "") + std::to_string(4 * (x * 63 / 255));
    EXPECT_EQ(ini.ReadString("Setup", "Height0", ""), row);
    EXPECT_EQ(ini.ReadString("Setup", "Height255", ""), row);
    // Exactly 256 rows are written, Height0 to Height255.
    EXPECT_EQ(ini.ReadString("Setup", "Height256", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("Setup", "SheetType", -1), 1);
    EXPECT_FALSE(ini.ReadBool("Setup", "SheetTouchLock", true));
}

// The picture is decoded again only when its path or its file's time changes,
// not at every change of the sheet's values.
TEST_F(SimDlgTest, PictureReadOncePerPathAndTime) {
    const QString path = QString::fromStdString(picture.string());
    ASSERT_TRUE(Stripes(64, 64).save(path, "PNG"));
    // The file time is set one hour back, so that a later time one minute on is still in the past.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(picture, then);
    Write("[Setup]\nSheetHeightFile=" + picture.string() + "\n");
    TPlugSetupDlg53 dlg(&main);
    test::WhenShown(dlg, [&] {
        // Column 10 maps to source column 2, so the level is 8.
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 8);
        // The same file time: the picture read before stays.
        ASSERT_TRUE(Plain(64, 64, qRgb(255, 255, 255)).save(path, "PNG"));
        fs::last_write_time(picture, then);
        dlg.SpinBoxX->setValue(0.5);
        dlg.ComboBoxShType->setCurrentIndex(2);
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 8);
        // A newer file: read again.
        fs::last_write_time(picture, then + std::chrono::minutes(1));
        // The newer file time makes this change decode the white picture again.
        dlg.SpinBoxY->setValue(0.25);
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 255);
        // Gone: no picture.
        fs::remove(picture);
        // With the file gone, the heights fall back to -1, which shows as grey 0.
        dlg.SpinBoxI->setValue(0.5);
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 0);
    });
    // No OK was clicked, so nothing is written.
    EXPECT_FALSE(dlg.Execute(file.string()));
}

TEST_F(SimDlgTest, BrowseAndDefaultChangeThePicture) {
    ASSERT_TRUE(Plain(32, 32, qRgb(128, 0, 0)).save(QString::fromStdString(picture.string()), "PNG"));
    int asked = 0;
    // A stub stands in for the file picker. It counts its calls, expects an empty name because no
    // picture is set yet, and returns the picture's path.
    HeightImageDlg = [&](QWidget*, QString& FileName) {
        ++asked;
        EXPECT_TRUE(FileName.isEmpty());
        FileName = QString::fromStdString(picture.string());
        return true;
    };
    TPlugSetupDlg53 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.Edit1->text(), "");
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 0);
        // Browsing loads the picture at once: level 128 everywhere, and Sheet_HM becomes that
        // height.
        dlg.Button3->click();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dlg.Edit1->text(), "heights.png");
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 128);
        EXPECT_EQ(double(dlg.Prm->Sheet_HM), 128 / 255.0 * 2 - 1);
        // Default clears the picture name and drops the heights back to -1.
        dlg.Button2->click();
        EXPECT_EQ(dlg.Edit1->text(), "");
        EXPECT_EQ(Grey(dlg.Preview, 10, 10), 0);
        dlg.Button3->click();
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    const TMemIniFile ini(file, TIniAccess::ReadOnly);
    EXPECT_EQ(ini.ReadString("Setup", "SheetHeightFile", ""), picture.string());
    // Only the first two levels of one row are checked. Every row is 128 throughout.
    EXPECT_EQ(ini.ReadString("Setup", "Height9", "").substr(0, 8), "128,128,");
}

}  // namespace
}  // namespace quorin
