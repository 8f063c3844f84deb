// File > Setup: the preferences, then what they change applied to the
// running editor. The tab layout changes only at the next start.
#include "uMainFrm.h"

#include <QTabWidget>

#include "shape_size.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uSettings.h"
#include "uSetupDlg.h"

namespace quorin {

void TMainFrm::AFileSetupExecute() {
    const bool divided = Settings.DividedHorizontal;
    if (SetupDlg) SetupDlg->Execute();
    DispSet();
    IconColorsSet();
    if (Settings.ThreePanesDisplayNext != Settings.ThreePanesDisplay &&
        OkCancelDlg(this, QStringLiteral("A setup of the tab display was updated.\r\nA reboot is required.")))
        close();
    SelectAllNone(false);
    ScrollBarSet();
    Controller.TcControllerPosition->setVisible(Settings.ControllerPosition && CrPage != pBMP && CrPage != pDraw);
    if (Settings.DividedHorizontal != divided) {
        // The texture's layout follows the split direction.
        ARSet(CS);
        TxInit(false);
        EPageDisp1(false);
    }
    isMesh = true;
}

}  // namespace quorin
