#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ExpectNear.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_ops.h"
#include "shape_size.h"

namespace quorin {
namespace {

using test::ExpectNear3;

// Stands in for the symmetry-plane dialog: records what it was asked and
// answers a fixed choice.
struct ChooserStub {
    int answer = 0;
    std::vector<std::pair<std::string, int>> asked;

    TMirrorChooser Fn() {
        return [this](const std::string& caption, int preselected) {
            asked.emplace_back(caption, preselected);
            return answer;
        };
    }
};

class ShapeOps : public ::testing::Test {
protected:
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }

    // A plane of points that all differ, inside the clamp range; nothing
    // selected, locked or grouped.
    void InitPlane(int MaxI, int MaxJ) {
        Garbage();
        CSInit(*cs, SCTYPE_PLANE, MaxI, MaxJ);
        for (int i = 0; i < MaxI; ++i)
            for (int j = 0; j < MaxJ; ++j)
                cs->CP[i][j] = {0.011 * i - 0.3 + 0.004 * std::sin(j * 0.9),
                                0.007 * j - 0.2 + 0.003 * std::cos(i * 1.1), 0.01 * std::sin(i * 1.3 + j * 0.7)};
        Snapshot();
    }
    void Init(TScType type, int MaxI, int MaxJ) {
        Garbage();
        CSInit(*cs, type, MaxI, MaxJ);
        Snapshot();
    }
    // The records are reused: a fresh 3.5 MB record per case made the case
    // tables slow under the address sanitizer.
    void Garbage() {
        if (!cs) cs = std::make_unique<TCS>();
        std::memset(static_cast<void*>(cs.get()), 0xA5, sizeof(TCS));
    }
    // The caller's pre-edit snapshot, also kept here to compare against.
    void Snapshot() {
        CSBackup(*cs);
        if (!old) old = std::make_unique<TCS>();
        std::memcpy(static_cast<void*>(old.get()), cs.get(), sizeof(TCS));
    }
    const TDbl3D& Old(int i, int j) const { return old->CP[i][j]; }

    void ExpectUnchanged() {
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) EXPECT_EQ(cs->CP[i][j], Old(i, j)) << i << "," << j;
    }

    std::unique_ptr<TCS> cs;
    std::unique_ptr<TCS> old;
    ChooserStub chooser;
};

TEST_F(ShapeOps, FlipHorizontalMirrorsAnAxisAndReversesColumns) {
    Init(SCTYPE_SPHERE, 33, 33);
    chooser.answer = 0;
    ASSERT_TRUE(CSFlipHorizontal(*cs, chooser.Fn()));
    ASSERT_EQ(chooser.asked.size(), 1u);
    EXPECT_EQ(chooser.asked[0], (std::pair<std::string, int>{"Flip Horizontal", 1}));
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) {
            const TDbl3D& s = Old(32 - i, j);
            EXPECT_EQ(cs->CP[i][j], (TDbl3D{-s[0], s[1], s[2]})) << i << "," << j;
            // The default sphere is symmetric in x: it looks the same, turned by half a ring.
            ExpectNear3(cs->CP[i][j], Old((i + 16) % 32, j));
        }
}

TEST_F(ShapeOps, FlipVerticalTurnsHalfWayAndSkipsLockedTargets) {
    InitPlane(5, 4);
    cs->RP[1][2] = 1;
    Snapshot();
    chooser.answer = 2;
    ASSERT_TRUE(CSFlipVertical(*cs, chooser.Fn()));
    EXPECT_EQ(chooser.asked.at(0), (std::pair<std::string, int>{"Flip Virtical", 1}));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) {
            if (i == 1 && j == 2) {
                EXPECT_EQ(cs->CP[i][j], Old(i, j));
                continue;
            }
            const TDbl3D& s = Old(4 - i, 3 - j);
            EXPECT_EQ(cs->CP[i][j], (TDbl3D{-s[0], -s[1], s[2]})) << i << "," << j;
        }
    // The locked point's own value still moved to its mirror place.
    EXPECT_EQ(cs->CP[3][1], (TDbl3D{-Old(1, 2)[0], -Old(1, 2)[1], Old(1, 2)[2]}));
}

