// The particles, springs and triangles built for simulation plug-ins on
// small grids of each stitching type: counts, the order plug-ins index by,
// the wrap at seams and poles, locks, rest lengths, and the hash index
// against a plain search through the triangle list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "TestShape.h"
#include "sim_records.h"
#include "uDbl3D.h"

namespace quorin {
namespace {

std::vector<int32_t> Ends(const TKAr& Springs) {
    std::vector<int32_t> ends;
    for (const TK& k : Springs) ends.push_back(k.i);
    return ends;
}

std::vector<int32_t> Ints(const TIntAr& A) { return {A.begin(), A.end()}; }

std::vector<int32_t> Corners(const TNAr& T) { return {T.p[0], T.p[1], T.p[2]}; }

std::vector<int32_t> Sorted(std::vector<int32_t> V) {
    std::sort(V.begin(), V.end());
    return V;
}

// The first triangle with corners a, b, c in any order, by looking at every one.
class TLinearNArIndex {
public:
    explicit TLinearNArIndex(const TPNAr& PN) {
        for (const TNAr& t : PN) FKeys.push_back(Key(t.p[0], t.p[1], t.p[2]));
    }
    int32_t Find(int32_t a, int32_t b, int32_t c) const {
        const auto key = Key(a, b, c);
        const auto at = std::find(FKeys.begin(), FKeys.end(), key);
        return at == FKeys.end() ? -1 : int32_t(at - FKeys.begin());
    }

private:
    static std::array<int32_t, 3> Key(int32_t a, int32_t b, int32_t c) {
        std::array<int32_t, 3> k{a, b, c};
        std::sort(k.begin(), k.end());
        return k;
    }
    std::vector<std::array<int32_t, 3>> FKeys;
};

// The built arrays of one shape, released however the test ends.
struct TBuilt {
    TPDAr pd;
    TPD2Ar pd2;
    TPNAr pn;
    ~TBuilt() {
        PDArFree(pd);
        PD2ArFree(pd2);
        PNArFree(pn);
    }
    void Build(const TCS& CS) {
        ASSERT_TRUE(PDArCreate(CS, pd));
        ASSERT_TRUE(PD2ArCreate(CS, pd2));
        ASSERT_TRUE(PNArCreate(CS, pn));
        ASSERT_TRUE(PDNIArCreate(CS, pd2, pn));
    }
};

class SimRecordsTest : public ::testing::Test {
protected:
    // An I x J grid whose point (i, j) sits at (i, j, i j / 8), so that every
    // point is distinct and a rest length tells which points a spring joins.
    void Shape(TScType Type, int I, int J) {
        cs->ScType = Type;
        cs->CPMaxI = I;
        cs->CPMaxJ = J;
        for (int i = 0; i < I; ++i)
            for (int j = 0; j < J; ++j) {
                cs->CP[i][j] = {double(i), double(j), i * j / 8.0};
                cs->RP[i][j] = 0;
            }
    }
    void Grid(TScType Type, int I, int J) {
        Shape(Type, I, J);
        built.Build(*cs);
    }

    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    TBuilt built;
};

TEST_F(SimRecordsTest, IndexMapsWrapAtSeamsAndPoles) {
    struct Case {
        TScType type;
        int i, j, index;
    };
    const Case cases[] = {
        {SCTYPE_PLANE, 3, 2, 13},    {SCTYPE_PLANE, -1, 0, 4},     {SCTYPE_PLANE, 5, 5, 0},
        {SCTYPE_CYLINDER, 2, 4, 18}, {SCTYPE_CYLINDER, -1, 2, 11}, {SCTYPE_CYLINDER, 4, 2, 8},
        {SCTYPE_TORUS, 3, 3, 15},    {SCTYPE_TORUS, 4, 4, 0},      {SCTYPE_TORUS, -1, -1, 15},
        {SCTYPE_SPHERE, 0, 0, 0},    {SCTYPE_SPHERE, 3, 0, 0},     {SCTYPE_SPHERE, 2, 1, 3},
        {SCTYPE_SPHERE, -1, 2, 8},   {SCTYPE_SPHERE, 4, 3, 9},     {SCTYPE_SPHERE, 2, 4, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NIJ(c.type, 5, 5, c.i, c.j), c.index) << int(c.type) << " " << c.i << "," << c.j;
    EXPECT_EQ(ParticleCount(SCTYPE_PLANE, 5, 5), 25);
    EXPECT_EQ(ParticleCount(SCTYPE_CYLINDER, 5, 5), 20);
    EXPECT_EQ(ParticleCount(SCTYPE_TORUS, 5, 5), 16);
    EXPECT_EQ(ParticleCount(SCTYPE_SPHERE, 5, 5), 14);
}

TEST_F(SimRecordsTest, PlaneParticlesSpringsAndLocks) {
    Shape(SCTYPE_PLANE, 5, 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) cs->CP[i][j][2] = 0;
    cs->RP[2][3] = 1;
    cs->CP[1][0] = cs->CP[0][0];  // two points at one place
    built.Build(*cs);

    ASSERT_EQ(built.pd.Length(), 25);
    EXPECT_EQ(Ends(built.pd[0].KAr), (std::vector<int32_t>{1, 5, 6}));  // right, down, down-right
    EXPECT_EQ(Ends(built.pd[12].KAr), (std::vector<int32_t>{6, 7, 8, 11, 13, 16, 17, 18}));
    EXPECT_EQ(Ends(built.pd[2].KAr), (std::vector<int32_t>{1, 3, 6, 7, 8}));
    EXPECT_EQ(Ends(built.pd[24].KAr), (std::vector<int32_t>{18, 19, 23}));
    int corners = 0, edges = 0, inner = 0;
    for (const TPD& p : built.pd) {
        EXPECT_EQ(p.C, p.KAr.Length());
        corners += p.C == 3, edges += p.C == 5, inner += p.C == 8;
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(inner, 9);
    EXPECT_EQ(double(built.pd[0].KAr[0].L), 0.0);  // to the point at the same place
    EXPECT_DOUBLE_EQ(double(built.pd[12].KAr[0].L), std::sqrt(2.0));
    EXPECT_EQ(built.pd[17].R, 1);
    EXPECT_EQ(built.pd[16].R, 0);
    EXPECT_EQ(TDbl3D(built.pd[13].KP0), (TDbl3D{3, 2, 0}));
    for (const TPD& p : built.pd) {
        EXPECT_EQ(TDbl3D(p.KP5), Dbl3DZero);
        EXPECT_EQ(TDbl3D(p.KV0), Dbl3DZero);
        EXPECT_EQ(TDbl3D(p.KV5), Dbl3DZero);
    }

    // The particles of the triangle records are the same.
    ASSERT_EQ(built.pd2.Length(), 25);
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(TDbl3D(built.pd2[k].KP0), TDbl3D(built.pd[k].KP0));
        EXPECT_EQ(built.pd2[k].R, built.pd[k].R);
        EXPECT_EQ(Ends(built.pd2[k].KAr), Ends(built.pd[k].KAr));
    }
}

TEST_F(SimRecordsTest, PlaneTrianglesAndTheTrianglesAroundEachParticle) {
    Grid(SCTYPE_PLANE, 5, 5);
    ASSERT_EQ(built.pn.Length(), 64);
    // Quad (0, 0): A, B along one diagonal, C, D along the other.
    EXPECT_EQ(Corners(built.pn[0]), (std::vector<int32_t>{0, 5, 6}));
    EXPECT_EQ(Corners(built.pn[1]), (std::vector<int32_t>{0, 6, 1}));
    EXPECT_EQ(Corners(built.pn[2]), (std::vector<int32_t>{1, 0, 5}));
    EXPECT_EQ(Corners(built.pn[3]), (std::vector<int32_t>{1, 5, 6}));
    EXPECT_EQ(Corners(built.pn[4 * 5]), (std::vector<int32_t>{6, 11, 12}));  // quad (1, 1), rows outer
    for (const TNAr& t : built.pn) EXPECT_EQ(t.n[0] == 0 && t.n[1] == 0 && t.n[2] == 0, true);

    EXPECT_EQ(Ints(built.pd2[0].NIAr), (std::vector<int32_t>{1, 0}));  // (right, down-right), (down-right, down)
    // Inner particle 12 at (2, 2): the ring from (up, up-right) clockwise.
    const int32_t a = 12;
    const std::vector<std::vector<int32_t>> ring = {{7, 8},   {8, 13},  {13, 18}, {18, 17},
                                                    {17, 16}, {16, 11}, {11, 6},  {6, 7}};
    ASSERT_EQ(built.pd2[a].NIAr.Length(), 8);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(Sorted(Corners(built.pn[built.pd2[a].NIAr[n]])), Sorted({a, ring[n][0], ring[n][1]})) << n;
    // Last row without corners: (left, up-left), (up-left, up), (up, up-right), (up-right, right).
    const int32_t b = 22;
    const std::vector<std::vector<int32_t>> last = {{21, 16}, {16, 17}, {17, 18}, {18, 23}};
    ASSERT_EQ(built.pd2[b].NIAr.Length(), 4);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Sorted(Corners(built.pn[built.pd2[b].NIAr[n]])), Sorted({b, last[n][0], last[n][1]})) << n;
    // Sizes by place: corners 2, edges 4, inner 8; never missing in a plane.
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            const TIntAr& ni = built.pd2[i + 5 * j].NIAr;
            const bool rim = i == 0 || i == 4 || j == 0 || j == 4;
            EXPECT_EQ(ni.Length(), (i == 0 || i == 4) && (j == 0 || j == 4) ? 2 : rim ? 4 : 8) << i << "," << j;
            for (int32_t t : ni) EXPECT_GE(t, 0);
        }
}

TEST_F(SimRecordsTest, CylinderWrapsItsColumns) {
    Grid(SCTYPE_CYLINDER, 5, 5);
    ASSERT_EQ(built.pd.Length(), 20);
    EXPECT_EQ(Ends(built.pd[0].KAr), (std::vector<int32_t>{3, 1, 7, 4, 5}));             // left wraps to column 3
    EXPECT_EQ(Ends(built.pd[7].KAr), (std::vector<int32_t>{2, 3, 0, 6, 4, 10, 11, 8}));  // right wraps to column 0
    EXPECT_EQ(Ends(built.pd[19].KAr), (std::vector<int32_t>{14, 15, 12, 18, 16}));
    // The spring across the seam has the length between the two particles.
    EXPECT_DOUBLE_EQ(double(built.pd[0].KAr[0].L), 3.0);

    ASSERT_EQ(built.pn.Length(), 64);
    EXPECT_EQ(Corners(built.pn[3 * 4]), (std::vector<int32_t>{3, 7, 4}));  // quad (3, 0) closes on column 0
    for (int k = 0; k < 20; ++k) {
        const TIntAr& ni = built.pd2[k].NIAr;
        EXPECT_EQ(ni.Length(), k < 4 || k >= 16 ? 4 : 8) << k;
        for (int32_t t : ni) EXPECT_GE(t, 0) << k;
    }
    // First row: (right, down-right), (down-right, down), (down, down-left), (down-left, left).
    const std::vector<std::vector<int32_t>> first = {{1, 5}, {5, 4}, {4, 7}, {7, 3}};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(Sorted(Corners(built.pn[built.pd2[0].NIAr[n]])), Sorted({0, first[n][0], first[n][1]})) << n;
}

TEST_F(SimRecordsTest, TorusWrapsBothWays) {
    Grid(SCTYPE_TORUS, 5, 5);
    ASSERT_EQ(built.pd.Length(), 16);
    for (const TPD& p : built.pd) EXPECT_EQ(p.C, 8);
    EXPECT_EQ(Ends(built.pd[0].KAr), (std::vector<int32_t>{15, 12, 13, 3, 1, 7, 4, 5}));
    EXPECT_EQ(built.pn.Length(), 64);
    for (const TPD2& p : built.pd2) {
        ASSERT_EQ(p.NIAr.Length(), 8);
        for (int32_t t : p.NIAr) EXPECT_TRUE(t >= 0 && t < 64);
    }
}

TEST_F(SimRecordsTest, SphereHasOneParticlePerPole) {
    Grid(SCTYPE_SPHERE, 5, 5);
    cs->RP[0][0] = 1;
    cs->CP[0][4] = {0, 9, 0};
    built.Build(*cs);
    ASSERT_EQ(built.pd.Length(), 14);
    EXPECT_EQ(Ends(built.pd[0].KAr), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(built.pd[0].R, 1);
    EXPECT_EQ(Ends(built.pd[1].KAr), (std::vector<int32_t>{0, 4, 2, 8, 5, 6}));  // pole, left, right, below
    EXPECT_EQ(Ends(built.pd[6].KAr), (std::vector<int32_t>{1, 2, 3, 5, 7, 9, 10, 11}));
    EXPECT_EQ(Ends(built.pd[9].KAr), (std::vector<int32_t>{8, 5, 6, 12, 10, 13}));  // above, left, right, pole
    EXPECT_EQ(Ends(built.pd[13].KAr), (std::vector<int32_t>{9, 10, 11, 12}));
    EXPECT_EQ(TDbl3D(built.pd[13].KP0), (TDbl3D{0, 9, 0}));  // the south pole is point (0, J - 1)
    EXPECT_DOUBLE_EQ(double(built.pd[13].KAr[0].L), std::hypot(0.0, 6.0, 0.0));

    ASSERT_EQ(built.pn.Length(), 40);
    EXPECT_EQ(Corners(built.pn[0]), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Corners(built.pn[3]), (std::vector<int32_t>{0, 4, 1}));
    EXPECT_EQ(Corners(built.pn[4]), (std::vector<int32_t>{1, 5, 6}));  // the first quad of row 1
    EXPECT_EQ(Corners(built.pn[36]), (std::vector<int32_t>{9, 13, 10}));
    EXPECT_EQ(Corners(built.pn[39]), (std::vector<int32_t>{12, 13, 9}));

    EXPECT_EQ(Ints(built.pd2[0].NIAr), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Ints(built.pd2[13].NIAr), (std::vector<int32_t>{36, 37, 38, 39}));
    // Row 1: (pole, right), (right, down-right), (down-right, down), (down, down-left), (down-left, left), (left,
    // pole).
    const std::vector<std::vector<int32_t>> first = {{0, 2}, {2, 6}, {6, 5}, {5, 8}, {8, 4}, {4, 0}};
    ASSERT_EQ(built.pd2[1].NIAr.Length(), 6);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Sorted(Corners(built.pn[built.pd2[1].NIAr[n]])), Sorted({1, first[n][0], first[n][1]})) << n;
    // Row J - 2: (pole, left), (left, up-left), (up-left, up), (up, up-right), (up-right, right), (right, pole).
    const std::vector<std::vector<int32_t>> last = {{13, 12}, {12, 8}, {8, 5}, {5, 6}, {6, 10}, {10, 13}};
    ASSERT_EQ(built.pd2[9].NIAr.Length(), 6);
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Sorted(Corners(built.pn[built.pd2[9].NIAr[n]])), Sorted({9, last[n][0], last[n][1]})) << n;
    for (const TPD2& p : built.pd2)
        for (int32_t t : p.NIAr) EXPECT_GE(t, 0);
}

