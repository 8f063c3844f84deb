// The pop-up menus: PopupMenu1 of the middle pane with the shape editor's
// commands and the view resets, PopupMenu2 of the third pane with the point
// table's commands.
#include "uMainFrm.h"

#include <QAction>
#include <QMenu>

#include "uGrid.h"

namespace quorin {

constexpr TCommand PopupRows[] = {
    {.Name = "APopupResetPosition", .Caption = "Reset Position", .Execute = Run<&TMainFrm::APopupResetPositionExecute>},
    {.Name = "APopupResetZoom", .Caption = "Reset Zoom", .Execute = Run<&TMainFrm::APopupResetZoomExecute>},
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

TCommandGroup TMainFrm::PopupCommands() { return {PopupRows, PopupMenus}; }

void TMainFrm::APopupResetPositionExecute() {
    if (!EditPage) return;
    EditPage->DefaultPos();
    Image1Update();
}

void TMainFrm::APopupResetZoomExecute() {
    if (!EditPage) return;
    EditPage->DefaultZoom();
    Image1Update();
}

}  // namespace quorin
