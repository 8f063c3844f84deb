/*
 * Draws a grid page's editing pane. DispSet binds Disp and DispMove to D2DDisp, which has Frames
 * paint the scene into the image bitmap and passes the changed region to the image's Repaint
 * callback. D2DScene lays the layers down in a fixed order: white background, optional background
 * bitmap, shaded cells of the object, cube or snap grid, axes, control points, and last the range
 * drawing bound to D2DRgDisp. F2InScene is raised while a scene is being painted, and it and
 * F2Ready are lowered when the scene ends. The range has two drawings: a rectangular box with
 * eight handles, and a curved range whose four corners each carry two handles.
 */
#include "uScBase.h"

#include <algorithm>
#include <array>

#include "inbetween.h"
#include "preview_mesh.h"
#include "settings.h"
#include "uColHSL.h"

namespace quorin {

namespace {

// Opaque colours as alpha, red, green and blue bytes; Yellow and Cyan are the fills CPMarker gives
// to locked points.
constexpr TAlphaColor White = 0xFFFFFFFF, Black = 0xFF000000, Silver = 0xFFC0C0C0, Grey = 0xFF808080,
                      Yellow = 0xFFFFFF00, Cyan = 0xFF00FFFF, HandleFill = 0xFF202020, HandleLine = 0xFF404040;
// Opacities as fractions of 255: Half is about 0.50, Axis 0.78, Faint 0.13 and Shade 0.08.
constexpr double Half = 128.0 / 255, Axis = 200.0 / 255, Faint = 32.0 / 255, Shade = 20.0 / 255;
// D2DGrid6 draws the cube edges between these two values on every axis.
constexpr double CubeLow = -127.0 / 128, CubeHigh = 1.0;

// Square of side 2r centred on P; for example P = (10, 10) and r = 3 give the rectangle from (7,
// 7) with size 6 by 6.
QRectF Around(const QPointF& P, double r) { return QRectF(P.x() - r, P.y() - r, 2 * r, 2 * r); }

// The two handles drawn with each corner of the curved range.
struct TCornerHandles {
    // Members are named through pointers to members, so one loop in D2DRgDisp1 reads all four
    // corners as R.*Corner.
    TDbl2D TRengeD::*Corner;
    TDbl2D TRengeD::*Handle[2];
};
// Each corner of R1 with the two of the eight handles b0 to b7 that an arm joins to it.
constexpr TCornerHandles CurveCorners[] = {
    {&TRengeD::r00, {&TRengeD::b0, &TRengeD::b2}},
    {&TRengeD::r01, {&TRengeD::b3, &TRengeD::b6}},
    {&TRengeD::r10, {&TRengeD::b1, &TRengeD::b4}},
    {&TRengeD::r11, {&TRengeD::b5, &TRengeD::b7}},
};

}  // namespace

// Only the simplified display gives DispMove its own routine: isObj is false there, so frames
// drawn during a move leave out the shaded cells. Settings.SimplifiedDisplay is read here and not
// inside the lambdas, so a change takes effect at the next DispSet call.
void TScBase::DispSet() {
    if (Settings.SimplifiedDisplay) {
        Disp = [this](TCS& CS, TEditImage& Image) { D2DDisp1(CS, Image); };
        DispMove = [this](TCS& CS, TEditImage& Image) { D2DDisp2(CS, Image); };
    } else {
        Disp = DispMove = [this](TCS& CS, TEditImage& Image) { D2DDisp0(CS, Image); };
    }
}

void TScBase::D2DDisp0(TCS& CS, TEditImage& Image) { D2DDisp(CS, Image, true); }
void TScBase::D2DDisp1(TCS& CS, TEditImage& Image) { D2DDisp(CS, Image, true); }
void TScBase::D2DDisp2(TCS& CS, TEditImage& Image) { D2DDisp(CS, Image, false); }

// A drag step changes a few points of a dense grid: the frame is compared
// with the last one and only the pixels under what changed are drawn again.
void TScBase::D2DDisp(TCS& CS, TEditImage& Image, bool isObj) {
    const QRegion changed =
        Frames.Draw(Image.Bitmap, &MarkerSprites, [&](TCanvas& Canvas) { D2DScene(CS, Canvas, isObj); });
    // Changed holds the region only while Repaint runs and is reset afterwards, so the region
    // never outlasts this frame.
    Image.Changed = changed;
    if (Image.Repaint) Image.Repaint();
    Image.Changed.reset();
}

void TScBase::D2DScene(TCS& CS, TCanvas& Canvas, bool isObj) {
    // The layers share the points' pane positions; the view does not change while they draw.
    F2InScene = true;
    // The guard's destructor lowers both flags on every exit from D2DScene, including an exception
    // thrown by a layer.
    struct TF2Done {
        TScBase& Page;
        ~TF2Done() { Page.F2InScene = Page.F2Ready = false; }
    } done{*this};
    // Later layers paint over earlier ones, so the points and the range stay above the cells and
    // the grid.
    Canvas.Clear(White);
    if (isBitmap) D2DbgDisp(Canvas);
    if (isObj) D2DObjDisp(CS, Canvas);
    // A _Grid of 0 draws the edges of the cube; any other value draws the snap grid in the view
    // plane.
    if (_Grid == 0)
        D2DGrid6(Canvas);
    else
        D2DGridX(Canvas);
    D2DAxisDraw(Canvas);
    D2DCtrlDisp(CS, Canvas);
    if (D2DRgDisp) D2DRgDisp(CS, Canvas);
}

void TScBase::D2DbgDraw(TCanvas& Canvas, const QImage& Bitmap) {
    // The whole bitmap is stretched onto the rectangle that F2D2DRect gives, at full opacity.
    Canvas.DrawBitmap(Bitmap, QRectF(Bitmap.rect()), F2D2DRect(), 1);
}

// For each axis a there are four lines parallel to it, one for each pair of values of the other
// two coordinates, which makes 3 × 4 = 12 cube edges. b and c are the other two axes taken
// cyclically, so a = 2 gives b = 0 and c = 1.
void TScBase::D2DGrid6(TCanvas& Canvas) {
    const TStroke s{Silver, 1, false};
    const double v[2] = {CubeLow, CubeHigh};
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (double vb : v)
            for (double vc : v) {
                TDbl3D p{}, q{};
                p[a] = CubeLow;
                q[a] = CubeHigh;
                p[b] = q[b] = vb;
                p[c] = q[c] = vc;
                Canvas.DrawLine(D3ToF2(p), D3ToF2(q), s, Half);
            }
    }
}

