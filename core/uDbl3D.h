// 3D vector routines on TDbl3D. They compute in extended precision and store
// 64-bit results; inputs are taken by value so a routine may write into one of
// its own arguments.
#pragma once

#include <cmath>

#include "uCSType.h"

namespace quorin {

inline constexpr double Dbl3DEps = 1E-5;
inline constexpr TDbl3D Dbl3DZero{0.0, 0.0, 0.0};
inline constexpr TDbl2D Dbl2DZero{0.0, 0.0};

using Ext = long double;

inline bool Dbl3DisSame(TDbl3D a, TDbl3D b) {
    for (int k = 0; k < 3; ++k)
        if (std::fabs(static_cast<Ext>(a[k]) - static_cast<Ext>(b[k])) > Dbl3DEps) return false;
    return true;
}

// hypot keeps tiny vectors from underflowing to a zero length.
inline Ext Dbl3DLengthExt(const TDbl3D& a) {
    return std::hypot(static_cast<Ext>(a[0]), static_cast<Ext>(a[1]), static_cast<Ext>(a[2]));
}

inline double Dbl3DAbsolute(TDbl3D a) { return static_cast<double>(Dbl3DLengthExt(a)); }

inline void Dbl3DAdd(TDbl3D a, TDbl3D b, TDbl3D& r) {
    for (int k = 0; k < 3; ++k) r[k] = a[k] + b[k];
}

inline void Dbl3DAdd2(TDbl3D& a, TDbl3D b) {
    for (int k = 0; k < 3; ++k) a[k] += b[k];
}

inline void Dbl3DNormalize(TDbl3D a, TDbl3D& r) {
    const double len = Dbl3DAbsolute(a);
    if (len > 0) {
        for (int k = 0; k < 3; ++k) r[k] = static_cast<double>(static_cast<Ext>(a[k]) / len);
    } else {
        r = Dbl3DZero;
    }
}

inline void Dbl3DCross(TDbl3D a, TDbl3D b, TDbl3D& r) {
    const Ext ax = a[0], ay = a[1], az = a[2], bx = b[0], by = b[1], bz = b[2];
    r = {static_cast<double>(ay * bz - az * by), static_cast<double>(az * bx - ax * bz),
         static_cast<double>(ax * by - ay * bx)};
}

// Unnormalised normal of triangle a, b, c: its length is the sine of the angle at a.
inline void Dbl3DNormal(TDbl3D a, TDbl3D b, TDbl3D c, TDbl3D& r) {
    TDbl3D u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    TDbl3D v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    Dbl3DNormalize(u, u);
    Dbl3DNormalize(v, v);
    Dbl3DCross(u, v, r);
}

// Cosine of the angle between a and b of lengths La and Lb (Dbl3DLengthExt);
// 1 when either is the zero vector. For a caller that compares one vector
// with many and keeps the lengths.
inline double Dbl3DTheta(TDbl3D a, Ext La, TDbl3D b, Ext Lb) {
    const Ext d = La * Lb;
    if (d == 0) return 1.0;
    const Ext dot = static_cast<Ext>(a[0]) * b[0] + static_cast<Ext>(a[1]) * b[1] + static_cast<Ext>(a[2]) * b[2];
    return static_cast<double>(dot / d);
}

// Cosine of the angle between a and b; 1 when either is the zero vector.
inline double Dbl3DTheta(TDbl3D a, TDbl3D b) { return Dbl3DTheta(a, Dbl3DLengthExt(a), b, Dbl3DLengthExt(b)); }

}  // namespace quorin
