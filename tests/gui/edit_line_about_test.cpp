// The edit-line dialog on a sphere and a torus, View > Edit Line, and the
// version dialog of Help > About.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "DialogTest.h"
#include "MenuFixture.h"
#include "point_flags.h"

namespace quorin::test {
namespace {

class EditLineDialog : public MenuTest {
protected:
    static void TickItem(QListWidget& List, int Item, bool On) {
        List.item(Item)->setCheckState(On ? Qt::Checked : Qt::Unchecked);
    }
    static bool Ticked(const QListWidget& List, int Item) { return List.item(Item)->checkState() == Qt::Checked; }
};

TEST_F(EditLineDialog, ListsASphereWithTheClosingColumnOnceAndCopiesItOnOK) {
    frm->Ed.StInit(SCTYPE_SPHERE, 33, 33);
    ScPALVEN->PalvenLnI.fill(false);
    ScPALVEN->PalvenLnJ.fill(false);
    ScPALVEN->PalvenLnJ[32] = true;  // the top row: the row list's first item
    WhenShown(*editLine, [&] {
        QListWidget& cols = *editLine->CLBLnI;
        QListWidget& rows = *editLine->CLBLnJ;
        ASSERT_EQ(cols.count(), 32);
        ASSERT_EQ(rows.count(), 33);
        EXPECT_EQ(cols.item(0)->text(), QString::fromStdString(IntToMeshNo2(0, 33)));
        EXPECT_EQ(cols.item(31)->text(), QString::fromStdString(IntToMeshNo2(31, 33)));
        EXPECT_EQ(rows.item(32)->text(), QString::fromStdString(IntToMeshNo2(32, 33)));
        EXPECT_TRUE(Ticked(rows, 0));
        EXPECT_FALSE(Ticked(rows, 32));
        TickItem(cols, 0, true);
        TickItem(rows, 32, true);  // row 0
        // Single ticks reach the page on OK only.
        EXPECT_FALSE(ScPALVEN->PalvenLnI[0]);
        editLine->BOK->click();
    });
    Trigger("AViewEditLine");
    EXPECT_TRUE(ScPALVEN->PalvenLnI[0]);
    EXPECT_TRUE(ScPALVEN->PalvenLnI[32]);
    EXPECT_FALSE(ScPALVEN->PalvenLnI[1]);
    EXPECT_TRUE(ScPALVEN->PalvenLnJ[0]);
    EXPECT_TRUE(ScPALVEN->PalvenLnJ[32]);
    EXPECT_FALSE(ScPALVEN->PalvenLnJ[1]);
}

TEST_F(EditLineDialog, ListsATorusWithoutItsRepeatedRowAndRowZeroFollowsTheTop) {
    frm->Ed.StInit(SCTYPE_TORUS, 17, 9);
    ScPALVEN->PalvenLnI.fill(true);
    ScPALVEN->PalvenLnJ.fill(true);
    WhenShown(*editLine, [&] {
        ASSERT_EQ(editLine->CLBLnI->count(), 16);
        ASSERT_EQ(editLine->CLBLnJ->count(), 8);
        TickItem(*editLine->CLBLnJ, 0, false);  // the top row, 8
        editLine->BOK->click();
    });
    Trigger("AViewEditLine");
    EXPECT_FALSE(ScPALVEN->PalvenLnJ[8]);
    EXPECT_FALSE(ScPALVEN->PalvenLnJ[0]);
    EXPECT_TRUE(ScPALVEN->PalvenLnJ[1]);
    EXPECT_TRUE(ScPALVEN->PalvenLnI[16]);
}

TEST_F(EditLineDialog, APlaneListsEveryLine) {
    frm->Ed.StInit(SCTYPE_PLANE, 9, 17);
    WhenShown(*editLine, [&] {
        EXPECT_EQ(editLine->CLBLnI->count(), 9);
        EXPECT_EQ(editLine->CLBLnJ->count(), 17);
    });
    Trigger("AViewEditLine");
}

TEST_F(EditLineDialog, ButtonsActAtOnceRetryRestoresAndTheCloseBoxDropsSingleTicks) {
    frm->Ed.StInit(SCTYPE_SPHERE, 9, 9);
    ScPALVEN->PalvenLnI.fill(false);
    ScPALVEN->PalvenLnI[2] = true;
    WhenShown(*editLine, [&] {
        QListWidget& cols = *editLine->CLBLnI;
        editLine->BSelectAll->click();
        EXPECT_TRUE(ScPALVEN->PalvenLnI[5]);
        EXPECT_TRUE(Ticked(cols, 5));
        editLine->BSelectNone->click();
        EXPECT_FALSE(ScPALVEN->PalvenLnI[2]);
        EXPECT_FALSE(Ticked(cols, 2));
        TickItem(cols, 3, true);
        editLine->BReverse->click();  // takes the tick first
        EXPECT_FALSE(ScPALVEN->PalvenLnI[3]);
        EXPECT_TRUE(ScPALVEN->PalvenLnI[4]);
        EXPECT_FALSE(Ticked(cols, 3));
        editLine->BRetry->click();
        EXPECT_TRUE(ScPALVEN->PalvenLnI[2]);
        EXPECT_FALSE(ScPALVEN->PalvenLnI[4]);
        EXPECT_TRUE(Ticked(cols, 2));
        editLine->BSelectAll->click();
        TickItem(cols, 1, false);
        editLine->close();
    });
    Trigger("AViewEditLine");
    // The buttons' work stays, the single tick does not.
    EXPECT_TRUE(ScPALVEN->PalvenLnI[1]);
    EXPECT_TRUE(ScPALVEN->PalvenLnI[7]);
}

TEST_F(EditLineDialog, KeepsItsWidthAndALeastHeight) {
    WhenShown(*editLine, [&] {
        EXPECT_EQ(editLine->width(), TEditLineDlg::FixedClientWidth);
        editLine->resize(400, 100);
        EXPECT_EQ(editLine->width(), TEditLineDlg::FixedClientWidth);
        EXPECT_EQ(editLine->height(), TEditLineDlg::LeastClientHeight);
        editLine->resize(400, 500);
        EXPECT_EQ(editLine->height(), 500);
    });
    Trigger("AViewEditLine");
}

TEST(AboutDialog, ShowsTheVersionOrFourPointZero) {
    TAboutDlg with(nullptr, QStringLiteral("7.0.1"));
    EXPECT_EQ(with.windowTitle(), "Version Infomation");
    EXPECT_EQ(with.LbVersion->text(), "7.0.1");
    TAboutDlg without(nullptr, QString());
    EXPECT_EQ(without.LbVersion->text(), "4.0");
}

class HelpMenu : public MenuTest {};

TEST_F(HelpMenu, AboutIsCentredOverTheMainWindowAndOKCloses) {
    frm->setGeometry(13, 29, 1101, 701);  // odd differences
    bool shown = false;
    WhenShown(*about, [&] {
        shown = true;
        ExpectCentredOn(*about, *frm);
        about->BOK->click();
        EXPECT_FALSE(about->isVisible());
    });
    Trigger("AHelpAbout");
    EXPECT_TRUE(shown);
    EXPECT_EQ(Act("AHelpAbout")->text(), "About ...");
}

}  // namespace
}  // namespace quorin::test
