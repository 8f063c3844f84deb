// The parameter dialog of plug-in type 51 (cloth): spring, damping,
// viscosity, loop count and integration method, keys "ClothK0", "ClothK1",
// "ClothC", "ClothT0" and "ClothMethod".
#pragma once

#include "plug_setup_cloth.h"
#include "uPluginDef.h"

namespace quorin {

class TPlugSetupDlg51 final : public TPlugSetupCloth {
    Q_OBJECT

public:
    explicit TPlugSetupDlg51(QWidget* Parent = nullptr);

    TPrm51 Prm{};
};

}  // namespace quorin
