// Helpers the small modal dialogs share: placing a dialog over the main
// window, their row of buttons and reading numbers from drop-down lists.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QBoxLayout;
class QComboBox;
class QDialog;
class QPushButton;
class QWidget;

namespace quorin {

// Top-left corner that centres a window of size Dlg over the window Main;
// odd differences are truncated toward zero, also when the dialog is the
// larger of the two.
QPoint CentredPos(const QRect& Main, const QSize& Dlg);

// The window the dialogs centre on: the dialog's owner window, else the
// application's main window; null when there is none.
QWidget* MainFormOf(const QWidget* Dlg);

// Puts Dlg, at its final size, over the centre of its main window's client area.
void CentreOnMain(QDialog& Dlg);

// Ends the dialog's layout Top with its row of buttons: Left (may be null) at
// the left edge, OK and Cancel (Cancel may be null) at the right. The dialog
// keeps its laid-out size; OK accepts and Cancel rejects.
void AddButtonRow(QDialog& Dlg, QBoxLayout& Top, QPushButton* Left, QPushButton* OK, QPushButton* Cancel);

// Text read as a decimal integer, or Default when it is not one.
int StrToIntDef(const QString& Text, int Default);

// The selected item's text of List as an integer, or Default when nothing is
// selected or the text is not a number.
int SelectedInt(const QComboBox& List, int Default);

}  // namespace quorin
