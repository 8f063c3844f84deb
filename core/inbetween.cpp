/*
 * Moves grid points in two families of commands. The PalvenMod functions rebuild the in-between
 * points of each edit-level cell that has a moved corner. They use TAxes, which lets one template
 * walk columns or rows, and Run, which fills the points between two ends. The Equal Intervals and
 * Equal Distance commands first classify the selection: whole rings through PalvenEQLineRange0,
 * else one rectangle through PalvenEQLineRenge1, whose per-type tests rest on CommonRun and
 * FindCyclicRun. The rectangle is then refilled by interpolation, or respaced in the CPWork copy
 * and written back to selected points not flagged in RP.
 */
#include "inbetween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "point_flags.h"
#include "point_put.h"
#include "rounding.h"
#include "settings.h"
#include "shape_ops.h"
#include "side_states.h"
#include "subdivision.h"
#include "uDbl3D.h"

namespace quorin {

namespace {

// The grid seen along (u, v): (i, j), or (j, i) when Swap. The H and V rules
// are one rule seen along columns or along rows.
template <bool Swap>
struct TAxes {
    TCS& CS;
    const TCrIs& Crs;  // marks of the u lines

    int MaxU() const { return Swap ? CS.CPMaxJ : CS.CPMaxI; }
    int MaxV() const { return Swap ? CS.CPMaxI : CS.CPMaxJ; }
    const TDbl3D& At(int u, int v) const { return Swap ? CS.CP[v][u] : CS.CP[u][v]; }
    bool Moved(int u, int v) const { return Swap ? CSisMove(CS, v, u) : CSisMove(CS, u, v); }
    void Put(int u, int v, const TDbl3D& p) const { Swap ? CPPut(CS, v, u, p) : CPPut(CS, u, v, p); }
    bool Free(int u) const { return Crs[u] == crNone; }
};

// CPRegenRun seen along (u, v); with skip, positions on marked u lines stay.
template <bool Swap>
void Run(const TAxes<Swap>& X, int u0, int v0, int du, int dv, int n, bool parent, bool skip) {
    // Only m = 1..n-1 are written. With n = 4 they get p0 + (p1 - p0) times 1/4, 2/4 and 3/4, and
    // n <= 1 writes nothing.
    const TDbl3D p0 = X.At(u0, v0), p1 = X.At(u0 + n * du, v0 + n * dv);
    for (int m = 1; m < n; ++m) {
        const int u = u0 + m * du, v = v0 + m * dv;
        if (skip && !X.Free(u)) continue;
        X.Put(u, v, parent ? p0 : Dbl3DLerp(p0, p1, double(m) / n));
    }
}

// Every Palven and Equal entry returns at once unless both sizes lie in 2..CPGridMax, which also
// keeps N and M at least 1 for the divisions below.
bool GridUsable(const TCS& CS) {
    return CS.CPMaxI >= 2 && CS.CPMaxI <= CPGridMax && CS.CPMaxJ >= 2 && CS.CPMaxJ <= CPGridMax;
}

// Whole-grid rule: both edge columns of each cell, then every row of it.
void ModCells(TCS& CS, bool parent) {
    if (!GridUsable(CS)) return;
    const TAxes<false> X{CS, CrsI};
    // Steps come from LvIJGet: with EditLevel 4, a 33-point line gets step 4 and eight cells,
    // while a 9-point line gets step 2.
    const int sI = LvIJGet(Settings.EditLevel, CS.CPMaxI), sJ = LvIJGet(Settings.EditLevel, CS.CPMaxJ);
    for (int b = 0; b < (CS.CPMaxJ - 1) / sJ; ++b)
        for (int a = 0; a < (CS.CPMaxI - 1) / sI; ++a) {
            const int i0 = a * sI, i1 = i0 + sI, j0 = b * sJ, j1 = j0 + sJ;
            // A cell whose four corners did not move keeps its points.
            if (!X.Moved(i0, j0) && !X.Moved(i0, j1) && !X.Moved(i1, j0) && !X.Moved(i1, j1)) continue;
            // The two edge columns are filled first, so each row run below reads its ends from
            // them. Together the runs give bilinear interpolation of the corners, or copies of the
            // lower-index points with parent.
            Run(X, i0, j0, 0, 1, sJ, parent, false);
            Run(X, i1, j0, 0, 1, sJ, parent, false);
            for (int j = j0; j <= j1; ++j) Run(X, i0, j, 1, 0, sI, parent, false);
        }
}

// Rule that leaves the marked u lines alone: edge lines first, each only when
// one of its end points moved, then the inside of the cell.
template <bool Swap>
void ModCellsMarked(TCS& CS, bool parent) {
    if (!GridUsable(CS)) return;
    // Swap selects CrsJ and makes u the row index, so the V form is the H form with i and j
    // exchanged.
    const TAxes<Swap> X{CS, Swap ? CrsJ : CrsI};
    const int sU = LvIJGet(Settings.EditLevel, X.MaxU()), sV = LvIJGet(Settings.EditLevel, X.MaxV());
    for (int b = 0; b < (X.MaxV() - 1) / sV; ++b)
        for (int a = 0; a < (X.MaxU() - 1) / sU; ++a) {
            const int u0 = a * sU, u1 = u0 + sU, v0 = b * sV, v1 = v0 + sV;
            const bool m00 = X.Moved(u0, v0), m01 = X.Moved(u0, v1), m10 = X.Moved(u1, v0), m11 = X.Moved(u1, v1);
            if (!m00 && !m01 && !m10 && !m11) continue;
            // A marked edge line keeps its points; a free one is refilled only when one of its own
            // ends moved.
            if (X.Free(u0) && (m00 || m01)) Run(X, u0, v0, 0, 1, sV, parent, false);
            if (X.Free(u1) && (m10 || m11)) Run(X, u1, v0, 0, 1, sV, parent, false);
            // The runs across the cell skip the marked u lines they cross.
            if (m00 || m10) Run(X, u0, v0, 1, 0, sU, parent, true);
            if (m01 || m11) Run(X, u0, v1, 1, 0, sU, parent, true);
            // The parent copy of the far edge line would be the near line's,
            // which is no parent of it: the parent rule stops before it.
            const int mLast = parent ? sU - 1 : sU;
            for (int m = 0; m <= mLast; ++m) {
                const int u = u0 + m;
                if (!X.Free(u)) continue;
                const double s = double(m) / sU;
                for (int k = 1; k < sV; ++k) {
                    const int v = v0 + k;
                    if (parent) {
                        X.Put(u, v, X.At(u0, v));
                        continue;
                    }
                    // Each inner point is the mean of the interpolation along line u between rows
                    // v0 and v1 and the interpolation at v between the two edge lines.
                    const TDbl3D along = Dbl3DLerp(X.At(u, v0), X.At(u, v1), double(k) / sV);
                    const TDbl3D across = Dbl3DLerp(X.At(u0, v), X.At(u1, v), s);
                    X.Put(u, v, {(along[0] + across[0]) / 2, (along[1] + across[1]) / 2, (along[2] + across[2]) / 2});
                }
            }
        }
}

using TModRule = void (*)(TCS&);

void Dispatch(TCS& CS, TModRule liner, TModRule parent) {
    // Edit level 1 has no in-between points; RearrangeType values outside 1..3 leave the grid as
    // it is.
    if (Settings.EditLevel <= 1) return;
    switch (Settings.RearrangeType) {
        case 1:
            liner(CS);
            break;
        case 2:
            parent(CS);
            break;
        case 3:
            PALVENModSubDiv(CS);
            break;
        default:
            break;
    }
}

// Positions start, start + 1, ... of a line, wrapped over `wrap` positions
// (0: an open line); width is the number of steps from start to the end.
struct TSpan {
    int start, width, wrap;
    // With wrap 8 and start 6, At(2) is 0.
    int At(int k) const { return wrap > 0 ? (start + k) % wrap : start + k; }
};

TSpan Span(int a0, int a1, int wrap) {
    // When wrapped, width counts the steps forward from a0 to a1 modulo wrap, so an a1 below a0
    // runs through the seam.
    return {a0, wrap > 0 ? static_cast<int>(PosMod(a1 - a0, wrap)) : a1 - a0, wrap};
}

bool ClosedColumns(const TCS& CS) {
    return CS.ScType == SCTYPE_SPHERE || CS.ScType == SCTYPE_TORUS || CS.ScType == SCTYPE_CYLINDER;
}
// Closed grids repeat column 0 as column CPMaxI-1, and the torus also repeats row 0 as row
// CPMaxJ-1; the wrap counts the distinct ones.
int WrapI(const TCS& CS) { return ClosedColumns(CS) ? CS.CPMaxI - 1 : 0; }
int WrapJ(const TCS& CS) { return CS.ScType == SCTYPE_TORUS ? CS.CPMaxJ - 1 : 0; }

// Number of selected points of row j over the distinct columns 0..CPMaxI-2.
int RowSelected(const TCS& CS, int j) {
    int n = 0;
    for (int i = 0; i < CS.CPMaxI - 1; ++i) n += CS.SP[i][j] != 0;
    return n;
}

int ColumnSelected(const TCS& CS, int i) {
    // Counts over the distinct rows 0..CPMaxJ-2.
    int n = 0;
    for (int j = 0; j < CS.CPMaxJ - 1; ++j) n += CS.SP[i][j] != 0;
    return n;
}

// Lines line0..line1 of n closed positions each must hold nothing or the same
// one run s..e; first and last are the first and last line holding it, and
// gap tells whether a line between them holds nothing.
template <typename Selected>
bool CommonRun(int line0, int line1, int n, Selected sel, int& s, int& e, int& first, int& last, bool& gap) {
    first = last = -1;
    gap = false;
    for (int line = line0; line <= line1; ++line) {
        auto at = [&](int k) { return sel(line, k); };
        int any = 0;
        for (int k = 0; k < n; ++k) any += at(k);
        if (!any) continue;
        int rs, re;
        // A full line has no start or end, so it fails here just as a line with two runs does;
        // full rings are handled by PalvenEQLineRange0.
        if (!FindCyclicRun(n, at, rs, re)) return false;
        if (first < 0) {
            s = rs;
            e = re;
            first = line;
        } else if (rs != s || re != e) {
            return false;
        }
        // gap turns true when an empty line lies between two lines that hold the run.
        gap = gap || (last >= 0 && line != last + 1);
        last = line;
    }
    // False also when every line is empty.
    return first >= 0;
}

bool PlaneRectangle(const TCS& CS, int& i0, int& i1, int& j0, int& j1) {
    // Takes the bounding box of the selection, then requires every point inside it to be selected,
    // so an L-shaped selection fails.
    i0 = j0 = CPGridMax;
    i1 = j1 = -1;
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (CS.SP[i][j]) {
                i0 = std::min(i0, i);
                i1 = std::max(i1, i);
                j0 = std::min(j0, j);
                j1 = std::max(j1, j);
            }
    if (i1 < 0) return false;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            if (!CS.SP[i][j]) return false;
    return true;
}

// Sphere (without its poles) and cylinder: the same run on consecutive rows.
bool RingRectangle(const TCS& CS, int row0, int row1, int& i0, int& i1, int& j0, int& j1) {
    bool gap;
    auto sel = [&](int j, int i) { return CS.SP[i][j] != 0; };
    // j0 and j1 are the first and last rows holding the run; an empty row between them fails the
    // test.
    return CommonRun(row0, row1, CS.CPMaxI - 1, sel, i0, i1, j0, j1, gap) && !gap;
}

// Torus: the same run on every row that has one, and on every column.
bool TorusRectangle(const TCS& CS, int& i0, int& i1, int& j0, int& j1) {
    int first, last;
    bool gap;
    auto byRow = [&](int j, int i) { return CS.SP[i][j] != 0; };
    auto byColumn = [&](int i, int j) { return CS.SP[i][j] != 0; };
    // Gaps are not checked here. The column pass gives the row range j0..j1, which may cross the
    // seam.
    return CommonRun(0, CS.CPMaxJ - 2, CS.CPMaxI - 1, byRow, i0, i1, first, last, gap) &&
           CommonRun(0, CS.CPMaxI - 2, CS.CPMaxJ - 1, byColumn, j0, j1, first, last, gap);
}

// Both passes of PalvenEQDist work on CPWork, so the row pass reads the column pass's results
// while CS stays unchanged until the write-back.
void CopyToWork(const TCS& CS) {
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) CPWork[i][j] = CS.CP[i][j];
}

// Respaces the points of CPWork on one line of the rectangle: position k of
// `along` at fixed position `at` of the other direction.
template <bool AlongJ>
void EqDistLine(const TSpan& along, int at, TDbl3DLine& L) {
    auto cell = [&](int k) -> TDbl3D& { return AlongJ ? CPWork[at][along.At(k)] : CPWork[along.At(k)][at]; };
    // A line from position 0 to width has width + 1 points. When EqDistance returns false the line
    // stays; otherwise only its inner points change, so both ends stay.
    L.n = along.width + 1;
    for (int k = 0; k <= along.width; ++k) L.P[k] = cell(k);
    if (!EqDistance(L)) return;
    for (int k = 1; k < along.width; ++k) cell(k) = L.P[k];
}

constexpr double TwoPi = 2 * std::numbers::pi;

// Centre c of n points and their mean distance r from it.
template <typename Point>
void MeanCircle(int n, Point at, TDbl3D& c, double& r) {
    c = {0, 0, 0};
    for (int k = 0; k < n; ++k) Dbl3DAdd2(c, at(k));
    for (double& v : c) v /= n;
    r = 0;
    for (int k = 0; k < n; ++k) {
        const TDbl3D& p = at(k);
        r += Dbl3DAbsolute({p[0] - c[0], p[1] - c[1], p[2] - c[2]});
    }
    r /= n;
}

}  // namespace

