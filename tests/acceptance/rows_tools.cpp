// The Tools menu on the free-form page: the objects builder with one object
// added, and each delivered plug-in with its parameter dialog confirmed as it
// stands. Each builds a new shape as one undo state.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "plug_setup_base.h"
#include "uMainFrm.h"
#include "uObjectsDlg.h"

namespace quorin::test {

namespace {

void ExpectGenerated(TAcceptance& A) {
    EXPECT_FALSE(SameRecord(CS, A.Before()));
    EXPECT_EQ(A.Frm.StatusbarLabel2->toolTip(), "Sculpted Prim:Plug-in Data");
}

TAcceptanceRow Plugin(const char* Command, TRowState From) {
    return {
        .Command = Command,
        .State = From,
        .Answer = [](TAcceptance&) { WhenModal<TPlugSetupBase>([](TPlugSetupBase& Dlg) { Dlg.ButtonOK->click(); }); },
        .Undo = TUndo::Stores,
        .Check = ExpectGenerated};
}

}  // namespace

TRows ToolsRows() {
    TRows rows;
    // From a sphere and from a torus of another size.
    for (const TRowState& from : {TRowState{}, TRowState{.ScType = SCTYPE_TORUS, .Columns = 17, .Rows = 17}}) {
        rows.push_back({.Command = "AToolsObjects",
                        .State = from,
                        .Answer =
                            [](TAcceptance&) {
                                WhenModal<TObjectsDlg>([](TObjectsDlg& Dlg) {
                                    Dlg.Button1->click();
                                    Dlg.Button4->click();
                                });
                            },
                        .Undo = TUndo::Stores,
                        .Check = ExpectGenerated});
        rows.push_back(Plugin("APlugin0", from));
        rows.push_back(Plugin("APlugin1", from));
    }
    return rows;
}

}  // namespace quorin::test
