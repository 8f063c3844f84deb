// The command list on its own: actions from rows, menus from lists, families,
// exclusive ticks, captions rebuilt by rules, and the rule asked again before
// a command runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "commands.h"

namespace quorin {
namespace {

void Noop(TEditor&, int) {}

TCommandState OnlyWithSelection(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.Count > 0;
    return s;
}

TCommandState TickedAtTag(const TCommandContext& C, int Tag) {
    TCommandState s;
    s.Checked = C.Count == Tag;
    return s;
}

TCommandState CountCaption(const TCommandContext& C, int) {
    TCommandState s;
    s.Visible = C.CrPage != pDraw;
    s.Caption = QStringLiteral("Points: %1").arg(C.Count);
    return s;
}

constexpr TCommand Rows[] = {
    {.Name = "AOne", .Caption = "One", .ShortCut = "Ctrl+Shift+D", .Execute = Noop, .State = OnlyWithSelection},
    {.Name = "ASub", .Caption = "Sub", .Kind = TCommandKind::Submenu, .State = OnlyWithSelection},
    {.Name = "ASubA", .Caption = "Sub A", .Tag = 1, .Execute = Noop},
    {.Name = "ASubB", .Caption = "Sub B", .Tag = 2, .Execute = Noop},
    {.Name = "AFam",
     .Caption = "",
     .Kind = TCommandKind::Check,
     .Family = true,
     .Group = 7,
     .Execute = Noop,
     .State = TickedAtTag},
    {.Name = "ALast", .Caption = "Last", .Execute = Noop, .State = CountCaption},
    {.Name = "AUnlisted", .Caption = "Unlisted", .ShortCut = "Ctrl+B", .Execute = Noop},
};

constexpr TMenuItem Main[] = {
    {"AOne"}, MenuSeparator, {"ASub"}, {"ASubA", 1}, {"ASubB", 1}, {"AFam"}, {"ALast"},
};
// The submenu again, named only; the family at the end of a menu.
constexpr TMenuItem Popup[] = {{"ASub"}, {"ASubA", 1}, {"ALast"}, {"AFam"}};

class CommandListTest : public ::testing::Test {
protected:
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    QWidget owner;
    QMenu main, popup;
    TCommandContext context;
    std::vector<std::pair<std::string, int>> ran;
    TCommandList list{owner, [this](const TCommand& Row, int Tag) { ran.emplace_back(Row.Name, Tag); },
                      [this] { return context; }};

    void SetUp() override {
        list.Create(Rows);
        list.Build(&main, Main);
        list.Build(&popup, Popup);
    }

