// The form of the save-format chooser: one list of the save dialog's formats,
// shown before the save dialog. What it shows and answers lives in
// TFMXFileFormatDlg; this form only lets the user pick.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace quorin {

class TFMXFileFormatDlg;

class TFileFormatForm : public QDialog {
    Q_OBJECT

public:
    explicit TFileFormatForm(QWidget* parent = nullptr);

    // Shows Dlg's items with its selection, centred on the main window; the
    // user's pick goes to Dlg.ComboBox1.ItemIndex and "Last" runs
    // Dlg.BDefaultClick. True when OK was pressed.
    bool Execute(TFMXFileFormatDlg& Dlg);

    QLabel* Label1;
    QComboBox* ComboBox1;
    QPushButton* BOK;
    QPushButton* BCancel;
    QPushButton* BDefault;

private:
    TFMXFileFormatDlg* Shown = nullptr;
};

inline TFileFormatForm* FileFormatForm = nullptr;

}  // namespace quorin
