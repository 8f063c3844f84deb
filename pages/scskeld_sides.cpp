#include "uScSKELD.h"

#include "mode_helpers.h"
#include "side_states.h"

namespace quorin {

TSideLines TScSKELD::Sides(const TCS& CS) { return RingSides(CS.CPMaxJ, CS.ScType == SCTYPE_TORUS); }

void TScSKELD::SideDn(TCS& CS) { SideStepDn(CrSide, Sides(CS)); }
void TScSKELD::SideUp(TCS& CS) { SideStepUp(CrSide, Sides(CS)); }
void TScSKELD::SideMD() { SideToggle(SKELDCrs, CrSide); }
bool TScSKELD::SideisDn() { return SideFollows(SKELDCrs, CrSide); }
std::string TScSKELD::SideCaption(TCS& CS) { return SideLabel(Sides(CS), CrSide); }

bool TScSKELD::SideAllNone(TCrI CrI) {
    CrIAll(SKELDCrs, CrI);
    return true;
}

bool TScSKELD::SidesXX(int t) {
    if (t < 1) return false;
    CrIVal(SKELDCrs, t);
    return true;
}

bool TScSKELD::SideReverse() {
    CrIRev(SKELDCrs);
    return true;
}

void TScSKELD::SidesItems(TCS& CS, std::vector<std::string>& Items) { SideLabels(Sides(CS), Items); }
void TScSKELD::SidesPush(TCrIs& Crs, TCS& CS) { SidePush(SKELDCrs, Sides(CS), Crs); }
void TScSKELD::SidesPop(TCrIs& Crs, TCS& CS) { SidePop(SKELDCrs, Sides(CS), Crs); }

// The after-edit step runs without the carry: when the edited ring is not a
// follower the refit changes it, and carrying that change would overwrite
// every follower, the very rings the refit goes through.
bool TScSKELD::SidesFolder(TCS& CS) {
    BrellowinFolder(CS, SKELDCrs);
    CSEditAfter(CS, false);
    return true;
}

}  // namespace quorin
