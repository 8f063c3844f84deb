// The parameter dialogs of types 1 and 2 against their settings files: what
// they show, what OK writes, what anything else leaves, and the dispatch by
// plug-in type.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <chrono>

#include "DialogTest.h"
#include "SetupDlgFixture.h"
#include "plugin_dialog.h"
#include "plugin_run.h"
#include "uPlugSetupDlg01.h"
#include "uPlugSetupDlg02.h"
#include "uPlugSetupDlg53.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

using SetupDlgTest = test::SetupDlgFixture;

// Type is missing from [Setup], so the dialog shows index 0, and Size=4 is shown as stored. After
// the edits, OK writes Size=7 where Size already stood and appends Type=12 after the existing
// keys. The [Other] section and the foreign key Keep stay as they were.
TEST_F(SetupDlgTest, PolyhedronDialogWritesItsTwoKeysOnOK) {
    Write("[Other]\nA=1\n[Setup]\nKeep=x\nSize=4\n");
    TPlugSetupDlg01 dlg(&main);
    // The checks and clicks in the lambda run while the dialog is on screen, that is, while the
    // Execute call below is running.
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), "Plyhedron Plug-in");
        test::ExpectCentredOn(dlg, main);
        // ASSERT rather than EXPECT, so that a list of the wrong length stops before item 16 is
        // read.
        ASSERT_EQ(dlg.ComboBox1->count(), 17);
        EXPECT_EQ(dlg.ComboBox1->itemText(0), "r01 Tetrahedron");
        EXPECT_EQ(dlg.ComboBox1->itemText(16), "k05 Great stellated dodecahedron");
        EXPECT_EQ(dlg.ComboBox1->currentIndex(), 0);  // missing key: the default
        EXPECT_EQ(dlg.SpinBox1->value(), 4);
        EXPECT_EQ(dlg.SpinBox1->minimum(), 1);
        EXPECT_EQ(dlg.SpinBox1->maximum(), 10);
        dlg.ComboBox1->setCurrentIndex(12);
        dlg.SpinBox1->setValue(7);
        dlg.ButtonOK->click();
    });
    // True only because OK was clicked inside the lambda.
    EXPECT_TRUE(dlg.Execute(file.string()));
    // Each section is written back followed by one blank line. Keys keep their stored order, and a
    // key added by OK comes last.
    EXPECT_EQ(test::ReadFileText(file), "[Other]\nA=1\n\n[Setup]\nKeep=x\nSize=7\nType=12\n\n");
}

