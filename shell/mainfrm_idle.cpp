// The idle pass and the pane redraws.
#include "uMainFrm.h"

#include <QCoreApplication>
#include <QScrollBar>

#include "uEditPane.h"
#include "uGrid.h"
#include "uMesh.h"
#include "uNum.h"
#include "uPreview3D.h"
#include "uScBase.h"
#include "uScPALVEN.h"
#include "uSettings.h"
#include "uTexture.h"

namespace quorin {

bool TMainFrm::IdleWorkPending() const { return isMesh || isTxPaint || isPanelPaint || isWhPaint != 0; }

void TMainFrm::OnIdleHandler() {
    if (isFirst || isRendering) return;
    isCanProc = true;
    // A drag's quick redraws change nothing the commands' states read; its
    // release does, and its pass refreshes them.
    const bool dragStep = isWhPaint == 1 && !isMesh && !isTxPaint && !isPanelPaint;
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
        Left.Viewport3D1->SwapMesh(Mesh1);
        ++MeshBuildCount;
    }
    if (isTxPaint) {
        isTxPaint = false;
        QImage material;
        TextureUpdate(material);
        Left.Viewport3D1->SetTexture(material);
    }
    if (isPanelPaint) {
        isPanelPaint = false;
        // The plane marks the view plane of the free-form page and carries
        // that view's own background picture.
        Plane1Visible = Settings.PalvenBackground && CrPage == pPALVEN && ScPage;
        if (Plane1Visible) {
            const TScPALVEN& page = *ScPALVEN;
            GLPlaneSet(Plane1, page.CModeIndex, page.isBitmap, page.ViewBackground());
        }
        Left.Viewport3D1->SetPlane(Plane1, Plane1Visible);
    }
    if (isWhPaint != 0) {
        switch (isWhPaint) {
            case 1:
                // The page asks for the part of the pane it changed; a page
                // that draws without asking is shown whole.
                Middle.Image1->RepaintAsked = false;
                if (EditPage) EditPage->MainDispMove(CS, Middle.Image1->Image);
                if (!Middle.Image1->RepaintAsked) Middle.Image1->update();
                NEXYZSet();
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
    if (!dragStep) ActionListUpdate();
    // A request made by this pass's own steps is served by the next one.
    if (IdleWorkPending()) IdleTimer.start();
}

void TMainFrm::Image1Update() {
    if (EditPage) {
        EditPage->MainDisp(CS, Middle.Image1->Image);
        EditPage->CrIJSet(CS.CPMaxI, CS.CPMaxJ);
    } else {
        // A page the program does not have shows an empty pane.
        Middle.Image1->Image.Bitmap = QImage();
    }
    Middle.Image1->update();
    Image2Update();
    ScrollBarUpdate();
}

void TMainFrm::Image2Update() {
    if (isPanel3Disp) {
        if (TEditBase* table = PageObjects(pBMP).Edit) table->MainDisp(CS, Third.Image2->Image);
        Third.Image2->update();
    }
    NEXYZSet();
}

void TMainFrm::ScrollBarSet() {
    for (QScrollBar* s : {Middle.ScrollBarW1, Middle.ScrollBarH1, Third.ScrollBarW2, Third.ScrollBarH2}) {
        s->setMaximum(100);
        s->setSingleStep(10);
    }
    ScrollBarUpdate();
}

void TMainFrm::ScrollBarUpdate() {
    isScrollBarChange = false;
    if (EditPage) {
        float x = 50, y = 50;
        EditPage->Scroll1Update(x, y);
        Middle.ScrollBarW1->setValue(int(Round(x)));
        Middle.ScrollBarH1->setValue(int(Round(y)));
    }
    TEditBase* table = PageObjects(pBMP).Edit;
    if (table && Settings.ThreePanesDisplay && isPanel3Disp) {
        float x = 0, y = 0;
        table->Scroll1Update(x, y);
        Third.ScrollBarW2->setValue(int(Round(x)));
        Third.ScrollBarH2->setValue(int(Round(y)));
    }
    isScrollBarChange = true;
}

}  // namespace quorin
