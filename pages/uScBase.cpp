/*
 * Implements the shared behaviour of the shape editor pages. It maps 3D points onto the view plane
 * chosen by CMode and on to pane pixels through Edit_Zoom, the axis scales bx/by and the offsets,
 * and maps pane positions back. The move, rotate and align edits rewrite CP from each movable
 * point's pre-edit copy DP; CSEditAfter then snaps to the grid, lets the page re-derive dependent
 * points through CSMod and recounts. Click and rectangle selection go through the page's _Check
 * hooks and end in CheckAfter. Many other edit and side operations are empty defaults that answer
 * false.
 */
#include "uScBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "grid.h"
#include "point_flags.h"
#include "rounding.h"
#include "settings.h"
#include "uFileIO.h"

namespace quorin {

namespace {

// A point takes edits only when it is selected (SP) and not locked (RP).
bool Movable(const TCS& CS, int i, int j) { return CS.SP[i][j] && !CS.RP[i][j]; }

// The caption's number format " 000;-000": at least three digits, a blank or a minus in front.
std::string CaptionNumber(double v) {
    // Example: n = -5 gives "-005", n = 42 gives " 042", n = 1234 gives " 1234" with no
    // truncation.
    const int64_t n = Round(v);
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return (n < 0 ? "-" : " ") + digits;
}

// Finds the one selected point, rows outer, when exactly one is selected.
bool SelectedOne(const TCS& CS, int& si, int& sj) {
    // Answers false without scanning unless Count reports exactly one selection.
    if (CS.Count != 1) return false;
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (CS.SP[i][j]) {
                si = i;
                sj = j;
                return true;
            }
    return false;
}

}  // namespace

void TScBase::Create() {
    TEditBase::Create();
    isBitmap = false;
    bkLoaded = false;
    GDIBitmap = QImage();
    DispSet();
    bgBitmap = QImage();
}

// Picks the two shown axes and applies their signs: with CModes[0] (X=0, Y=2, signs 1, -1, -1),
// (0.2, 0.5, 0.3) maps to (0.2, -0.3).
TDbl2D TScBase::D3ToD2(const TDbl3D& p) { return {p[CMode.X] * CMode.p[0], p[CMode.Y] * CMode.p[1]}; }

// Inverts D3ToD2, since multiplying by a sign of ±1 undoes it; the depth axis is copied from p.
// With CModes[0], (0.2, -0.3) and p = (0.2, 0.5, 0.3) give back (0.2, 0.5, 0.3).
TDbl3D TScBase::D2ToD3(const TDbl2D& d, const TDbl3D& p) {
    TDbl3D r{};
    r[CMode.X] = d[0] * CMode.p[0];
    r[CMode.Y] = d[1] * CMode.p[1];
    r[CMode.Z] = p[CMode.Z];
    return r;
}

void TScBase::CSGridMod(TCS& CS) {
    if (Settings.Grid <= 0) return;
    // Grid is in 1/128 units; all three coordinates snap. Example: Grid 8 gives g = 0.0625, and v
    // = 0.1 becomes 0.1/0.0625 = 1.6, rounded to 2, giving 0.125.
    const double g = Settings.Grid / 128.0;
    ForEachUsed(CS, [&](int i, int j) {
        if (!Movable(CS, i, j)) return;
        for (double& v : CS.CP[i][j]) v = static_cast<double>(Round(v / g)) * g;
    });
}

void TScBase::CSModScType(TCS&) {}
void TScBase::CSSymmetry(TCS&, int, int) {}

void TScBase::D2DbgDisp(TCanvas& Canvas) {
    if (bgBitmap.width() > 0) D2DbgDraw(Canvas, bgBitmap);
}

// Turns the background on only when a picture has been loaded; otherwise it stays off.
void TScBase::isBitmapChange() { isBitmap = !isBitmap && bkLoaded; }
// Snapshot of the Grid setting that CSEditAfter consults.
void TScBase::Setup(TCS&) { _Grid = Settings.Grid; }
void TScBase::Init(TCS&) { CrSide = 0; }
int TScBase::EditCount(TCS& CS) { return CS.Count; }

// Starts from DP, so d is the total offset since the gesture began and repeated calls do not
// accumulate. Callers run CSEditAfter themselves.
void TScBase::EditMove(TCS& CS, const TDbl2D& d) {
    ForEachUsed(CS, [&](int i, int j) {
        if (!Movable(CS, i, j)) return;
        const TDbl2D q = D3ToD2(CS.DP[i][j]);
        CS.CP[i][j] = D2ToD3({q[0] + d[0], q[1] + d[1]}, CS.DP[i][j]);
        CSSymmetry(CS, i, j);
    });
}

bool TScBase::EditRotate(TCS& CS, double degree) {
    // Rotates about the pivot R0.rp in view coordinates: at 90 degrees, an offset (1, 0) from the
    // pivot becomes (0, 1).
    const double a = degree * std::numbers::pi / 180, ca = std::cos(a), sa = std::sin(a);
    const TDbl2D c = CS.R0.rp;
    ForEachUsed(CS, [&](int i, int j) {
        if (!Movable(CS, i, j)) return;
        const TDbl2D q = D3ToD2(CS.DP[i][j]);
        const double u = q[0] - c[0], v = q[1] - c[1];
        CS.CP[i][j] = D2ToD3({c[0] + ca * u - sa * v, c[1] + sa * u + ca * v}, CS.DP[i][j]);
    });
    CSEditAfter(CS, true);
    return true;
}

bool TScBase::EditAlign(TCS& CS, int vh) {
    // vh 0 sets every movable point's horizontal view coordinate to the pivot's, and 1 its
    // vertical one; other values change nothing.
    if (vh < 0 || vh > 1) return false;
    ForEachUsed(CS, [&](int i, int j) {
        if (!Movable(CS, i, j)) return;
        TDbl2D q = D3ToD2(CS.DP[i][j]);
        q[vh] = CS.R0.rp[vh];
        CS.CP[i][j] = D2ToD3(q, CS.DP[i][j]);
    });
    CSEditAfter(CS, true);
    return true;
}

bool TScBase::EditEQCurves(TCS&) { return false; }
bool TScBase::EditTwist(TCS&, int) { return false; }
bool TScBase::EditSameWidth(TCS&) { return false; }
bool TScBase::EditOptimaize(TCS&) { return false; }
bool TScBase::EditOptimaizeCan(TCS&) { return false; }
void TScBase::SideDn(TCS&) {}
void TScBase::SideUp(TCS&) {}
void TScBase::SideMD() {}
bool TScBase::SideisDn() { return false; }
std::string TScBase::SideCaption(TCS&) { return "-"; }
bool TScBase::SideAllNone(TCrI) { return false; }
bool TScBase::SidesXX(int) { return false; }
bool TScBase::SideReverse() { return false; }
void TScBase::SidesItems(TCS&, std::vector<std::string>&) {}
void TScBase::SidesPush(TCrIs&, TCS&) {}
void TScBase::SidesPop(TCrIs&, TCS&) {}
bool TScBase::SidesFolder(TCS&) { return false; }

void TScBase::CModeSet(int i) {
    // An out-of-range index is ignored, so CMode and CModeIndex stay in step.
    if (i < 0 || i >= int(CModes.size())) return;
    CMode = CModes[i];
    CModeIndex = i;
}

bool TScBase::ViewLoadBkImg(const std::string& fn, QString* Why) {
    // Any nonzero result from the loader counts as failure; success also turns the background
    // display on.
    if (BkBitmapFromFile(QString::fromStdString(fn), bgBitmap, Why) != 0) return false;
    isBitmap = bkLoaded = true;
    return true;
}

bool TScBase::SectionModAll(TCS&) { return false; }

// With isMod: snap first, then check and type. CSMod re-derives dependent points, after which
// check and type run again on its output. The count comes last, so it reflects the final points.
void TScBase::CSEditAfter(TCS& CS, bool isMod) {
    if (isMod && _Grid > 0) CSGridMod(CS);
    CSCheckPos(CS);
    CSModScType(CS);
    if (isMod) {
        CSMod(CS);
        CSCheckPos(CS);
        CSModScType(CS);
    }
    CSGetCount(CS);
}

void TScBase::CSMove(TCS& CS, float x0, float y0, float x1, float y1) {
    EditMove(CS, FMoved(x0, y0, x1, y1));
    CSEditAfter(CS, true);
}

void TScBase::CSMoveKey(TCS& CS, int x, int y, bool isGrid) {
    TDbl2D d;
    if (!isGrid) {
        d = FMoved(0, 0, float(x), float(y));
    } else {
        // With isGrid, the one-pixel FMoved gives only the view direction of each pixel axis,
        // because bx or by may be negative. x = -2 then moves 2/128 view units that way, and 0
        // pixels gives 0.
        auto sign = [](double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
        const TDbl2D u = FMoved(0, 0, float(sign(x)), float(sign(y)));
        d = {sign(u[0]) * std::abs(x) / 128.0, sign(u[1]) * std::abs(y) / 128.0};
    }
    EditMove(CS, d);
    CSEditAfter(CS, true);
}

bool TScBase::CheckOne(TCS& CS, float x, float y, bool ss) {
    bool b = false;
    // A miss returns before the selection is touched.
    if (!_CheckOne(CS, ss, x, y, b)) return false;
    GPSelectM(CS, b);
    CheckAfter(CS, b);
    return true;
}

void TScBase::CheckM(TCS& CS, float x0, float y0, float x1, float y1, bool ss) {
    // Orders the corners. _CheckM0 then sees the selection before it is cleared without ss.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    const bool b = _CheckM0(CS, x0, y0, x1, y1);
    if (!ss) SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
    _CheckM1(CS, b, x0, y0, x1, y1);
    GPSelectM(CS, b);
    CheckAfter(CS, b);
}

void TScBase::CheckAfter(TCS& CS, bool b) {
    // Selecting merges with SPMargeOR, deselecting with SPMargeAND.
    if (b)
        SPMargeOR(CS, CS.SP);
    else
        SPMargeAND(CS, CS.SP);
    CSModScType(CS);
    CSGetCount(CS);
}

std::string TScBase::LBXYCaption(float x, float y) {
    const TDbl2D d = XYToD2(x, y);
    // View units times 128: a view value of 0.5 shows as " 064".
    return CaptionNumber(d[0] * 128) + "," + CaptionNumber(d[1] * 128);
}

// Answers (0, 0) unless exactly one point is selected.
TDbl2D TScBase::ControllerPositionGetOne(TCS& CS) {
    int i, j;
    if (!SelectedOne(CS, i, j)) return {0, 0};
    return D3ToD2(CS.CP[i][j]);
}

void TScBase::ControllerPositionSetOne(TCS& CS, const TDbl2D& d) {
    int i, j;
    if (!SelectedOne(CS, i, j)) return;
    // Depth comes from the current CP, not from DP.
    CS.CP[i][j] = D2ToD3(d, CS.CP[i][j]);
    CSEditAfter(CS, true);
}

// The offsets cancel in the difference, so only the zoom and the axis scales shape the result.
TDbl2D TScBase::FMoved(float x0, float y0, float x1, float y1) {
    const TDbl2D a = XYToD2(x0, y0), b = XYToD2(x1, y1);
    return {b[0] - a[0], b[1] - a[1]};
}

// Adds 0.5 for a pixel centre, whereas D2ToI2 rounds the same sum without the half.
QPointF TScBase::D2ToF2(const TDbl2D& d) {
    return {d[0] * Edit_Zoom * bx + Edit_ZX - Edit_X + 0.5, d[1] * Edit_Zoom * by + Edit_ZY - Edit_Y + 0.5};
}

QPoint TScBase::D2ToI2(const TDbl2D& d) {
    return {static_cast<int>(Round(d[0] * Edit_Zoom * bx + Edit_ZX - Edit_X)),
            static_cast<int>(Round(d[1] * Edit_Zoom * by + Edit_ZY - Edit_Y))};
}

QPointF TScBase::D3ToF2(const TDbl3D& p) { return D2ToF2(D3ToD2(p)); }

// D3ToF2 with the view's numbers loaded once: the same sums in the same order.
void TScBase::F2Points(TCS& CS, std::vector<QPointF>& Out) {
    Out.resize(size_t(CS.CPMaxI) * CS.CPMaxJ);
    const double zoom = Edit_Zoom, sx = bx, sy = by, zx = Edit_ZX, zy = Edit_ZY, ex = Edit_X, ey = Edit_Y;
    QPointF* out = Out.data();
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) {
            const TDbl2D d = D3ToD2(CS.CP[i][j]);
            *out++ = QPointF(d[0] * zoom * sx + zx - ex + 0.5, d[1] * zoom * sy + zy - ey + 0.5);
        }
}

// Refills on every call outside a scene, because F2Ready only becomes true while F2InScene is set.
void TScBase::F2WorkSet(TCS& CS) {
    if (F2Ready) return;
    F2Points(CS, F2Work);
    F2Ready = F2InScene;
}
QPoint TScBase::D3ToI2(const TDbl3D& p) { return D2ToI2(D3ToD2(p)); }

TDbl2D TScBase::XYToD2(float x, float y) {
    const double sx = Edit_Zoom * bx, sy = Edit_Zoom * by;
    const TDbl2D d{(x - Edit_ZX + Edit_X) / sx, (y - Edit_ZY + Edit_Y) / sy};
    // The division happens first; a zero scale yields inf or NaN, and those cases answer (0, 0).
    if (sx == 0 || sy == 0 || !std::isfinite(d[0]) || !std::isfinite(d[1])) return {0, 0};
    return d;
}

TDbl2D TScBase::I2ToD2(const QPoint& pt) { return XYToD2(float(pt.x()), float(pt.y())); }

QRectF TScBase::F2D2DRect() {
    // Uses min and max because a negative bx or by flips the corners.
    const QPoint a = D2ToI2({-1, -1}), b = D2ToI2({1, 1});
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1));
}

void TScBase::EditZXYSet(TEditImage& Image) {
    Edit_ZX = Image.Width / 2;
    Edit_ZY = Image.Height / 2;
    // The pan is limited to ±L, with L never negative. Example: Edit_Zoom 200 and XYZViewScaleMax
    // 2 give L = 600.
    const double L = std::max(0.0, static_cast<double>(Round(Edit_Zoom * 1.5 * Settings.XYZViewScaleMax)));
    Edit_X = static_cast<float>(std::clamp<double>(Edit_X, -L, L));
    Edit_Y = static_cast<float>(std::clamp<double>(Edit_Y, -L, L));
}

}  // namespace quorin
