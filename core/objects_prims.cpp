#include "objects_prims.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "rounding.h"

namespace quorin {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// Writes one point when it lies in the used grid; every writer goes through
// here, so no band can reach below row 0 or beyond the used columns.
void Put(TCS& CS, int i, int j, const TDbl3D& p) {
    if (i < 0 || j < 0 || i >= CS.CPMaxI || j >= CS.CPMaxJ || i >= CPGridMax || j >= CPGridMax) return;
    CS.CP[i][j] = p;
}

TDbl3D Lerp3(int k, int n, const TDbl3D& p, const TDbl3D& q) {
    return {_Liner(k, n, p[0], q[0]), _Liner(k, n, p[1], q[1]), _Liner(k, n, p[2], q[2])};
}

// A row of points: a loop of a section or one point repeated.
struct TRow {
    std::array<TDbl3D, CPGridMax> P;
    int n = 0;
    std::span<const TDbl3D> Span() const { return {P.data(), size_t(n)}; }
};

// The small loops of the box and prism faces: at most five vertices.
struct TLoop {
    std::array<TDbl3D, 5> P{};
    int n = 0;
    std::span<const TDbl3D> Span() const { return {P.data(), size_t(n)}; }
};

TLoop PointLoop(const TDbl3D& p, int n) {
    TLoop l;
    l.n = n;
    l.P.fill(p);
    return l;
}

void PointRow(TRow& r, const TDbl3D& p, int n) {
    r.n = n;
    std::fill_n(r.P.begin(), n, p);
}

// The band's bookkeeping: bands run down from the top row, a band of n rows
// starting at row t fills t .. t - n and the next one starts on its last row.
// Once t falls below 0 the solid did not fit and later bands write nothing.
class TBands {
public:
    TBands(TCS& CS, int Top) : cs(CS), t(Top) {}
    int Row() const { return t; }
    // Write(t) fills the band; the columns right of LastCol are padded after it.
    template <class F>
    void Band(int n, int LastCol, F&& Write) {
        if (over) return;
        Write(t);
        Bari(cs, n, LastCol, t);
        t -= n;
        over = t < 0;
    }
    int Result() const { return over || t - 1 < 0 ? -1 : t - 1; }

private:
    TCS& cs;
    int t;
    bool over = false;
};

// One band from loop A to loop B, vertices d columns apart, one block per segment.
void LoopBand(TCS& CS, const TLoop& A, const TLoop& B, int d, int row, bool Crystallized) {
    for (int k = 0; k + 1 < A.n; ++k) Liner(CS, A.P[k], A.P[k + 1], B.P[k], B.P[k + 1], d, k * d, row, Crystallized);
}

// Rows row .. row - S of Section turned about the x axis from b0 to b1; never stepped.
void Sweep(TCS& CS, std::span<const TDbl3D> Section, int S, int row, double b0, double b1) {
    for (int l = 0; l <= S && row - l >= 0; ++l) {
        const double a = _Liner(l, S, b0, b1);
        for (int k = 0; k < int(Section.size()); ++k) Put(CS, k, row - l, RotX(Section[k], a));
    }
}

void Rotated(std::span<const TDbl3D> Section, double a, TRow& Out) {
    Out.n = int(Section.size());
    for (int k = 0; k < Out.n; ++k) Out.P[k] = RotX(Section[k], a);
}

TDbl3D HalfCircle(int e, int k) {
    const double a = _Liner(e - k, e, 0, Pi);
    return {-std::cos(a), -std::sin(a), 0};
}

// R: rows of a whole sphere and of a sweep over more than half a turn.
int RowsR(int D) { return D == 1 ? 8 : 4 * D; }

// Sweeps longer than the grid end the solid either way; the bound keeps the
// row arithmetic small.
int SweepBound(int64_t S) { return int(std::min<int64_t>(S, CPGridMax)); }

// Sweep rows of spheres and the torus: R beyond half a turn, else D.
int SweepRowsRound(const TPrim& Prim, int D) {
    const int64_t turns = Round(double(Prim.PathE) - double(Prim.PathB));
    return SweepBound(std::max<int64_t>(turns * RowsR(D), D));
}

// The last used column; at least 1, so a round section always has a seam
// column to copy (points beyond the used grid are never written).
int LastColumn(const TCS& CS) { return std::clamp(std::min(CS.CPMaxI, CPGridMax) - 1, 1, CPGridMax - 1); }

// Columns around a round section.
int RoundColumns(const TCS& CS, const TBuildFlags& Flags, int D) {
    return Flags.Cylinder == 1 ? LastColumn(CS) : std::clamp(RowsR(D), 1, LastColumn(CS));
}

// Patch width of the box family and of the cut cylinders.
int BoxWidth(const TCS& CS, int D) { return std::min(D, CS.CPMaxI / 4); }

bool HasCut(const TPrim& Prim) { return !(Prim.PathB == 0 && Prim.PathE == 1); }
bool IsHollow(const TPrim& Prim) { return Prim.Hollow != 0; }

// Guarded quotient: a zero divisor gives 0.
double Quot(double a, double b) { return b == 0 ? 0.0 : a / b; }

// Solids of the box and prism families.

using TCorner2 = std::array<double, 2>;

constexpr std::array<TCorner2, 4> BoxCorners{{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
const double Sqrt3Half = std::sqrt(3.0) / 2;
const std::array<TCorner2, 3> PrismCorners{{{1, 0}, {-0.5, Sqrt3Half}, {-0.5, -Sqrt3Half}}};

// The face ring of a solid at height z: the corners, closed by the first again.
TLoop Ring(std::span<const TCorner2> Corners, double z) {
    TLoop l;
    for (const TCorner2& c : Corners) l.P[l.n++] = {c[0], c[1], z};
    l.P[l.n++] = l.P[0];
    return l;
}

// Wall loop of a perimeter point p: down the inner wall, out along the
// bottom, up the outer wall and in along the top.
TLoop Wall(const TCorner2& p, double H) {
    const TDbl3D in1{H * p[0], H * p[1], 1}, in0{H * p[0], H * p[1], -1};
    TLoop l;
    l.n = 5;
    l.P = {in1, in0, TDbl3D{p[0], p[1], -1}, TDbl3D{p[0], p[1], 1}, in1};
    return l;
}
TLoop WallPole(const TLoop& W) { return PointLoop(W.P[0], W.n); }

int SolidRing(TCS& CS, int Top, std::span<const TCorner2> Corners, int d, const TBuildFlags& Flags) {
    const TLoop up = Ring(Corners, 1), down = Ring(Corners, -1);
    const int last = int(Corners.size()) * d;
    TBands b(CS, Top);
    const bool cr = Flags.Crystallized;
    b.Band(d, last, [&](int row) { LoopBand(CS, PointLoop({0, 0, 1}, up.n), up, d, row, cr); });
    b.Band(d, last, [&](int row) { LoopBand(CS, up, down, d, row, cr); });
    b.Band(d, last, [&](int row) { LoopBand(CS, down, PointLoop({0, 0, -1}, down.n), d, row, cr); });
    return b.Result();
}

// A hollow uncut box or prism: walls swept once around the corners.
int UncutWalls(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags, std::span<const TCorner2> Corners,
               bool RepeatFirst) {
    const int d = BoxWidth(CS, D), last = 4 * d;
    const bool cr = Flags.Crystallized;
    const TLoop first = Wall(Corners[0], Prim.Hollow);
    TBands b(CS, Top);
    const auto band = [&](const TLoop& A, const TLoop& B) {
        b.Band(d, last, [&](int row) { LoopBand(CS, A, B, d, row, cr); });
    };
    // A solid at the top of the grid needs no opening band.
    if (Top < CS.CPMaxJ - 1) band(WallPole(first), first);
    if (RepeatFirst) band(first, first);
    TLoop prev = first;
    for (size_t k = 1; k <= Corners.size(); ++k) {
        const TLoop next = Wall(Corners[k % Corners.size()], Prim.Hollow);
        band(prev, next);
        prev = next;
    }
    if (b.Row() >= 1) band(first, WallPole(first));
    return b.Result();
}

struct TCutCorner {
    double Threshold;
    TCorner2 P;
};

// A cut box or prism: from the wall at PathB through every corner strictly
// inside the cut to the wall at PathE.
template <class FPoint>
int CutWalls(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags, std::span<const TCutCorner> Corners,
             FPoint Perimeter) {
    const int d = BoxWidth(CS, D), last = 4 * d;
    const bool cr = Flags.Crystallized;
    TBands b(CS, Top);
    const auto band = [&](const TLoop& A, const TLoop& B) {
        b.Band(d, last, [&](int row) { LoopBand(CS, A, B, d, row, cr); });
    };
    const TLoop begin = Wall(Perimeter(Prim.PathB), Prim.Hollow);
    band(WallPole(begin), begin);
    TLoop prev = begin;
    for (const TCutCorner& c : Corners)
        if (Prim.PathB < c.Threshold && Prim.PathE > c.Threshold) {
            const TLoop next = Wall(c.P, Prim.Hollow);
            band(prev, next);
            prev = next;
        }
    const TLoop end = Wall(Perimeter(Prim.PathE), Prim.Hollow);
    band(prev, end);
    band(end, WallPole(end));
    return b.Result();
}

TCorner2 BoxPoint(double P) {
    const double a = P * TwoPi;
    if (P < 0.125) return {1, std::sin(a)};
    if (P < 0.375) return {std::cos(a), 1};
    if (P < 0.625) return {-1, std::sin(a)};
    if (P < 0.875) return {std::cos(a), -1};
    return {1, std::sin(a)};
}

// Where the ray at angle P turns meets the triangle's side.
TCorner2 PrismPoint(double P) {
    const double a = P * TwoPi;
    const double k = 1 / std::sqrt(3.0);
    const double t1 = Quot(std::sin(a), std::cos(a));
    if (P < 1.0 / 3) {
        const double x = Quot(k, k + t1);
        return {x, t1 * x};
    }
    if (P < 2.0 / 3) return {-0.5, 0.5 * Quot(std::sin(Pi - a), std::cos(Pi - a))};
    const double x = Quot(k, k - t1);
    return {x, t1 * x};
}

// Solids of the cylinder family with a cut or a hollow.
int CutCylinder(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags, bool InnerWall) {
    const int d = BoxWidth(CS, D);
    const double H = InnerWall ? Prim.Hollow : 0.0;
    const double a0 = Prim.PathB * TwoPi, a1 = Prim.PathE * TwoPi;
    const auto inner = [H](double a, double z) { return TDbl3D{H * std::cos(a), H * std::sin(a), z}; };
    const auto outer = [](double a, double z) { return TDbl3D{std::cos(a), std::sin(a), z}; };
    const auto face = [&](double a) {
        TLoop l;
        if (InnerWall) {
            l.n = 5;
            l.P = {inner(a, 1), inner(a, -1), outer(a, -1), outer(a, 1), inner(a, 1)};
        } else {
            l.n = 4;
            l.P = {inner(a, -1), outer(a, -1), outer(a, 1), inner(a, 1), TDbl3D{}};
        }
        return l;
    };
    const TLoop f0 = face(a0), f1 = face(a1);
    const int last = (f0.n - 1) * d;
    const bool cr = Flags.Crystallized;
    const int dd = d == 1 ? 2 : d;
    const int S = SweepBound(std::max<int64_t>(Round(4 * (double(Prim.PathE) - double(Prim.PathB))) * dd, d));

    TBands b(CS, Top);
    b.Band(d, last, [&](int row) { LoopBand(CS, PointLoop(inner(a0, 1), f0.n), f0, d, row, cr); });
    b.Band(S, last, [&](int row) {
        // Rows below 0 are never written, so the strips stop there.
        const int m = std::min(S, row);
        TRow left, right;
        left.n = right.n = m + 1;
        for (int k = 0; k + 1 < f0.n; ++k) {
            for (int l = 0; l <= m; ++l) {
                const TLoop f = face(_Liner(l, S, a0, a1));
                left.P[l] = f.P[k];
                right.P[l] = f.P[k + 1];
            }
            CurveV(CS, left.Span(), right.Span(), d, k * d, row, cr);
        }
    });
    b.Band(d, last, [&](int row) { LoopBand(CS, f1, f1, d, row, cr); });
    b.Band(d, last, [&](int row) { LoopBand(CS, f1, PointLoop(inner(a1, 1), f1.n), d, row, cr); });
    return b.Result();
}

// A section swept about the x axis from b0 to b1 between two caps that close
// on the turned Centre: D rows, S rows written by SweepBand(row), D rows.
template <class FSweep>
int SweptSolid(TCS& CS, int D, int Top, std::span<const TDbl3D> Section, const TDbl3D& Centre, double b0, double b1,
               int S, const TBuildFlags& Flags, FSweep&& SweepBand) {
    const int n = int(Section.size()), last = n - 1;
    const bool cr = Flags.Crystallized;
    TRow pole, ring;
    TBands b(CS, Top);
    b.Band(D, last, [&](int row) {
        PointRow(pole, RotX(Centre, b0), n);
        Rotated(Section, b0, ring);
        CurveH(CS, pole.Span(), ring.Span(), D, 0, row, cr);
    });
    b.Band(S, last, SweepBand);
    b.Band(D, last, [&](int row) {
        PointRow(pole, RotX(Centre, b1), n);
        Rotated(Section, b1, ring);
        CurveH(CS, ring.Span(), pole.Span(), D, 0, row, cr);
    });
    return b.Result();
}

// The same with the section itself swept.
int SweptSolid(TCS& CS, int D, int Top, std::span<const TDbl3D> Section, const TDbl3D& Centre, double b0, double b1,
               int S, const TBuildFlags& Flags) {
    return SweptSolid(CS, D, Top, Section, Centre, b0, b1, S, Flags,
                      [&](int row) { Sweep(CS, Section, S, row, b0, b1); });
}

}  // namespace

double _Liner(int k, int n, double p, double q) { return n == 0 ? p : ((n - k) * p + k * q) / n; }

void Liner(TCS& CS, const TDbl3D& TL, const TDbl3D& TR, const TDbl3D& BL, const TDbl3D& BR, int n, int col, int row,
           bool Crystallized) {
    if (Crystallized)
        Liner0(CS, TL, TR, BL, BR, n, col, row);
    else
        Liner1(CS, TL, TR, BL, BR, n, col, row);
}

void Liner0(TCS& CS, const TDbl3D& TL, const TDbl3D& TR, const TDbl3D& BL, const TDbl3D& BR, int n, int col, int row) {
    for (int b = 0; b <= n && row - b >= 0; ++b) {
        const bool bottom = b == n;
        for (int a = 0; a <= n; ++a) {
            const bool right = a == n;
            Put(CS, col + a, row - b, bottom ? (right ? BR : BL) : (right ? TR : TL));
        }
    }
}

void Liner1(TCS& CS, const TDbl3D& TL, const TDbl3D& TR, const TDbl3D& BL, const TDbl3D& BR, int n, int col, int row) {
    for (int a = 0; a <= n; ++a) {
        const TDbl3D top = Lerp3(a, n, TL, TR), bottom = Lerp3(a, n, BL, BR);
        for (int b = 0; b <= n && row - b >= 0; ++b) Put(CS, col + a, row - b, Lerp3(b, n, top, bottom));
    }
}

void CurveH(TCS& CS, std::span<const TDbl3D> Top, std::span<const TDbl3D> Bottom, int n, int col, int row,
            bool Crystallized) {
    if (Crystallized)
        CurveH0(CS, Top, Bottom, n, col, row);
    else
        CurveH1(CS, Top, Bottom, n, col, row);
}

void CurveH0(TCS& CS, std::span<const TDbl3D> Top, std::span<const TDbl3D> Bottom, int n, int col, int row) {
    const int m = int(std::min(Top.size(), Bottom.size()));
    for (int b = 0; b <= n && row - b >= 0; ++b)
        for (int k = 0; k < m; ++k) Put(CS, col + k, row - b, b == n ? Bottom[k] : Top[k]);
}

void CurveH1(TCS& CS, std::span<const TDbl3D> Top, std::span<const TDbl3D> Bottom, int n, int col, int row) {
    const int m = int(std::min(Top.size(), Bottom.size()));
    for (int b = 0; b <= n && row - b >= 0; ++b)
        for (int k = 0; k < m; ++k) Put(CS, col + k, row - b, Lerp3(b, n, Top[k], Bottom[k]));
}

void CurveV(TCS& CS, std::span<const TDbl3D> Left, std::span<const TDbl3D> Right, int n, int col, int row,
            bool Crystallized) {
    if (Crystallized)
        CurveV0(CS, Left, Right, n, col, row);
    else
        CurveV1(CS, Left, Right, n, col, row);
}

void CurveV0(TCS& CS, std::span<const TDbl3D> Left, std::span<const TDbl3D> Right, int n, int col, int row) {
    const int m = int(std::min(Left.size(), Right.size()));
    for (int k = 0; k < m && row - k >= 0; ++k)
        for (int a = 0; a <= n; ++a) Put(CS, col + a, row - k, a == n ? Right[k] : Left[k]);
}

void CurveV1(TCS& CS, std::span<const TDbl3D> Left, std::span<const TDbl3D> Right, int n, int col, int row) {
    const int m = int(std::min(Left.size(), Right.size()));
    for (int k = 0; k < m && row - k >= 0; ++k)
        for (int a = 0; a <= n; ++a) Put(CS, col + a, row - k, Lerp3(a, n, Left[k], Right[k]));
}

void Bari(TCS& CS, int n, int col, int row) {
    const int columns = std::min(CS.CPMaxI, CPGridMax);
    if (col < 0 || col >= columns - 1) return;
    for (int j = std::min(row, std::min(CS.CPMaxJ, CPGridMax) - 1); j >= 0 && j >= row - n; --j)
        for (int i = col + 1; i < columns; ++i) CS.CP[i][j] = CS.CP[col][j];
}

TDbl3D RotX(const TDbl3D& P, double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {P[0], P[1] * c + P[2] * s, -P[1] * s + P[2] * c};
}

void Curve0(TCS& CS, int d, int e, int row) {
    for (int k = 0; k <= d && row - k >= 0; ++k) {
        const double phi = _Liner(k, d, 0, Pi);
        for (int l = 0; l <= e; ++l) {
            const double theta = _Liner(l, e, 0, TwoPi);
            Put(CS, l, row - k, {std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi)});
        }
    }
}

void Curve1(TCS& CS, int d, int e, int row, double b0, double b1) {
    TRow m;
    m.n = std::clamp(e + 1, 1, CPGridMax);
    for (int k = 0; k < m.n; ++k) m.P[k] = HalfCircle(e, k);
    Sweep(CS, m.Span(), d, row, b0, b1);
}

int MakeShapeBox0(TCS& CS, int D, int Top, const TPrim&, const TBuildFlags& Flags) {
    return SolidRing(CS, Top, BoxCorners, BoxWidth(CS, D), Flags);
}

int MakeShapeBox1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    return UncutWalls(CS, D, Top, Prim, Flags, BoxCorners, true);
}