TEST_F(ShapeOps, ClosedOrBrokenChooserChangesNothing) {
    using Op = bool (*)(TCS&, const TMirrorChooser&);
    for (Op op : {Op{CSFlipVertical}, Op{CSFlipHorizontal}, Op{CSMirrorV}, Op{CSMirrorH}}) {
        for (int answer : {-1, 3, -7}) {
            InitPlane(5, 7);
            chooser.answer = answer;
            EXPECT_FALSE(op(*cs, chooser.Fn()));
            ExpectUnchanged();
        }
        EXPECT_FALSE(op(*cs, TMirrorChooser{}));
        ExpectUnchanged();
    }
}

TEST_F(ShapeOps, MirrorVFillsTheLowRowsAndKeepsLockedPoints) {
    // Choice 0 mirrors z, 1 x, 2 y.
    for (auto [answer, axis] : {std::pair{0, 2}, {1, 0}, {2, 1}}) {
        SCOPED_TRACE(answer);
        InitPlane(5, 33);
        cs->RP[2][3] = 1;
        Snapshot();
        chooser = {};
        chooser.answer = answer;
        ASSERT_TRUE(CSMirrorV(*cs, chooser.Fn()));
        EXPECT_EQ(chooser.asked.at(0).first, "Mirror 08-GG From 00-G7");
        for (int i = 0; i < 5; ++i) {
            for (int j = 16; j < 33; ++j) EXPECT_EQ(cs->CP[i][j], Old(i, j));
            for (int j = 0; j < 16; ++j) {
                if (i == 2 && j == 3) {
                    EXPECT_EQ(cs->CP[i][j], Old(i, j));
                    continue;
                }
                TDbl3D expected = Old(i, 32 - j);
                expected[axis] = 2 * Old(i, 16)[axis] - expected[axis];
                EXPECT_EQ(cs->CP[i][j], expected) << i << "," << j;
            }
        }
    }
}

TEST_F(ShapeOps, MirrorHOfACylinderMirrorsColumnsAboutTheMiddle) {
    Init(SCTYPE_CYLINDER, 33, 9);
    // Locked and moved off the symmetric place, so overwriting it would show.
    cs->RP[20][4] = 1;
    cs->CP[20][4][2] += 0.05;
    Snapshot();
    chooser.answer = 2;  // y: the middle column lies on the x axis
    ASSERT_TRUE(CSMirrorH(*cs, chooser.Fn()));
    EXPECT_EQ(chooser.asked.at(0).first, "Mirror 80-GG From 00-7G");
    for (int j = 0; j < 9; ++j) {
        for (int k = 1; k <= 16; ++k) EXPECT_EQ(cs->CP[k][j], Old(k, j));
        for (int k = 1; k < 16; ++k) {
            if (32 - k == 20 && j == 4) {
                EXPECT_EQ(cs->CP[20][4], Old(20, 4));
                continue;
            }
            const TDbl3D& s = Old(k, j);
            EXPECT_EQ(cs->CP[32 - k][j], (TDbl3D{s[0], 2 * Old(16, j)[1] - s[1], s[2]})) << k << "," << j;
            // The cylinder is symmetric about that plane: column 32 - k is back where it was.
            ExpectNear3(cs->CP[32 - k][j], Old(32 - k, j));
        }
        // The seam column is the merged copy of column 0 again.
        EXPECT_EQ(cs->CP[32][j], cs->CP[0][j]);
    }
}

