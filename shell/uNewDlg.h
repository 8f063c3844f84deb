// The new-shape dialog: stitching type and grid size of a new shape, with the
// size lists kept to what one or several 1024-quad sculpt maps can hold.
#pragma once

#include <QDialog>

#include "uCSType.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quorin {

class TNewDlg : public QDialog {
    Q_OBJECT

public:
    explicit TNewDlg(QWidget* parent = nullptr);

    // PWidth and PHeight are the current cell counts. Answers whether OK was
    // pressed; then SType, SWidth and SHeight (point counts) hold the choice.
    // A mode chosen in ComboBox4 is kept in MeshSizeType even on Cancel.
    bool Execute(TScType PType, int PWidth, int PHeight);

    int SType = 0;
    int SWidth = 0;
    int SHeight = 0;

    QComboBox* ComboBox1;  // stitching type
    QComboBox* ComboBox2;  // columns, as cell counts
    QComboBox* ComboBox3;  // rows, as cell counts
    QComboBox* ComboBox4;  // size mode, the setting MeshSizeType
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Rebuild the row list from the column choice (only when large grids are
    // split into row blocks), or the column list from the row choice (only
    // when they are split into column blocks).
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();
};

inline TNewDlg* NewDlg = nullptr;

}  // namespace quorin
