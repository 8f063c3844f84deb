/*
 * Radial-section page: one column CrSide of the grid is edited as distance from the z axis
 * (divided by TorvelM) against minus height. D2ToD3 puts a point back along the direction its
 * pre-edit copy has about the axis, or along angle TorvelRD when that copy lies on the axis. Setup
 * takes TorvelRD from R_Setup and picks TorvelM and the horizontal scale from the axis the angle
 * lies nearer.
 */
#include "uScTORVEL.h"

#include <cmath>
#include <numbers>

#include "mode_helpers.h"
#include "point_put.h"
#include "settings.h"
#include "side_states.h"

namespace quorin {

bool TScTORVEL::SideOnGrid(const TCS& CS) const {
    return CrSide >= 0 && CrSide < CS.CPMaxI && CrSide < CPGridMax && CS.CPMaxJ <= CPGridMax;
}

TDbl2D TScTORVEL::D3ToD2(const TDbl3D& p) { return {std::hypot(p[0], p[1]) / TorvelM, -p[2]}; }

TDbl3D TScTORVEL::D2ToD3(const TDbl2D& d, const TDbl3D& p) {
    // The sign of the view x is dropped, so dragging past the axis mirrors the radius instead of
    // flipping the point's direction.
    const double r = std::fabs(d[0]) * TorvelM;
    const double L = std::sqrt(p[0] * p[0] + p[1] * p[1]);
    if (L > 0) return {p[0] / L * r, p[1] / L * r, -d[1]};
    return {std::cos(TorvelRD) * r, std::sin(TorvelRD) * r, -d[1]};
}

void TScTORVEL::PutView(TCS& CS, int j, const TDbl2D& d) { CPPut(CS, CrSide, j, D2ToD3(d, CS.DP[CrSide][j])); }

void TScTORVEL::Setup(TCS& CS) {
    TScBase::Setup(CS);
    SideKeep(CrSide, Sides(CS), (CS.CPMaxI - 1) / 4);
    if (SideOnGrid(CS) && CS.CPMaxI > 1) TorvelRD = R_Setup(CS, CrSide);
    const double c = std::fabs(std::cos(TorvelRD)), s = std::fabs(std::sin(TorvelRD));
    double scale;
    // For example, with TorvelRD at 30°, c ≈ 0.866 exceeds s = 0.5, so TorvelM ≈ 1.155 and the x
    // view scale is used.
    if (c > s) {
        TorvelM = 1 / c;
        scale = Settings.XYZViewScale[0];
    } else {
        TorvelM = 1 / s;
        scale = Settings.XYZViewScale[1];
    }
    bx = TorvelM * scale;
    by = Settings.XYZViewScale[2];
}

void TScTORVEL::Init(TCS& CS) {
    TScBase::Init(CS);
    CrSide = (CS.CPMaxI - 1) / 4;
    CrIAll(TORVELCrs, crSelected);
}

int TScTORVEL::EditCount(TCS& CS) {
    if (!SideOnGrid(CS)) return 0;
    int n = 0;
    for (int j = 0; j < CS.CPMaxJ; ++j) n += CS.SP[CrSide][j] != 0;
    return n;
}

void TScTORVEL::CrIJSet(int MaxI, int) {
    CrIAll(CrsJ, crSelected);
    CrISet(TORVELCrs, CrsI);
    if (CrSide < 0 || CrSide >= CPGridMax) return;
    CrsI[CrSide] = crCurrent;
    // With CrSide 0, the last column MaxI - 1 is marked current as well.
    if (CrSide == 0 && MaxI >= 1 && MaxI <= CPGridMax) CrsI[MaxI - 1] = crCurrent;
}

bool TScTORVEL::SidesDlgCan() { return true; }

}  // namespace quorin