// The chooser starts on the axis along which the middle line is flattest:
// choice 1 is x, 2 is y, 0 is z.
TEST_F(ShapeOps, MirrorPreselectsTheFlattestAxis) {
    struct Case {
        TDbl3D spread;
        int preselected;
    };
    for (Case c :
         {Case{{0.01, 0.5, 0.3}, 1}, Case{{0.4, 0.5, 0.02}, 0}, Case{{0.4, 0.03, 0.3}, 2}, Case{{0.1, 0.1, 0.1}, 0}}) {
        for (bool rows : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.preselected << (rows ? " rows" : " columns"));
            InitPlane(9, 9);
            for (int k = 0; k < 9; ++k) {
                TDbl3D& p = rows ? cs->CP[k][4] : cs->CP[4][k];
                for (int a = 0; a < 3; ++a) p[a] = c.spread[a] * ((k * 5) % 9) / 9.0;
            }
            chooser = {};
            chooser.answer = -1;
            (rows ? CSMirrorV : CSMirrorH)(*cs, chooser.Fn());
            EXPECT_EQ(chooser.asked.at(0).second, c.preselected);
        }
    }
}

// A middle line flat along two axes at any height ties them, and the tie
// decides the choice; the mean of such a line is not always exactly its height.
TEST_F(ShapeOps, MirrorSeesFlatLinesAtEveryHeight) {
    struct Case {
        int along;      // the axis the line runs along
        TDbl3D height;  // the other two coordinates, constant along the line
        int preselected;
    };
    for (const double h : {0.0, 0.1, 0.2, 0.3, 0.123, -0.45, 0.7, 0.9921875}) {
        for (const Case c :
             {Case{0, {0, 0, h}, 0}, Case{0, {0, h, h}, 0}, Case{0, {0, -h, 0.2}, 0}, Case{1, {h, 0, 0.3}, 0},
              Case{1, {0.7, 0, h}, 0}, Case{2, {h, 0.1, 0}, 2}, Case{2, {0, h, 0}, 2}}) {
            for (const bool rows : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "along " << c.along << " at " << c.height[0] << ", " << c.height[1]
                                                  << ", " << c.height[2] << (rows ? " rows" : " columns"));
                InitPlane(33, 33);
                for (int k = 0; k < 33; ++k) {
                    TDbl3D& p = rows ? cs->CP[k][16] : cs->CP[16][k];
                    p = c.height;
                    p[c.along] = 0.03 * k - 0.5;
                }
                chooser = {};
                chooser.answer = -1;
                (rows ? CSMirrorV : CSMirrorH)(*cs, chooser.Fn());
                EXPECT_EQ(chooser.asked.at(0).second, c.preselected);
            }
        }
    }
}

TEST_F(ShapeOps, QuarterAndHalfTurnsOfANonSquareGrid) {
    InitPlane(65, 17);
    cs->RP[3][4] = 1;
    Snapshot();
    ASSERT_TRUE(CSRotate(*cs, true, false));
    EXPECT_EQ(cs->CPMaxI, 17);
    EXPECT_EQ(cs->CPMaxJ, 65);
    EXPECT_EQ(CPHalfI, 8);
    EXPECT_EQ(CPHalfJ, 32);
    EXPECT_EQ(TxWidth, 16 * 16);
    EXPECT_EQ(TxHeight, 16 * 64);
    for (int i = 0; i < 17; ++i)
        for (int j = 0; j < 65; ++j) EXPECT_EQ(cs->CP[i][j], Old(j, 16 - i)) << i << "," << j;
    // Flags stay where they were on the grid.
    EXPECT_EQ(cs->RP[3][4], 1);

    InitPlane(65, 17);
    ASSERT_TRUE(CSRotate(*cs, false, true));
    EXPECT_EQ(cs->CPMaxI, 65);
    EXPECT_EQ(cs->CPMaxJ, 17);
    for (int i = 0; i < 65; ++i)
        for (int j = 0; j < 17; ++j) EXPECT_EQ(cs->CP[i][j], Old(64 - i, 16 - j)) << i << "," << j;

    InitPlane(65, 17);
    EXPECT_FALSE(CSRotate(*cs, false, false));
    ExpectUnchanged();
}

