// The Help menu: the version dialog.
#include "commands.h"

#include <QAction>
#include <QMenu>

#include "dialog_helpers.h"
#include "uAboutDlg.h"
#include "uMainFrm.h"

namespace quorin {

// The handlers the rows below run.
void AHelpAboutExecute(TEditor& E);

constexpr TCommand HelpRows[] = {
    {.Name = "AHelpAbout", .Caption = "About ...", .Execute = Run<&AHelpAboutExecute>},
};

constexpr TMenuItem HelpMenu[] = {{"AHelpAbout"}};

constexpr TMenuLayout HelpMenus[] = {{&TMenus::MHelp, HelpMenu}};

TCommandGroup HelpCommands() { return {HelpRows, HelpMenus}; }

// Without an About dialog the command does nothing.
void AHelpAboutExecute(TEditor& E) {
    if (!AboutDlg) return;
    AboutDlg->adjustSize();
    // The dialog is sized to its contents first, so that the centred position over the main form
    // is worked out from its final size.
    AboutDlg->setGeometry(QRect(CentredPos(E.Frm.geometry(), AboutDlg->size()), AboutDlg->size()));
    AboutDlg->exec();
}

}  // namespace quorin
