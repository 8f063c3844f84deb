// The current page, the tabs of each stitching type and the refresh of the
// page-dependent controls.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "uEditPane.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uMainFrm.h"
#include "uScBitmap.h"
#include "uScPALVEN.h"
#include "uScTORVEL.h"
#include "uSettings.h"
#include "uTexture.h"

namespace quorin {

namespace {

// The order in which the page objects are set up and initialised.
constexpr TEPage ShapePages[] = {pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pVRENTorus, pSKELD};
constexpr TEPage AllPages[] = {pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pVRENTorus, pSKELD, pBMP, pDraw};

const char* const ScTypeCaption[] = {"SculptType:SPHERE", "SculptType:TORUS", "SculptType:PLANE",
                                     "SculptType:CYLINDER"};

bool OneOf(TEPage Kind, std::initializer_list<TEPage> Kinds) {
    for (TEPage k : Kinds)
        if (k == Kind) return true;
    return false;
}

}  // namespace

TMainFrm::TPageObjects TMainFrm::PageObjects(TEPage Kind) {
    switch (Kind) {
        case pPALVEN:
            return {ScPALVEN.get(), ScPALVEN.get()};
        case pTORVEL:
            return {ScTORVEL.get(), ScTORVEL.get()};
        case pBMP:
            return {ScBitmap.get(), nullptr};
        default:
            return {};
    }
}

void TMainFrm::CrPageSet(TEPage Kind) {
    CrPage = Kind;
    if (Kind > pBMP) return;
    const TPageObjects page = PageObjects(Kind);
    EditPage = page.Edit;
    ScPage = page.Shape;
}

void TMainFrm::ScTypeDisp() {
    const int type = CS.ScType <= SCTYPE_CYLINDER ? CS.ScType : SCTYPE_SPHERE;
    SPage = TabTables[type];
    StatusbarLabel0->setText(QString::fromLatin1(ScTypeCaption[type]));
    StatusbarLabel1->setText(QStringLiteral("Aspect Ratio:%1x%2").arg(CS.CPMaxI - 1).arg(CS.CPMaxJ - 1));
    if (!Settings.ThreePanesDisplay)
        for (int k = 0; k < 6; ++k)
            if (SPage[k] == pDraw) {
                SPage[k] = pBMP;
                SPage[k + 1] = pDraw;
                break;
            }
    TabControl1->setUpdatesEnabled(false);
    int tab = 0;
    for (TEPage kind : SPage) {
        if (kind == pNone) continue;
        TabControl1->setTabText(tab, QString::fromLatin1(EPageCaption[kind]));
        TabControl1->setTabVisible(tab, true);
        // A page that is not part of the program keeps its caption but cannot be chosen.
        TabControl1->setTabEnabled(tab, PageObjects(kind).Edit != nullptr);
        ++tab;
    }
    for (; tab < TabControl1->count(); ++tab) TabControl1->setTabVisible(tab, false);
    TabControl1->setUpdatesEnabled(true);
}

void TMainFrm::TabControl1Change() {
    if (isFirst) return;
    const int tab = TabControl1->currentIndex();
    if (tab < 0 || tab >= int(SPage.size()) || SPage[tab] == pNone) return;
    CrPageSet(SPage[tab]);
    EPageDisp1(true);
    ScrollBarUpdate();
}

void TMainFrm::EPageInit() {
    for (TEPage kind : ShapePages)
        if (TScBase* page = PageObjects(kind).Shape) page->Init(CS);
}

void TMainFrm::DispSet() {
    for (TEPage kind : AllPages)
        if (TEditBase* page = PageObjects(kind).Edit) page->DispSet();
}

void TMainFrm::EPageCursorSet() {
    for (TEPage kind : AllPages) {
        TEditBase* page = PageObjects(kind).Edit;
        if (!page) continue;
        // The point table keeps the pane it was given at start-up.
        if (kind != pBMP) page->FMXCursorImage = &Image1->Image;
        page->CursorSet(CursorArrow);
    }
}

void TMainFrm::UpdateAll() {
    CSBackup(CS);
    UBufSet(UBuf, CS);
    isMesh = true;
    EPageDisp1(true);
}

void TMainFrm::EPageDisp1(bool SetPivot) {
    if (ScPage) {
        ScPage->Setup(CS);
        ScPage->RgSet(CS, SetPivot);
    }
    Image1Update();

    const bool sides =
        OneOf(CrPage, {pTORVEL, pBRELLOWIN, pSKELD, pVRENTorus}) || (CrPage == pVREN && CS.ScType != SCTYPE_PLANE);
    for (QToolButton* b : {spBtnGDn, spBtnGLk, spBtnGUp}) b->setVisible(sides);
    if (sides) GLDisp();

    const bool views = OneOf(CrPage, {pPALVEN, pVREN, pVRENTorus});
    for (int k = 0; k < int(SideBtn.size()); ++k) {
        SideBtn[k]->setVisible(views);
        SideBtnLight[k]->setVisible(views && ScPage && ScPage->CModeIndex == k);
    }

    const bool texture = CrPage == pDraw;
    for (QToolButton* b : SpBtnPen) b->setVisible(texture);
    spBtnErase->setVisible(texture);
    CBPenWidth->setVisible(texture);
    SBXY->setVisible(!texture);
    if (texture) TextureModeDisp();

    CBisSurface->setVisible(CrPage == pPALVEN);
    CBisDispPalvenLine->setVisible(CrPage == pPALVEN);

    const bool shapePage = !texture && CrPage != pBMP;
    for (QWidget* w : {static_cast<QWidget*>(LbEv), static_cast<QWidget*>(CbEv), static_cast<QWidget*>(SBXY),
                       static_cast<QWidget*>(LbRgMode), static_cast<QWidget*>(CbRgMode)})
        w->setVisible(shapePage);
    const int rgMode = EditPage ? EditPage->RgMode : 0;
    if (shapePage) {
        const QSignalBlocker b(CbRgMode);
        CbRgMode->setCurrentIndex(rgMode);
    }
    SbRgModeUpdate->setVisible(rgMode != 0);

    CBLORSet();

    TcControllerPosition->setVisible(Settings.ControllerPosition && shapePage);
    if (!TcControllerPosition->isHidden()) {
        ControllerPositionEnabled();
        ControllerPositionValue();
    }

    LayoutBitmapCtl->setVisible(CrPage == pBMP || Settings.ThreePanesDisplay);

    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
    isPanelPaint = true;
}

void TMainFrm::SelectAllNone(bool Select) {
    if (!ScPage) return;
    SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, Select);
    CSBackup(CS);
    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
    CSGetCount(CS);
    UBufSet(UBuf, CS);
    ScPage->RgSet(CS, true);
    Image1Update();
}

void TMainFrm::CBLORSet() {
    const int item = Settings.EditLevel == 1 ? 0 : Settings.EditLevel == 2 ? 1 : Settings.EditLevel == 4 ? 2 : -1;
    if (item < 0) return;
    const QSignalBlocker b(CbEv);
    CbEv->setCurrentIndex(item);
}

void TMainFrm::GLDisp() {
    if (!ScPage) return;
    spBtnGLd->setVisible(ScPage->SideisDn());
    spBtnGLk->setText(QString::fromStdString(ScPage->SideCaption(CS)));
    spBtnGLk->update();
}

}  // namespace quorin
