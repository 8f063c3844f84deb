// The parameter dialog of plug-in type 10 (rough, a modifier of the current
// shape): the height and offset of the roughness and the scale and
// persistence of its noise.
#pragma once

#include <cstdint>

#include "plug_setup_base.h"

class QDoubleSpinBox;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg10 final : public TPlugSetupBase {
    Q_OBJECT

public:
    explicit TPlugSetupDlg10(QWidget* Parent = nullptr);

    int32_t RoughHeight{};
    int32_t RoughOffset{};
    int32_t RoughScale{};
    float RoughPers{};

    QSpinBox* SpinBox1 = nullptr;        // "Rough Height:"
    QSpinBox* SpinBox2 = nullptr;        // "Rough Offset:"
    QSpinBox* SpinBox3 = nullptr;        // "Noise Scale:"
    QDoubleSpinBox* SpinBox4 = nullptr;  // "Noise Persistence:"
};

}  // namespace quorin
