// The sides dialog of Sides > Custom: the current shape editor's side lines
// as a list of ticks; each tick reaches the editor at once.
#pragma once

#include <QDialog>

#include "uCSType.h"

class QListWidget;
class QPushButton;

namespace quorin {

class TSidesDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int FixedClientWidth = 207;
    static constexpr int LeastClientHeight = 228;

    explicit TSidesDlg(QWidget* parent = nullptr);

    // Lists the current editor's sides of the main window's shape.
    void Execute();

    // Tick changes reach the editor only while set.
    bool isChangeCheck = false;
    // The side states shown.
    TCrIs Crs{};

    // The list := one item per side of the current editor.
    void CheckListBox1Set();
    // The ticks := the editor's side states.
    void CrIsPush();
    // The editor's side states := the ticks.
    void CrIsPop();

    QListWidget* ListBox1;
    QPushButton* BSelectAll;
    QPushButton* BSelectNone;
    QPushButton* BReverse;
    QPushButton* BClose;
};

inline TSidesDlg* SidesDlg = nullptr;

}  // namespace quorin
