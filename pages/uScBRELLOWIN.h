// The extrusion page: the user edits one ring of the grid, the row CrSide,
// seen from above (the view shows y across and x down; no edit here changes a
// height through the view). Every change of that ring is carried to the rows
// that follow it (BRELLOWINCrs): each follower point is turned and scaled
// about a centre by the turn and scale that took its column's ring point from
// its old place to its new one. On a sphere whose edited row is the first row
// of the top pole cap the page edits the whole top pole band (web mode) and
// the bottom band follows it row by row.
// Mapping, set-up and the turn live in uScBRELLOWIN.cpp, the after-edit rules
// in scbrellowin_mod.cpp, picking and drawing in scbrellowin_view.cpp, the Edit
// commands in scbrellowin_edit.cpp, the sides in scbrellowin_sides.cpp and the
// pole-band optimisation in scbrellowin_optimize.cpp.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "side_ops.h"
#include "uCSType.h"
#include "uEditBase.h"
#include "uScBase.h"

namespace quorin {

// The turn and scale about a that carries b onto c, applied to p; the angle
// of a zero vector counts as 0, and with b = a it turns only.
void BrellowinTrans(const TDbl2D& a, const TDbl2D& b, const TDbl2D& c, const TDbl2D& p, TDbl2D& q);

// BrellowinTrans in two steps, for many points under one turn: built once
// from (a, b, c) and applied to each p, with the same result bit for bit.
struct TBrellowinTurn {
    TDbl2D a;
    double Cos, Sin, Scale;
};
TBrellowinTurn BrellowinTurn(const TDbl2D& a, const TDbl2D& b, const TDbl2D& c);
TDbl2D BrellowinApply(const TBrellowinTurn& T, const TDbl2D& p);

// The pole-band optimisation's work array: x and y of column c at level L
// (level L is row CPMaxJ - 1 - L; the pole caps have at most 8 rows), and
// whether that entry has its final value.
inline constexpr int WebLevels = 9;
struct TWebMesh {
    std::array<std::array<TDbl2D, WebLevels>, CPGridMax> points;
    std::array<std::array<bool, WebLevels>, CPGridMax> fixed;
};

// Levels 0 (the top row) and PoleCapRows (the top cap's first row) of the
// distinct columns, fixed; the levels between open.
void CSToWebMesh(const TCS& CS, TWebMesh& M);
// Whether segments P1P2 and P3P4 cross: each one's ends strictly on opposite
// sides of the other's line. Touching, shared ends and one line do not cross.
bool InterSection(const TDbl2D& P1, const TDbl2D& P2, const TDbl2D& P3, const TDbl2D& P4);
// Whether the straight spoke from column 0's level-0 point to column i's
// level-L point crosses no edge of the level-L ring of Count - 1 distinct
// columns. An edge with an end that has no value yet takes no part.
bool MeshCheckL(const TWebMesh& M, int i, int L, int Count);
// One pass at level L: each open entry becomes the midpoint of its ring
// neighbours, and each spoke that clears the level's ring is straightened
// with evenly spaced points from level 0 to level L.
void _MeshOpt(TWebMesh& M, int L, int Count);
// x and y of every unlocked band point from the array; the seam column
// repeats column 0; heights stay.
void MeshToCS(const TWebMesh& M, TCS& CS);

class TScBRELLOWIN : public TScBase {
public:
    // Per row: crSelected when it follows the edited ring, crNone when not.
    TCrIs BRELLOWINCrs{};
    // Web mode: a sphere edited on its top cap's first row.
    bool isWeb = false;
    // The last row of the edited band: the top row in web mode, else CrSide.
    int32_t CrSideEnd = 0;