TEST_F(ShapeOps, OffsetOfATorusWrapsOverTheSeam) {
    Init(SCTYPE_TORUS, 33, 17);
    ASSERT_TRUE(CSOffset(*cs, 1, 0));
    for (int j = 0; j < 17; ++j) {
        EXPECT_EQ(cs->CP[1][j], Old(0, j));
        EXPECT_EQ(cs->CP[0][j], Old(31, j));
        EXPECT_EQ(cs->CP[32][j], cs->CP[0][j]);
    }
}

// Shifts of whole widths or heights, negative ones and the extremes wrap like
// the plain shift they are equal to.
TEST_F(ShapeOps, OffsetWrapsAnyShift) {
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    struct Case {
        int dx, dy;
    };
    // On a 5 x 4 plane each of these is a shift by (2, 3).
    for (Case c : {Case{2, 3}, Case{17, 7}, Case{-3, -1}, Case{-8, -9}, Case{small, big}}) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        InitPlane(5, 4);
        ASSERT_TRUE(CSOffset(*cs, c.dx, c.dy));
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_EQ(cs->CP[(i + 2) % 5][(j + 3) % 4], Old(i, j)) << i << "," << j;
    }
}

TEST_F(ShapeOps, InsideOutReversesEveryColumnPair) {
    for (int columns : {5, 6, 9, 10}) {
        SCOPED_TRACE(columns);
        InitPlane(columns, 3);
        cs->RP[1][1] = 1;
        Snapshot();
        ASSERT_TRUE(CSInsideOut(*cs));
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_EQ(cs->CP[i][j], Old(columns - 1 - i, j)) << i << "," << j;
    }
}

TEST_F(ShapeOps, MagnetPullsTheFreeSelectedPointsToTheCentroid) {
    InitPlane(6, 5);
    EXPECT_FALSE(CSMagnet(*cs));
    ExpectUnchanged();

    for (auto [i, j] : {std::pair{0, 0}, {2, 3}, {5, 4}, {4, 1}}) cs->SP[i][j] = 1;
    cs->RP[4][1] = 1;
    CSGetCount(*cs);
    Snapshot();
    TDbl3D c{0, 0, 0};
    for (auto [i, j] : {std::pair{0, 0}, {2, 3}, {5, 4}, {4, 1}})
        for (int k = 0; k < 3; ++k) c[k] += Old(i, j)[k] / 4;
    ASSERT_TRUE(CSMagnet(*cs));
    for (auto [i, j] : {std::pair{0, 0}, {2, 3}, {5, 4}}) ExpectNear3(cs->CP[i][j], c);
    EXPECT_EQ(cs->CP[4][1], Old(4, 1));
    EXPECT_EQ(cs->CP[1][1], Old(1, 1));
    EXPECT_EQ(cs->Count, 4);
}

// The moving average computed straight from an untouched copy, with the
// plane's clamped borders: an in-place filter would read values it had
// already changed and drift from it.
TEST_F(ShapeOps, SmoothingReadsOnlyTheOldValues) {
    InitPlane(9, 7);
    SRPInit(cs->SP, 9, 7, true);
    cs->RP[4][3] = 1;
    CSGetCount(*cs);
    Snapshot();
    ASSERT_TRUE(CSFIR(*cs, 1));
    const double K[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 7; ++j) {
            if (i == 4 && j == 3) {
                EXPECT_EQ(cs->CP[i][j], Old(i, j));
                continue;
            }
            // The locked point drops out of the line it sits on.
            const bool rowBroken = j == 3 && (i == 3 || i == 5);
            const bool colBroken = i == 4 && (j == 2 || j == 4);
            TDbl3D ref{0, 0, 0};
            double w = 0;
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b) {
                    if (rowBroken && a != 0) continue;
                    if (colBroken && b != 0) continue;
                    const TDbl3D& p = Old(std::clamp(i + a, 0, 8), std::clamp(j + b, 0, 6));
                    w += K[a + 1][b + 1];
                    for (int k = 0; k < 3; ++k) ref[k] += K[a + 1][b + 1] * p[k];
                }
            for (double& v : ref) v /= w;
            ExpectNear3(cs->CP[i][j], ref, 1e-15);
        }
}

