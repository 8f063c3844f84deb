/*
 * Builds the platform open and save dialogs from a TSaveDlg description, and routes the file
 * readers' and writers' questions to the shell's message boxes. PlatformOpenFileDlg and
 * PlatformSaveFileDlg only set the dialog's mode, then pass it to RunFileDialog. RunFileDialog
 * turns the "|" filter into Qt name filters through NameFilters, preselects the 1-based filter
 * index and the file name, runs the dialog modally and writes the choice back into the same
 * TSaveDlg. TShellIODialogs forwards each question to a box, to FileFormatForm or to SaveFileDlg,
 * and InstallFileIODialogs hooks ShellIODialogs and the error box into the globals.
 */
#include "file_dialogs.h"

#include <QFileDialog>

#include "message_boxes.h"
#include "uFileFormatDlg.h"
#include "uFileIO.h"

namespace quorin {

namespace {

// Shows Dlg set up from Dialog; on confirmation the chosen name and filter go back.
bool RunFileDialog(QFileDialog& Dlg, TSaveDlg& Dialog) {
    const QStringList filters = NameFilters(Dialog.Filter);
    Dlg.setWindowTitle(Dialog.Title);
    Dlg.setNameFilters(filters);
    // An index outside 1..count leaves the dialog's own default filter selected.
    if (Dialog.FilterIndex >= 1 && Dialog.FilterIndex <= filters.size())
        Dlg.selectNameFilter(filters[Dialog.FilterIndex - 1]);
    if (!Dialog.FileName.isEmpty()) Dlg.selectFile(Dialog.FileName);
    // On cancel or an empty selection, Dialog keeps the name and index it came in with.
    if (Dlg.exec() != QDialog::Accepted || Dlg.selectedFiles().isEmpty()) return false;
    Dialog.FileName = Dlg.selectedFiles().constFirst();
    // indexOf gives -1 for a filter not in the list, so the stored index becomes 0; the second
    // filter gives 2.
    Dialog.FilterIndex = int(filters.indexOf(Dlg.selectedNameFilter())) + 1;
    return true;
}

}  // namespace

QStringList NameFilters(const QString& Filter) {
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    // Parts are taken in pairs and a trailing odd part is skipped: "Images|*.tga;*.png|All|*.*"
    // gives "Images (*.tga *.png)" and "All (*.*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return filters;
}

bool PlatformOpenFileDlg(QWidget* Parent, TOpenDlg& Dialog) {
    QFileDialog dlg(Parent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dlg, Dialog);
}

bool PlatformSaveFileDlg(QWidget* Parent, TSaveDlg& Dialog) {
    QFileDialog dlg(Parent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The editor's own question follows the overwrite setting; a second one here would ask twice.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    return RunFileDialog(dlg, Dialog);
}

bool TShellIODialogs::AskYesNo(const QString& Text) { return WarningYesNoDlg(BoxParent(), Text); }

void TShellIODialogs::ShowWarning(const QString& Text) { WarningDlg(BoxParent(), Text); }

bool TShellIODialogs::ShowFormatChooser(TFMXFileFormatDlg& Dlg) {
    // With no FileFormatForm the chooser counts as declined and nothing is shown.
    return FileFormatForm && FileFormatForm->Execute(Dlg);
}

// Goes through SaveFileDlg rather than PlatformSaveFileDlg, so a replacement set there also
// answers the writers.
bool TShellIODialogs::ShowSaveDialog(TSaveDlg& Dialog) { return SaveFileDlg(BoxParent(), Dialog); }

void InstallFileIODialogs() {
    // From here on, the writers' questions reach ShellIODialogs, and each reader message is
    // converted from std::string and shown as an error box.
    IODialogs = &ShellIODialogs;
    FileIOMessage = [](const std::string& Text) { ErrorDlg(BoxParent(), QString::fromStdString(Text)); };
}

}  // namespace quorin