// The hash index answers what a search through the list answers, for every
// question on small grids of each type, duplicates and misses included.
TEST_F(SimRecordsTest, HashIndexAgreesWithLinearSearch) {
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER}) {
        SCOPED_TRACE(int(type));
        TBuilt local;
        Shape(type, 6, 5);
        ASSERT_TRUE(PNArCreate(*cs, local.pn));
        const TNArIndex index(local.pn);
        const TLinearNArIndex linear(local.pn);
        const int32_t n = ParticleCount(type, 6, 5);
        int found = 0;
        for (int32_t a = -1; a <= n; ++a)
            for (int32_t b = -1; b <= n; ++b)
                for (int32_t c = -1; c <= n; ++c) {
                    const int32_t want = linear.Find(a, b, c);
                    ASSERT_EQ(NArIndex(index, a, b, c), want) << a << "," << b << "," << c;
                    found += want >= 0;
                }
        EXPECT_GT(found, 0);
    }
    // A list with the same corners twice: the first one is found.
    TPNAr pn;
    DynArraySetLength(pn, 4);
    const int32_t corners[4][3] = {{1, 2, 3}, {4, 5, 6}, {6, 4, 5}, {3, 1, 2}};
    for (int t = 0; t < 4; ++t) std::copy(corners[t], corners[t] + 3, pn[t].p);
    const TNArIndex index(pn);
    EXPECT_EQ(NArIndex(index, 5, 6, 4), 1);
    EXPECT_EQ(NArIndex(index, 2, 3, 1), 0);
    EXPECT_EQ(NArIndex(index, 1, 2, 4), -1);
    PNArFree(pn);
    const TPNAr none;
    EXPECT_EQ(NArIndex(TNArIndex(none), 0, 1, 2), -1);
}

