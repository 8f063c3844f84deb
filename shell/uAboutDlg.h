// The version dialog of Help > About.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace quorin {

class TAboutDlg : public QDialog {
    Q_OBJECT

public:
    // Version: the text the label shows; empty shows "4.0".
    explicit TAboutDlg(QWidget* parent = nullptr, const QString& Version = DefaultVersion());

    // The program's version as built.
    static QString DefaultVersion();

    QLabel* LbVersion;
    QPushButton* BOK;
};

inline TAboutDlg* AboutDlg = nullptr;

}  // namespace quorin
