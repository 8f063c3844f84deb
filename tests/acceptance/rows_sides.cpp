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

constexpr TRowState Lathe{.Columns = 17, .Rows = 17, .Page = pTORVEL};

// Which sides of the current editor are marked.
std::vector<bool> MarkedSides(const TAcceptance& A) {
    std::vector<std::string> items;
    A.Frm.ScPage->SidesItems(CS, items);
    TCrIs crs{};
    A.Frm.ScPage->SidesPush(crs, CS);
    std::vector<bool> marked;
    for (size_t k = 0; k < items.size(); ++k) marked.push_back(crs[k] != crNone);
    return marked;
}

// The sides marked as Expected(side) says.
TAcceptanceRow Marks(const char* Command, std::function<bool(int Side)> Expected) {
    return {.Command = Command, .State = Lathe, .Undo = TUndo::Keeps, .Check = [Expected](TAcceptance& A) {
                const std::vector<bool> marked = MarkedSides(A);
                EXPECT_GT(marked.size(), 1u);
                for (size_t k = 0; k < marked.size(); ++k) EXPECT_EQ(marked[k], Expected(int(k))) << "side " << k;
            }};
}

// Runs of Step sides, marked and unmarked in turn from the first.
TAcceptanceRow Every(const char* Command, int Step) {
    return Marks(Command, [Step](int Side) { return (Side / Step) % 2 == 0; });
}

}  // namespace

TRows SidesRows() {
    TRows rows;
    rows.push_back({.Command = "ASides", .State = Lathe, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
                        EXPECT_TRUE(A.Frm.Commands->Action("ASidesSelectAll")->isEnabled());
                        EXPECT_TRUE(A.Frm.Commands->Action("ASidesCustom")->isEnabled());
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
    rows.push_back({.Command = "ASidesFolder", .State = Lathe, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
                        EXPECT_FALSE(SameRecord(CS, A.Before()));
                    }});
    // The dialog's own buttons reach the same selections.
    rows.push_back({.Command = "ASidesCustom",
                    .State = Lathe,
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
    return rows;
}

}  // namespace quorin::test
