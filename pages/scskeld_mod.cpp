#include "uScSKELD.h"

#include <iterator>
#include <vector>

#include "inbetween.h"
#include "mode_helpers.h"
#include "point_flags.h"
#include "point_put.h"
#include "rounding.h"
#include "settings.h"

namespace quorin {

namespace {

// One carried column: its index and the edited ring's new point about the
// ring's centre, on the ring's carrying axes.
struct TCarried {
    int i;
    TDbl2D ab;
};

// A partner of a moved point at column i of a ring of n intervals: column
// Sign·i + Halves·(n div 2) + Quarters·(n div 4) (mod n), taking the point's
// carrying coordinates (x, y) to (Xx·x + Xy·y, Yx·x + Yy·y).
struct TPartner {
    int Sign, Halves, Quarters;
    int Xx, Xy, Yx, Yy;
};
struct TSymmetry {
    int Count;
    TPartner At[3];
};
constexpr TPartner Mirror{-1, 0, 0, -1, 0, 0, 1}, Opposite{1, 1, 0, -1, 0, 0, -1};
// By SymmetryMode: none, mirror, rotation, four-way mirror, four-way rotation.
constexpr TSymmetry Symmetries[] = {
    {0, {}},
    {1, {Mirror}},
    {1, {Opposite}},
    {3, {Opposite, Mirror, {-1, 1, 0, 1, 0, 0, -1}}},
    {3, {{1, 0, 1, 0, 1, -1, 0}, {1, 0, 2, -1, 0, 0, -1}, {1, 0, 3, 0, -1, 1, 0}}},
};

}  // namespace

void TScSKELD::CSMod(TCS& CS) {
    if (!RingOnGrid(CS) || CS.CPMaxJ > CPGridMax) return;
    const int c = CrSide;
    // The ring's seam point is column 0's: a partner placed on column 0 moves
    // it before the merge would, and the last segment and the carry read it.
    if (CS.ScType != SCTYPE_PLANE && CS.CPMaxI > 1) CS.CP[CS.CPMaxI - 1][c] = CS.CP[0][c];
    RearrangeRing(CS, c, true);
    // A ring of no size has no outline to carry.
    if (CrWPrm.r > 0) {
        std::vector<TCarried> carried;
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (CS.SP[i][c] || CSisMove(CS, i, c)) carried.push_back({i, WD3ToD2CR(CS.CP[i][c], CrWPrm)});
        TWPrm Wj;
        for (int j = 0; j < CS.CPMaxJ && !carried.empty(); ++j) {
            if (j == c || SKELDCrs[j] != crSelected) continue;
            WPrmSet(CS, j, Wj);
            const double k = Wj.r / CrWPrm.r;
            for (const TCarried& t : carried)
                CPPut(CS, t.i, j, WD2ToD3C({k * t.ab[0] - Wj.cz[0], k * t.ab[1] - Wj.cz[1]}, Wj));
        }
    }
    WPrmSet(CS, c, CrWPrm);
    PalvenModV(CS);
}

// The partners are placed in the edited ring's carrying frame, whose +y axis
// runs through column 0: a mirror about that axis takes column i to column
// n - i on any ring, while the view frame's vertical axis lies elsewhere.
void TScSKELD::CSSymmetry(TCS& CS, int i, int j) {
    const int mode = Settings.SymmetryMode;
    if (CS.ScType == SCTYPE_PLANE || mode < 1 || mode >= int(std::size(Symmetries))) return;
    if (CS.CPMaxI < 2 || CS.CPMaxI > CPGridMax || j < 0 || j >= CS.CPMaxJ || j >= CPGridMax) return;
    const int n = CS.CPMaxI - 1, h = n / 2, q = n / 4;
    const TDbl2D v = WD3ToD2CR(CS.CP[i][j], CrWPrm);
    const TSymmetry& rule = Symmetries[mode];
    for (int k = 0; k < rule.Count; ++k) {
        const TPartner& p = rule.At[k];
        const int t = int(PosMod(int64_t(p.Sign) * i + p.Halves * h + p.Quarters * q, n));
        if (CS.SP[t][j] || CS.RP[t][j]) continue;
        const TDbl2D w{p.Xx * v[0] + p.Xy * v[1] - CrWPrm.cz[0], p.Yx * v[0] + p.Yy * v[1] - CrWPrm.cz[1]};
        CPPutAny(CS, t, j, WD2ToD3C(w, CrWPrm));
    }
}

}  // namespace quorin
