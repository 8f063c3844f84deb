/*
 * Reshapes the sections of the bend page after their outline points have moved. CSMod first
 * rearranges the outlines according to the edit level and RearrangeType, either by regenerating
 * runs between editable points or by Catmull-Clark subdivision, and then reshapes the sections
 * whose outline moved. SectionsMod picks the shape by VrenType: the old section carried along with
 * its outline, a chamfered octagon, or a profile from the DormisAr table. DormisAr is filled only
 * for the span of one SectionsMod call. The chamfer and Dormis shapes fill ring indices 0 to R-2
 * and copy index 0 to the seam at R-1.
 */
#include "bend_page.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "inbetween.h"
#include "point_flags.h"
#include "point_put.h"
#include "rounding.h"
#include "settings.h"
#include "subdivision.h"
#include "uScDORMIS.h"

namespace quorin {

void TBendPage::CSMod(TCS& CS) {
    if (!Ready(CS)) return;
    // Rearranging happens only above edit level 1 and only for RearrangeType 1, 2 or 3, while the
    // reshape of moved sections runs in every Ready case.
    if (Settings.EditLevel > 1) {
        if (Settings.RearrangeType == 3)
            CSModSubDiv(CS, Settings.EditLevel);
        else if (Settings.RearrangeType == 1 || Settings.RearrangeType == 2)
            OutlineRegen(CS, Settings.RearrangeType == 2);
    }
    SectionsMod(CS, true);
}

// Along each outline, the points between two editable ones follow them.
void TBendPage::OutlineRegen(TCS& CS, bool Parent) {
    const int S = Sections(CS), Lv = LvIJGet(Settings.EditLevel, S);
    if (Lv < 2) return;
    const int di = Layout.Transposed ? 1 : 0, dj = 1 - di;
    for (int k : CrSides)
        for (int m = 0; m < (S - 1) / Lv; ++m) {
            const int a = m * Lv, b = a + Lv;
            const bool follow = Layout.RegenMoved ? CSisMove(CS, I(a, k), J(a, k)) || CSisMove(CS, I(b, k), J(b, k))
                                                  : At(CS.SP, a, k) || At(CS.SP, b, k);
            if (follow) CPRegenRun(CS, I(a, k), J(a, k), di, dj, Lv, Parent);
        }
}

// The net is taken around the editable point at or below the outline and
// its refinement written along that line; when the outline is not an
// editable line the outline itself keeps the user's edit.
void TBendPage::CSModSubDiv(TCS& CS, int e) {
    if (!Ready(CS) || e < 2) return;
    CCSDBackup(CS);
    // reach is how far the refinement is written on either side of the centre, capped at 3 to stay
    // inside the 7-wide block R7; e = 4 gives reach 3 and writes R7 indices 0 to 6 along the line.
    const int S = Sections(CS), reach = std::min(e - 1, 3);
    const int di = Layout.Transposed ? 1 : 0, dj = 1 - di;
    TCCNet P;
    TCCBlock R7{};
    for (int k : CrSides) {
        // ke rounds the outline side down to a multiple of e, e.g. k = 5 with e = 4 gives 4.
        const int ke = k / e * e;
        for (int m = 0; m < (S - 1) / e; ++m) {
            const int i0 = I(m * e, ke), j0 = J(m * e, ke);
            if (!(Layout.RegenMoved ? CSisMove(CS, i0, j0) : CS.SP[i0][j0] != 0)) continue;
            // The 3x3 net holds the points e apart around (i0, j0), read through CCSDDPGet.
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b) P[a + 1][b + 1] = CCSDDPGet(CS, i0 + a * e, j0 + b * e);
            // Only e == 2 uses CatmullClarkSubDiv2; every other level uses CatmullClarkSubDiv4.
            if (e == 2)
                CatmullClarkSubDiv2(P, R7);
            else
                CatmullClarkSubDiv4(P, R7);
            for (int r = -reach; r <= reach; ++r) {
                int i = i0 + r * di, j = j0 + r * dj;
                // CCSDSet marks every position on the line, but only positions with non-negative
                // indices are written.
                CCSDSet(CS, i, j);
                if (i >= 0 && j >= 0) CPPut(CS, i, j, R7[3 + r * di][3 + r * dj]);
            }
        }
    }
}

