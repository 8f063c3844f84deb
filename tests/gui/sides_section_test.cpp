// The Sides and Section menus and the sides dialog on the real window, and
// the section icons' pixels.
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "DialogTest.h"
#include "MenuFixture.h"
#include "section_icon.h"

namespace quorin::test {
namespace {

// Fixture that reads the current sheet's side marks back from the editor page, so each menu or
// dialog action can be checked against editor state rather than menu state.
class SidesMenu : public MenuTest {
protected:
    // Which listed sides are marked.
    std::vector<bool> Pattern() {
        // SidesItems gives one entry per listed side, and SidesPush fills crs in the same order,
        // so index k of both refers to the same side; a mark is any entry other than crNone.
        std::vector<std::string> items;
        frm->Ed.ScPage->SidesItems(CS, items);
        TCrIs crs{};
        frm->Ed.ScPage->SidesPush(crs, CS);
        std::vector<bool> marked;
        for (size_t k = 0; k < items.size(); ++k) marked.push_back(crs[k] != crNone);
        return marked;
    }
    // How many listed sides are marked, and how many are listed.
    std::pair<int, int> Marked() {
        const std::vector<bool> p = Pattern();
        return {int(std::count(p.begin(), p.end(), true)), int(p.size())};
    }
};

// The lathe, extrusion and sweep pages, the only ones where the Sides commands are expected to be
// enabled.
constexpr TEPage SidePages[] = {pTORVEL, pBRELLOWIN, pSKELD};

TEST_F(SidesMenu, CommandsWorkOnTheLatheExtrusionAndSweepPages) {
    for (TEPage page : SidePages) {
        SCOPED_TRACE(int(page));
        ASSERT_TRUE(Page(page));
        for (const char* name : {"ASidesSelectAll", "ASidesEv04", "ASidesFolder", "ASidesCustom"})
            EXPECT_TRUE(Act(name)->isEnabled()) << name;
        // Starting from none makes the select-all and reverse checks independent of whatever the
        // previous page left.
        Trigger("ASidesSelectNone");
        EXPECT_EQ(Marked().first, 0);
        Trigger("ASidesSelectAll");
        EXPECT_EQ(Marked().first, Marked().second);
        Trigger("ASidesSelectReverse");
        EXPECT_EQ(Marked().first, 0);
        // Blocks of t sides marked and t not.
        Trigger("ASidesEv16");
        const std::vector<bool> every16 = Pattern();
        Trigger("ASidesEv04");
        const std::vector<bool> every4 = Pattern();
        for (const std::vector<bool>* p : {&every16, &every4}) {
            EXPECT_TRUE(p->at(0));
            EXPECT_GT(std::count(p->begin(), p->end(), false), 0);
        }
        EXPECT_FALSE(every4.at(4));
        EXPECT_NE(every16, every4);
        // Leaves every side marked, so each page ends in the same state.
        Trigger("ASidesSelectAll");
    }
}

TEST_F(SidesMenu, CommandsAreDisabledOnTheOtherPages) {
    for (TEPage page : {pPALVEN, pVREN, pDraw}) {
        SCOPED_TRACE(int(page));
        ASSERT_TRUE(Page(page));
        for (const char* name : {"ASidesSelectAll", "ASidesSelectNone", "ASidesSelectReverse", "ASidesEv16",
                                 "ASidesEv01", "ASidesCustom", "ASidesFolder"})
            EXPECT_FALSE(Act(name)->isEnabled()) << name;
    }
}

// The checks inside the callback run while the dialog is still open, so each button and tick must
// reach the editor at once, not on close; item(1) needs at least two listed sides.
TEST_F(SidesMenu, TheDialogAppliesEachTickAtOnceAndRunsTheCommands) {
    for (TEPage page : SidePages) {
        SCOPED_TRACE(int(page));
        ASSERT_TRUE(Page(page));
        Trigger("ASidesSelectAll");
        const int listed = Marked().second;
        bool shown = false;
        WhenShown(*sides, [&] {
            shown = true;
            QListWidget& list = *sides->ListBox1;
            ASSERT_EQ(list.count(), listed);
            EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
            sides->BSelectNone->click();
            EXPECT_EQ(Marked().first, 0);
            EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
            // One tick reaches the editor before the dialog closes.
            list.item(1)->setCheckState(Qt::Checked);
            EXPECT_EQ(Marked().first, 1);
            sides->BReverse->click();
            EXPECT_EQ(Marked().first, listed - 1);
            EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);
            sides->BSelectAll->click();
            EXPECT_EQ(list.item(1)->checkState(), Qt::Checked);
            EXPECT_EQ(Marked().first, listed);
            sides->BClose->click();
        });
        // The callback only runs once ASidesCustom opens the dialog, so shown proves the command
        // displayed it.
        Trigger("ASidesCustom");
        EXPECT_TRUE(shown);
        EXPECT_FALSE(sides->isVisible());
    }
}

class SectionMenu : public MenuTest {};

TEST_F(SectionMenu, IsEnabledOnTheBendPagesOfClosedShapes) {
    struct Case {
        TScType Type;
        TEPage Page;
        bool Enabled;
    };
    const Case cases[] = {
        {SCTYPE_SPHERE, pVREN, true},     {SCTYPE_CYLINDER, pVREN, true},  {SCTYPE_PLANE, pVREN, false},
        {SCTYPE_TORUS, pVRENTorus, true}, {SCTYPE_SPHERE, pPALVEN, false}, {SCTYPE_SPHERE, pTORVEL, false},
        {SCTYPE_PLANE, pSKELD, false},
    };
    for (const Case& c : cases) {
        // Type and page are folded into one number so a failing case can be told apart in the
        // trace.
        SCOPED_TRACE(int(c.Type) * 10 + int(c.Page));
        frm->Ed.StInit(c.Type, 9, 9);
        ASSERT_TRUE(Page(c.Page));
        EXPECT_EQ(frm->Menus.MSection->menuAction()->isEnabled(), c.Enabled);
    }
}

TEST_F(SectionMenu, HasTheEightTypesWithIconsFromSquareOn) {
    const QList<QAction*> items = frm->Menus.MSection->actions();
    ASSERT_EQ(items.size(), VrenTypeCount);
    for (int k = 0; k < VrenTypeCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(items[k]->text(), VrenTypeNames[k]);
        EXPECT_EQ(items[k]->objectName(), QStringLiteral("VrenTypeX%1").arg(k));
        // The first two section types have no icon; every type from Square onward has one.
        EXPECT_EQ(items[k]->icon().isNull(), k < 2);
        EXPECT_TRUE(frm->Menus.ActionList1.contains(items[k]));
    }
}

TEST_F(SectionMenu, ATypeIsTickedAlwaysButStoresAnUndoStateOnlyWhenTheShapeChanged) {
    ASSERT_TRUE(Page(pVREN));
    QAction* normal = Act("VrenTypeX0");
    QAction* square = Act("VrenTypeX2");
    ASSERT_TRUE(normal && square);
    EXPECT_TRUE(square->isEnabled());
    // VrenType is set directly, without going through a menu action, before the menu is used.
    VrenType = 5;
    const int depth = UndoDepth(frm->Ed.UBuf, CS);
    normal->trigger();
    Settle(*frm);
    EXPECT_EQ(VrenType, 0);
    EXPECT_TRUE(normal->isChecked());
    // Choosing Normal ticks it without storing an undo state, while choosing Square stores exactly
    // one.
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), depth);

    square->trigger();
    Settle(*frm);
    EXPECT_EQ(VrenType, 2);
    EXPECT_TRUE(square->isChecked());
    EXPECT_FALSE(normal->isChecked());
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), depth + 1);

    // The section menu is off outside the bend pages, so its actions are disabled there too.
    ASSERT_TRUE(Page(pPALVEN));
    EXPECT_FALSE(square->isEnabled());
}

