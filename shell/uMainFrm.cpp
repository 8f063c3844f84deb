#include "uMainFrm.h"

#include "uGrid.h"
#include "uMesh.h"
#include "uPreview3D.h"
#include "uSettings.h"

namespace quorin {

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("QUORIN7");
    resize(1024, 660);
    CSInit(CS, SCTYPE_SPHERE, 33, 33);

    Viewport3D1 = new TPreview3D(this);
    setCentralWidget(Viewport3D1);
    TMesh mesh;
    CSToMesh(CS, mesh);
    Viewport3D1->SetMesh(mesh);
    Viewport3D1->SetCube(Settings.CubeOfPreview, {2 * Settings.XYZScale[0], 2 * Settings.XYZScale[2],
                                                  2 * Settings.XYZScale[1]});
}

}  // namespace quorin
