// The point table: its geometry in small and wide panes, the point under the
// mouse, the selection gestures with their seam, pole and group rules, typed
// values and key steps, the Edit commands and the drawing.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "RecordCanvas.h"
#include "TestShape.h"
#include "grid.h"
#include "inbetween.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "uColHSL.h"
#include "uFMXUtils.h"
#include "uScBitmap.h"

namespace quorin {
namespace {

using test::TOp;
using test::TOpKind;
using test::TRecordCanvas;

using TPoints = std::set<std::pair<int, int>>;

// The pitch is 15 pixels, used for both the header and the cells: BitmapLayout takes it, and the
// Cell, ColumnHead and RowHead helpers assume it.
constexpr int P = 15;  // the table's pitch

// Settings, KeysDown and BitmapStep are globals, so each test starts and ends with their defaults.
class BitmapPage : public ::testing::Test {
protected:
    void SetUp() override {
        Settings = TSettings{};
        KeysDown.reset();
        BitmapStep = 1.0f;
        Shape(SCTYPE_PLANE, 5, 5);
        page = NewEditPage<TScBitmap>();
        image.Width = image.Height = 200;
    }
    void TearDown() override {
        Settings = TSettings{};
        BitmapStep = 1.0f;
    }

    // A shape whose points all differ, nothing selected, locked or grouped.
    void Shape(TScType Type, int MaxI, int MaxJ) {
        CSInit(*cs, Type, MaxI, MaxJ);
        for (int i = 0; i < MaxI; ++i)
            for (int j = 0; j < MaxJ; ++j) cs->CP[i][j] = {(i - 2) * 0.1, (j - 2) * 0.1, 0.01 * (i + j)};
        CSMarge(*cs, 0);
        // The backup is taken last so that the pre-edit copy matches the final points.
        CSBackup(*cs);
    }

    // The centre of the cell of grid point (i, j) with nothing scrolled.
    QPointF Cell(int i, int j) const { return {P * (i + 1) + 7.0, P * (cs->CPMaxJ - j) + 7.0}; }
    // Column i sits after the row-header column. Row j is drawn at display row CPMaxJ - j, because
    // the table shows the last grid row first.
    QPointF ColumnHead(int i) const { return {P * (i + 1) + 7.0, 7.0}; }
    QPointF RowHead(int j) const { return {7.0, P * (cs->CPMaxJ - j) + 7.0}; }
    static constexpr QPointF Corner{7, 7};

    // A rubber band from a to b, as the pane hands it over.
    void Gesture(QPointF a, QPointF b, bool Shift = false) {
        // The gesture is one press, one move and one release, all with the same modifier. The
        // release must report a change.
        const Qt::KeyboardModifiers m = Shift ? Qt::ShiftModifier : Qt::NoModifier;
        page->MouseLDown(*cs, image, m, float(a.x()), float(a.y()));
        page->MouseMove(*cs, image, m, float(b.x()), float(b.y()));
        EXPECT_TRUE(page->MouseLUp(*cs, image, m, float(b.x()), float(b.y())));
    }

    // Clearing SP before setting the points and then recounting keeps Count equal to the chosen
    // set.
    void Select(const TPoints& Points) {
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (auto [i, j] : Points) cs->SP[i][j] = 1;
        CSGetCount(*cs);
    }

    TPoints Selected() const {
        TPoints s;
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j)
                if (cs->SP[i][j]) s.insert({i, j});
        return s;
    }

    // Both ranges are inclusive.
    TPoints Block(int i0, int i1, int j0, int j1) const {
        TPoints s;
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) s.insert({i, j});
        return s;
    }

    // SetUp's Shape call initialises this shape before any test reads it.
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    std::unique_ptr<TScBitmap> page;
    TEditImage image;
};

