// The message boxes of the editor and its plug-in host, and the guard every
// command and event handler runs in. The boxes are replaceable so that tests
// answer them.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace quorin {

// The message boxes of the platform. Line breaks in Text may be CR LF or CR.
bool PlatformConfirmDlg(QWidget* Parent, const QString& Text);
void PlatformErrorDlg(QWidget* Parent, const QString& Text);
bool PlatformWarningYesNoDlg(QWidget* Parent, const QString& Text);
void PlatformWarningDlg(QWidget* Parent, const QString& Text);
void PlatformInfoDlg(QWidget* Parent, const QString& Text);
bool PlatformOkCancelDlg(QWidget* Parent, const QString& Text);

// A confirmation with the buttons Yes and No; true for Yes.
inline std::function<bool(QWidget* Parent, const QString& Text)> ConfirmDlg = PlatformConfirmDlg;
// An error with an OK button.
inline std::function<void(QWidget* Parent, const QString& Text)> ErrorDlg = PlatformErrorDlg;
// A warning with the buttons Yes and No; true for Yes.
inline std::function<bool(QWidget* Parent, const QString& Text)> WarningYesNoDlg = PlatformWarningYesNoDlg;
// A warning with an OK button.
inline std::function<void(QWidget* Parent, const QString& Text)> WarningDlg = PlatformWarningDlg;
// An information with an OK button.
inline std::function<void(QWidget* Parent, const QString& Text)> InfoDlg = PlatformInfoDlg;
// A confirmation with the buttons OK (the default) and Cancel; true for OK.
inline std::function<bool(QWidget* Parent, const QString& Text)> OkCancelDlg = PlatformOkCancelDlg;

// The window a box that has no caller's window stands over: the active modal
// dialog, else the active window, else the main window; null when none exists.
QWidget* BoxParent();

// Shows what escaped a handler; Qt's event loop must never see an exception.
void ShowHandlerError(QWidget* Parent, const std::exception* Error) noexcept;

// Runs Handler; an exception it throws is shown in an error box instead of
// reaching the event loop.
template <class F>
void SafeCall(QWidget* Parent, F&& Handler) noexcept {
    try {
        Handler();
    } catch (const std::exception& e) {
        ShowHandlerError(Parent, &e);
    } catch (...) {
        ShowHandlerError(Parent, nullptr);
    }
}

}  // namespace quorin
