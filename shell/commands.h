// The command table: every command of the menus, pop-ups and shortcuts is one
// row (name, caption, shortcut, tag, execute, state rule); menus and pop-ups are
// declared as lists of rows and built by one routine; one update pass computes
// every command's enabled, checked, visible and caption from a small context
// through the rows' state rules, which are pure functions, so tests evaluate
// them without a window.
//
// Adding a command touches its menu's file (commands_<menu>.cpp) only: its
// handler there (a function over the editor context named as the command,
// void AEditMagnetExecute(TEditor& E), defined or declared above the rows),
// unless it is always enabled its state rule (a free function,
// AEditMagnetUpdate), its row and its name in the menu lists it stands in.
// A handler that is also run from elsewhere (a dialog, start-up, tests) is
// declared in editor.h. A new menu's file gives its rows and lists as one
// TCommandGroup, named in CommandGroups. A family (the section types, one
// command per plug-in) is one row marked Family; its members are made at
// start-up by TEditor::CommandAdd, each with its own tag and caption.
#pragma once

#include <QAction>
#include <QIcon>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "settings.h"
#include "uCSType.h"
#include "uEditBase.h"

class QActionGroup;
class QMenu;
class QWidget;

namespace quorin {

class TMainFrm;
struct TMenus;
struct TEditor;

// The current page's answers to its Can operations, asked once per update
// pass; false where the current page has no such page object.
struct TPageCan {
    bool EditEQLineCan = false;
    bool EditEQDistCan = false;
    bool EditEQCurvesCan = false;
    bool EditSameWidthCan = false;
    bool EditTwistCanV = false;  // for the shape's stitching type
    bool EditTwistCanE = false;
    bool SidesDlgCan = false;
    bool EditOptimaizeCan = false;  // of the shape editor
    bool BitmapEQLineCan = false;   // EditEQLineCan of the point table
    bool BitmapEQDistCan = false;   // EditEQDistCan of the point table
};

// What the state rules look at, taken once per update pass.
struct TCommandContext {
    TEPage CrPage = pNone;
    bool HasShapeEditor = false;  // false on the texture and point-table pages
    int32_t Count = 0;            // selected points
    TScType ScType = SCTYPE_SPHERE;
    int32_t CPMaxI = 0;
    int32_t CPMaxJ = 0;
    const TSettings* Settings = &quorin::Settings;
    int32_t StType = -1;  // the save format of the last save, -1 before the first
    bool Image2Visible = false;
    bool UndoCan = false;
    bool RedoCan = false;
    bool ClipPasteCan = false;  // the clipboard holds a block of points
    int32_t Zoom = 0;           // ZoomGet of the current page; 0 without one
    bool isBitmap = false;      // the shape editor shows its background picture
    bool DispMesh = false;      // the texture shows the grid overlay
    int32_t VrenType = 0;       // the bend pages' section type
    bool TxPen = true;          // the texture painter's tool is the freehand pen
    bool TargetOpened = false;  // a target model has been opened
    bool TargetVisible = false;
    TPageCan Can;
};

// What a page kind does in the window: the columns of its row in the page
// table. A kind without a row (pNone) does none of it and counts as a shape
// page, since it is neither the texture painter nor the point table.
struct TPageKind {
    bool Texture = false;         // the texture painter: its pens instead of the shape's controls
    bool PointTable = false;      // the point table: the Bitmap menu, its controls, its own pane
    bool SidesMenu = false;       // the Sides menu chooses the rows or columns an edit carries to
    bool SideStep = false;        // the side stepping buttons
    bool Section = false;         // the Section menu
    bool SectionTypes = false;    // the section types of the Section menu
    bool NoneOnPlane = false;     // no side stepping and no Section menu for a plane
    bool ViewPlanes = false;      // the six view-plane buttons
    bool PalvenBoxes = false;     // the surface and edit-line check boxes
    bool EditLines = false;       // View > Edit Line
    bool Tools = false;           // the objects builder and the plug-ins
    bool ReferencePlane = false;  // the preview's plane marks the current view plane
    bool SameWidth = false;       // Edit > Same Width
    bool Symmetry = false;        // View > Symmetry
    bool GridFixed = false;       // snaps to no grid
    bool RowSections = false;     // a section preset goes to the rows selected on the current side

