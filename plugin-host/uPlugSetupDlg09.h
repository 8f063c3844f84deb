// The parameter dialog of plug-in type 9 (twisted ring): how many rings,
// grid size, count, radius, width, the cross-section ("Cylinder" or a polygon
// of 3 to 8 sides), the twist and flat faces.
#pragma once

#include <cstdint>
#include <string>

#include "plug_setup_base.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg09 final : public TPlugSetupBase {
    Q_OBJECT

public:
    // The cross-section list shows "Cylinder" for 0 and the polygons of 3 to
    // 8 sides as items 1 to 6.
    static int32_t ColumnsItem(int32_t RingColumns);
    static int32_t ItemColumns(int32_t Item);

    explicit TPlugSetupDlg09(QWidget* Parent = nullptr);

    bool Execute(const std::string& Path) override;
    void RegLoad() override;
    // A list index outside its list shows the first item; the spin boxes
    // limit their values.
    void ParamSet();
    void ParamGet() override;
    void RegSave() override;

    std::string RegFile;
    int32_t RingType = 0;
    int32_t RingAR = 0;
    int32_t RingCount = 2;
    double RingR1 = 20.0;
    double RingR2 = 10.0;
    int32_t RingColumns = 0;
    int32_t RingTwist = 0;
    bool RingCrystallized = true;

    QComboBox* ComboBox1;      // size
    QComboBox* ComboBox2;      // how many rings
    QComboBox* ComboBox3;      // cross-section
    QSpinBox* SpinBox1;        // count
    QDoubleSpinBox* SpinBox2;  // radius
    QDoubleSpinBox* SpinBox3;  // width
    QSpinBox* SpinBox4;        // rotation
    QCheckBox* CheckBox1;      // "Crystallized"
};

}  // namespace quorin
