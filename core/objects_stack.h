// Stacking the objects of the builder into one grid: every object in its own
// band of rows, scaled into its own slot along z and tagged with its own vertex
// group, and the list text of one object. Standard library only.
#pragma once

#include <string>

#include "objects_prims.h"

namespace quorin {

inline constexpr int ObjectsMax = 20;

// Grid size of a Size choice (0 "32x32", 1 "16x64", 2 "8x128", 3 "4x256";
// any other index counts as 0): columns and rows = 1024 div (columns - 1) + 1.
struct TObjectsGrid {
    int Columns;
    int Rows;
};
TObjectsGrid ObjectsGridOf(int SizeIndex);
// Detail level D of a Detail choice: 0, 1, 2 give 1, 2, 4; any other index 1.
int ObjectsDetailOf(int DetailIndex);

// Places one object's rows Row0 down to RowEnd + 1, all columns: x and y
// scaled, z scaled and moved by ZOff, the group set.
void MakeCSOffset(TCS& CS, int Row0, int RowEnd, int Group, double ZOff, double Scale);

// Stacks the objects into the sized grid CS from its top row down, swapping in
// the list itself an object's PathB and PathE when PathE is the smaller.
// Answers the first free row, CPMaxJ - 1 for an empty list, or -1 when the
// objects did not fit. The rows left free repeat the last row written.
int MakeCS(TCS& CS, int D, TPrims& Prims, const TBuildFlags& Flags);

// What MakeObjects builds into: the program's shape, whose grid size the
// program-wide derived values and texture bitmaps follow, or a scratch record
// (the status line's trial build), which leaves all of them alone.
enum class TObjectsTarget { Shape, Scratch };

// Re-initialises CS as a plane- or cylinder-stitched grid of the Size choice
// (flags cleared, groups -1) and stacks the objects with the Detail choice.
// Answers MakeCS's result.
int MakeObjects(TCS& CS, int SizeIndex, int DetailIndex, TPrims& Prims, const TBuildFlags& Flags,
                TObjectsTarget Target);

// Names of the shapes, in the order of TPrim::Shape.
inline constexpr const char* PrimShapeNames[] = {"Box", "Cylinder", "Prism", "Sphere", "Torus"};

// The list text of an object: its shape's name, then its cut, hollow, twist,
// taper and shear where they are set, numbers with three decimals and "."
// whatever the locale ("Box P:0.250-0.750 H:0.500").
std::string PrimString(const TPrim& Prim);

}  // namespace quorin
