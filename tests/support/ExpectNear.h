// Point comparisons with a tolerance, each axis reported on its own.
#pragma once

#include <gtest/gtest.h>

#include "uCSType.h"

namespace quorin::test {

inline void ExpectNear3(const TDbl3D& a, const TDbl3D& b, double tol = 1e-12) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], tol) << "axis " << k;
}

}  // namespace quorin::test
