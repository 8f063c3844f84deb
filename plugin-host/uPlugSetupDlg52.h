// The parameter dialog of plug-in type 52 (balloon): the pressure, then the
// cloth's spring, damping, viscosity, loop count and method, keys "ClothP",
// "ClothK0", "ClothK1", "ClothC", "ClothT0" and "ClothMethod".
#pragma once

#include "plug_setup_cloth.h"
#include "uPluginDef.h"

class QDoubleSpinBox;

namespace quorin {

class TPlugSetupDlg52 final : public TPlugSetupCloth {
    Q_OBJECT

public:
    explicit TPlugSetupDlg52(QWidget* Parent = nullptr);

    TPrm52 Prm{};

    QDoubleSpinBox* SpinBoxP = nullptr;  // "Pressure:"
};

}  // namespace quorin
