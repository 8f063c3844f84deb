// The lathe page: the user edits one meridian of the grid, the column CrSide,
// in a view whose horizontal axis is the distance from the z axis and whose
// vertical axis is the height; every change of that meridian is carried
// around the axis to the columns that follow it (TORVELCrs). Mapping and set-up
// live in uScTORVEL.cpp, the after-edit rules in sctorvel_mod.cpp, picking and
// drawing in sctorvel_view.cpp, the Edit commands in sctorvel_edit.cpp, the sides
// in sctorvel_sides.cpp and the lathe presets in sctorvel_shape.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "side_ops.h"
#include "uCSType.h"
#include "uEditBase.h"
#include "uScBase.h"

namespace quorin {

class TScTORVEL : public TScBase {
public:
    // Per column: crSelected when it follows the edited meridian, crNone when not.
    TCrIs TORVELCrs{};
    // Angle about the z axis of the edited meridian, in radians.
    double TorvelRD = 0;
    // Radius factor 1 / max(|cos TorvelRD|, |sin TorvelRD|): the view shows
    // radius / TorvelM, so a meridian inside the working volume stays in -1..1.
    double TorvelM = 1;

    void CrIJSet(int MaxI, int MaxJ) override;
    bool EditEQLine(TCS& CS) override;
    bool EditEQLineCan(TCS& CS) override;
    bool EditEQDist(TCS& CS) override;
    bool EditEQDistCan(TCS& CS) override;
    // Smooths the meridian only, with its neighbouring columns as input.
    bool EditSmooth(TCS& CS, int FIRType) override;
    bool EditMagnet(TCS& CS) override;
    bool EditTwistCanV(TScType ScType) override;
    bool EditTwistCanE(TCS& CS) override;
    bool SidesDlgCan() override;
    // (radius / TorvelM, -z).
    TDbl2D D3ToD2(const TDbl3D& p) override;
    // Back from the view in the direction of p about the z axis, or of the
    // meridian when p lies on the axis; a negative horizontal position gives
    // the same radius as the positive one.
    TDbl3D D2ToD3(const TDbl2D& d, const TDbl3D& p) override;
    // Snaps the meridian only.
    void CSGridMod(TCS& CS) override;
    // The meridian's in-between rows, then its change carried to every
    // following column, then the in-between columns.
    void CSMod(TCS& CS) override;
    // Sphere poles: column 0 takes the meridian's pole point and flags (on the
    // axis with FixedToAxis), so the seam and pole merge keeps the meridian's.
    void CSModScType(TCS& CS) override;
    bool CheckMode(TCS& CS, float x, float y) override;
    bool _CheckOne(TCS& CS, bool ss, float x, float y, bool& b) override;
    bool _CheckM0(TCS& CS, float x0, float y0, float x1, float y1) override;
    void _CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) override;
    void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) override;
    void D2DGrid6(TCanvas& Canvas) override;
    void D2DAxisDraw(TCanvas& Canvas) override;
    void D2DObjDisp(TCS& CS, TCanvas& Canvas) override;
    // TorvelRD and TorvelM from the meridian, the view scales; a CrSide left
    // off the grid by a size change goes back to the Init column.
    void Setup(TCS& CS) override;
    void Init(TCS& CS) override;
    // Selected points of the meridian.
    int EditCount(TCS& CS) override;
    bool EditTwist(TCS& CS, int degTag) override;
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
    // Each non-following column between two marked ones takes their radius,
    // angle and height weighted by distance.
    bool SidesFolder(TCS& CS) override;
    // Lathe presets, measured and written in the lathe view.
    void ShapeJ(TCS& CS, int SType) override;

    // Equal distances along the selected rows of the meridian (sphere, plane,
    // cylinder), or along its one selected run or whole ring (torus).
    void TorvelEQDistSphere(TCS& CS);
    void TorvelEQDistTorus(TCS& CS);
    // Straight line between the ends of the selection, likewise.
    void TorvelEQLineSphere(TCS& CS);
    void TorvelEQLineTorus(TCS& CS);
    // Column Col's ring of rows 0 .. CPMaxJ - 2 becomes a circle in the view.
    void TorvelCircle(TCS& CS, int Col);
    // Catmull-Clark regeneration of the meridian's in-between rows around its
    // selected editable rows (every L-th).
    void CSModSubDiv(TCS& CS, int L);

    // The sides of this page: columns 0 .. CPMaxI - 2.
    static TSideLines Sides(const TCS& CS);
    // Whether CrSide names a column of the shape, so its points may be read.
    bool SideOnGrid(const TCS& CS) const;

private:
    // f(j) for every row of the meridian that is selected and unlocked.
    template <typename F>
    void ForMeridianMovable(TCS& CS, F f) {
        if (!SideOnGrid(CS)) return;
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (CS.SP[CrSide][j] && !CS.RP[CrSide][j]) f(j);
    }
    // f(j, pane pixel) for every row of the meridian, from row 0 up.
    template <typename F>
    void ForMeridian(TCS& CS, F f) {
        if (!SideOnGrid(CS)) return;
        for (int j = 0; j < CS.CPMaxJ; ++j) f(j, D3ToI2(CS.CP[CrSide][j]));
    }
    // CP[CrSide, j] := d mapped with DP[CrSide, j] as reference, when finite.
    void PutView(TCS& CS, int j, const TDbl2D& d);
};

// The program's one lathe page, set up when the program loads.
inline const std::unique_ptr<TScTORVEL> ScTORVEL = NewEditPage<TScTORVEL>();

}  // namespace quorin
