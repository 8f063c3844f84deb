// The solids of the objects builder: box, cylinder, prism, sphere and torus,
// each with a path cut, a hollow, a twist, a taper and a top shear, written
// into the rows of a plane- or cylinder-stitched grid that the caller has
// sized. Every solid lies in the box -1..1 with z = +1 on its first (highest)
// row. A generator starts at row Top, writes downward in bands and answers the
// first row it left free, or -1 when the solid did not fit (the rows it wrote
// down to row 0 stay written). Only CP is written, never a row below 0 nor a
// column beyond the used grid. Standard library only, so the builder is tested
// without widgets; the dialog lives in the shell.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "uCSType.h"

namespace quorin {

// One object of the list.
struct TPrim {
    int32_t Shape;  // 0 box, 1 cylinder, 2 prism, 3 sphere, 4 torus
    float PathB;    // path cut begin and end, fractions of a full turn
    float PathE;
    float Hollow;
    float TwistB;  // turns at the top and at the bottom
    float TwistE;
    float TaperX;  // taper of the top
    float TaperY;
    float ShearX;  // shear of the top
    float ShearY;

    bool operator==(const TPrim&) const = default;
};
using TPrims = std::vector<TPrim>;

// A new object: a box without cut, hollow or deformation.
inline constexpr TPrim DefaultPrim{0, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// The builder flags the objects dialog sets and every build reads.
// Crystallized: bands written through Liner, CurveH and CurveV take their
// stepped form. Cylinder 1: the grid has the cylinder stitching; any other
// value: the plane stitching.
inline bool BuildCrystallized = false;
inline int32_t BuildCylinder = 1;

// The builder flags as one value, so a build can run without the globals.
struct TBuildFlags {
    bool Crystallized = false;
    int32_t Cylinder = 1;
};
inline TBuildFlags BuildFlags() { return {BuildCrystallized, BuildCylinder}; }

// ((n - k) p + k q) / n; a span of no width (n = 0) is its start p.
double _Liner(int k, int n, double p, double q);

// Block over columns col .. col + n and rows row .. row - n with the corners
// TL (col, row), TR (col + n, row), BL (col, row - n), BR (col + n, row - n).
// Smooth (Liner1): rows and columns run linearly between the corners. Stepped
// (Liner0): rows row .. row - n + 1 hold TL and, on the last column, TR; row
// row - n holds BL and, on the last column, BR.
void Liner(TCS& CS, const TDbl3D& TL, const TDbl3D& TR, const TDbl3D& BL, const TDbl3D& BR, int n, int col, int row,
           bool Crystallized);
void Liner0(TCS& CS, const TDbl3D& TL, const TDbl3D& TR, const TDbl3D& BL, const TDbl3D& BR, int n, int col, int row);
void Liner1(TCS& CS, const TDbl3D& TL, const TDbl3D& TR, const TDbl3D& BL, const TDbl3D& BR, int n, int col, int row);

// Band over columns col .. col + m and rows row .. row - n (Top and Bottom
// hold m + 1 points): column col + k runs from Top[k] to Bottom[k]; stepped,
// rows row .. row - n + 1 hold Top and row row - n holds Bottom.
void CurveH(TCS& CS, std::span<const TDbl3D> Top, std::span<const TDbl3D> Bottom, int n, int col, int row,
            bool Crystallized);
void CurveH0(TCS& CS, std::span<const TDbl3D> Top, std::span<const TDbl3D> Bottom, int n, int col, int row);
void CurveH1(TCS& CS, std::span<const TDbl3D> Top, std::span<const TDbl3D> Bottom, int n, int col, int row);

// Strip over rows row .. row - m and columns col .. col + n (Left and Right
// hold m + 1 points): row row - k runs from Left[k] to Right[k]; stepped,
// columns col .. col + n - 1 hold Left[k] and column col + n holds Right[k].
void CurveV(TCS& CS, std::span<const TDbl3D> Left, std::span<const TDbl3D> Right, int n, int col, int row,
            bool Crystallized);
void CurveV0(TCS& CS, std::span<const TDbl3D> Left, std::span<const TDbl3D> Right, int n, int col, int row);
void CurveV1(TCS& CS, std::span<const TDbl3D> Left, std::span<const TDbl3D> Right, int n, int col, int row);

// For rows row .. row - n, every column right of col takes the point of column col.
void Bari(TCS& CS, int n, int col, int row);

// P turned about the x axis: (x, y cos a + z sin a, -y sin a + z cos a).
TDbl3D RotX(const TDbl3D& P, double a);

// The solid sphere: d + 1 rows from the north pole, e + 1 columns around.
void Curve0(TCS& CS, int d, int e, int row);
// The half circle from (1, 0, 0) through (0, -1, 0) to (-1, 0, 0) on e + 1
// columns, turned about the x axis from b0 on row row to b1 on row row - d.
void Curve1(TCS& CS, int d, int e, int row, double b0, double b1);

// The generators and the selectors that pick one by cut, hollow and stitching.
int MakeShapeBox0(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeBox1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeBox2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapePrism0(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapePrism1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapePrism2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeCylinder0(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeCylinder1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeCylinder2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeSphere0(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeSphere1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeSphere2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeTorus(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeBox(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapePrism(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeCylinder(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);
int MakeShapeSphere(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);

// Deformers of the rows Row0 down to RowEnd + 1 (RowEnd is the first row below
// the solid), all columns. Taper: the top fully, the bottom not at all. Shear:
// the top by +Shear, the bottom by -Shear, then scaled back by 1 + |Shear|.
// Twist: counter-clockwise, TwistB turns at the top and TwistE at the bottom.
void MakeTaper(TCS& CS, int Row0, int RowEnd, double TaperX, double TaperY);
void MakeShear(TCS& CS, int Row0, int RowEnd, double ShearX, double ShearY);
void MakeTwist(TCS& CS, int Row0, int RowEnd, double TwistB, double TwistE);

// One object from row Top down, deformed: the first free row, or -1 when it
// did not fit or Top < 0. An unknown Shape writes nothing and answers Top.
int MakeShape(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags);

}  // namespace quorin
