// The setup dialog and File > Setup: the lists with values they lack, the
// defaults, OK reading the controls, Cancel and the close box, the number
// texts under a comma locale, and the restart offer of a changed tab layout.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include "DialogTest.h"
#include "MenuFixture.h"
#include "grid.h"
#include "uReg.h"

namespace quorin::test {
namespace {

// Fixture that reuses one TSetupDlg across all opens in a test, so items the dialog appends to its
// lists carry over from one open to the next.
class SetupDialog : public SettingsTest {
protected:
    // The locale test switches the default to German; resetting it here keeps later tests from
    // formatting and parsing numbers with a comma separator.
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        SettingsTest::TearDown();
    }
    TSetupDlg dlg;
};

// Twelve degrees is not among the nine listed rotate steps, so opening the dialog appends it as a
// tenth item and selects it, and Cancel leaves the stored value alone.
TEST_F(SetupDialog, AStoredDegreeMissingFromItsListIsAppendedAndKept) {
    Settings.RotateDegreeF = 12;
    Settings.TwistDegreeF = 0.1;
    WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->count(), 10);
        EXPECT_EQ(dlg.ComboBox1->currentText(), "12");
        EXPECT_EQ(dlg.ComboBox1->currentIndex(), 9);
        EXPECT_EQ(dlg.ComboBox2->currentText(), "0.1");
        dlg.BCancel->click();
    });
    dlg.Execute();
    EXPECT_EQ(Settings.RotateDegreeF, 12);
    // Opening again finds the added item instead of adding it twice.
    Settings.RotateDegreeF = 22.5;
    // The same dialog object is opened again, so the count stays 10: the appended "12" is still at
    // index 9 and 22.5 is found in the original list.
    WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->count(), 10);
        EXPECT_EQ(dlg.ComboBox1->itemText(9), "12");
        EXPECT_EQ(dlg.ComboBox1->currentText(), "22.5");
        dlg.BOK->click();
    });
    dlg.Execute();
    EXPECT_EQ(Settings.RotateDegreeF, 22.5);
}

// ComboBox4 shows degrees per division, not the count: 360 / 7 is not listed, so it falls back to
// "10" without appending (13 items), and OK stores 360 / 10 = 36 divisions.
TEST_F(SetupDialog, ADivisionCountMissingFromTheListShowsTenAndOKStoresIt) {
    Settings.GridRad = 7;
    WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.ComboBox4->currentText(), "10");
        EXPECT_EQ(dlg.ComboBox4->count(), 13);
        dlg.BOK->click();
    });
    dlg.Execute();
    EXPECT_EQ(Settings.GridRad, 36);
    // GridRadStep is the same division in radians, derived from GridRad on OK: 2π / 36.
    EXPECT_DOUBLE_EQ(Settings.GridRadStep, 2 * 3.141592653589793 / 36);
    // 360 / 32 = 11.25 is listed.
    Settings.GridRad = 32;
    WhenShown(dlg, [&] { EXPECT_EQ(dlg.ComboBox4->currentText(), "11.25"); });
    dlg.Execute();
}

// Every setting starts off its default, so each assertion after OK can only pass if the Default
// button reset the matching control.
TEST_F(SetupDialog, DefaultThenOKStoresTheDefaults) {
    Settings.RotateDegreeF = 90;
    Settings.RearrangeType = 3;
    Settings.GridRad = 36;
    Settings.TgaSize = 128;
    Settings.FileOverWrite = false;
    Settings.AutoSplitBkImage = false;
    Settings.ControllerPosition = true;
    Settings.DividedHorizontal = false;
    Settings.PenColors = {1, 2, 3, 4};
    Settings.GaussRadius = 0.25;
    WhenShown(dlg, [&] {
        dlg.BDefault->click();
        // "36" degrees per division corresponds to the stored default of 360 / 36 = 10 divisions
        // checked below.
        EXPECT_EQ(dlg.ComboBox4->currentText(), "36");
        EXPECT_TRUE(dlg.RadioButton1->isChecked());
        EXPECT_FALSE(dlg.CheckBox06->isChecked());  // "Auto Rename" off: files are overwritten
        // The settings change only on OK.
        EXPECT_EQ(Settings.RotateDegreeF, 90);
        dlg.BOK->click();
    });
    dlg.Execute();
    EXPECT_EQ(Settings.RotateDegreeF, 30);
    EXPECT_EQ(Settings.TwistDegreeF, 60);
    EXPECT_EQ(Settings.RearrangeType, 1);
    EXPECT_EQ(Settings.GridRad, 10);
    EXPECT_DOUBLE_EQ(Settings.GridRadStep, 2 * 3.141592653589793 / 10);
    EXPECT_EQ(Settings.TgaSize, 64);
    EXPECT_TRUE(Settings.FileOverWrite);
    EXPECT_TRUE(Settings.AutoSplitBkImage);
    EXPECT_FALSE(Settings.ControllerPosition);
    EXPECT_TRUE(Settings.FixedToAxis && Settings.AutoMaximize && Settings.MaximizeWithSymmetry &&
                Settings.OutputTextNUVET);
    EXPECT_FALSE(Settings.SculptTransparent || Settings.SimplifiedDisplay || Settings.EditAreaWide);
    EXPECT_TRUE(Settings.DividedHorizontal);
    EXPECT_EQ(Settings.PenColors, (std::array<TAlphaColor, 4>{0xFF000000, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF}));
    EXPECT_EQ(Settings.GaussRadius, 1.5);
}

