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

TAcceptanceRow Plugin(const char* Command) {
    return {
        .Command = Command,
        .Answer = [](TAcceptance&) { WhenModal<TPlugSetupBase>([](TPlugSetupBase& Dlg) { Dlg.ButtonOK->click(); }); },
        .Undo = TUndo::Stores,
        .Check = ExpectGenerated};
}

}  // namespace

TRows ToolsRows() {
    return {{.Command = "AToolsObjects",
             .Answer =
                 [](TAcceptance&) {
                     WhenModal<TObjectsDlg>([](TObjectsDlg& Dlg) {
                         Dlg.Button1->click();
                         Dlg.Button4->click();
                     });
                 },
             .Undo = TUndo::Stores,
             .Check = ExpectGenerated},
            Plugin("APlugin0"),
            Plugin("APlugin1")};
}

}  // namespace quorin::test