// Stored values outside the list and range are clamped. Type=99 becomes the last index, 16, and
// Size=0 becomes the minimum, 1. Type=-3 becomes 0 and Size=50 becomes 10. A non-number falls back
// to Type 0, and an empty Size falls back to the default 10.
TEST_F(SetupDlgTest, PolyhedronDialogClampsStoredValues) {
    struct Case {
        const char* stored;
        int type, size;
    };
    const Case cases[] = {
        {"Type=99\nSize=0\n", 16, 1},
        {"Type=-3\nSize=50\n", 0, 10},
        {"Type=five\nSize=\n", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Write(std::string("[Setup]\n") + c.stored);
        TPlugSetupDlg01 dlg(&main);
        test::WhenShown(dlg, [&] {
            EXPECT_EQ(dlg.ComboBox1->currentIndex(), c.type);
            EXPECT_EQ(dlg.SpinBox1->value(), c.size);
            dlg.ButtonOK->click();
        });
        EXPECT_TRUE(dlg.Execute(file.string()));
        // OK writes back the clamped values, not the stored ones, in the file's own key order.
        EXPECT_EQ(test::ReadFileText(file),
                  "[Setup]\nType=" + std::to_string(c.type) + "\nSize=" + std::to_string(c.size) + "\n\n");
    }
}

// Each dialog here is closed without OK. Execute returns false every time, and the file, including
// its comment line "; mine", must stay byte for byte the same.
TEST_F(SetupDlgTest, ClosingWithoutOKChangesNothing) {
    const std::string text = "; mine\n[Setup]\nType=3\nSize=2\nAR=1\n";
    Write(text);
    {
        TPlugSetupDlg01 dlg(&main);
        test::WhenShown(dlg, [&] { dlg.ComboBox1->setCurrentIndex(5); });
        EXPECT_FALSE(dlg.Execute(file.string()));
    }
    {
        TPlugSetupDlg02 dlg(&main);
        test::WhenShown(dlg, [&] { dlg.SpinBox1->setValue(5); });
        EXPECT_FALSE(dlg.Execute(file.string()));
    }
    // Every other type the factory serves behaves the same way when closed without OK.
    for (int32_t type : {3, 4, 5, 6, 7, 8, 9, 10, 51, 52, 53}) {
        const std::unique_ptr<TPlugSetupBase> dlg = PlugSetupDlgOfType(type, &main);
        test::WhenShown(*dlg, [] {});
        EXPECT_FALSE(dlg->Execute(file.string())) << type;
    }
    ExpectUntouched(text);
    // A missing file stays missing.
    TPlugSetupDlg02 dlg(&main);
    test::WhenShown(dlg, [] {});
    // A path with no file behind it: the dialog still opens, and closing it without OK creates no
    // file.
    EXPECT_FALSE(dlg.Execute((dir / "none.ini").string()));
    EXPECT_FALSE(fs::exists(dir / "none.ini"));
}

// No file is written first, so every widget starts at its default. OK writes all five keys in the
// order AR, Type, Steps, SleeveHeight, SleeveWidth.
TEST_F(SetupDlgTest, StairsDialogShowsDefaultsAndWritesEveryKey) {
    TPlugSetupDlg02 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), "Stairs Plug-in Dialog");
        test::ExpectCentredOn(dlg, main);
        EXPECT_EQ(dlg.ComboBox1->currentText(), "32x32");
        EXPECT_EQ(dlg.ComboBox2->currentText(), "Box Stairs");
        EXPECT_EQ(dlg.ComboBox2->itemText(3), "Open Stairs with sleeves");
        EXPECT_EQ(dlg.SpinBox1->value(), 16);
        EXPECT_EQ(dlg.SpinBox1->minimum(), 3);
        EXPECT_EQ(dlg.SpinBox1->maximum(), 16);
        EXPECT_EQ(dlg.SpinBox2->value(), 0);
        EXPECT_EQ(dlg.SpinBox3->value(), 2);
        dlg.ComboBox2->setCurrentIndex(2);
        dlg.SpinBox2->setValue(9);
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    EXPECT_EQ(test::ReadFileText(file), "[Setup]\nAR=0\nType=2\nSteps=16\nSleeveHeight=9\nSleeveWidth=2\n\n");
}

// The steps' range follows the size; it is set before the stored steps are
// shown, so a stored value is limited only by its own size's range.
TEST_F(SetupDlgTest, StairsStepLimitFollowsTheSize) {
    // AR=4 selects "8x128", whose step maximum is 64, so the stored Steps=64 is shown unchanged.
    Write("[Setup]\nAR=4\nSteps=64\n");
    TPlugSetupDlg02 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.ComboBox1->currentText(), "8x128");
        EXPECT_EQ(dlg.SpinBox1->maximum(), 64);
        EXPECT_EQ(dlg.SpinBox1->value(), 64);
        // Each change of size lowers the value to the new maximum: 64 becomes 16, then 8, stays 8
        // under 32 and 64, and ends at 4.
        const std::pair<int, int> maxima[] = {{0, 16}, {1, 8}, {3, 32}, {4, 64}, {2, 4}};
        for (const auto& [item, most] : maxima) {
            dlg.ComboBox1->setCurrentIndex(item);
            EXPECT_EQ(dlg.SpinBox1->maximum(), most) << item;
        }
        EXPECT_EQ(dlg.SpinBox1->value(), 4);  // 64 lowered by "128x8"
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    // AR and Steps keep their stored places. The missing Type, SleeveHeight and SleeveWidth follow
    // with their defaults.
    EXPECT_EQ(test::ReadFileText(file), "[Setup]\nAR=2\nSteps=4\nType=0\nSleeveHeight=0\nSleeveWidth=2\n\n");
}

