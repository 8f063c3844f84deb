/*
 * Pointer hit tests, rectangle selection and drawing for the ring at row CrSide. ForRing supplies
 * each column's screen point, and each hit is a square of Settings.PointerSize around it.
 * Selection lives in CS.SP[i][CrSide]. _CheckM0 reports whether a rectangle would add anything,
 * and _CheckM1 then sets or clears every column inside it.
 */
#include "uScSKELD.h"

#include <QLineF>
#include <vector>

#include "inbetween.h"
#include "pick_square.h"
#include "point_flags.h"
#include "settings.h"

namespace quorin {

bool TScSKELD::CheckMode(TCS& CS, float x, float y) {
    const int t = Settings.PointerSize;
    bool hit = false;
    // Once a hit is found, the || skips PickSquare for the remaining columns.
    ForRing(CS, [&](int, const QPoint& p) { hit = hit || PickSquare(p, x, y, t); });
    return hit;
}

bool TScSKELD::_CheckOne(TCS& CS, bool ss, float x, float y, bool& b) {
    const int t = Settings.PointerSize;
    int hit = -1;
    ForRing(CS, [&](int i, const QPoint& p) {
        // The first column in ForRing's order that is hit wins.
        if (hit < 0 && PickSquare(p, x, y, t)) hit = i;
    });
    if (hit < 0) return false;
    // With ss the hit point toggles. Otherwise the whole selection grid, every ring included, is
    // cleared and the hit point alone is selected.
    if (ss) {
        b = !CS.SP[hit][CrSide];
    } else {
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        b = true;
    }
    CS.SP[hit][CrSide] = b;
    return true;
}

bool TScSKELD::_CheckM0(TCS& CS, float x0, float y0, float x1, float y1) {
    bool r = false;
    // True only when the rectangle holds a point not yet selected.
    ForRing(CS, [&](int i, const QPoint& p) { r = r || (PickInRect(p, x0, y0, x1, y1) && !CS.SP[i][CrSide]); });
    return r;
}

void TScSKELD::_CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) {
    ForRing(CS, [&](int i, const QPoint& p) {
        if (PickInRect(p, x0, y0, x1, y1)) CS.SP[i][CrSide] = b;
    });
}

// The ring as a polyline through its editable columns and its last one, then
// a marker for every column.
void TScSKELD::D2DCtrlDisp(TCS& CS, TCanvas& Canvas) {
    if (!RingOnGrid(CS) || CS.CPMaxI < 2) return;
    const int c = CrSide, N = CS.CPMaxI - 1;
    const int s = LvIJGet(Settings.EditLevel, CS.CPMaxI);
    std::vector<QLineF> lines;
    QPointF last = D3ToF2(CS.CP[0][c]);
    // The polyline steps s columns at a time and stops short of N, and the closing segment always
    // ends at N; for N = 12 and s = 4 it runs 0, 4, 8, 12. With s of 0 it is the single line from
    // 0 to N.
    for (int k = 1; s > 0 && k * s < N; ++k) {
        const QPointF p = D3ToF2(CS.CP[k * s][c]);
        lines.emplace_back(last, p);
        last = p;
    }
    lines.emplace_back(last, D3ToF2(CS.CP[N][c]));
    Canvas.DrawLines(lines, TStroke{CPPenColor(c, CS.CPMaxJ, 1), 1, false}, 1);
    for (int i = 0; i <= N; ++i)
        D2DCPDraw(Canvas, CPPenColor(i, CS.CPMaxI, 0), CS.RP[i][c], CS.SP[i][c], CS.GP[i][c], D3ToF2(CS.CP[i][c]),
                  i % 2 == 0 && c % 2 == 0);
}

}  // namespace quorin
