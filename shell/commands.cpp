/*
 * Turns command rows into QActions owned by the window, fills menus from item lists and keeps
 * every action's state current. Create makes one entry per non-family row. Build later finds those
 * entries by name, so rows must be created before any menu that names them is built. Add makes
 * family members and inserts them only at the family spots that earlier Builds recorded. Update
 * and Trigger each ask the context source for a fresh snapshot and run each entry's state rule
 * over it.
 */
#include "commands.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace quorin {

TCommandList::TCommandList(QWidget& Owner, TRunner Runner, TContextSource Context)
    : Owner_(Owner), Runner_(std::move(Runner)), Context_(std::move(Context)) {}

// Groups are looked up by number with a linear search. The first use of a number makes an
// exclusive group owned by the window, and every later row with that number joins it.
QActionGroup* TCommandList::GroupOf(int Group) {
    for (const auto& [g, group] : Groups_)
        if (g == Group) return group;
    auto* group = new QActionGroup(&Owner_);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    Groups_.emplace_back(Group, group);
    return group;
}

// A menu is connected only once, however often it is built. Each show then refreshes every entry,
// not only that menu's.
void TCommandList::Watch(QMenu* Menu) {
    if (std::find(Watched_.begin(), Watched_.end(), Menu) != Watched_.end()) return;
    Watched_.push_back(Menu);
    QObject::connect(Menu, &QMenu::aboutToShow, &Owner_, [this] { Update(); });
}

// A Submenu row takes the given menu, or a new one owned by the window, and uses its menuAction as
// the entry's action; other kinds get a plain action. Empty ShortCut and Hint strings leave those
// properties unset.
QAction* TCommandList::MakeAction(const TCommand& Row, int Tag, const QString& Caption, QMenu* Submenu) {
    QMenu* submenu = nullptr;
    QAction* a = nullptr;
    if (Row.Kind == TCommandKind::Submenu) {
        submenu = Submenu ? Submenu : new QMenu(Caption, &Owner_);
        a = submenu->menuAction();
        a->setText(Caption);
    } else {
        a = new QAction(Caption, &Owner_);
    }
    a->setObjectName(QString::fromLatin1(Row.Name));
    if (*Row.ShortCut) a->setShortcut(QKeySequence(QString::fromLatin1(Row.ShortCut), QKeySequence::PortableText));
    a->setCheckable(Row.Kind == TCommandKind::Check);
    if (Row.Group > 0) GroupOf(Row.Group)->addAction(a);
    a->setMenuRole(Row.Role);
    if (*Row.Hint) a->setStatusTip(QString::fromLatin1(Row.Hint));
    Owner_.addAction(a);
    // A menu the window already has gets its items from its own list only.
    Entries_.push_back({&Row, Tag, a, submenu, Submenu != nullptr});
    // The lambda keeps the index rather than a pointer, since later pushes may move the entries.
    const size_t index = Entries_.size() - 1;
    // A row without Execute, such as a submenu, gets no triggered connection.
    if (Row.Execute) QObject::connect(a, &QAction::triggered, &Owner_, [this, index] { Trigger(index); });
    return a;
}

// Rows are kept by pointer, so the span must outlive the list. A family row is remembered for Row
// and Add but gets no entry. The menu source is asked only for Submenu rows, and an empty source
// gives none.
void TCommandList::Create(std::span<const TCommand> Rows, const TMenuSource& Menus) {
    for (const TCommand& row : Rows) {
        Rows_.push_back(&row);
        QMenu* existing = Menus && row.Kind == TCommandKind::Submenu ? Menus(row) : nullptr;
        if (!row.Family) MakeAction(row, row.Tag, QString::fromLatin1(row.Caption), existing);
    }
}

// Family members are skipped, so Build never places a member directly. With duplicate names the
// first entry wins.
TCommandList::TEntry* TCommandList::Find(std::string_view Name) {
    for (TEntry& e : Entries_)
        if (!e.Row->Family && e.Row->Name == Name) return &e;
    return nullptr;
}

