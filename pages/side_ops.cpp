/*
 * Builds the TSideLines descriptions for column, row, quarter and ring sides, and implements the
 * side commands the pages share over them. A descriptor maps list entries to grid lines through
 * Line and Entry, and bounds the current side's steps. SideStepDn, SideStepUp and SideKeep move or
 * reset that side, while SideToggle and SideFollows read and write one mark. SidePush saves the
 * marks by list entry; SidePop puts them back and then copies the seam.
 */
#include "side_ops.h"

#include <algorithm>

#include "point_flags.h"
#include "side_states.h"

namespace quorin {

namespace {

// Every index into a marks array passes this check first.
bool OnArray(int k) { return k >= 0 && k < CPGridMax; }

}  // namespace

TSideLines ColumnSides(int MaxI) {
    TSideLines L;
    // With MaxI = 17 there are 16 entries, the side steps over columns 0 .. 15, and column 16
    // takes column 0's mark after a pop.
    L.Count = MaxI - 1;
    L.Origin = 0;
    L.Step = 1;
    L.First = 0;
    L.Last = MaxI - 2;
    L.DnStep = -1;
    L.LabelMax = MaxI;
    L.SeamTo = MaxI - 1;
    L.SeamFrom = 0;
    return L;
}

TSideLines RowSidesFromTop(int MaxJ, bool Torus) {
    // With MaxJ = 9 and no torus, n = 8 and entries 0 .. 8 list rows 8 .. 0. On a torus, n = 7 and
    // entries 0 .. 7 list rows 8 .. 1, so row 0 gets its mark from row 8.
    const int n = Torus ? MaxJ - 2 : MaxJ - 1;
    TSideLines L;
    L.Count = n + 1;
    L.Origin = MaxJ - 1;
    L.Step = -1;
    L.First = 0;
    L.Last = n;
    L.DnStep = 1;
    L.LabelMax = MaxJ;
    L.SeamTo = Torus ? 0 : -1;
    L.SeamFrom = Torus ? MaxJ - 1 : -1;
    return L;
}

TSideLines QuarterSides(int Max) {
    const int q = std::max(0, (Max - 1) / 4);
    TSideLines L;
    // No sides list: these pages carry no marks.
    L.Count = 0;
    L.Origin = 0;
    L.Step = 1;
    L.First = 0;
    L.Last = 3 * q;
    L.DnStep = -1;
    L.Stride = q;
    L.LabelMax = Max;
    return L;
}

TSideLines RingSides(int MaxJ, bool Torus) {
    TSideLines L;
    L.Count = Torus ? MaxJ - 1 : MaxJ;
    L.Origin = MaxJ - 1;
    L.Step = -1;
    L.First = 0;
    L.Last = L.Count - 1;
    L.DnStep = 1;
    L.LabelMax = MaxJ;
    if (Torus) {
        // With MaxJ = 9 the cycle is 8: entry 0 wraps 8 to row 0, and entry 1 is row 7.
        L.Cycle = MaxJ - 1;
        L.SeamTo = MaxJ - 1;
        L.SeamFrom = 0;
    }
    return L;
}

void SideStepDn(int& Side, const TSideLines& L) {
    // With a negative DnStep, SideDn moves by -Stride and SideUp by +Stride; otherwise the
    // directions swap, and the bound pair is swapped with them.
    if (L.DnStep < 0)
        CrIJChange(Side, -L.Stride, L.First, L.Last);
    else
        CrIJChange(Side, L.Stride, L.Last, L.First);
}

void SideStepUp(int& Side, const TSideLines& L) {
    if (L.DnStep < 0)
        CrIJChange(Side, L.Stride, L.Last, L.First);
    else
        CrIJChange(Side, -L.Stride, L.First, L.Last);
}

bool SideKeep(int& Side, const TSideLines& L, int Home) {
    // The side must lie a whole number of strides from First: with First = 0 and Stride = 4, side
    // 8 stays and side 6 becomes Home.
    const bool onStride = L.Stride > 0 ? (Side - L.First) % L.Stride == 0 : Side == L.First;
    if (Side >= L.First && Side <= L.Last && onStride) return false;
    Side = Home;
    return true;
}

void SideToggle(TCrIs& Crs, int Side) {
    if (OnArray(Side)) CrIJFlip(Crs[Side]);
}

bool SideFollows(const TCrIs& Crs, int Side) { return OnArray(Side) && Crs[Side] == crSelected; }

std::string SideLabel(const TSideLines& L, int Side) { return IntToMeshNo2(L.Entry(Side), L.LabelMax); }

void SideLabels(const TSideLines& L, std::vector<std::string>& Items) {
    for (int k = 0; k < L.Count; ++k) Items.push_back(IntToMeshNo2(k, L.LabelMax));
}

void SidePush(const TCrIs& Crs, const TSideLines& L, TCrIs& Buf) {
    for (int k = 0; k < L.Count && k < CPGridMax; ++k)
        if (OnArray(L.Line(k))) Buf[k] = Crs[L.Line(k)];
}

void SidePop(TCrIs& Crs, const TSideLines& L, const TCrIs& Buf) {
    for (int k = 0; k < L.Count && k < CPGridMax; ++k) {
        const int line = L.Line(k);
        if (!OnArray(line)) continue;
        // Other states, such as crCurrent, are left as they are.
        if (Crs[line] == crSelected || Crs[line] == crNone) Crs[line] = Buf[k];
    }
    // The seam is copied after the restore, so it repeats its source line's restored mark.
    if (OnArray(L.SeamTo) && OnArray(L.SeamFrom)) Crs[L.SeamTo] = Crs[L.SeamFrom];
}

}  // namespace quorin