    void CrIJSet(int MaxI, int MaxJ) override;
    bool EditEQLine(TCS& CS) override;
    bool EditEQLineCan(TCS& CS) override;
    bool EditEQDist(TCS& CS) override;
    bool EditEQDistCan(TCS& CS) override;
    bool EditEQCurvesCan(TCS& CS) override;
    // Smooths the band only.
    bool EditSmooth(TCS& CS, int FIRType) override;
    bool EditMagnet(TCS& CS) override;
    bool EditTwistCanV(TScType ScType) override;
    bool EditTwistCanE(TCS& CS) override;
    bool SidesDlgCan() override;
    // (y, x).
    TDbl2D D3ToD2(const TDbl3D& p) override;
    // (v, u) with the height of p.
    TDbl3D D2ToD3(const TDbl2D& d, const TDbl3D& p) override;
    // Snaps the band only.
    void CSGridMod(TCS& CS) override;
    // Carries the edited ring, or in web mode the band, to the follower rows.
    void CSMod(TCS& CS) override;
    void CSModScType(TCS& CS) override;
    // Repeats the moved point (i, j) on its partner columns of row j.
    void CSSymmetry(TCS& CS, int i, int j) override;
    bool CheckMode(TCS& CS, float x, float y) override;
    bool _CheckOne(TCS& CS, bool ss, float x, float y, bool& b) override;
    bool _CheckM0(TCS& CS, float x0, float y0, float x1, float y1) override;
    void _CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) override;
    void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) override;
    // The view scales, isWeb and CrSideEnd; a CrSide left off the grid by a
    // size change goes back to the Init row.
    void Setup(TCS& CS) override;
    void Init(TCS& CS) override;
    // Arcs about the axis along the band's rings.
    bool EditEQCurves(TCS& CS) override;
    // Twists the side wall between the pole caps.
    bool EditTwist(TCS& CS, int degTag) override;
    bool EditOptimaize(TCS& CS) override;
    bool EditOptimaizeCan(TCS& CS) override;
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
    // The non-following rows refitted between the following ones.
    bool SidesFolder(TCS& CS) override;

    // Row Row's distinct columns become a circle in the view.
    void BRELLOWINCircle(TCS& CS, int Row);
    // Whether a band row has its whole ring, or one run of more than two
    // points, selected.
    bool BRELLOWINEQCan(TCS& CS);
    // Web mode's in-between points of the top band: columns of each editable
    // row, then the rows between editable rows (linear or parent copy).
    void BRELLOWINModLinerM(TCS& CS);
    void BRELLOWINModParentM(TCS& CS);
    // Web mode's Catmull-Clark regeneration around the band's selected
    // editable points, x and y only.
    void BRELLOWINModSubDivM(TCS& CS, int L);

    // The sides of this page: rows listed from the top.
    static TSideLines Sides(const TCS& CS);
    // Whether the band CrSide .. CrSideEnd lies on the grid, so its points may be read.
    bool BandOnGrid(const TCS& CS) const;
    // The rows of a pole cap, PoleCapRows, kept to the grid and the work array.
    static int CapRows(const TCS& CS);

private:
    void CSModWeb(TCS& CS);
    void CSModRing(TCS& CS);
    void ModBandM(TCS& CS, bool parent);
    // f(i, j) for every band point, rows from CrSide up, columns inner.
    template <typename F>
    void ForBand(const TCS& CS, F f) const {
        if (!BandOnGrid(CS)) return;
        for (int j = CrSide; j <= CrSideEnd; ++j)
            for (int i = 0; i < CS.CPMaxI; ++i) f(i, j);
    }
    // f(i, j) for every band point that is selected and unlocked.
    template <typename F>
    void ForBandMovable(const TCS& CS, F f) const {
        ForBand(CS, [&](int i, int j) {
            if (CS.SP[i][j] && !CS.RP[i][j]) f(i, j);
        });
    }
    // The first band point, in band order, whose pane pixel satisfies hit; false when none.
    template <typename F>
    bool FirstInBand(TCS& CS, F hit, int& hi, int& hj);
    // CP[i, j] := d mapped with DP[i, j] as reference, unless locked or not finite.
    void PutView(TCS& CS, int i, int j, const TDbl2D& d);
};

// The program's one extrusion page, set up when the program loads.
inline const std::unique_ptr<TScBRELLOWIN> ScBRELLOWIN = NewEditPage<TScBRELLOWIN>();

}  // namespace quorin