int MakeShapeBox2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    static constexpr std::array<TCutCorner, 4> corners{
        {{0.125, BoxCorners[0]}, {0.375, BoxCorners[1]}, {0.625, BoxCorners[2]}, {0.875, BoxCorners[3]}}};
    return CutWalls(CS, D, Top, Prim, Flags, corners, BoxPoint);
}

int MakeShapePrism0(TCS& CS, int D, int Top, const TPrim&, const TBuildFlags& Flags) {
    // Three patches of three columns would need a tenth column on a 9-column grid.
    int m = CS.CPMaxI / 3;
    if (m == 3) m = 2;
    const std::array<TCorner2, 3> ring{
        {{1, 0}, {std::cos(TwoPi / 3), std::sin(TwoPi / 3)}, {std::cos(2 * TwoPi / 3), std::sin(2 * TwoPi / 3)}}};
    return SolidRing(CS, Top, ring, std::min(D, m), Flags);
}

int MakeShapePrism1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    return UncutWalls(CS, D, Top, Prim, Flags, PrismCorners, false);
}

int MakeShapePrism2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    const std::array<TCutCorner, 2> corners{{{1.0 / 3, PrismCorners[1]}, {2.0 / 3, PrismCorners[2]}}};
    return CutWalls(CS, D, Top, Prim, Flags, corners, PrismPoint);
}