TEST_F(ShapeOps, SmoothingAlongOneLineUsesOnlyThatLine) {
    InitPlane(7, 7);
    // Row 3: point (3,3) with its left and right neighbours selected.
    for (int i : {2, 3, 4}) cs->SP[i][3] = 1;
    // Column 1: point (1,5) with only its upper and lower neighbours.
    for (int j : {4, 5, 6}) cs->SP[1][j] = 1;
    CSGetCount(*cs);
    Snapshot();
    ASSERT_TRUE(CSFIR(*cs, 2));
    TDbl3D mean;
    for (int k = 0; k < 3; ++k) mean[k] = (Old(2, 3)[k] + Old(3, 3)[k] + Old(4, 3)[k]) / 3;
    ExpectNear3(cs->CP[3][3], mean, 1e-15);
    // Horizontal kernel, vertical neighbours: the weight (0, 1, 0) keeps the point.
    EXPECT_EQ(cs->CP[1][5], Old(1, 5));

    Snapshot();
    ASSERT_TRUE(CSFIR(*cs, 3));
    for (int k = 0; k < 3; ++k) mean[k] = (Old(1, 4)[k] + Old(1, 5)[k] + Old(1, 6)[k]) / 3;
    ExpectNear3(cs->CP[1][5], mean, 1e-15);
    EXPECT_EQ(cs->CP[3][3], Old(3, 3));
}

TEST_F(ShapeOps, GaussBelowOneRadiusBlendsWithTheOldPoint) {
    InitPlane(7, 7);
    SRPInit(cs->SP, 7, 7, true);
    CSGetCount(*cs);
    Snapshot();
    Settings.GaussRadius = 1;
    ASSERT_TRUE(CSFIR(*cs, 0));
    const auto full = std::make_unique<TCS>(*cs);

    *cs = *old;
    Settings.GaussRadius = 0.5;
    ASSERT_TRUE(CSFIR(*cs, 0));
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            TDbl3D half;
            for (int k = 0; k < 3; ++k) half[k] = (Old(i, j)[k] + full->CP[i][j][k]) / 2;
            ExpectNear3(cs->CP[i][j], half, 1e-15);
        }

    *cs = *old;
    Settings.GaussRadius = 0;
    ASSERT_TRUE(CSFIR(*cs, 0));
    ExpectUnchanged();

    // A wider radius weighs the neighbours more: the point moves further.
    *cs = *old;
    Settings.GaussRadius = 3;
    ASSERT_TRUE(CSFIR(*cs, 0));
    EXPECT_GT(std::fabs(cs->CP[3][3][2] - Old(3, 3)[2]), std::fabs(full->CP[3][3][2] - Old(3, 3)[2]));
}

TEST_F(ShapeOps, SmoothingWithoutTwoSelectedPointsOnlyAveragesThePoles) {
    Init(SCTYPE_SPHERE, 9, 9);
    for (int i = 0; i < 8; ++i) {
        cs->CP[i][0][0] = 0.01 * i;
        cs->CP[i][8][1] = -0.02 * i;
    }
    // Counting would merge the poles first; the count is set by hand.
    cs->SP[3][4] = 1;
    cs->Count = 1;
    Snapshot();
    ASSERT_TRUE(CSFIR(*cs, 1));
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(cs->CP[i][0][0], 0.035);
        EXPECT_DOUBLE_EQ(cs->CP[i][8][1], -0.07);
        for (int j = 1; j < 8; ++j) EXPECT_EQ(cs->CP[i][j], Old(i, j));
    }
    EXPECT_FALSE(CSFIR(*cs, 4));
    EXPECT_FALSE(CSFIR(*cs, -1));
}

TEST_F(ShapeOps, PoleAveragingIsForSpheresOnly) {
    for (TScType t : {SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER}) {
        Init(t, 9, 9);
        cs->CP[2][0][0] += 0.1;
        Snapshot();
        EXPECT_FALSE(CSAverage(*cs));
        ExpectUnchanged();
    }
}

