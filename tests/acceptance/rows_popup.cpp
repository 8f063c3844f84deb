// The pop-up menus' own commands: the middle pane's view moved and zoomed
// away first, then put back; on the free-form page and on the point table,
// whose default zoom is its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "AcceptanceTable.h"
#include "uMainFrm.h"

namespace quorin::test {

namespace {

constexpr TRowState FreeForm{.Columns = 9, .Rows = 9, .Page = pPALVEN};

// The point table's default scale: its pitch of 15 pixels for 258 cells.
constexpr double TableZoom = 258.0 * 15;

bool InPopup(const TAcceptance& A, const char* Command) {
    return A.Frm.Menus.PopupMenu1->actions().contains(A.Frm.Ed.Commands->Action(Command));
}

TAcceptanceRow ResetZoom(TEPage Page, double Expected) {
    return {.Command = "APopupResetZoom",
            .State = {.Columns = 9, .Rows = 9, .Page = Page},
            .Answer = [](TAcceptance& A) { A.Frm.Ed.EditPage->ZoomAbs(6); },
            .Undo = TUndo::Keeps,
            .Check =
                [Expected](TAcceptance& A) {
                    EXPECT_TRUE(InPopup(A, "APopupResetZoom"));
                    EXPECT_EQ(A.Frm.Ed.EditPage->Edit_Zoom, Expected);
                }};
}

}  // namespace

TRows PopupRows() {
    TRows rows;
    rows.push_back({.Command = "APopupResetPosition",
                    .State = FreeForm,
                    .Answer =
                        [](TAcceptance& A) {
                            A.Frm.Ed.EditPage->ZoomAbs(4);
                            A.Frm.Ed.EditPage->Scroll2(40, -24);
                        },
                    .Undo = TUndo::Keeps,
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_TRUE(InPopup(A, "APopupResetPosition"));
                            EXPECT_EQ(A.Frm.Ed.EditPage->Edit_X, 0);
                            EXPECT_EQ(A.Frm.Ed.EditPage->Edit_Y, 0);
                            EXPECT_EQ(A.Frm.Ed.EditPage->ZoomGet(), 4);
                        }});
    rows.push_back(ResetZoom(pPALVEN, 256));
    rows.push_back(ResetZoom(pBMP, TableZoom));
    return rows;
}

}  // namespace quorin::test
