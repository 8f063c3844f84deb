// What the parameter dialogs of the simulation types share: the spring,
// damping, viscosity, loop-count and method controls over the Cloth fields
// of the type's parameter record, and the "Default" button, which puts the
// defaults into the controls (the file changes only on OK).
#pragma once

#include <QString>
#include <cstdint>

#include "plug_setup_base.h"

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace quorin {

class TPlugSetupCloth : public TPlugSetupBase {
    Q_OBJECT

public:
    // "Default": ParamDefault, then ParamSet.
    void Button2Click();

    QDoubleSpinBox* SpinBoxK0 = nullptr;  // "Spring:"
    QDoubleSpinBox* SpinBoxK1 = nullptr;  // "Damping:"
    QDoubleSpinBox* SpinBoxC = nullptr;   // "Viscosity:"
    QSpinBox* SpinBoxT0 = nullptr;        // "Loop Count:"
    QComboBox* ComboBoxMethod = nullptr;  // "Method:"
    QPushButton* Button2 = nullptr;       // "Default"

protected:
    using TPlugSetupBase::TPlugSetupBase;

    // The shared keys "ClothK0", "ClothK1", "ClothC", "ClothT0" and
    // "ClothMethod" on the Cloth fields of a TPrm51, TPrm52 or TPrm53, their
    // controls and the "Default" button. SpringMin: the least spring and
    // damping the type takes.
    template <class Prm>
    void AddClothFields(Prm& P, double SpringMin) {
        AddCloth({&P.Cloth_k0, &P.Cloth_k1, &P.Cloth_c, &P.Cloth_t0, &P.Cloth_Method}, SpringMin);
    }

private:
    struct TClothValues {
        double *k0, *k1, *c;
        int32_t *t0, *Method;
    };
    void AddCloth(const TClothValues& V, double SpringMin);
};

}  // namespace quorin
