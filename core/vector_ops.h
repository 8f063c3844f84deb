// Small vector helpers of the free-form and sweep pages.
#pragma once

#include "uDbl3D.h"

namespace quorin {

inline void VectorO(TDbl3D a, TDbl3D b, TDbl3D& r) { Dbl3DCross(a, b, r); }

inline double VectorI(TDbl3D a, TDbl3D b) {
    return static_cast<double>(static_cast<Ext>(a[0]) * b[0] + static_cast<Ext>(a[1]) * b[1] +
                               static_cast<Ext>(a[2]) * b[2]);
}

inline void VectorM(TDbl3D a, TDbl3D b, TDbl3D& r) {
    for (int k = 0; k < 3; ++k) r[k] = a[k] - b[k];
}

// (a - b) x (c - a): a normal of triangle a, b, c whose length is twice its area.
inline void VectorN(TDbl3D a, TDbl3D b, TDbl3D c, TDbl3D& n) {
    TDbl3D u, v;
    VectorM(a, b, u);
    VectorM(c, a, v);
    Dbl3DCross(u, v, n);
}

// Unit vector of a; a zero vector has no direction and answers +z.
inline void VectorE(TDbl3D a, TDbl3D& r) {
    const Ext len = Dbl3DLengthExt(a);
    if (len <= 0) {
        r = {0.0, 0.0, 1.0};
        return;
    }
    for (int k = 0; k < 3; ++k) r[k] = static_cast<double>(a[k] / len);
}

}  // namespace quorin
