/*
 * Draws the lathe page's 2D view and picks its points: the current column CrSide (the meridian) as
 * a polyline with row markers, the -1..1 working square, the axes coloured by the meridian's
 * angle, and a translucent silhouette of the object. Every picker walks the meridian through
 * ForMeridian, which hands each row index with its pane position to a callback. CheckMode and
 * _CheckOne test the pointer against a square of Settings.PointerSize, while _CheckM0 and _CheckM1
 * test a rectangle. The pickers write CS.SP only in column CrSide, except when _CheckOne first
 * clears the whole array.
 */
#include "uScTORVEL.h"

#include <QLineF>
#include <cmath>
#include <numbers>
#include <vector>

#include "inbetween.h"
#include "pick_square.h"
#include "point_flags.h"
#include "preview_mesh.h"
#include "rounding.h"
#include "settings.h"

namespace quorin {

namespace {

constexpr TAlphaColor Black = 0xFF000000, Silver = 0xFFC0C0C0;
// Opacities passed to the canvas: Half for the working square, Axis for the axis lines, Silhouette
// for the object's fill.
constexpr double Half = 128.0 / 255, Axis = 200.0 / 255, Silhouette = 40.0 / 255;

// The colours of the two halves of the horizontal axis by the octant k of the
// meridian's angle: which world axis the meridian points along; between two
// axes (odd k) silver.
struct TAxisHalves {
    TAlphaColor Plus, Minus;
};
// Entry k + 4 holds entry k's pair swapped, so a half turn of the meridian swaps the colours of
// the two halves.
constexpr TAxisHalves AxisHalves[8] = {
    {AxisColors[0], AxisColors[1]}, {Silver, Silver}, {AxisColors[2], AxisColors[3]}, {Silver, Silver},
    {AxisColors[1], AxisColors[0]}, {Silver, Silver}, {AxisColors[3], AxisColors[2]}, {Silver, Silver},
};

}  // namespace

bool TScTORVEL::CheckMode(TCS& CS, float x, float y) {
    const int t = Settings.PointerSize;
    bool hit = false;
    // Once a point is hit, the || skips the remaining picks.
    ForMeridian(CS, [&](int, const QPoint& p) { hit = hit || PickSquare(p, x, y, t); });
    return hit;
}

bool TScTORVEL::_CheckOne(TCS& CS, bool ss, float x, float y, bool& b) {
    const int t = Settings.PointerSize;
    int hit = -1;
    ForMeridian(CS, [&](int j, const QPoint& p) {
        // Only the first row in ForMeridian's order under the pointer is taken.
        if (hit < 0 && PickSquare(p, x, y, t)) hit = j;
    });
    if (hit < 0) return false;
    // With ss the hit point toggles and the others keep their state; without it every selection is
    // cleared and the hit point is selected. In both cases b reports the new state.
    if (ss) {
        b = !CS.SP[CrSide][hit];
    } else {
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        b = true;
    }
    CS.SP[CrSide][hit] = b;
    return true;
}

bool TScTORVEL::_CheckM0(TCS& CS, float x0, float y0, float x1, float y1) {
    bool r = false;
    // True when the rectangle holds at least one meridian point that is not yet selected.
    ForMeridian(CS, [&](int j, const QPoint& p) { r = r || (PickInRect(p, x0, y0, x1, y1) && !CS.SP[CrSide][j]); });
    return r;
}

void TScTORVEL::_CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) {
    ForMeridian(CS, [&](int j, const QPoint& p) {
        // Every meridian point inside the rectangle takes b, whatever its state was before.
        if (PickInRect(p, x0, y0, x1, y1)) CS.SP[CrSide][j] = b;
    });
}

// The meridian as a polyline through its view-level rows and both ends, then
// a marker for every row.
void TScTORVEL::D2DCtrlDisp(TCS& CS, TCanvas& Canvas) {
    if (!SideOnGrid(CS) || CS.CPMaxJ < 2) return;
    const int c = CrSide, M = CS.CPMaxJ - 1;
    const int s = LvIJGet(Settings.ViewLevel, CS.CPMaxJ);
    std::vector<QLineF> lines;
    QPointF last = D3ToF2(CS.CP[c][0]);
    // Only rows below M are taken here: with M = 8 and s = 2, (M - 1) / s = 3 gives rows 2, 4 and
    // 6; with s = 4 it gives only row 4.
    for (int k = 1; k <= (M - 1) / s; ++k) {
        const QPointF p = D3ToF2(CS.CP[c][k * s]);
        lines.emplace_back(last, p);
        last = p;
    }
    // Row M always ends the line, even when M is not a multiple of s.
    lines.emplace_back(last, D3ToF2(CS.CP[c][M]));
    Canvas.DrawLines(lines, TStroke{Black, 1, false}, 1);
    // Every row gets a marker, not only the view-level rows, and its flags come from RP, SP and GP
    // of the same point.
    for (int j = 0; j <= M; ++j)
        D2DCPDraw(Canvas, CPPenColor(j, CS.CPMaxJ, 1), CS.RP[c][j], CS.SP[c][j], CS.GP[c][j], D3ToF2(CS.CP[c][j]),
                  c % 2 == 0 && j % 2 == 0);
}

