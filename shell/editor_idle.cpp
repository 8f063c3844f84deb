// The idle pass and the pane redraws.
#include "editor.h"

#include <QCoreApplication>
#include <QScrollBar>

#include "edit_pane.h"
#include "grid.h"
#include "preview_3d.h"
#include "preview_mesh.h"
#include "rounding.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uMainFrm.h"
#include "uScBase.h"
#include "uScPALVEN.h"

namespace quorin {

bool TEditor::IdleWorkPending() const { return isMesh || isTxPaint || isPanelPaint || isWhPaint != rdNone; }

void TEditor::OnIdleHandler() {
    if (isFirst || isRendering) return;
    isCanProc = true;
    // A drag's quick redraws change nothing the commands' states read; its
    // release does, and its pass refreshes them.
    const bool dragStep = isWhPaint == rdDrag && !isMesh && !isTxPaint && !isPanelPaint;
    // The guard comes off however the pass ends.
    struct TRenderingGuard {
        bool& Flag;
        ~TRenderingGuard() { Flag = false; }
    } guard{isRendering};
    if (isMesh || isTxPaint || isWhPaint != rdNone) {
        isRendering = true;
        // Input queued behind this pass is taken in first, so it is served by
        // this one rebuild rather than the next.
        QCoreApplication::processEvents();
    }
    if (isMesh) {
        isMesh = false;
        CSToMesh(CS, Mesh1);
        Frm.Left.Viewport3D1->SwapMesh(Mesh1);
        ++MeshBuildCount;
    }
    if (isTxPaint) {
        isTxPaint = false;
        QImage material;
        TextureUpdate(material);
        TPreview3D& preview = *Frm.Left.Viewport3D1;
        preview.SetTexture(material,
                           preview.View() ? TxPreviewChangedRect(preview.Texture(), material) : material.rect());
    }
    if (isPanelPaint) {
        isPanelPaint = false;
        // The plane marks the view plane of the free-form page and carries
        // that view's own background picture.
        Plane1Visible = Settings.PalvenBackground && CrPageKind().ReferencePlane && ScPage;
        if (Plane1Visible) {
            const TScPALVEN& page = *ScPALVEN;
            GLPlaneSet(Plane1, page.CModeIndex, page.isBitmap, page.ViewBackground());
        }
        Frm.Left.Viewport3D1->SetPlane(Plane1, Plane1Visible);
    }
    if (isWhPaint != rdNone) {
        switch (isWhPaint) {
            case rdDrag:
                // The page asks for the part of the pane it changed; a page
                // that draws without asking is shown whole.
                Frm.Middle.Image1->RepaintAsked = false;
                if (EditPage) EditPage->MainDispMove(CS, Frm.Middle.Image1->Image);
                if (!Frm.Middle.Image1->RepaintAsked) Frm.Middle.Image1->update();
                Frm.NEXYZSet();
                break;
            case rdAfterEdit:
                UpdateAll();
                break;
            case rdFull:
                Image1Update();
                break;
            case rdNone:
                break;
        }
        ScrollBarUpdate();
        isWhPaint = rdNone;
    }
    isRendering = false;
    if (!dragStep) ActionListUpdate();
    // A request made by this pass's own steps is served by the next one.
    if (IdleWorkPending()) Frm.IdleTimer.start();
}

void TEditor::Image1Update() {
    if (EditPage) {
        EditPage->MainDisp(CS, Frm.Middle.Image1->Image);
        EditPage->CrIJSet(CS.CPMaxI, CS.CPMaxJ);
    } else {
        // A page the program does not have shows an empty pane.
        Frm.Middle.Image1->Image.Bitmap = QImage();
    }
    Frm.Middle.Image1->update();
    Image2Update();
    ScrollBarUpdate();
}

void TEditor::Image2Update() {
    if (Frm.isPanel3Disp) {
        if (TEditBase* table = PointTablePage()) table->MainDisp(CS, Frm.Third.Image2->Image);
        Frm.Third.Image2->update();
    }
    Frm.NEXYZSet();
}

void TEditor::ScrollBarSet() {
    for (QScrollBar* s :
         {Frm.Middle.ScrollBarW1, Frm.Middle.ScrollBarH1, Frm.Third.ScrollBarW2, Frm.Third.ScrollBarH2}) {
        s->setMaximum(100);
        s->setSingleStep(10);
    }
    ScrollBarUpdate();
}

void TEditor::ScrollBarUpdate() {
    isScrollBarChange = false;
    if (EditPage) {
        float x = 50, y = 50;
        EditPage->Scroll1Update(x, y);
        Frm.Middle.ScrollBarW1->setValue(int(Round(x)));
        Frm.Middle.ScrollBarH1->setValue(int(Round(y)));
    }
    TEditBase* table = PointTablePage();
    if (table && Settings.ThreePanesDisplay && Frm.isPanel3Disp) {
        float x = 0, y = 0;
        table->Scroll1Update(x, y);
        Frm.Third.ScrollBarW2->setValue(int(Round(x)));
        Frm.Third.ScrollBarH2->setValue(int(Round(y)));
    }
    isScrollBarChange = true;
}

}  // namespace quorin
