// The Help menu: the version dialog.
#include "uMainFrm.h"

#include <QAction>
#include <QMenu>

#include "uAboutDlg.h"
#include "uDlgUtils.h"

namespace quorin {

constexpr TCommand HelpRows[] = {
    {.Name = "AHelpAbout", .Caption = "About ...", .Execute = Run<&TMainFrm::AHelpAboutExecute>},
};

constexpr TMenuItem HelpMenu[] = {{"AHelpAbout"}};

constexpr TMenuLayout HelpMenus[] = {{&TMenus::MHelp, HelpMenu}};

TCommandGroup TMainFrm::HelpCommands() { return {HelpRows, HelpMenus}; }

void TMainFrm::AHelpAboutExecute() {
    // Without an About dialog the command does nothing. adjustSize runs first, so the size centred
    // over the main window's geometry is the size the dialog shows at. exec then blocks until the
    // dialog closes.
    if (!AboutDlg) return;
    AboutDlg->adjustSize();
    AboutDlg->setGeometry(QRect(CentredPos(geometry(), AboutDlg->size()), AboutDlg->size()));
    AboutDlg->exec();
}

}  // namespace quorin
