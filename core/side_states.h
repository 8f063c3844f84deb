// Side states of grid columns and rows: which sides follow the edit of the
// current one on the lathe, extrusion, sweep and bend pages.
#pragma once

#include "uCSType.h"

namespace quorin {

constexpr TCrIs CrIsFilled(TCrI c) {
    TCrIs r{};
    for (TCrI& e : r) e = c;
    return r;
}

// The columns (CrsI) and rows (CrsJ) that the current page's edit carries to;
// the in-between regeneration and the texture overlay read them. Every side
// follows until a page says otherwise.
inline TCrIs CrsI = CrIsFilled(crSelected);
inline TCrIs CrsJ = CrIsFilled(crSelected);

void CrIAll(TCrIs& Crs, TCrI c);
// Alternating blocks of t sides: selected, none, selected, ... from side 0.
void CrIVal(TCrIs& Crs, int t);
// Swaps selected and unselected sides; current and outline sides stay.
void CrIRev(TCrIs& Crs);
void CrISet(const TCrIs& Src, TCrIs& Dst);
// Steps k by step, wrapping to wrapTo once k has reached limit.
void CrIJChange(int& k, int step, int limit, int wrapTo);
// Toggles one side: selected becomes none, anything else selected.
void CrIJFlip(TCrI& c);
// Number of sides 0..n that are not crNone.
int CrIJSelectedCount(const TCrIs& Crs, int n);

}  // namespace quorin
