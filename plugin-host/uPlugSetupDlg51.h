// The parameter dialog of plug-in type 51 (cloth): spring, damping,
// viscosity, loop count and integration method, keys "ClothK0", "ClothK1",
// "ClothC", "ClothT0" and "ClothMethod".
#pragma once

#include <string>

#include "plug_setup_cloth.h"
#include "uPluginDef.h"

namespace quorin {

class TPlugSetupDlg51 final : public TPlugSetupCloth {
    Q_OBJECT

public:
    explicit TPlugSetupDlg51(QWidget* Parent = nullptr);

    bool Execute(const std::string& Path) override;
    void RegLoad() override;
    void ParamDefault() override;
    // A method outside its list shows the first item; the spin boxes limit
    // their values.
    void ParamSet() override;
    void ParamGet() override;
    void RegSave() override;

    std::string RegFile;
    TPrm51 Prm{};
};

}  // namespace quorin
