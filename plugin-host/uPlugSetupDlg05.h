// The parameter dialog of plug-in type 5 (cams): kind of cam, grid size,
// number of cams, depth and whether the faces are flat.
#pragma once

#include <cstdint>

#include "plug_setup_base.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg05 final : public TPlugSetupBase {
    Q_OBJECT

public:
    explicit TPlugSetupDlg05(QWidget* Parent = nullptr);

    int32_t CamType{};
    int32_t CamAR{};
    int32_t CamCount{};
    double CamDepth{};
    bool CamCrystallized{};

    QComboBox* ComboBox1 = nullptr;      // size
    QComboBox* ComboBox2 = nullptr;      // kind of cam
    QSpinBox* SpinBox1 = nullptr;        // count
    QDoubleSpinBox* SpinBox2 = nullptr;  // depth
    QCheckBox* CheckBox1 = nullptr;      // "Crystallized"
};

}  // namespace quorin
