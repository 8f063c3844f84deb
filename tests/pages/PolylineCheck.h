// Where a 2D point lies on a polyline, for tests of respacing and profiles.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "uCSType.h"

namespace quorin::test {

// The distance from p to the segment a-b.
inline double ToSegment(const TDbl2D& a, const TDbl2D& b, const TDbl2D& p) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], L2 = dx * dx + dy * dy;
    const double t = L2 > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / L2, 0.0, 1.0) : 0.0;
    return std::hypot(a[0] + t * dx - p[0], a[1] + t * dy - p[1]);
}

// The distance from p to the polyline P.
inline double ToPolyline(const std::vector<TDbl2D>& P, const TDbl2D& p) {
    double best = INFINITY;
    for (size_t k = 1; k < P.size(); ++k) best = std::min(best, ToSegment(P[k - 1], P[k], p));
    return best;
}

// How far along P[from .. to] the point p lies, or -1 when it is not on it.
inline double ArcAt(const std::vector<TDbl2D>& P, int from, int to, const TDbl2D& p, double tol = 1e-12) {
    double along = 0;
    for (int k = from + 1; k <= to; ++k) {
        const TDbl2D a = P[k - 1], b = P[k];
        if (ToSegment(a, b, p) < tol) return along + std::hypot(p[0] - a[0], p[1] - a[1]);
        along += std::hypot(b[0] - a[0], b[1] - a[1]);
    }
    return -1;
}

}  // namespace quorin::test
