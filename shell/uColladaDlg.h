// Options of the COLLADA export, edited in the "Collada" settings.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;

namespace quorin {

class TColladaDlg : public QDialog {
    Q_OBJECT

public:
    explicit TColladaDlg(QWidget* parent = nullptr);

    // Answers whether OK was pressed; only then are the settings written.
    bool Execute();

    QDoubleSpinBox* SpinBoxScale;      // ColladaScale
    QDoubleSpinBox* SpinBoxHardAngle;  // HardAngle
    QComboBox* ComboBoxOptimize;       // OptimizeMesh
    // The first box edits SaveLOD and the second SaveOBJ2, whatever their
    // captions say; settings files written so far rely on that pairing.
    QCheckBox* CheckBoxSaveLOD;
    QCheckBox* CheckBoxSaveOBJ2;
    QCheckBox* CheckBoxCube;  // SaveCubePhisics
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;
    QPushButton* ButtonDefault;

    // Puts the settings' initial values into the controls only.
    void ButtonDefaultClick();
};

inline TColladaDlg* ColladaDlg = nullptr;

}  // namespace quorin
