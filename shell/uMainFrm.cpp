#include "uMainFrm.h"

#include "uGrid.h"

namespace quorin {

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("QUORIN7");
    CSInit(CS, SCTYPE_SPHERE, 33, 33);
}

}  // namespace quorin
