// libTreadway through dlopen: the grid sizes, the cross-sections of plain and
// sleeved rows, the step rows and their repeats, and settings outside the
// dialog's ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "PluginLibrary.h"

namespace quorin {
namespace {

constexpr double Lo = -0.9921875;
constexpr double Hi = 1.0;

struct Settings {
    int ar = 0, type = 0, steps = 16, sleeveHeight = 0, sleeveWidth = 2;
    std::string Text() const {
        return "AR=" + std::to_string(ar) + "\nType=" + std::to_string(type) + "\nSteps=" + std::to_string(steps) +
               "\nSleeveHeight=" + std::to_string(sleeveHeight) + "\nSleeveWidth=" + std::to_string(sleeveWidth) + "\n";
    }
};

bool SameRow(const TCS& cs, int a, int b) {
    for (int i = 0; i < cs.CPMaxI; ++i)
        if (cs.CP[i][a] != cs.CP[i][b]) return false;
    return true;
}

TDbl3D At(double x, double y, double z) { return {x, y, z}; }

class Stairs : public test::PluginRunTest {
protected:
    Stairs() : PluginRunTest("libTreadway.so") {}

    std::unique_ptr<TCS> Run(const Settings& s) { return RunWith(s.Text()); }

    // A closed cross-section per row at one height, rising from the bottom
    // to the top, every point finite and inside the unit box.
    static void ExpectWellFormed(const TCS& cs) {
        EXPECT_EQ(cs.ScType, SCTYPE_CYLINDER);
        ASSERT_TRUE(std::set<int>({33, 65, 129, 17, 9}).count(cs.CPMaxI)) << cs.CPMaxI;
        EXPECT_EQ(cs.CPMaxJ, 1024 / (cs.CPMaxI - 1) + 1);
        EXPECT_EQ(cs.CP[0][0][2], Lo);
        EXPECT_EQ(cs.CP[0][cs.CPMaxJ - 1][2], Hi);
        for (int j = 0; j < cs.CPMaxJ; ++j) {
            EXPECT_EQ(cs.CP[cs.CPMaxI - 1][j], cs.CP[0][j]) << "row " << j;
            if (j > 0) {
                EXPECT_GE(cs.CP[0][j][2], cs.CP[0][j - 1][2]) << "row " << j;
            }
            for (int i = 0; i < cs.CPMaxI; ++i) {
                const TDbl3D& p = cs.CP[i][j];
                EXPECT_EQ(p[2], cs.CP[0][j][2]);
                for (double c : p) EXPECT_TRUE(std::isfinite(c) && c >= Lo && c <= Hi) << i << ", " << j;
            }
        }
    }
};

TEST_F(Stairs, DefaultsGiveSixteenStepsOnA33By33Grid) {
    const auto cs = RunWith("");
    ExpectWellFormed(*cs);
    EXPECT_EQ(cs->CPMaxI, 33);
    EXPECT_EQ(cs->CPMaxJ, 33);
    const double d = 0.062255859375, b = Lo;
    // Bottom and top close the flight with a line at the near side.
    for (int j : {0, 32})
        for (int i = 0; i < 33; ++i) EXPECT_EQ(cs->CP[i][j][0], -0.929931640625) << i << ", " << j;
    // Every inner row is a step row, k = j: at its own height, near side
    // alternating, far side rising to the middle and falling after it.
    for (int j = 1; j <= 31; ++j) {
        SCOPED_TRACE("row " + std::to_string(j));
        const double z = Lo + j * d, nearX = j % 2 ? b : b + d;
        const double farX = j <= 16 ? b + (j + 1) * d : b + (32 - j + 1) * d;
        // The rectangle's corners at columns 0, c, h and h + c.
        EXPECT_EQ(cs->CP[0][j], At(nearX, Lo, z));
        EXPECT_EQ(cs->CP[4][j], At(farX, Lo, z));
        EXPECT_EQ(cs->CP[16][j], At(farX, Hi, z));
        EXPECT_EQ(cs->CP[20][j], At(nearX, Hi, z));
        EXPECT_EQ(cs->CP[10][j], At(farX, Lo + 6 * (Hi - Lo) / 12, z));
    }
    EXPECT_EQ(cs->CP[4][16], At(0.066162109375, Lo, 0.00390625));
}

// With fewer steps than rows, the rows between two step rows repeat the lower one.
TEST_F(Stairs, FewerStepsThanRowsRepeatRows) {
    for (const Settings& s : {Settings{0, 0, 8}, Settings{3, 0, 4}, Settings{4, 1, 3}}) {
        SCOPED_TRACE(s.Text());
        const auto cs = Run(s);
        ExpectWellFormed(*cs);
        const int rows = cs->CPMaxJ - 1;
        const double d = (Hi - Lo) / (2 * s.steps);
        int k = 1;
        for (int j = 1; j < rows; ++j) {
            // Row j is step row k once its nominal height j / rows reaches k / (2 steps).
            if (j * 2 * s.steps < k * rows) {
                EXPECT_TRUE(SameRow(*cs, j, j - 1)) << "row " << j;
                continue;
            }
            EXPECT_FALSE(SameRow(*cs, j, j - 1)) << "row " << j;
            EXPECT_NEAR(cs->CP[0][j][2], Lo + k * d, 1e-15) << "row " << j;
            EXPECT_EQ(cs->CP[0][j][0], k % 2 ? Lo : Lo + d) << "row " << j;
            ++k;
        }
        EXPECT_EQ(k, 2 * s.steps);
    }
}

// Open stairs keep a slab of constant thickness: the far side stays at b + 2d.
TEST_F(Stairs, OpenStairsAreASlab) {
    const auto cs = Run({0, 1, 16});
    ExpectWellFormed(*cs);
    const double d = 0.062255859375;
    for (int j = 1; j <= 31; ++j) {
        EXPECT_EQ(cs->CP[4][j][0], Lo + 2 * d) << "row " << j;
        EXPECT_EQ(cs->CP[0][j][0], j % 2 ? Lo : Lo + d) << "row " << j;
    }
}

// The narrowest grid: short sides of one interval, long sides of three; a
// sleeve row puts one point on each of its eight runs.
TEST_F(Stairs, NarrowGridRows) {
    auto cs = Run({4, 0, 16});
    ExpectWellFormed(*cs);
    EXPECT_EQ(cs->CPMaxI, 9);
    EXPECT_EQ(cs->CPMaxJ, 129);
    const double d = (Hi - Lo) / 32, third = (Hi - Lo) / 3;
    const int j = 8;  // step row k = 2: near side b + d, far side b + 3d
    const double z = cs->CP[0][j][2], x1 = Lo + d, x2 = Lo + 3 * d;
    const TDbl3D plate[] = {At(x1, Lo, z), At(x2, Lo, z), At(x2, Lo + third, z),        At(x2, Lo + 2 * third, z),
                            At(x2, Hi, z), At(x1, Hi, z), At(x1, (Lo + 2 * Hi) / 3, z), At(x1, (2 * Lo + Hi) / 3, z),
                            At(x1, Lo, z)};
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(cs->CP[i][j][k], plate[i][k], 1e-15) << "column " << i;
    }