// Choosing the type the sections already have rebuilds them to the same shape
// and still ends as an edit, so the window stores the state it leaves when
// that differs from the last stored one (here a point selected after it), and
// nothing when it does not.
TEST_F(SectionMenu, ChoosingTheTypeInForceAgainEndsAsAnEdit) {
    ASSERT_TRUE(Page(pVREN));
    QAction* square = Act("VrenTypeX2");
    ASSERT_TRUE(square);
    square->trigger();
    Settle(*frm);
    const int depth = UndoDepth(frm->Ed.UBuf, CS);
    // Snapshot of the squared control points, used to show that choosing Square again rebuilds
    // them unchanged.
    auto squared = Copy(CS);
    ASSERT_FALSE(CS.SP[5][12]);
    // Selecting a point after the last stored state makes the current state differ from it, so
    // ending as an edit stores one state.
    CS.SP[5][12] = 1;

    square->trigger();
    Settle(*frm);
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), depth + 1);
    EXPECT_TRUE(CS.SP[5][12]);
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) EXPECT_EQ(CS.CP[i][j], squared->CP[i][j]) << i << "," << j;

    // Nothing changed since the last stored state, so this repeat stores nothing.
    square->trigger();
    Settle(*frm);
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), depth + 1);
}

// Checks the rendered Square icon pixel by pixel: outline ends, top and bottom reach, an empty row
// 15, an unfilled centre and a strict two-colour palette.
TEST(SectionIcon, DrawsTheProfileInBlackOnWhiteWithinTheSquare) {
    const QImage icon = SectionIconImage(2);  // "SQUARE"
    ASSERT_EQ(icon.size(), QSize(16, 16));
    const auto black = [&](int x, int y) { return icon.pixel(x, y) == qRgb(0, 0, 0); };
    const auto white = [&](int x, int y) { return icon.pixel(x, y) == qRgb(255, 255, 255); };
    // The outline's left and right ends, at (0.5, 7.5) and (15.5, 7.5).
    EXPECT_TRUE(black(0, 7));
    EXPECT_TRUE(black(15, 7));
    // Its top reaches row 0 and its bottom row 14; row 15 lies outside.
    bool top = false, bottom = false;
    for (int x = 0; x < 16; ++x) {
        top = top || black(x, 0);
        bottom = bottom || black(x, 14);
        EXPECT_TRUE(white(x, 15)) << x;
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
    // The profile is drawn only as an outline, so the pixels at the centre stay white.
    EXPECT_TRUE(white(7, 7));
    EXPECT_TRUE(white(8, 8));
    // Only black and white.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_TRUE(black(x, y) || white(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace quorin::test
