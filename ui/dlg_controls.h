// Making the controls of the parameter dialogs, and showing a list's item.
#pragma once

#include <initializer_list>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

namespace quorin {

// Shows item Index of List, or the first item when the list has no such item.
void ShowIndex(QComboBox& List, int Index);

// Controls as the parameter dialogs make them: a list of Items; an integer
// spin box of Min..Max; a decimal spin box of Min..Max with Decimals digits
// that steps by Step.
QComboBox* NewList(QWidget* Parent, std::initializer_list<const char*> Items);
QSpinBox* NewSpinBox(QWidget* Parent, int Min, int Max);
QDoubleSpinBox* NewDecimalBox(QWidget* Parent, double Min, double Max, double Step, int Decimals);

}  // namespace quorin