// Each control is moved off its default before OK; the assertions then map each one to its
// setting, e.g. ComboBox4 index 3 is 7.5 degrees, so 360 / 7.5 = 48 divisions.
TEST_F(SetupDialog, OKReadsEveryControl) {
    WhenShown(dlg, [&] {
        dlg.ComboBox1->setCurrentIndex(1);  // 22.5
        dlg.ComboBox2->setCurrentIndex(2);  // 5.625
        dlg.ComboBox3->setCurrentIndex(3);
        dlg.ComboBox4->setCurrentIndex(3);  // 7.5: 48 divisions
        dlg.ComboBox5->setCurrentIndex(1);
        dlg.RadioButton2->setChecked(true);
        dlg.CheckBox01->setChecked(true);
        dlg.CheckBox03->setChecked(true);
        dlg.CheckBox06->setChecked(true);
        dlg.CheckBox12->setChecked(true);
        dlg.ComboColorBox[2]->SetColor(0xFF123456);
        dlg.SpinBox1->setValue(2.25);
        dlg.BOK->click();
    });
    dlg.Execute();
    EXPECT_EQ(Settings.RotateDegreeF, 22.5);
    EXPECT_EQ(Settings.TwistDegreeF, 5.625);
    // RearrangeType takes the ComboBox3 index directly, and ComboBox5 index 1 gives 128.
    EXPECT_EQ(Settings.RearrangeType, 3);
    EXPECT_EQ(Settings.GridRad, 48);
    EXPECT_EQ(Settings.TgaSize, 128);
    EXPECT_FALSE(Settings.DividedHorizontal);
    EXPECT_TRUE(Settings.SculptTransparent);
    // The tab layout is for the next start.
    EXPECT_TRUE(Settings.ThreePanesDisplayNext);
    EXPECT_FALSE(Settings.ThreePanesDisplay);
    // CheckBox06 is the auto-rename box, so ticking it turns overwriting off.
    EXPECT_FALSE(Settings.FileOverWrite);
    EXPECT_TRUE(Settings.ControllerPosition);
    EXPECT_EQ(Settings.PenColors[2], 0xFF123456u);
    EXPECT_EQ(Settings.GaussRadius, 2.25);
    // The dialog shows the layout in force, not the one chosen.
    WhenShown(dlg, [&] { EXPECT_FALSE(dlg.CheckBox03->isChecked()); });
    dlg.Execute();
}

// Both ways out run after the controls were changed and Default was pressed, so nothing may reach
// Settings before OK; the comparison relies on TSettings providing operator==.
TEST_F(SetupDialog, CancelAndTheCloseBoxChangeNothing) {
    const TSettings before = Settings;
    for (bool closeBox : {false, true}) {
        WhenShown(dlg, [&] {
            dlg.ComboBox1->setCurrentIndex(0);
            dlg.CheckBox04->setChecked(true);
            dlg.RadioButton2->setChecked(true);
            dlg.BDefault->click();
            dlg.SpinBox1->setValue(0.5);
            if (closeBox)
                dlg.close();
            else
                dlg.BCancel->click();
        });
        dlg.Execute();
        EXPECT_TRUE(Settings == before) << closeBox;
    }
}

