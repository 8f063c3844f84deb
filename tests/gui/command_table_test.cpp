// The command table on the real main window: the table and the window's
// actions agree both ways, the menus follow their lists, the File commands'
// state rules, and the endings and the after-run step every command ends in.
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <memory>
#include <string>
#include <vector>

#include "GuiFixture.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uScPALVEN.h"
#include "undo_ring.h"

namespace quorin::test {
namespace {

std::vector<const TCommand*> TableRows() {
    std::vector<const TCommand*> rows;
    for (const TCommandGroup& g : quorin::CommandGroups())
        for (const TCommand& row : g.Rows) rows.push_back(&row);
    return rows;
}

class CommandTable : public GuiTest {
protected:
    std::unique_ptr<TMainFrm> frm = NewMainFrm();
};

TEST_F(CommandTable, EveryRowIsAnActionOfTheWindowAndEveryActionARow) {
    const QList<QAction*> actions = frm->actions();
    const QSet<QAction*> own(actions.begin(), actions.end());
    const QSet<QAction*> listed(frm->Menus.ActionList1.begin(), frm->Menus.ActionList1.end());
    EXPECT_EQ(own, listed);

    std::vector<std::string> names;
    for (const TCommand* row : TableRows()) {
        SCOPED_TRACE(row->Name);
        for (const std::string& n : names) EXPECT_NE(n, row->Name) << "named twice";
        names.push_back(row->Name);
        QAction* a = frm->Ed.Commands->Action(row->Name);
        // A family's members are made at start-up by whoever owns the family.
        if (row->Family) continue;
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(own.contains(a));
        EXPECT_EQ(frm->Ed.Commands->RowOf(a), row);
        if (row->Field) {
            EXPECT_EQ(frm.get()->Menus.*row->Field, a);
        }
        // Exit becomes the platform's own shortcut; every other one is kept as written.
        if (row->Role != QAction::QuitRole) {
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row->ShortCut), QKeySequence::PortableText));
        }
        EXPECT_EQ(a->isCheckable(), row->Kind == TCommandKind::Check);
        EXPECT_EQ(a->menu() != nullptr, row->Kind == TCommandKind::Submenu);
    }
    for (QAction* a : own) EXPECT_NE(frm->Ed.Commands->RowOf(a), nullptr) << a->objectName().toStdString();
}

TEST_F(CommandTable, EveryMenuHoldsWhatItsListSays) {
    for (const TCommandGroup& g : quorin::CommandGroups())
        for (const TMenuLayout& layout : g.Menus) {
            const QMenu* menu = frm.get()->Menus.*layout.Menu;
            QStringList want, got;
            for (const TMenuItem& item : layout.Items) {
                if (item.Level != 0) continue;
                const TCommand* row = frm->Ed.Commands->Row(item.Command);
                if (!row || !row->Family) {
                    want << QString::fromLatin1(item.Command);
                    continue;
                }
                // A family stands for its members, in the order they were made.
                for (const QAction* a : frm->Ed.Commands->Actions())
                    if (frm->Ed.Commands->RowOf(a) == row) want << a->objectName();
            }
            for (const QAction* a : menu->actions()) got << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
            EXPECT_EQ(got, want) << menu->title().toStdString();
        }
}

TEST_F(CommandTable, FileCommandRules) {
    struct Case {
        const char* Command;
        int StType;
        std::string SclpFile;
        bool Visible;
        QString Caption;  // empty: the caption stays as it is
    };
    const Case cases[] = {
        // Save Last waits for this run's first save, and names its file once there is one.
        {"AFileSaveLast", -1, "", false, ""},
        {"AFileSaveLast", -1, "/a/b.tga", false, "Save \"b.tga\""},
        {"AFileSaveLast", 1, "/x/y z&w.obj", true, "Save \"y z&&w.obj\""},
        {"AFileSaveLast", 5, "", true, ""},
        {"AFileSaveLast", 0, "shape.dae", true, "Save \"shape.dae\""},
        // The others are always there.
        {"AFileNew", -1, "", true, ""},
        {"AFileLoad", 2, "/a/b.tga", true, ""},
        {"AFileSave", -1, "", true, ""},
        {"AFileExit", 4, "/a/b.tga", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Command) + " " + std::to_string(c.StType) + " " + c.SclpFile);
        const TCommand* row = frm->Ed.Commands->Row(c.Command);
        ASSERT_NE(row, nullptr);
        TSettings settings;
        settings.SclpFile = c.SclpFile;
        for (const TEPage page : {pPALVEN, pDraw, pBMP, pNone}) {
            TCommandContext context;
            context.Settings = &settings;
            context.StType = c.StType;
            context.CrPage = page;
            const TCommandState s = TCommandList::StateOf(*row, context, row->Tag);
            EXPECT_TRUE(s.Enabled);
            EXPECT_EQ(s.Visible, c.Visible);
            EXPECT_EQ(s.Caption, c.Caption);
        }
    }
}

