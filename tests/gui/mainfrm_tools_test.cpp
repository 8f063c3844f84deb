/*
 * Tests the Tools menu's Objects command on the main form, pressing buttons in the real objects
 * dialog from WhenShown callbacks once it appears. Each test builds a fresh form after the build
 * globals and ObjectsDlg are set, so the command reaches this test's own dialog. The checks cover
 * where the command sits and when it is enabled, the shape and status text one build leaves with
 * exactly one undo state, and that Cancel leaves the sculpt data byte-for-byte untouched.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <cstring>
#include <memory>

#include "DialogTest.h"
#include "GuiFixture.h"
#include "grid.h"
#include "uObjectsDlg.h"

namespace quorin::test {
namespace {

class ToolsCommands : public GuiTest {
protected:
    // The globals are set before NewMainFrm so the new form sees these values and this dialog from
    // the start.
    ToolsCommands() {
        BuildCrystallized = false;
        BuildCylinder = 1;
        ObjectsDlg = objects.get();
        frm = NewMainFrm();
        ShowAndSettle(*frm);
    }
    // The form goes first, while ObjectsDlg still points at a live dialog; the globals then get
    // back the constructor's values so every test starts alike.
    ~ToolsCommands() override {
        frm.reset();
        ObjectsDlg = nullptr;
        BuildCrystallized = false;
        BuildCylinder = 1;
    }

    std::unique_ptr<TObjectsDlg> objects = std::make_unique<TObjectsDlg>();
    std::unique_ptr<TMainFrm> frm;
};

TEST_F(ToolsCommands, ObjectsComesFirstAndOnlyOnTheFreeFormPage) {
    ASSERT_FALSE(frm->Menus.MTools->actions().isEmpty());
    EXPECT_EQ(frm->Menus.MTools->actions().first(), frm->Menus.AToolsObjects);
    EXPECT_EQ(frm->Menus.AToolsObjects->text(), "Objects");
    frm->Ed.ActionListUpdate();
    EXPECT_TRUE(frm->Menus.AToolsObjects->isEnabled());
    // On the pTORVEL page a refreshed action list must disable the command.
    frm->Ed.CrPageSet(pTORVEL);
    frm->Ed.ActionListUpdate();
    EXPECT_FALSE(frm->Menus.AToolsObjects->isEnabled());
    // Nor does it run there.
    bool shown = false;
    WhenShown(*objects, [&] { shown = true; });
    frm->Menus.AToolsObjects->trigger();
    EXPECT_FALSE(shown);
    QCoreApplication::processEvents();  // the guard's timer goes while `shown` lives
    // Back to the default page, as the constructor left it.
    frm->Ed.CrPageSet(pPALVEN);
}

TEST_F(ToolsCommands, ObjectsBuildsTheShapeAsOneUndoState) {
    const auto before = std::make_unique<TCS>(CS);
    WhenShown(*objects, [&] {
        objects->ComboBox1->setCurrentIndex(4);  // a torus
        objects->Button1->click();
        objects->ComboBox2->setCurrentIndex(0);
        objects->Button4->click();
    });
    frm->Menus.AToolsObjects->trigger();
    Settle(*frm);
    EXPECT_EQ(CS.ScType, SCTYPE_CYLINDER);
    EXPECT_EQ(CS.CPMaxI, 33);
    EXPECT_EQ(CS.CPMaxJ, 33);
    EXPECT_EQ(CS.GP[0][32], 1);
    EXPECT_EQ(CS.Count, 0);
    EXPECT_EQ(TxWidth, 16 * 32);
    // The whole text; the label itself may be too narrow for it.
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Plug-in Data");
    EXPECT_EQ(frm->Status.StatusbarLabel0->text(), "SculptType:CYLINDER");
    EXPECT_EQ(frm->Ed.CrPage, pPALVEN);
    EXPECT_TRUE(Warnings.isEmpty());

    // One undo step must bring back the old shape and leave nothing more to undo, so the build was
    // stored as a single state.
    ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    EXPECT_EQ(CS.ScType, before->ScType);
    EXPECT_EQ(CS.CPMaxJ, before->CPMaxJ);
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) ASSERT_EQ(CS.CP[i][j], before->CP[i][j]) << i << "," << j;
}

TEST_F(ToolsCommands, CancelChangesNothingAndStoresNoUndoState) {
    objects->Prims = {DefaultPrim, DefaultPrim};
    Settle(*frm);
    const auto before = std::make_unique<TCS>(CS);
    const int32_t state = frm->Ed.UBuf.p0;
    WhenShown(*objects, [&] {
        objects->ComboBox2->setCurrentIndex(3);
        EXPECT_EQ(objects->Label16->text(), "Remainder: 247/256");  // detail 2: a row between the boxes
        objects->Button3->click();
    });
    frm->Menus.AToolsObjects->trigger();
    Settle(*frm);
    // memcmp compares the whole TCS bytewise, so fields not checked elsewhere must be unchanged
    // too; the undo position p0 must not move either.
    EXPECT_EQ(std::memcmp(&CS, before.get(), sizeof(TCS)), 0);
    EXPECT_EQ(frm->Ed.UBuf.p0, state);
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
    EXPECT_EQ(frm->Status.StatusbarLabel2->text(), "Sculpted Prim:Initial Data");
    // The size picked in the dialog reaches the settings even though the dialog was cancelled.
    EXPECT_EQ(Settings.ObjectsSize, 3);
}

}  // namespace
}  // namespace quorin::test
