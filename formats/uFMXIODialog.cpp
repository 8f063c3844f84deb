#include "uFMXIODialog.h"

#include <QFileInfo>

#include "settings.h"

namespace quorin {

namespace {

// The counter of a base name ending in "_" and three digits, or 0.
int NameCounter(const QString& Base) {
    const qsizetype n = Base.size();
    if (n <= 4 || Base[n - 4] != u'_') return 0;
    int value = 0;
    for (qsizetype i = n - 3; i < n; ++i) {
        if (Base[i] < u'0' || Base[i] > u'9') return 0;
        value = value * 10 + (Base[i].unicode() - u'0');
    }
    return value;
}

// The file types the editor reads or writes. Only these count as a name's
// extension: any other dot is part of the name ("v1.2 final").
constexpr const char* KnownExts[] = {"tga", "png", "bmp", "jpg", "jpeg", "psd", "obj", "mtl", "xml", "dae", "txt"};

bool IsKnownExt(QStringView Ext) {
    for (const char* known : KnownExts)
        if (Ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

QString ChangeFileExt(const QString& Name, const QString& Ext) {
    const qsizetype dot = Name.lastIndexOf(u'.');
    // A dot that ends the name makes way for the extension ("draft." gives "draft.xml").
    const QStringView after = QStringView(Name).mid(dot + 1);
    const bool hasExt = dot > Name.lastIndexOf(u'/') && (after.isEmpty() || IsKnownExt(after));
    return (hasExt ? Name.left(dot) : Name) + Ext;
}

QString PlainName(const QString& Name, const QString& Ext) { return ChangeFileExt(Name, Ext); }

bool OverWriteDlg(const QString& FileName) { return OverWriteDlg(QStringList{FileName}); }

bool OverWriteDlg(const QStringList& FileNames) {
    if (!Settings.FileOverWrite) return true;
    QStringList taken;
    for (const QString& name : FileNames)
        if (QFileInfo::exists(name) && !taken.contains(name)) taken << name;
    if (taken.isEmpty()) return true;
    QString text;
    for (const QString& name : taken) text += QFileInfo(name).fileName() + QStringLiteral(" already exists.\r\n");
    return IODialogs->AskYesNo(text + (taken.size() == 1 ? QStringLiteral("Do you want to replace it?")
                                                         : QStringLiteral("Do you want to replace them?")));
}

QString FileNameNew(const QString& Name, const QString& Ext) {
    QString base = ChangeFileExt(Name, {});
    QString candidate = base + Ext;
    if (Settings.FileOverWrite) return candidate;

    // A name that already carries a counter continues from it (shape_004 -> shape_005).
    int counter = NameCounter(base);
    bool numbered = counter > 0;
    bool changed = false;
    while (QFileInfo::exists(candidate)) {
        if (numbered) {
            base.chop(4);
            numbered = false;
        }
        ++counter;
        candidate = base + u'_' + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0')) + Ext;
        changed = true;
    }
    if (changed) {
        if (!FileNameNewMsg.isEmpty()) FileNameNewMsg += QStringLiteral("\r\n");
        FileNameNewMsg += QStringLiteral("File name was renamed to \"%1\".").arg(QFileInfo(candidate).fileName());
    }
    return candidate;
}

void FileNameNewDlg() {
    if (!FileNameNewMsg.isEmpty()) IODialogs->ShowWarning(FileNameNewMsg);
    FileNameNewMsg.clear();
}

QString FileNameAdd(const QString& Name, const QString& Suffix, const QString& Ext) {
    // The suffix takes the place of the extension just given, never of a dot
    // the name keeps: shape.obj.dae gives shape.obj-tx, as its documents go by shape.obj.
    const QString base = ChangeFileExt(Name, {});
    return (base.endsWith(Suffix) ? base : base + Suffix) + Ext;
}

int TFMXFileFormatDlg::Execute(const QString& Filter, int FilterIndex) {
    ComboBox1 = {};
    const QStringList parts = Filter.split(u'|');
    if (parts.size() < 2) return -1;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) ComboBox1.Items << parts[i];
    // A stored index from elsewhere may lie outside this filter; OK must still answer one of its entries.
    FilterIndex_ = FilterIndex >= 1 && FilterIndex <= ComboBox1.Items.size() ? FilterIndex : 1;
    BDefaultClick();
    if (!IODialogs->ShowFormatChooser(*this)) return -1;
    return ComboBox1.ItemIndex + 1;
}

void TFMXFileFormatDlg::BDefaultClick() { ComboBox1.ItemIndex = FilterIndex_ - 1; }

QPoint TFMXFileFormatDlg::CentredPos(const QRect& Main, const QSize& Own) {
    return {Main.left() + (Main.width() - Own.width()) / 2, Main.top() + (Main.height() - Own.height()) / 2};
}

bool FMXSaveDlgExecute(TSaveDlg& Dialog) {
    const int index = FMXFileFormatDlg.Execute(Dialog.Filter, Dialog.FilterIndex);
    if (index == -1) return false;
    // The save dialog shows the files of the format just chosen.
    TSaveDlg shown = Dialog;
    shown.FilterIndex = index;
    if (!IODialogs->ShowSaveDialog(shown)) return false;
    Dialog = shown;
    Dialog.FilterIndex = index;
    return true;
}

}  // namespace quorin
