#include "uScBRELLOWIN.h"

#include "mode_helpers.h"
#include "side_states.h"

namespace quorin {

TSideLines TScBRELLOWIN::Sides(const TCS& CS) { return RowSidesFromTop(CS.CPMaxJ, CS.ScType == SCTYPE_TORUS); }

void TScBRELLOWIN::SideDn(TCS& CS) { SideStepDn(CrSide, Sides(CS)); }
void TScBRELLOWIN::SideUp(TCS& CS) { SideStepUp(CrSide, Sides(CS)); }
void TScBRELLOWIN::SideMD() { SideToggle(BRELLOWINCrs, CrSide); }
bool TScBRELLOWIN::SideisDn() { return SideFollows(BRELLOWINCrs, CrSide); }
std::string TScBRELLOWIN::SideCaption(TCS& CS) { return SideLabel(Sides(CS), CrSide); }

bool TScBRELLOWIN::SideAllNone(TCrI CrI) {
    CrIAll(BRELLOWINCrs, CrI);
    return true;
}

bool TScBRELLOWIN::SidesXX(int t) {
    if (t < 1) return false;
    CrIVal(BRELLOWINCrs, t);
    return true;
}

bool TScBRELLOWIN::SideReverse() {
    CrIRev(BRELLOWINCrs);
    return true;
}

void TScBRELLOWIN::SidesItems(TCS& CS, std::vector<std::string>& Items) { SideLabels(Sides(CS), Items); }
void TScBRELLOWIN::SidesPush(TCrIs& Crs, TCS& CS) { SidePush(BRELLOWINCrs, Sides(CS), Crs); }
void TScBRELLOWIN::SidesPop(TCrIs& Crs, TCS& CS) { SidePop(BRELLOWINCrs, Sides(CS), Crs); }

// Ends without the carrying pass: the refit may change the edited ring when
// it does not follow, and carrying that change would rescale the following
// rings, the very anchors of the refit.
bool TScBRELLOWIN::SidesFolder(TCS& CS) {
    BrellowinFolder(CS, BRELLOWINCrs);
    CSEditAfter(CS, false);
    return true;
}

}  // namespace quorin
