// The Shape menu: section presets, the Crystallized switch and profile presets
// of the current shape editor.
#include "commands.h"

#include <QAction>
#include <QMenu>

#include "grid.h"
#include "settings.h"
#include "uMainFrm.h"
#include "uScBase.h"

namespace quorin {

// The handlers the rows below run.
void AShapeSectionExecute(TEditor& E, int Tag);
void AShapeProfileExecute(TEditor& E, int Tag);
void AShapeCrystallizedExecute(TEditor& E);

namespace {

// The check mark shows the Crystallized setting that the command flips, not any state of the
// current shape.
TCommandState AShapeCrystallizedUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Checked = C.Settings->Crystallized;
    return s;
}

// Profiles that the stitching type cannot close are not offered.
TCommandState AShapeFillPillarUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.ScType != SCTYPE_TORUS;
    return s;
}
// Cushion is offered only for a sphere.
TCommandState AShapeCushionUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.ScType == SCTYPE_SPHERE;
    return s;
}
// Bevel is offered only for a sphere or a cylinder; on a torus, for example, Fill Pillar, Cushion
// and Bevel are all greyed, while Ball, Cap and Cone have no State and stay enabled.
TCommandState AShapeBevelUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.ScType == SCTYPE_SPHERE || C.ScType == SCTYPE_CYLINDER;
    return s;
}

// The section rows share one runner and the profile rows share another; each row's Tag picks the
// preset, so Prism passes 3 to ShapeI and Bevel passes 3 to ShapeJ.
constexpr auto Section = Run<&AShapeSectionExecute>;
constexpr auto Profile = Run<&AShapeProfileExecute>;

}  // namespace

// Tags are preset numbers for ShapeI or ShapeJ, not menu positions: the section tags skip 1 and 2,
// and the profile tags run 4, 5, 3, 0, 1, 2 in menu order.
constexpr TCommand ShapeRows[] = {
    {.Name = "AShapeCylinder", .Caption = "Cylinder", .Tag = 0, .Execute = Section},
    {.Name = "AShapePrism", .Caption = "Prism", .Tag = 3, .Execute = Section},
    {.Name = "AShapePillar", .Caption = "Pillar", .Tag = 4, .Execute = Section},
    {.Name = "AShapePentagon", .Caption = "Pentagon", .Tag = 5, .Execute = Section},
    {.Name = "AShapeHexagon", .Caption = "Hexagon", .Tag = 6, .Execute = Section},
    {.Name = "AShapeHeptagon", .Caption = "Heptagon", .Tag = 7, .Execute = Section},
    {.Name = "AShapeOctagon", .Caption = "Octagon", .Tag = 8, .Execute = Section},
    {.Name = "AShapeCrystallized",
     .Caption = "Crystallized",
     .Kind = TCommandKind::Check,
     .Execute = Run<&AShapeCrystallizedExecute>,
     .State = AShapeCrystallizedUpdate},
    {.Name = "AShapeFillPillar",
     .Caption = "Fill Pillar",
     .Tag = 4,
     .Execute = Profile,
     .State = AShapeFillPillarUpdate},
    {.Name = "AShapeCushion", .Caption = "Cushion", .Tag = 5, .Execute = Profile, .State = AShapeCushionUpdate},
    {.Name = "AShapeBevel", .Caption = "Bevel", .Tag = 3, .Execute = Profile, .State = AShapeBevelUpdate},
    {.Name = "AShapeBall", .Caption = "Ball", .Tag = 0, .Execute = Profile},
    {.Name = "AShapeCap", .Caption = "Cap", .Tag = 1, .Execute = Profile},
    {.Name = "AShapeCone", .Caption = "Cone", .Tag = 2, .Execute = Profile},
};

// Separators split the menu into the section presets, the Crystallized switch and the profile
// presets.
constexpr TMenuItem ShapeMenu[] = {
    {"AShapeCylinder"},     {"AShapePrism"},    {"AShapePillar"},     {"AShapePentagon"},
    {"AShapeHexagon"},      {"AShapeHeptagon"}, {"AShapeOctagon"},    MenuSeparator,
    {"AShapeCrystallized"}, MenuSeparator,      {"AShapeFillPillar"}, {"AShapeCushion"},
    {"AShapeBevel"},        {"AShapeBall"},     {"AShapeCap"},        {"AShapeCone"},
};

constexpr TMenuLayout ShapeMenus[] = {{&TMenus::MShape, ShapeMenu}};

TCommandGroup ShapeCommands() { return {ShapeRows, ShapeMenus}; }

void AShapeSectionExecute(TEditor& E, int Tag) {
    TScBase* sc = E.ShapeEditor();
    // When the current page has no shape editor, nothing changes and nothing is redrawn.
    if (!sc) return;
    // On the lathe page only the rows selected on the current side take the
    // section, and a torus has a ring section of its own; elsewhere every row does.
    if (E.CrPageKind().RowSections) {
        if (E.CS.ScType == SCTYPE_TORUS)
            sc->ShapeITorus(E.CS, Tag);
        else
            sc->ShapeI(E.CS, Tag, false);
    } else {
        sc->ShapeI(E.CS, Tag, true);
    }
    // Every preset ends with UpdateAll, so the panes show the changed shape.
    E.UpdateAll();
}

void AShapeProfileExecute(TEditor& E, int Tag) {
    TScBase* sc = E.ShapeEditor();
    if (!sc) return;
    sc->ShapeJ(E.CS, Tag);
    E.UpdateAll();
}

// Only the setting flips here; no redraw is requested by this command.
void AShapeCrystallizedExecute(TEditor&) { Settings.Crystallized = !Settings.Crystallized; }

}  // namespace quorin
