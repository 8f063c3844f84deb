/*
 * Checks what the edit page draws by painting into a recording canvas and inspecting the list of
 * operations it keeps. Operations are told apart only by kind, colour, opacity and thickness, so
 * the helpers below define grid, axis and box-frame lines by those values. PageFixture supplies
 * the page, the point set cs, the pane image and selection helpers. Each test changes Settings or
 * the selection, calls one drawing method, and then counts or orders the recorded operations.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <set>

#include "PageFixture.h"
#include "RecordCanvas.h"
#include "preview_mesh.h"
#include "shape_size.h"
#include "uColHSL.h"

namespace quorin {
namespace {

using test::PageFixture;
using test::TOp;
using test::TOpKind;
using test::TRecordCanvas;

// This is the pen of the cube frame and snap grid lines, which are drawn at half opacity.
constexpr TAlphaColor Silver = 0xFFC0C0C0;
constexpr double Half = 128.0 / 255;

bool IsGrid(const TOp& o) { return o.Kind == TOpKind::Line && o.Color == Silver && o.Opacity == Half; }
bool IsAxis(const TOp& o) {
    return o.Kind == TOpKind::Line && o.Opacity == 200.0 / 255 &&
           std::find(std::begin(AxisColors), std::end(AxisColors), o.Color) != std::end(AxisColors);
}
bool IsBoxFrame(const TOp& o) { return o.Kind == TOpKind::Line && o.Thickness == 3; }

// Index of the first and last op that match.
template <typename P>
std::pair<int, int> Span(const TRecordCanvas& c, P pred) {
    // Both indexes stay -1 when no operation matches.
    int first = -1, last = -1;
    for (int k = 0; k < int(c.Ops.size()); ++k)
        if (pred(c.Ops[k])) {
            if (first < 0) first = k;
            last = k;
        }
    return {first, last};
}

TEST_F(PageFixture, LayersAreDrawnBottomUp) {
    page->bgBitmap = QImage(8, 8, QImage::Format_ARGB32);
    page->isBitmap = true;
    Select({{1, 1}, {3, 3}});
    TRecordCanvas c;
    // Ops 0 and 1 are the white clear and the background bitmap. The quads, grid, axes, control
    // lines, box frame and handles must follow in that order without mixing.
    page->D2DScene(*cs, c, true);
    ASSERT_FALSE(c.Ops.empty());
    EXPECT_EQ(c.Ops[0].Kind, TOpKind::Clear);
    EXPECT_EQ(c.Ops[0].Color, 0xFFFFFFFFu);
    EXPECT_EQ(c.Ops[1].Kind, TOpKind::Bitmap);
    EXPECT_EQ(c.Ops[1].Rect, page->F2D2DRect());
    const auto quads = Span(c, [](const TOp& o) { return o.Kind == TOpKind::Polygon; });
    EXPECT_EQ(quads.first, 2);
    EXPECT_EQ(quads.second, 17) << "16 cells";
    const auto grid = Span(c, IsGrid), axis = Span(c, IsAxis), frame = Span(c, IsBoxFrame);
    EXPECT_LT(quads.second, grid.first);
    // The test page draws its lines in the pens of the grid rows and columns.
    const auto ctrl = Span(c, [](const TOp& o) { return o.Kind == TOpKind::Line && o.Opacity == 1; });
    EXPECT_EQ(grid.second - grid.first + 1, 12) << "cube frame while the grid is off";
    EXPECT_EQ(axis.second - axis.first + 1, 6);
    EXPECT_LT(grid.second, axis.first);
    EXPECT_LT(axis.second, ctrl.first);
    EXPECT_LT(ctrl.second, frame.first);
    EXPECT_EQ(frame.second - frame.first + 1, 4);
    EXPECT_EQ(c.Ops.back().Kind, TOpKind::Rect) << "the box handles come last";

    page->isBitmap = false;
    TRecordCanvas without;
    page->D2DScene(*cs, without, false);
    EXPECT_EQ(without.Count(TOpKind::Bitmap), 0);
    EXPECT_EQ(without.Count(TOpKind::Polygon), 0) << "the drag frame leaves the surface out";
}

TEST_F(PageFixture, ObjectLayerQuadsFollowTheViewLevel) {
    struct {
        int maxI, maxJ, level, quads;
    } cases[] = {
        {9, 9, 1, 64}, {9, 9, 2, 16}, {9, 9, 4, 16}, {17, 9, 4, 16}, {5, 5, 4, 16}, {3, 3, 1, 4},
    };
    // On a 9x9 grid, levels 2 and 4 both expect 16 quads, and 9x5 at level 2 steps columns by 2
    // but rows by 1. So the step in each direction is not simply the view level.
    for (auto k : cases) {
        CSInit(*cs, SCTYPE_PLANE, k.maxI, k.maxJ);
        Settings.ViewLevel = k.level;
        TRecordCanvas c;
        page->D2DObjDisp(*cs, c);
        EXPECT_EQ(c.Count(TOpKind::Polygon), k.quads) << k.maxI << "x" << k.maxJ << " level " << k.level;
    }
    // Cells run rows outer; each quad is the cell's corners in order around it.
    CSInit(*cs, SCTYPE_PLANE, 9, 5);
    Settings.ViewLevel = 2;
    TRecordCanvas c;
    page->D2DObjDisp(*cs, c);
    ASSERT_EQ(c.Ops.size(), 16u) << "columns step 2, rows step 1";
    // Op 1 is the second cell of the first row, covering columns 2 to 4 and rows 0 to 1, drawn as
    // a faint black fill.
    const TOp& q = c.Ops[1];
    EXPECT_EQ(q.Color, 0xFF000000u);
    EXPECT_EQ(q.Opacity, 20.0 / 255);
    EXPECT_EQ(q.Points, (std::vector<QPointF>{page->D3ToF2(cs->CP[2][0]), page->D3ToF2(cs->CP[4][0]),
                                              page->D3ToF2(cs->CP[4][1]), page->D3ToF2(cs->CP[2][1])}));
}

TEST_F(PageFixture, SimplifiedDisplayDragsWithoutTheSurface) {
    image.Width = 400;
    image.Height = 400;
    const int x = 160, y = 180;  // on the surface, away from lines and points
    for (bool simplified : {false, true}) {
        Settings.SimplifiedDisplay = simplified;
        page->DispSet();
        page->MainDisp(*cs, image);
        EXPECT_NE(image.Bitmap.pixel(x, y), 0xFFFFFFFFu) << simplified;
        page->MainDispMove(*cs, image);
        // With simplified display the drag view leaves the surface pixel white; otherwise the
        // surface is still drawn while dragging.
        EXPECT_EQ(image.Bitmap.pixel(x, y) == 0xFFFFFFFFu, simplified);
    }
}

TEST_F(PageFixture, CubeFrameAndAxesCollapseAlongTheDepth) {
    TRecordCanvas c;
    page->D2DGrid6(c);
    page->D2DAxisDraw(c);
    EXPECT_EQ(c.Count(IsGrid), 12);
    // The 4 cube edges that run along the depth shrink to single points.
    EXPECT_EQ(c.Count([](const TOp& o) { return IsGrid(o) && o.Points[0] == o.Points[1]; }), 4);
    // Cube corners project to only two x and two y pane values: the low corner at -127/128 and the
    // high one at 1.
    const QPointF low = page->D3ToF2({-127.0 / 128, 0, -127.0 / 128}), high = page->D3ToF2({1, 0, 1});
    for (const TOp& o : c.Ops)
        if (IsGrid(o))
            for (const QPointF& p : o.Points) {
                EXPECT_TRUE(p.x() == low.x() || p.x() == high.x());
                EXPECT_TRUE(p.y() == low.y() || p.y() == high.y());
            }
    EXPECT_EQ(c.Count(IsAxis), 6);
    // View plane 0 looks along y: both y axes shrink to the origin.
    EXPECT_EQ(c.Count([](const TOp& o) { return IsAxis(o) && o.Points[0] == o.Points[1]; }), 2);
    const QPointF o = page->D3ToF2({0, 0, 0});
    // The axis in the first axis colour runs 512 pixels to the right of the origin.
    EXPECT_EQ(c.Count([&](const TOp& op) { return op.Color == AxisColors[0] && op.Points[1] == o + QPointF(512, 0); }),
              1);
}

TEST_F(PageFixture, SnapGridLinesLieWherePointsSnap) {
    for (int g = 1; g <= 8; ++g) {
        Settings.Grid = g;
        page->Setup(*cs);
        TRecordCanvas c;
        page->D2DScene(*cs, c, false);
        // Lines sit on half-pixel positions, so 0.5 is taken off each pane x before it is mapped
        // back to document units.
        std::set<double> vertical;
        for (const TOp& o : c.Ops)
            if (IsGrid(o) && o.Points[0].x() == o.Points[1].x())
                vertical.insert(page->XYToD2(float(o.Points[0].x() - 0.5), 0)[0]);
        // n is 128 / g rounded down. For example, g = 3 gives n = 42, which means 85 vertical
        // lines and as many horizontal ones.
        const int n = 128 / g;
        EXPECT_EQ(int(vertical.size()), 2 * n + 1) << g;
        EXPECT_EQ(c.Count(IsGrid), 2 * (2 * n + 1)) << g;
        for (double v : vertical) EXPECT_NEAR(v * 128 / g, std::round(v * 128 / g), 1e-4) << g;
        // A point snapped anywhere in the view lies on a drawn line.
        for (double x : {0.5, -0.3, 0.97}) {
            // For x = 0.97 and g = 3, 0.97 × 128 / 3 ≈ 41.39 rounds to 41, giving 41 × 3 / 128 ≈
            // 0.961, which must be one of the drawn lines.
            const double snapped = std::nearbyint(x * 128 / g) * g / 128;
            EXPECT_TRUE(
                std::any_of(vertical.begin(), vertical.end(), [&](double v) { return std::fabs(v - snapped) < 1e-4; }))
                << g << " " << x;
        }
    }
    Settings.Grid = 1;
    TRecordCanvas c;
    page->D2DGridX(c);
    // Step 1 gives 257 lines in each direction.
    EXPECT_EQ(c.Count(IsGrid), 2 * 257);
    Settings.Grid = 0;
    TRecordCanvas none;
    page->D2DGridX(none);
    EXPECT_TRUE(none.Ops.empty()) << "no step, no lines";
}

TEST_F(PageFixture, BoxRangeDrawing) {
    TRecordCanvas one;
    Select({{2, 2}});
    page->D2DRgDisp0(*cs, one);
    page->D2DRgDisp1(*cs, one);
    EXPECT_TRUE(one.Ops.empty()) << "one point has no range";

    Select({{1, 1}, {3, 3}});
    TRecordCanvas c;
    page->D2DRgDisp0(*cs, c);
    // The expected ops are the four frame edges, then the pivot, then sixteen handle operations,
    // eight of which are white fills.
    ASSERT_EQ(c.Ops.size(), 4u + 1 + 16);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.Ops[k].Color, 0xFF000000u);
        EXPECT_EQ(c.Ops[k].Thickness, 3);
        EXPECT_EQ(c.Ops[k].Opacity, Half);
    }
    EXPECT_EQ(c.Ops[4].Kind, TOpKind::Rect) << "the pivot is not filled";
    EXPECT_EQ(c.Ops[4].Rect, QRectF(197.5, 197.5, 6, 6));
    EXPECT_EQ(c.Count(TOpKind::FillRect), 8);
    EXPECT_EQ(c.Count([](const TOp& o) { return o.Kind == TOpKind::FillRect && o.Color == 0xFFFFFFFFu; }), 8);
}

TEST_F(PageFixture, CurvedRangeDrawing) {
    page->RgModeSet(1);
    Select({{1, 1}, {3, 3}});
    TRecordCanvas c;
    page->D2DScene(*cs, c, false);
    const int faint = c.Count([](const TOp& o) { return o.Kind == TOpKind::Line && o.Opacity == 32.0 / 255; });
    EXPECT_EQ(faint, 4) << "the snapshot box";
    EXPECT_EQ(c.Count([](const TOp& o) { return o.Kind == TOpKind::Line && o.Thickness == 2; }), 8);
    // Square and round handles of the curved range share this colour.
    auto handle = [](const TOp& o) { return o.Color == 0xFF202020u; };
    EXPECT_EQ(c.Count([&](const TOp& o) { return handle(o) && o.Kind == TOpKind::FillRect; }), 4);
    EXPECT_EQ(c.Count([&](const TOp& o) { return handle(o) && o.Kind == TOpKind::FillEllipse; }), 8);
    for (const TOp& o : c.Ops) {
        if (o.Kind == TOpKind::FillEllipse) {
            EXPECT_EQ(o.Rect.width(), 12) << "twice the box handles";
        }
    }
}

TEST_F(PageFixture, PointMarkers) {
    struct {
        bool lock, sel;
        int group;
        bool rect;
        std::vector<TOpKind> kinds;
        TAlphaColor fill;
    } cases[] = {
        {false, false, -1, true, {TOpKind::Rect}, 0},
        {false, true, -1, true, {TOpKind::FillRect, TOpKind::Rect}, 0xFF123456},
        {true, true, -1, true, {TOpKind::FillRect, TOpKind::Rect}, 0xFFFFFF00},
        {true, false, -1, false, {TOpKind::FillEllipse, TOpKind::Ellipse}, 0xFF00FFFF},
        {false, false, 2, false, {TOpKind::Ellipse, TOpKind::Ellipse}, 0},
        {false, true, 0, true, {TOpKind::Rect, TOpKind::FillRect, TOpKind::Rect}, 0xFF123456},
    };
    // The outline in the point's own colour always comes last, 6 × 6 around (50, 60). A group ring
    // of 8 × 8 in GPCol comes first, and a fill sits between them only for selected or locked
    // points.
    for (const auto& k : cases) {
        TRecordCanvas c;
        page->D2DCPDraw(c, 0xFF123456, k.lock, k.sel, k.group, {50, 60}, k.rect);
        std::vector<TOpKind> kinds;
        for (const TOp& o : c.Ops) kinds.push_back(o.Kind);
        EXPECT_EQ(kinds, k.kinds);
        EXPECT_EQ(c.Ops.back().Color, 0xFF123456u);
        EXPECT_EQ(c.Ops.back().Rect, QRectF(47, 57, 6, 6));
        if (k.group >= 0) {
            EXPECT_EQ(c.Ops[0].Color, GPCol(k.group));
            EXPECT_EQ(c.Ops[0].Rect, QRectF(46, 56, 8, 8));
        }
        for (const TOp& o : c.Ops) {
            if (o.Kind == TOpKind::FillRect || o.Kind == TOpKind::FillEllipse) {
                // Selected, unlocked points fill with their own colour; locked ones use fixed
                // colours, which differ between selected and unselected.
                EXPECT_EQ(o.Color, k.fill);
            }
        }
    }
}

TEST_F(PageFixture, MainDispPaintsTheResizedPane) {
    image.Width = 600.7f;
    image.Height = 500;
    int repaints = 0;
    image.Repaint = [&] { ++repaints; };
    page->MainDisp(*cs, image);
    // The bitmap truncates the width 600.7 to 600, while Edit_ZX is half of the unrounded width,
    // 300.35.
    EXPECT_EQ(image.Bitmap.size(), QSize(600, 500));
    EXPECT_EQ(page->Edit_ZX, 300.35f);
    // Each MainDisp and each MainDispMove repaints the pane once.
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(image.Bitmap.pixel(2, 2), 0xFFFFFFFFu);
    page->MainDispMove(*cs, image);
    EXPECT_EQ(repaints, 2);
    image.Width = 0;
    page->MainDisp(*cs, image);
    EXPECT_TRUE(image.Bitmap.isNull()) << "an empty pane takes no drawing";
}

}  // namespace
}  // namespace quorin
