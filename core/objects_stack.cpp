/*
 * Stacks a list of objects into one grid, top to bottom. MakeObjects sizes and initializes the
 * grid, then MakeCS has MakeShape write each object from the row the previous one left free.
 * MakeCSOffset shrinks each object into its own height band and tags its rows with group k + 1.
 * PrimString renders one object as text, listing only the values that differ from a new box.
 */
#include "objects_stack.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "grid.h"
#include "shape_size.h"

namespace quorin {

namespace {

constexpr std::array<int, 4> GridColumns{33, 17, 9, 5};
constexpr std::array<int, 3> Details{1, 2, 4};

// Rows Row0 down to RowEnd + 1 (those in the used grid) take the points of row From.
void CopyRows(TCS& CS, int Row0, int RowEnd, int From) {
    // Only columns of the used grid are written, and the j >= 0 test keeps any RowEnd below -1
    // from reaching negative rows.
    const int columns = std::min(CS.CPMaxI, CPGridMax);
    for (int j = Row0; j > RowEnd && j >= 0; --j)
        for (int i = 0; i < columns; ++i) CS.CP[i][j] = CS.CP[i][From];
}

void AppendNumber(std::string& Out, float Value) {
    std::array<char, 64> buf;
    // Fixed with three decimals, the sign of a negative zero kept: -0 reads "-0.000".
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), double(Value), std::chars_format::fixed, 3);
    Out.append(buf.data(), r.ptr);
}

void AppendPair(std::string& Out, const char* Tag, float A, const char* Separator, float B) {
    Out += Tag;
    AppendNumber(Out, A);
    Out += Separator;
    AppendNumber(Out, B);
}

}  // namespace

TObjectsGrid ObjectsGridOf(int SizeIndex) {
    const int columns = SizeIndex >= 0 && SizeIndex < int(GridColumns.size()) ? GridColumns[SizeIndex] : GridColumns[0];
    // Rows are chosen so that (columns - 1)(rows - 1) is 1024: 33 columns give 33 rows, 5 columns
    // give 257.
    return {columns, 1024 / (columns - 1) + 1};
}

int ObjectsDetailOf(int DetailIndex) {
    return DetailIndex >= 0 && DetailIndex < int(Details.size()) ? Details[DetailIndex] : 1;
}

void MakeCSOffset(TCS& CS, int Row0, int RowEnd, int Group, double ZOff, double Scale) {
    const int columns = std::min(CS.CPMaxI, CPGridMax);
    // Row0 is clamped to the last used row, so a Row0 past the grid starts at its top.
    for (int j = std::min(Row0, std::min(CS.CPMaxJ, CPGridMax) - 1); j > RowEnd && j >= 0; --j)
        for (int i = 0; i < columns; ++i) {
            TDbl3D& p = CS.CP[i][j];
            p = {p[0] * Scale, p[1] * Scale, p[2] * Scale + ZOff};
            CS.GP[i][j] = Group;
        }
}

int MakeCS(TCS& CS, int D, TPrims& Prims, const TBuildFlags& Flags) {
    const int n = int(Prims.size());
    const int first = std::min(CS.CPMaxJ, CPGridMax) - 1;
    if (n == 0) return CS.CPMaxJ - 1;
    // Each object is scaled by 0.5 / n and moved up by 1 - (2k + 1) / n: with two objects, the
    // first spans z 0.25..0.75 and the second -0.75..-0.25.
    const double s = 0.5 / n, u = 1.0 / n;
    int top = first;
    for (int k = 0; k < n; ++k) {
        TPrim& prim = Prims[k];
        // Reversed cuts are swapped in the caller's list itself.
        if (prim.PathE < prim.PathB) std::swap(prim.PathB, prim.PathE);
        int r = MakeShape(CS, D, top, prim, Flags);
        // After a failed fit r is -1, so every later MakeShape gets a negative Top, answers -1 and
        // skips this branch.
        if (r < top) {
            MakeCSOffset(CS, top, r, k + 1, 1 - (2 * k + 1) * u, s);
            // Neighbours at a finer detail get rows of their own between them.
            if (k < n - 1 && D > 1 && r > D - 1) {
                // The D - 1 rows below the object repeat its last row, r + 1.
                CopyRows(CS, r, r - (D - 1), r + 1);
                r -= D - 1;
            }
        }
        top = r;
    }
    // Rows nobody wrote (every object unknown) keep the grid's own points: the
    // row above the first one does not exist.
    if (top >= 0 && top < first) CopyRows(CS, top, -1, top + 1);
    return top;
}

int MakeObjects(TCS& CS, int SizeIndex, int DetailIndex, TPrims& Prims, const TBuildFlags& Flags,
                TObjectsTarget Target) {
    const TObjectsGrid grid = ObjectsGridOf(SizeIndex);
    const TScType type = Flags.Cylinder == 1 ? SCTYPE_CYLINDER : SCTYPE_PLANE;
    if (Target == TObjectsTarget::Shape)
        CSInit(CS, type, grid.Columns, grid.Rows);
    else
        CSInitGrid(CS, type, grid.Columns, grid.Rows);
    return MakeCS(CS, ObjectsDetailOf(DetailIndex), Prims, Flags);
}

std::string PrimString(const TPrim& Prim) {
    // An unknown Shape gives an empty name, but its other fields are still listed.
    std::string s = Prim.Shape >= 0 && Prim.Shape < int(std::size(PrimShapeNames)) ? PrimShapeNames[Prim.Shape] : "";
    if (Prim.PathB != 0 || Prim.PathE != 1) AppendPair(s, " P:", Prim.PathB, "-", Prim.PathE);
    if (Prim.Hollow != 0) {
        s += " H:";
        AppendNumber(s, Prim.Hollow);
    }
    if (Prim.TwistB != 0 || Prim.TwistE != 0) AppendPair(s, " W:", Prim.TwistB, "-", Prim.TwistE);
    if (Prim.TaperX != 0 || Prim.TaperY != 0) AppendPair(s, " T:", Prim.TaperX, ",", Prim.TaperY);
    if (Prim.ShearX != 0 || Prim.ShearY != 0) AppendPair(s, " S:", Prim.ShearX, ",", Prim.ShearY);
    return s;
}

}  // namespace quorin