int MakeShapeCylinder0(TCS& CS, int D, int Top, const TPrim&, const TBuildFlags& Flags) {
    const int e = RoundColumns(CS, Flags, D);
    const bool cr = Flags.Crystallized;
    TRow top, up, down, bottom;
    PointRow(top, {0, 0, 1}, e + 1);
    PointRow(bottom, {0, 0, -1}, e + 1);
    up.n = down.n = e + 1;
    for (int k = 0; k < e; ++k) {
        const double a = _Liner(k, e, 0, TwoPi);
        up.P[k] = {std::cos(a), std::sin(a), 1};
        down.P[k] = {std::cos(a), std::sin(a), -1};
    }
    up.P[e] = up.P[0];
    down.P[e] = down.P[0];
    TBands b(CS, Top);
    b.Band(D, e, [&](int row) { CurveH(CS, top.Span(), up.Span(), D, 0, row, cr); });
    b.Band(D, e, [&](int row) { CurveH(CS, up.Span(), down.Span(), D, 0, row, cr); });
    b.Band(D, e, [&](int row) { CurveH(CS, down.Span(), bottom.Span(), D, 0, row, cr); });
    return b.Result();
}

int MakeShapeCylinder1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    return CutCylinder(CS, D, Top, Prim, Flags, false);
}