// Want lists nI, nJ, BMaxI, BMaxJ, Edit_X, Edit_Y, i0, j0, Cols and Rows. For example, (300-15)/15
// = 19 whole cells fit, 33-19 = 14 columns remain to scroll, and 14*15 = 210 pixels is the largest
// offset.
TEST(BitmapLayoutTest, SmallAndWidePanes) {
    struct {
        int MaxI, MaxJ;
        float W, H, X, Y;
        TBitmapLayout Want;
    } cases[] = {
        // 300 pixels hold 19 whole cells after the header: 14 columns to scroll, 0..210 pixels.
        {33, 33, 300, 300, 0, 0, {19, 19, 14, 14, 0, 0, 0, 0, 20, 20}},
        {33, 33, 300, 300, 1000, 100, {19, 19, 14, 14, 210, 100, 14, 7, 19, 20}},
        {33, 33, 300, 300, -40, 22, {19, 19, 14, 14, 0, 22, 0, 1, 20, 20}},
        {33, 33, 300, 300, 7, 8, {19, 19, 14, 14, 7, 8, 0, 1, 20, 20}},
        // A pane wider than the grid: nothing to scroll.
        {33, 9, 600, 300, 50, 50, {39, 19, -6, -10, 0, 0, 0, 0, 33, 9}},
        {257, 257, 1200, 900, 0, 0, {79, 59, 178, 198, 0, 0, 0, 0, 80, 60}},
        // Smaller than one cell, or not a size at all.
        {5, 5, 10, 10, 0, 0, {-1, -1, 6, 6, 0, 0, 0, 0, 0, 0}},
        {5,
         5,
         std::numeric_limits<float>::quiet_NaN(),
         -3,
         std::numeric_limits<float>::infinity(),
         std::numeric_limits<float>::quiet_NaN(),
         {-1, -1, 6, 6, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ << " in " << c.W << "x" << c.H << " at " << c.X
                                        << "," << c.Y);
        // An offset of 1000 is clamped to 210, which gives i0 = 14 and Cols = 33-14 = 19. Offsets
        // round to whole cells: 8/15 rounds to row 1, and 100/15 rounds to 7. A pane under one
        // cell, or one with non-finite sizes, gives -1 cells and nothing to draw.
        const TBitmapLayout l = BitmapLayout(c.MaxI, c.MaxJ, c.W, c.H, c.X, c.Y, P);
        EXPECT_EQ(l.nI, c.Want.nI);
        EXPECT_EQ(l.nJ, c.Want.nJ);
        EXPECT_EQ(l.BMaxI, c.Want.BMaxI);
        EXPECT_EQ(l.BMaxJ, c.Want.BMaxJ);
        EXPECT_EQ(l.Edit_X, c.Want.Edit_X);
        EXPECT_EQ(l.Edit_Y, c.Want.Edit_Y);
        EXPECT_EQ(l.i0, c.Want.i0);
        EXPECT_EQ(l.j0, c.Want.j0);
        EXPECT_EQ(l.Cols, c.Want.Cols);
        EXPECT_EQ(l.Rows, c.Want.Rows);
    }
}

// D2DTable leaves BMaxI behind for the scroll bars. Bar values run from 0 to 100 over that range:
// 100 maps to 14*15 = 210 pixels and 50 maps to 105.
TEST_F(BitmapPage, ScrollBarsRunOverTheScrollRangeThatTheLastDrawingLeft) {
    Shape(SCTYPE_PLANE, 33, 33);
    TRecordCanvas c;
    page->D2DTable(*cs, c, 300, 300);
    ASSERT_EQ(page->BMaxI, 14);
    page->Scroll1W(100);
    page->Scroll1H(50);
    EXPECT_EQ(page->Edit_X, 210);
    EXPECT_EQ(page->Edit_Y, 105);
    float x = -1, y = -1;
    page->Scroll1Update(x, y);
    EXPECT_FLOAT_EQ(x, 100);
    EXPECT_FLOAT_EQ(y, 50);
    // Wide enough for the whole grid: the offset goes back to 0 and the bar to its start.
    page->D2DTable(*cs, c, 600, 600);
    EXPECT_LE(page->BMaxI, 0);
    EXPECT_EQ(page->Edit_X, 0);
    page->Scroll1Update(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // MaxWidth(33) is expected to return 511.
    EXPECT_EQ(page->MaxWidth(33), 511);
}

// 65x17 in 300x200 leaves 46 columns and 5 rows to scroll. The wheel therefore moves Edit_X by 16
// pixels a notch.
TEST_F(BitmapPage, TheWheelScrollsAlongTheLongerRangeAndTheNextDrawingClamps) {
    Shape(SCTYPE_PLANE, 65, 17);
    TRecordCanvas c;
    page->D2DTable(*cs, c, 300, 200);  // 46 columns and 5 rows to scroll
    page->ZoomWheel(120, 10, 10);
    page->ZoomWheel(120, 10, 10);
    EXPECT_EQ(page->Edit_X, 32);
    // A zero delta scrolls back like a negative one. Offsets may go below zero until the next
    // D2DTable clamps them.
    page->ZoomWheel(0, 0, 0);  // no delta scrolls back
    EXPECT_EQ(page->Edit_X, 16);
    EXPECT_EQ(page->Edit_Y, 0);
    page->ZoomWheel(-120, 0, 0);
    page->ZoomWheel(-120, 0, 0);
    EXPECT_EQ(page->Edit_X, -16);
    page->D2DTable(*cs, c, 300, 200);
    EXPECT_EQ(page->Edit_X, 0);
    // A tall grid scrolls down.
    Shape(SCTYPE_PLANE, 9, 65);
    page->D2DTable(*cs, c, 300, 200);
    page->ZoomWheel(120, 0, 0);
    EXPECT_EQ(page->Edit_Y, 16);
    EXPECT_EQ(page->Edit_X, 0);
    EXPECT_DOUBLE_EQ(page->Edit_Zoom, 258.0 * 15) << "the wheel never zooms the table";
}

// The cases include headers, the space outside the table, rounding of scroll offsets and
// non-finite input. Headers give -1 on their own axis. Positions past the table clamp to the last
// column and grid row 0.
TEST_F(BitmapPage, ThePointUnderTheMouse) {
    Shape(SCTYPE_PLANE, 9, 7);
    struct {
        float X, Y, EditX, EditY;
        int i, j;
    } cases[] = {
        {7, 7, 0, 0, -1, -1},        // the corner
        {7, 40, 0, 0, -1, 5},        // a row header: display row 1 is grid row 5
        {40, 7, 0, 0, 1, -1},        // a column header
        {-30, -30, 0, 0, -1, -1},    // left of and above the table
        {16, 16, 0, 0, 0, 6},        // the first cell shows the grid's last row
        {29.9f, 110, 0, 0, 0, 0},    // the last row
        {1000, 1000, 0, 0, 8, 0},    // beyond the table: the last column, row 0
        {16, 16, 30, 15, 2, 5},      // scrolled by two columns and one row
        {16, 16, 22, 8, 1, 5},       // offsets round to whole cells
        {16, 16, -300, -300, 0, 6},  // offsets not yet clamped still give a used point
        {16, 16, 1e30f, 1e30f, 8, 0},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        page->Edit_X = c.EditX;
        page->Edit_Y = c.EditY;
        int i = 99, j = 99;
        // i and j start at 99 so that a case where SelectXY writes nothing cannot pass by
        // accident.
        page->SelectXY(*cs, c.X, c.Y, i, j);
        EXPECT_EQ(i, c.i) << c.X << "," << c.Y << " scrolled " << c.EditX << "," << c.EditY;
        EXPECT_EQ(j, c.j) << c.X << "," << c.Y << " scrolled " << c.EditX << "," << c.EditY;
    }
    // The value read-out names the bytes of the point under the mouse, nothing over a header.
    page->Edit_X = page->Edit_Y = 0;
    int v[3], w[3];
    EXPECT_FALSE(page->XYZValue(*cs, 7, 40, v[0], v[1], v[2]));
    // Position (40, 40) is column 1 and display row 1, which is grid row 5. The read-out must
    // match the bytes that CPValue gives for that point.
    ASSERT_TRUE(page->XYZValue(*cs, 40, 40, v[0], v[1], v[2]));
    CPValue(cs->CP, 1, 5, w[0], w[1], w[2]);
    EXPECT_EQ(std::vector<int>(v, v + 3), std::vector<int>(w, w + 3));
}

// A typed byte b becomes (b-127)/128: 127 gives 0, 255 gives 1 and 0 gives -0.9921875. Point (2,
// 3) is selected but locked.
TEST_F(BitmapPage, TypedValuesAndStepsMoveTheSelectedUnlockedPointsOnly) {
    Select({{1, 1}, {2, 3}, {4, 4}});
    cs->RP[2][3] = 1;
    const TDbl3D locked = cs->CP[2][3], other = cs->CP[0][0];
    EXPECT_TRUE(page->UpdateAbs(*cs, 127, 255, 0));
    for (auto [i, j] : {std::pair{1, 1}, std::pair{4, 4}}) {
        EXPECT_EQ(cs->CP[i][j][0], 0.0);
        EXPECT_EQ(cs->CP[i][j][1], 1.0);
        EXPECT_EQ(cs->CP[i][j][2], -0.9921875);
    }
    EXPECT_TRUE(test::BitIdentical(cs->CP[2][3], locked));
    EXPECT_TRUE(test::BitIdentical(cs->CP[0][0], other));

    // Steps of 1/128, clamped at the edge of the edit range.
    EXPECT_TRUE(page->UpdateRel(*cs, 2, 3, -1));
    EXPECT_EQ(cs->CP[1][1][0], 2.0 / 128);
    EXPECT_EQ(cs->CP[1][1][1], 1.0);
    EXPECT_EQ(cs->CP[1][1][2], -0.9921875);
    EXPECT_TRUE(test::BitIdentical(cs->CP[2][3], locked));
    Settings.EditAreaWide = true;
    EXPECT_TRUE(page->UpdateRel(*cs, 0, 3, 0));
    EXPECT_EQ(cs->CP[1][1][1], 1.0 + 3.0 / 128);

    // Not numbers, or nothing that may move: nothing happens.
    const TDbl3D p = cs->CP[1][1];
    // NaN or infinite input returns false. So does a selection with no unlocked point, and nothing
    // moves in either case.
    EXPECT_FALSE(page->UpdateAbs(*cs, std::nanf(""), 0, 0));
    EXPECT_FALSE(page->UpdateRel(*cs, 0, std::numeric_limits<float>::infinity(), 0));
    EXPECT_TRUE(test::BitIdentical(cs->CP[1][1], p));
    Select({{2, 3}});
    EXPECT_FALSE(page->UpdateAbs(*cs, 0, 0, 0));
    EXPECT_TRUE(test::BitIdentical(cs->CP[2][3], locked));
}

// Each key moves by BitmapStep/128, here 2.5/128. Left adds to x and Right subtracts from it. Up
// and Down move y, and Home and End move z.
TEST_F(BitmapPage, TheSixKeysStepTheSelectionByTheStepSize) {
    BitmapStep = 2.5f;
    struct {
        int QtKey;
        double dx, dy, dz;
    } keys[] = {
        {Qt::Key_Left, 2.5, 0, 0},  {Qt::Key_Right, -2.5, 0, 0}, {Qt::Key_Up, 0, 2.5, 0},
        {Qt::Key_Down, 0, -2.5, 0}, {Qt::Key_Home, 0, 0, 2.5},   {Qt::Key_End, 0, 0, -2.5},
    };
    Select({{2, 2}});
    for (const auto& k : keys) {
        const TDbl3D p = cs->CP[2][2];
        // KeyCodeOf maps the Qt key to the page's key code. The dereference assumes that all six
        // keys have one.
        uint16_t code = *KeyCodeOf(k.QtKey, false);
        EXPECT_EQ(page->KeyLUp(*cs, code, Qt::NoModifier), 2) << k.QtKey;
        EXPECT_DOUBLE_EQ(cs->CP[2][2][0], p[0] + k.dx / 128) << k.QtKey;
        EXPECT_DOUBLE_EQ(cs->CP[2][2][1], p[1] + k.dy / 128) << k.QtKey;
        EXPECT_DOUBLE_EQ(cs->CP[2][2][2], p[2] + k.dz / 128) << k.QtKey;
    }
    // Other keys are not the table's; without a selection no key is.
    const TDbl3D p = cs->CP[2][2];
    // Space is not one of the six keys, and once nothing is selected even an arrow returns 0.
    uint16_t space = KeyCodeSpace, left = KeyCodeLeft;
    EXPECT_EQ(page->KeyLUp(*cs, space, Qt::NoModifier), 0);
    Select({});
    EXPECT_EQ(page->KeyLUp(*cs, left, Qt::NoModifier), 0);
    EXPECT_TRUE(test::BitIdentical(cs->CP[2][2], p));
}

// A header drag selects whole rows or columns between the two headers. With Shift, a drag that
// starts on a wholly selected line removes the band instead. A drag from a row header to a column
// header selects nothing.
TEST_F(BitmapPage, HeaderCornerAndCellGesturesWithAndWithoutShift) {
    Shape(SCTYPE_PLANE, 6, 5);
    const TPoints some = {{0, 0}, {3, 2}};
    struct Case {
        const char* What;
        TPoints Before;
        QPointF From, To;
        bool Shift;
        TPoints After;
    };
    const Case cases[] = {
        {"corner clears", some, Corner, Corner, false, {}},
        {"corner with Shift keeps", some, Corner, Corner, true, some},
        {"row headers select their rows", some, RowHead(4), RowHead(3), false, Block(0, 5, 3, 4)},
        {"Shift adds rows", some, RowHead(1), RowHead(1), true,
         [&] {
             TPoints s = some;
             for (auto p : Block(0, 5, 1, 1)) s.insert(p);
             return s;
         }()},
        {"Shift from a whole row deselects", Block(0, 5, 1, 3), RowHead(3), RowHead(2), true, Block(0, 5, 1, 1)},
        {"column headers select their columns", some, ColumnHead(1), ColumnHead(2), false, Block(1, 2, 0, 4)},
        {"Shift from a whole column deselects", Block(1, 2, 0, 4), ColumnHead(2), ColumnHead(4), true,
         Block(1, 1, 0, 4)},
        {"a cell becomes the selection", some, Cell(4, 4), Cell(4, 4), false, {{4, 4}}},
        {"Shift adds a cell", some, Cell(4, 4), Cell(4, 4), true, {{0, 0}, {3, 2}, {4, 4}}},
        {"Shift on a selected cell deselects", some, Cell(3, 2), Cell(3, 2), true, {{0, 0}}},
        {"a band selects a block", some, Cell(4, 1), Cell(2, 3), false, Block(2, 4, 1, 3)},
        {"from a header across cells", {}, RowHead(2), Cell(3, 1), false, Block(0, 5, 1, 2)},
        {"from a row header to a column header selects nothing", some, RowHead(1), ColumnHead(2), false, {}},
    };
    for (const Case& c : cases) {
        Select(c.Before);
        Gesture(c.From, c.To, c.Shift);
        EXPECT_EQ(Selected(), c.After) << c.What;
        EXPECT_EQ(cs->Count, int(c.After.size())) << c.What;
        // Every gesture must end with the range mode back at idle.
        EXPECT_EQ(page->RangeMode, RangeIdle);
    }
}

// Copies share one point, so Count counts them once. A sphere's row 0 and row 8 are poles, and
// column 8 repeats column 0. On a torus, both the last row and the last column repeat the first,
// so row 0 gives 18 cells but only 8 points.
TEST_F(BitmapPage, SeamAndPoleCopiesFollowTheCellsThatStandForThem) {
    struct Case {
        const char* What;
        TScType Type;
        QPointF From, To;
        TPoints After;
        int Count;
    };
    Shape(SCTYPE_SPHERE, 9, 9);
    const auto both = [](TPoints a, const TPoints& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"sphere: a cell of row 0 selects the pole", SCTYPE_SPHERE, Cell(3, 0), Cell(3, 0), Block(0, 8, 0, 0), 1},
        {"sphere: the top pole", SCTYPE_SPHERE, Cell(5, 8), Cell(5, 8), Block(0, 8, 8, 8), 1},
        {"sphere: the seam column", SCTYPE_SPHERE, Cell(8, 4), Cell(8, 5), {{0, 4}, {0, 5}, {8, 4}, {8, 5}}, 2},
        {"torus: row 0 is row 8", SCTYPE_TORUS, RowHead(0), RowHead(0), both(Block(0, 8, 0, 0), Block(0, 8, 8, 8)), 8},
        {"torus: the corner cell", SCTYPE_TORUS, Cell(8, 0), Cell(8, 0), {{0, 0}, {8, 0}, {0, 8}, {8, 8}}, 1},
        {"cylinder: the seam column", SCTYPE_CYLINDER, Cell(8, 0), Cell(8, 2),
         both(Block(0, 0, 0, 2), Block(8, 8, 0, 2)), 3},
        {"plane: no copies", SCTYPE_PLANE, Cell(8, 0), Cell(8, 0), {{8, 0}}, 1},
    };
    for (const Case& c : cases) {
        Shape(c.Type, 9, 9);
        Gesture(c.From, c.To);
        EXPECT_EQ(Selected(), c.After) << c.What;
        EXPECT_EQ(cs->Count, c.Count) << c.What;
    }
    // Deselecting one copy deselects them all.
    Shape(SCTYPE_SPHERE, 9, 9);
    // The second click, with Shift on another cell of the selected pole, deselects all nine
    // copies.
    Gesture(Cell(3, 0), Cell(3, 0));
    Gesture(Cell(6, 0), Cell(6, 0), true);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(cs->SP[i][0]) << i;
    EXPECT_EQ(cs->Count, 0);
}

// Points (1, 1), (2, 3) and (4, 0) form group 7. Point (0, 4) is in group 2 and stays out.
TEST_F(BitmapPage, OnePointOfAGroupSelectsAndDeselectsTheWholeGroup) {
    for (auto [i, j] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{4, 0}}) cs->GP[i][j] = 7;
    cs->GP[0][4] = 2;
    Gesture(Cell(1, 1), Cell(1, 1));
    EXPECT_EQ(Selected(), (TPoints{{1, 1}, {2, 3}, {4, 0}}));
    EXPECT_EQ(cs->Count, 3);
    Gesture(Cell(2, 3), Cell(2, 3), true);
    EXPECT_EQ(Selected(), TPoints{});
}

