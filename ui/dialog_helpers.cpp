/*
 * Places modal dialogs over the editor's main window, builds their button row and reads integers
 * from text. CentreOnMain finds the window with MainFormOf, sizes the dialog to its contents and
 * then sets its geometry from CentredPos; SelectedInt reads a list's text through StrToIntDef.
 */
#include "dialog_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>

namespace quorin {

QPoint CentredPos(const QRect& Main, const QSize& Dlg) {
    // Integer division truncates toward zero, as the placement rule asks.
    return {Main.left() + (Main.width() - Dlg.width()) / 2, Main.top() + (Main.height() - Dlg.height()) / 2};
}

QWidget* MainFormOf(const QWidget* Dlg) {
    // A dialog with a parent centres on its owner's top-level window even when that window is not
    // a QMainWindow; only a dialog without a parent searches the top-level widgets, skipping
    // itself.
    if (QWidget* owner = Dlg->parentWidget()) return owner->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != Dlg && qobject_cast<QMainWindow*>(w)) return w;
    return nullptr;
}

void CentreOnMain(QDialog& Dlg) {
    const QWidget* main = MainFormOf(&Dlg);
    if (!main) return;
    // Done before centring so that CentredPos works with the size the layout gives, not the
    // dialog's size before layout.
    Dlg.adjustSize();
    // Client areas, because a window's frame is unknown before its first showing.
    Dlg.setGeometry(QRect(CentredPos(main->geometry(), Dlg.size()), Dlg.size()));
}

int StrToIntDef(const QString& Text, int Default) {
    bool ok = false;
    // Spaces around the number are allowed, so " 12 " gives 12; "1.5" and "" fail toInt and give
    // Default.
    const int v = Text.trimmed().toInt(&ok);
    return ok ? v : Default;
}

int SelectedInt(const QComboBox& List, int Default) {
    return List.currentIndex() < 0 ? Default : StrToIntDef(List.currentText(), Default);
}

void AddButtonRow(QDialog& Dlg, QBoxLayout& Top, QPushButton* Left, QPushButton* OK, QPushButton* Cancel) {
    auto* buttons = new QHBoxLayout;
    if (Left) buttons->addWidget(Left);
    buttons->addStretch();
    buttons->addWidget(OK);
    if (Cancel) buttons->addWidget(Cancel);
    Top.addLayout(buttons);
    // The dialog takes the layout's size hint and cannot be resized.
    Top.setSizeConstraint(QLayout::SetFixedSize);
    QObject::connect(OK, &QPushButton::clicked, &Dlg, &QDialog::accept);
    if (Cancel) QObject::connect(Cancel, &QPushButton::clicked, &Dlg, &QDialog::reject);
}

}  // namespace quorin
