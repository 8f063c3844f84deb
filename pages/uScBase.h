// The base of the six shape editors: the view plane and the mappings between
// 3D points, view coordinates and pane pixels, the common after-edit step,
// the default edit operations, the selection protocol the pages fill in, the
// range tool with its mouse and key handling (scbase_range.cpp), the drawing
// of the pane (scbase_draw.cpp) and the shape presets (scbase_shape.cpp).
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "canvas.h"
#include "uCSType.h"
#include "uEditBase.h"

namespace quorin {

// A view plane: the 3D axes shown horizontally (X), vertically (Y) and in
// depth (Z), and the sign of each direction. A vertical sign of -1 makes the
// axis point up in the pane, whose y grows downwards.
struct Txyz {
    int32_t X, Y, Z;
    TDbl3D p;
};

inline constexpr std::array<Txyz, 6> CModes{{
    {0, 2, 1, {1, -1, -1}},   // x to the right, z up
    {1, 2, 0, {1, -1, 1}},    // y to the right, z up
    {0, 1, 2, {1, 1, -1}},    // x to the right, y down
    {0, 2, 1, {-1, -1, 1}},   // x to the left, z up
    {1, 2, 0, {-1, -1, -1}},  // y to the left, z up
    {0, 1, 2, {1, -1, 1}},    // x to the right, y up
}};

// Hit codes of the range tool, kept in RangeMode while a press lasts and
// computed for hovering; they also choose the drawn cursor.
inline constexpr int RgInside = 0;
inline constexpr int RgCornerLT = 1;  // r00
inline constexpr int RgCornerLB = 2;  // r01
inline constexpr int RgCornerRT = 3;  // r10
inline constexpr int RgCornerRB = 4;  // r11
inline constexpr int RgEdgeTop = 5;
inline constexpr int RgEdgeBottom = 6;
inline constexpr int RgEdgeLeft = 7;
inline constexpr int RgEdgeRight = 8;
inline constexpr int RgRing = 9;
inline constexpr int RgPivot = 10;
inline constexpr int RgPointHover = 12;
// Added to the box codes 0..9 while Command is held: scale about the centre.
inline constexpr int RgCentred = 100;
// Added to the corner codes with Shift and Command: free corner distortion.
inline constexpr int RgFree = 200;
// Curved range: RgCurve + the index of the point in RgCurvePoint.
inline constexpr int RgCurve = 300;
inline constexpr int RgCurveCount = 12;

// The points of the curved range in hit-code order: corners, then handles b0..b7.
inline constexpr std::array<TDbl2D TRengeD::*, RgCurveCount> RgCurvePoint{
    &TRengeD::r00, &TRengeD::r01, &TRengeD::r10, &TRengeD::r11, &TRengeD::b0, &TRengeD::b1,
    &TRengeD::b2,  &TRengeD::b3,  &TRengeD::b4,  &TRengeD::b5,  &TRengeD::b6, &TRengeD::b7};

// Whether p and q are within t of each other along both axes.
bool RCheckOne(const TDbl2D& p, const TDbl2D& q, double t);
TDbl2D Avg2D(const TDbl2D& a, const TDbl2D& b);
// Hit code of view point p on the box R drawn at the given zoom; -1 for nothing.
int RengeCheck0(const TRengeD& R, const TDbl2D& p, double zoom);
// Hit code of view point p on the corners and handles of the curved range R; -1 for nothing.
int RengeCheck1(const TRengeD& R, const TDbl2D& p, double zoom);

// Shape presets: how many consecutive grid points side k of an n-gon takes
// on a ring of 2^level intervals, counted from the side's first corner, as
// [level][n][k]. Each row sums to 2^level; a side of 0 points leaves its
// first corner without a point.
inline constexpr int PolygonLevelMin = 2, PolygonLevelMax = 8;
inline constexpr int PolygonCornersMin = 3, PolygonCornersMax = 8;
using TPolygonSides =
    std::array<std::array<std::array<int32_t, PolygonCornersMax>, PolygonCornersMax + 1>, PolygonLevelMax + 1>;
inline constexpr TPolygonSides PolygonSidePoints = [] {
    TPolygonSides t{};
    t[2] = {{{},
             {},
             {},
             {1, 2, 1},
             {1, 1, 1, 1},
             {1, 1, 0, 1, 1},
             {1, 0, 1, 1, 0, 1},
             {1, 0, 1, 0, 1, 0, 1},
             {0, 1, 0, 1, 0, 1, 0, 1}}};
    t[3] = {{{},
             {},
             {},
             {2, 4, 2},
             {2, 2, 2, 2},
             {2, 1, 2, 1, 2},
             {1, 2, 1, 1, 2, 1},
             {1, 1, 1, 2, 1, 1, 1},
             {1, 1, 1, 1, 1, 1, 1, 1}}};
    t[4] = {{{},
             {},
             {},
             {6, 4, 6},
             {4, 4, 4, 4},
             {4, 2, 4, 2, 4},
             {2, 4, 2, 2, 4, 2},
             {2, 2, 2, 4, 2, 2, 2},
             {2, 2, 2, 2, 2, 2, 2, 2}}};
    t[5] = {{{},
             {},
             {},
             {12, 8, 12},
             {8, 8, 8, 8},
             {8, 4, 8, 4, 8},
             {4, 8, 4, 4, 8, 4},
             {4, 4, 4, 8, 4, 4, 4},
             {4, 4, 4, 4, 4, 4, 4, 4}}};
    t[6] = {{{},
             {},
             {},
             {20, 24, 20},
             {16, 16, 16, 16},
             {16, 8, 16, 8, 16},
             {12, 8, 12, 12, 8, 12},
             {8, 12, 8, 8, 8, 12, 8},
             {8, 8, 8, 8, 8, 8, 8, 8}}};
    t[7] = {{{},
             {},
             {},
             {44, 40, 44},
             {32, 32, 32, 32},
             {24, 28, 24, 28, 24},
             {20, 24, 20, 20, 24, 20},
             {16, 20, 20, 16, 20, 20, 16},
             {16, 16, 16, 16, 16, 16, 16, 16}}};
    t[8] = {{{},
             {},
             {},
             {84, 88, 84},
             {64, 64, 64, 64},
             {52, 52, 48, 52, 52},
             {44, 40, 44, 44, 40, 44},
             {36, 36, 36, 40, 36, 36, 36},
             {32, 32, 32, 32, 32, 32, 32, 32}}};
    return t;
}();

// The profile presets "Ball", "Cap" and "Cone" (SType 0, 1, 2) as tables of
// rows: radius rho from the z axis and height z of row j. Every page's
// ShapeJ takes its rows from these; the lathe page measures and writes in its
// own view. Torus: the tube section about ring radius c with half width w,
// over rows 0..M with H = CPHalfJ. Other types: the profile of radius R over
// rows 0..M with pole caps of P = PoleCapRows rows.
void ShapeJTorusRow(int SType, int j, int M, int H, double c, double w, double& rho, double& z);
void ShapeJProfileRow(int SType, int j, int M, int P, double R, double& rho, double& z);
// "Bevel" (SType 3): a corner row pulled onto the chamfer between its
// neighbours a (the row below) and b (the row above), each given as radius
// and height; Top for the top corner row T, else the bottom corner row P.
void ShapeJBevel(bool Top, double ra, double za, double rb, double zb, double& rho, double& z);

using TD2DRgDisp = std::function<void(TCS& CS, TCanvas& Canvas)>;

class TScBase : public TEditBase {
public:
    void Create() override;