int MakeShapeCylinder2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    return CutCylinder(CS, D, Top, Prim, Flags, true);
}

int MakeShapeSphere0(TCS& CS, int D, int Top, const TPrim&, const TBuildFlags& Flags) {
    const int e = RoundColumns(CS, Flags, D), d = RowsR(D);
    TBands b(CS, Top);
    b.Band(d, e, [&](int row) { Curve0(CS, d, e, row); });
    return b.Result();
}

int MakeShapeSphere1(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    const int e = std::clamp(RowsR(D), 1, LastColumn(CS));
    TRow m;
    m.n = e + 1;
    for (int k = 0; k <= e; ++k) m.P[k] = HalfCircle(e, k);
    const double b0 = Prim.PathB * TwoPi - Pi, b1 = Prim.PathE * TwoPi - Pi;
    const int S = SweepRowsRound(Prim, D);
    return SweptSolid(CS, D, Top, m.Span(), {0, 0, 0}, b0, b1, S, Flags,
                      [&](int row) { Curve1(CS, S, e, row, b0, b1); });
}

int MakeShapeSphere2(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    const int q = RoundColumns(CS, Flags, D) / 4;
    const double H = Prim.Hollow;
    const double alpha0 = H * Pi / 2, alpha1 = (1 - H / 2) * Pi;
    // The circular segment above the chord y = s: the sphere keeps a hole of radius s along x.
    const TDbl3D K{0, std::sin(H * Pi / 2), 0};
    TRow g;
    g.n = 4 * q + 1;
    for (int k = 0; k <= 3 * q; ++k) {
        const double a = _Liner(k, 3 * q, alpha0, alpha1);
        g.P[k] = {std::cos(a), std::sin(a), 0};
    }
    for (int m = 1; m < q; ++m) g.P[3 * q + m] = Lerp3(m, q, g.P[3 * q], K);
    g.P[4 * q] = g.P[0];
    return SweptSolid(CS, D, Top, g.Span(), K, Prim.PathB * TwoPi, Prim.PathE * TwoPi, SweepRowsRound(Prim, D), Flags);
}

