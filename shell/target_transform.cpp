/*
 * Maps the Target panel's boxes onto the transform and builds the model matrix. TargetPrm picks
 * one of three axis arrays through the Edited member-pointer table and one of three ranges.
 * TargetBoxAxis turns a box number into a scene axis.
 */
#include "target_transform.h"

namespace quorin {

namespace {

constexpr TTargetBoxRange BoxRanges[3] = {
    {-100, 100, 0.1},  // position
    {-180, 180, 10},   // rotation, degrees
    {0.01, 100, 0.1},  // scale
};

int PrmIndex(int TargetPrm) { return TargetPrm >= tpOffset && TargetPrm <= tpZoom ? TargetPrm : tpOffset; }

// The transform the boxes edit, by TargetPrm.
constexpr TTargetAxes TTargetTransform::*const Edited[3] = {&TTargetTransform::Position, &TTargetTransform::Rotation,
                                                            &TTargetTransform::Scale};

}  // namespace

TTargetBoxRange TargetBoxRange(int TargetPrm) { return BoxRanges[PrmIndex(TargetPrm)]; }

double TargetBoxValue(const TTargetTransform& T, int TargetPrm, int Box) {
    // For example, TargetPrm 1 with Box 1 (Y) reads Rotation[2], the rotation about the scene's Z.
    return (T.*Edited[PrmIndex(TargetPrm)])[size_t(TargetBoxAxis[size_t(Box)])];
}

void TargetBoxSet(TTargetTransform& T, int TargetPrm, int Box, double Value) {
    (T.*Edited[PrmIndex(TargetPrm)])[size_t(TargetBoxAxis[size_t(Box)])] = Value;
}

QMatrix4x4 TargetMatrix(const TTargetTransform& T) {
    QMatrix4x4 m;
    // QMatrix4x4 applies the last call to a point first: the scale, then rotation about X, Y and
    // Z, then the translation, and the half turn last.
    m.rotate(180, 1, 0, 0);
    m.translate(float(T.Position[0]), float(T.Position[1]), float(T.Position[2]));
    m.rotate(float(T.Rotation[2]), 0, 0, 1);
    m.rotate(float(T.Rotation[1]), 0, 1, 0);
    m.rotate(float(T.Rotation[0]), 1, 0, 0);
    m.scale(float(T.Scale[0]), float(T.Scale[1]), float(T.Scale[2]));
    return m;
}

}  // namespace quorin