// The working volume in the lathe view: the square -1..1.
void TScTORVEL::D2DGrid6(TCanvas& Canvas) {
    const TStroke s{Silver, 1, false};
    // The corners run in order around the square, so (k + 1) % 4 joins the last corner back to the
    // first.
    const QPointF q[4] = {D2ToF2({1, 1}), D2ToF2({-1, 1}), D2ToF2({-1, -1}), D2ToF2({1, -1})};
    for (int k = 0; k < 4; ++k) Canvas.DrawLine(q[k], q[(k + 1) % 4], s, Half);
}

void TScTORVEL::D2DAxisDraw(TCanvas& Canvas) {
    // The vertical axis goes through D3ToF2 along world z. The horizontal one is drawn in view
    // coordinates and always lies flat.
    const QPointF o = D3ToF2({0, 0, 0});
    Canvas.DrawLine(o, D3ToF2({0, 0, 2}), TStroke{AxisColors[4], 1, false}, Axis);
    Canvas.DrawLine(o, D3ToF2({0, 0, -2}), TStroke{AxisColors[5], 1, false}, Axis);
    // The angle is shifted by 2π to keep it positive, then counted in quarter-π steps. For
    // TorvelRD = π/2 the result is about 9.95, which rounds to 10, and 10 modulo 8 gives entry 2.
    const double octant = 4 * (TorvelRD - 0.039788735772973836 + 2 * std::numbers::pi) / std::numbers::pi;
    const TAxisHalves& h = AxisHalves[PosMod(Round(octant), 8)];
    Canvas.DrawLine(o, D2ToF2({2, 0}), TStroke{h.Plus, 1, false}, Axis);
    Canvas.DrawLine(o, D2ToF2({-2, 0}), TStroke{h.Minus, 1, false}, Axis);
}

// The outline of the object: the meridian and the opposite column, mirrored
// to the left of the axis.
void TScTORVEL::D2DObjDisp(TCS& CS, TCanvas& Canvas) {
    if (!SideOnGrid(CS) || CS.CPMaxI < 2 || CS.CPMaxJ < 2) return;
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    const int s = LvIJGet(Settings.ViewLevel, CS.CPMaxJ);
    // The opposite column lies half of the N distinct columns away: with N = 16 and CrSide = 3 it
    // is column 11.
    const int c = CrSide, o = (CrSide + N / 2) % N;
    auto side = [&](int j) { return D3ToF2(CS.CP[c][j]); };
    // The opposite column's radius is negated so that it lies left of the axis at its own height.
    auto opposite = [&](int j) {
        const TDbl2D d = D3ToD2(CS.CP[o][j]);
        return D2ToF2({-d[0], d[1]});
    };
    std::vector<QPointF> q;
    switch (CS.ScType) {
        case SCTYPE_SPHERE:
            // With M = 8 and s = 2, the polygon takes the meridian's rows 0, 2, 4 and 6, then the
            // opposite column's rows 8, 6, 4 and 2, then row 0's point again.
            for (int k = 0; k <= (M - 1) / s; ++k) q.push_back(side(k * s));
            for (int k = M / s; k >= 1; --k) q.push_back(opposite(k * s));
            q.push_back(q.front());
            Canvas.FillPolygon(q, Black, Silhouette);
            break;
        case SCTYPE_TORUS:
            // Each column becomes its own polygon, one on each side of the axis, and row M is left
            // out of both.
            for (int k = 0; k <= (M - 1) / s; ++k) q.push_back(side(k * s));
            Canvas.FillPolygon(q, Black, Silhouette);
            q.clear();
            for (int k = 0; k <= (M - 1) / s; ++k) q.push_back(opposite(k * s));
            Canvas.FillPolygon(q, Black, Silhouette);
            break;
        case SCTYPE_CYLINDER:
            // Both columns run over the full 0 .. M / s · s, the opposite one backwards, so the
            // polygon's top and bottom edges cross the axis.
            for (int k = 0; k <= M / s; ++k) q.push_back(side(k * s));
            for (int k = M / s; k >= 0; --k) q.push_back(opposite(k * s));
            Canvas.FillPolygon(q, Black, Silhouette);
            break;
        default:
            break;
    }
}

}  // namespace quorin