TEST_F(ShapeOps, NeighbourLookupWrapsByStitchingType) {
    struct Case {
        TScType type;
        int i, j, wi, wj;
    };
    // 9 columns (W = 8) by 7 rows (H = 6).
    for (Case c :
         {Case{SCTYPE_TORUS, -1, -1, 7, 5}, Case{SCTYPE_TORUS, 9, 7, 1, 1}, Case{SCTYPE_PLANE, -1, 7, 0, 6},
          Case{SCTYPE_PLANE, 9, -1, 8, 0}, Case{SCTYPE_CYLINDER, -1, 7, 7, 6}, Case{SCTYPE_CYLINDER, 9, -1, 1, 0},
          Case{SCTYPE_SPHERE, 5, -1, 0, 0}, Case{SCTYPE_SPHERE, 5, 7, 8, 6}, Case{SCTYPE_SPHERE, -1, 3, 7, 3}}) {
        SCOPED_TRACE(::testing::Message() << int(c.type) << ": " << c.i << "," << c.j);
        Init(c.type, 9, 7);
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 7; ++j) CPWork[i][j] = {double(i), double(j), 0};
        cs->SP[c.wi][c.wj] = 1;
        TDbl3D p;
        EXPECT_TRUE(DblGet(*cs, c.i, c.j, p));
        EXPECT_EQ(p, (TDbl3D{double(c.wi), double(c.wj), 0}));
        cs->RP[c.wi][c.wj] = 1;
        EXPECT_FALSE(DblGet(*cs, c.i, c.j, p));
    }
}

TDbl3DLine Line(std::initializer_list<TDbl3D> pts) {
    TDbl3DLine L{};
    L.n = static_cast<int32_t>(pts.size());
    int k = 0;
    for (const TDbl3D& p : pts) L.P[k++] = p;
    return L;
}

TEST_F(ShapeOps, EqualDistanceRespacesAlongTheLine) {
    TDbl3DLine L = Line({{0, 0, 0}, {0.1, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(EqDistance(L));
    ExpectNear3(L.P[1], {0.5, 0, 0}, 1e-15);

    L = Line({{0, 0, 0}, {0.05, 0, 0}, {0.1, 0, 0}, {0.7, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(EqDistance(L));
    for (int k = 0; k < 5; ++k) ExpectNear3(L.P[k], {0.25 * k, 0, 0}, 1e-15);

    // Around a corner: each new point sits one third of the length further on.
    L = Line({{0, 0, 0}, {0.2, 0, 0}, {0.3, 0, 0}, {0.3, 0.3, 0}});
    ASSERT_TRUE(EqDistance(L));
    ExpectNear3(L.P[1], {0.2, 0, 0}, 1e-15);
    ExpectNear3(L.P[2], {0.3, 0.1, 0}, 1e-15);
    ExpectNear3(L.P[3], {0.3, 0.3, 0}, 0);

    // Repeated points are a segment of no length; still finite.
    L = Line({{0, 0, 0}, {0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(EqDistance(L));
    ExpectNear3(L.P[1], {1.0 / 3, 0, 0}, 1e-15);
    ExpectNear3(L.P[2], {2.0 / 3, 0, 0}, 1e-15);
}

TEST_F(ShapeOps, EqualDistanceLeavesLinesWithoutLengthOrPoints) {
    const TDbl3D p{0.2, -0.1, 0.4};
    TDbl3DLine L = Line({p, p, p, p});
    EXPECT_FALSE(EqDistance(L));
    for (int k = 0; k < 4; ++k) EXPECT_EQ(L.P[k], p);

    L = Line({{0, 0, 0}, {1, 0, 0}});
    EXPECT_FALSE(EqDistance(L));
    EXPECT_EQ(L.P[1], (TDbl3D{1, 0, 0}));
    for (int n : {-1, 0, 258}) {
        L.n = n;
        EXPECT_FALSE(EqDistance(L));
    }
}

}  // namespace
}  // namespace quorin
