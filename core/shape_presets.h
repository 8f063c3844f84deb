// Generators behind the shape presets and the pages' circle commands: a
// regular circle from a closed ring, a square pillar and a cushion from a
// sphere prim, and the parabola fit of the cushion.
#pragma once

#include <span>

#include "uCSType.h"

namespace quorin {

// P[0 .. n-1] is a closed ring whose last point repeats the first; it becomes
// the regular circle with the ring's centre, mean radius and winding, one
// point on the direction of the ring's farthest point.
void CSCircle(int n, std::span<TDbl2D> P);
// The parabola z = a·x² + b through (x1, z1) and (x2, z2); a flat line at z2
// when x1² and x2² are the same.
void FFX2(double& a, double& b, double x1, double z1, double x2, double z2);
// A square pillar with flat caps on a sphere prim; the caller runs the
// after-edit step.
void CSFillPillar(TCS& CS);
// A cushion on a sphere prim, profiled after column d; needs at least 9 rows.
// It rebuilds every point, locked or not.
void ShpereCushion(TCS& CS, int d);

}  // namespace quorin