// True when an outline point of section s has no RP flag and CSisMove reports it moved.
bool TBendPage::OutlineMoved(const TCS& CS, int s) const {
    for (int k : CrSides) {
        const int i = I(s, k), j = J(s, k);
        if (!CS.RP[i][j] && CSisMove(CS, i, j)) return true;
    }
    return false;
}

void TBendPage::SectionsMod(TCS& CS, bool MovedOnly) {
    int first, last;
    SectionRange(CS, first, last);
    const int type = VrenType;
    // DormisAr is filled once per call for the ring size and cleared afterwards, so the Dormis
    // shape can only be built from here.
    if (type >= 2) DormisArGet(Ring(CS), DormisAr);
    for (int s = first; s <= last; ++s)
        if (!MovedOnly || OutlineMoved(CS, s)) SectionMod(CS, s, type);
    DormisAr.clear();
}

// VrenType 0 or below carries the old shape along, 1 chamfers the section, and anything above uses
// the Dormis table.
void TBendPage::SectionMod(TCS& CS, int s, int Type) {
    if (Type <= 0)
        VrenModNormal(CS, s);
    else if (Type == 1)
        VrenModCamfering(CS, s);
    else
        VrenModDormis(CS, s);
}

void TBendPage::VrenModNormal(TCS& CS, int s) {
    const int R = Ring(CS);
    if (R < 2) return;
    const int X = CMode.X, Y = CMode.Y, Z = CMode.Z;
    const TDbl3D n0 = At(CS.CP, s, CrSides[0]), n1 = At(CS.CP, s, CrSides[1]);
    const TDbl3D o0 = At(CS.DP, s, CrSides[0]), o1 = At(CS.DP, s, CrSides[1]);
    TDbl3D cNew, cOld;
    CGet(n0, n1, cNew);
    CGet(o0, o1, cOld);
    const double rNew = RGet(n0, n1), rOld = RGet(o0, o1);
    // aNew and aOld are the angles of the outline axis from point 1 to point 0 in the X-Y plane.
    const double aNew = std::atan2(n0[Y] - n1[Y], n0[X] - n1[X]), aOld = std::atan2(o0[Y] - o1[Y], o0[X] - o1[X]);
    const double cn = std::cos(aNew), sn = std::sin(aNew), co = std::cos(aOld), so = std::sin(aOld);
    // Each non-RP point up to R-2 is taken relative to the old centre, rotated by -aOld, scaled by
    // rNew/rOld (2 to 3 gives 1.5, Z included), then rotated by aNew about the new centre; index
    // R-1 is not written.
    for (int k = 0; k <= R - 2; ++k) {
        if (At(CS.RP, s, k)) continue;
        TDbl3D f;
        if (rOld > 0) {
            const TDbl3D& p = At(CS.DP, s, k);
            const TDbl3D d{p[0] - cOld[0], p[1] - cOld[1], p[2] - cOld[2]};
            TDbl3D e;
            e[X] = co * d[X] + so * d[Y];
            e[Y] = -so * d[X] + co * d[Y];
            e[Z] = d[Z];
            for (int c = 0; c < 3; ++c) f[c] = e[c] * rNew / rOld;
        } else {
            // The old outline points coincide: a circle of the new width, each
            // point at the angle of its place around the section.
            const double t = 2 * std::numbers::pi * k / (R - 1);
            f = {rNew * std::cos(t), rNew * std::sin(t), 0};
        }
        TDbl3D g;
        g[X] = cn * f[X] - sn * f[Y];
        g[Y] = sn * f[X] + cn * f[Y];
        g[Z] = f[Z];
        CPPut(CS, I(s, k), J(s, k), {cNew[0] + g[0], cNew[1] + g[1], cNew[2] + g[2]});
    }
}