// Grids whose rings would meet themselves are refused with the reason, and
// whatever the arrays held is released.
TEST_F(SimRecordsTest, DegenerateGridsAreRefused) {
    struct Case {
        TScType type;
        int I, J;
        const char* why;
    };
    const Case refused[] = {
        {SCTYPE_SPHERE, 33, 3, "on a sphere, at least 4 rows; this sphere has 33 x 3 points"},
        {SCTYPE_PLANE, 2, 17, "at least 3 columns"},
        {SCTYPE_CYLINDER, 2, 9, "this cylinder has 2 x 9 points"},
        {SCTYPE_TORUS, 9, 2, "on a torus, at least 3 rows"},
    };
    TBuilt arrays;
    Shape(SCTYPE_PLANE, 4, 4);
    arrays.Build(*cs);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        Shape(c.type, c.I, c.J);
        EXPECT_NE(SimulationGridFault(*cs).find(c.why), std::string::npos) << SimulationGridFault(*cs);
        EXPECT_FALSE(PDArCreate(*cs, arrays.pd));
        EXPECT_FALSE(PD2ArCreate(*cs, arrays.pd2));
        EXPECT_FALSE(PNArCreate(*cs, arrays.pn));
        EXPECT_EQ(arrays.pd.Length() + arrays.pd2.Length() + arrays.pn.Length(), 0);
    }
    for (const Case& c : {Case{SCTYPE_SPHERE, 3, 4, ""}, Case{SCTYPE_TORUS, 3, 3, ""}, Case{SCTYPE_PLANE, 3, 2, ""},
                          Case{SCTYPE_CYLINDER, 3, 2, ""}}) {
        Shape(c.type, c.I, c.J);
        EXPECT_EQ(SimulationGridFault(*cs), "") << int(c.type);
        TBuilt smallest;
        smallest.Build(*cs);
    }
    // Arrays that do not belong to the grid get no triangles around them.
    TBuilt other;
    Shape(SCTYPE_PLANE, 4, 4);
    other.Build(*cs);
    Shape(SCTYPE_PLANE, 5, 5);
    EXPECT_FALSE(PDNIArCreate(*cs, other.pd2, other.pn));
}

}  // namespace
}  // namespace quorin
