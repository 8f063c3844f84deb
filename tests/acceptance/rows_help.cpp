// The Help menu: the version dialog shows the program's version and closes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "uAboutDlg.h"

namespace quorin::test {

// Each row starts with no document open (zero columns, no page), and opening the version dialog
// must leave the undo history as it was.
TRows HelpRows() {
    return {{.Command = "AHelpAbout",
             .State = {.Columns = 0, .Page = pNone},
             .Answer =
                 [](TAcceptance&) {
                     // WhenModal acts on the dialog while it runs modally; clicking OK ends that
                     // loop so the command can return and Check can find the dialog hidden.
                     WhenModal<TAboutDlg>([](TAboutDlg& Dlg) {
                         EXPECT_TRUE(Dlg.LbVersion->text().contains(TAboutDlg::DefaultVersion()));
                         Dlg.BOK->click();
                     });
                 },
             .Undo = TUndo::Keeps,
             .Check = [](TAcceptance&) { EXPECT_FALSE(AboutDlg->isVisible()); }}};
}

}  // namespace quorin::test