int LvIJGet(int Lv, int Max) {
    // Lv 4 on 33 points keeps 4 (eight intervals). On 9 points 8/4 = 2 < 4, so the step becomes 2.
    // On 3 points (Max-1)/4 is 0 and the step is 1.
    if (Lv >= 1 && (Max - 1) / Lv >= 4) return Lv;
    return std::max(1, (Max - 1) / 4);
}

void PalvenMod(TCS& CS) { Dispatch(CS, PalvenModLiner, PalvenModParent); }
void PalvenModH(TCS& CS) { Dispatch(CS, PalvenModLinerH, PalvenModParentH); }
void PalvenModV(TCS& CS) { Dispatch(CS, PalvenModLinerV, PalvenModParentV); }

void PalvenModLiner(TCS& CS) { ModCells(CS, false); }
void PalvenModLinerH(TCS& CS) { ModCellsMarked<false>(CS, false); }
void PalvenModLinerV(TCS& CS) { ModCellsMarked<true>(CS, false); }
void PalvenModParent(TCS& CS) { ModCells(CS, true); }
void PalvenModParentH(TCS& CS) { ModCellsMarked<false>(CS, true); }
void PalvenModParentV(TCS& CS) { ModCellsMarked<true>(CS, true); }

void CPRegenRun(TCS& CS, int i0, int j0, int di, int dj, int n, bool parent) {
    // Always the unswapped axes with skip off, so CrsI marks never stop it.
    Run(TAxes<false>{CS, CrsI}, i0, j0, di, dj, n, parent, false);
}

