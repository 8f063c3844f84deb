// Writing derived points into the shape. Every regeneration and generator
// goes through these, so a locked point is never moved by a rule that honours
// locks and a value that is not finite never reaches the shape.
#pragma once

#include <cmath>

#include "uCSType.h"

namespace quorin {

inline bool Dbl3DFinite(const TDbl3D& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// (1 - t) a + t b, per coordinate.
inline TDbl3D Dbl3DLerp(const TDbl3D& a, const TDbl3D& b, double t) {
    return {(1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1], (1 - t) * a[2] + t * b[2]};
}

// CP[i][j] := p, whether locked or not; a non-finite p leaves the point.
inline void CPPutAny(TCS& CS, int i, int j, const TDbl3D& p) {
    if (Dbl3DFinite(p)) CS.CP[i][j] = p;
}

// CP[i][j] := p unless the point is locked or p is not finite.
inline void CPPut(TCS& CS, int i, int j, const TDbl3D& p) {
    if (!CS.RP[i][j]) CPPutAny(CS, i, j, p);
}

}  // namespace quorin
