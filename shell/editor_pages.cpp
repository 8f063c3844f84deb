// The current page, the tabs of each stitching type and the refresh of the
// page-dependent controls.
#include "editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "edit_pane.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uMainFrm.h"
#include "uScBRELLOWIN.h"
#include "uScBitmap.h"
#include "uScPALVEN.h"
#include "uScSKELD.h"
#include "uScTORVEL.h"
#include "uScVREN.h"
#include "uScVRENTorus.h"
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
    TPageKind Does;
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
    {pPALVEN,
     PageOf<ScPALVEN>,
     ShapeOf<ScPALVEN>,
     {true, true, true, true},
     {.ViewPlanes = true, .PalvenBoxes = true, .EditLines = true, .Tools = true, .ReferencePlane = true}},
    {pTORVEL,
     PageOf<ScTORVEL>,
     ShapeOf<ScTORVEL>,
     {true, true, false, true},
     {.SidesMenu = true, .SideStep = true, .RowSections = true}},
    {pBRELLOWIN,
     PageOf<ScBRELLOWIN>,
     ShapeOf<ScBRELLOWIN>,
     {true, true, false, true},
     {.SidesMenu = true, .SideStep = true, .Symmetry = true}},
    {pVREN,
     PageOf<ScVREN>,
     ShapeOf<ScVREN>,
     {true, false, true, true},
     {.SideStep = true,
      .Section = true,
      .SectionTypes = true,
      .NoneOnPlane = true,
      .ViewPlanes = true,
      .SameWidth = true}},
    {pVRENTorus,
     PageOf<ScVRENTorus>,
     ShapeOf<ScVRENTorus>,
     {false, true, false, false},
     {.SideStep = true,
      .Section = true,
      .SectionTypes = true,
      .ViewPlanes = true,
      .SameWidth = true,
      .Symmetry = true}},
    {pSKELD,
     PageOf<ScSKELD>,
     ShapeOf<ScSKELD>,
     {true, true, true, true},
     {.SidesMenu = true, .SideStep = true, .Symmetry = true, .GridFixed = true}},
    {pBMP, PageOf<ScBitmap>, nullptr, {false, false, false, false}, {.PointTable = true}},
    {pDraw, PageOf<TxDraw>, nullptr, {true, true, true, true}, {.Texture = true}},
};

const char* const ScTypeCaption[] = {"SculptType:SPHERE", "SculptType:TORUS", "SculptType:PLANE",
                                     "SculptType:CYLINDER"};

const TPageEntry* RowOf(TEPage Kind) {
    for (const TPageEntry& e : PageTable)
        if (e.Kind == Kind) return &e;
    return nullptr;
}

}  // namespace

TPageObjects PageObjects(TEPage Kind) {
    const TPageEntry* e = RowOf(Kind);
    if (!e) return {};
    return {e->Page ? e->Page() : nullptr, e->Shape ? e->Shape() : nullptr};
}

TEditBase* PointTablePage() {
    for (const TPageEntry& e : PageTable)
        if (e.Does.PointTable) return e.Page ? e.Page() : nullptr;
    return nullptr;
}

const TPageKind& PageKindOf(TEPage Kind) {
    static constexpr TPageKind None{};
    const TPageEntry* e = RowOf(Kind);
    return e ? e->Does : None;
}

TSPage TabTable(TScType ScType) {
    TSPage tabs{pNone, pNone, pNone, pNone, pNone, pNone, pNone};
    size_t n = 0;
    for (const TPageEntry& e : PageTable)
        if (e.Tabs[ScType] && n < tabs.size()) tabs[n++] = e.Kind;
    return tabs;
}

void TEditor::CrPageSet(TEPage Kind) {
    CrPage = Kind;
    // A kind without a row keeps the objects of the page before.
    if (!RowOf(Kind)) return;
    const TPageObjects page = PageObjects(Kind);
    EditPage = page.Edit;
    ScPage = page.Shape;
}

void TEditor::ScTypeDisp() {
    const int type = CS.ScType <= SCTYPE_CYLINDER ? CS.ScType : SCTYPE_SPHERE;
    SPage = TabTable(TScType(type));
    Frm.Status.StatusbarLabel0->setText(QString::fromLatin1(ScTypeCaption[type]));
    Frm.Status.StatusbarLabel1->setText(QStringLiteral("Aspect Ratio:%1x%2").arg(CS.CPMaxI - 1).arg(CS.CPMaxJ - 1));
    if (!Settings.ThreePanesDisplay)
        for (int k = 0; k < 6; ++k)
            if (SPage[k] == pDraw) {
                SPage[k] = pBMP;
                SPage[k + 1] = pDraw;
                break;
            }
    QTabBar& tabs = *Frm.Middle.TabControl1;
    tabs.setUpdatesEnabled(false);
    const int used = int(std::ranges::count_if(SPage, [](TEPage kind) { return kind != pNone; }));
    // The bar holds exactly the used tabs, always the first ones: Qt scrolls
    // its tabs and enables its arrows by the place of the last tab, which a
    // hidden tab does not have. When the current tab goes, the last one left
    // becomes current, as it did when the tabs were hidden.
    if (tabs.currentIndex() >= used) tabs.setCurrentIndex(used - 1);
    while (tabs.count() > used) tabs.removeTab(tabs.count() - 1);
    while (tabs.count() < used) tabs.addTab(QString());
    int tab = 0;
    for (TEPage kind : SPage) {
        if (kind == pNone) continue;
        tabs.setTabText(tab, QString::fromLatin1(EPageCaption[kind]));
        // A page that is not part of the program keeps its caption but cannot be chosen.
        tabs.setTabEnabled(tab, PageObjects(kind).Edit != nullptr);
        ++tab;
    }
    tabs.setUpdatesEnabled(true);
}

