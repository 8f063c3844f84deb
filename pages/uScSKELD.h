// The sweep page: the user edits one ring of the grid, the row CrSide, seen
// straight onto its own plane however tilted; every change of that ring is
// carried to the rings marked as followers (SKELDCrs), each in its own plane,
// turned to its own first point and scaled by the ratio of the mean radii.
// Ring frames and their small matrix helpers live in scskeld_frame.cpp, the
// view mapping and set-up in uScSKELD.cpp, the carry and the symmetry in
// scskeld_mod.cpp, the Edit commands and range transforms in scskeld_edit.cpp,
// picking and drawing in scskeld_view.cpp and the sides in scskeld_sides.cpp.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "run_respace.h"
#include "side_ops.h"
#include "uCSType.h"
#include "uEditBase.h"
#include "uScBase.h"

namespace quorin {

// A 3 x 3 matrix stored row by row; M·v applies it to a column vector.
using TMat3x3 = std::array<std::array<double, 3>, 3>;

// The frame of one ring. Only rows 0 and 1 of br and cr (the two in-plane
// axes) are used, and the first two columns of their transposes.
struct TWPrm {
    // The ring's centre.
    TDbl3D p{};
    // Offset of the view frame; (0, 0) once the frame is built.
    TDbl2D bz{};
    // Offset of the carrying frame: minus the first two components of cr·p.
    TDbl2D cz{};
    // The view frame: the ring seen with the world's up direction up.
    TMat3x3 br{};
    TMat3x3 bi{};
    // The carrying frame: its +y axis points at the ring's first point.
    TMat3x3 cr{};
    TMat3x3 ci{};
    // The ring's mean radius.
    double r = 0;
};

// B·A.
TMat3x3 FA3x3(const TMat3x3& A, const TMat3x3& B);
TDbl3D FA3x1(const TMat3x3& M, const TDbl3D& v);
// The transpose.
TMat3x3 ITurnSet(const TMat3x3& M);

// The mean of the points; (0, 0, 0) for none.
TDbl3D A4ToCenter(std::span<const TDbl3D> P);
// Their mean distance from c; 0 for none.
double A4ToAvg(const TDbl3D& c, std::span<const TDbl3D> P);
// The unit normal of a ring through four samples: the two triangles' unit
// normals added and normalised; a zero vector becomes +z at each step.
TDbl3D A4ToNormal(const TDbl3D& s0, const TDbl3D& s1, const TDbl3D& s2, const TDbl3D& s3);

// Into and out of the view frame: in-plane coordinates about the centre;
// back, the point of the ring's plane with those coordinates.
TDbl2D WD3ToD2B(const TDbl3D& P, const TWPrm& W);
TDbl3D WD2ToD3B(const TDbl2D& q, const TWPrm& W);
// The same with the carrying frame, whose coordinates are offset by cz.
TDbl2D WD3ToD2C(const TDbl3D& P, const TWPrm& W);
TDbl3D WD2ToD3C(const TDbl2D& q, const TWPrm& W);
// A direction in the view frame (no translation).
TDbl2D WD3ToD2BR(const TDbl3D& v, const TWPrm& W);
// The carrying coordinates of P about the centre (without cz).
TDbl2D WD3ToD2CR(const TDbl3D& P, const TWPrm& W);

// The frame of ring j from the pre-edit copy DP: centre and mean radius of
// three (plane) or four samples at equal column steps, their normal, the
// view frame and the carrying frame. A ring off the grid, or one whose
// samples coincide, gets a finite frame about +z.
void WPrmSet(const TCS& CS, int j, TWPrm& W);

class TScSKELD : public TScBase {
public:
    // Per row: crSelected when the ring follows the edited one, crNone when not.
    TCrIs SKELDCrs{};
    // The edited ring's frame, from DP: during a drag the ring is shown in
    // the plane it had at the press.
    TWPrm CrWPrm{};
    // Half the width and height of the view-scaled unit cube in the edited
    // ring's view frame: the view coordinates are divided by them.
    double RtX = 1, RtY = 1;