// Lines at every multiple of Grid/128 inside -1..1, where points snap to.
void TScBase::D2DGridX(TCanvas& Canvas) {
    const int g = Settings.Grid;
    if (g <= 0) return;
    const TStroke s{Silver, 1, false};
    // For example g = 16 gives n = 8, so k runs from -8 to 8 and v steps by 0.125 from -1 to 1: 17
    // lines each way. Any g over 128 gives n = 0, and only the two lines through 0 are drawn.
    const int n = 128 / g;
    for (int k = -n; k <= n; ++k) {
        const double v = k * g / 128.0;
        Canvas.DrawLine(D2ToF2({v, -1}), D2ToF2({v, 1}), s, Half);
        Canvas.DrawLine(D2ToF2({-1, v}), D2ToF2({1, v}), s, Half);
    }
}

// Six half axes run from the origin to +2 and -2 on each axis; AxisColors[2a] colours the positive
// half and AxisColors[2a + 1] the negative half.
void TScBase::D2DAxisDraw(TCanvas& Canvas) {
    const QPointF o = D3ToF2({0, 0, 0});
    for (int a = 0; a < 3; ++a)
        for (int side = 0; side < 2; ++side) {
            TDbl3D p{};
            p[a] = side == 0 ? 2 : -2;
            Canvas.DrawLine(o, D3ToF2(p), TStroke{AxisColors[2 * a + side], 1, false}, Axis);
        }
}

// A thick outline through the four corners of R1, a plain square at the pivot rp, and white
// squares at the corners and edge midpoints, which are the eight points RengeCheck0 tests. Nothing
// is drawn when CS.Count is 1 or less.
void TScBase::D2DRgDisp0(TCS& CS, TCanvas& Canvas) {
    if (CS.Count <= 1) return;
    const TRengeD& R = CS.R1;
    const QPointF c00 = D2ToF2(R.r00), c01 = D2ToF2(R.r01), c10 = D2ToF2(R.r10), c11 = D2ToF2(R.r11);
    const TStroke frame{Black, 3, false};
    Canvas.DrawLine(c00, c01, frame, Half);
    Canvas.DrawLine(c01, c11, frame, Half);
    Canvas.DrawLine(c11, c10, frame, Half);
    Canvas.DrawLine(c10, c00, frame, Half);
    const double ps = Settings.PointerSize;
    const TStroke line{Black, 1, false};
    Canvas.DrawRect(Around(D2ToF2(R.rp), ps), line, 1);
    const TDbl2D handles[8] = {
        R.r00, R.r01, R.r10, R.r11, Avg2D(R.r00, R.r10), Avg2D(R.r01, R.r11), Avg2D(R.r00, R.r01), Avg2D(R.r10, R.r11)};
    for (const TDbl2D& h : handles) {
        const QRectF r = Around(D2ToF2(h), ps);
        Canvas.FillRect(r, White, 1);
        Canvas.DrawRect(r, line, 1);
    }
}

