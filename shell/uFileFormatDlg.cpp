/*
 * Shows the format list kept by a TFMXFileFormatDlg in a modal form. Execute copies that list and
 * its selection into the combo box, then points Shown at the list's owner while the form runs. The
 * combo box and the Default button write straight back through Shown, and Shown is cleared once
 * exec returns.
 */
#include "uFileFormatDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialog_helpers.h"
#include "uFMXIODialog.h"

namespace quorin {

TFileFormatForm::TFileFormatForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(TFMXFileFormatDlg::Caption);
    Label1 = new QLabel(TFMXFileFormatDlg::Label1, this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMinimumWidth(240);
    BOK = new QPushButton(TFMXFileFormatDlg::BOK, this);
    BCancel = new QPushButton(TFMXFileFormatDlg::BCancel, this);
    BDefault = new QPushButton(TFMXFileFormatDlg::BDefault, this);
    BOK->setDefault(true);

    auto* top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(ComboBox1);
    AddButtonRow(*this, *top, BDefault, BOK, BCancel);
    // Each pick is written to Dlg as soon as it is made, before OK or Cancel decides the result.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (Shown) Shown->ComboBox1.ItemIndex = Index;
    });
    connect(BDefault, &QPushButton::clicked, this, [this] {
        if (!Shown) return;
        Shown->BDefaultClick();
        // Selecting the index BDefaultClick chose fires currentIndexChanged, which writes the same
        // index back to Shown.
        ComboBox1->setCurrentIndex(Shown->ComboBox1.ItemIndex);
    });
}

bool TFileFormatForm::Execute(TFMXFileFormatDlg& Dlg) {
    {
        // With signals blocked, clearing and refilling the list fires no index change, and Shown
        // is still null at this point anyway.
        const QSignalBlocker b(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(Dlg.ComboBox1.Items);
        ComboBox1->setCurrentIndex(Dlg.ComboBox1.ItemIndex);
    }
    // Set only after the fill, so only the user's own picks reach Dlg.
    Shown = &Dlg;
    CentreOnMain(*this);
    const bool ok = exec() == QDialog::Accepted;
    Shown = nullptr;
    return ok;
}

}  // namespace quorin