    TD2DRgDisp D2DRgDisp;
    // Copy of R1 while a curved-range point is dragged.
    TRengeD R2{};
    // Pixel scale of the horizontal and vertical view axes; each page's Setup sets them.
    double bx = 0, by = 0;
    QImage GDIBitmap;
    Txyz CMode = CModes[0];
    // Grid snap step in 1/128 units, taken from the Grid setting by Setup; 0 = off.
    int32_t _Grid = 0;
    int32_t CrSide = 0;
    int32_t CModeIndex = 0;
    bool isBitmap = false;
    bool bkLoaded = false;
    QImage bgBitmap;
    // The control-point markers of the drawn frames.
    TMarkerSprites MarkerSprites;
    // The last frame drawn into the pane, so that the next redraws only what changed.
    TFrameCache Frames;
    // Pane positions of the points while a layer is drawn (F2Points); kept to
    // reuse the storage. Within one D2DScene (F2InScene) the first layer that
    // needs them fills them for the others (F2Ready).
    std::vector<QPointF> F2Work;
    bool F2InScene = false;
    bool F2Ready = false;
    // Rows of cells (or of points) a layer draws as one group of calls: a
    // drag records again only the groups of the rows its points touch.
    static constexpr int GroupRows = 4;
    // The layers drawn in groups, for the groups' ids.
    enum TGroupLayer : uint64_t { GroupObj = 1, GroupLines, GroupPoints };
    static uint64_t GroupId(TGroupLayer Layer, int Row, uint32_t Extra = 0) {
        return uint64_t(Layer) << 56 | uint64_t(uint32_t(Row) & 0xFFFFFF) << 32 | Extra;
    }
    // The key of the group being drawn; kept to reuse the storage.
    std::vector<std::byte> GroupKey;
    // Appends the bytes of V (a type without padding) to GroupKey.
    template <typename T>
    void GroupKeyAdd(const T& V) {
        static_assert(std::is_trivially_copyable_v<T>);
        const size_t n = GroupKey.size();
        GroupKey.resize(n + sizeof(T));
        std::memcpy(GroupKey.data() + n, &V, sizeof(T));
    }

