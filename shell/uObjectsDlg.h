// The objects builder's dialog: a list of up to 20 objects with the controls
// of the current one, the grid size, the detail, the crystallized style and
// the stitching type, and a status line that tells how many grid rows remain.
// The status line builds into a scratch record of its own; the caller's shape
// is built only on OK.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>

#include "objects_stack.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace quorin {

class TObjectsDlg : public QDialog {
    Q_OBJECT

public:
    explicit TObjectsDlg(QWidget* parent = nullptr);
    ~TObjectsDlg() override;

    // True when OK was pressed with objects in the list: CS then holds them
    // (also after the overflow warning). False for Cancel or an empty list,
    // and CS is left as it was. The four "Objects" settings take the
    // controls' states in every case.
    bool Execute(TCS& CS);

    // The object list, kept from one use to the next.
    TPrims Prims;
    // The object the controls edit while the list is empty; the first one added.
    TPrim DPrim = DefaultPrim;
    int32_t ItemIndex = 0;
    // The shape Execute builds into on OK.
    TCS* PCS = nullptr;
    // Where the status line builds: made at the first refresh and reused.
    std::unique_ptr<TCS> ScratchCS;

    QListWidget* ListBox1;
    QPushButton* Button1;  // "+"
    QPushButton* Button2;  // "-"
    QGroupBox* GroupBox1;
    QComboBox* ComboBox1;  // shape
    // PathB, PathE, Hollow, TwistB, TwistE, TaperX, TaperY, ShearX, ShearY.
    QDoubleSpinBox* SpinBox1;
    QDoubleSpinBox* SpinBox2;
    QDoubleSpinBox* SpinBox3;
    QDoubleSpinBox* SpinBox4;
    QDoubleSpinBox* SpinBox5;
    QDoubleSpinBox* SpinBox6;
    QDoubleSpinBox* SpinBox7;
    QDoubleSpinBox* SpinBox8;
    QDoubleSpinBox* SpinBox9;
    QComboBox* ComboBox2;  // size
    QComboBox* ComboBox3;  // detail
    QCheckBox* CheckBox1;  // crystallized
    QComboBox* ComboBox4;  // stitching type
    QLabel* Label16;       // status line
    QPushButton* Button3;  // "Cancel"
    QPushButton* Button4;  // "OK"

    // Sizes CS by the Size choice and builds the list into it with the Detail
    // choice and the builder flags: the remainder row, or -1 on an overflow.
    int MakeObjects(TCS& CS, TObjectsTarget Target);
    // Builds into the scratch record and shows what remains.
    void StatusDisp();

    void ListBox1DispAll();
    void ListBox1DispOne();
    void ObjectDisp();
    void DPrimDisp();
    void ListBox1Click(int Row);
    void ComboBox1Change();
    // SpinBox1Change .. SpinBox9Change; Tag 0 .. 8.
    void SpinBoxChange(int Tag);
    void Button1Click();
    void Button2Click();
    void StatusChange();
    void CheckBox1Change();
    void CheckBox2Change();

private:
    // The object the controls edit: the current one, or DPrim with an empty list.
    TPrim& Edited();
    // The controls show P; no change handler runs.
    void PrimDisp(const TPrim& P);
};

inline TObjectsDlg* ObjectsDlg = nullptr;

}  // namespace quorin
