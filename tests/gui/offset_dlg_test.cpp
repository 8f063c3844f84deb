/*
 * Tests the offset dialog, whose `Execute` takes a stitching type and two sizes. It fills two
 * lists of offsets, enables the offsets and the two rotation boxes by type, and leaves the answer
 * in `x`, `y`, `r1` and `r2`. The `Enabled` snapshot lets a test compare all four enabled states
 * in one check.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>

#include "DialogTest.h"
#include "uOffsetDlg.h"

namespace quorin {
namespace {

using test::Items;

// Records the enabled state of the x list, the y list and the two rotation boxes. The defaulted
// equality compares all four members.
struct Enabled {
    bool xList, yList, r180, r90;
    bool operator==(const Enabled&) const = default;
};

Enabled EnabledOf(const TOffsetDlg& d) {
    return {d.ComboBox1->isEnabled(), d.ComboBox2->isEnabled(), d.CheckBox1->isEnabled(), d.CheckBox2->isEnabled()};
}

class OffsetDlgTest : public ::testing::Test {
protected:
    QMainWindow main;

    void SetUp() override { main.setGeometry(11, 11, 777, 555); }
};

// Sphere and cylinder enable only the x list and the first rotation box, while torus and plane
// enable all four. In every case, choosing -4 and pressing OK answers x = -4.
TEST_F(OffsetDlgTest, OffersWhatTheStitchingTypeAllows) {
    struct Case {
        TScType type;
        Enabled enabled;
    };
    const Case cases[] = {
        {SCTYPE_SPHERE, {true, false, true, false}},
        {SCTYPE_TORUS, {true, true, true, true}},
        {SCTYPE_PLANE, {true, true, true, true}},
        {SCTYPE_CYLINDER, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        TOffsetDlg dlg(&main);
        test::WhenShown(dlg, [&] {
            EXPECT_TRUE(EnabledOf(dlg) == c.enabled) << int(c.type);
            EXPECT_EQ(dlg.ComboBox1->currentText(), "0");
            EXPECT_EQ(dlg.ComboBox2->currentText(), "0");
            test::ExpectCentredOn(dlg, main);
            dlg.ComboBox1->setCurrentText("-4");
            dlg.ButtonOK->click();
        });
        dlg.Execute(c.type, 33, 17);
        EXPECT_EQ(dlg.x, -4);
        EXPECT_EQ(dlg.y, 0);
        EXPECT_FALSE(dlg.r1);
        EXPECT_FALSE(dlg.r2);
    }
}

// The first size sets the x list and the second the y list. A size of 33 offers 1 to 16 each way
// (16 ≤ 33 / 2), and a size of 3 offers only ±1.
TEST_F(OffsetDlgTest, ListsOfferPowersOfTwoUpToHalfTheSize) {
    TOffsetDlg dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(Items(*dlg.ComboBox1), (QStringList{"0", "1", "2", "4", "8", "16", "-1", "-2", "-4", "-8", "-16"}));
        EXPECT_EQ(Items(*dlg.ComboBox2), (QStringList{"0", "1", "-1"}));
        dlg.ComboBox1->setCurrentText("16");
        dlg.ComboBox2->setCurrentText("-1");
        dlg.ButtonOK->click();
    });
    dlg.Execute(SCTYPE_TORUS, 33, 3);
    EXPECT_EQ(dlg.x, 16);
    EXPECT_EQ(dlg.y, -1);
}

// Checking the second rotation resets both lists to 0 and disables everything but itself. Checking
// the first rotation disables the lists and the second rotation.
TEST_F(OffsetDlgTest, ARotationExcludesTheOffsetsAndTheOtherRotation) {
    TOffsetDlg dlg(&main);
    test::WhenShown(dlg, [&] {
        dlg.ComboBox1->setCurrentText("8");
        dlg.ComboBox2->setCurrentText("-2");
        dlg.CheckBox2->setChecked(true);
        EXPECT_TRUE(EnabledOf(dlg) == (Enabled{false, false, false, true}));
        EXPECT_EQ(dlg.ComboBox1->currentText(), "0");
        EXPECT_EQ(dlg.ComboBox2->currentText(), "0");
        dlg.CheckBox2->setChecked(false);
        EXPECT_TRUE(EnabledOf(dlg) == (Enabled{true, true, true, true}));
        dlg.ComboBox1->setCurrentText("2");
        dlg.CheckBox1->setChecked(true);
        EXPECT_TRUE(EnabledOf(dlg) == (Enabled{false, false, true, false}));
        // The flag is false again once the change handlers have finished.
        EXPECT_FALSE(dlg.FUpdate);
        dlg.ButtonOK->click();
    });
    dlg.Execute(SCTYPE_PLANE, 33, 33);
    EXPECT_EQ(dlg.x, 0);
    EXPECT_EQ(dlg.y, 0);
    EXPECT_TRUE(dlg.r2);
    EXPECT_FALSE(dlg.r1);

    // Refilled on the next use, and closing keeps the last answer.
    test::WhenShown(dlg, [&] {
        EXPECT_FALSE(dlg.CheckBox1->isChecked());
        EXPECT_TRUE(EnabledOf(dlg) == (Enabled{true, false, true, false}));
        dlg.ComboBox1->setCurrentText("1");
        dlg.close();
    });
    dlg.Execute(SCTYPE_SPHERE, 33, 33);
    EXPECT_EQ(dlg.x, 0);
    EXPECT_TRUE(dlg.r2);
}

// A fresh dialog closed with its close box answers zero offsets and no rotation, whatever was
// changed before closing.
TEST_F(OffsetDlgTest, ANewDialogClosedAnswersNoChange) {
    TOffsetDlg dlg(&main);
    test::WhenShown(dlg, [&] {
        dlg.ComboBox1->setCurrentText("4");
        dlg.CheckBox1->setChecked(true);
        dlg.close();
    });
    dlg.Execute(SCTYPE_TORUS, 33, 33);
    EXPECT_EQ(dlg.x, 0);
    EXPECT_EQ(dlg.y, 0);
    EXPECT_FALSE(dlg.r1);
    EXPECT_FALSE(dlg.r2);
}

}  // namespace
}  // namespace quorin