int PalvenEQLineRange0(const TCS& CS) {
    if (!GridUsable(CS) || !ClosedColumns(CS)) return 0;
    // True when every line is empty or full and at least one is full; a single partly selected
    // line rejects the whole selection.
    auto wholeLines = [](int lines, int n, auto count) {
        bool any = false;
        for (int k = 0; k < lines; ++k) {
            const int c = count(k);
            if (c != 0 && c != n) return false;
            any = any || c == n;
        }
        return any;
    };
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    // Rows, 0..M, are tested first, so a fully selected torus takes the ring rule.
    if (wholeLines(M + 1, N, [&](int j) { return RowSelected(CS, j); })) return 1;
    if (CS.ScType == SCTYPE_TORUS && wholeLines(N, M, [&](int i) { return ColumnSelected(CS, i); })) return 2;
    return 0;
}

bool PalvenEQLineRenge1(const TCS& CS, int& i0, int& i1, int& j0, int& j1) {
    i0 = i1 = j0 = j1 = 0;
    if (!GridUsable(CS)) return false;
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    switch (CS.ScType) {
        case SCTYPE_PLANE:
            return PlaneRectangle(CS, i0, i1, j0, j1);
        case SCTYPE_SPHERE:
            // Both pole points must be unselected, and the rectangle is sought on rows 1..M-1
            // only.
            if (CS.SP[0][0] || CS.SP[N][M]) return false;
            return RingRectangle(CS, 1, M - 1, i0, i1, j0, j1);
        case SCTYPE_CYLINDER:
            return RingRectangle(CS, 0, M, i0, i1, j0, j1);
        case SCTYPE_TORUS:
            return TorusRectangle(CS, i0, i1, j0, j1);
    }
    // Any other stitching type reports true with all four bounds 0.
    return true;
}