int MakeShapeTorus(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    const int e = RoundColumns(CS, Flags, D);
    const double h = 0.5 - 0.5 * Prim.Hollow;
    TRow t;
    t.n = e + 1;
    for (int k = 0; k < e; ++k) {
        const double theta = _Liner(k, e, 0, TwoPi);
        t.P[k] = {std::sin(theta), (1 - h) - h * std::cos(theta), 0};
    }
    t.P[e] = t.P[0];
    return SweptSolid(CS, D, Top, t.Span(), {0, 1 - h, 0}, Prim.PathB * TwoPi, Prim.PathE * TwoPi,
                      SweepRowsRound(Prim, D), Flags);
}

int MakeShapeBox(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    if (HasCut(Prim)) return MakeShapeBox2(CS, D, Top, Prim, Flags);
    return IsHollow(Prim) ? MakeShapeBox1(CS, D, Top, Prim, Flags) : MakeShapeBox0(CS, D, Top, Prim, Flags);
}

int MakeShapePrism(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    if (HasCut(Prim)) return MakeShapePrism2(CS, D, Top, Prim, Flags);
    return IsHollow(Prim) ? MakeShapePrism1(CS, D, Top, Prim, Flags) : MakeShapePrism0(CS, D, Top, Prim, Flags);
}

