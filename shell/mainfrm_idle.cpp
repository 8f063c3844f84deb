// The idle pass and the pane redraws.
#include <QCoreApplication>
#include <QScrollBar>

#include "uEditPane.h"
#include "uGrid.h"
#include "uMainFrm.h"
#include "uMesh.h"
#include "uPreview3D.h"
#include "uTexture.h"

namespace quorin {

bool TMainFrm::IdleWorkPending() const { return isMesh || isTxPaint || isPanelPaint || isWhPaint != 0; }

void TMainFrm::OnIdleHandler() {
    if (isFirst || isRendering) return;
    isCanProc = true;
    // The guard comes off however the pass ends.
    struct TRenderingGuard {
        bool& Flag;
        ~TRenderingGuard() { Flag = false; }
    } guard{isRendering};
    if (isMesh || isTxPaint || isWhPaint != 0) {
        isRendering = true;
        // Input queued behind this pass is taken in first, so it is served by
        // this one rebuild rather than the next.
        QCoreApplication::processEvents();
    }
    if (isMesh) {
        isMesh = false;
        CSToMesh(CS, Mesh1);
        Viewport3D1->SwapMesh(Mesh1);
        ++MeshBuildCount;
    }
    if (isTxPaint) {
        isTxPaint = false;
        QImage material;
        TextureUpdate(material);
        Viewport3D1->SetTexture(material);
    }
    if (isPanelPaint) {
        isPanelPaint = false;
        // The plane marks the free-form page's view; no page shows it yet.
        Plane1Visible = false;
        Viewport3D1->SetPlane(Plane1, Plane1Visible);
    }
    if (isWhPaint != 0) {
        switch (isWhPaint) {
            case 1:
                break;
            case 3:
                UpdateAll();
                break;
            case 2:
                Image1Update();
                break;
            default:
                Image2Update();
        }
        ScrollBarUpdate();
        isWhPaint = 0;
    }
    isRendering = false;
    // A request made by this pass's own steps is served by the next one.
    if (IdleWorkPending()) IdleTimer.start();
}

void TMainFrm::Image1Update() {
    Image1->update();
    Image2Update();
    ScrollBarUpdate();
}

void TMainFrm::Image2Update() {
    if (isPanel3Disp) Image2->update();
}

void TMainFrm::ScrollBarSet() {
    for (QScrollBar* s : {ScrollBarW1, ScrollBarH1, ScrollBarW2, ScrollBarH2}) {
        s->setMaximum(100);
        s->setSingleStep(10);
    }
    ScrollBarUpdate();
}

void TMainFrm::ScrollBarUpdate() {
    isScrollBarChange = false;
    isScrollBarChange = true;
}

}  // namespace quorin
