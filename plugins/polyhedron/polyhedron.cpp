// libFacetry, plug-in "Polyhedron" of type 1: lays a 33 x 33 sphere grid and
// moves every grid point onto the nearest vertex of one of seventeen
// polyhedra, so that the grid takes the polyhedron's form. Reads its settings
// file ("Type", "Size" in section "Setup") and never writes it.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ini_file.h"
#include "uPluginDef.h"
#include "utf16_text.h"

namespace quorin::polyhedron {

namespace {

constexpr double Phi = std::numbers::phi;
const double Sqrt2 = std::sqrt(2.0);

enum class TOrder { Cyclic, All };
enum class TTurn { Identity, T45, T3A, T3B, T5A, T5B, T5C };

constexpr int CyclicOrders[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
constexpr int AllOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};

// Every point the triple stands for: its cyclic or all orders, each with every
// choice of signs of its non-zero entries (with EvenMinus only those with an
// even number of minus signs), without repeats.
void Expand(std::vector<TDbl3D>& Out, const TDbl3D& Seed, TOrder Order, bool EvenMinus = false) {
    const int orders = Order == TOrder::Cyclic ? 3 : 6;
    for (int o = 0; o < orders; ++o) {
        const int* idx = Order == TOrder::Cyclic ? CyclicOrders[o] : AllOrders[o];
        for (int signs = 0; signs < 8; ++signs) {
            TDbl3D v{};
            int minus = 0;
            bool skip = false;
            for (int k = 0; k < 3; ++k) {
                const bool neg = (signs >> k) & 1;
                v[k] = neg ? -Seed[idx[k]] : Seed[idx[k]];
                if (neg && Seed[idx[k]] == 0) skip = true;  // -0 is the same point
                minus += neg;
            }
            if (skip || (EvenMinus && minus % 2 != 0)) continue;
            if (std::find(Out.begin(), Out.end(), v) == Out.end()) Out.push_back(v);
        }
    }
}

TDbl3D Turn(TTurn T, const TDbl3D& v) {
    const double x = v[0], y = v[1], z = v[2];
    const double a = 1 / std::sqrt(1 + Phi * Phi), b = Phi / std::sqrt(1 + Phi * Phi);
    const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r6 = std::sqrt(6.0);
    switch (T) {
        case TTurn::Identity:
            return v;
        case TTurn::T45:  // 45 degrees about z
            return {(x - y) / r2, (x + y) / r2, z};
        case TTurn::T3A:  // three-fold axis (1, 1, 1) onto -z
            return {(y - z) / r2, (2 * x - y - z) / r6, -(x + y + z) / r3};
        case TTurn::T3B:  // three-fold axis (-1, 1, 1) onto +z
            return {(x + z) / r2, (x + 2 * y - z) / r6, (-x + y + z) / r3};
        case TTurn::T5A:
            return {z, a * x + b * y, -b * x + a * y};
        case TTurn::T5B:
            return {z, b * x + a * y, -a * x + b * y};
        case TTurn::T5C:
            return {z, -a * x + b * y, -b * x - a * y};
    }
    return v;
}

struct TSolid {
    TTurn Turn;
    std::vector<TDbl3D> Points;  // standard coordinates
};

std::vector<TDbl3D> Points(std::initializer_list<TDbl3D> Seeds, TOrder Order, bool EvenMinus = false) {
    std::vector<TDbl3D> out;
    for (const TDbl3D& s : Seeds) Expand(out, s, Order, EvenMinus);
    return out;
}

std::vector<TDbl3D> Join(std::vector<TDbl3D> a, const std::vector<TDbl3D>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fifteen direction tables: each vertex of the solid turned into its
// orientation and scaled to length 1.
std::array<std::vector<TDbl3D>, 15> MakeTables() {
    const TSolid solids[15] = {
        {TTurn::T3A, {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}},  // tetrahedron
        {TTurn::T45, Points({{1, 0, 0}}, TOrder::All)},                    // octahedron
        {TTurn::Identity, Points({{1, 1, 1}}, TOrder::Cyclic)},            // cube
        // dodecahedron
        {TTurn::T5A, Join(Points({{1, 1, 1}}, TOrder::Cyclic), Points({{0, 1 / Phi, Phi}}, TOrder::Cyclic))},
        {TTurn::T5B, Points({{0, 1, Phi}}, TOrder::Cyclic)},  // icosahedron
        {TTurn::T3B, Points({{1, 1, 0}}, TOrder::All)},       // cuboctahedron
        // icosidodecahedron
        {TTurn::T5A, Points({{0, 0, Phi}, {0.5, Phi / 2, Phi * Phi / 2}}, TOrder::Cyclic)},
        {TTurn::T3A, Points({{3, 1, 1}}, TOrder::All, true)},    // truncated tetrahedron
        {TTurn::T3A, Points({{0, 1, 2}}, TOrder::All)},          // truncated octahedron
        {TTurn::T45, Points({{Sqrt2 - 1, 1, 1}}, TOrder::All)},  // truncated cube
        // truncated icosahedron
        {TTurn::T5B, Points({{0, 1, 3 * Phi}, {1, 2 + Phi, 2 * Phi}, {Phi, 2, Phi * Phi * Phi}}, TOrder::Cyclic)},
        // truncated dodecahedron
        {TTurn::T5C, Points({{0, 1 / Phi, 2 + Phi}, {1 / Phi, Phi, 2 * Phi}, {Phi, 2, Phi + 1}}, TOrder::Cyclic)},
        {TTurn::Identity, Points({{1, 1, 1 + Sqrt2}}, TOrder::All)},  // rhombicuboctahedron
        // rhombicosidodecahedron
        {TTurn::T5C,
         Points({{1, 1, Phi * Phi * Phi}, {Phi * Phi, Phi, 2 * Phi}, {2 + Phi, 0, Phi * Phi}}, TOrder::Cyclic)},
        {TTurn::Identity, Points({{1, 1 + Sqrt2, 1 + 2 * Sqrt2}}, TOrder::All)},  // truncated cuboctahedron
    };
    std::array<std::vector<TDbl3D>, 15> tables;
    for (int t = 0; t < 15; ++t)
        for (const TDbl3D& p : solids[t].Points) {
            const TDbl3D v = Turn(solids[t].Turn, p);
            const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            tables[t].push_back({v[0] / len, v[1] / len, v[2] / len});
        }
    return tables;
}

}  // namespace

// Filled once when the library is loaded; read-only afterwards.
const std::array<std::vector<TDbl3D>, 15> PolyTables = MakeTables();

// The settings of the current run and the points grid points snap to.
int32_t PolyhdType = 0;
int32_t PolyhdSize = 10;
std::vector<TDbl3D> VertexList;

constexpr int32_t PolyhdTypeMax = 16;

void RegLoad(const std::string& Path) {
    PolyhdType = 0;
    PolyhdSize = 10;
    const TMemIniFile ini(Path, TIniAccess::ReadOnly);
    PolyhdType = ini.ReadInteger("Setup", "Type", PolyhdType);
    PolyhdSize = ini.ReadInteger("Setup", "Size", PolyhdSize);
}

// Appends table Index, each entry scaled per axis; nothing for an unknown table.
void PolyAxAdd(int32_t Index, double ScaleX, double ScaleY, double ScaleZ) {
    if (Index < 0 || Index >= int32_t(PolyTables.size())) return;
    for (const TDbl3D& v : PolyTables[Index]) VertexList.push_back({v[0] * ScaleX, v[1] * ScaleY, v[2] * ScaleZ});
}

// The first list point of the smallest squared distance to p.
const TDbl3D& Nearest(const TDbl3D& p) {
    std::size_t best = 0;
    double bestD = INFINITY;
    for (std::size_t k = 0; k < VertexList.size(); ++k) {
        const double dx = p[0] - VertexList[k][0], dy = p[1] - VertexList[k][1], dz = p[2] - VertexList[k][2];
        const double d = dx * dx + dy * dy + dz * dz;
        if (d < bestD) best = k, bestD = d;
    }
    return VertexList[best];
}

void Execute(TCS& CS) {
    CS.ScType = SCTYPE_SPHERE;
    CS.CPMaxI = 33;
    CS.CPMaxJ = 33;
    VertexList.clear();
    // A hand-edited file may name a type the dialog never offers; the list
    // must not stay empty.
    const int32_t type = std::clamp(PolyhdType, 0, PolyhdTypeMax);
    const double s = PolyhdSize / 10.0 * 0.9921875;
    if (type == 15) {
        PolyAxAdd(4, 1, 1, -1);
        PolyAxAdd(3, 0.5625, 0.5625, 0.5625);
    } else if (type == 16) {
        PolyAxAdd(3, 1, 1, -1);
        PolyAxAdd(4, 0.4, 0.4, 0.4);
    } else {
        PolyAxAdd(type, 1, 1, 1);
    }
    double r = 0;
    for (const TDbl3D& v : VertexList) r += v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    r /= double(VertexList.size());
    if (type == 15) r = r / 12 * 20;

    const int columns = CS.CPMaxI - 1, rows = CS.CPMaxJ - 1;
    for (int j = 0; j <= rows; ++j) {
        const double theta = std::numbers::pi * j / rows;
        // The poles are single points: sin(pi) is not 0 in floating point,
        // and the last row must not scatter over vertices tied around the pole.
        const double sinT = (j == 0 || j == rows) ? 0.0 : std::sin(theta);
        const double cosT = j == rows ? -1.0 : std::cos(theta);
        for (int i = 0; i <= columns; ++i) {
            // The seam column is column 0 again.
            const double phi = 2 * std::numbers::pi * (i % columns) / columns;
            const TDbl3D p{r * sinT * std::cos(phi), r * sinT * std::sin(phi), -r * cosT};
            const TDbl3D& v = Nearest(p);
            CS.CP[i][j] = {v[0] * s, v[1] * s, v[2] * s};
        }
    }
}

}  // namespace quorin::polyhedron

namespace {
constexpr char16_t PolyhedronName[] = u"Polyhedron,1";
}

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return PolyhedronName; }

QU7_EXPORT void PluginExecQU7(quorin::TPluginPathRef PathRef, quorin::TCS* CS) noexcept {
    if (!CS) return;
    try {
        const std::u16string path = PathRef && *PathRef ? std::u16string(*PathRef) : std::u16string();
        quorin::polyhedron::RegLoad(quorin::Utf16ToUtf8(path));
        quorin::polyhedron::Execute(*CS);
    } catch (...) {
        // Nothing may cross the boundary; the host checks the shape it gets back.
    }
}
