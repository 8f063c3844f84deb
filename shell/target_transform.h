// Where the target model stands in the 3D preview and how the Target panel's
// three boxes edit it. The model sits in a pivot turned half a turn about X,
// so that a model whose Y is up stands upright in the scene, whose Y points
// down. The boxes edit the position, the rotation or the scale (TargetPrm) and
// show the scene's X, Z and Y in that order: the shape's y is the scene's
// depth and its z the scene's vertical, as in the preview mesh.
#pragma once

#include <QMatrix4x4>
#include <array>

namespace quorin {

using TTargetAxes = std::array<double, 3>;

struct TTargetTransform {
    TTargetAxes Position{0, 0, 0};
    TTargetAxes Rotation{0, 0, 0};  // degrees about the scene's X, Y and Z
    // Nothing to see until a target is opened.
    TTargetAxes Scale{0, 0, 0};
};

// What the boxes edit: TargetPrm 0, 1, 2.
enum TTargetPrm : int { tpOffset, tpRotate, tpZoom };

struct TTargetBoxRange {
    double Min, Max, Step;
};
// The boxes' range and step for TargetPrm (a value outside 0..2 counts as 0).
TTargetBoxRange TargetBoxRange(int TargetPrm);

// The scene axis that box Box (0 X, 1 Y, 2 Z) shows.
inline constexpr std::array<int, 3> TargetBoxAxis{0, 2, 1};

// What box Box shows of T for TargetPrm.
double TargetBoxValue(const TTargetTransform& T, int TargetPrm, int Box);
// Box Box changed to Value: that component of the transform TargetPrm follows.
void TargetBoxSet(TTargetTransform& T, int TargetPrm, int Box, double Value);

// Model coordinates to the scene's: the pivot's half turn, then the position,
// the rotation (about X, then Y, then Z) and the scale.
QMatrix4x4 TargetMatrix(const TTargetTransform& T);

}  // namespace quorin