    int KeyUp(TCS& CS, uint16_t& Key, Qt::KeyboardModifiers Shift) override;
    bool MouseDown(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) override;
    void MouseHover(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y) override;
    bool MouseDrag(TCS& CS, TEditImage& Image, bool ss, float X, float Y) override;
    bool MouseUp(TCS& CS, TEditImage& Image, bool ss, float X, float Y) override;
    void EditZXYSet(TEditImage& Image) override;
    void DispSet() override;
    void RgModeSet(int i) override;

    virtual TDbl2D D3ToD2(const TDbl3D& p);
    // p supplies what the view does not show.
    virtual TDbl3D D2ToD3(const TDbl2D& d, const TDbl3D& p);
    virtual void CSGridMod(TCS& CS);
    // Re-derives the points that follow the edited ones.
    virtual void CSMod(TCS& CS) = 0;
    virtual void CSModScType(TCS& CS);
    virtual void CSSymmetry(TCS& CS, int i, int j);
    // Whether a pickable point lies within PointerSize pixels of (x, y).
    virtual bool CheckMode(TCS& CS, float x, float y) = 0;
    // Picks the point under (x, y): without ss the selection becomes that
    // point, with ss its flag toggles; b answers its new flag. A miss answers
    // false and changes nothing.
    virtual bool _CheckOne(TCS& CS, bool ss, float x, float y, bool& b) = 0;
    // Whether the rectangle selects (true) or deselects (false).
    virtual bool _CheckM0(TCS& CS, float x0, float y0, float x1, float y1) = 0;
    virtual void _CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) = 0;
    virtual void D2DbgDisp(TCanvas& Canvas);
    virtual void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) = 0;
    virtual void D2DGrid6(TCanvas& Canvas);
    virtual void D2DGridX(TCanvas& Canvas);
    virtual void D2DAxisDraw(TCanvas& Canvas);
    virtual void D2DObjDisp(TCS& CS, TCanvas& Canvas);
    virtual void isBitmapChange();
    virtual void Setup(TCS& CS);
    virtual void Init(TCS& CS);
    virtual int EditCount(TCS& CS);
    virtual void EditMove(TCS& CS, const TDbl2D& d);
    virtual bool EditRotate(TCS& CS, double degree);
    virtual bool EditAlign(TCS& CS, int vh);
    virtual bool EditEQCurves(TCS& CS);
    virtual bool EditTwist(TCS& CS, int degTag);
    virtual bool EditSameWidth(TCS& CS);
    virtual bool EditOptimaize(TCS& CS);
    virtual bool EditOptimaizeCan(TCS& CS);
    // Builds the transform with FTrans and moves the selected, unlocked points
    // from their pre-edit copy with RTrans; answers the transform.
    virtual TATrans RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans,
                             bool isGrid) = 0;
    // Maps the selected, unlocked points from the box R0 into the curved patch R1.
    virtual void RgTrans1(TCS& CS, TBTrans BTrans) = 0;
    virtual void SideDn(TCS& CS);
    virtual void SideUp(TCS& CS);
    virtual void SideMD();
    virtual bool SideisDn();
    virtual std::string SideCaption(TCS& CS);
    virtual bool SideAllNone(TCrI CrI);
    virtual bool SidesXX(int t);
    virtual bool SideReverse();
    virtual void SidesItems(TCS& CS, std::vector<std::string>& Items);
    virtual void SidesPush(TCrIs& Crs, TCS& CS);
    virtual void SidesPop(TCrIs& Crs, TCS& CS);
    virtual bool SidesFolder(TCS& CS);
    virtual void CModeSet(int i);
    // Loads the background picture fn; false, the background as it was and
    // the reason in Why (when given), when it cannot be read.
    virtual bool ViewLoadBkImg(const std::string& fn, QString* Why = nullptr);
    virtual bool SectionModAll(TCS& CS);
    virtual void ShapeI(TCS& CS, int columns, bool isAll);
    virtual void ShapeITorus(TCS& CS, int columns);
    virtual void ShapeJ(TCS& CS, int SType);

    // The common after-edit step; isMod false leaves out grid snap and CSMod.
    void CSEditAfter(TCS& CS, bool isMod);
    void CSMove(TCS& CS, float x0, float y0, float x1, float y1);
    // Arrow-key move by (x, y) pane pixels, or with isGrid by |x|/128 and
    // |y|/128 view units in the direction of those pixels.
    void CSMoveKey(TCS& CS, int x, int y, bool isGrid);
    bool CheckOne(TCS& CS, float x, float y, bool ss);
    void CheckM(TCS& CS, float x0, float y0, float x1, float y1, bool ss);
    void CheckAfter(TCS& CS, bool b);
    std::string LBXYCaption(float x, float y);
    TDbl2D ControllerPositionGetOne(TCS& CS);
    void ControllerPositionSetOne(TCS& CS, const TDbl2D& d);
    TDbl2D FMoved(float x0, float y0, float x1, float y1);
    QPointF D2ToF2(const TDbl2D& d);
    QPoint D2ToI2(const TDbl2D& d);
    QPointF D3ToF2(const TDbl3D& p);
    // D3ToF2 of every used point into Out, at i * CPMaxJ + j.
    void F2Points(TCS& CS, std::vector<QPointF>& Out);
    // F2Work for the layer being drawn, filled unless an earlier layer of the scene did.
    void F2WorkSet(TCS& CS);
    QPoint D3ToI2(const TDbl3D& p);
    // Pane point to view point; (0, 0) while the view has no scale.
    TDbl2D XYToD2(float x, float y);
    TDbl2D I2ToD2(const QPoint& pt);
    // The pane rectangle of view coordinates -1..1, right and bottom one pixel further.
    QRectF F2D2DRect();

    int RgChk0(TCS& CS, float x, float y);
    int RgChk1(TCS& CS, float x, float y);
    // Fits R1 around the selected points; with isSetRP also the pivot, and R0 := R1.
    void RgSet(TCS& CS, bool isSetRP);
    void RgUpdate(TCS& CS);
    void RgModify0(TCS& CS, float x0, float y0, float x1, float y1, TFTrans FTrans, TRTrans RTrans, bool isGrid);
    void RgModify2(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans);
    TDbl2D RgDiff(const TDbl2D& p, float x0, float y0, float x1, float y1);
    void RgModify1(TCS& CS);
    void RgMove(TCS& CS, float x0, float y0, float x1, float y1);
    void RgMove2(TCS& CS, const TDbl2D& d);
    // Hit code under the mouse with the modifiers held, as a press would take it.
    int MouseMode(TCS& CS, Qt::KeyboardModifiers Shift, float x, float y);

    void D2DDisp0(TCS& CS, TEditImage& Image);
    void D2DDisp1(TCS& CS, TEditImage& Image);
    void D2DDisp2(TCS& CS, TEditImage& Image);
    void D2DDisp(TCS& CS, TEditImage& Image, bool isObj);
    // The layers of D2DDisp on any canvas, bottom first.
    void D2DScene(TCS& CS, TCanvas& Canvas, bool isObj);
    void D2DbgDraw(TCanvas& Canvas, const QImage& Bitmap);
    void D2DRgDisp0(TCS& CS, TCanvas& Canvas);
    void D2DRgDisp1(TCS& CS, TCanvas& Canvas);
    // One control-point marker: square (isRect) or circle reaching PointerSize
    // pixels from P; a point of vertex group G >= 0 gets an outline in its colour.
    void D2DCPDraw(TCanvas& Canvas, TAlphaColor Color, bool isLock, bool isSel, int G, const QPointF& P, bool isRect);
    // The marker D2DCPDraw draws.
    TMarker CPMarker(TAlphaColor Color, bool isLock, bool isSel, int G, bool isRect) const;

private:
    int BoxMode(TCS& CS, Qt::KeyboardModifiers Shift, float x, float y);
    void RgModifyView(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid);
};

}  // namespace quorin
