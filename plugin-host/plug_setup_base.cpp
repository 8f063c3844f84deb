/*
 * Runs a plug-in's parameter dialog over a settings file. Execute loads the file into the fields
 * and controls, shows the dialog modally, and only on OK takes the controls back and saves. The
 * field work is delegated to Fields. The virtual RegLoad, ParamSet, ParamGet and RegSave let a
 * subclass add its own steps.
 */
#include "plug_setup_base.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialog_helpers.h"

namespace quorin {

TPlugSetupBase::TPlugSetupBase(const QString& Caption, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Caption);
    ButtonOK = new QPushButton("OK", this);
    // OK is the default button, so Enter in a field presses it.
    ButtonOK->setDefault(true);
}

void TPlugSetupBase::AddOK(QBoxLayout& Top, QPushButton* Left) { AddButtonRow(*this, Top, Left, ButtonOK, nullptr); }

void TPlugSetupBase::AddFieldForm(QPushButton* Left) {
    auto* form = new QFormLayout;
    Fields.AddRows(*form);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    AddOK(*top, Left);
}

bool TPlugSetupBase::Execute(const std::string& Path) {
    RegFile = Path;
    // RegFile must be set before RegLoad, which reads it.
    RegLoad();
    CentreOnMain(*this);
    // Cancel or closing returns before ParamGet, so neither the fields nor the file change.
    if (exec() != QDialog::Accepted) return false;
    ParamGet();
    RegSave();
    return true;
}

void TPlugSetupBase::ParamDefault() { Fields.Default(); }

void TPlugSetupBase::RegLoad() {
    // Fields.Load sets defaults first, so ParamSet shows defaults for any keys the file lacks.
    Fields.Load(RegFile);
    ParamSet();
}

void TPlugSetupBase::ParamSet() { Fields.Show(); }

void TPlugSetupBase::ParamGet() { Fields.Take(); }

void TPlugSetupBase::RegSave() { Fields.Save(RegFile); }

void SetTabOrder(std::initializer_list<QWidget*> Controls) {
    // Chains each control to the next in the list; with a single control there is no pair and
    // nothing changes.
    for (auto c = Controls.begin(); c + 1 < Controls.end(); ++c) QWidget::setTabOrder(c[0], c[1]);
}

}  // namespace quorin
