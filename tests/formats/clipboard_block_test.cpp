// Cutting a selection into a point block and laying a block into another
// selection: anchoring, wrap round closed columns and torus rows, holes,
// markers, locks and the grid's edges.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid.h"
#include "point_flags.h"
#include "shape_size.h"
#include "uClipBrd.h"

namespace quorin {
namespace {

// A 9 x 9 shape whose every point of the used grid is told apart by its
// value, nothing selected or locked.
std::unique_ptr<TCS> Shape(TScType Type) {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, Type, 9, 9);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) cs->CP[i][j] = {i / 16.0, j / 16.0, 0.5};
    SRPInit(cs->SP, 9, 9, false);
    SRPInit(cs->RP, 9, 9, false);
    CSBackup(*cs);
    return cs;
}

void Select(TCS& CS, const std::vector<std::pair<int, int>>& Cells) {
    SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
    for (auto [i, j] : Cells) CS.SP[i][j] = true;
}

// A block of W x H points, point k = (0.01 k, -0.25, 0.125).
TPointBlock Block(int W, int H) {
    TPointBlock b{W, H, {}};
    for (int k = 0; k < W * H; ++k) b.Points.push_back({0.01 * k, -0.25, 0.125});
    return b;
}

TDbl3D BlockPoint(int k) { return {0.01 * k, -0.25, 0.125}; }

std::vector<std::pair<int, int>> Selected(const TCS& CS) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            if (CS.SP[i][j]) cells.emplace_back(i, j);
    return cells;
}

