// The Section menu on the bend pages: the submenu and each of the eight
// section types made at start-up, each becoming the checked one.
#include <gtest/gtest.h>

#include <QAction>

#include "AcceptanceTable.h"
#include "uMainFrm.h"
#include "uScDORMIS.h"

namespace quorin::test {

namespace {

constexpr const char* SectionCommands[] = {"VrenTypeX0", "VrenTypeX1", "VrenTypeX2", "VrenTypeX3",
                                           "VrenTypeX4", "VrenTypeX5", "VrenTypeX6", "VrenTypeX7"};
constexpr int SectionTypes = 8;

QAction* Section(const TAcceptance& A, int Type) { return A.Frm.Ed.Commands->Action(SectionCommands[Type]); }

}  // namespace

TRows SectionRows() {
    TRows rows;
    // The bend page of a sphere, a cylinder and a torus (its own bend page).
    for (const TRowState& bend : {TRowState{.Page = pVREN}, TRowState{.ScType = SCTYPE_CYLINDER, .Page = pVREN},
                                  TRowState{.ScType = SCTYPE_TORUS, .Page = pVRENTorus}}) {
        rows.push_back({.Command = "ASection", .State = bend, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
                            for (int type = 0; type < SectionTypes; ++type) {
                                ASSERT_NE(Section(A, type), nullptr) << type;
                                EXPECT_TRUE(Section(A, type)->isEnabled()) << type;
                                EXPECT_EQ(Section(A, type)->isChecked(), type == VrenType) << type;
                            }
                        }});
        // The first type last, so that every row changes the type.
        for (int k = 1; k <= SectionTypes; ++k) {
            const int type = k % SectionTypes;
            rows.push_back({.Command = SectionCommands[type], .State = bend, .Check = [type](TAcceptance& A) {
                                EXPECT_EQ(VrenType, type);
                                A.Frm.Ed.ActionListUpdate();
                                for (int other = 0; other < SectionTypes; ++other)
                                    EXPECT_EQ(Section(A, other)->isChecked(), other == type) << other;
                            }});
        }
    }
    return rows;
}

}  // namespace quorin::test
