// The Sides menu on the lathe page of a 17 by 17 sphere: the submenu, the
// selections, every n-th side, the folder between the marked sides and the
// sides dialog.
#include <gtest/gtest.h>

#include <QPushButton>
#include <string>
#include <vector>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "uMainFrm.h"
#include "uScBase.h"
#include "uSidesDlg.h"

namespace quorin::test {

namespace {

constexpr TRowState SphereLathe{.Columns = 17, .Rows = 17, .Page = pTORVEL};
// The other pages with sides: the extrusion of a torus and the sweep of a plane.
constexpr TRowState TorusExtrusion{.ScType = SCTYPE_TORUS, .Columns = 17, .Rows = 17, .Page = pBRELLOWIN};
constexpr TRowState Sweep{.ScType = SCTYPE_PLANE, .Columns = 17, .Rows = 17, .Page = pSKELD};

// Which sides of the current editor are marked.
std::vector<bool> MarkedSides(const TAcceptance& A) {
    std::vector<std::string> items;
    A.Frm.Ed.ScPage->SidesItems(CS, items);
    TCrIs crs{};
    A.Frm.Ed.ScPage->SidesPush(crs, CS);
    std::vector<bool> marked;
    for (size_t k = 0; k < items.size(); ++k) marked.push_back(crs[k] != crNone);
    return marked;
}

// The grid line a sides-list item stands for: the lathe lists its columns
// in order, the extrusion and the sweep their rows from the top.
int LineOf(const TAcceptance& A, int Item) { return A.Frm.Ed.CrPage == pTORVEL ? Item : CS.CPMaxJ - 1 - Item; }

// The sides marked as Expected(grid line) says.
TAcceptanceRow Marks(const char* Command, std::function<bool(int Line)> Expected, TRowState State = SphereLathe) {
    return {.Command = Command, .State = State, .Undo = TUndo::Keeps, .Check = [Expected](TAcceptance& A) {
                // As text, side 0 first: "x" marked, "." not.
                std::string marked, expected;
                for (bool m : MarkedSides(A)) {
                    expected += Expected(LineOf(A, int(marked.size()))) ? 'x' : '.';
                    marked += m ? 'x' : '.';
                }
                EXPECT_GT(marked.size(), 1u);
                EXPECT_EQ(marked, expected);
            }};
}

// Runs of Step lines, marked and unmarked in turn from line 0.
TAcceptanceRow Every(const char* Command, int Step, TRowState State = SphereLathe) {
    return Marks(
        Command, [Step](int Line) { return (Line / Step) % 2 == 0; }, State);
}

}  // namespace

TRows SidesRows() {
    TRows rows;
    rows.push_back({.Command = "ASides", .State = SphereLathe, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
                        EXPECT_TRUE(A.Frm.Ed.Commands->Action("ASidesSelectAll")->isEnabled());
                        EXPECT_TRUE(A.Frm.Ed.Commands->Action("ASidesCustom")->isEnabled());
                    }});
    rows.push_back(Marks("ASidesSelectAll", [](int) { return true; }));
    rows.push_back(Marks("ASidesSelectNone", [](int) { return false; }));
    rows.push_back(Marks("ASidesSelectReverse", [](int) { return true; }));
    rows.push_back(Every("ASidesEv01", 1));
    rows.push_back(Every("ASidesEv02", 2));
    rows.push_back(Every("ASidesEv16", 16));
    rows.push_back(Every("ASidesEv08", 8));
    rows.push_back(Every("ASidesEv04", 4));
    // The sides between the marked ones follow them: the sphere's profile changes.
    rows.push_back(
        {.Command = "ASidesFolder", .State = SphereLathe, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
             EXPECT_FALSE(SameRecord(CS, A.Before()));
         }});
    // The dialog's own buttons reach the same selections.
    rows.push_back({.Command = "ASidesCustom",
                    .State = SphereLathe,
                    .Answer =
                        [](TAcceptance&) {
                            WhenModal<TSidesDlg>([](TSidesDlg& Dlg) {
                                Dlg.BSelectNone->click();
                                Dlg.BClose->click();
                            });
                        },
                    .Undo = TUndo::Keeps,
                    .Check =
                        [](TAcceptance& A) {
                            for (bool marked : MarkedSides(A)) EXPECT_FALSE(marked);
                        }});
    for (const TRowState& page : {TorusExtrusion, Sweep}) {
        rows.push_back(Marks(
            "ASidesSelectAll", [](int) { return true; }, page));
        rows.push_back(Every("ASidesEv04", 4, page));
        rows.push_back({.Command = "ASidesFolder", .State = page});
    }
    return rows;
}

}  // namespace quorin::test