TEST(ClipboardBlock, SelectionBoxLeavesOutTheClosingLines) {
    struct Case {
        TScType type;
        std::vector<std::pair<int, int>> cells;
        int i0, i1, j0, j1;
    };
    const Case cases[] = {
        {SCTYPE_PLANE, {{2, 3}, {5, 1}}, 2, 5, 1, 3},
        // The last column counts on a plane only.
        {SCTYPE_PLANE, {{8, 8}}, 8, 8, 8, 8},
        {SCTYPE_SPHERE, {{8, 4}, {3, 8}}, 3, 3, 8, 8},
        {SCTYPE_CYLINDER, {{8, 4}}, 9, -1, 9, -1},
        // A torus also repeats its first row.
        {SCTYPE_TORUS, {{2, 8}, {4, 7}}, 4, 4, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        auto cs = Shape(c.type);
        for (auto [i, j] : c.cells) cs->SP[i][j] = true;
        int i0, i1, j0, j1;
        SelectRengeGet(*cs, i0, i1, j0, j1);
        EXPECT_EQ(std::vector<int>({i0, i1, j0, j1}), std::vector<int>({c.i0, c.i1, c.j0, c.j1}));
    }
}

TEST(ClipboardBlock, HolesTravelAsMarkersAndLeaveTheTargetAlone) {
    auto from = Shape(SCTYPE_PLANE);
    Select(*from, {{1, 1}, {3, 1}, {2, 2}});
    TPointBlock block;
    ASSERT_TRUE(PointBlockCut(*from, block));
    ASSERT_EQ(block.W, 3);
    ASSERT_EQ(block.H, 2);
    const TDbl3D skip{ClipSkipX, 0, 0};
    EXPECT_EQ(block.Points, (std::vector<TDbl3D>{from->CP[1][1], skip, from->CP[3][1], skip, from->CP[2][2], skip}));

    auto to = Shape(SCTYPE_PLANE);
    // The block's first column goes to the selection's first, its last row to the selection's last.
    Select(*to, {{4, 5}, {6, 3}});
    const auto before = std::make_unique<TCS>(*to);
    ASSERT_TRUE(PointBlockLay(*to, block));
    EXPECT_EQ(to->CP[4][4], from->CP[1][1]);
    EXPECT_EQ(to->CP[6][4], from->CP[3][1]);
    EXPECT_EQ(to->CP[5][5], from->CP[2][2]);
    EXPECT_EQ(to->CP[5][4], before->CP[5][4]);
    EXPECT_EQ(to->CP[4][5], before->CP[4][5]);
    EXPECT_EQ(to->CP[6][3], before->CP[6][3]);
    // Only the written cells are selected now, and counted.
    EXPECT_EQ(Selected(*to), (std::vector<std::pair<int, int>>{{4, 4}, {5, 5}, {6, 4}}));
    EXPECT_EQ(to->Count, 3);
}

TEST(ClipboardBlock, OnePointLandsOnTheFirstColumnAndLastRow) {
    auto cs = Shape(SCTYPE_PLANE);
    Select(*cs, {{2, 2}, {5, 6}});
    ASSERT_TRUE(PointBlockLay(*cs, Block(1, 1)));
    EXPECT_EQ(cs->CP[2][6], BlockPoint(0));
    EXPECT_EQ(Selected(*cs), (std::vector<std::pair<int, int>>{{2, 6}}));
}

TEST(ClipboardBlock, BlocksWrapRoundClosedLinesAndDropWhatFallsOffTheGrid) {
    struct Case {
        const char* name;
        TScType type;
        std::vector<std::pair<int, int>> selection;
        int W, H;
        // Where block point k lands; {-1, -1}: dropped.
        std::vector<std::pair<int, int>> cells;
    };
    const Case cases[] = {
        // Past the last distinct column a sphere continues at column 0.
        {"sphere past the closing column", SCTYPE_SPHERE, {{7, 4}}, 3, 1, {{7, 4}, {0, 4}, {1, 4}}},
        {"cylinder past the closing column", SCTYPE_CYLINDER, {{6, 4}}, 4, 1, {{6, 4}, {7, 4}, {0, 4}, {1, 4}}},
        // A plane drops the columns past its last, and every type but the torus the rows below 0.
        {"plane past the last column", SCTYPE_PLANE, {{7, 4}}, 3, 1, {{7, 4}, {8, 4}, {-1, -1}}},
        {"plane below row 0", SCTYPE_PLANE, {{3, 1}}, 1, 3, {{-1, -1}, {3, 0}, {3, 1}}},
        {"cylinder below row 0", SCTYPE_CYLINDER, {{3, 0}}, 1, 2, {{-1, -1}, {3, 0}}},
        // A torus selection touching row 0 lays the block from row 0 upwards.
        {"torus from row 0", SCTYPE_TORUS, {{2, 0}, {2, 1}}, 1, 3, {{2, 0}, {2, 1}, {2, 2}}},
        // Otherwise its rows below 0 wrap to the top of the ring.
        {"torus below row 0", SCTYPE_TORUS, {{2, 1}}, 1, 3, {{2, 7}, {2, 0}, {2, 1}}},
        {"torus past the closing column", SCTYPE_TORUS, {{7, 3}}, 2, 1, {{7, 3}, {0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto cs = Shape(c.type);
        Select(*cs, c.selection);
        const TPointBlock block = Block(c.W, c.H);
        ASSERT_TRUE(PointBlockLay(*cs, block));
        for (size_t k = 0; k < c.cells.size(); ++k) {
            const auto [i, j] = c.cells[k];
            if (i < 0) continue;
            EXPECT_EQ(cs->CP[i][j], BlockPoint(int(k))) << k;
            EXPECT_TRUE(cs->SP[i][j]) << k;
        }
        // The seam merge carries the first column to the closing one.
        if (c.type != SCTYPE_PLANE) {
            for (int j = 1; j < 8; ++j) EXPECT_EQ(cs->CP[8][j], cs->CP[0][j]) << j;
        }
    }
}

TEST(ClipboardBlock, LockedTargetsKeepTheirValueAndStayUnselected) {
    auto cs = Shape(SCTYPE_PLANE);
    cs->RP[3][4] = true;
    const TDbl3D locked = cs->CP[3][4];
    Select(*cs, {{2, 4}});
    ASSERT_TRUE(PointBlockLay(*cs, Block(3, 1)));
    EXPECT_EQ(cs->CP[2][4], BlockPoint(0));
    EXPECT_EQ(cs->CP[3][4], locked);
    EXPECT_EQ(cs->CP[4][4], BlockPoint(2));
    EXPECT_EQ(Selected(*cs), (std::vector<std::pair<int, int>>{{2, 4}, {4, 4}}));
    EXPECT_EQ(cs->Count, 2);
}

TEST(ClipboardBlock, PastedPointsAreClamped) {
    auto cs = Shape(SCTYPE_PLANE);
    Select(*cs, {{1, 1}});
    ASSERT_TRUE(PointBlockLay(*cs, TPointBlock{1, 1, {{7.0, -7.0, 0.5}}}));
    EXPECT_EQ(cs->CP[1][1], (TDbl3D{ClampMax, ClampMin, 0.5}));
}

TEST(ClipboardBlock, NothingSelectedOrAnEmptyBlockChangesNothing) {
    auto cs = Shape(SCTYPE_SPHERE);
    const auto before = std::make_unique<TCS>(*cs);
    TPointBlock block;
    EXPECT_FALSE(PointBlockCut(*cs, block));
    EXPECT_EQ(block.W, 0);
    EXPECT_TRUE(block.Points.empty());
    EXPECT_FALSE(PointBlockLay(*cs, Block(2, 2)));
    Select(*cs, {{3, 3}});
    before->SP = cs->SP;
    EXPECT_FALSE(PointBlockLay(*cs, TPointBlock{}));
    // A block whose points do not fill W x H is no block.
    EXPECT_FALSE(PointBlockLay(*cs, TPointBlock{2, 2, {{0, 0, 0}}}));
    EXPECT_EQ(std::memcmp(before.get(), cs.get(), sizeof(TCS)), 0);
}

}  // namespace
}  // namespace quorin
