// The offset dialog of Edit > Offset: a cyclic shift of the grid by columns
// and rows, or one rotation of the grid, never both.
#pragma once

#include <QDialog>

#include "uCSType.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace quorin {

class TOffsetDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOffsetDlg(QWidget* parent = nullptr);

    // Offers what the stitching type allows for a grid of MaxI x MaxJ points.
    // On OK x, y, r1 and r2 hold the answer; otherwise they keep their values.
    void Execute(TScType type, int MaxI, int MaxJ);

    int x = 0;
    int y = 0;
    bool r2 = false;  // rotate 180 degrees
    bool r1 = false;  // rotate 90 degrees
    // Set while the dialog changes its own controls, so that their change
    // handlers do nothing.
    bool FUpdate = false;
    TScType _ScType = SCTYPE_SPHERE;

    QComboBox* ComboBox1;  // column offset
    QComboBox* ComboBox2;  // row offset
    QCheckBox* CheckBox1;  // rotate 180 degrees
    QCheckBox* CheckBox2;  // rotate 90 degrees
    QPushButton* ButtonOK;

    // Both offsets back to 0 and every control disabled.
    void AllFalse();
    // AllFalse, then enables what the stitching type allows.
    void AllTrue();
    void CheckBox1Change();
    void CheckBox2Change();
};

// Lives only for one Offset command.
inline TOffsetDlg* OffsetDlg = nullptr;

}  // namespace quorin
