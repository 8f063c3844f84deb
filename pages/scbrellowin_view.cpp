/*
 * Hit-tests and draws the band rows CrSide to CrSideEnd of a ring-and-web shape. Every pick goes
 * through FirstInBand, which walks the band row by row and column by column and stops at the first
 * point whose screen position passes the test. So a pick takes the first match in that order, not
 * the nearest point. Drawing lays out spokes and rings at the view level's steps, then a marker
 * for each band point.
 */
#include "uScBRELLOWIN.h"

#include <QLineF>
#include <vector>

#include "inbetween.h"
#include "pick_square.h"
#include "point_flags.h"
#include "settings.h"

namespace quorin {

template <typename F>
bool TScBRELLOWIN::FirstInBand(TCS& CS, F hit, int& hi, int& hj) {
    // Fails without touching hi and hj when the band is not on the grid.
    if (!BandOnGrid(CS)) return false;
    for (int j = CrSide; j <= CrSideEnd; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (hit(i, j, D3ToI2(CS.CP[i][j]))) {
                hi = i;
                hj = j;
                return true;
            }
    return false;
}

bool TScBRELLOWIN::CheckMode(TCS& CS, float x, float y) {
    const int t = Settings.PointerSize;
    int i, j;
    // Only whether some band point lies under the pointer matters; the found indices are thrown
    // away.
    return FirstInBand(
        CS, [&](int, int, const QPoint& p) { return PickSquare(p, x, y, t); }, i, j);
}

bool TScBRELLOWIN::_CheckOne(TCS& CS, bool ss, float x, float y, bool& b) {
    const int t = Settings.PointerSize;
    int i, j;
    if (!FirstInBand(
            CS, [&](int, int, const QPoint& p) { return PickSquare(p, x, y, t); }, i, j))
        return false;
    // With ss the one point toggles and the rest of the selection stays; otherwise the selection
    // is cleared and only this point is selected. b reports the point's new state.
    if (ss) {
        b = !CS.SP[i][j];
    } else {
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        b = true;
    }
    CS.SP[i][j] = b;
    return true;
}

bool TScBRELLOWIN::_CheckM0(TCS& CS, float x0, float y0, float x1, float y1) {
    int i, j;
    return FirstInBand(
        CS, [&](int a, int c, const QPoint& p) { return PickInRect(p, x0, y0, x1, y1) && !CS.SP[a][c]; }, i, j);
}

void TScBRELLOWIN::_CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) {
    ForBand(CS, [&](int i, int j) {
        if (PickInRect(D3ToI2(CS.CP[i][j]), x0, y0, x1, y1)) CS.SP[i][j] = b;
    });
}

// Web mode: a spoke per shown column from the top row down to the cap's first
// row and a ring per shown band row; ring mode: the edited ring. Then a
// marker for every band point.
void TScBRELLOWIN::D2DCtrlDisp(TCS& CS, TCanvas& Canvas) {
    if (!BandOnGrid(CS)) return;
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    // Only every sI-th column and sJ-th row is drawn.
    const int sI = LvIJGet(Settings.ViewLevel, CS.CPMaxI), sJ = LvIJGet(Settings.ViewLevel, CS.CPMaxJ);
    std::vector<QLineF> lines;
    const auto polyline = [&](TAlphaColor colour, int n, auto point) {
        lines.clear();
        QPointF last = D3ToF2(point(0));
        for (int k = 1; k <= n; ++k) {
            const QPointF p = D3ToF2(point(k));
            lines.emplace_back(last, p);
            last = p;
        }
        Canvas.DrawLines(lines, TStroke{colour, 1, false}, 1);
    };
    const auto ring = [&](int j) {
        // Columns 0, sI, 2sI and so on up to (N/sI)*sI; with N = 16 and sI = 4 that is 0, 4, 8, 12
        // and the seam column 16, closing the ring.
        polyline(CPPenColor(j, CS.CPMaxJ, 1), N / sI, [&](int ii) { return CS.CP[ii * sI][j]; });
    };
    if (isWeb) {
        const int P = CrSideEnd - CrSide;
        for (int ii = 0; ii <= N / sI; ++ii) {
            const int i = ii * sI;
            // Each spoke runs from the top row M down P/sJ steps of sJ rows.
            polyline(CPPenColor(i, CS.CPMaxI, 0), P / sJ, [&](int k) { return CS.CP[i][M - k * sJ]; });
        }
        for (int kk = 0; kk <= P / sJ; ++kk) ring(M - kk * sJ);
    } else {
        ring(CrSide);
    }
    ForBand(CS, [&](int i, int j) {
        D2DCPDraw(Canvas, CPPenColor(i, CS.CPMaxI, 0), CS.RP[i][j], CS.SP[i][j], CS.GP[i][j], D3ToF2(CS.CP[i][j]),
                  i % 2 == 0 && j % 2 == 0);
    });
}

}  // namespace quorin