TEST_F(SetupDialog, ListNumbersUseAPointWhateverTheLocale) {
    // A German locale uses a comma as the decimal separator; the list texts must still be written
    // and read with a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DegreeText(22.5), "22.5");
    EXPECT_EQ(DegreeText(5.625), "5.625");
    EXPECT_EQ(DegreeText(30), "30");
    EXPECT_EQ(DegreeOf("11.25", 0), 11.25);
    // The second argument of DegreeOf is returned when the text does not parse, so comma text,
    // "nan" and an empty string all give the fallback.
    EXPECT_EQ(DegreeOf("7,5", -1), -1);
    EXPECT_EQ(DegreeOf("nan", -1), -1);
    EXPECT_EQ(DegreeOf("", -1), -1);
    Settings.RotateDegreeF = 22.5;
    Settings.TwistDegreeF = 11.25;
    // 360 / 64 = 5.625 degrees per division.
    Settings.GridRad = 64;  // 5.625
    // Two rounds check that OK writes back exactly what was read, so a second open under the same
    // locale finds the same listed items without appending any.
    for (int k = 0; k < 2; ++k) {
        WhenShown(dlg, [&] {
            EXPECT_EQ(dlg.ComboBox1->count(), 9);
            EXPECT_EQ(dlg.ComboBox1->currentText(), "22.5");
            EXPECT_EQ(dlg.ComboBox2->count(), 13);
            EXPECT_EQ(dlg.ComboBox2->currentText(), "11.25");
            EXPECT_EQ(dlg.ComboBox4->currentText(), "5.625");
            dlg.BOK->click();
        });
        dlg.Execute();
        EXPECT_EQ(Settings.RotateDegreeF, 22.5);
        EXPECT_EQ(Settings.TwistDegreeF, 11.25);
        EXPECT_EQ(Settings.GridRad, 64);
    }
}

// Runs against the real main window; frm, setup, Answer, Questions and Trigger come from MenuTest.
class FileSetup : public MenuTest {};

TEST_F(FileSetup, SitsBetweenSeparatorsBeforeExit) {
    const QList<QAction*> items = frm->Menus.MFile->actions();
    const qsizetype k = items.indexOf(frm->Menus.AFileSetup);
    ASSERT_GT(k, 0);
    ASSERT_LT(k + 2, items.size());
    EXPECT_EQ(frm->Menus.AFileSetup->text(), "Setup ...");
    EXPECT_TRUE(items[k - 1]->isSeparator());
    EXPECT_TRUE(items[k + 1]->isSeparator());
    EXPECT_EQ(items[k + 2], frm->Menus.AFileExit);
}

TEST_F(FileSetup, ATabLayoutChangeAnsweredCancelKeepsTheEditorRunning) {
    // Answer is the reply given to every question box, and Questions records each question's text.
    Answer = false;
    WhenShown(*setup, [&] {
        setup->CheckBox03->setChecked(true);
        setup->CheckBox04->setChecked(true);
        setup->BOK->click();
    });
    Trigger("AFileSetup");
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], "A setup of the tab display was updated.\r\nA reboot is required.");
    EXPECT_TRUE(frm->isVisible());
    // Declining the restart still keeps the applied settings; only the window stays open.
    EXPECT_TRUE(Settings.ThreePanesDisplayNext);
    EXPECT_TRUE(Settings.SimplifiedDisplay);
    // Unchanged again: no offer.
    Questions.clear();
    // The dialog reopens with the tab box showing the layout in force, which is unchanged, so OK
    // clears ThreePanesDisplayNext and no restart is offered.
    WhenShown(*setup, [&] { setup->BOK->click(); });
    Trigger("AFileSetup");
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_FALSE(Settings.ThreePanesDisplayNext);
}

TEST_F(FileSetup, ATabLayoutChangeAnsweredOKClosesTheEditorWithTheSettingsSaved) {
    // One answer serves both the restart offer and the close question that follows it.
    Answer = true;  // OK, then Yes to the close question
    WhenShown(*setup, [&] {
        setup->CheckBox03->setChecked(true);
        setup->ComboBox1->setCurrentIndex(8);  // 180
        setup->BOK->click();
    });
    Trigger("AFileSetup");
    ASSERT_EQ(Questions.size(), 2);
    EXPECT_EQ(Questions[1], "Close this Application?");
    EXPECT_FALSE(frm->isVisible());
    // Clearing Settings and reloading from the registry proves the values were saved before the
    // window closed; the saved next-start layout is read back as the layout in force.
    Settings = TSettings{};
    ASSERT_TRUE(LoadReg());
    EXPECT_TRUE(Settings.ThreePanesDisplay);
    EXPECT_EQ(Settings.RotateDegreeF, 180);
}

TEST_F(FileSetup, ASplitDirectionChangeReDerivesTheTextureLayout) {
    // For this 65-by-17 sphere the texture maps split by columns before the change, giving a step
    // of 1024 / 64.
    frm->Ed.StInit(SCTYPE_SPHERE, 65, 17);
    EXPECT_EQ(MapSplitStep, 1024 / 64);
    WhenShown(*setup, [&] {
        setup->RadioButton2->setChecked(true);
        setup->BOK->click();
    });
    Trigger("AFileSetup");
    EXPECT_FALSE(Settings.DividedHorizontal);
    // The maps now split by rows.
    EXPECT_EQ(MapSplitStep, 1024 / 16);
    EXPECT_EQ(TxBmp.size(), QSize(16 * 64, 16 * 16));
    // Changing only the split direction does not touch the tab layout, so no restart question is
    // asked.
    EXPECT_TRUE(Questions.isEmpty());
}

}  // namespace
}  // namespace quorin::test