    cs = Run({4, 2, 16, 0, 8});
    ExpectWellFormed(*cs);
    const double w = 8 / 64.0;
    const TDbl3D sleeve[] = {At(Lo, Lo, z),    At(x2, Lo, z),     At(x2, Hi, z),     At(Lo, Hi, z), At(Lo, 1 - w, z),
                             At(x1, 1 - w, z), At(x1, w + Lo, z), At(Lo, w + Lo, z), At(Lo, Lo, z)};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(cs->CP[i][j], sleeve[i]) << "column " << i;
}

// The widest grid: 129 columns, 9 rows, at most four steps.
TEST_F(Stairs, WideGridRows) {
    const auto cs = Run({2, 0, 4});
    ExpectWellFormed(*cs);
    EXPECT_EQ(cs->CPMaxI, 129);
    EXPECT_EQ(cs->CPMaxJ, 9);
    for (int j = 1; j <= 7; ++j) EXPECT_FALSE(SameRow(*cs, j, j - 1)) << "row " << j;
    // Short sides of four intervals, long sides of sixty.
    const int j = 4;
    EXPECT_EQ(cs->CP[4][j][1], Lo);
    EXPECT_EQ(cs->CP[64][j][1], Hi);
    EXPECT_EQ(cs->CP[68][j][1], Hi);
    EXPECT_NEAR(cs->CP[34][j][1], Lo + 30 * (Hi - Lo) / 60, 1e-15);
}

TEST_F(Stairs, SleevesReachBackToTheWall) {
    const double d = 0.062255859375;
    struct Case {
        Settings s;
        double b;
    };
    for (const Case& c : {Case{{0, 2, 16, 16, 2}, -0.058349609375}, Case{{0, 3, 16, 16, 2}, -0.058349609375},
                          Case{{0, 2, 16, 0, 2}, Lo}}) {
        SCOPED_TRACE(c.s.Text());
        const auto cs = Run(c.s);
        ExpectWellFormed(*cs);
        const double w = 0.03125, b = c.b;
        const bool open = c.s.type == 3;
        for (int j = 1; j <= 31; ++j) {
            SCOPED_TRACE("row " + std::to_string(j));
            const double z = Lo + j * d, x1 = j % 2 ? b : b + d;
            const double x2 = open ? b + 2 * d : j <= 16 ? b + (j + 1) * d : b + (33 - j) * d;
            // The starts of the eight runs, four points each here.
            EXPECT_EQ(cs->CP[0][j], At(Lo, Lo, z));
            EXPECT_EQ(cs->CP[4][j], At(x2, Lo, z));
            EXPECT_EQ(cs->CP[8][j], At(x2, Hi, z));
            EXPECT_EQ(cs->CP[12][j], At(Lo, Hi, z));
            EXPECT_EQ(cs->CP[16][j], At(Lo, 1 - w, z));
            EXPECT_EQ(cs->CP[20][j], At(x1, 1 - w, z));
            EXPECT_EQ(cs->CP[24][j], At(x1, w + Lo, z));
            EXPECT_EQ(cs->CP[28][j], At(Lo, w + Lo, z));
        }
        // Bottom and top keep the walls' depth, the body has none.
        EXPECT_EQ(cs->CP[4][0][0], b + d);
        EXPECT_EQ(cs->CP[20][0][0], b + d);
    }
}

// Values a hand-edited file may hold are taken to the dialog's ranges.
TEST_F(Stairs, OutOfRangeSettingsAreClamped) {
    const std::pair<std::string, Settings> cases[] = {
        {"AR=9\nType=7\nSteps=0\nSleeveHeight=-3\nSleeveWidth=99\n", {4, 3, 3, 0, 16}},
        {"AR=-1\nType=-2\nSteps=1000\nSleeveHeight=40\nSleeveWidth=-1\n", {0, 0, 16, 16, 0}},
        {"AR=1\nSteps=2\n", {1, 0, 3}},
        {"AR=2\nSteps=16\n", {2, 0, 4}},
    };
    for (const auto& [text, clamped] : cases) {
        SCOPED_TRACE(text);
        const auto odd = RunWith(text);
        ExpectWellFormed(*odd);
        const auto expected = Run(clamped);
        EXPECT_EQ(std::memcmp(static_cast<const void*>(odd.get()), expected.get(), sizeof(TCS)), 0);
    }
}

}  // namespace
}  // namespace quorin
