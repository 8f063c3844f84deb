// What the parameter dialogs of the simulation types share: the spring,
// damping, viscosity, loop-count and method controls over the Cloth fields
// of the type's parameter record, and the "Default" button, which puts the
// defaults into the controls (the file changes only on OK).
#pragma once

#include <QString>

#include "plug_setup_base.h"
#include "uIniFile.h"

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QPushButton;
class QSpinBox;

namespace quorin {

class TPlugSetupCloth : public TPlugSetupBase {
    Q_OBJECT

public:
    // The defaults into the fields.
    virtual void ParamDefault() = 0;
    // Fields to controls.
    virtual void ParamSet() = 0;
    // "Default": ParamDefault, then ParamSet.
    void Button2Click();

    QDoubleSpinBox* SpinBoxK0;  // "Spring:"
    QDoubleSpinBox* SpinBoxK1;  // "Damping:"
    QDoubleSpinBox* SpinBoxC;   // "Viscosity:"
    QSpinBox* SpinBoxT0;        // "Loop Count:"
    QComboBox* ComboBoxMethod;  // "Method:"
    QPushButton* Button2;       // "Default"

protected:
    // SpringMin: the least spring and damping the type takes.
    TPlugSetupCloth(const QString& Caption, double SpringMin, QWidget* Parent);

    // The rows of the shared controls.
    void AddClothRows(QFormLayout& Form);

    // The shared keys on the Cloth fields of a TPrm51, TPrm52 or TPrm53, in
    // the order they are written: "ClothK0", "ClothK1", "ClothC", "ClothT0",
    // "ClothMethod".
    template <class Prm>
    static void ClothDefault(Prm& P) {
        P.Cloth_k0 = 0.15;
        P.Cloth_k1 = 0.25;
        P.Cloth_c = 5.0;
        P.Cloth_t0 = 2000;
        P.Cloth_Method = 0;
    }
    template <class Prm>
    static void ClothRead(const TMemIniFile& Ini, Prm& P) {
        P.Cloth_k0 = Ini.ReadFloat(PlugSetupSection, "ClothK0", double(P.Cloth_k0));
        P.Cloth_k1 = Ini.ReadFloat(PlugSetupSection, "ClothK1", double(P.Cloth_k1));
        P.Cloth_c = Ini.ReadFloat(PlugSetupSection, "ClothC", double(P.Cloth_c));
        P.Cloth_t0 = Ini.ReadInteger(PlugSetupSection, "ClothT0", P.Cloth_t0);
        P.Cloth_Method = Ini.ReadInteger(PlugSetupSection, "ClothMethod", P.Cloth_Method);
    }
    template <class Prm>
    static void ClothWrite(TMemIniFile& Ini, const Prm& P) {
        Ini.WriteFloat(PlugSetupSection, "ClothK0", double(P.Cloth_k0));
        Ini.WriteFloat(PlugSetupSection, "ClothK1", double(P.Cloth_k1));
        Ini.WriteFloat(PlugSetupSection, "ClothC", double(P.Cloth_c));
        Ini.WriteInteger(PlugSetupSection, "ClothT0", P.Cloth_t0);
        Ini.WriteInteger(PlugSetupSection, "ClothMethod", P.Cloth_Method);
    }
    template <class Prm>
    void ClothShow(const Prm& P) {
        ShowCloth(P.Cloth_k0, P.Cloth_k1, P.Cloth_c, P.Cloth_t0, P.Cloth_Method);
    }
    template <class Prm>
    void ClothGet(Prm& P) const {
        P.Cloth_k0 = SpinBoxValue(SpinBoxK0);
        P.Cloth_k1 = SpinBoxValue(SpinBoxK1);
        P.Cloth_c = SpinBoxValue(SpinBoxC);
        P.Cloth_t0 = LoopCount();
        P.Cloth_Method = MethodIndex();
    }

    static double SpinBoxValue(const QDoubleSpinBox* Box);

private:
    void ShowCloth(double k0, double k1, double c, int32_t t0, int32_t Method);
    int32_t LoopCount() const;
    int32_t MethodIndex() const;
};

}  // namespace quorin