bool PalvenEQLine(TCS& CS) {
    switch (PalvenEQLineRange0(CS)) {
        case 1:
            PalvenEQLineI(CS);
            return true;
        case 2:
            PalvenEQLineJ(CS);
            return true;
    }
    int i0, i1, j0, j1;
    if (!PalvenEQLineRenge1(CS, i0, i1, j0, j1)) return false;
    PalvenEQLine1(CS, i0, i1, j0, j1);
    return true;
}

bool PalvenEQLineCan(const TCS& CS) {
    int i0, i1, j0, j1;
    return PalvenEQLineRange0(CS) != 0 || PalvenEQLineRenge1(CS, i0, i1, j0, j1);
}

void PalvenEQLineI(TCS& CS) {
    if (!GridUsable(CS)) return;
    const int N = CS.CPMaxI - 1;
    for (int j = 0; j < CS.CPMaxJ; ++j) {
        // Only fully selected rows are touched. Each becomes a level circle at its centre's
        // height, with point i at angle 2pi·i/N from +x, and the seam column copies column 0.
        if (RowSelected(CS, j) != N) continue;
        TDbl3D c;
        double r;
        MeanCircle(
            N, [&](int i) -> const TDbl3D& { return CS.CP[i][j]; }, c, r);
        for (int i = 0; i < N; ++i) {
            const double a = TwoPi * i / N;
            CPPut(CS, i, j, {c[0] + r * std::cos(a), c[1] + r * std::sin(a), c[2]});
        }
        CPPut(CS, N, j, CS.CP[0][j]);
    }
}

