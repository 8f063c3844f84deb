// The platform's open and save dialogs, and the shell's answers to the
// questions the file writers and readers ask (TIODialogs, FileIOMessage).
// The dialogs are replaceable so that tests answer them.
#pragma once

#include <QStringList>
#include <functional>

#include "uFMXIODialog.h"

class QWidget;

namespace quorin {

// An open dialog is described like a save dialog: title, filter of
// description and pattern pairs separated by "|", 1-based filter index and
// file name (its folder is where the dialog starts).
using TOpenDlg = TSaveDlg;

// The filter as the platform dialog lists it: "All File (*.tga *.png)" for
// the pair "All File|*.tga;*.png"; a description without a pattern is dropped.
QStringList NameFilters(const QString& Filter);

bool PlatformOpenFileDlg(QWidget* Parent, TOpenDlg& Dialog);
// The save dialog never asks before a taken name is accepted: the writers ask
// (OverWriteDlg) or pick a free name, as FileOverWrite says.
bool PlatformSaveFileDlg(QWidget* Parent, TSaveDlg& Dialog);

// True when confirmed; then Dialog.FileName is the chosen file and
// Dialog.FilterIndex the filter in force.
inline std::function<bool(QWidget* Parent, TOpenDlg& Dialog)> OpenFileDlg = PlatformOpenFileDlg;
// The same for a save.
inline std::function<bool(QWidget* Parent, TSaveDlg& Dialog)> SaveFileDlg = PlatformSaveFileDlg;

// The writers' questions as message boxes, the format chooser as
// FileFormatForm and the save dialog as SaveFileDlg.
class TShellIODialogs : public TIODialogs {
public:
    bool AskYesNo(const QString& Text) override;
    void ShowWarning(const QString& Text) override;
    bool ShowFormatChooser(TFMXFileFormatDlg& Dlg) override;
    bool ShowSaveDialog(TSaveDlg& Dialog) override;
};

inline TShellIODialogs ShellIODialogs;

// Makes the file writers ask through ShellIODialogs and sends the readers'
// messages to an error box.
void InstallFileIODialogs();

}  // namespace quorin
