/*
 * Small operations on side-state arrays: filling, alternating blocks, swapping selected and
 * unselected, copying, toggling one side, and counting the sides that are not crNone.
 */
#include "side_states.h"

#include <algorithm>

namespace quorin {

void CrIAll(TCrIs& Crs, TCrI c) { Crs.fill(c); }

void CrIVal(TCrIs& Crs, int t) {
    // With t = 2, sides 0 and 1 are selected, 2 and 3 none, 4 and 5 selected again; t must not be
    // zero.
    for (int k = 0; k < CPGridMax; ++k) Crs[k] = (k / t) % 2 == 0 ? crSelected : crNone;
}

void CrIRev(TCrIs& Crs) {
    for (TCrI& c : Crs) {
        if (c == crNone)
            c = crSelected;
        else if (c == crSelected)
            c = crNone;
    }
}

void CrISet(const TCrIs& Src, TCrIs& Dst) { Dst = Src; }

void CrIJChange(int& k, int step, int limit, int wrapTo) { k = k == limit ? wrapTo : k + step; }

void CrIJFlip(TCrI& c) { c = c == crSelected ? crNone : crSelected; }

int CrIJSelectedCount(const TCrIs& Crs, int n) {
    // A negative n counts nothing, since last + 1 is 0; an n past the grid counts every side.
    const int last = std::clamp(n, -1, CPGridMax - 1);
    return static_cast<int>(std::count_if(Crs.begin(), Crs.begin() + last + 1, [](TCrI c) { return c != crNone; }));
}

}  // namespace quorin
