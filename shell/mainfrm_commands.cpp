// The command table on the main window: the actions of every menu's rows, the
// menus built from their lists, the context the state rules read and the
// update pass.
#include "uMainFrm.h"

#include <QMenu>

#include "uClipBrd.h"
#include "uEditPane.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uPreview3D.h"
#include "uScBase.h"
#include "uScDORMIS.h"
#include "uTexture.h"
#include "uTxDraw.h"
#include "uUndo.h"

namespace quorin {

std::vector<TCommandGroup> TMainFrm::CommandGroups() {
    // In menu-bar order; a menu's file adds its group here.
    // The pop-ups come last: they open the submenus the Edit and Bitmap lists fill.
    return {TextureCommands(), TargetCommands(),  FileCommands(),  EditCommands(),   ViewCommands(), ShapeCommands(),
            SidesCommands(),   SectionCommands(), ToolsCommands(), BitmapCommands(), HelpCommands(), PopupCommands()};
}

void TMainFrm::CreateCommands() {
    Commands = std::make_unique<TCommandList>(
        *this, [this](const TCommand& Row, int Tag) { SafeCall(this, [this, &Row, Tag] { Row.Execute(*this, Tag); }); },
        [this] { return CommandContext(); });
    const std::vector<TCommandGroup> groups = CommandGroups();
    for (const TCommandGroup& g : groups)
        Commands->Create(g.Rows, [this](const TCommand& Row) { return Row.Menu ? this->Menus.*Row.Menu : nullptr; });
    for (const TCommandGroup& g : groups)
        for (const TCommand& row : g.Rows)
            if (row.Field) this->Menus.*row.Field = Commands->Action(row.Name);
    for (const TCommandGroup& g : groups)
        for (const TMenuLayout& m : g.Menus) Commands->Build(this->Menus.*m.Menu, m.Items);
    Menus.ActionList1 = Commands->Actions();
}

QAction* TMainFrm::CommandAdd(std::string_view Family, int Tag, const QString& Caption, const QIcon& Icon) {
    QAction* a = Commands->Add(Family, Tag, Caption, Icon);
    if (a) Menus.ActionList1.append(a);
    return a;
}

TCommandContext TMainFrm::CommandContext() const {
    TCommandContext c;
    c.CrPage = CrPage;
    c.HasShapeEditor = ScPage != nullptr;
    c.Count = CS.Count;
    c.ScType = CS.ScType;
    c.CPMaxI = CS.CPMaxI;
    c.CPMaxJ = CS.CPMaxJ;
    c.StType = StType;
    c.Image2Visible = Third.Image2->isVisibleTo(this);
    c.UndoCan = UBufUndoCan(UBuf);
    c.RedoCan = UBufRedoCan(UBuf);
    c.Zoom = EditPage ? EditPage->ZoomGet() : 0;
    c.isBitmap = ScPage && ScPage->isBitmap;
    c.DispMesh = DispMesh;
    c.VrenType = VrenType;
    c.TxPen = TxDraw->TxPenMode == txmPen;
    c.TargetOpened = !Left.Viewport3D1->Target().Positions.empty();
    c.TargetVisible = Left.Viewport3D1->TargetVisible();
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
    if (TEditBase* table = PageObjects(pBMP).Edit) {
        c.Can.BitmapEQLineCan = table->EditEQLineCan(CS);
        c.Can.BitmapEQDistCan = table->EditEQDistCan(CS);
    }
    c.ClipPasteCan = CanBitmapClipPaste();
    return c;
}

void TMainFrm::ActionListUpdate() {
    if (Commands) Commands->Update();
}

}  // namespace quorin