// The box at the start of the edit, R0, is drawn faint grey behind R1. Each corner of R1 gets arms
// to its two handles, a filled square on itself and filled circles on the handles, all at twice
// the pointer size.
void TScBase::D2DRgDisp1(TCS& CS, TCanvas& Canvas) {
    if (CS.Count <= 1) return;
    const TRengeD& S = CS.R0;
    const TStroke frame{Grey, 3, false};
    Canvas.DrawLine(D2ToF2(S.r00), D2ToF2(S.r01), frame, Faint);
    Canvas.DrawLine(D2ToF2(S.r01), D2ToF2(S.r11), frame, Faint);
    Canvas.DrawLine(D2ToF2(S.r11), D2ToF2(S.r10), frame, Faint);
    Canvas.DrawLine(D2ToF2(S.r10), D2ToF2(S.r00), frame, Faint);
    const TRengeD& R = CS.R1;
    const double size = 2.0 * Settings.PointerSize;
    const TStroke arm{HandleLine, 2, false}, outline{HandleLine, 1, false};
    for (const TCornerHandles& c : CurveCorners) {
        const QPointF corner = D2ToF2(R.*c.Corner);
        for (auto h : c.Handle) Canvas.DrawLine(corner, D2ToF2(R.*h), arm, Half);
        const QRectF box = Around(corner, size);
        Canvas.FillRect(box, HandleFill, Half);
        Canvas.DrawRect(box, outline, Half);
        for (auto h : c.Handle) {
            const QRectF e = Around(D2ToF2(R.*h), size);
            Canvas.FillEllipse(e, HandleFill, Half);
            Canvas.DrawEllipse(e, outline, Half);
        }
    }
}

// Filled only when locked or selected: a point that is both gets Yellow, a locked one Cyan, and a
// selected one its own Color. G = -1 means no group; any other G adds the group colour GPCol(G).
TMarker TScBase::CPMarker(TAlphaColor Color, bool isLock, bool isSel, int G, bool isRect) const {
    TMarker m;
    m.Color = Color;
    m.Radius = float(Settings.PointerSize);
    m.isRect = isRect;
    m.Filled = isLock || isSel;
    if (m.Filled) m.Fill = isLock ? (isSel ? Yellow : Cyan) : Color;
    m.Grouped = G != -1;
    if (m.Grouped) m.Group = GPCol(G);
    return m;
}

void TScBase::D2DCPDraw(TCanvas& Canvas, TAlphaColor Color, bool isLock, bool isSel, int G, const QPointF& P,
                        bool isRect) {
    Canvas.DrawMarker(P, CPMarker(Color, isLock, isSel, G, isRect));
}

// One translucent quad per cell of the view level; overlapping quads darken
// each other, which shades folds and side-on parts. A group of rows is drawn
// from the pane positions of its points alone.
void TScBase::D2DObjDisp(TCS& CS, TCanvas& Canvas) {
    // sI and sJ are used as the step between drawn columns and rows, so the cells span sI by sJ
    // grid points; for example CPMaxI = 33 with sI = 4 gives nI = 8 cells.
    const int sI = LvIJGet(Settings.ViewLevel, CS.CPMaxI), sJ = LvIJGet(Settings.ViewLevel, CS.CPMaxJ);
    // at() reads F2Work as i-major rows of CPMaxJ pane positions, the layout it must have after
    // F2WorkSet.
    F2WorkSet(CS);
    const auto at = [&](int i, int j) { return F2Work[size_t(i) * CS.CPMaxJ + j]; };
    const int nI = (CS.CPMaxI - 1) / sI, nJ = (CS.CPMaxJ - 1) / sJ;
    // The cells are handled in bands of GroupRows cell rows. The key holds the counts, the steps
    // and every pane position the band's quads use. Canvas.Group decides from the key whether the
    // quads are drawn, and EndGroup closes the group in both cases.
    for (int b0 = 0; b0 < nJ; b0 += GroupRows) {
        const int b1 = std::min(b0 + GroupRows, nJ);
        GroupKey.clear();
        GroupKeyAdd(std::array<int32_t, 4>{nI, sI, sJ, b1 - b0});
        // b runs up to b1 inclusive because the last cell row of the band reaches up to grid row
        // b1 * sJ.
        for (int b = b0; b <= b1; ++b)
            for (int a = 0; a <= nI; ++a) GroupKeyAdd(at(a * sI, b * sJ));
        if (Canvas.Group(GroupId(GroupObj, b0), GroupKey))
            for (int b = b0; b < b1; ++b)
                for (int a = 0; a < nI; ++a) {
                    const int i0 = a * sI, i1 = i0 + sI, j0 = b * sJ, j1 = j0 + sJ;
                    // Corners are listed around the cell, so the polygon does not cross itself.
                    const QPointF q[4] = {at(i0, j0), at(i1, j0), at(i1, j1), at(i0, j1)};
                    Canvas.FillPolygon(q, Black, Shade);
                }
        Canvas.EndGroup();
    }
}

}  // namespace quorin
