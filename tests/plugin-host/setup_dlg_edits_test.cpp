// What each parameter dialog writes on OK after every one of its controls was
// changed by hand, from no settings file: the whole file, byte for byte, so a
// control read back into the wrong field, a key written with the wrong writer
// or in another order shows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <functional>
#include <string>

#include "SetupDlgFixture.h"
#include "plugin_dialog.h"
#include "uPlugSetupDlg01.h"
#include "uPlugSetupDlg02.h"
#include "uPlugSetupDlg03.h"
#include "uPlugSetupDlg04.h"
#include "uPlugSetupDlg05.h"
#include "uPlugSetupDlg06.h"
#include "uPlugSetupDlg07.h"
#include "uPlugSetupDlg08.h"
#include "uPlugSetupDlg09.h"
#include "uPlugSetupDlg10.h"
#include "uPlugSetupDlg51.h"
#include "uPlugSetupDlg52.h"
#include "uPlugSetupDlg53.h"

namespace quorin {
namespace {

// One dialog's scenario: Type picks the dialog through PlugSetupDlgOfType, Edit changes its
// controls, and Written is the expected body of section Setup in key order, each line ending in a
// newline; the test adds the section header and the closing blank line.
struct TEditCase {
    int32_t Type;
    std::function<void(TPlugSetupBase&)> Edit;
    std::string Written;  // the lines of section "Setup"
};

// Adapts a lambda typed on one dialog class to the base-class signature TEditCase stores; the
// reference dynamic_cast throws std::bad_cast if PlugSetupDlgOfType returns another class for that
// Type, so a Type paired with the wrong dialog fails the case instead of touching the wrong
// controls.
template <class Dlg>
std::function<void(TPlugSetupBase&)> Editing(std::function<void(Dlg&)> Edit) {
    return [Edit](TPlugSetupBase& Base) { Edit(dynamic_cast<Dlg&>(Base)); };
}

// Sets the five cloth controls shared by dialogs 51, 52 and 53; each of them writes these as
// ClothK0, ClothK1, ClothC, ClothT0 and ClothMethod in that order.
template <class Dlg>
void EditCloth(Dlg& D, double k0, double k1, double c, int t0, int Method) {
    D.SpinBoxK0->setValue(k0);
    D.SpinBoxK1->setValue(k1);
    D.SpinBoxC->setValue(c);
    D.SpinBoxT0->setValue(t0);
    D.ComboBoxMethod->setCurrentIndex(Method);
}

// Builds the 256 height rows dialog 53 writes when its height picture gives nothing: Height0 to
// Height255, each holding 256 zeros joined by commas, that is "0" plus 255 copies of ",0".
std::string BlackRows() {
    std::string zeros = "0", rows;
    for (int x = 1; x < 256; ++x) zeros += ",0";
    for (int y = 0; y < 256; ++y) rows += "Height" + std::to_string(y) + "=" + zeros + "\n";
    return rows;
}

// The function-local static is built once on first call and the same vector is handed out to every
// later call.
const std::vector<TEditCase>& EditCases() {
    static const std::vector<TEditCase> cases = {
        {1, Editing<TPlugSetupDlg01>([](TPlugSetupDlg01& d) {
             d.ComboBox1->setCurrentIndex(5);
             d.SpinBox1->setValue(3);
         }),
         "Type=5\nSize=3\n"},
        {2, Editing<TPlugSetupDlg02>([](TPlugSetupDlg02& d) {
             d.ComboBox1->setCurrentIndex(3);  // 16x64: up to 32 steps
             d.ComboBox2->setCurrentIndex(1);
             d.SpinBox1->setValue(30);
             d.SpinBox2->setValue(4);
             d.SpinBox3->setValue(7);
         }),
         "AR=3\nType=1\nSteps=30\nSleeveHeight=4\nSleeveWidth=7\n"},
        {3, Editing<TPlugSetupDlg03>([](TPlugSetupDlg03& d) {
             d.ComboBox1->setCurrentIndex(1);
             d.ComboBox2->setCurrentIndex(2);  // a polygon: "Rotated" and "Crystalized" apply
             d.CheckBox1->setChecked(true);
             d.CheckBox2->setChecked(true);
             d.CheckBox4->setChecked(true);  // a cylinder of 64x16 takes up to 8 coils
             // SetTrackValue takes coils and the file keeps tenths, so 7.5 is written as
             // TotalCoils=75; ComboBox1 index 1 becomes CoilAR=1 and ComboBox3 index 1 becomes
             // Clockwize=-1.
             d.SetTrackValue(7.5);
             d.SpinBox2->setValue(30);
             d.SpinBox3->setValue(40);
             d.SpinBox4->setValue(10);
             d.SpinBox5->setValue(200);
             d.SpinBox6->setValue(100);
             d.SpinBox7->setValue(150);
             d.ComboBox3->setCurrentIndex(1);
         }),
         "TotalCoils=75\nWidthTop=30\nWidthBtm=40\nZPosTop=10\nZPosBtm=200\nDemtTop=100\nDemtBtm=150\n"
         "Clockwize=-1\nCoilAR=1\nShapeNum=2\nShapeRotated=1\nShapeCrystallized=1\nShapeArranged=0\n"
         "isCylinder=1\n"},
        {4, Editing<TPlugSetupDlg04>([](TPlugSetupDlg04& d) {
             d.ComboBox1->setCurrentIndex(0);  // 256 rows at scale 1
             d.ComboBox2->setCurrentIndex(0);
             d.SpinBox1->setValue(2);
             d.SpinBox2->setValue(3);
             d.SpinBox3->setValue(4);
             d.SpinBox4->setValue(5);
             d.CheckBox1->setChecked(true);
         }),
         "Boxes0Count=2\nBoxes1Count=3\nBoxes2Count=4\nBoxes3Count=5\nLevel=0\nCrystallized=1\nSize=0\n"},
        {5, Editing<TPlugSetupDlg05>([](TPlugSetupDlg05& d) {
             // Edited in the opposite order to how they are written: ComboBox1 gives "Aspect rate"
             // and is written before Type from ComboBox2, so the expected text checks write order,
             // not edit order.
             d.ComboBox2->setCurrentIndex(2);
             d.ComboBox1->setCurrentIndex(1);
             d.SpinBox1->setValue(5);
             d.SpinBox2->setValue(33.3);
             d.CheckBox1->setChecked(false);
         }),
         "Aspect rate=1\nType=2\nCount=5\nDepth=33.3\nCrystallized=0\n"},
        {6, Editing<TPlugSetupDlg06>([](TPlugSetupDlg06& d) {
             // CheckBox1 is left alone, so Crystal=0 is its default; CheckBox2 comes out as
             // BigHole=1 because kind 4 is one where the big-hole box is enabled.
             d.ComboBox1->setCurrentIndex(1);
             d.ComboBox2->setCurrentIndex(4);
             d.CheckBox2->setChecked(true);
             d.SpinBox1->setValue(25);
             d.SpinBox2->setValue(12.5);
         }),
         "AspectRate=1\nType=4\nCount=25\nDepth=12.5\nCrystal=0\nBigHole=1\n"},
        {7, Editing<TPlugSetupDlg07>([](TPlugSetupDlg07& d) {
             d.ComboBox1->setCurrentIndex(2);
             // The three track bars are written as set, as PanelDimension, PanelCount and
             // PanelHeight.
             d.TrackBar1->setValue(2);
             d.TrackBar2->setValue(5);
             d.TrackBar3->setValue(1);
             d.CheckBox1->setChecked(true);
         }),
         "PanelType=2\nPanelDimension=2\nPanelCount=5\nPanelHeight=1\nPanelTwisted=1\n"},
        {8, Editing<TPlugSetupDlg08>([](TPlugSetupDlg08& d) {
             d.ComboBox1->setCurrentIndex(20);
             d.SpinBox1->setValue(2);
         }),
         "Type=20\nSize=2\n"},
        {9, Editing<TPlugSetupDlg09>([](TPlugSetupDlg09& d) {
             d.ComboBox2->setCurrentIndex(3);
             d.ComboBox1->setCurrentIndex(2);
             d.SpinBox1->setValue(7);
             d.SpinBox2->setValue(30.25);
             d.SpinBox3->setValue(5.5);
             // The index is not written as it stands: ItemColumns turns index 4 into Columns=6.
             d.ComboBox3->setCurrentIndex(4);  // "Hexagon"
             d.SpinBox4->setValue(-9);
             d.CheckBox1->setChecked(false);
         }),
         "Type=3\nAspect rate=2\nCount=7\nR1=30.25\nR2=5.5\nColumns=6\nTwsit=-9\nCrystallized=0\n"},
        {10, Editing<TPlugSetupDlg10>([](TPlugSetupDlg10& d) {
             // The four spin boxes map in order to RoughHeight, RoughOffset, RoughScale and
             // RoughPers, a negative offset included.
             d.SpinBox1->setValue(64);
             d.SpinBox2->setValue(-12);
             d.SpinBox3->setValue(7);
             d.SpinBox4->setValue(0.35);
         }),
         "RoughHeight=64\nRoughOffset=-12\nRoughScale=7\nRoughPers=0.35\n"},
        {51, Editing<TPlugSetupDlg51>([](TPlugSetupDlg51& d) { EditCloth(d, 1.25, 2.5, 0.5, 500, 2); }),
         "ClothK0=1.25\nClothK1=2.5\nClothC=0.5\nClothT0=500\nClothMethod=2\n"},
        {52, Editing<TPlugSetupDlg52>([](TPlugSetupDlg52& d) {
             // ClothP is both edited and written before the shared cloth fields.
             d.SpinBoxP->setValue(-0.25);
             EditCloth(d, 0.3, 0.4, 7.77, 9999, 1);
         }),
         "ClothP=-0.25\nClothK0=0.3\nClothK1=0.4\nClothC=7.77\nClothT0=9999\nClothMethod=1\n"},
        {53, Editing<TPlugSetupDlg53>([](TPlugSetupDlg53& d) {
             EditCloth(d, 0.05, 0.02, 3, 123, 2);
             // The sheet controls follow the cloth keys as SheetType, SheetScaleW, SheetScaleH,
             // SheetOffsetX, SheetOffsetY and SheetTouchLock.
             d.ComboBoxShType->setCurrentIndex(2);
             d.SpinBoxI->setValue(1.5);
             d.SpinBoxJ->setValue(0.5);
             d.SpinBoxX->setValue(-0.75);
             d.SpinBoxY->setValue(0.6);
             d.CheckBoxSR->setChecked(false);
             // The click goes through the stubbed HeightImageDlg, so the missing file's path is
             // written as SheetHeightFile and, with nothing read from it, all 256 height rows stay
             // zero.
             d.Button3->click();
         }),
         "ClothK0=0.05\nClothK1=0.02\nClothC=3\nClothT0=123\nClothMethod=2\nSheetType=2\nSheetScaleW=1.5\n"
         "SheetScaleH=0.5\nSheetOffsetX=-0.75\nSheetOffsetY=0.6\nSheetTouchLock=0\n"
         "SheetHeightFile=/nowhere/heights.png\n" +
             BlackRows()},
    };
    return cases;
}

class SetupDlgEditsTest : public test::SetupDlgFixture {
protected:
    // Restoring the platform chooser in the destructor keeps the test's stub from reaching later
    // tests, even when an assertion ends the test early.
    ~SetupDlgEditsTest() override { HeightImageDlg = PlatformHeightImageDlg; }
};

TEST_F(SetupDlgEditsTest, OKWritesEveryEditedControl) {
    // A picture that is not there: its path is written, its heights stay black.
    HeightImageDlg = [](QWidget*, QString& FileName) {
        FileName = "/nowhere/heights.png";
        return true;
    };
    for (const TEditCase& c : EditCases()) {
        SCOPED_TRACE(c.Type);
        // Removing the settings file before each case makes every dialog start from its defaults,
        // so keys a case leaves alone come out as defaults and nothing carries over from the
        // previous case.
        std::filesystem::remove(file);
        // The unique_ptr owns the dialog for one iteration; null means PlugSetupDlgOfType knows no
        // dialog for that Type.
        const std::unique_ptr<TPlugSetupBase> dlg = PlugSetupDlgOfType(c.Type, &main);
        ASSERT_NE(dlg, nullptr);
        test::WhenShown(*dlg, [&] {
            c.Edit(*dlg);
            // OK must still be enabled after the edits, since some dialogs disable it when their
            // values break a rule, as the panels dialog does when they do not fit.
            ASSERT_TRUE(dlg->ButtonOK->isEnabled());
            dlg->ButtonOK->click();
        });
        ASSERT_TRUE(dlg->Execute(file.string()));
        // The whole file is compared, so a key out of place, with a wrong value or written in
        // another form breaks the match; the final newline is the blank line ending the section.
        EXPECT_EQ(test::ReadFileText(file), "[Setup]\n" + c.Written + "\n");
    }
}

}  // namespace
}  // namespace quorin
