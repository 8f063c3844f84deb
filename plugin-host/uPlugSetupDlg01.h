// The parameter dialog of plug-in type 1 (polyhedra): the polyhedron and its
// size, keys "Type" and "Size". Type 8 (uPlugSetupDlg08) is the same dialog
// with a longer list.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "plug_setup_base.h"

class QComboBox;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg01 : public TPlugSetupBase {
    Q_OBJECT

public:
    explicit TPlugSetupDlg01(QWidget* Parent = nullptr);

    int32_t PolyhdType{};
    int32_t PolyhdSize{};

    QComboBox* ComboBox1 = nullptr;  // polyhedron
    QSpinBox* SpinBox1 = nullptr;    // size

protected:
    // The dialog with the polyhedra Items.
    TPlugSetupDlg01(std::initializer_list<const char*> Items, QWidget* Parent);
};

}  // namespace quorin
