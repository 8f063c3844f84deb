#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "ExpectNear.h"
#include "TestPrims.h"
#include "TestShape.h"
#include "grid.h"
#include "objects_prims.h"

namespace quorin {
namespace {

using test::ExpectNear3;
using test::Prim;
using enum test::TPrimShape;

// A sized grid inside a record of garbage: points beyond the used grid keep
// the garbage, so a test sees any write outside it.
std::unique_ptr<TCS> SizedGrid(int Columns, int Rows, int Cylinder = 1) {
    auto cs = test::NewGarbageCS();
    CSInitGrid(*cs, Cylinder == 1 ? SCTYPE_CYLINDER : SCTYPE_PLANE, Columns, Rows);
    return cs;
}

TEST(ObjectsPrims, RowBudgetOfEveryShape) {
    struct Case {
        const char* what;
        TPrim prim;
        int D, cylinder, columns, top;
        int rows;  // rows the solid takes
    };
    const Case cases[] = {
        {"box", Prim(Box), 1, 1, 33, 256, 4},
        {"box D4", Prim(Box), 4, 1, 33, 256, 13},
        {"box D4 on 5 columns", Prim(Box), 4, 1, 5, 256, 4},
        {"hollow box at the first row", Prim(Box, 0, 1, 0.5f), 2, 1, 33, 256, 13},
        {"hollow box further down", Prim(Box, 0, 1, 0.5f), 2, 1, 33, 200, 15},
        {"cut box over two corners", Prim(Box, 0, 0.5f), 1, 0, 33, 256, 6},
        {"cut box starting on a corner", Prim(Box, 0.125f, 0.5f), 1, 0, 33, 256, 5},
        {"cut box over four corners", Prim(Box, 0.1f, 0.9f, 0.3f), 1, 1, 33, 256, 8},
        {"prism D4 on 9 columns", Prim(Prism), 4, 1, 9, 256, 7},
        {"prism D4", Prim(Prism), 4, 1, 33, 256, 13},
        {"hollow prism at the first row", Prim(Prism, 0, 1, 0.2f), 1, 1, 33, 256, 5},
        {"hollow prism further down", Prim(Prism, 0, 1, 0.2f), 1, 1, 33, 100, 6},
        {"cut prism", Prim(Prism, 0, 0.5f), 1, 1, 33, 256, 5},
        {"cylinder", Prim(Cylinder), 2, 0, 33, 256, 7},
        // 4 * (0.75 - 0.125) = 2.5 rounds to 2, times d' = 2.
        {"cut cylinder, plane", Prim(Cylinder, 0.125f, 0.75f), 1, 0, 33, 256, 8},
        {"cut cylinder", Prim(Cylinder, 0.125f, 0.75f), 1, 1, 33, 256, 8},
        {"cut cylinder D4", Prim(Cylinder, 0.125f, 0.75f), 4, 1, 33, 256, 21},
        {"hollow cylinder", Prim(Cylinder, 0, 1, 0.5f), 1, 1, 33, 256, 12},
        {"sphere", Prim(Sphere), 1, 1, 33, 256, 9},
        {"sphere D4", Prim(Sphere), 4, 0, 33, 256, 17},
        {"half sphere, plane", Prim(Sphere, 0.25f, 0.75f), 2, 0, 33, 256, 7},
        {"more than half a sphere, plane", Prim(Sphere, 0.2f, 0.75f), 2, 0, 33, 256, 13},
        {"hollow sphere", Prim(Sphere, 0, 1, 0.5f), 1, 1, 33, 256, 11},
        {"half torus", Prim(Torus, 0.25f, 0.75f), 1, 1, 33, 256, 4},
        {"more than half a torus", Prim(Torus, 0.2f, 0.75f), 1, 1, 33, 256, 11},
        {"torus", Prim(Torus), 2, 0, 33, 256, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cs = SizedGrid(c.columns, 257, c.cylinder);
        const TBuildFlags flags{false, c.cylinder};
        EXPECT_EQ(MakeShape(*cs, c.D, c.top, c.prim, flags), c.top - c.rows);
        // Stepped bands take the same rows.
        EXPECT_EQ(MakeShape(*cs, c.D, c.top, c.prim, {true, c.cylinder}), c.top - c.rows);
    }
}

TEST(ObjectsPrims, SelectorsPickTheVariantByCutHollowAndStitching) {
    using TMake = int (*)(TCS&, int, int, const TPrim&, const TBuildFlags&);
    struct Case {
        TMake selector;
        TPrim prim;
        int cylinder;
        TMake variant;
    };
    const Case cases[] = {
        {MakeShapeBox, Prim(Box), 1, MakeShapeBox0},
        {MakeShapeBox, Prim(Box, 0, 1, 0.5f), 0, MakeShapeBox1},
        {MakeShapeBox, Prim(Box, 0.1f, 1), 0, MakeShapeBox2},
        {MakeShapeBox, Prim(Box, 0, 0.9f, 0.5f), 1, MakeShapeBox2},
        {MakeShapePrism, Prim(Prism), 0, MakeShapePrism0},
        {MakeShapePrism, Prim(Prism, 0, 1, 0.5f), 1, MakeShapePrism1},
        {MakeShapePrism, Prim(Prism, 0, 0.5f), 0, MakeShapePrism2},
        {MakeShapeCylinder, Prim(Cylinder), 0, MakeShapeCylinder0},
        {MakeShapeCylinder, Prim(Cylinder, 0, 1, 0.5f), 0, MakeShapeCylinder2},
        {MakeShapeCylinder, Prim(Cylinder, 0, 0.5f), 1, MakeShapeCylinder2},
        {MakeShapeCylinder, Prim(Cylinder, 0, 0.5f), 0, MakeShapeCylinder1},
        {MakeShapeCylinder, Prim(Cylinder, 0, 0.5f, 0.5f), 0, MakeShapeCylinder2},
        {MakeShapeSphere, Prim(Sphere), 1, MakeShapeSphere0},
        {MakeShapeSphere, Prim(Sphere, 0, 1, 0.5f), 0, MakeShapeSphere2},
        {MakeShapeSphere, Prim(Sphere, 0, 0.5f), 1, MakeShapeSphere2},
        {MakeShapeSphere, Prim(Sphere, 0, 0.5f), 0, MakeShapeSphere1},
        {MakeShapeSphere, Prim(Sphere, 0, 0.5f, 0.5f), 0, MakeShapeSphere2},
    };
    auto a = test::NewGarbageCS(), b = test::NewGarbageCS();
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const Case& c = cases[k];
        for (TCS* cs : {a.get(), b.get()}) CSInitGrid(*cs, c.cylinder == 1 ? SCTYPE_CYLINDER : SCTYPE_PLANE, 33, 65);
        const TBuildFlags flags{false, c.cylinder};
        EXPECT_EQ(c.selector(*a, 2, 64, c.prim, flags), c.variant(*b, 2, 64, c.prim, flags));
        EXPECT_EQ(std::memcmp(&a->CP, &b->CP, sizeof(TACP256)), 0);
    }
}

// The solid box on 9 columns at D = 2: a pole, the top face ring, the bottom
// ring and the lower pole, smooth or stepped.
TEST(ObjectsPrims, BoxPointsSmoothAndCrystallized) {
    const TDbl3D top{0, 0, 1};
    const double c[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const auto corner = [&](int k, double z) { return TDbl3D{c[k % 4][0], c[k % 4][1], z}; };

    auto smooth = SizedGrid(9, 33);
    ASSERT_EQ(MakeShapeBox0(*smooth, 2, 32, DefaultPrim, {false, 1}), 25);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(smooth->CP[i][32], top) << i;
    ExpectNear3(smooth->CP[1][31], {0, 0.5, 1});  // halfway to the middle of the first edge
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(smooth->CP[2 * k][30], corner(k, 1)) << k;
        EXPECT_EQ(smooth->CP[2 * k][28], corner(k, -1)) << k;
    }
    ExpectNear3(smooth->CP[3][30], {-1, 0, 1});
    ExpectNear3(smooth->CP[3][29], {-1, 0, 0});
    for (int i = 0; i < 9; ++i) EXPECT_EQ(smooth->CP[i][26], (TDbl3D{0, 0, -1})) << i;

    // Stepped: each band's rows repeat its first row, and each segment's
    // columns repeat its first column.
    auto stepped = SizedGrid(9, 33);
    ASSERT_EQ(MakeShapeBox0(*stepped, 2, 32, DefaultPrim, {true, 1}), 25);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(stepped->CP[i][31], top) << i;
        const int k = i == 8 ? 4 : i / 2;
        EXPECT_EQ(stepped->CP[i][30], corner(k, 1)) << i;
        EXPECT_EQ(stepped->CP[i][29], corner(k, 1)) << i;
        EXPECT_EQ(stepped->CP[i][28], corner(k, -1)) << i;
        EXPECT_EQ(stepped->CP[i][27], corner(k, -1)) << i;
    }
}

TEST(ObjectsPrims, SphereRowsAndSweptRowsAreNeverStepped) {
    const TPrim prims[] = {Prim(Sphere), Prim(Torus, 0, 1, 0.3f), Prim(Sphere, 0.1f, 0.8f, 0.4f)};
    for (const TPrim& p : prims) {
        SCOPED_TRACE(p.Shape);
        auto smooth = SizedGrid(33, 65), stepped = SizedGrid(33, 65);
        const int r = MakeShape(*smooth, 2, 64, p, {false, 1});
        ASSERT_EQ(MakeShape(*stepped, 2, 64, p, {true, 1}), r);
        // The sphere is one band of rows; the others have caps of D = 2 rows
        // around the sweep, and only those may differ.
        const bool capped = p.Shape == Torus || p.Hollow != 0;
        const int first = capped ? 62 : 64, last = capped ? r + 3 : r + 1;
        for (int j = first; j >= last; --j)
            for (int i = 0; i < 33; ++i) EXPECT_EQ(smooth->CP[i][j], stepped->CP[i][j]) << i << "," << j;
        if (capped) {
            EXPECT_NE(smooth->CP[0][63], stepped->CP[0][63]);
        }
    }
}

TEST(ObjectsPrims, SolidSpherePoints) {
    auto cs = SizedGrid(17, 65, 0);
    // Plane stitching: e = R = 8 columns around, the rest padded.
    ASSERT_EQ(MakeShapeSphere0(*cs, 1, 64, DefaultPrim, {false, 0}), 55);
    for (int i = 0; i < 17; ++i) ExpectNear3(cs->CP[i][64], {0, 0, 1});
    for (int l = 0; l <= 8; ++l) {
        const double a = 2 * std::numbers::pi * l / 8;
        ExpectNear3(cs->CP[l][60], {std::cos(a), std::sin(a), 0});
    }
    for (int i = 9; i < 17; ++i) EXPECT_EQ(cs->CP[i][60], cs->CP[8][60]);
    ExpectNear3(cs->CP[3][56], {0, 0, -1});
}

TEST(ObjectsPrims, CutStartAndEndPoints) {
    // The solid wedge's outer top point of the first loop lies on column 3d of
    // the opening band's last row; that of the last loop likewise above the
    // closing band.
    struct Case {
        const char* what;
        TPrim prim;
        TDbl3D start, end;
    };
    const double k = 1 / std::sqrt(3.0);
    const Case cases[] = {
        {"box from a quarter turn", Prim(Box, 0.25f, 0.5f), {0, 1, 1}, {-1, 0, 1}},
        {"box from an eighth turn",
         Prim(Box, 0.125f, 0.3f),
         {std::cos(std::numbers::pi / 4), 1, 1},
         {std::cos(0.6 * std::numbers::pi), 1, 1}},
        {"prism", Prim(Prism, 0.25f, 1), {0, k, 1}, {1, 0, 1}},
        {"prism through the back side", Prim(Prism, 0.5f, 0.75f), {-0.5, 0, 1}, {0, -k, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cs = SizedGrid(5, 65);
        const int r = MakeShape(*cs, 1, 64, c.prim, {false, 1});
        ASSERT_GT(r, 0);
        ExpectNear3(cs->CP[3][63], c.start, 1e-6);
        ExpectNear3(cs->CP[3][r + 2], c.end, 1e-6);
        // Without a hollow the inner points lie on the axis.
        ExpectNear3(cs->CP[0][63], {0, 0, 1});
        ExpectNear3(cs->CP[1][63], {0, 0, -1});
    }
    // Starting exactly on the eighth, the corner (1, 1) is never reached.
    auto cs = SizedGrid(5, 65);
    const int r = MakeShape(*cs, 1, 64, Prim(Box, 0.125f, 0.3f), {false, 1});
    EXPECT_EQ(r, 64 - 4);
    for (int j = 64; j > r; --j)
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(cs->CP[i][j][0] == 1 && cs->CP[i][j][1] == 1) << i << "," << j;
}

TEST(ObjectsPrims, HollowBoxOpensWithAPoleBandOnlyBelowTheFirstRow) {
    const TPrim p = Prim(Box, 0, 1, 0.5f);
    const TDbl3D pole{0.5, 0.5, 1};  // the inner top point of the first wall loop
    auto first = SizedGrid(5, 65);
    ASSERT_EQ(MakeShape(*first, 1, 64, p, {false, 1}), 64 - 7);
    // The first row holds the first wall loop, the second repeats it.
    EXPECT_EQ(first->CP[2][64], (TDbl3D{1, 1, -1}));
    EXPECT_EQ(first->CP[2][63], (TDbl3D{1, 1, -1}));
    EXPECT_EQ(first->CP[2][62], (TDbl3D{-1, 1, -1}));
    auto later = SizedGrid(5, 65);
    ASSERT_EQ(MakeShape(*later, 1, 50, p, {false, 1}), 50 - 8);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(later->CP[i][50], pole) << i;
    EXPECT_EQ(later->CP[2][49], (TDbl3D{1, 1, -1}));
    // Both close on the pole.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(later->CP[i][43], pole) << i;
}

TEST(ObjectsPrims, DeformersOnSinglePoints) {
    struct Case {
        const char* what;
        void (*deform)(TCS&, int, int, double, double);
        double a, b;
        TDbl3D in, out;
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {"taper collapses the top", MakeTaper, 1, 0.5, {0.5, 0.5, 1}, {0, 0.25, 1}},
        {"taper leaves the bottom", MakeTaper, 1, 1, {0.5, -0.5, -1}, {0.5, -0.5, -1}},
        {"taper halfway", MakeTaper, 1, 0, {0.5, 0.5, 0}, {0.25, 0.5, 0}},
        {"shear moves the top", MakeShear, 1, 0, {0, 0.4, 1}, {0.5, 0.4, 1}},
        {"shear moves the bottom back", MakeShear, 1, -1, {0, 0, -1}, {-0.5, 0.5, -1}},
        {"twist turns the top", MakeTwist, 0.25, 0, {1, 0, 1}, {0, 1, 1}},
        {"twist turns the bottom", MakeTwist, 0, 0.5, {1, 0, -1}, {-1, 0, -1}},
        {"twist halfway", MakeTwist, 0.25, 0, {1, 0, 0}, {h, h, 0}},
    };
    auto cs = SizedGrid(5, 9);
    const auto old = std::make_unique<TCS>(*cs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 5; ++i) cs->CP[i][4] = c.in;
        c.deform(*cs, 4, 3, c.a, c.b);
        for (int i = 0; i < 5; ++i) ExpectNear3(cs->CP[i][4], c.out);
        // Only the rows Row0 .. RowEnd + 1 change.
        for (int j : {3, 5}) EXPECT_EQ(std::memcmp(&cs->CP[0][j], &old->CP[0][j], sizeof(TDbl3D)), 0);
    }
}

TEST(ObjectsPrims, MakeShapeDeformsOnlyTheSolidsRows) {
    TPrim p = Prim(Box);
    p.TaperX = 1;
    p.ShearY = 1;
    p.TwistE = 0.25f;
    auto cs = SizedGrid(5, 33);
    auto old = std::make_unique<TCS>(*cs);
    ASSERT_EQ(MakeShape(*cs, 1, 20, p, {false, 1}), 16);
    // The top corner: taper x to 0, shear y by +1 and halve, no twist at the top.
    ExpectNear3(cs->CP[0][19], {0, 1, 1});
    // The bottom corner: no taper, y sheared to 0, then a quarter turn.
    ExpectNear3(cs->CP[0][18], {0, 1, -1});
    for (int j : {21, 16})
        for (int i = 0; i < 5; ++i) EXPECT_EQ(cs->CP[i][j], old->CP[i][j]);
}

TEST(ObjectsPrims, TorusRowsAndColumnPadding) {
    const TPrim p = Prim(Torus, 0, 1, 0.5f);
    const double h = 0.25;  // 0.5 - 0.5 H
    auto cs = SizedGrid(33, 33, 0);
    // Plane stitching: 8 columns around; caps of 1 row and a sweep of R = 8.
    ASSERT_EQ(MakeShapeTorus(*cs, 1, 32, p, {false, 0}), 32 - 11);
    for (int j = 32; j >= 22; --j)
        for (int i = 9; i < 33; ++i) EXPECT_EQ(cs->CP[i][j], cs->CP[8][j]) << i << "," << j;
    for (int i = 0; i < 9; ++i) ExpectNear3(cs->CP[i][32], {0, 1 - h, 0});
    // Column 2 is a quarter round the section; row 31 is the sweep's first row
    // and row 27 its half turn.
    ExpectNear3(cs->CP[2][31], {1, 1 - h, 0});
    ExpectNear3(cs->CP[2][27], {1, -(1 - h), 0});
    ExpectNear3(cs->CP[0][27], {0, -(1 - 2 * h), 0});
    EXPECT_EQ(cs->CP[8][29], cs->CP[0][29]);

    // Cylinder stitching goes round on every column.
    auto cyl = SizedGrid(33, 33, 1);
    ASSERT_EQ(MakeShapeTorus(*cyl, 1, 32, p, {false, 1}), 32 - 11);
    ExpectNear3(cyl->CP[8][31], {1, 1 - h, 0});
    ExpectNear3(cyl->CP[16][31], {0, 1, 0});
    ExpectNear3(cyl->CP[0][31], {0, 1 - 2 * h, 0});
}

TEST(ObjectsPrims, NarrowGrids) {
    // Five columns: patch width 1; the box uses every column, the solid prism
    // four and pads the fifth.
    auto box = SizedGrid(5, 17);
    ASSERT_EQ(MakeShape(*box, 4, 16, Prim(Box), {false, 1}), 12);
    EXPECT_EQ(box->CP[4][15], (TDbl3D{1, 1, 1}));
    EXPECT_EQ(box->CP[3][15], (TDbl3D{1, -1, 1}));

    auto prism = SizedGrid(5, 17);
    ASSERT_EQ(MakeShape(*prism, 4, 16, Prim(Prism), {false, 1}), 12);
    EXPECT_EQ(prism->CP[3][15], (TDbl3D{1, 0, 1}));
    for (int j = 16; j >= 13; --j) EXPECT_EQ(prism->CP[4][j], prism->CP[3][j]) << j;

    // Nine columns: the prism's patch is at most 2 wide, columns 7 and 8 padded.
    auto nine = SizedGrid(9, 17);
    ASSERT_EQ(MakeShape(*nine, 4, 16, Prim(Prism), {false, 1}), 16 - 7);
    EXPECT_EQ(nine->CP[6][14], (TDbl3D{1, 0, 1}));
    ExpectNear3(nine->CP[2][14], {std::cos(2 * std::numbers::pi / 3), std::sin(2 * std::numbers::pi / 3), 1});
    for (int j = 16; j >= 10; --j)
        for (int i : {7, 8}) EXPECT_EQ(nine->CP[i][j], nine->CP[6][j]) << i << "," << j;
}

TEST(ObjectsPrims, SolidsStayInTheirBoxAndInsideTheUsedGrid) {
    const TPrim prims[] = {Prim(Box),      Prim(Box, 0, 1, 0.5f),    Prim(Box, 0.3f, 0.9f),
                           Prim(Prism),    Prim(Prism, 0, 1, 0.5f),  Prim(Prism, 0.1f, 0.7f, 0.2f),
                           Prim(Cylinder), Prim(Cylinder, 0, 0.6f),  Prim(Cylinder, 0.2f, 1, 0.7f),
                           Prim(Sphere),   Prim(Sphere, 0.2f, 0.9f), Prim(Sphere, 0, 1, 0.8f),
                           Prim(Torus),    Prim(Torus, 0.3f, 0.4f)};
    // Twelve columns are no builder size: patches of 3 reach column 12.
    for (int cylinder : {0, 1})
        for (int columns : {5, 9, 12})
            for (int rows : {4, 60}) {
                auto cs = SizedGrid(columns, rows, cylinder);
                const auto fresh = std::make_unique<TCS>(*cs);
                for (const TPrim& p : prims) {
                    SCOPED_TRACE(testing::Message() << p.Shape << " on " << columns << "x" << rows << ", " << cylinder);
                    const int r = MakeShape(*cs, 4, rows - 1, p, {cylinder == 0, cylinder});
                    // Four rows hold no solid at D = 4: each runs down to row 0.
                    if (rows == 4) {
                        EXPECT_EQ(r, -1);
                    }
                    // A column holds its rows contiguously: compare what lies beyond the used grid at once.
                    for (int i = 0; i < CPGridMax; ++i) {
                        const int from = i < columns ? rows : 0;
                        const size_t bytes = sizeof(TDbl3D) * (CPGridMax - from);
                        ASSERT_EQ(std::memcmp(&cs->CP[i][from], &fresh->CP[i][from], bytes), 0) << "column " << i;
                    }
                    for (int i = 0; i < columns; ++i)
                        for (int j = 0; j < rows; ++j)
                            for (double v : cs->CP[i][j]) ASSERT_LE(std::fabs(v), 1 + 1e-12) << i << "," << j;
                }
            }
}

TEST(ObjectsPrims, AnUnknownShapeOrANegativeTopWritesNothing) {
    auto cs = SizedGrid(9, 33);
    const auto old = std::make_unique<TCS>(*cs);
    for (int shape : {-1, 5, 100}) {
        EXPECT_EQ(MakeShape(*cs, 1, 32, Prim(shape), {false, 1}), 32);
        EXPECT_EQ(MakeShape(*cs, 1, 10, Prim(shape), {false, 1}), 10);
    }
    EXPECT_EQ(MakeShape(*cs, 1, -1, Prim(Box), {false, 1}), -1);
    EXPECT_EQ(std::memcmp(cs.get(), old.get(), sizeof(TCS)), 0);
}

TEST(ObjectsPrims, LinerAndCurvesWriteTheirBlocks) {
    EXPECT_DOUBLE_EQ(_Liner(1, 4, 0, 8), 2);
    EXPECT_DOUBLE_EQ(_Liner(0, 0, 3, 8), 3);  // a span of no width is its start

    auto cs = SizedGrid(5, 5);
    const TDbl3D a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0}, d{2, 2, 2};
    Liner(*cs, a, b, c, d, 2, 1, 4, false);
    ExpectNear3(cs->CP[2][3], {1, 1, 0.5});
    ExpectNear3(cs->CP[3][2], d);
    // Row 0 is the last one written; row -1 writes nothing.
    auto low = SizedGrid(5, 5);
    const auto old = std::make_unique<TCS>(*low);
    Liner(*low, a, b, c, d, 2, 0, -1, true);
    CurveH(*low, std::vector<TDbl3D>(3, a), std::vector<TDbl3D>(3, d), 2, 0, -1, false);
    EXPECT_EQ(std::memcmp(low.get(), old.get(), sizeof(TCS)), 0);
    Liner(*low, a, b, c, d, 2, 0, 1, true);
    EXPECT_EQ(low->CP[0][1], a);
    EXPECT_EQ(low->CP[2][1], b);
    EXPECT_EQ(low->CP[1][0], a);  // the stepped block's second row is still its first

    // Strips run along rows: stepped, the last column alone holds Right.
    auto strip = SizedGrid(5, 5);
    const std::vector<TDbl3D> left{a, c}, right{b, d};
    CurveV(*strip, left, right, 2, 0, 4, true);
    EXPECT_EQ(strip->CP[1][4], a);
    EXPECT_EQ(strip->CP[2][4], b);
    EXPECT_EQ(strip->CP[1][3], c);
    CurveV(*strip, left, right, 2, 0, 4, false);
    ExpectNear3(strip->CP[1][3], {1, 2, 1});

    // Padding copies a column rightwards, and nothing from the last column.
    Bari(*strip, 1, 2, 4);
    EXPECT_EQ(strip->CP[4][3], strip->CP[2][3]);
    EXPECT_EQ(strip->CP[3][4], strip->CP[2][4]);
    const TDbl3D keep = strip->CP[4][2];
    Bari(*strip, 4, 4, 4);
    EXPECT_EQ(strip->CP[4][2], keep);

    ExpectNear3(RotX({1, 1, 0}, std::numbers::pi / 2), {1, 0, -1});

    // The half circle from (1, 0, 0) through (0, -1, 0) to (-1, 0, 0), turned
    // from no angle on the first row to a quarter turn on the last.
    auto half = SizedGrid(9, 5);
    Curve1(*half, 2, 8, 4, 0, std::numbers::pi / 2);
    ExpectNear3(half->CP[0][4], {1, 0, 0});
    ExpectNear3(half->CP[4][4], {0, -1, 0});
    ExpectNear3(half->CP[8][4], {-1, 0, 0});
    ExpectNear3(half->CP[4][2], {0, 0, 1});
    const double s = std::sqrt(0.5);
    ExpectNear3(half->CP[4][3], {0, -s, s});
}

}  // namespace
}  // namespace quorin
