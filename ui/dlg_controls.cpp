/*
 * Builds the lists and spin boxes of the parameter dialogs with Parent as their Qt parent. It also
 * shows a list's item, falling back to the first item when the index is out of range.
 */
#include "dlg_controls.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

namespace quorin {

// An empty list has no item 0 either, so it is left with no selection.
void ShowIndex(QComboBox& List, int Index) { List.setCurrentIndex(Index >= 0 && Index < List.count() ? Index : 0); }

QComboBox* NewList(QWidget* Parent, std::initializer_list<const char*> Items) {
    auto* list = new QComboBox(Parent);
    for (const char* item : Items) list->addItem(item);
    return list;
}

QSpinBox* NewSpinBox(QWidget* Parent, int Min, int Max) {
    auto* box = new QSpinBox(Parent);
    box->setRange(Min, Max);
    return box;
}

QDoubleSpinBox* NewDecimalBox(QWidget* Parent, double Min, double Max, double Step, int Decimals) {
    auto* box = new QDoubleSpinBox(Parent);
    box->setDecimals(Decimals);  // first: it rounds the range and the value
    box->setRange(Min, Max);
    box->setSingleStep(Step);
    return box;
}

}  // namespace quorin