    static QStringList Names(const QMenu& Menu) {
        QStringList n;
        for (const QAction* a : Menu.actions()) n << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return n;
    }
};

TEST_F(CommandListTest, RowsBecomeActionsOfTheOwnerAndMenusFollowTheirLists) {
    EXPECT_EQ(list.Actions().size(), 6);  // the family has no action of its own
    for (QAction* a : list.Actions()) EXPECT_TRUE(owner.actions().contains(a)) << a->objectName().toStdString();
    EXPECT_EQ(list.Action("AOne")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    EXPECT_EQ(list.Action("AOne")->text(), "One");
    EXPECT_EQ(list.Action("AFam"), nullptr);
    EXPECT_TRUE(list.Row("AFam")->Family);

    EXPECT_EQ(Names(main), QStringList({"AOne", "-", "ASub", "ALast"}));
    EXPECT_EQ(Names(popup), QStringList({"ASub", "ALast"}));
    // One submenu wherever it stands, its items as first listed.
    QMenu* sub = list.Action("ASub")->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Names(*sub), QStringList({"ASubA", "ASubB"}));
    EXPECT_EQ(list.RowOf(list.Action("ASubB"))->Tag, 2);
}

TEST_F(CommandListTest, FamilyMembersStandWhereTheFamilyIsListed) {
    for (int tag = 0; tag < 3; ++tag) list.Add("AFam", tag, QStringLiteral("Member %1").arg(tag));
    EXPECT_EQ(list.Add("AOne", 9, QStringLiteral("not a family")), nullptr);
    EXPECT_EQ(Names(main), QStringList({"AOne", "-", "ASub", "AFam0", "AFam1", "AFam2", "ALast"}));
    EXPECT_EQ(Names(popup), QStringList({"ASub", "ALast", "AFam0", "AFam1", "AFam2"}));
    QAction* second = list.Action("AFam1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "Member 1");
    EXPECT_EQ(list.RowOf(second), list.Row("AFam"));
    EXPECT_TRUE(owner.actions().contains(second));

    // Ticked by the rule with each member's own tag, one at a time.
    context.Count = 2;
    list.Update();
    for (int tag = 0; tag < 3; ++tag)
        EXPECT_EQ(list.Action("AFam" + std::to_string(tag))->isChecked(), tag == 2) << tag;
    second->trigger();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], std::make_pair(std::string("AFam"), 1));
    // The tick follows the rule again after the command, not the click.
    EXPECT_FALSE(second->isChecked());
    EXPECT_TRUE(list.Action("AFam2")->isChecked());
}

TEST_F(CommandListTest, UpdateSetsEveryStateAndSubmenusShowTheirsOnTheirMenuAction) {
    list.Update();
    EXPECT_FALSE(list.Action("AOne")->isEnabled());
    EXPECT_FALSE(list.Action("ASub")->isEnabled());
    EXPECT_TRUE(list.Action("ASubA")->isEnabled());
    EXPECT_EQ(list.Action("ALast")->text(), "Points: 0");

    context.Count = 3;
    context.CrPage = pDraw;
    emit popup.aboutToShow();  // a menu about to show refreshes every state
    EXPECT_TRUE(list.Action("AOne")->isEnabled());
    EXPECT_TRUE(list.Action("ASub")->menu()->menuAction()->isEnabled());
    EXPECT_FALSE(list.Action("ALast")->isVisible());
    EXPECT_EQ(list.Action("ALast")->text(), "Points: 3");
}

TEST_F(CommandListTest, ACommandAsksItsRuleAgainBeforeItRuns) {
    context.Count = 1;
    list.Update();
    ASSERT_TRUE(list.Action("AOne")->isEnabled());
    // The selection went since the last update: a shortcut would still fire.
    context.Count = 0;
    list.Action("AOne")->trigger();
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(list.Action("AOne")->isEnabled());

    context.Count = 5;
    list.Action("AOne")->setEnabled(true);
    list.Action("AOne")->trigger();
    list.Action("AUnlisted")->trigger();
    EXPECT_EQ(ran, (std::vector<std::pair<std::string, int>>{{"AOne", 0}, {"AUnlisted", 0}}));
}

// A command bound to a menu the window has already (a menu-bar menu): that
// menu's own action carries the command's state, and only its own list fills it.
TEST_F(CommandListTest, ASubmenuCommandCanStandForAnExistingMenu) {
    constexpr TCommand bound[] = {
        {.Name = "ABar", .Caption = "Bar", .Kind = TCommandKind::Submenu, .State = OnlyWithSelection},
        {.Name = "AInBar", .Caption = "In bar", .Execute = Noop},
    };
    constexpr TMenuItem barItems[] = {{"AInBar"}};
    constexpr TMenuItem elsewhere[] = {{"ABar"}, {"AInBar", 1}};
    QMenu bar(QStringLiteral("Bar menu"));
    QMenu other;
    TCommandList own(
        owner, [](const TCommand&, int) {}, [this] { return context; });
    own.Create(bound, [&](const TCommand& Row) { return std::string_view(Row.Name) == "ABar" ? &bar : nullptr; });
    own.Build(&bar, barItems);
    own.Build(&other, elsewhere);
    EXPECT_EQ(own.Action("ABar"), bar.menuAction());
    EXPECT_EQ(Names(bar), QStringList({"AInBar"}));
    EXPECT_EQ(Names(other), QStringList({"ABar"}));
    own.Update();
    EXPECT_FALSE(bar.menuAction()->isEnabled());
    context.Count = 1;
    emit bar.aboutToShow();
    EXPECT_TRUE(bar.menuAction()->isEnabled());
}

}  // namespace
}  // namespace quorin
