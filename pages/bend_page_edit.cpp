/*
 * Edit commands of the bend page that move the two outline points of each section, the ring
 * indices CrSides[0] and CrSides[1], in the current point array CP. The smoothing, magnet and
 * same-width commands check Ready and end with CSEditAfter. The range transforms RgTrans0 and
 * RgTrans1 recompute each selected outline point from its DP position. Under the box range,
 * MouseDrag refreshes CP from DP before the base class handles the drag.
 */
#include "bend_page.h"

#include <algorithm>

#include "point_flags.h"
#include "point_put.h"
#include "shape_ops.h"
#include "uScDORMIS.h"

namespace quorin {

namespace {

// The sections of the rebuilt range with both outline points selected: how
// many, and their widths summed.
template <typename F>
void FullySelected(const TBendPage& Page, const TCS& CS, F f) {
    // Visits each section from SectionRange, in order, whose two outline points are both selected
    // in SP; it counts nothing itself, and callers count and sum inside f.
    int first, last;
    Page.SectionRange(CS, first, last);
    const int k0 = Page.CrSides[0], k1 = Page.CrSides[1];
    for (int s = first; s <= last; ++s)
        if (Page.At(CS.SP, s, k0) && Page.At(CS.SP, s, k1)) f(s);
}

}  // namespace

bool TBendPage::EditSmooth(TCS& CS, int FIRType) {
    if (!Ready(CS)) return false;
    CSBackup(CS);
    // After the backup and CSFIR, every ring point other than the two outline points is given its
    // DP value, so of CP only the outline points can end up differing from DP.
    CSFIR(CS, FIRType);
    for (int s = 0; s < Sections(CS); ++s)
        for (int k = 0; k < Ring(CS); ++k)
            if (k != CrSides[0] && k != CrSides[1]) At(CS.CP, s, k) = At(CS.DP, s, k);
    CSEditAfter(CS, true);
    return true;
}

bool TBendPage::EditMagnet(TCS& CS) {
    if (!Ready(CS)) return false;
    // Each selected outline point moves onto the 2D pivot, and D2ToD3 takes the rest from the
    // point's DP; returning false lets ForOutlines visit every point.
    const TDbl2D pivot = CS.R0.rp;
    ForOutlines(Sections(CS), [&](int i, int j) {
        if (CS.SP[i][j]) CPPut(CS, i, j, D2ToD3(pivot, CS.DP[i][j]));
        return false;
    });
    CSEditAfter(CS, true);
    return true;
}

// True only with at least two fully selected sections and a positive RGet total, which also keeps
// EditSameWidth from dividing by zero.
bool TBendPage::EditSameWidthCan(TCS& CS) {
    if (!Ready(CS)) return false;
    int n = 0;
    double sum = 0;
    FullySelected(*this, CS, [&](int s) {
        ++n;
        sum += RGet(At(CS.CP, s, CrSides[0]), At(CS.CP, s, CrSides[1]));
    });
    return sum > 0 && n > 1;
}

bool TBendPage::EditSameWidth(TCS& CS) {
    if (!EditSameWidthCan(CS)) return false;
    int n = 0;
    double sum = 0;
    FullySelected(*this, CS, [&](int s) {
        ++n;
        sum += RGet(At(CS.CP, s, CrSides[0]), At(CS.CP, s, CrSides[1]));
    });
    // w is the mean RGet of the fully selected sections; e.g. values 2 and 4 give w = 3.
    const double w = sum / n;
    FullySelected(*this, CS, [&](int s) {
        const TDbl3D a = At(CS.CP, s, CrSides[0]), b = At(CS.CP, s, CrSides[1]);
        const double r = RGet(a, b);
        // A section with a zero or NaN RGet is left alone, since its points cannot be scaled about
        // m.
        if (!(r > 0)) return;
        TDbl3D m;
        CGet(a, b, m);
        // Both outline points are scaled about their centre m by w/r, e.g. r = 2 and w = 3 put
        // each point 1.5 times as far from m; a and b are copies, so r and m stay those of the
        // unedited section.
        for (int k : CrSides) {
            const TDbl3D& p = At(CS.CP, s, k);
            CPPut(CS, I(s, k), J(s, k),
                  {(p[0] - m[0]) / r * w + m[0], (p[1] - m[1]) / r * w + m[1], (p[2] - m[2]) / r * w + m[2]});
        }
    });
    CSEditAfter(CS, true);
    return true;
}

// The transform from FTrans is returned even when the page is not Ready; each selected point is
// recomputed from DP, so a repeated call replaces the last result instead of adding to it.
TATrans TBendPage::RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) {
    TATrans a = FTrans(CS, d0, d1, isGrid);
    if (!Ready(CS)) return a;
    ForOutlines(PickSections(CS), [&](int i, int j) {
        if (CS.SP[i][j]) {
            TDbl2D q = D3ToD2(CS.DP[i][j]);
            RTrans(a, q, q);
            CPPut(CS, i, j, D2ToD3(q, CS.DP[i][j]));
        }
        return false;
    });
    return a;
}

void TBendPage::RgTrans1(TCS& CS, TBTrans BTrans) {
    if (!Ready(CS)) return;
    ForOutlines(PickSections(CS), [&](int i, int j) {
        // BTrans maps each selected point's 2D DP position straight from the ranges R0 and R1.
        if (CS.SP[i][j]) CPPut(CS, i, j, D2ToD3(BTrans(CS.R0, CS.R1, D3ToD2(CS.DP[i][j])), CS.DP[i][j]));
        return false;
    });
}

bool TBendPage::MouseDrag(TCS& CS, TEditImage& Image, bool ss, float X, float Y) {
    // Only the box range takes the pre-edit copy at the press.
    if (RgMode == 0 && RangeMode != RgPivot && CS.CPMaxI >= 1 && CS.CPMaxI <= CPGridMax && CS.CPMaxJ >= 1 &&
        CS.CPMaxJ <= CPGridMax)
        for (int i = 0; i < CS.CPMaxI; ++i) std::copy_n(&CS.DP[i][0], CS.CPMaxJ, &CS.CP[i][0]);
    return TScBase::MouseDrag(CS, Image, ss, X, Y);
}

}  // namespace quorin