void TBendPage::VrenModCamfering(TCS& CS, int s) {
    const int R = Ring(CS);
    if (R < 2) return;
    // The level is log2 of the ring size, rounded, e.g. R = 33 gives 5; a level outside the table
    // bounds leaves the section unchanged.
    const int64_t L = Round(std::log2(double(R)));
    if (L < ChamferLevelMin || L > ChamferLevelMax) return;
    const TChamferCounts n = ChamferSegments[L];
    const double c = ChamferPercent / 100.0;
    const int X = CMode.X, Y = CMode.Y, Z = CMode.Z;
    const TDbl3D P0 = At(CS.CP, s, CrSides[0]), P1 = At(CS.CP, s, CrSides[1]);
    struct TSegment {
        double ta, tb, za, zb;
        int n;
    };
    // t runs from P0 (1) to P1 (0), and z is a fraction of ChamferDepth. The nine segments trace
    // half the P0 side, a corner, the top, a corner, the P1 side, a corner, the bottom, a corner
    // and the other half of the P0 side. With c = 0.2 each corner is cut 0.1 of the P0–P1 span
    // across and 0.2 of the depth.
    const TSegment segments[9] = {
        {1, 1, 0, 1 - c, n.nHalf},           {1, 1 - c / 2, 1 - c, 1, n.nChamfer},  {1 - c / 2, c / 2, 1, 1, n.nSide},
        {c / 2, 0, 1, 1 - c, n.nChamfer},    {0, 0, 1 - c, c - 1, n.nSide},         {0, c / 2, c - 1, -1, n.nChamfer},
        {c / 2, 1 - c / 2, -1, -1, n.nSide}, {1 - c / 2, 1, -1, c - 1, n.nChamfer}, {1, 1, c - 1, 0, n.nHalf},
    };
    // CPSet: the segment's points from the current position on, wrapping
    // around the section.
    int k = CrSides[0];
    for (const TSegment& g : segments)
        for (int m = 0; m < g.n; ++m) {
            // m stops short of g.n, so a segment's end point is written only once, as the start of
            // the next segment.
            const double t = ((g.n - m) * g.ta + m * g.tb) / g.n, z = ((g.n - m) * g.za + m * g.zb) / g.n;
            TDbl3D p;
            p[X] = t * P0[X] + (1 - t) * P1[X];
            p[Y] = t * P0[Y] + (1 - t) * P1[Y];
            p[Z] = Layout.ChamferDepth * z;
            CPPut(CS, I(s, k), J(s, k), p);
            k = (k + 1) % (R - 1);
        }
    CPPutAny(CS, I(s, R - 1), J(s, R - 1), At(CS.CP, s, 0));
}

void TBendPage::VrenModDormis(TCS& CS, int s) {
    const int R = Ring(CS);
    // Needs R-1 table entries, which exist only while SectionsMod holds DormisAr.
    if (R < 2 || DormisAr.size() < size_t(R - 1)) return;
    const int X = CMode.X, Y = CMode.Y, Z = CMode.Z;
    const double pz = CMode.p[2];
    const TDbl3D P0 = At(CS.CP, s, CrSides[0]), P1 = At(CS.CP, s, CrSides[1]);
    for (int m = 0; m <= R - 2; ++m) {
        // Points are numbered from the first outline point and wrap at R-1; x blends P0 (0) to P1
        // (1) in X-Y, and y scales CMode.p[2] for Z.
        const int k = (CrSides[0] + m) % (R - 1);
        const auto [x, y] = DormisAr[m];
        TDbl3D p;
        p[X] = (1 - x) * P0[X] + x * P1[X];
        p[Y] = (1 - x) * P0[Y] + x * P1[Y];
        p[Z] = pz * y;
        CPPut(CS, I(s, k), J(s, k), p);
    }
    CPPutAny(CS, I(s, R - 1), J(s, R - 1), At(CS.CP, s, 0));
}

bool TBendPage::SectionModAll(TCS& CS) {
    // Unlike CSMod, every section in the range is reshaped, moved or not; false when VrenType
    // keeps the shapes or the page is not Ready.
    if (VrenType <= 0 || !Ready(CS)) return false;
    SectionsMod(CS, false);
    CSEditAfter(CS, true);
    // The command always ends as an edit, also when the sections had that
    // shape already: the window stores the state it leaves.
    return true;
}

}  // namespace quorin
