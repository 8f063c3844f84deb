/*
 * Tests MakeObjects, which stacks a list of solids down a grid record. Each solid gets its own
 * slot of rows and group number in GP, and the rows left below repeat the last written row with
 * group -1. The fixture resets the global Settings around each test and builds into a
 * garbage-filled record, so any point a build leaves unwritten shows up. The other tests cover the
 * tables that map size and detail indexes to grid sizes and details, overflow, reversed cuts, the
 * Scratch and Shape targets, MakeCSOffset, and PrimString's number format.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>

#include "TestPrims.h"
#include "TestShape.h"
#include "grid.h"
#include "objects_stack.h"
#include "settings.h"
#include "shape_size.h"
#include "texture_bitmaps.h"

namespace quorin {
namespace {

using test::Prim;
using enum test::TPrimShape;

class ObjectsStack : public ::testing::Test {
protected:
    // Settings is global, so it is reset both before and after a test to keep changes from leaking
    // between tests.
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }

    // Builds into the scratch-style record, as the status line does.
    int Build(int SizeIndex, int DetailIndex, TPrims& Prims, TBuildFlags Flags = {}) {
        return MakeObjects(*cs, SizeIndex, DetailIndex, Prims, Flags, TObjectsTarget::Scratch);
    }
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
};

TEST_F(ObjectsStack, GridSizesAndDetails) {
    const int columns[] = {33, 17, 9, 5, 33, 33};
    const int rows[] = {33, 65, 129, 257, 33, 33};
    // Out-of-range indexes 4 and -1 fall back to index 0's 33 by 33 grid.
    const int index[] = {0, 1, 2, 3, 4, -1};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(ObjectsGridOf(index[k]).Columns, columns[k]) << index[k];
        EXPECT_EQ(ObjectsGridOf(index[k]).Rows, rows[k]) << index[k];
    }
    EXPECT_EQ(ObjectsDetailOf(0), 1);
    EXPECT_EQ(ObjectsDetailOf(1), 2);
    EXPECT_EQ(ObjectsDetailOf(2), 4);
    EXPECT_EQ(ObjectsDetailOf(3), 1);
    // Detail indexes 3 and -1 fall back to a detail of 1.
    EXPECT_EQ(ObjectsDetailOf(-1), 1);
}

TEST_F(ObjectsStack, OneBoxTakesTheTopSlotAndTheRestRepeatsItsLastRow) {
    TPrims prims{DefaultPrim};
    // One box at detail 1 takes 4 rows (32..29), so the first free row, 28, is returned.
    EXPECT_EQ(Build(0, 0, prims, {false, 1}), 28);
    EXPECT_EQ(cs->ScType, SCTYPE_CYLINDER);
    EXPECT_EQ(cs->CPMaxI, 33);
    EXPECT_EQ(cs->CPMaxJ, 33);
    for (int i = 0; i < 33; ++i) {
        // A single object fills the whole height, scaled by 0.5 so its unit box spans z from -0.5
        // to 0.5.
        EXPECT_EQ(cs->CP[i][32], (TDbl3D{0, 0, 0.5})) << i;
        EXPECT_EQ(cs->CP[i][29], (TDbl3D{0, 0, -0.5})) << i;
        for (int j = 32; j >= 29; --j) EXPECT_EQ(cs->GP[i][j], 1) << i << "," << j;
        for (int j = 28; j >= 0; --j) {
            EXPECT_EQ(cs->CP[i][j], cs->CP[i][29]) << i << "," << j;
            EXPECT_EQ(cs->GP[i][j], -1) << i << "," << j;
        }
    }
    EXPECT_EQ(cs->CP[0][31], (TDbl3D{0.5, 0.5, 0.5}));
    EXPECT_EQ(cs->CP[2][30], (TDbl3D{-0.5, -0.5, -0.5}));

    // The plane stitching of the Type choice.
    EXPECT_EQ(Build(0, 0, prims, {false, 0}), 28);
    EXPECT_EQ(cs->ScType, SCTYPE_PLANE);
}

TEST_F(ObjectsStack, TwoObjectsAtDetailTwoGetSlotsGroupsAndASeparatorRow) {
    TPrims prims{DefaultPrim, DefaultPrim};
    // Each box takes 3 d + 1 = 7 rows: 32..26, the separator 25, then 24..18.
    EXPECT_EQ(Build(0, 1, prims), 17);
    const int group[33] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           -1, 2,  2,  2,  2,  2,  2,  2,  -1, 1,  1,  1,  1,  1,  1,  1};
    // Rows 32..26 are group 1, 25 is a separator (-1), 24..18 are group 2, and every row below is
    // -1.
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 33; ++i) ASSERT_EQ(cs->GP[i][j], group[j]) << i << "," << j;
    // Slots centred at z = 0.5 and -0.5, scaled by 0.25.
    EXPECT_EQ(cs->CP[5][32], (TDbl3D{0, 0, 0.75}));
    EXPECT_EQ(cs->CP[5][26], (TDbl3D{0, 0, 0.25}));
    EXPECT_EQ(cs->CP[0][30], (TDbl3D{0.25, 0.25, 0.75}));
    EXPECT_EQ(cs->CP[5][24], (TDbl3D{0, 0, -0.25}));
    EXPECT_EQ(cs->CP[5][18], (TDbl3D{0, 0, -0.75}));
    for (int i = 0; i < 33; ++i) {
        EXPECT_EQ(cs->CP[i][25], cs->CP[i][26]) << i;
        for (int j = 17; j >= 0; --j) EXPECT_EQ(cs->CP[i][j], cs->CP[i][18]) << i << "," << j;
    }
}

TEST_F(ObjectsStack, AReversedCutIsBuiltSwappedAndStaysSwappedInTheList) {
    TPrims reversed{Prim(Sphere, 0.75f, 0.25f), Prim(Box, 0.5f, 0.1f)};
    TPrims ordered{Prim(Sphere, 0.25f, 0.75f), Prim(Box, 0.1f, 0.5f)};
    // Size index 1 gives a grid of 17 columns by 65 rows.
    const int r = Build(1, 1, reversed, {false, 0});
    auto want = test::NewGarbageCS();
    EXPECT_EQ(MakeObjects(*want, 1, 1, ordered, {false, 0}, TObjectsTarget::Scratch), r);
    // The build swaps each reversed Begin/End in the caller's list itself, not only in the built
    // points.
    EXPECT_EQ(reversed, ordered);
    EXPECT_EQ(std::memcmp(&cs->CP, &want->CP, sizeof(TACP256)), 0);
}

TEST_F(ObjectsStack, ObjectsThatDoNotFitOverflow) {
    // Spheres of 17 rows at detail 4: the second runs into row 0 and is still
    // placed, the third writes nothing.
    TPrims prims(3, Prim(Sphere));
    // -1 means the list ran out of rows before its last solid was placed.
    EXPECT_EQ(Build(0, 2, prims), -1);
    for (int i = 0; i < 33; ++i) {
        // Rows 32..16 hold the first 17-row sphere, 15..13 separate, and 12..0 hold the cut-off
        // second sphere.
        for (int j : {0, 12}) EXPECT_EQ(cs->GP[i][j], 2) << j;
        for (int j : {13, 15}) EXPECT_EQ(cs->GP[i][j], -1) << j;  // separator rows
        for (int j : {16, 32}) EXPECT_EQ(cs->GP[i][j], 1) << j;
    }
    // The second sphere starts at row 12 in its slot around z = 0; row 4 is its equator.
    EXPECT_NEAR(cs->CP[0][12][2], 1.0 / 6, 1e-12);
    EXPECT_NEAR(cs->CP[0][4][2], 0, 1e-12);
    EXPECT_NEAR(cs->CP[0][4][0], 1.0 / 6, 1e-12);

    // One row left is a remainder of 0 (the warning comes on OK).
    TPrims tall(8, DefaultPrim);
    // Eight 4-row boxes fill rows 32..1 with no separator at detail 1, so only row 0 remains and 0
    // is returned.
    EXPECT_EQ(Build(0, 0, tall), 0);
}

TEST_F(ObjectsStack, AnEmptyListOrUnknownShapesLeaveTheFreshGrid) {
    auto fresh = test::NewGarbageCS();
    CSInitGrid(*fresh, SCTYPE_CYLINDER, 17, 65);
    TPrims none;
    // With nothing built the top row, 64, comes back and the record equals a plain initialisation.
    EXPECT_EQ(Build(1, 0, none), 64);
    EXPECT_EQ(std::memcmp(cs.get(), fresh.get(), sizeof(TCS)), 0);
    // Nothing was written, so no row above the first is copied down.
    TPrims unknown{Prim(7)};
    EXPECT_EQ(Build(1, 0, unknown), 64);
    EXPECT_EQ(std::memcmp(cs.get(), fresh.get(), sizeof(TCS)), 0);
    // An unknown shape between two boxes takes no rows.
    TPrims mixed{DefaultPrim, Prim(-3), DefaultPrim};
    // Two 4-row boxes take rows 64..57. The second box gets group 3, not 2, because group numbers
    // follow list positions and the unknown shape keeps its number.
    EXPECT_EQ(Build(1, 0, mixed), 64 - 8);
    EXPECT_EQ(cs->GP[0][61], 1);
    EXPECT_EQ(cs->GP[0][60], 3);
}

TEST_F(ObjectsStack, TheScratchBuildEqualsTheShapeBuildAndLeavesTheProgramsGridValues) {
    CSInit(CS, SCTYPE_SPHERE, 33, 33);
    // The Scratch target must leave these program-wide texture values untouched, so they are
    // recorded first.
    const int txWidth = TxWidth, poleRows = PoleCapRows;
    const QSize bitmap = TxBmp.size();
    TPrims prims{Prim(Torus, 0.1f, 0.9f), Prim(Cylinder, 0.3f, 0.6f), DefaultPrim};
    const TBuildFlags flags{true, 0};
    const int r = Build(3, 2, prims, flags);
    EXPECT_EQ(TxWidth, txWidth);
    EXPECT_EQ(PoleCapRows, poleRows);
    EXPECT_EQ(TxBmp.size(), bitmap);

    auto shape = test::NewGarbageCS();
    // The Shape target writes the same record but does set TxWidth, which is what separates it
    // from Scratch.
    EXPECT_EQ(MakeObjects(*shape, 3, 2, prims, flags, TObjectsTarget::Shape), r);
    EXPECT_EQ(std::memcmp(shape.get(), cs.get(), sizeof(TCS)), 0);
    EXPECT_EQ(TxWidth, 16 * 4);
    // CS is program-wide, so it is put back for later tests.
    CSInit(CS, SCTYPE_SPHERE, 33, 33);
}

TEST_F(ObjectsStack, OffsetPlacesOnlyItsRows) {
    CSInitGrid(*cs, SCTYPE_PLANE, 5, 9);
    for (int j = 0; j < 9; ++j) cs->CP[2][j] = {1, -2, 0.5};
    // Rows 4..6 are scaled by 0.5 and shifted -0.25 in z: (1, -2, 0.5) becomes (0.5, -1, 0.25 -
    // 0.25 = 0), with group 4. All other rows stay as they were.
    MakeCSOffset(*cs, 6, 3, 4, -0.25, 0.5);
    for (int j = 0; j < 9; ++j) {
        const bool placed = j >= 4 && j <= 6;
        EXPECT_EQ(cs->CP[2][j], (placed ? TDbl3D{0.5, -1, 0} : TDbl3D{1, -2, 0.5})) << j;
        EXPECT_EQ(cs->GP[2][j], placed ? 4 : -1) << j;
    }
}

TEST(PrimString, ListTextsUsePointsUnderACommaLocale) {
    // The current locale is saved so it can be restored, and setlocale returns null when a locale
    // is not installed.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    auto prim = [](int Shape, float B, float E, float H, float TB, float TE, float TX, float TY, float SX, float SY) {
        return TPrim{Shape, B, E, H, TB, TE, TX, TY, SX, SY};
    };
    const struct {
        TPrim prim;
        const char* text;
    } cases[] = {
        {DefaultPrim, "Box"},
        {prim(3, 0.25f, 0.75f, 0, 0, 0, 0, 0, 0, 0), "Sphere P:0.250-0.750"},
        {prim(0, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0), "Box P:0.000-0.500"},
        {prim(4, 0, 1, 0.8f, 0, 0, 0, 0, 0, 0), "Torus H:0.800"},
        {prim(1, 0, 1, 0, 0, 0.05f, 0, 0, 0, 0), "Cylinder W:0.000-0.050"},
        {prim(2, 0, 1, 0, 0, 0, 0.1f, 0, 0, 0), "Prism T:0.100,0.000"},
        {prim(0, 0, 1, 0, 0, 0, 0, 0, -1, 0.35f), "Box S:-1.000,0.350"},
        {prim(2, 0.1f, 0.9f, 0.3f, 0.5f, 1, 0.25f, 0.75f, -0.5f, 0.0005f),
         "Prism P:0.100-0.900 H:0.300 W:0.500-1.000 T:0.250,0.750 S:-0.500,0.001"},
        // A negative zero, and a negative value that rounds to zero, keep their sign.
        {prim(0, 0, 1, 0, 0, 0, 0, 0, -0.0f, 0.5f), "Box S:-0.000,0.500"},
        {prim(1, 0, 1, -0.0004f, 0, 0, 0, 0, 0, 0), "Cylinder H:-0.000"},
        {prim(4, 0, 1, 0, 0, 0, -0.0f, 0.0004f, 0, 0), "Torus T:-0.000,0.000"},
    };
    // Fields at their defaults are left out, values use three decimals with a point whatever the
    // locale, and 0.0005f prints as 0.001.
    for (const auto& c : cases) EXPECT_EQ(PrimString(c.prim), c.text);
    std::setlocale(LC_NUMERIC, old.c_str());
    // The skip comes after the checks, so they still ran under the C locale.
    if (!comma) GTEST_SKIP() << "locale de_DE.UTF-8 not installed; checked under the C locale only";
}

}  // namespace
}  // namespace quorin