    void CrIJSet(int MaxI, int MaxJ) override;
    bool EditEQLine(TCS& CS) override;
    bool EditEQLineCan(TCS& CS) override;
    bool EditEQDist(TCS& CS) override;
    bool EditEQDistCan(TCS& CS) override;
    // Smooths the edited ring only.
    bool EditSmooth(TCS& CS, int FIRType) override;
    // The ring's selected, unlocked points onto the range box's pivot.
    bool EditMagnet(TCS& CS) override;
    bool SidesDlgCan() override;
    // The view-scaled point in the ring's view frame, divided by (RtX, RtY).
    TDbl2D D3ToD2(const TDbl3D& p) override;
    // Back onto the edited ring's plane; p is not needed.
    TDbl3D D2ToD3(const TDbl2D& d, const TDbl3D& p) override;
    // No snapping on this page.
    void CSGridMod(TCS& CS) override;
    // The ring's in-between points, its change carried to every follower,
    // then the in-between rows.
    void CSMod(TCS& CS) override;
    // Repeats a moved point at its partner columns of the same row, mirrored
    // or turned about the edited ring's centre in its carrying frame.
    void CSSymmetry(TCS& CS, int i, int j) override;
    bool CheckMode(TCS& CS, float x, float y) override;
    bool _CheckOne(TCS& CS, bool ss, float x, float y, bool& b) override;
    bool _CheckM0(TCS& CS, float x0, float y0, float x1, float y1) override;
    void _CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) override;
    void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) override;
    // The edited ring's frame and the view scales; a CrSide left off the rings
    // by a size change goes back to the Init ring.
    void Setup(TCS& CS) override;
    void Init(TCS& CS) override;
    TATrans RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) override;
    void RgTrans1(TCS& CS, TBTrans BTrans) override;
    void SideDn(TCS& CS) override;
    void SideUp(TCS& CS) override;
    void SideMD() override;
    bool SideisDn() override;
    std::string SideCaption(TCS& CS) override;
    bool SideAllNone(TCrI CrI) override;
    bool SidesXX(int t) override;
    bool SideReverse() override;
    void SidesItems(TCS& CS, std::vector<std::string>& Items) override;
    void SidesPush(TCrIs& Crs, TCS& CS) override;
    void SidesPop(TCrIs& Crs, TCS& CS) override;
    // The rings between the followers refitted; no carry afterwards.
    bool SidesFolder(TCS& CS) override;

    // Equal intervals and distances on the edited ring of a closed shape:
    // the whole ring, or its one selected run around the ring.
    bool SKELDEQCan(TCS& CS);
    bool SKELDEQLine(TCS& CS);
    bool SKELDEQDist(TCS& CS);
    // On a plane: the selected points of the ring in column order.
    bool SKELDEQCanPlane(TCS& CS);
    bool SKELDEQLinePlane(TCS& CS);
    bool SKELDEQDistPlane(TCS& CS);
    // The whole ring becomes a circle in its own plane.
    bool SKELDCircle(TCS& CS);

    // The rings of this page: rows listed from the top, one fewer on a torus.
    static TSideLines Sides(const TCS& CS);
    // Whether CrSide names a ring of the shape, so its points may be read.
    bool RingOnGrid(const TCS& CS) const;
    // The ring's view to scale on both axes (D3ToD2 times (RtX, RtY)): what
    // the pane shows, where distances are true.
    TRunView ScaledView();

private:
    // f(i) for every column of the edited ring that is selected and unlocked.
    template <typename F>
    void ForRingMovable(TCS& CS, F f) {
        if (!RingOnGrid(CS)) return;
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (CS.SP[i][CrSide] && !CS.RP[i][CrSide]) f(i);
    }
    // f(i, pane pixel) for every column of the edited ring, from column 0 up.
    template <typename F>
    void ForRing(TCS& CS, F f) {
        if (!RingOnGrid(CS)) return;
        for (int i = 0; i < CS.CPMaxI; ++i) f(i, D3ToI2(CS.CP[i][CrSide]));
    }
    // The number of selected points of the edited ring.
    int RingSelected(const TCS& CS) const;
    // CP[i, CrSide] := the view point d, when finite and unlocked.
    void PutView(TCS& CS, int i, const TDbl2D& d);
};

// The program's one sweep page, set up when the program loads.
inline const std::unique_ptr<TScSKELD> ScSKELD = NewEditPage<TScSKELD>();

}  // namespace quorin