TEST_F(CommandTable, AnIdlePassRefreshesTheStates) {
    ShowAndSettle(*frm);
    Settings.SclpFile = "/saved/shape.xml";
    frm->Ed.StType = 4;
    // Nothing shown, nothing changed: the next idle pass refreshes the states.
    frm->Ed.isWhPaint = rdFull;
    Settle(*frm);
    EXPECT_TRUE(frm->Menus.AFileSaveLast->isVisible());
    EXPECT_EQ(frm->Menus.AFileSaveLast->text(), "Save \"shape.xml\"");
}

class Endings : public GuiTest {
protected:
    void SetUp() override {
        frm = NewMainFrm();
        ShowAndSettle(*frm);
        CSInit(CS, SCTYPE_SPHERE, 9, 9);
        frm->Ed.StInit(SCTYPE_SPHERE, 9, 9);
        UBufInit(frm->Ed.UBuf, CS);
        frm->Ed.TabControl1Change();
    }

    // States the ring holds from the first to the current one.
    int States() const {
        int n = 1;
        for (int p = frm->Ed.UBuf.p0; p != 0; p = (p + UBufSlots - 1) % UBufSlots) ++n;
        return n;
    }

    std::unique_ptr<TMainFrm> frm;
};

TEST_F(Endings, EachEndingStoresOneStateAndSnapshotsOnlyWhenPointsMoved) {
    // Light: a flag changed, the points did not; no snapshot of them is taken.
    CS.DP[2][2] = {9, 9, 9};
    CS.RP[2][2] = true;
    frm->Ed.UpdateLight();
    EXPECT_EQ(States(), 2);
    EXPECT_EQ(CS.DP[2][2], (TDbl3D{9, 9, 9}));
    EXPECT_TRUE(frm->Ed.isMesh);

    // After-edit: the snapshot comes first.
    CS.CP[3][3][0] += 0.25;
    frm->Ed.UpdateAll();
    EXPECT_EQ(States(), 3);
    EXPECT_EQ(CS.DP[3][3], CS.CP[3][3]);

    // Selection-cleared: the edit already sees no selection.
    SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, true);
    CSGetCount(CS);
    const TDbl3D old = CS.CP[4][4];
    int seen = -1;
    frm->Ed.UpdateAllSelectionCleared([&] {
        seen = CS.Count;
        CS.CP[4][4][1] += 0.25;
    });
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(CS.DP[4][4], CS.CP[4][4]);
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_EQ(CS.CP[4][4], old);
    EXPECT_EQ(CS.Count, 0);
}

TEST_F(Endings, AfterRunTakesTheGeneratorsShapeAsAnEdit) {
    for (const bool clear : {true, false}) {
        SCOPED_TRACE(clear);
        SetUp();
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        CS.SP[0][4] = CS.SP[1][4] = true;
        CSGetCount(CS);
        frm->Ed.UpdateAll();
        const int before = States();
        // What a generator writes: the stitching type, the grid size and the points.
        auto torus = std::make_unique<TCS>();
        CSInit(*torus, SCTYPE_TORUS, 65, 17);
        CS.ScType = torus->ScType;
        CS.CPMaxI = torus->CPMaxI;
        CS.CPMaxJ = torus->CPMaxJ;
        CS.CP = torus->CP;

        frm->Ed.AfterRun(clear);
        EXPECT_EQ(CS.Count == 0, clear);
        EXPECT_EQ(TxWidth, 16 * 64);
        EXPECT_EQ(TxHeight, 16 * 16);
        EXPECT_EQ(frm->Ed.SPage[3], pVRENTorus);
        EXPECT_EQ(frm->Status.StatusbarLabel0->text(), "SculptType:TORUS");
        EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Plug-in Data");
        EXPECT_EQ(frm->Ed.CrPage, pPALVEN);
        EXPECT_TRUE(frm->Ed.isMesh);
        // Undo goes back to the shape before the run.
        EXPECT_GT(States(), before);
        while (States() > before) UBufUndo(frm->Ed.UBuf, CS);
        EXPECT_EQ(CS.ScType, SCTYPE_SPHERE);
        EXPECT_EQ(CS.CPMaxI, 9);
        EXPECT_EQ(CS.Count, 2);
    }
}

}  // namespace
}  // namespace quorin::test
