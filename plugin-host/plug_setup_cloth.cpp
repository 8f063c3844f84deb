#include "plug_setup_cloth.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace quorin {

TPlugSetupCloth::TPlugSetupCloth(const QString& Caption, double SpringMin, QWidget* Parent)
    : TPlugSetupBase(Caption, Parent) {
    SpinBoxK0 = NewDecimalBox(this, SpringMin, 30, 0.01, 2);
    SpinBoxK1 = NewDecimalBox(this, SpringMin, 30, 0.01, 2);
    SpinBoxC = NewDecimalBox(this, 0.01, 10, 0.01, 2);
    SpinBoxT0 = NewSpinBox(this, 1, 10000);
    ComboBoxMethod = NewList(this, {"Newton", "Euler", "Runge Kutta"});
    Button2 = new QPushButton("Default", this);
    Button2->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &TPlugSetupCloth::Button2Click);
}

void TPlugSetupCloth::AddClothRows(QFormLayout& Form) {
    Form.addRow("Spring:", SpinBoxK0);
    Form.addRow("Damping:", SpinBoxK1);
    Form.addRow("Viscosity:", SpinBoxC);
    Form.addRow("Loop Count:", SpinBoxT0);
    Form.addRow("Method:", ComboBoxMethod);
}

void TPlugSetupCloth::Button2Click() {
    ParamDefault();
    ParamSet();
}

double TPlugSetupCloth::SpinBoxValue(const QDoubleSpinBox* Box) { return Box->value(); }

void TPlugSetupCloth::ShowCloth(double k0, double k1, double c, int32_t t0, int32_t Method) {
    SpinBoxK0->setValue(k0);
    SpinBoxK1->setValue(k1);
    SpinBoxC->setValue(c);
    SpinBoxT0->setValue(t0);
    ShowIndex(*ComboBoxMethod, Method);
}

int32_t TPlugSetupCloth::LoopCount() const { return SpinBoxT0->value(); }

int32_t TPlugSetupCloth::MethodIndex() const { return ComboBoxMethod->currentIndex(); }

}  // namespace quorin
