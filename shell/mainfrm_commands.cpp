// The command table on the main window: the actions of every menu's rows, the
// menus built from their lists, the context the state rules read and the
// update pass.
#include "uMainFrm.h"

#include <QMenu>

#include "edit_pane.h"
#include "grid.h"
#include "message_boxes.h"
#include "preview_3d.h"
#include "texture_bitmaps.h"
#include "uClipBrd.h"
#include "uScBase.h"
#include "uScDORMIS.h"
#include "uTxDraw.h"
#include "undo_ring.h"

namespace quorin {

// Each call builds a new vector; CreateCommands calls it once and walks the same groups in all
// three of its passes.
std::vector<TCommandGroup> CommandGroups() {
    // In menu-bar order; a menu's file adds its group here.
    // The pop-ups come last: they open the submenus the Edit and Bitmap lists fill.
    return {TextureCommands(), TargetCommands(),  FileCommands(),  EditCommands(),   ViewCommands(), ShapeCommands(),
            SidesCommands(),   SectionCommands(), ToolsCommands(), BitmapCommands(), HelpCommands(), PopupCommands()};
}

// The order of the passes matters: every group's actions are created before any field is filled or
// any menu is built, so every action already exists when the first menu is built.
void TMainFrm::CreateCommands() {
    // Each row runs inside SafeCall with the editor and its tag, and the state rules read a
    // context that is built again at every update, not once here.
    Ed.Commands = std::make_unique<TCommandList>(
        *this, [this](const TCommand& Row, int Tag) { SafeCall(this, [this, &Row, Tag] { Row.Execute(Ed, Tag); }); },
        [this] { return Ed.CommandContext(); });
    const std::vector<TCommandGroup> groups = CommandGroups();
    for (const TCommandGroup& g : groups)
        Ed.Commands->Create(g.Rows, [this](const TCommand& Row) { return Row.Menu ? this->Menus.*Row.Menu : nullptr; });
    for (const TCommandGroup& g : groups)
        for (const TCommand& row : g.Rows)
            if (row.Field) this->Menus.*row.Field = Ed.Commands->Action(row.Name);
    for (const TCommandGroup& g : groups)
        for (const TMenuLayout& m : g.Menus) Ed.Commands->Build(this->Menus.*m.Menu, m.Items);
    // This takes all actions existing at the end of setup; family members added later, such as
    // plug-ins, are appended by CommandAdd.
    Menus.ActionList1 = Ed.Commands->Actions();
}

QAction* TEditor::CommandAdd(std::string_view Family, int Tag, const QString& Caption, const QIcon& Icon) {
    QAction* a = Commands->Add(Family, Tag, Caption, Icon);
    // Only a created action is appended, so a failed Add leaves ActionList1 unchanged.
    if (a) Frm.Menus.ActionList1.append(a);
    return a;
}

TCommandContext TEditor::CommandContext() const {
    TCommandContext c;
    c.CrPage = CrPage;
    c.HasShapeEditor = ScPage != nullptr;
    c.Count = CS.Count;
    c.ScType = CS.ScType;
    c.CPMaxI = CS.CPMaxI;
    c.CPMaxJ = CS.CPMaxJ;
    c.StType = StType;
    // Visible relative to the main window, so the pane counts as shown even before the window
    // itself is shown.
    c.Image2Visible = Frm.Third.Image2->isVisibleTo(&Frm);
    c.UndoCan = UBufUndoCan(UBuf);
    c.RedoCan = UBufRedoCan(UBuf);
    // With no edit page the zoom reads as 0.
    c.Zoom = EditPage ? EditPage->ZoomGet() : 0;
    c.isBitmap = ScPage && ScPage->isBitmap;
    c.DispMesh = DispMesh;
    c.VrenType = VrenType;
    c.TxPen = TxDraw->TxPenMode == txmPen;
    // A target counts as opened when the viewport's target has at least one position.
    c.TargetOpened = !Frm.Left.Viewport3D1->Target().Positions.empty();
    c.TargetVisible = Frm.Left.Viewport3D1->TargetVisible();
    // Without an edit page these capability flags keep their default values.
    if (EditPage) {
        TPageCan& can = c.Can;
        can.EditEQLineCan = EditPage->EditEQLineCan(CS);
        can.EditEQDistCan = EditPage->EditEQDistCan(CS);
        can.EditEQCurvesCan = EditPage->EditEQCurvesCan(CS);
        can.EditSameWidthCan = EditPage->EditSameWidthCan(CS);
        can.EditTwistCanV = EditPage->EditTwistCanV(CS.ScType);
        can.EditTwistCanE = EditPage->EditTwistCanE(CS);
        can.SidesDlgCan = EditPage->SidesDlgCan();
    }
    if (ScPage) c.Can.EditOptimaizeCan = ScPage->EditOptimaizeCan(CS);
    // The point table's own line and distance checks feed the Bitmap menu's states.
    if (TEditBase* table = PointTablePage()) {
        c.Can.BitmapEQLineCan = table->EditEQLineCan(CS);
        c.Can.BitmapEQDistCan = table->EditEQDistCan(CS);
    }
    c.ClipPasteCan = CanBitmapClipPaste();
    return c;
}

void TEditor::ActionListUpdate() {
    // Before CreateCommands has run there is no list, and the update does nothing.
    if (Commands) Commands->Update();
}

}  // namespace quorin
