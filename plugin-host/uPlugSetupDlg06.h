// The parameter dialog of plug-in type 6 (gear): grid size, kind of gear,
// number of teeth (at most what the size allows, half that with flat faces),
// whole depth, flat faces and the big hole of the kinds with a hole.
#pragma once

#include <QString>
#include <cstdint>

#include "plug_setup_base.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg06 final : public TPlugSetupBase {
    Q_OBJECT

public:
    // The most teeth: 16 for size item 0, 32 otherwise, halved when Crystal.
    static int32_t CountLimit(int32_t SizeIndex, bool Crystal);
    // "Big Hole" applies only to the kinds whose caption has "Hole ".
    static bool BigHoleApplies(const QString& TypeText);

    explicit TPlugSetupDlg06(QWidget* Parent = nullptr);

    // Shows the values: the list indices clamped to their lists; the teeth's
    // range is set before the stored count is shown, so only that range
    // limits it.
    void ParamSet() override;
    // The ranges of the count (6 to CountLimit) and the depth (0 to 70); also
    // on changes of the size list and of both check boxes.
    void CheckSetup1();
    // "Big Hole" enabled for the shown kind; also on changes of the kind. A
    // disabled box keeps its value, which OK writes back.
    void CheckSetup2();

    int32_t GearAR{};
    int32_t GearType{};
    int32_t GearCount{};
    double WholeDepth{};
    bool GearCrystal{};
    bool GearBigHole{};

    QComboBox* ComboBox1 = nullptr;      // size
    QComboBox* ComboBox2 = nullptr;      // kind of gear
    QSpinBox* SpinBox1 = nullptr;        // teeth
    QDoubleSpinBox* SpinBox2 = nullptr;  // whole depth
    QCheckBox* CheckBox1 = nullptr;      // "Crystallized"
    QCheckBox* CheckBox2 = nullptr;      // "Big Hole"
};

}  // namespace quorin