TEST_F(BitmapPage, MagnetGathersTheUnlockedSelectionAtItsCentroid) {
    Select({{0, 0}, {4, 0}, {4, 4}, {2, 2}});
    cs->RP[2][2] = 1;
    const TDbl3D locked = cs->CP[2][2];
    TDbl3D c;
    // CSGPGet gives the centroid before the edit. The locked point keeps its place, and Count
    // stays at four.
    CSGPGet(*cs, c);
    ASSERT_TRUE(page->EditMagnet(*cs));
    for (auto [i, j] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{4, 4}})
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(cs->CP[i][j][k], c[k]) << i << "," << j;
    EXPECT_TRUE(test::BitIdentical(cs->CP[2][2], locked));
    EXPECT_EQ(cs->Count, 4);
}

TEST_F(BitmapPage, EditCommandsClampAndRecountByThemselves) {
    // stale leaves a wrong Count and a coordinate outside the edit range. Each command must clamp
    // and recount by itself, with no later step to do it.
    const auto stale = [&] {
        cs->Count = 99;
        cs->CP[0][1][1] = 1.5;  // outside the edit range
    };
    const auto settled = [&](const char* What) {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                for (int k = 0; k < 3; ++k)
                    EXPECT_TRUE(cs->CP[i][j][k] >= -0.9921875 && cs->CP[i][j][k] <= 1.0) << What << " " << i << j;
        EXPECT_EQ(cs->Count, int(Selected().size())) << What;
    };
    Select(Block(1, 3, 1, 3));
    stale();
    EXPECT_TRUE(page->EditSmooth(*cs, 1));
    settled("smooth");

    // A column of three: the middle point goes half way between its ends.
    Select(Block(2, 2, 0, 2));
    // The table's equal-interval check must agree with PalvenEQLineCan.
    EXPECT_EQ(page->EditEQLineCan(*cs), PalvenEQLineCan(*cs));
    ASSERT_TRUE(page->EditEQLineCan(*cs));
    cs->CP[2][1] = {0.3, 0.3, 0.3};
    CSBackup(*cs);
    stale();
    EXPECT_TRUE(page->EditEQLine(*cs));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cs->CP[2][1][k], (cs->CP[2][0][k] + cs->CP[2][2][k]) / 2, 1e-12);
    settled("equal intervals");

    ASSERT_TRUE(page->EditEQDistCan(*cs));
    stale();
    EXPECT_TRUE(page->EditEQDist(*cs));
    settled("equal distance");

    // An L shape is no rectangle.
    Select({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_FALSE(page->EditEQDistCan(*cs));
    EXPECT_FALSE(page->EditEQLineCan(*cs));
}

// A cell's fill spans from half a pixel past the cell's edge to 14.5 pixels, which makes it 14
// wide.
bool IsCellFill(const TOp& o) { return o.Kind == TOpKind::FillRect && o.Rect.width() == 14; }

// Column 2 and row 1 are wholly selected, and (0, 4) is both locked and selected. Point (3, 0) is
// in group 4.
TEST_F(BitmapPage, TheDrawingShowsColoursFlagsGroupsAndWholeLines) {
    Select(Block(2, 2, 0, 4));                     // column 2 wholly
    for (int i = 0; i < 5; ++i) cs->SP[i][1] = 1;  // row 1 wholly
    cs->SP[0][4] = 1;                              // and the top-left point
    cs->RP[1][3] = 1;
    cs->RP[0][4] = 1;
    cs->GP[3][0] = 4;
    CSGetCount(*cs);
    TRecordCanvas c;
    page->D2DTable(*cs, c, 120, 100);
    ASSERT_FALSE(c.Ops.empty());
    // The drawing opens with a grey clear and then the white corner cell.
    EXPECT_EQ(c.Ops[0].Kind, TOpKind::Clear);
    EXPECT_EQ(c.Ops[0].Color, 0xFF808080u);
    EXPECT_EQ(c.Ops[1].Kind, TOpKind::FillRect);
    EXPECT_EQ(c.Ops[1].Rect, QRectF(0, 0, 15, 15));
    EXPECT_EQ(c.Ops[1].Color, 0xFFFFFFFFu);

    // Headers: silver over a whole column, labels counted from the top for rows.
    const auto head = [&](const QRectF& r) {
        // head finds a header's fill and returns it with the next operation, which holds its
        // label.
        for (size_t k = 0; k + 1 < c.Ops.size(); ++k)
            if (c.Ops[k].Kind == TOpKind::FillRect && c.Ops[k].Rect == r) return std::pair{c.Ops[k], c.Ops[k + 1]};
        ADD_FAILURE() << "no header at " << r.x() << "," << r.y();
        return std::pair{TOp{TOpKind::Clear}, TOp{TOpKind::Clear}};
    };
    EXPECT_EQ(head(QRectF(45, 0, 15, 15)).first.Color, 0xFFC0C0C0u);
    EXPECT_EQ(head(QRectF(30, 0, 15, 15)).first.Color, 0xFFFFFFFFu);
    EXPECT_EQ(head(QRectF(75, 0, 15, 15)).second.Text, "G0");
    EXPECT_EQ(head(QRectF(30, 0, 15, 15)).second.Text, "01");
    EXPECT_EQ(head(QRectF(0, 15, 15, 15)).second.Text, "00");
    EXPECT_EQ(head(QRectF(0, 60, 15, 15)).first.Color, 0xFFC0C0C0u) << "grid row 1 is display row 3";
    EXPECT_EQ(head(QRectF(0, 30, 15, 15)).first.Color, 0xFFFFFFFFu);
    EXPECT_EQ(head(QRectF(0, 75, 15, 15)).second.Text, "G0");
    EXPECT_EQ(head(QRectF(0, 75, 15, 15)).first.Color, 0xFFFFFFFFu);
    // Ten labels are expected in black, one for each of the five columns and five rows.
    EXPECT_EQ(c.Count([](const TOp& o) { return o.Kind == TOpKind::Text && o.Color == 0xFF000000u; }), 10);

    // Cells: the point's sculpt-map colour framed by its flags, crisp, one pixel wide.
    EXPECT_EQ(c.Count(IsCellFill), 25);
    // cell collects the fill and frame rectangles that start within two pixels of the cell's
    // top-left corner.
    const auto cell = [&](int i, int j) {
        const double x = 15 * (i + 1), y = 15 * (5 - j);
        std::vector<TOp> ops;
        for (const TOp& o : c.Ops)
            if ((o.Kind == TOpKind::FillRect || o.Kind == TOpKind::Rect) && o.Rect.x() > x && o.Rect.x() < x + 2 &&
                o.Rect.y() > y && o.Rect.y() < y + 2)
                ops.push_back(o);
        return ops;
    };
    const std::vector<TOp> plain = cell(4, 2);
    ASSERT_EQ(plain.size(), 2u);
    int v[3];
    CPValue(cs->CP, 4, 2, v[0], v[1], v[2]);
    EXPECT_EQ(plain[0].Color, FMXRGB(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])));
    // Both the fill and the frame run from +0.5 to +14.5 inside the cell, so the one-pixel aliased
    // line stays crisp.
    EXPECT_EQ(plain[0].Rect, QRectF(QPointF(75.5, 45.5), QPointF(89.5, 59.5)));
    EXPECT_EQ(plain[1].Rect, plain[0].Rect);
    EXPECT_EQ(plain[1].Color, 0xFFFFFFFFu);
    EXPECT_TRUE(plain[1].Aliased);
    EXPECT_EQ(plain[1].Thickness, 1);
    // Frame colours: red for selected, cyan for locked and yellow for both.
    EXPECT_EQ(cell(2, 2)[1].Color, 0xFFFF0000u) << "selected";
    EXPECT_EQ(cell(1, 3)[1].Color, 0xFF00FFFFu) << "locked";
    EXPECT_EQ(cell(0, 4)[1].Color, 0xFFFFFF00u) << "locked and selected";
    const std::vector<TOp> grouped = cell(3, 0);
    ASSERT_EQ(grouped.size(), 3u);
    EXPECT_EQ(grouped[2].Color, GPCol(4));
    // A grouped cell gets a third, inner ring in its group colour, inset one more pixel than the
    // frame.
    EXPECT_EQ(grouped[2].Rect, QRectF(QPointF(61.5, 76.5), QPointF(73.5, 88.5)));
    for (const TOp& o : c.Ops) EXPECT_EQ(o.Opacity, 1);
}

