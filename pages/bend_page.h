// The engine of the two bend pages. The user drags the points of two outlines
// seen from the side, and every section of the shape, one closed ring of grid
// points, is rebuilt between its two outline points by the current section
// type (VrenType): carried rigidly, chamfered, or shaped by a section profile.
//
// The engine sees the grid as sections crossing the outlines: section s,
// position k across it. On the bend page (sphere, cylinder, plane) the
// outlines are columns and each row is a section; on the torus bend page the
// outlines are rows and each column, one cross-section of the tube, is a
// section. I, J and At exchange rows and columns accordingly; TBendLayout
// holds what else sets the two pages apart. Set-up and sides live in
// bend_page.cpp, the rebuilds in bend_page_mod.cpp, picking and drawing in
// bend_page_view.cpp, the shared Edit commands in bend_page_edit.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "side_ops.h"
#include "uCSType.h"
#include "uScBase.h"

namespace quorin {

// Section type "Chamfer": the chamfer's size in percent of the section's
// depth, and per L = log2 of a section's point count (rounded) the points of
// the straight half side at each outline point, of each straight side and of
// each chamfer; 2·nHalf + 3·nSide + 4·nChamfer = 2^L.
inline constexpr int ChamferPercent = 5;
struct TChamferCounts {
    int nHalf, nSide, nChamfer;
};
inline constexpr int ChamferLevelMin = 4, ChamferLevelMax = 8;
inline constexpr std::array<TChamferCounts, ChamferLevelMax + 1> ChamferSegments{{
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {0, 0, 0},
    {1, 2, 2},
    {3, 6, 2},
    {7, 14, 2},
    {15, 30, 2},
    {31, 62, 2},
}};

struct TBendLayout {
    // The outlines are rows and the sections columns; else the other way round.
    bool Transposed;
    // The view plane after Init, and those of the sides 0, q, 2q and 3q.
    int InitView;
    std::array<int, 4> SideViews;
    // The chamfer's depth is ChamferDepth times its profile height.
    double ChamferDepth;
    // With two-level editing an outline's in-between points follow when an
    // editable point next to them moved; else when one is selected.
    bool RegenMoved;
};
inline constexpr TBendLayout BendColumns{false, 0, {0, 1, 3, 4}, 1, false};
inline constexpr TBendLayout BendRows{true, 5, {5, 1, 2, 4}, -1, true};

class TBendPage : public TScBase {
public:
    explicit TBendPage(const TBendLayout& L) : Layout(L) {}

    const TBendLayout Layout;
    // The two outlines: grid columns, or rows when transposed.
    std::array<int32_t, 2> CrSides{0, 0};
    // The section profile while sections are rebuilt; empty between edits.
    TDbl2DAry DormisAr;

    // Marks the two outlines in CrsI (CrsJ when transposed), the rest crNone.
    void CrIJSet(int MaxI, int MaxJ) override;
    // Only the outlines are smoothed; the sections follow in the end step.
    bool EditSmooth(TCS& CS, int FIRType) override;
    // The selected outline points onto the range box pivot.
    bool EditMagnet(TCS& CS) override;
    // Whether at least two sections have both outline points selected.
    bool EditSameWidthCan(TCS& CS) override;
    // The outlines' in-between points, then every section whose outline moved.
    void CSMod(TCS& CS) override;
    bool CheckMode(TCS& CS, float x, float y) override;
    bool _CheckOne(TCS& CS, bool ss, float x, float y, bool& b) override;
    bool _CheckM0(TCS& CS, float x0, float y0, float x1, float y1) override;
    void _CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) override;
    // The rungs between the outlines, the outlines, a marker per outline point.
    void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) override;
    // The view scales and the outlines; a side left off the quarters of the
    // grid (a size change by undo, a quarter turn) goes back to side 0.
    void Setup(TCS& CS) override;
    void Init(TCS& CS) override;
    // Every fully selected section gets the mean width of them, both outline
    // points scaled about their midpoint; locked points stay.
    bool EditSameWidth(TCS& CS) override;
    TATrans RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) override;
    void RgTrans1(TCS& CS, TBTrans BTrans) override;
    // A quarter turn back or forward; the view follows.
    void SideDn(TCS& CS) override;
    void SideUp(TCS& CS) override;
    bool SideisDn() override;
    std::string SideCaption(TCS& CS) override;
    // Rebuilds every section with the current type (not "Normal"); answers
    // whether the shape changed.
    bool SectionModAll(TCS& CS) override;
    // A drag step starts again from the press's pre-edit copy, so a section
    // that an earlier step rebuilt does not keep that shape once its outline
    // is back where it was.
    bool MouseDrag(TCS& CS, TEditImage& Image, bool ss, float X, float Y) override;

    // Section s rebuilt between its outline points from its pre-edit copy,
    // locked points kept: "Normal" carries it by the similarity that takes the
    // old outline pair onto the new one; "Chamfer" makes it a chamfered
    // octagon; the profile types follow DormisAr.
    void VrenModNormal(TCS& CS, int s);
    void VrenModCamfering(TCS& CS, int s);
    void VrenModDormis(TCS& CS, int s);
    // Catmull-Clark regeneration of the outlines' points around each selected
    // (moved, when transposed) editable point, level e.
    void CSModSubDiv(TCS& CS, int e);
    // The view of side CrSide when it is 0, q, 2q or 3q.
    void CModesSet(int q);

    // Sections (rows, or columns when transposed) and points across one.
    int Sections(const TCS& CS) const { return Layout.Transposed ? CS.CPMaxI : CS.CPMaxJ; }
    int Ring(const TCS& CS) const { return Layout.Transposed ? CS.CPMaxJ : CS.CPMaxI; }
    // The sections whose outline points are picked and transformed: all, or
    // without the seam column when transposed.
    int PickSections(const TCS& CS) const { return Sections(CS) - (Layout.Transposed ? 1 : 0); }
    // The sections that are rebuilt: without a sphere's pole rows and a
    // torus's seam column.
    void SectionRange(const TCS& CS, int& First, int& Last) const;
    // Grid column and row of position k across section s, and that point of a grid.
    int I(int s, int k) const { return Layout.Transposed ? s : k; }
    int J(int s, int k) const { return Layout.Transposed ? k : s; }
    template <class TGrid>
    auto& At(TGrid& Grid, int s, int k) const {
        return Layout.Transposed ? Grid[s][k] : Grid[k][s];
    }
    // Whether the grid size and the outlines can be read.
    bool Ready(const TCS& CS) const;
    TSideLines Sides(const TCS& CS) const { return QuarterSides(Ring(CS)); }

protected:
    // Section s by type: 0 "Normal", 1 "Chamfer", 2..7 the profiles.
    virtual void SectionMod(TCS& CS, int s, int Type);
    // The sections of the range, or only those whose outline moved, by
    // VrenType, with DormisAr filled for the rebuild.
    void SectionsMod(TCS& CS, bool MovedOnly);
    // Whether an unlocked outline point of section s moved.
    bool OutlineMoved(const TCS& CS, int s) const;
    // f(i, j) for the outline points of sections 0 .. n - 1, outline 0 first;
    // stops when f answers true.
    template <typename F>
    void ForOutlines(int n, F f) const {
        for (int k : CrSides)
            for (int s = 0; s < n; ++s)
                if (f(I(s, k), J(s, k))) return;
    }

private:
    void OutlineRegen(TCS& CS, bool Parent);
    void SideStep(TCS& CS, bool Up);
};

}  // namespace quorin
