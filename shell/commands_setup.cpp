// File > Setup: the preferences, then what they change applied to the
// running editor. The tab layout changes only at the next start.
#include "commands.h"

#include <QTabWidget>

#include "grid.h"
#include "message_boxes.h"
#include "settings.h"
#include "shape_size.h"
#include "uMainFrm.h"
#include "uSetupDlg.h"

namespace quorin {

void AFileSetupExecute(TEditor& E) {
    const bool divided = Settings.DividedHorizontal;
    if (SetupDlg) SetupDlg->Execute();
    E.DispSet();
    E.Frm.IconColorsSet();
    if (Settings.ThreePanesDisplayNext != Settings.ThreePanesDisplay &&
        OkCancelDlg(&E.Frm, QStringLiteral("A setup of the tab display was updated.\r\nA reboot is required.")))
        E.Frm.close();
    E.SelectAllNone(false);
    E.ScrollBarSet();
    E.Frm.Controller.TcControllerPosition->setVisible(Settings.ControllerPosition && E.CrPageKind().ShapePage());
    if (Settings.DividedHorizontal != divided) {
        // The texture's layout follows the split direction.
        ARSet(E.CS);
        E.TxInit(false);
        E.EPageDisp1(false);
    }
    E.isMesh = true;
}

}  // namespace quorin