void PalvenEQLineJ(TCS& CS) {
    if (!GridUsable(CS)) return;
    const int M = CS.CPMaxJ - 1;
    for (int i = 0; i < CS.CPMaxI; ++i) {
        if (ColumnSelected(CS, i) != M) continue;
        TDbl3D c;
        double r;
        MeanCircle(
            M, [&](int j) -> const TDbl3D& { return CS.CP[i][j]; }, c, r);
        // theta is the azimuth of the section's centre; on the y axis it is ±pi/2 by the sign of
        // y, with 0 counted as positive.
        const double theta =
            c[0] != 0 ? std::atan2(c[1], c[0]) : std::copysign(std::numbers::pi / 2, c[1] >= 0 ? 1 : -1);
        const double rc = Dbl3DAbsolute(c);
        for (int j = 0; j < M; ++j) {
            // phi starts at pi, so with M = 4 row 0 lies inside (rho = rc - r), row 1 below, row 2
            // outside and row 3 above. rc is the centre's full 3D distance from the origin.
            const double phi = std::numbers::pi + TwoPi * j / M;
            const double rho = rc + r * std::cos(phi);
            CPPut(CS, i, j, {rho * std::cos(theta), rho * std::sin(theta), c[2] + r * std::sin(phi)});
        }
        CPPut(CS, i, M, CS.CP[i][0]);
    }
}