TEST_F(BitmapPage, OnlyTheShownCellsAreDrawn) {
    // Edit_X 150 is column 10 and Edit_Y 45 is display row 3. A 300x200 pane fits 19 columns and
    // 12 rows, and one extra of each is drawn for the partial cell.
    Shape(SCTYPE_PLANE, 65, 40);
    page->Edit_X = 150;
    page->Edit_Y = 45;
    TRecordCanvas c;
    page->D2DTable(*cs, c, 300, 200);
    // 19 + 1 columns from column 10 and 12 + 1 rows from display row 3.
    EXPECT_EQ(c.Count(IsCellFill), 20 * 13);
    EXPECT_EQ(c.Count(TOpKind::Text), 20 + 13);
    const auto first = std::find_if(c.Ops.begin(), c.Ops.end(), IsCellFill);
    ASSERT_NE(first, c.Ops.end());
    int v[3];
    // Display row 3 of 40 rows is grid row 39 - 3 = 36.
    CPValue(cs->CP, 10, 39 - 3, v[0], v[1], v[2]);
    EXPECT_EQ(first->Color, FMXRGB(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])));
}

TEST_F(BitmapPage, OneDrawingIntoThePanePicture) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // The GUI application object is set up before the page draws into its picture.
    QGuiApplication app(argc, argv);
    Select(Block(1, 1, 0, 4));
    cs->GP[3][2] = 0;
    image.Width = 120;
    image.Height = 100;
    int repaints = 0;
    image.Repaint = [&] { ++repaints; };
    // MainDisp draws the table at the pane's size into image.Bitmap and calls Repaint once.
    page->MainDisp(*cs, image);
    ASSERT_EQ(image.Bitmap.size(), QSize(120, 100));
    EXPECT_EQ(repaints, 1);
    const auto at = [&](int x, int y) { return TAlphaColor(image.Bitmap.pixel(x, y)); };
    int v[3];
    CPValue(cs->CP, 3, 2, v[0], v[1], v[2]);
    // Cell (3, 2) spans pixels 60..74 across and 45..59 down: outline, group ring, colour.
    EXPECT_EQ(at(67, 52), FMXRGB(uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])));
    EXPECT_EQ(at(60, 52), 0xFFFFFFFFu);
    EXPECT_EQ(at(74, 59), 0xFFFFFFFFu);
    EXPECT_EQ(at(61, 50), GPCol(0));
    EXPECT_EQ(at(30, 52), 0xFFFF0000u) << "a selected cell's outline";
    EXPECT_EQ(at(31, 1), 0xFFC0C0C0u) << "the header of a whole column";
    EXPECT_EQ(at(1, 1), 0xFFFFFFFFu) << "the corner";
    EXPECT_EQ(at(100, 50), 0xFF808080u) << "beside the table";
    // The labels are written in black.
    int dark = 0;
    for (int x = 15; x < 30; ++x)
        for (int y = 0; y < 15; ++y) dark += qGray(image.Bitmap.pixel(x, y)) < 128;
    EXPECT_GT(dark, 4);
}

// ScBitmap is a global page that must exist with these defaults. The wheel must not change its
// zoom.
TEST(BitmapProgram, OneTableWithItsDefaults) {
    ASSERT_NE(ScBitmap, nullptr);
    EXPECT_DOUBLE_EQ(ScBitmap->Edit_Zoom, 258.0 * 15);
    EXPECT_EQ(ScBitmap->CellWidth, 13);
    EXPECT_EQ(ScBitmap->CellWidth2, 15);
    EXPECT_TRUE(ScBitmap->Disp);
    EXPECT_TRUE(ScBitmap->DispMove);
    EXPECT_FALSE(ScBitmap->EditTwistCanV(SCTYPE_SPHERE));
    EXPECT_FALSE(ScBitmap->SidesDlgCan());
}

}  // namespace
}  // namespace quorin