int MakeShapeCylinder(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    if (!HasCut(Prim) && !IsHollow(Prim)) return MakeShapeCylinder0(CS, D, Top, Prim, Flags);
    if (HasCut(Prim) && Flags.Cylinder != 1 && !IsHollow(Prim)) return MakeShapeCylinder1(CS, D, Top, Prim, Flags);
    return MakeShapeCylinder2(CS, D, Top, Prim, Flags);
}

int MakeShapeSphere(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    if (!HasCut(Prim) && !IsHollow(Prim)) return MakeShapeSphere0(CS, D, Top, Prim, Flags);
    if (HasCut(Prim) && Flags.Cylinder != 1 && !IsHollow(Prim)) return MakeShapeSphere1(CS, D, Top, Prim, Flags);
    return MakeShapeSphere2(CS, D, Top, Prim, Flags);
}

namespace {

// Runs F on every point of the rows Row0 down to RowEnd + 1 that lie in the used grid.
template <class F>
void ForRows(TCS& CS, int Row0, int RowEnd, F&& Each) {
    const int columns = std::min(CS.CPMaxI, CPGridMax);
    for (int j = std::min(Row0, std::min(CS.CPMaxJ, CPGridMax) - 1); j > RowEnd && j >= 0; --j)
        for (int i = 0; i < columns; ++i) Each(CS.CP[i][j]);
}

}  // namespace