void PalvenEQLine1(TCS& CS, int i0, int i1, int j0, int j1) {
    if (!GridUsable(CS)) return;
    // The restores below copy DP back onto points flagged in RP and onto the four corners.
    CSBackup(CS);
    const TSpan SI = Span(i0, i1, WrapI(CS)), SJ = Span(j0, j1, WrapJ(CS));
    // The side columns i0 and i1 are filled first, then every row between them, so each row reads
    // the fresh side columns. With width 3 the inner points sit at 1/3 and 2/3.
    if (SJ.width > 1)
        for (int i : {i0, i1})
            for (int k = 1; k < SJ.width; ++k)
                CPPutAny(CS, i, SJ.At(k), Dbl3DLerp(CS.CP[i][j0], CS.CP[i][j1], double(k) / SJ.width));
    if (SI.width > 1)
        for (int r = 0; r <= SJ.width; ++r) {
            const int j = SJ.At(r);
            for (int m = 1; m < SI.width; ++m)
                CPPutAny(CS, SI.At(m), j, Dbl3DLerp(CS.CP[i0][j], CS.CP[i1][j], double(m) / SI.width));
        }
    for (int m = 0; m <= SI.width; ++m)
        for (int r = 0; r <= SJ.width; ++r) {
            const int i = SI.At(m), j = SJ.At(r);
            if (CS.RP[i][j]) CS.CP[i][j] = CS.DP[i][j];
        }
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    // On a torus the whole seam column and row are copied; on sphere and cylinder only the seam
    // column for rows j0..j1 is.
    if (CS.ScType == SCTYPE_TORUS) {
        for (int j = 0; j <= M; ++j) CS.CP[N][j] = CS.CP[0][j];
        for (int i = 0; i <= N; ++i) CS.CP[i][M] = CS.CP[i][0];
    } else if (ClosedColumns(CS)) {
        for (int j = j0; j <= j1; ++j) CS.CP[N][j] = CS.CP[0][j];
    }
    // The corners are restored last, after the seam copies.
    for (int i : {i0, i1})
        for (int j : {j0, j1}) CS.CP[i][j] = CS.DP[i][j];
}

bool PalvenEQDist(TCS& CS) {
    int i0, i1, j0, j1;
    if (!PalvenEQLineRenge1(CS, i0, i1, j0, j1)) return false;
    const TSpan SI = Span(i0, i1, WrapI(CS)), SJ = Span(j0, j1, WrapJ(CS));
    CopyToWork(CS);
    TDbl3DLine L;
    // Columns along J come first, then rows along I.
    for (int m = 0; m <= SI.width; ++m) EqDistLine<true>(SJ, SI.At(m), L);
    for (int r = 0; r <= SJ.width; ++r) EqDistLine<false>(SI, SJ.At(r), L);
    // Only selected points not flagged in RP take the result; the rest of CPWork is discarded.
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (CS.SP[i][j] && !CS.RP[i][j]) CPPutAny(CS, i, j, CPWork[i][j]);
    return true;
}

// Runs the same test as the command without changing the grid.
bool PalvenEQDistCan(const TCS& CS) {
    int i0, i1, j0, j1;
    return PalvenEQLineRenge1(CS, i0, i1, j0, j1);
}

}  // namespace quorin
