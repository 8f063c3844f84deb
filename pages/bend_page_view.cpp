/*
 * Mouse hit tests and drawing for the outline points of the bend page. The pick functions walk the
 * outline points of PickSections through ForOutlines. For each point they compare its CP position,
 * in pixels, with the pointer square or a rectangle, and read or set its SP selection flag.
 * D2DCtrlDisp draws rungs between the two outlines, the outlines through every Lv-th section, and
 * a marker for each outline point.
 */
#include "bend_page.h"

#include <QLineF>
#include <vector>

#include "inbetween.h"
#include "pick_square.h"
#include "point_flags.h"
#include "settings.h"

namespace quorin {

namespace {

// One colour per outline, indexed like CrSides.
constexpr TAlphaColor OutlineColor[2] = {0xFF990000, 0xFF000099};

}  // namespace

bool TBendPage::CheckMode(TCS& CS, float x, float y) {
    if (!Ready(CS)) return false;
    const int t = Settings.PointerSize;
    bool hit = false;
    // A true from the lambda stops ForOutlines, so hit reports the first hit rather than the last
    // point's result.
    ForOutlines(PickSections(CS), [&](int i, int j) { return hit = PickSquare(D3ToI2(CS.CP[i][j]), x, y, t); });
    return hit;
}

bool TBendPage::_CheckOne(TCS& CS, bool ss, float x, float y, bool& b) {
    if (!Ready(CS)) return false;
    const int t = Settings.PointerSize;
    int hi = -1, hj = -1;
    ForOutlines(PickSections(CS), [&](int i, int j) {
        if (!PickSquare(D3ToI2(CS.CP[i][j]), x, y, t)) return false;
        hi = i;
        hj = j;
        return true;
    });
    if (hi < 0) return false;
    // With ss the hit point's selection is toggled; without it all of SP is cleared and only the
    // hit point is selected, and b returns the new state.
    if (ss) {
        b = !CS.SP[hi][hj];
    } else {
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        b = true;
    }
    CS.SP[hi][hj] = b;
    return true;
}

bool TBendPage::_CheckM0(TCS& CS, float x0, float y0, float x1, float y1) {
    if (!Ready(CS)) return false;
    bool r = false;
    ForOutlines(PickSections(CS),
                [&](int i, int j) { return r = !CS.SP[i][j] && PickInRect(D3ToI2(CS.CP[i][j]), x0, y0, x1, y1); });
    return r;
}

void TBendPage::_CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) {
    if (!Ready(CS)) return;
    ForOutlines(PickSections(CS), [&](int i, int j) {
        // Points outside the rectangle keep their selection.
        if (PickInRect(D3ToI2(CS.CP[i][j]), x0, y0, x1, y1)) CS.SP[i][j] = b;
        return false;
    });
}

// Rungs across the editable sections, the two outlines through their
// editable points, and a marker for every outline point.
void TBendPage::D2DCtrlDisp(TCS& CS, TCanvas& Canvas) {
    if (!Ready(CS)) return;
    const int S = Sections(CS), Lv = LvIJGet(Settings.EditLevel, S);
    const int kind = Layout.Transposed ? 0 : 1;
    const int k0 = CrSides[0], k1 = CrSides[1];
    auto pane = [&](int s, int k) { return D3ToF2(At(CS.CP, s, k)); };

    int first, last;
    SectionRange(CS, first, last);
    // Rungs start at the first multiple of Lv at or after first, e.g. first = 3 and Lv = 2 give
    // section 4; under Transposed the last multiple at or below S-1 gets no rung, otherwise rungs
    // end at the last multiple not after last.
    const int mLast = Layout.Transposed ? (S - 1) / Lv - 1 : last / Lv;
    for (int m = (first + Lv - 1) / Lv; m <= mLast; ++m) {
        const int s = m * Lv;
        Canvas.DrawLine(pane(s, k0), pane(s, k1), TStroke{CPPenColor(s, S, kind), 1, false}, 1);
    }

    for (int o = 0; o < 2; ++o) {
        std::vector<int> at;
        // E.g. S = 10 and Lv = 4 give sections 0, 4 and 8, with 9 added under Transposed.
        for (int m = 0; m <= (S - 1) / Lv; ++m) at.push_back(m * Lv);
        // The closed outline of a torus ends at the seam, which repeats its start.
        if (Layout.Transposed && at.back() != S - 1) at.push_back(S - 1);
        std::vector<QLineF> lines;
        for (size_t n = 1; n < at.size(); ++n) lines.emplace_back(pane(at[n - 1], CrSides[o]), pane(at[n], CrSides[o]));
        Canvas.DrawLines(lines, TStroke{OutlineColor[o], 1, false}, 1);
    }

    for (int k : CrSides)
        for (int s = 0; s < PickSections(CS); ++s) {
            const int i = I(s, k), j = J(s, k);
            D2DCPDraw(Canvas, CPPenColor(s, S, kind), CS.RP[i][j], CS.SP[i][j], CS.GP[i][j], D3ToF2(CS.CP[i][j]),
                      s % 2 == 0);
        }
}

}  // namespace quorin
