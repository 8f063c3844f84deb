/*
 * Tests the new-shape dialog, whose size lists, type list and mode list are filled from
 * Settings.DividedHorizontal, Settings.MeshSizeType and the current cell counts given to Execute.
 * The user picks from one size list, and the other, the follower, is rebuilt from that size and
 * the mode. The mode list writes its choice straight into Settings.MeshSizeType, so the choice
 * survives Cancel. Execute returns true on OK and stores the type and the chosen cell counts plus
 * one in SType, SWidth and SHeight. On Cancel or close it returns false and leaves those fields as
 * they were, and because the dialog object is reused, earlier selections carry over into later
 * calls.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>

#include "DialogTest.h"
#include "uNewDlg.h"

namespace quorin {
namespace {

using test::Items;

class NewDlgTest : public test::SettingsTest {
protected:
    QMainWindow main;
    TNewDlg dlg{&main};

    void SetUp() override {
        SettingsTest::SetUp();
        // A fixed parent rectangle for ExpectCentredOn to check the centring against.
        main.setGeometry(100, 80, 901, 701);
    }
};

TEST_F(NewDlgTest, SizeListsFollowTheFreeDirectionAndTheMode) {
    struct Case {
        bool dividedHorizontal;
        int meshSizeType;
        int width, height;  // current cell counts
        QStringList follower;
        QString followerSelected;
        // Expected results are the chosen cell counts plus one, e.g. 64 and 16 cells give 65 and
        // 17.
        int sWidth, sHeight;
    };
    const Case cases[] = {
        {true, 0, 64, 64, {"16"}, "16", 65, 17},
        {true, 1, 8, 8, {"128", "256"}, "128", 9, 129},
        {true, 2, 32, 4, {"4", "8", "16", "32", "64", "128", "256"}, "4", 33, 5},  // the current size wins
        {true, 2, 32, 48, {"4", "8", "16", "32", "64", "128", "256"}, "32", 33, 33},
        {false, 0, 4, 16, {"64"}, "64", 65, 17},
        {false, 1, 4, 64, {"16", "32", "64", "128", "256"}, "16", 17, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dividedHorizontal << " " << c.meshSizeType << " " << c.width);
        Settings.DividedHorizontal = c.dividedHorizontal;
        Settings.MeshSizeType = c.meshSizeType;
        // With horizontal division ComboBox3 follows ComboBox2; otherwise ComboBox2 follows
        // ComboBox3.
        QComboBox* follower = c.dividedHorizontal ? dlg.ComboBox3 : dlg.ComboBox2;
        test::WhenShown(dlg, [&] {
            EXPECT_EQ(Items(*follower), c.follower);
            EXPECT_EQ(follower->currentText(), c.followerSelected);
            // ComboBox3 is disabled only in mode 0.
            EXPECT_EQ(dlg.ComboBox3->isEnabled(), c.meshSizeType != 0);
            test::ExpectCentredOn(dlg, main);
            dlg.ButtonOK->click();
        });
        ASSERT_TRUE(dlg.Execute(SCTYPE_TORUS, c.width, c.height));
        EXPECT_EQ(dlg.SType, SCTYPE_TORUS);
        EXPECT_EQ(dlg.SWidth, c.sWidth);
        EXPECT_EQ(dlg.SHeight, c.sHeight);
    }
}

TEST_F(NewDlgTest, UserChoicesRebuildTheOtherListAndTheModeIsKeptOnCancel) {
    Settings.DividedHorizontal = true;
    test::WhenShown(dlg, [&] {
        dlg.ComboBox1->setCurrentIndex(SCTYPE_CYLINDER);
        dlg.ComboBox2->setCurrentText("128");
        // In mode 0 with horizontal division, picking 128 leaves the follower one entry, 8.
        EXPECT_EQ(Items(*dlg.ComboBox3), QStringList{"8"});
        dlg.ComboBox4->setCurrentIndex(1);
        // The mode handler writes the setting at once, before OK is pressed.
        EXPECT_EQ(Settings.MeshSizeType, 1);
        EXPECT_TRUE(dlg.ComboBox3->isEnabled());
        EXPECT_EQ(Items(*dlg.ComboBox3), (QStringList{"8", "16", "32", "64", "128", "256"}));
        dlg.ComboBox3->setCurrentText("64");
        dlg.ButtonOK->click();
    });
    ASSERT_TRUE(dlg.Execute(SCTYPE_SPHERE, 32, 32));
    EXPECT_EQ(dlg.SType, SCTYPE_CYLINDER);
    EXPECT_EQ(dlg.SWidth, 129);
    EXPECT_EQ(dlg.SHeight, 65);

    test::WhenShown(dlg, [&] {
        dlg.ComboBox4->setCurrentIndex(0);
        EXPECT_FALSE(dlg.ComboBox3->isEnabled());
        // "single prim" rebuilds nothing until the next size change.
        EXPECT_EQ(Items(*dlg.ComboBox3), (QStringList{"32", "64", "128", "256"}));
        dlg.ButtonCancel->click();
    });
    EXPECT_FALSE(dlg.Execute(SCTYPE_SPHERE, 32, 32));
    // Execute returned false, yet the mode picked before Cancel stays in the settings, and SType,
    // SWidth and SHeight keep the previous OK's 129 and 65.
    EXPECT_EQ(Settings.MeshSizeType, 0);
    EXPECT_EQ(dlg.SType, SCTYPE_CYLINDER);
    EXPECT_EQ(dlg.SWidth, 129);
    EXPECT_EQ(dlg.SHeight, 65);
}

TEST_F(NewDlgTest, ASizeNotOfferedKeepsThePreviousSelection) {
    Settings.DividedHorizontal = false;
    Settings.MeshSizeType = 2;
    test::WhenShown(dlg, [&] { dlg.ButtonOK->click(); });
    ASSERT_TRUE(dlg.Execute(SCTYPE_PLANE, 64, 8));
    EXPECT_EQ(dlg.SWidth, 129);
    EXPECT_EQ(dlg.SHeight, 9);

    test::WhenShown(dlg, [&] { dlg.close(); });
    EXPECT_FALSE(dlg.Execute(SCTYPE_PLANE, 48, 8));

    test::WhenShown(dlg, [&] {
        // A height of 12 is not in the list, so ComboBox3 keeps the 8 selected in the first call,
        // the one that gave SHeight 9.
        EXPECT_EQ(dlg.ComboBox3->currentText(), "8");
        dlg.ComboBox3->setCurrentText("256");
        // Picking 256 rebuilds ComboBox2, whose selection drops to 4, so the result is 5 and 257.
        EXPECT_EQ(dlg.ComboBox2->currentText(), "4");
        dlg.ButtonOK->click();
    });
    ASSERT_TRUE(dlg.Execute(SCTYPE_PLANE, 48, 12));
    EXPECT_EQ(dlg.SWidth, 5);
    EXPECT_EQ(dlg.SHeight, 257);
}

// Filling the lists must not run their change handlers: the mode list has no
// item for mode 2, and its handler would turn the setting into -1.
TEST_F(NewDlgTest, FillingRunsNoChangeHandler) {
    Settings.MeshSizeType = 2;
    const test::SignalCount spy2(dlg.ComboBox2, &QComboBox::currentIndexChanged);
    const test::SignalCount spy3(dlg.ComboBox3, &QComboBox::currentIndexChanged);
    const test::SignalCount spy4(dlg.ComboBox4, &QComboBox::currentIndexChanged);
    test::WhenShown(dlg, [&] {
        // Filling emitted no change signal, so mode 2 stays and its seven sizes are all listed.
        EXPECT_EQ(spy2.count() + spy3.count() + spy4.count(), 0);
        EXPECT_EQ(Settings.MeshSizeType, 2);
        EXPECT_EQ(dlg.ComboBox3->count(), 7);
        dlg.ButtonCancel->click();
    });
    EXPECT_FALSE(dlg.Execute(SCTYPE_SPHERE, 32, 32));
    EXPECT_EQ(Settings.MeshSizeType, 2);
}

TEST_F(NewDlgTest, AnEmptySizeListGivesThirtyTwoCells) {
    Settings.MeshSizeType = 7;  // no list for an unknown mode
    test::WhenShown(dlg, [&] {
        // With no list the height falls back to 32 cells, so SHeight is 33, while SWidth is 16 + 1
        // = 17.
        EXPECT_EQ(dlg.ComboBox3->count(), 0);
        dlg.ButtonOK->click();
    });
    ASSERT_TRUE(dlg.Execute(SCTYPE_SPHERE, 16, 16));
    EXPECT_EQ(dlg.SWidth, 17);
    EXPECT_EQ(dlg.SHeight, 33);
}

}  // namespace
}  // namespace quorin