// Unlike the type-1 dialog, an out-of-list Type goes to 0, not to the last item. Steps is clamped
// to the shown size's range, 3 to 16 for index 0. Both sleeve values are clamped to 0 to 16, so 20
// becomes 16, -5 becomes 0, and 17 becomes 16.
TEST_F(SetupDlgTest, StairsDialogShowsStoredValuesOutOfRange) {
    struct Case {
        const char* stored;
        int ar, type, steps, height, width;
    };
    const Case cases[] = {
        // An unknown size shows the first item and its step limit.
        {"AR=7\nType=9\nSteps=30\nSleeveHeight=20\nSleeveWidth=-5\n", 0, 0, 16, 16, 0},
        {"AR=-1\nType=-1\nSteps=1\nSleeveHeight=-1\nSleeveWidth=17\n", 0, 0, 3, 0, 16},
        {"AR=3\nType=3\nSteps=32\nSleeveHeight=16\nSleeveWidth=16\n", 3, 3, 32, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Write(std::string("[Setup]\n") + c.stored);
        TPlugSetupDlg02 dlg(&main);
        test::WhenShown(dlg, [&] {
            EXPECT_EQ(dlg.ComboBox1->currentIndex(), c.ar);
            EXPECT_EQ(dlg.ComboBox2->currentIndex(), c.type);
            EXPECT_EQ(dlg.SpinBox1->value(), c.steps);
            EXPECT_EQ(dlg.SpinBox2->value(), c.height);
            EXPECT_EQ(dlg.SpinBox3->value(), c.width);
            dlg.ButtonOK->click();
        });
        EXPECT_TRUE(dlg.Execute(file.string()));
        EXPECT_EQ(test::ReadFileText(file), "[Setup]\nAR=" + std::to_string(c.ar) + "\nType=" + std::to_string(c.type) +
                                                "\nSteps=" + std::to_string(c.steps) +
                                                "\nSleeveHeight=" + std::to_string(c.height) +
                                                "\nSleeveWidth=" + std::to_string(c.width) + "\n\n");
    }
}

// The type picks the dialog; a type without one is refused and never runs.
TEST_F(SetupDlgTest, DialogByPluginType) {
    // The asserted types fix the indices used below: index 0 has type 1, index 1 has type 53, and
    // index 2 has type 0.
    AddPlugin("PlugGood", "a_good.so");
    AddPlugin("PlugQuoted", "b_quoted.so");
    AddPlugin("PlugNoType", "c_notype.so");
    QStringList names;
    PluginLoad(names, folder);
    ASSERT_EQ(PluginTypes, (std::vector<int32_t>{1, 53, 0}));

    // The next modal type-1 dialog gets OK clicked. With no file, the defaults Type=0 and Size=10
    // are written.
    test::WhenModal<TPlugSetupDlg01>([](TPlugSetupDlg01& dlg) { dlg.ButtonOK->click(); });
    EXPECT_TRUE(PlugInDialog(0, file.string(), &main));
    EXPECT_EQ(test::ReadFileText(file), "[Setup]\nType=0\nSize=10\n\n");
    test::WhenModal<TPlugSetupDlg01>([](TPlugSetupDlg01& dlg) { dlg.reject(); });
    EXPECT_FALSE(PlugInDialog(0, file.string(), &main));
    // A plug-in that has a dialog adds no message, whether the dialog was accepted or rejected.
    EXPECT_TRUE(Infos.isEmpty());

    test::WhenModal<TPlugSetupDlg53>([](TPlugSetupDlg53& dlg) { dlg.reject(); });
    EXPECT_FALSE(PlugInDialog(1, file.string(), &main));  // type 53 has its dialog
    EXPECT_TRUE(Infos.isEmpty());

    // Index 2 has type 0, which has no dialog, and indices 3 and -1 lie outside the list. Each is
    // refused with exactly one message, which is taken out so that the next index starts from an
    // empty list.
    for (int index : {2, 3, -1}) {
        EXPECT_FALSE(PlugInDialog(index, file.string(), &main)) << index;
        ASSERT_EQ(Infos.size(), 1) << index;
        EXPECT_EQ(Infos.takeFirst(), PluginRefusalText);
    }
    // The types next to the served ranges, 0, 11, 50 and 54, get no dialog.
    for (int32_t type : {0, 11, 50, 54}) EXPECT_EQ(PlugSetupDlgOfType(type, nullptr), nullptr) << type;
}

}  // namespace
}  // namespace quorin
