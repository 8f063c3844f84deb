// libFacetry through dlopen: every polyhedron checked against its own
// geometry (vertex count, circumradius, edge length and vertex degree of the
// uniform solid), the snapping against the sphere grid, the poles, the seam
// and the settings it must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "PluginLibrary.h"

namespace quorin {
namespace {

constexpr double Phi = std::numbers::phi;
constexpr double Step = 0.9921875;  // the scale of size 10

double Len(const TDbl3D& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
double Dist(const TDbl3D& a, const TDbl3D& b) { return Len({a[0] - b[0], a[1] - b[1], a[2] - b[2]}); }

std::set<TDbl3D> Positions(const TCS& cs) {
    std::set<TDbl3D> p;
    for (int i = 0; i < cs.CPMaxI; ++i)
        for (int j = 0; j < cs.CPMaxJ; ++j) p.insert(cs.CP[i][j]);
    return p;
}

// The point of the sphere grid at column i, row j, radius r, before snapping.
TDbl3D SpherePoint(int i, int j, double r) {
    const double t = std::numbers::pi * j / 32, f = 2 * std::numbers::pi * i / 32;
    return {r * std::sin(t) * std::cos(f), r * std::sin(t) * std::sin(f), -r * std::cos(t)};
}

class Polyhedron : public test::PluginRunTest {
protected:
    Polyhedron() : PluginRunTest("libFacetry.so") {}

    std::unique_ptr<TCS> Run(int Type, int Size) {
        return RunWith("Type=" + std::to_string(Type) + "\nSize=" + std::to_string(Size) + "\n");
    }

    // Each grid point sits on the vertex nearest to its sphere point (compared
    // before the scaling by the size), wherever that nearest one is clear:
    // ties may go either way.
    static void ExpectSnappedToNearest(const TCS& cs, double r) {
        const std::set<TDbl3D> candidates = Positions(cs);
        int checked = 0;
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) {
                const TDbl3D p = SpherePoint(i, j, r);
                std::multimap<double, TDbl3D> byDistance;
                for (const TDbl3D& c : candidates)
                    byDistance.emplace(Dist(p, {c[0] / Step, c[1] / Step, c[2] / Step}), c);
                const auto first = byDistance.begin(), second = std::next(first);
                if (second->first - first->first < 1e-9) continue;
                ++checked;
                EXPECT_EQ(cs.CP[i][j], first->second) << "column " << i << " row " << j;
            }
        EXPECT_GT(checked, 33 * 33 / 2);
    }
};

struct Uniform {
    int type;
    std::size_t vertices;
    int degree;            // edges at each vertex
    double edgePerRadius;  // edge length over circumradius
};

// The uniform solids' own figures, not the generator's tables.
const Uniform kUniform[] = {
    {0, 4, 3, std::sqrt(8.0 / 3)},                         // tetrahedron
    {1, 6, 4, std::sqrt(2.0)},                             // octahedron
    {2, 8, 3, 2 / std::sqrt(3.0)},                         // cube
    {3, 20, 3, 2 / (std::sqrt(3.0) * Phi)},                // dodecahedron
    {4, 12, 5, 1 / std::sin(2 * std::numbers::pi / 5)},    // icosahedron
    {5, 12, 4, 1.0},                                       // cuboctahedron
    {6, 30, 4, 1 / Phi},                                   // icosidodecahedron
    {7, 12, 3, 4 / std::sqrt(22.0)},                       // truncated tetrahedron
    {8, 24, 3, 2 / std::sqrt(10.0)},                       // truncated octahedron
    {9, 24, 3, 2 / std::sqrt(7 + 4 * std::sqrt(2.0))},     // truncated cube
    {10, 60, 3, 4 / std::sqrt(58 + 18 * std::sqrt(5.0))},  // truncated icosahedron
    {11, 60, 3, 4 / std::sqrt(74 + 30 * std::sqrt(5.0))},  // truncated dodecahedron
    {12, 24, 4, 2 / std::sqrt(5 + 2 * std::sqrt(2.0))},    // rhombicuboctahedron
    {13, 60, 4, 2 / std::sqrt(11 + 4 * std::sqrt(5.0))},   // rhombicosidodecahedron
    {14, 48, 3, 2 / std::sqrt(13 + 6 * std::sqrt(2.0))},   // truncated cuboctahedron
};

TEST_F(Polyhedron, EveryUniformSolidGivesItsVertices) {
    for (const Uniform& u : kUniform) {
        SCOPED_TRACE("type " + std::to_string(u.type));
        const auto cs = Run(u.type, 10);
        EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
        EXPECT_EQ(cs->CPMaxI, 33);
        EXPECT_EQ(cs->CPMaxJ, 33);
        const std::set<TDbl3D> p = Positions(*cs);
        ASSERT_EQ(p.size(), u.vertices);
        const double edge = u.edgePerRadius * Step;
        for (const TDbl3D& v : p) {
            EXPECT_NEAR(Len(v), Step, 1e-12);
            double nearest = INFINITY;
            for (const TDbl3D& w : p)
                if (w != v) nearest = std::min(nearest, Dist(v, w));
            EXPECT_NEAR(nearest, edge, 1e-9);
            int degree = 0;
            for (const TDbl3D& w : p) degree += w != v && std::abs(Dist(v, w) - edge) < 1e-9;
            EXPECT_EQ(degree, u.degree);
        }
        ExpectSnappedToNearest(*cs, 1.0);
    }
}

// The stars mix two radii: the spikes at the size, the bottoms inside.
TEST_F(Polyhedron, StarsHaveSpikesAndBottoms) {
    struct Star {
        int type;
        double r;  // the sphere's radius before snapping
        std::size_t outer, inner;
        double innerRadius;
    };
    for (const Star& s : {Star{15, 0.95458984375, 12, 20, 0.5625}, Star{16, 0.685, 20, 12, 0.4}}) {
        SCOPED_TRACE("type " + std::to_string(s.type));
        const auto cs = Run(s.type, 10);
        std::size_t outer = 0, inner = 0;
        for (const TDbl3D& v : Positions(*cs)) {
            const double len = Len(v);
            if (std::abs(len - Step) < 1e-12)
                ++outer;
            else if (std::abs(len - s.innerRadius * Step) < 1e-12)
                ++inner;
            else
                ADD_FAILURE() << "a point at distance " << len;
        }
        EXPECT_EQ(outer, s.outer);
        EXPECT_EQ(inner, s.inner);
        ExpectSnappedToNearest(*cs, s.r);
    }
}

TEST_F(Polyhedron, PolesSeamAndOrientation) {
    for (int type = 0; type <= 16; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const auto cs = Run(type, 10);
        for (int j = 0; j < 33; ++j) EXPECT_EQ(cs->CP[32][j], cs->CP[0][j]) << "row " << j;
        for (int i = 1; i < 33; ++i) {
            EXPECT_EQ(cs->CP[i][0], cs->CP[0][0]);
            EXPECT_EQ(cs->CP[i][32], cs->CP[0][32]);
        }
    }
    // The tetrahedron stands on a vertex at the south pole.
    auto cs = Run(0, 10);
    EXPECT_EQ(cs->CP[0][0], (TDbl3D{0, 0, -Step}));
    // Octahedron and icosahedron have vertices at both poles.
    for (int type : {1, 4}) {
        cs = Run(type, 10);
        EXPECT_NEAR(cs->CP[0][0][2], -Step, 1e-15);
        EXPECT_NEAR(cs->CP[0][32][2], Step, 1e-15);
    }
    // The cube sits square: its vertices are (+-1, +-1, +-1) / sqrt 3, here at size 5.
    cs = Run(2, 5);
    for (const TDbl3D& v : Positions(*cs))
        for (double c : v) EXPECT_NEAR(std::abs(c), 0.49609375 / std::sqrt(3.0), 1e-15);
    // The cuboctahedron has a ring of six vertices around the equator.
    cs = Run(5, 10);
    int ring = 0;
    for (const TDbl3D& v : Positions(*cs)) ring += std::abs(v[2]) < 1e-15;
    EXPECT_EQ(ring, 6);
}

// The size is not limited: 0 collapses the shape, a negative size mirrors it.
TEST_F(Polyhedron, SizeScalesWithoutLimits) {
    const auto size0 = Run(7, 0);
    EXPECT_EQ(Positions(*size0), (std::set<TDbl3D>{{0, 0, 0}}));
    const auto plus = Run(7, 10), minus = Run(7, -10), size20 = Run(7, 20);
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j)
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(minus->CP[i][j][k], -plus->CP[i][j][k]);
                EXPECT_EQ(size20->CP[i][j][k], 2 * plus->CP[i][j][k]);
            }
}

// A hand-edited type outside the list is taken as the nearest one.
TEST_F(Polyhedron, TypeOutsideTheListIsClamped) {
    const std::pair<const char*, int> cases[] = {{"Type=99\nSize=10\n", 16}, {"Type=-5\nSize=10\n", 0}};
    for (const auto& [settings, type] : cases) {
        const auto odd = RunWith(settings), clamped = Run(type, 10);
        EXPECT_EQ(std::memcmp(static_cast<const void*>(odd.get()), clamped.get(), sizeof(TCS)), 0) << settings;
    }
}

}  // namespace
}  // namespace quorin
