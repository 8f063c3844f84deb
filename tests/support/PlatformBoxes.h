// Puts the real message boxes and file dialogs back after a test replaced them.
#pragma once

#include "file_dialogs.h"
#include "message_boxes.h"

namespace quorin::test {

inline void RestorePlatformBoxes() {
    ConfirmDlg = PlatformConfirmDlg;
    ErrorDlg = PlatformErrorDlg;
    WarningYesNoDlg = PlatformWarningYesNoDlg;
    WarningDlg = PlatformWarningDlg;
    InfoDlg = PlatformInfoDlg;
    OkCancelDlg = PlatformOkCancelDlg;
    OpenFileDlg = PlatformOpenFileDlg;
    SaveFileDlg = PlatformSaveFileDlg;
}

}  // namespace quorin::test