void TEditor::ScTypeShow() {
    ScTypeDisp();
    EPageInit();
    // The first tab's page is in every tab set; choosing it makes it current.
    Frm.Middle.TabControl1->setCurrentIndex(0);
}

void TEditor::TabControl1Change() {
    if (isFirst) return;
    const int tab = Frm.Middle.TabControl1->currentIndex();
    if (tab < 0 || tab >= int(SPage.size()) || SPage[tab] == pNone) return;
    const TEPage from = CrPage;
    CrPageSet(SPage[tab]);
    PanePictureSwap(from, CrPage);
    EPageDisp1(true);
    ScrollBarUpdate();
}

void TEditor::PanePictureSwap(TEPage From, TEPage To) {
    if (From == To) return;
    QImage& pane = Frm.Middle.Image1->Image.Bitmap;
    // Shared, not copied: the next drawing into the pane copies it first.
    QImage left = pane;
    if (LeftPage == To && !LeftPicture.isNull() && LeftPicture.size() == pane.size() &&
        LeftPicture.format() == pane.format())
        pane = std::move(LeftPicture);
    LeftPage = From;
    LeftPicture = std::move(left);
}

void TEditor::EPageInit() {
    for (const TPageEntry& e : PageTable)
        if (e.Shape) e.Shape()->Init(CS);
}

void TEditor::DispSet() {
    for (const TPageEntry& e : PageTable)
        if (e.Page) e.Page()->DispSet();
}

void TEditor::EPageCursorSet() {
    for (const TPageEntry& e : PageTable) {
        if (!e.Page) continue;
        TEditBase* page = e.Page();
        // The point table keeps the pane it was given at start-up.
        if (!e.Does.PointTable) page->FMXCursorImage = &Frm.Middle.Image1->Image;
        page->CursorSet(CursorArrow);
    }
}

void TEditor::EPageDisp1(bool SetPivot) {
    if (ScPage) {
        ScPage->Setup(CS);
        ScPage->RgSet(CS, SetPivot);
    }
    Image1Update();

    const TPageKind& kind = CrPageKind();
    const bool sides = kind.SideStep && !(kind.NoneOnPlane && CS.ScType == SCTYPE_PLANE);
    for (QToolButton* b : {Frm.Controller.spBtnGDn, Frm.Controller.spBtnGLk, Frm.Controller.spBtnGUp})
        b->setVisible(sides);
    if (sides) GLDisp();

    const bool views = kind.ViewPlanes;
    for (int k = 0; k < int(Frm.Controller.SideBtn.size()); ++k) {
        Frm.Controller.SideBtn[k]->setVisible(views);
        Frm.Controller.SideBtnLight[k]->setVisible(views && ScPage && ScPage->CModeIndex == k);
    }

    const bool texture = kind.Texture;
    for (QToolButton* b : Frm.Pens.SpBtnPen) b->setVisible(texture);
    Frm.Pens.spBtnErase->setVisible(texture);
    Frm.Pens.CBPenWidth->setVisible(texture);
    Frm.Middle.SBXY->setVisible(!texture);
    if (texture) Frm.TextureModeDisp();

    Frm.Middle.CBisSurface->setVisible(kind.PalvenBoxes);
    Frm.Middle.CBisDispPalvenLine->setVisible(kind.PalvenBoxes);

    const bool shapePage = kind.ShapePage();
    for (QWidget* w : {static_cast<QWidget*>(Frm.Controller.LbEv), static_cast<QWidget*>(Frm.Controller.CbEv),
                       static_cast<QWidget*>(Frm.Middle.SBXY), static_cast<QWidget*>(Frm.Controller.LbRgMode),
                       static_cast<QWidget*>(Frm.Controller.CbRgMode)})
        w->setVisible(shapePage);
    const int rgMode = EditPage ? EditPage->RgMode : 0;
    if (shapePage) {
        const QSignalBlocker b(Frm.Controller.CbRgMode);
        Frm.Controller.CbRgMode->setCurrentIndex(rgMode);
    }
    Frm.Controller.SbRgModeUpdate->setVisible(rgMode != 0);

    CBLORSet();

    Frm.Controller.TcControllerPosition->setVisible(Settings.ControllerPosition && shapePage);
    if (!Frm.Controller.TcControllerPosition->isHidden()) {
        Frm.ControllerPositionEnabled();
        Frm.ControllerPositionValue();
    }

    Frm.PointTable.LayoutBitmapCtl->setVisible(kind.PointTable || Settings.ThreePanesDisplay);

    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
    isPanelPaint = true;
}

void TEditor::SelectAllNone(bool Select) {
    if (!ScPage) return;
    SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, Select);
    SelectionChanged();
}

void TEditor::CBLORSet() {
    const int item = Settings.EditLevel == 1 ? 0 : Settings.EditLevel == 2 ? 1 : Settings.EditLevel == 4 ? 2 : -1;
    if (item < 0) return;
    const QSignalBlocker b(Frm.Controller.CbEv);
    Frm.Controller.CbEv->setCurrentIndex(item);
}

void TEditor::GLDisp() {
    if (!ScPage) return;
    Frm.Controller.spBtnGLd->setVisible(ScPage->SideisDn());
    Frm.Controller.spBtnGLk->setText(QString::fromStdString(ScPage->SideCaption(CS)));
    Frm.Controller.spBtnGLk->update();
}

}  // namespace quorin