    bool ShapePage() const { return !Texture && !PointTable; }
};

// The columns of a page kind's row (editor_pages.cpp).
const TPageKind& PageKindOf(TEPage Kind);
inline const TPageKind& KindOf(const TCommandContext& C) { return PageKindOf(C.CrPage); }

// What a state rule answers. An empty Caption keeps the caption as it is.
struct TCommandState {
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    QString Caption;
};

// A command's state now; Tag is the command's tag (a family member's own).
using TStateRule = TCommandState (*)(const TCommandContext& C, int Tag);
// Runs the command on the editor; Tag as above.
using TCommandExecute = void (*)(TEditor& E, int Tag);

// A handler as a row's execute: handlers take the tag when they serve a
// family of commands (void AEditAlignExecute(TEditor& E, int Tag)) and the
// editor only otherwise (void AFileSaveExecute(TEditor& E)).
template <auto Handler>
void Run(TEditor& E, int Tag) {
    if constexpr (std::is_invocable_v<decltype(Handler), TEditor&, int>)
        Handler(E, Tag);
    else
        Handler(E);
}

enum class TCommandKind : uint8_t {
    Plain,
    Check,    // shows a tick (Checked of its rule)
    Submenu,  // its action is a submenu's; its items follow it in the menu lists
};

struct TCommand {
    const char* Name = "";      // the action's name, "AFileSave"
    const char* Caption = "";   // as stored; a rule may replace it at update time
    const char* ShortCut = "";  // as written, "Ctrl+Shift+D"; empty: none
    int Tag = 0;
    TCommandKind Kind = TCommandKind::Plain;
    // A family makes no action of its own: its members come from
    // TCommandList::Add, each with its own tag and caption.
    bool Family = false;
    int Group = 0;                      // commands of one group > 0 tick exclusively
    TCommandExecute Execute = nullptr;  // none: a submenu or menu of its own
    TStateRule State = nullptr;         // none: always enabled and visible
    QAction* TMenus::*Field = nullptr;  // the member of the window's menus that holds the action, if any
    // A Submenu row bound to a menu the window already has (a menu of a menu
    // bar, like the Bitmap menu): that menu's action becomes the row's action.
    QMenu* TMenus::*Menu = nullptr;
    QAction::MenuRole Role = QAction::TextHeuristicRole;
    const char* Hint = "";  // status tip
};

// One line of a menu list: a row's name, or "-" for a separator. Level 1
// items go into the submenu of the nearest Level 0 submenu row above them,
// and so on. A submenu's items are listed where it first appears; later
// lists name the submenu only. A family row stands for all its members.
struct TMenuItem {
    const char* Command;
    int Level = 0;
};
inline constexpr TMenuItem MenuSeparator{"-"};

// The menu or pop-up (a member of the window's menus) and its items in order.
struct TMenuLayout {
    QMenu* TMenus::*Menu;
    std::span<const TMenuItem> Items;
};

// One menu's rows and the menu lists it declares (commands_<menu>.cpp).
struct TCommandGroup {
    std::span<const TCommand> Rows;
    std::span<const TMenuLayout> Menus;
};

// The actions of a command table. Every action is added to the owner window,
// so its shortcut works while its menu is closed; Update sets every action's
// state from the rules; a triggered action asks its rule again before it runs,
// since a shortcut fires on the state of the last update.
class TCommandList {
public:
    using TRunner = std::function<void(const TCommand& Row, int Tag)>;
    using TContextSource = std::function<TCommandContext()>;

    TCommandList(QWidget& Owner, TRunner Runner, TContextSource Context);
    TCommandList(const TCommandList&) = delete;
    TCommandList& operator=(const TCommandList&) = delete;

    // The menu a Submenu row stands for when it is not to get one of its own.
    using TMenuSource = std::function<QMenu*(const TCommand& Row)>;

    // One action per row (a family row makes none until Add), in row order.
    void Create(std::span<const TCommand> Rows, const TMenuSource& Menus = {});
    // Fills Menu with Items: the rows' actions, separators and submenus. Menus
    // built here refresh the states when they are about to show.
    void Build(QMenu* Menu, std::span<const TMenuItem> Items);
    // A member of the family row Family with its own tag and caption, placed
    // where the family stands in the menus built so far.
    QAction* Add(std::string_view Family, int Tag, const QString& Caption, const QIcon& Icon = {});

    void Update();

    // The row of that name, and its first action; none when there is none.
    const TCommand* Row(std::string_view Name) const;
    QAction* Action(std::string_view Name) const;
    // Every action made, in the order made.
    QList<QAction*> Actions() const;
    // The row an action was made for (a family member: its family's row).
    const TCommand* RowOf(const QAction* Action) const;

    static TCommandState StateOf(const TCommand& Row, const TCommandContext& C, int Tag);

private:
    struct TEntry {
        const TCommand* Row;
        int Tag;
        QAction* Action;
        QMenu* Submenu;
        bool Built;
    };
    // Where a family's members go: before Before in Menu (at the end without it).
    struct TFamilySpot {
        const TCommand* Row;
        QMenu* Menu;
        QAction* Before;
    };

    QAction* MakeAction(const TCommand& Row, int Tag, const QString& Caption, QMenu* Submenu = nullptr);
    void Trigger(size_t Index);
    void Watch(QMenu* Menu);
    void Apply(const TEntry& E, const TCommandState& S);
    TEntry* Find(std::string_view Name);
    QActionGroup* GroupOf(int Group);

    QWidget& Owner_;
    TRunner Runner_;
    TContextSource Context_;
    std::vector<const TCommand*> Rows_;
    std::vector<TEntry> Entries_;
    std::vector<TFamilySpot> Spots_;
    std::vector<std::pair<int, QActionGroup*>> Groups_;
    std::vector<QMenu*> Watched_;
};

}  // namespace quorin