// Example: items {MEditAlign,0} and {AEditAlignH,1} start with menus holding Menu only. The first
// adds Align's action to Menu and pushes its submenu, so the second, at level 1, lands in that
// submenu.
void TCommandList::Build(QMenu* Menu, std::span<const TMenuItem> Items) {
    Watch(Menu);
    // The menu of each level; a level whose submenu was built before takes
    // no items (null).
    std::vector<QMenu*> menus{Menu};
    // Family spots of this build still waiting for the item that follows them.
    std::vector<size_t> waiting;
    // Every waiting spot in M takes A as its insertion point if it has none and stops waiting.
    // Spots in other menus keep waiting, and a spot that nothing follows keeps a null Before.
    const auto placed = [&](QMenu* M, QAction* A) {
        for (size_t k : waiting)
            if (Spots_[k].Menu == M && !Spots_[k].Before) Spots_[k].Before = A;
        std::erase_if(waiting, [&](size_t k) { return Spots_[k].Menu == M; });
    };
    for (const TMenuItem& item : Items) {
        // A negative item, or one more than one level deeper than the current level, is dropped
        // without changing the levels.
        if (item.Level < 0 || size_t(item.Level) >= menus.size()) continue;
        // Truncating closes deeper submenus, so a level 0 item after level 1 items goes back into
        // Menu.
        menus.resize(size_t(item.Level) + 1);
        QMenu* m = menus.back();
        if (!m) {
            menus.push_back(nullptr);
            continue;
        }
        if (std::string_view(item.Command) == MenuSeparator.Command) {
            placed(m, m->addSeparator());
            continue;
        }
        if (const TCommand* row = Row(item.Command); row && row->Family) {
            Spots_.push_back({row, m, nullptr});
            waiting.push_back(Spots_.size() - 1);
            continue;
        }
        TEntry* e = Find(item.Command);
        if (!e) continue;
        m->addAction(e->Action);
        placed(m, e->Action);
        // Only the first build of a submenu fills and watches it. Later builds push null, so any
        // items listed under it there are skipped.
        if (e->Submenu) {
            menus.push_back(e->Built ? nullptr : e->Submenu);
            if (!e->Built) Watch(e->Submenu);
            e->Built = true;
        }
    }
}

// Returns null unless Family names a family row. The member's object name is the row name followed
// by the tag, so name X with tag 3 gives X3. The one action is inserted at every spot recorded so
// far, and Builds run later do not receive members added before them.
QAction* TCommandList::Add(std::string_view Family, int Tag, const QString& Caption, const QIcon& Icon) {
    const TCommand* row = Row(Family);
    if (!row || !row->Family) return nullptr;
    QAction* a = MakeAction(*row, Tag, Caption);
    a->setObjectName(QString::fromLatin1(row->Name) + QString::number(Tag));
    a->setIcon(Icon);
    for (const TFamilySpot& spot : Spots_)
        if (spot.Row == row) spot.Menu->insertAction(spot.Before, a);
    return a;
}

// Without a rule a command is enabled, visible, unticked and keeps its caption.
TCommandState TCommandList::StateOf(const TCommand& Row, const TCommandContext& C, int Tag) {
    return Row.State ? Row.State(C, Tag) : TCommandState{};
}

void TCommandList::Apply(const TEntry& E, const TCommandState& S) {
    QAction* a = E.Action;
    a->setEnabled(S.Enabled);
    if (a->isCheckable()) a->setChecked(S.Checked);
    a->setVisible(S.Visible);
    if (!S.Caption.isEmpty()) a->setText(S.Caption);
}

// Every entry is refreshed, including entries that no menu holds.
void TCommandList::Update() {
    const TCommandContext c = Context_();
    for (const TEntry& e : Entries_) Apply(e, StateOf(*e.Row, c, e.Tag));
}

void TCommandList::Trigger(size_t Index) {
    // A copy: the command may add entries while it runs.
    const TEntry e = Entries_[Index];
    // The rule is asked again on a fresh context; a disabled or hidden command does nothing, and
    // the Update below runs either way.
    const TCommandState s = StateOf(*e.Row, Context_(), e.Tag);
    if (s.Enabled && s.Visible) Runner_(*e.Row, e.Tag);
    Update();
}

const TCommand* TCommandList::Row(std::string_view Name) const {
    for (const TCommand* row : Rows_)
        if (row->Name == Name) return row;
    return nullptr;
}

// Matches object names, so a family member is found by its row name plus tag.
QAction* TCommandList::Action(std::string_view Name) const {
    for (const TEntry& e : Entries_)
        if (e.Action->objectName() == QLatin1String(Name.data(), qsizetype(Name.size()))) return e.Action;
    return nullptr;
}

QList<QAction*> TCommandList::Actions() const {
    QList<QAction*> list;
    for (const TEntry& e : Entries_) list.append(e.Action);
    return list;
}

// Null for an action that this list did not make.
const TCommand* TCommandList::RowOf(const QAction* Action) const {
    for (const TEntry& e : Entries_)
        if (e.Action == Action) return e.Row;
    return nullptr;
}

}  // namespace quorin
