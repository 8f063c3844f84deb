#include "uScTORVEL.h"

#include <cmath>
#include <numbers>

#include "point_put.h"
#include "side_states.h"

namespace quorin {

TSideLines TScTORVEL::Sides(const TCS& CS) { return ColumnSides(CS.CPMaxI); }

void TScTORVEL::SideDn(TCS& CS) { SideStepDn(CrSide, Sides(CS)); }
void TScTORVEL::SideUp(TCS& CS) { SideStepUp(CrSide, Sides(CS)); }
void TScTORVEL::SideMD() { SideToggle(TORVELCrs, CrSide); }
bool TScTORVEL::SideisDn() { return SideFollows(TORVELCrs, CrSide); }
std::string TScTORVEL::SideCaption(TCS& CS) { return SideLabel(Sides(CS), CrSide); }

bool TScTORVEL::SideAllNone(TCrI CrI) {
    CrIAll(TORVELCrs, CrI);
    return true;
}

bool TScTORVEL::SidesXX(int t) {
    if (t < 1) return false;
    CrIVal(TORVELCrs, t);
    return true;
}

bool TScTORVEL::SideReverse() {
    CrIRev(TORVELCrs);
    return true;
}

void TScTORVEL::SidesItems(TCS& CS, std::vector<std::string>& Items) { SideLabels(Sides(CS), Items); }
void TScTORVEL::SidesPush(TCrIs& Crs, TCS& CS) { SidePush(TORVELCrs, Sides(CS), Crs); }
void TScTORVEL::SidesPop(TCrIs& Crs, TCS& CS) { SidePop(TORVELCrs, Sides(CS), Crs); }

// Each non-following column between the marked columns a (below) and b
// (above), da and db steps away, takes their radius, their angle going up from
// a to b and their height, weighted by distance. It ends without the lathe's
// carrying pass: that would take the folder's change of the edited column,
// when it is one of the filled columns, as an edit and rescale the anchors.
bool TScTORVEL::SidesFolder(TCS& CS) {
    const int N = CS.CPMaxI - 1;
    if (N < 1 || N >= CPGridMax) return true;
    if (CrIJSelectedCount(TORVELCrs, N - 1) < 2) return true;
    auto marked = [&](int i) { return TORVELCrs[i] != crNone; };
    for (int i = 0; i < N; ++i) {
        if (marked(i)) continue;
        int a = i, da = 0;
        do {
            a = a == 0 ? N - 1 : a - 1;
            ++da;
        } while (!marked(a));
        int b = i, db = 0;
        do {
            b = b == N - 1 ? 0 : b + 1;
            ++db;
        } while (!marked(b));
        const double w = da + db;
        for (int j = 0; j < CS.CPMaxJ; ++j) {
            if (CS.RP[i][j]) continue;
            const TDbl3D &A = CS.CP[a][j], &B = CS.CP[b][j];
            const double r = (db * std::hypot(A[0], A[1]) + da * std::hypot(B[0], B[1])) / w;
            const double ta = std::atan2(A[1], A[0]);
            double tb = std::atan2(B[1], B[0]);
            if (ta > tb) tb += 2 * std::numbers::pi;
            const double t = (db * ta + da * tb) / w;
            CPPut(CS, i, j, {std::cos(t) * r, std::sin(t) * r, (db * A[2] + da * B[2]) / w});
        }
    }
    CSEditAfter(CS, false);
    return true;
}

}  // namespace quorin
