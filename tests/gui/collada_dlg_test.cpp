/*
 * Tests the Collada export dialog against the global Settings. On show it fills its controls from
 * Settings, and it writes them back only when OK ends Execute; Cancel and the close box write
 * nothing. Default changes the controls alone. The fixture seeds Settings with values that differ
 * from the dialog's defaults, so filled controls can be told apart from defaulted ones.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMainWindow>
#include <QPushButton>

#include "DialogTest.h"
#include "uColladaDlg.h"

namespace quorin {
namespace {

class ColladaDlgTest : public test::SettingsTest {
protected:
    QMainWindow main;
    // Declared after main, so it is built after its parent and destroyed before it.
    TColladaDlg dlg{&main};

    void SetUp() override {
        SettingsTest::SetUp();
        // An off-origin parent geometry for ExpectCentredOn to measure the dialog against.
        main.setGeometry(-20, 3, 640, 399);
        // Each value differs from what Default shows (1.0, 75, "Not optimize vertices", LOD on,
        // OBJ2 off, cube on), so a control filled from Settings can't pass for a defaulted one.
        Settings.ColladaScale = 2.5;
        Settings.HardAngle = 30.125;
        Settings.OptimizeMesh = 2;
        Settings.SaveLOD = false;
        Settings.SaveOBJ2 = true;
        Settings.SaveCubePhisics = false;
    }
};

TEST_F(ColladaDlgTest, ShowsTheSettingsAndWritesThemOnOK) {
    // Both counts are still zero once the dialog is up, so filling the controls from Settings
    // emits neither signal.
    const test::SignalCount scaleSpy(dlg.SpinBoxScale, &QDoubleSpinBox::valueChanged);
    const test::SignalCount listSpy(dlg.ComboBoxOptimize, &QComboBox::currentIndexChanged);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(scaleSpy.count() + listSpy.count(), 0);
        EXPECT_DOUBLE_EQ(dlg.SpinBoxScale->value(), 2.5);
        EXPECT_DOUBLE_EQ(dlg.SpinBoxHardAngle->value(), 30.125);
        EXPECT_EQ(dlg.ComboBoxOptimize->currentText(), "Optimize vertices");
        EXPECT_FALSE(dlg.CheckBoxSaveLOD->isChecked());
        EXPECT_TRUE(dlg.CheckBoxSaveOBJ2->isChecked());
        EXPECT_FALSE(dlg.CheckBoxCube->isChecked());
        test::ExpectCentredOn(dlg, main);
        dlg.SpinBoxScale->setValue(70);  // beyond the range: 64
        dlg.SpinBoxHardAngle->setValue(179.999);
        dlg.ComboBoxOptimize->setCurrentIndex(1);
        dlg.CheckBoxSaveLOD->setChecked(true);
        dlg.CheckBoxSaveOBJ2->setChecked(false);
        dlg.CheckBoxCube->setChecked(true);
        dlg.ButtonOK->click();
    });
    // Execute returns true only when OK closed the dialog, and only then are the controls written
    // back.
    ASSERT_TRUE(dlg.Execute());
    EXPECT_DOUBLE_EQ(Settings.ColladaScale, 64);
    EXPECT_DOUBLE_EQ(Settings.HardAngle, 179.999);
    EXPECT_EQ(Settings.OptimizeMesh, 1);
    EXPECT_TRUE(Settings.SaveLOD);
    EXPECT_FALSE(Settings.SaveOBJ2);
    EXPECT_TRUE(Settings.SaveCubePhisics);
}

// Default changes only the controls; Settings moves only on OK, and then to the values of a
// default-constructed TSettings.
TEST_F(ColladaDlgTest, DefaultSetsOnlyTheControls) {
    const TSettings before = Settings;
    test::WhenShown(dlg, [&] {
        dlg.ButtonDefault->click();
        EXPECT_DOUBLE_EQ(dlg.SpinBoxScale->value(), 1.0);
        EXPECT_DOUBLE_EQ(dlg.SpinBoxHardAngle->value(), 75);
        EXPECT_EQ(dlg.ComboBoxOptimize->currentText(), "Not optimize vertices");
        EXPECT_EQ(dlg.CheckBoxSaveLOD->text(), "Save lowest/low/medium/high LoD");
        EXPECT_EQ(dlg.CheckBoxSaveOBJ2->text(), "Save .dae and .obj File");
        EXPECT_TRUE(dlg.CheckBoxSaveLOD->isChecked());
        EXPECT_FALSE(dlg.CheckBoxSaveOBJ2->isChecked());
        EXPECT_TRUE(dlg.CheckBoxCube->isChecked());
        EXPECT_TRUE(Settings == before);
        dlg.ButtonCancel->click();
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_TRUE(Settings == before);

    // Reopening refills every control from Settings, so the defaults shown before the Cancel are
    // gone.
    test::WhenShown(dlg, [&] {
        EXPECT_DOUBLE_EQ(dlg.SpinBoxScale->value(), 2.5);  // refilled from the settings
        dlg.ButtonDefault->click();
        dlg.ButtonOK->click();
    });
    ASSERT_TRUE(dlg.Execute());
    const TSettings initial;
    EXPECT_EQ(Settings.ColladaScale, initial.ColladaScale);
    EXPECT_EQ(Settings.HardAngle, initial.HardAngle);
    EXPECT_EQ(Settings.OptimizeMesh, initial.OptimizeMesh);
    EXPECT_EQ(Settings.SaveLOD, initial.SaveLOD);
    EXPECT_EQ(Settings.SaveOBJ2, initial.SaveOBJ2);
    EXPECT_EQ(Settings.SaveCubePhisics, initial.SaveCubePhisics);
}

// The close box acts as a rejection: the checked box is dropped and Execute returns false.
TEST_F(ColladaDlgTest, TheCloseBoxWritesNothing) {
    const TSettings before = Settings;
    test::WhenShown(dlg, [&] {
        dlg.CheckBoxCube->setChecked(true);
        dlg.close();
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_TRUE(Settings == before);
}

}  // namespace
}  // namespace quorin
