// The free-form page: any control point is picked and dragged in one of the
// six view planes. To keep a dense grid workable only the points on the edit
// lines are shown and pickable, and with the PalvenSurface setting only those
// on the part of the surface that faces the viewer. Each view plane keeps its
// own background picture. Drawing and picking live in scpalven_view.cpp.
#pragma once

#include <QLineF>
#include <utility>
#include <vector>

#include <QImage>
#include <array>
#include <memory>
#include <string>

#include "settings.h"
#include "uCSType.h"
#include "uEditBase.h"
#include "uScBase.h"

namespace quorin {

// For each column (or row) index: whether that grid line is an edit line.
using TPalvenLn = std::array<bool, CPGridMax>;

inline constexpr int ViewPlaneCount = 6;

class TScPALVEN : public TScBase {
public:
    // Facing flag per point: the point belongs to a grid triangle that faces
    // the viewer. Recomputed by every drawing of the control points, so the
    // picking works on the picture the user sees.
    TASP256 FP{};
    TPalvenLn PalvenLnI{};
    TPalvenLn PalvenLnJ{};
    // The background picture of each view plane, by CModeIndex; empty until loaded.
    std::array<QImage, ViewPlaneCount> bgBitmaps;
    // The background of the current view plane.
    const QImage& ViewBackground() const { return bgBitmaps[CModeIndex]; }

    bool EditEQLine(TCS& CS) override;
    bool EditEQLineCan(TCS& CS) override;
    bool EditEQDist(TCS& CS) override;
    bool EditEQDistCan(TCS& CS) override;
    bool EditSmooth(TCS& CS, int FIRType) override;
    bool EditMagnet(TCS& CS) override;
    void CSMod(TCS& CS) override;
    // Merges the facing flags over seams and poles; the selection is merged elsewhere.
    void CSModScType(TCS& CS) override;
    bool CheckMode(TCS& CS, float x, float y) override;
    bool _CheckOne(TCS& CS, bool ss, float x, float y, bool& b) override;
    bool _CheckM0(TCS& CS, float x0, float y0, float x1, float y1) override;
    void _CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) override;
    void D2DbgDisp(TCanvas& Canvas) override;
    // Edit lines, then the facing flags, then the shown points.
    void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) override;
    void Setup(TCS& CS) override;
    // View plane 0 and every line an edit line; the side state is left alone.
    void Init(TCS& CS) override;
    TATrans RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) override;
    void RgTrans1(TCS& CS, TBTrans BTrans) override;
    void CModeSet(int i) override;
    // Loads a picture as the current view's background, or with
    // AutoSplitBkImage cuts a 3:2 picture into all six backgrounds and a 3:1
    // picture into three shared by opposite views. False, every background as
    // it was, when the picture cannot be read or has no pixels.
    bool ViewLoadBkImg(const std::string& fn, QString* Why = nullptr) override;

    // Depth of P toward the viewer of the current view plane.
    double D3ToDZ(const TDbl3D& P) const;
    // Whether triangle (a, b, c) faces the viewer of the current view plane.
    bool Faces(const TDbl3D& a, const TDbl3D& b, const TDbl3D& c) const;
    // Whether point [i, j] is drawn and can be picked.
    bool isShown(int i, int j) const;

private:
    // Point [i, j] at view position d with the depth of its pre-edit copy.
    void PutView(TCS& CS, int i, int j, const TDbl2D& d);
    // The facing of both triangles of every quad, for the lines and FP.
    void QuadFacesSet(TCS& CS);
    std::vector<uint8_t> QuadFaces;
    // The points and the depth axis and sign QuadFaces were worked out from:
    // a drag works out again only the quads of the points that moved.
    std::vector<TDbl3D> facesFrom;
    int facesAxis = -1;
    double facesSign = 0;
    void LinesDraw(TCS& CS, TCanvas& Canvas);
    // Edit-line segments of the frame being drawn, per colour, and where
    // each group of cell rows starts among them; kept to reuse their storage.
    struct TLineBatch {
        TAlphaColor Colour = 0;
        std::vector<QLineF> Lines;
        std::vector<size_t> Rows;
    };
    std::vector<TLineBatch> lineBatches;
    void FPSet(TCS& CS);
    void PointsDraw(TCS& CS, TCanvas& Canvas);
    // f(i, j, pane pixel) for every shown point, rows outer.
    template <typename F>
    void ForShown(TCS& CS, F f);
};

// Dst becomes the 511 x 511 square of Src whose top-left corner is (X, Y),
// over opaque white.
void IEBitmaptoBitmap(const QImage& Src, QImage& Dst, int X, int Y);

// The program's one free-form page, set up when the program loads.
inline const std::unique_ptr<TScPALVEN> ScPALVEN = NewEditPage<TScPALVEN>();

}  // namespace quorin
