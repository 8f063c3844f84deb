// Prims for the object builder's tests: the shape numbers and a prim that
// differs from the default only where a test says.
#pragma once

#include "objects_prims.h"

namespace quorin::test {

enum TPrimShape { Box, Cylinder, Prism, Sphere, Torus };

inline TPrim Prim(int Shape, float PathB = 0, float PathE = 1, float Hollow = 0) {
    TPrim p = DefaultPrim;
    p.Shape = Shape;
    p.PathB = PathB;
    p.PathE = PathE;
    p.Hollow = Hollow;
    return p;
}

}  // namespace quorin::test
