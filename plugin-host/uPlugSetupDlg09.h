// The parameter dialog of plug-in type 9 (twisted ring): how many rings,
// grid size, count, radius, width, the cross-section ("Cylinder" or a polygon
// of 3 to 8 sides), the twist and flat faces.
#pragma once

#include <cstdint>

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

    int32_t RingType{};
    int32_t RingAR{};
    int32_t RingCount{};
    double RingR1{};
    double RingR2{};
    int32_t RingColumns{};
    int32_t RingTwist{};
    bool RingCrystallized{};

    QComboBox* ComboBox1 = nullptr;      // size
    QComboBox* ComboBox2 = nullptr;      // how many rings
    QComboBox* ComboBox3 = nullptr;      // cross-section
    QSpinBox* SpinBox1 = nullptr;        // count
    QDoubleSpinBox* SpinBox2 = nullptr;  // radius
    QDoubleSpinBox* SpinBox3 = nullptr;  // width
    QSpinBox* SpinBox4 = nullptr;        // rotation
    QCheckBox* CheckBox1 = nullptr;      // "Crystallized"
};

}  // namespace quorin
