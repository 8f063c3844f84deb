// The current page, the tabs of each stitching type and the refresh of the
// page-dependent controls.
#include "uMainFrm.h"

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
#include "uScBRELLOWIN.h"
#include "uScBitmap.h"
#include "uScPALVEN.h"
#include "uScSKELD.h"
#include "uScTORVEL.h"
#include "uScVREN.h"
#include "uScVRENTorus.h"
#include "uSettings.h"
#include "uTexture.h"
#include "uTxDraw.h"

namespace quorin {

namespace {

// One edit page of the program: its kind, its page object and shape editor,
// and the stitching types whose tab row shows it. A page the program does not
// have yet has no objects: its tab shows its caption but cannot be chosen.
struct TPageEntry {
    TEPage Kind;
    TEditBase* (*Page)();
    TScBase* (*Shape)();       // none for the texture painter and the point table
    std::array<bool, 4> Tabs;  // sphere, torus, plane, cylinder
};

template <const auto& Object>
TEditBase* PageOf() {
    return Object.get();
}
template <const auto& Object>
TScBase* ShapeOf() {
    return Object.get();
}

// The pages in the order they are set up (DispSet) and initialised (EPageInit);
// a stitching type's tabs follow this order too. A page module adds its
// objects to its row. The point table's tab is made by ScTypeDisp when it has
// no third pane.
constexpr TPageEntry PageTable[] = {
    {pPALVEN, PageOf<ScPALVEN>, ShapeOf<ScPALVEN>, {true, true, true, true}},
    {pTORVEL, PageOf<ScTORVEL>, ShapeOf<ScTORVEL>, {true, true, false, true}},
    {pBRELLOWIN, PageOf<ScBRELLOWIN>, ShapeOf<ScBRELLOWIN>, {true, true, false, true}},
    {pVREN, PageOf<ScVREN>, ShapeOf<ScVREN>, {true, false, true, true}},
    {pVRENTorus, PageOf<ScVRENTorus>, ShapeOf<ScVRENTorus>, {false, true, false, false}},
    {pSKELD, PageOf<ScSKELD>, ShapeOf<ScSKELD>, {true, true, true, true}},
    {pBMP, PageOf<ScBitmap>, nullptr, {false, false, false, false}},
    {pDraw, PageOf<TxDraw>, nullptr, {true, true, true, true}},
};

const char* const ScTypeCaption[] = {"SculptType:SPHERE", "SculptType:TORUS", "SculptType:PLANE",
                                     "SculptType:CYLINDER"};

bool OneOf(TEPage Kind, std::initializer_list<TEPage> Kinds) {
    for (TEPage k : Kinds)
        if (k == Kind) return true;
    return false;
}

}  // namespace

TMainFrm::TPageObjects TMainFrm::PageObjects(TEPage Kind) {
    for (const TPageEntry& e : PageTable)
        if (e.Kind == Kind) return {e.Page ? e.Page() : nullptr, e.Shape ? e.Shape() : nullptr};
    return {};
}

TSPage TMainFrm::TabTable(TScType ScType) {
    TSPage tabs{pNone, pNone, pNone, pNone, pNone, pNone, pNone};
    size_t n = 0;
    for (const TPageEntry& e : PageTable)
        if (e.Tabs[ScType] && n < tabs.size()) tabs[n++] = e.Kind;
    return tabs;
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
    SPage = TabTable(TScType(type));
    Status.StatusbarLabel0->setText(QString::fromLatin1(ScTypeCaption[type]));
    Status.StatusbarLabel1->setText(QStringLiteral("Aspect Ratio:%1x%2").arg(CS.CPMaxI - 1).arg(CS.CPMaxJ - 1));
    if (!Settings.ThreePanesDisplay)
        for (int k = 0; k < 6; ++k)
            if (SPage[k] == pDraw) {
                SPage[k] = pBMP;
                SPage[k + 1] = pDraw;
                break;
            }
    Middle.TabControl1->setUpdatesEnabled(false);
    int tab = 0;
    for (TEPage kind : SPage) {
        if (kind == pNone) continue;
        Middle.TabControl1->setTabText(tab, QString::fromLatin1(EPageCaption[kind]));
        Middle.TabControl1->setTabVisible(tab, true);
        // A page that is not part of the program keeps its caption but cannot be chosen.
        Middle.TabControl1->setTabEnabled(tab, PageObjects(kind).Edit != nullptr);
        ++tab;
    }
    for (; tab < Middle.TabControl1->count(); ++tab) Middle.TabControl1->setTabVisible(tab, false);
    Middle.TabControl1->setUpdatesEnabled(true);
}

void TMainFrm::ScTypeShow() {
    ScTypeDisp();
    EPageInit();
    // The first tab's page is in every tab set; choosing it makes it current.
    Middle.TabControl1->setCurrentIndex(0);
}

void TMainFrm::TabControl1Change() {
    if (isFirst) return;
    const int tab = Middle.TabControl1->currentIndex();
    if (tab < 0 || tab >= int(SPage.size()) || SPage[tab] == pNone) return;
    CrPageSet(SPage[tab]);
    EPageDisp1(true);
    ScrollBarUpdate();
}

void TMainFrm::EPageInit() {
    for (const TPageEntry& e : PageTable)
        if (e.Shape) e.Shape()->Init(CS);
}

void TMainFrm::DispSet() {
    for (const TPageEntry& e : PageTable)
        if (e.Page) e.Page()->DispSet();
}

void TMainFrm::EPageCursorSet() {
    for (const TPageEntry& e : PageTable) {
        if (!e.Page) continue;
        TEditBase* page = e.Page();
        // The point table keeps the pane it was given at start-up.
        if (e.Kind != pBMP) page->FMXCursorImage = &Middle.Image1->Image;
        page->CursorSet(CursorArrow);
    }
}

void TMainFrm::EPageDisp1(bool SetPivot) {
    if (ScPage) {
        ScPage->Setup(CS);
        ScPage->RgSet(CS, SetPivot);
    }
    Image1Update();

    const bool sides =
        OneOf(CrPage, {pTORVEL, pBRELLOWIN, pSKELD, pVRENTorus}) || (CrPage == pVREN && CS.ScType != SCTYPE_PLANE);
    for (QToolButton* b : {Controller.spBtnGDn, Controller.spBtnGLk, Controller.spBtnGUp}) b->setVisible(sides);
    if (sides) GLDisp();

    const bool views = OneOf(CrPage, {pPALVEN, pVREN, pVRENTorus});
    for (int k = 0; k < int(Controller.SideBtn.size()); ++k) {
        Controller.SideBtn[k]->setVisible(views);
        Controller.SideBtnLight[k]->setVisible(views && ScPage && ScPage->CModeIndex == k);
    }

    const bool texture = CrPage == pDraw;
    for (QToolButton* b : Pens.SpBtnPen) b->setVisible(texture);
    Pens.spBtnErase->setVisible(texture);
    Pens.CBPenWidth->setVisible(texture);
    Middle.SBXY->setVisible(!texture);
    if (texture) TextureModeDisp();

    Middle.CBisSurface->setVisible(CrPage == pPALVEN);
    Middle.CBisDispPalvenLine->setVisible(CrPage == pPALVEN);

    const bool shapePage = !texture && CrPage != pBMP;
    for (QWidget* w : {static_cast<QWidget*>(Controller.LbEv), static_cast<QWidget*>(Controller.CbEv),
                       static_cast<QWidget*>(Middle.SBXY), static_cast<QWidget*>(Controller.LbRgMode),
                       static_cast<QWidget*>(Controller.CbRgMode)})
        w->setVisible(shapePage);
    const int rgMode = EditPage ? EditPage->RgMode : 0;
    if (shapePage) {
        const QSignalBlocker b(Controller.CbRgMode);
        Controller.CbRgMode->setCurrentIndex(rgMode);
    }
    Controller.SbRgModeUpdate->setVisible(rgMode != 0);

    CBLORSet();

    Controller.TcControllerPosition->setVisible(Settings.ControllerPosition && shapePage);
    if (!Controller.TcControllerPosition->isHidden()) {
        ControllerPositionEnabled();
        ControllerPositionValue();
    }

    PointTable.LayoutBitmapCtl->setVisible(CrPage == pBMP || Settings.ThreePanesDisplay);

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
    const QSignalBlocker b(Controller.CbEv);
    Controller.CbEv->setCurrentIndex(item);
}

void TMainFrm::GLDisp() {
    if (!ScPage) return;
    Controller.spBtnGLd->setVisible(ScPage->SideisDn());
    Controller.spBtnGLk->setText(QString::fromStdString(ScPage->SideCaption(CS)));
    Controller.spBtnGLk->update();
}

}  // namespace quorin
