/*
 * Shows the platform's yes/no and error boxes, and reports an exception from a handler without
 * letting anything escape.
 */
#include "uMessages.h"

#include <QMessageBox>

namespace quorin {

bool PlatformConfirmDlg(QWidget* Parent, const QString& Text) {
    // No is the default button, so Enter declines.
    return QMessageBox::question(Parent, QString(), Text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void PlatformErrorDlg(QWidget* Parent, const QString& Text) {
    QMessageBox::critical(Parent, QString(), Text, QMessageBox::Ok);
}

// The box is shown through ErrorDlg when that hook is set and through PlatformErrorDlg otherwise.
// Because the function is noexcept, everything it throws is caught inside.
void ShowHandlerError(QWidget* Parent, const std::exception* Error) noexcept {
    try {
        // A null Error shows "Unknown error". The text of what() is read in the local 8-bit
        // encoding.
        const QString text = Error ? QString::fromLocal8Bit(Error->what()) : QStringLiteral("Unknown error");
        (ErrorDlg ? ErrorDlg : PlatformErrorDlg)(Parent, text);
    } catch (...) {
        // Nothing is left to report with: the box itself failed.
    }
}

}  // namespace quorin