void MakeTaper(TCS& CS, int Row0, int RowEnd, double TaperX, double TaperY) {
    ForRows(CS, Row0, RowEnd, [&](TDbl3D& p) {
        const double m = (p[2] + 1) / 2;
        p[0] *= 1 - m * TaperX;
        p[1] *= 1 - m * TaperY;
    });
}

void MakeShear(TCS& CS, int Row0, int RowEnd, double ShearX, double ShearY) {
    ForRows(CS, Row0, RowEnd, [&](TDbl3D& p) {
        p[0] = (p[0] + ShearX * p[2]) / (1 + std::fabs(ShearX));
        p[1] = (p[1] + ShearY * p[2]) / (1 + std::fabs(ShearY));
    });
}

void MakeTwist(TCS& CS, int Row0, int RowEnd, double TwistB, double TwistE) {
    ForRows(CS, Row0, RowEnd, [&](TDbl3D& p) {
        const double m = (1 - p[2]) / 2;
        const double a = ((1 - m) * TwistB + m * TwistE) * TwoPi;
        const double c = std::cos(a), s = std::sin(a);
        const double x = p[0], y = p[1];
        p[0] = x * c - y * s;
        p[1] = x * s + y * c;
    });
}

int MakeShape(TCS& CS, int D, int Top, const TPrim& Prim, const TBuildFlags& Flags) {
    if (Top < 0) return -1;
    using TMake = int (*)(TCS&, int, int, const TPrim&, const TBuildFlags&);
    static constexpr TMake Makers[] = {MakeShapeBox, MakeShapeCylinder, MakeShapePrism, MakeShapeSphere,
                                       MakeShapeTorus};
    if (Prim.Shape < 0 || Prim.Shape >= int(std::size(Makers))) return Top;
    const int r = Makers[Prim.Shape](CS, D, Top, Prim, Flags);
    if (r < Top) {
        MakeTaper(CS, Top, r, Prim.TaperX, Prim.TaperY);
        MakeShear(CS, Top, r, Prim.ShearX, Prim.ShearY);
        MakeTwist(CS, Top, r, Prim.TwistB, Prim.TwistE);
    }
    return r;
}

}  // namespace quorin
