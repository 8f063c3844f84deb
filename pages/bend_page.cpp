/*
 * Sets up the bend engine's two outlines and side views, and steps between the quarter sides.
 * SideStep moves only CrSide and the view; CrSides is derived from CrSide in Setup, and CrIJSet
 * marks whatever CrSides holds.
 */
#include "bend_page.h"

#include "settings.h"
#include "side_states.h"

namespace quorin {

bool TBendPage::Ready(const TCS& CS) const {
    // CrSides can still hold outlines of an earlier grid size until the next Setup, so each one is
    // checked against the current ring.
    if (CS.CPMaxI < 1 || CS.CPMaxI > CPGridMax || CS.CPMaxJ < 1 || CS.CPMaxJ > CPGridMax) return false;
    for (int k : CrSides)
        if (k < 0 || k >= Ring(CS)) return false;
    return true;
}

void TBendPage::SectionRange(const TCS& CS, int& First, int& Last) const {
    const int S = Sections(CS);
    First = 0;
    Last = S - 1;
    // A torus's last column repeats column 0, and a sphere's first and last rows are poles, so
    // neither is rebuilt.
    if (Layout.Transposed) {
        Last = S - 2;
    } else if (CS.ScType == SCTYPE_SPHERE) {
        First = 1;
        Last = S - 2;
    }
}

void TBendPage::Setup(TCS& CS) {
    TScBase::Setup(CS);
    bx = Settings.XYZViewScale[CMode.X];
    by = Settings.XYZViewScale[CMode.Y];
    const int R = Ring(CS);
    if (SideKeep(CrSide, Sides(CS), 0)) CModesSet(Sides(CS).Stride);
    // A plane uses its first and last columns. Otherwise the outlines are CrSide and the point
    // half a ring away, counted modulo R - 1 because the ring's last point repeats its first: with
    // R = 257, CrSide 64 gives 192.
    if (!Layout.Transposed && CS.ScType == SCTYPE_PLANE)
        CrSides = {0, R - 1};
    else if (R >= 2)
        CrSides = {CrSide, (CrSide + (R - 1) / 2) % (R - 1)};
    else
        CrSides = {0, 0};
}

void TBendPage::Init(TCS&) {
    CModeSet(Layout.InitView);
    CrSide = 0;
}

void TBendPage::CrIJSet(int MaxI, int MaxJ) {
    CrIAll(CrsI, crNone);
    CrIAll(CrsJ, crNone);
    TCrIs& Crs = Layout.Transposed ? CrsJ : CrsI;
    const int Max = Layout.Transposed ? MaxJ : MaxI;
    const TCrI mark[2] = {crSide0, crSide1};
    for (int o = 0; o < 2; ++o) {
        const int k = CrSides[o];
        if (k < 0 || k >= CPGridMax) continue;
        Crs[k] = mark[o];
        // The seam line repeats line 0.
        if (k == 0 && Max >= 1 && Max <= CPGridMax) Crs[Max - 1] = mark[o];
    }
}

void TBendPage::CModesSet(int q) {
    // Any other side keeps the current view.
    for (int k = 0; k < 4; ++k)
        if (CrSide == k * q) {
            CModeSet(Layout.SideViews[k]);
            return;
        }
}

void TBendPage::SideStep(TCS& CS, bool Up) {
    const TSideLines L = Sides(CS);
    SideKeep(CrSide, L, 0);
    if (Up)
        SideStepUp(CrSide, L);
    else
        SideStepDn(CrSide, L);
    CModesSet(L.Stride);
}

void TBendPage::SideDn(TCS& CS) { SideStep(CS, false); }
void TBendPage::SideUp(TCS& CS) { SideStep(CS, true); }
bool TBendPage::SideisDn() { return true; }
std::string TBendPage::SideCaption(TCS& CS) { return SideLabel(Sides(CS), CrSide); }

}  // namespace quorin
