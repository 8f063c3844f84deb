#include "plug_setup_base.h"

#include <QBoxLayout>
#include <QPushButton>

#include "uDlgUtils.h"

namespace quorin {

TPlugSetupBase::TPlugSetupBase(const QString& Caption, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(Caption);
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setDefault(true);
}

void TPlugSetupBase::AddOK(QBoxLayout& Top, QPushButton* Left) { AddButtonRow(*this, Top, Left, ButtonOK, nullptr); }

bool TPlugSetupBase::Run() {
    RegLoad();
    CentreOnMain(*this);
    if (exec() != QDialog::Accepted) return false;
    ParamGet();
    RegSave();
    return true;
}

}  // namespace quorin
