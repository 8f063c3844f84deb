/*
 * Checks the shape presets of a page against closed-form positions: the polygon side table,
 * rounding rows through ShapeI, the torus tube section through ShapeITorus, and the torus and
 * sphere profiles through ShapeJ. The Presets fixture builds a fresh grid, backs it up,
 * initialises the page from it and clears the page's call log before each preset runs. Positions
 * are compared point by point within Tol, and column or row 32 is checked against 0 where the line
 * closes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PageFixture.h"
#include "grid.h"
#include "shape_size.h"
#include "uDbl3D.h"

namespace quorin {
namespace {

using test::PageFixture;

// Absolute tolerance shared by EXPECT_POINT and the radius checks.
constexpr double Tol = 1e-12;

// Distance from the z axis, measured in the xy plane only.
double Radius(const TDbl3D& p) { return std::hypot(p[0], p[1]); }

// Copies p into p_ once, so an expression argument is evaluated a single time for all three axes;
// the do-while lets the macro stand as one statement.
#define EXPECT_POINT(p, x, y, z)      \
    do {                              \
        const TDbl3D p_ = (p);        \
        EXPECT_NEAR(p_[0], (x), Tol); \
        EXPECT_NEAR(p_[1], (y), Tol); \
        EXPECT_NEAR(p_[2], (z), Tol); \
    } while (0)

class Presets : public PageFixture {
protected:
    // The order matters: the grid is built, then backed up, then the page reads it, and the log is
    // cleared last so tests count only the preset's own calls.
    void Init(TScType type, int maxI, int maxJ) {
        CSInit(*cs, type, maxI, maxJ);
        CSBackup(*cs);
        page->Init(*cs);
        page->Log.clear();
    }
    // Rows as ellipses, so a preset that keeps them shows.
    void Squash() {
        // Column 0 lies on the x axis, where y is 0, so it keeps its radius; the tests take their
        // target radius from that column.
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) cs->CP[i][j][1] *= 0.5;
    }
};

// Each table entry splits 2^level points among n sides. For example, at level 3 the n counts must
// add up to 8.
TEST(PresetTable, RowsFillTheRing) {
    for (int level = PolygonLevelMin; level <= PolygonLevelMax; ++level)
        for (int n = PolygonCornersMin; n <= PolygonCornersMax; ++n) {
            int sum = 0;
            for (int k = 0; k < n; ++k) sum += PolygonSidePoints[level][n][k];
            EXPECT_EQ(sum, 1 << level) << level << " " << n;
        }
}

// With the last argument true, the selection is ignored and no CSMod is logged. Column i of 33
// sits at angle 2πi/32, so column 8 is a quarter turn from column 0.
TEST_F(Presets, CylinderRoundsEveryRowWithoutPropagation) {
    Init(SCTYPE_SPHERE, 33, 33);
    Squash();
    cs->SP[0][10] = cs->SP[0][20] = 1;  // two rows selected: still every row (isAll)
    CSGetCount(*cs);
    page->ShapeI(*cs, 0, true);
    EXPECT_EQ(std::count(page->Log.begin(), page->Log.end(), "CSMod"), 0);
    for (int j : {5, 10, 16}) {
        const double r = Radius(cs->CP[0][j]);
        for (int i : {3, 8, 21}) {
            const double t = 2 * std::numbers::pi * i / 32;
            EXPECT_POINT(cs->CP[i][j], r * std::cos(t), r * std::sin(t), cs->CP[0][j][2]);
        }
        EXPECT_EQ(cs->CP[32][j], cs->CP[0][j]);
    }
}

// With false, only the selected row 10 is rounded and row 11 is kept; once the selection is
// cleared, every row is rounded.
TEST_F(Presets, LathePageRoundsOnlyTheSelectedRows) {
    Init(SCTYPE_SPHERE, 33, 33);
    Squash();
    page->CrSide = 4;
    cs->SP[4][10] = 1;
    CSGetCount(*cs);
    const TDbl3D kept = cs->CP[8][11];
    page->ShapeI(*cs, 0, false);
    EXPECT_NEAR(Radius(cs->CP[8][10]), Radius(cs->CP[0][10]), Tol);
    EXPECT_EQ(cs->CP[8][11], kept);
    SRPInit(cs->SP, 33, 33, false);
    CSGetCount(*cs);
    page->ShapeI(*cs, 0, false);
    EXPECT_NEAR(Radius(cs->CP[8][11]), Radius(cs->CP[0][11]), Tol) << "nothing selected: every row";
}

// Each pos = k + s places a column at fraction s between corners k and k+1. On 33 columns with
// three sides, column 6 at 0.5 is halfway along the first side; when crystallized, columns 0 to 11
// all sit on corner 0.
TEST_F(Presets, PolygonSidesFollowTheTable) {
    struct {
        int columns, n;
        bool crystal;
        std::vector<std::pair<int, double>> at;  // column, position k + s/m along the sides
    } cases[] = {
        {33, 3, false, {{0, 0}, {6, 0.5}, {12, 1}, {16, 1.5}, {20, 2}, {26, 2.5}}},
        {33, 3, true, {{0, 0}, {11, 0}, {12, 1}, {19, 1}, {20, 2}, {31, 2}}},
        {5, 5, false, {{0, 0}, {1, 1}, {2, 3}, {3, 4}}},
        {17, 6, false, {{0, 0}, {1, 0.5}, {2, 1}, {6, 2}, {8, 3}, {10, 4}, {12, 4.5}, {14, 5}}},
    };
    for (const auto& c : cases) {
        Settings.Crystallized = c.crystal;
        Init(SCTYPE_CYLINDER, c.columns, 5);
        // Locks point 1 of row 2; the side checks read row 3.
        cs->RP[1][2] = 1;
        const TDbl3D locked = cs->CP[1][2];
        page->ShapeI(*cs, c.n, true);
        const int j = 3;
        // The radius and height are read from column 0 after the preset, so they are the row's own
        // values.
        const double r = Radius(cs->CP[0][j]), z = cs->CP[0][j][2];
        for (auto [i, pos] : c.at) {
            const int k = int(pos);
            const double s = pos - k;
            auto corner = [&](int q, int axis) {
                const double a = 2 * std::numbers::pi * q / c.n;
                return r * (axis == 0 ? std::cos(a) : std::sin(a));
            };
            EXPECT_POINT(cs->CP[i][j], (1 - s) * corner(k, 0) + s * corner(k + 1, 0),
                         (1 - s) * corner(k, 1) + s * corner(k + 1, 1), z);
        }
        EXPECT_EQ(cs->CP[c.columns - 1][j], cs->CP[0][j]);
        EXPECT_EQ(cs->CP[1][2], locked) << "a locked point keeps its place";
    }
}

TEST_F(Presets, TorusTubeBecomesACircleOrASquare) {
    Init(SCTYPE_TORUS, 17, 33);
    const double w = 0.3, c = 0.6;  // the default torus
    // With 0 the tube becomes a circle: row j at angle phi = 2πj/32 sits at distance c -
    // w·cos(phi) from the axis and height -w·sin(phi).
    page->ShapeITorus(*cs, 0);
    for (int j : {3, 9, 20}) {
        const double phi = 2 * std::numbers::pi * j / 32, rho = c - w * std::cos(phi),
                     t = 2 * std::numbers::pi * 5 / 16;
        EXPECT_POINT(cs->CP[5][j], rho * std::cos(t), rho * std::sin(t), -w * std::sin(phi));
    }
    page->ShapeITorus(*cs, 4);
    // Eight rows per side; row 8 is corner 1 and row 4 halfway along the first side.
    auto at = [&](double k, int axis) {
        const double a = 2 * std::numbers::pi * k / 4;
        return axis == 0 ? c - w * std::cos(a) : -w * std::sin(a);
    };
    EXPECT_POINT(cs->CP[0][8], at(1, 0), 0, at(1, 1));
    EXPECT_POINT(cs->CP[0][4], (at(0, 0) + at(1, 0)) / 2, 0, (at(0, 1) + at(1, 1)) / 2);
    EXPECT_EQ(cs->CP[0][32], cs->CP[0][0]);
}

TEST_F(Presets, TorusProfiles) {
    Init(SCTYPE_TORUS, 9, 33);
    // Row 16 is copied from row 0, and the centre then lies 0.15 beyond row 0's radius.
    for (int i = 0; i < 9; ++i) cs->CP[i][16] = cs->CP[i][0];  // no tube: the radius becomes 0.15
    page->ShapeJ(*cs, 0);
    const double c = Radius(cs->CP[0][0]) + 0.15;
    EXPECT_NEAR(Radius(cs->CP[2][16]), c + 0.15, Tol);
    EXPECT_NEAR(cs->CP[2][8][2], -0.15, Tol);

    // Profile 2 runs from radius 0.3 at height 1 to an apex of radius 0.6 at row 24.
    Init(SCTYPE_TORUS, 9, 33);
    page->ShapeJ(*cs, 2);
    EXPECT_NEAR(Radius(cs->CP[0][0]), 0.3, Tol);
    EXPECT_EQ(cs->CP[0][0][2], 1.0);
    EXPECT_NEAR(Radius(cs->CP[0][24]), 0.6, Tol) << "apex";
    EXPECT_EQ(cs->CP[0][24][2], ClampMin) << "the after-edit step clamps the apex";
    EXPECT_EQ(cs->CP[0][32], cs->CP[0][0]);

    // Profiles 3, 4 and 5 leave a torus unchanged.
    for (int t : {3, 4, 5}) {
        Init(SCTYPE_TORUS, 9, 33);
        const TACP256 before = cs->CP;
        page->ShapeJ(*cs, t);
        EXPECT_TRUE(SameGrid(cs->CP, before)) << t;
    }
}

TEST_F(Presets, SphereProfiles) {
    Init(SCTYPE_SPHERE, 17, 33);
    const int P = PoleCapRows, T = PoleCapTopRow;
    // Profile 0 puts every point of column 3 at distance 0.75 from the origin.
    page->ShapeJ(*cs, 0);
    for (int j : {0, 5, 16, 32}) EXPECT_NEAR(Dbl3DAbsolute(cs->CP[3][j]), 0.75, Tol) << j;

    Init(SCTYPE_SPHERE, 17, 33);
    page->ShapeJ(*cs, 1);
    for (int j = 0; j <= P; ++j) EXPECT_NEAR(cs->CP[5][j][2], 0, Tol) << j;
    EXPECT_NEAR(cs->CP[5][32][2], 0.75, Tol);

    Init(SCTYPE_SPHERE, 17, 33);
    page->ShapeJ(*cs, 2);
    EXPECT_POINT(cs->CP[0][0], 0, 0, ClampMin);  // the plane z = -1, clamped
    EXPECT_POINT(cs->CP[7][32], 0, 0, 1);
    EXPECT_NEAR(Radius(cs->CP[7][P]), 0.75, Tol);

    Init(SCTYPE_SPHERE, 17, 33);
    const TACP256 before = cs->CP;
    cs->RP[2][P] = 1;
    // Profile 3 reblends the top row from its two neighbours. The radius gives 1/√2 ≈ 0.707 weight
    // to row T-1 and ≈0.293 to row T+1; the height gives the same weights the other way round.
    page->ShapeJ(*cs, 3);
    const double s = std::sqrt(2.0);
    const TDbl3D a = before[6][T - 1], b = before[6][T + 1];
    EXPECT_NEAR(Radius(cs->CP[6][T]), ((s - 1) * Radius(b) + Radius(a)) / s, Tol);
    EXPECT_NEAR(cs->CP[6][T][2], ((s - 1) * a[2] + b[2]) / s, Tol);
    EXPECT_EQ(cs->CP[2][P], before[2][P]) << "locked";
    EXPECT_EQ(cs->CP[6][T + 2], before[6][T + 2]);
}

TEST_F(Presets, FillPillarAndCushionOnASphere) {
    Init(SCTYPE_SPHERE, 33, 33);
    const int T = PoleCapTopRow;
    const double zT = 1;  // the top pole's height once the pillar put it there
    // The pillar squares off the top row: column 0 at (1,1), column 8 at (ClampMin,1) and column
    // 16 at (ClampMin,ClampMin).
    page->ShapeJ(*cs, 4);
    EXPECT_EQ(std::count(page->Log.begin(), page->Log.end(), "CSMod"), 0);
    EXPECT_POINT(cs->CP[0][T], 1, 1, zT);
    EXPECT_POINT(cs->CP[8][T], ClampMin, 1, zT);
    EXPECT_POINT(cs->CP[16][T], ClampMin, ClampMin, zT);
    EXPECT_EQ(cs->CP[32][T], cs->CP[0][T]);
    EXPECT_POINT(cs->CP[5][0], 0, 0, ClampMin);

    // The cushion follows column 0 alone: other columns may hold anything.
    auto cushion = [&](bool disturb) {
        Init(SCTYPE_SPHERE, 17, 17);
        if (disturb)
            for (int j = 0; j < 17; ++j) cs->CP[5][j] = {0.1, -0.2, 0.3};
        page->ShapeJ(*cs, 5);
        return cs->CP;
    };
    const TACP256 plain = cushion(false);
    // Writing over column 5 before the cushion gives the same grid.
    EXPECT_TRUE(SameGrid(cushion(true), plain));
    Init(SCTYPE_SPHERE, 17, 17);
    EXPECT_FALSE(SameGrid(cs->CP, plain)) << "the cushion changed the sphere";
    // With only five rows, the cushion leaves the sphere unchanged.
    Init(SCTYPE_SPHERE, 17, 5);
    const TACP256 small = cs->CP;
    page->ShapeJ(*cs, 5);
    EXPECT_TRUE(SameGrid(cs->CP, small)) << "too few rows for a cushion";
}

}  // namespace
}  // namespace quorin
