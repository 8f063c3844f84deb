// The parameter dialog of plug-in type 1 (polyhedra): the polyhedron and its
// size, keys "Type" and "Size".
#pragma once

#include <cstdint>
#include <string>

#include "plug_setup_base.h"

class QComboBox;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg01 final : public TPlugSetupBase {
    Q_OBJECT

public:
    explicit TPlugSetupDlg01(QWidget* Parent = nullptr);

    bool Execute(const std::string& Path) override;
    void RegLoad() override;
    // Shows the values, a type outside the list as its nearest item and a
    // size outside the spin box's range as its nearest end.
    void ParamSet();
    void ParamGet() override;
    void RegSave() override;

    std::string RegFile;
    int32_t PolyhdType = 0;
    int32_t PolyhdSize = 10;

    QComboBox* ComboBox1;  // polyhedron
    QSpinBox* SpinBox1;    // size
};

}  // namespace quorin
