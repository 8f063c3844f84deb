// The Section menu: the bend pages' section type, one command per type made
// at start-up, each type from "SQUARE" on with a picture of its profile.
#include "commands.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "grid.h"
#include "section_icon.h"
#include "uMainFrm.h"
#include "uScBase.h"
#include "uScDORMIS.h"

namespace quorin {

// The handlers the rows below run.
void VrenTypeXExecute(TEditor& E, int Tag);

namespace {

// The types without a picture: their profile is the plain outline.
constexpr int FirstIconType = 2;

// A plane's bend page has no closed section to shape.
TCommandState ASectionUpdate(const TCommandContext& C, int) {
    TCommandState s;
    const TPageKind& kind = KindOf(C);
    s.Enabled = kind.Section && !(kind.NoneOnPlane && C.ScType == SCTYPE_PLANE);
    return s;
}

TCommandState VrenTypeXUpdate(const TCommandContext& C, int Tag) {
    TCommandState s;
    s.Enabled = KindOf(C).SectionTypes;
    s.Checked = C.VrenType == Tag;
    return s;
}

}  // namespace

constexpr TCommand SectionRows[] = {
    {.Name = "ASection",
     .Caption = "Section",
     .Kind = TCommandKind::Submenu,
     .State = ASectionUpdate,
     .Menu = &TMenus::MSection},
    {.Name = "VrenTypeX",
     .Kind = TCommandKind::Check,
     .Family = true,
     .Group = 7,
     .Execute = Run<&VrenTypeXExecute>,
     .State = VrenTypeXUpdate},
};

constexpr TMenuItem SectionMenu[] = {{"VrenTypeX"}};

constexpr TMenuLayout SectionMenus[] = {{&TMenus::MSection, SectionMenu}};

TCommandGroup SectionCommands() { return {SectionRows, SectionMenus}; }

void TEditor::SectionSubMenuAdd() {
    for (int k = 0; k < VrenTypeCount; ++k) {
        const QIcon icon = k >= FirstIconType ? QIcon(QPixmap::fromImage(SectionIconImage(k))) : QIcon();
        CommandAdd("VrenTypeX", k, QString::fromLatin1(VrenTypeNames[k]), icon);
    }
}

void VrenTypeXExecute(TEditor& E, int Tag) {
    // The type is the user's choice even when no section changes with it.
    VrenType = Tag;
    if (E.ScPage && E.ScPage->SectionModAll(E.CS)) E.UpdateAll();
}

}  // namespace quorin
