// How writers name their files (the overwrite question, or the next free
// numbered name with the renames reported together), and the small chooser of
// the output format shown before the save dialog. Everything that needs the
// user goes through TIODialogs, which the shell implements with message boxes
// and dialogs; without it nothing is replaced and nothing is chosen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quorin {

class TFMXFileFormatDlg;

// The platform save dialog as the save command sees it: a filter of
// description and pattern pairs separated by "|", the 1-based filter index,
// the chosen file name and the dialog's title.
struct TSaveDlg {
    QString Filter;
    int FilterIndex = 1;
    QString FileName;
    QString Title;
};

class TIODialogs {
public:
    virtual ~TIODialogs() = default;
    // A warning with the buttons Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& Text) = 0;
    // A warning with an OK button.
    virtual void ShowWarning(const QString& Text) = 0;
    // Shows the format chooser modally; the user's selection changes
    // Dlg.ComboBox1.ItemIndex, the "Last" button calls Dlg.BDefaultClick().
    // True when the user pressed OK.
    virtual bool ShowFormatChooser(TFMXFileFormatDlg& Dlg) = 0;
    // Shows the save dialog with Dialog's filter, index and name; true when
    // confirmed, with the chosen name in Dialog.FileName.
    virtual bool ShowSaveDialog(TSaveDlg& Dialog) = 0;
};

// Used until the shell installs its own: answers No, cancels every dialog and
// drops notices, so no file is replaced without a confirmation.
class TNoWindowDialogs : public TIODialogs {
public:
    bool AskYesNo(const QString&) override { return false; }
    void ShowWarning(const QString&) override {}
    bool ShowFormatChooser(TFMXFileFormatDlg&) override { return false; }
    bool ShowSaveDialog(TSaveDlg&) override { return false; }
};

inline TNoWindowDialogs NoWindowDialogs;
// The dialogs every routine here uses; never null.
inline TIODialogs* IODialogs = &NoWindowDialogs;

// The rename notices of one save command, one per line; the command clears it
// first, FileNameNewDlg shows and clears it at the end.
inline QString FileNameNewMsg;

// True when the caller may write FileName: always, unless FileOverWrite is on,
// the file exists and the user answers No.
bool OverWriteDlg(const QString& FileName);
// The same for every file one save writes: when FileOverWrite is on and some
// of them exist, one question names each of those, and its answer holds for
// all. Files that do not exist are never named.
bool OverWriteDlg(const QStringList& FileNames);

// The name a writer must use: Name with its extension replaced by Ext (with its
// dot). With FileOverWrite off a taken name becomes the next free one with "_"
// and a three-digit counter, and the change is noted in FileNameNewMsg.
QString FileNameNew(const QString& Name, const QString& Ext);

// How a writer's file is named: FileNameNew, or PlainName for the name the file
// gets while it is free (the names the overwrite question is about).
using TNamer = QString (*)(const QString& Name, const QString& Ext);
// Name with its extension replaced by Ext; never looks at the disk.
QString PlainName(const QString& Name, const QString& Ext);

// Shows the collected rename notices, if any, and clears them.
void FileNameNewDlg();

// Name with the extension Ext, made to end with Suffix + Ext.
QString FileNameAdd(const QString& Name, const QString& Suffix, const QString& Ext);

// Name with its extension replaced by Ext (added when it has none). The text
// after the last "." of the file name is an extension only when it names a
// file type the editor reads or writes (tga, png, bmp, jpg, jpeg, psd, obj,
// mtl, xml, dae, txt; any case), or when it is empty: a dot that ends the
// name is replaced too.
QString ChangeFileExt(const QString& Name, const QString& Ext);

// The chooser of the save format: one combo box of the filter's descriptions.
class TFMXFileFormatDlg {
public:
    static inline const QString Caption = QStringLiteral("File Format");
    static inline const QString Label1 = QStringLiteral("File Format");
    static inline const QString BOK = QStringLiteral("OK");
    static inline const QString BCancel = QStringLiteral("Cancel");
    static inline const QString BDefault = QStringLiteral("Last");

    struct TComboBox {
        QStringList Items;
        int ItemIndex = -1;  // -1: nothing selected
    };
    TComboBox ComboBox1;

    // Shows the descriptions of Filter with item FilterIndex selected (the
    // first item when FilterIndex lies outside the filter); answers the chosen
    // filter index (1-based), or -1 when cancelled or when Filter holds no pair.
    int Execute(const QString& Filter, int FilterIndex);
    // The "Last" button: selects the item the chooser was opened with again.
    void BDefaultClick();
    // Top-left corner that centres a form of size Own on the main window Main.
    static QPoint CentredPos(const QRect& Main, const QSize& Own);

private:
    int FilterIndex_ = 0;
};

inline TFMXFileFormatDlg FMXFileFormatDlg;

// The format chooser, then the save dialog opened on the chosen format; true
// when both were confirmed, and then Dialog.FilterIndex is the chosen format's
// index. Cancelled, Dialog is left as it was.
bool FMXSaveDlgExecute(TSaveDlg& Dialog);

}  // namespace quorin
