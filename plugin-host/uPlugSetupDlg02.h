// The parameter dialog of plug-in type 2 (stairs): grid size, kind of stairs,
// number of steps and the side walls, keys "AR", "Type", "Steps",
// "SleeveHeight" and "SleeveWidth". The most steps depend on the grid size.
#pragma once

#include <cstdint>
#include <string>

#include "plug_setup_base.h"

class QComboBox;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg02 final : public TPlugSetupBase {
    Q_OBJECT

public:
    explicit TPlugSetupDlg02(QWidget* Parent = nullptr);

    // This dialog's name for the settings file it reads and writes.
    std::string& RegPath = RegFile;

    // Shows the values: a list index outside its list as the first item, the
    // step limit of the shown size set before the steps are shown; the spin
    // boxes limit their values.
    void ParamSet() override;
    // The steps' range for the shown grid size: 3 to (rows - 1) div 2. Runs
    // on every change of the size list.
    void SetupCheck();

    int32_t StairsAR{};
    int32_t StairsType{};
    int32_t StairsSteps{};
    int32_t SleeveHeight{};
    int32_t SleeveWidth{};

    QComboBox* ComboBox1 = nullptr;  // grid size
    QComboBox* ComboBox2 = nullptr;  // stairs type
    QSpinBox* SpinBox1 = nullptr;    // steps
    QSpinBox* SpinBox2 = nullptr;    // sleeve height
    QSpinBox* SpinBox3 = nullptr;    // sleeve width
};

}  // namespace quorin
