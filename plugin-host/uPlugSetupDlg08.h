// The parameter dialog of plug-in type 8 (polyhedra and prisms): the dialog
// of type 1 with the prisms in its list, the same keys "Type" and "Size".
#pragma once

#include "uPlugSetupDlg01.h"

namespace quorin {

class TPlugSetupDlg08 final : public TPlugSetupDlg01 {
    Q_OBJECT

public:
    explicit TPlugSetupDlg08(QWidget* Parent = nullptr);
};

}  // namespace quorin
