// The pop-up menus: PopupMenu1 of the middle pane with the shape editor's
// commands and the view resets, PopupMenu2 of the third pane with the point
// table's commands.
#include "commands.h"

#include <QAction>
#include <QMenu>

#include "grid.h"
#include "uMainFrm.h"

namespace quorin {

// The handlers the rows below run.
void APopupResetPositionExecute(TEditor& E);
void APopupResetZoomExecute(TEditor& E);

constexpr TCommand PopupRows[] = {
    {.Name = "APopupResetPosition", .Caption = "Reset Position", .Execute = Run<&APopupResetPositionExecute>},
    {.Name = "APopupResetZoom", .Caption = "Reset Zoom", .Execute = Run<&APopupResetZoomExecute>},
};

// The submenus were filled by the Edit and Bitmap menus' lists.
constexpr TMenuItem Popup1Menu[] = {
    {"MEditLock"},        {"MEditSelect"},     {"MEditGroup"},    {"MEditRotate"},         {"MEditAlign"},
    {"AEditEqIntervals"}, {"AEditEqDistance"}, {"AEditEqCurves"}, {"AEditTwist"},          {"AEditSameWidth"},
    {"AEditSmooth"},      {"AEditMagnet"},     MenuSeparator,     {"APopupResetPosition"}, {"APopupResetZoom"},
};

constexpr TMenuItem Popup2Menu[] = {
    {"MEditLock"},          {"MEditSelect"},       {"MEditGroup"},    MenuSeparator,
    {"ABitmapEqIntervals"}, {"ABitmapEqDistance"}, {"ABitmapSmooth"}, {"ABitmapMagnet"},
};

constexpr TMenuLayout PopupMenus[] = {{&TMenus::PopupMenu1, Popup1Menu}, {&TMenus::PopupMenu2, Popup2Menu}};

TCommandGroup PopupCommands() { return {PopupRows, PopupMenus}; }

void APopupResetPositionExecute(TEditor& E) {
    if (!E.EditPage) return;
    E.EditPage->DefaultPos();
    E.Image1Update();
}

void APopupResetZoomExecute(TEditor& E) {
    if (!E.EditPage) return;
    E.EditPage->DefaultZoom();
    E.Image1Update();
}

}  // namespace quorin
