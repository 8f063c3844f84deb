/*
 * Exercises the free-form edit page: view setup, facing flags and the facing test, picking and
 * band selection, point drags with edit-level regeneration, control-line drawing and scene order,
 * background pictures, and the edit and range commands. Each fixture test starts with default
 * settings, a cleared key state and cross-section sides, a 5 x 5 plane, and a 400 x 400 pane in
 * view 0. View must set the mode before Setup, because Setup takes the axis scales from the
 * current view. Draw records the control layer and also refreshes the facing flags, so tests that
 * pick points draw first.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "RecordCanvas.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "range_box.h"
#include "settings.h"
#include "shape_size.h"
#include "side_states.h"
#include "uFMXUtils.h"
#include "uScPALVEN.h"
#include "vector_ops.h"

namespace quorin {
namespace {

using test::BitIdentical;
using test::TOp;
using test::TOpKind;
using test::TRecordCanvas;

// Point markers are recorded as rectangles or ellipses, outlined or filled, of any size.
bool IsMarker(const TOp& o) {
    return o.Kind == TOpKind::Rect || o.Kind == TOpKind::Ellipse || o.Kind == TOpKind::FillRect ||
           o.Kind == TOpKind::FillEllipse;
}
// Edit lines are told apart from other lines by full opacity and thickness 1. The range frame's
// thickness-3 lines do not count.
bool IsCtrlLine(const TOp& o) { return o.Kind == TOpKind::Line && o.Opacity == 1 && o.Thickness == 1; }

// The free-form page in a 400 x 400 pane at zoom 256 without scroll.
class PalvenFixture : public ::testing::Test {
protected:
    // Reset runs before the shape and page are built, so globals left by an earlier test never
    // reach Init.
    void SetUp() override {
        Reset();
        CSInit(*cs, SCTYPE_PLANE, 5, 5);
        CSBackup(*cs);
        image.Width = image.Height = 400;
        page = NewEditPage<TScPALVEN>();
        page->Init(*cs);
        View(0);
    }
    void TearDown() override { Reset(); }
    // Resets the shared globals (settings, keys down, side states). TearDown runs it too, so later
    // tests start from defaults.
    static void Reset() {
        Settings = TSettings{};
        KeysDown.reset();
        CrsI = CrsJ = CrIsFilled(crSelected);
    }

    void View(int v) {
        page->CModeSet(v);
        page->Setup(*cs);
        // Fits the zoom and offsets to the pane after Setup has taken the view.
        page->EditZXYSet(image);
    }
    // Draws the control points, which also refreshes the facing flags.
    TRecordCanvas Draw() {
        TRecordCanvas c;
        page->D2DCtrlDisp(*cs, c);
        return c;
    }
    QPoint Pixel(int i, int j) { return page->D3ToI2(cs->CP[i][j]); }

    // A round sphere with columns counter-clockwise about z and rows from the
    // bottom pole up, so its outside faces outward as the default sphere's.
    void RoundSphere(int n) {
        // Columns go around z from angle 0 to 2π, so for n = 17 column 16 lands on column 0 (the
        // seam). Rows go from s = 0 to π with z = -0.75 cos s, so row 0 is the bottom pole at z =
        // -0.75 and row n - 1 is the top. CSMarge and CSBackup then run on the finished points.
        CSInit(*cs, SCTYPE_SPHERE, n, n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double t = 2 * std::numbers::pi * i / (n - 1), s = std::numbers::pi * j / (n - 1);
                cs->CP[i][j] = {0.75 * std::sin(s) * std::cos(t), 0.75 * std::sin(s) * std::sin(t),
                                -0.75 * std::cos(s)};
            }
        CSMarge(*cs, 0);
        CSBackup(*cs);
    }
    // A 5 x 5 plane laid out in the current view at the given depth toward the
    // viewer: columns to the right, rows up (up false: down).
    void ViewPlane(bool up, double depth) {
        CSInit(*cs, SCTYPE_PLANE, 5, 5);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) Place(i, j, {(i - 2) * 0.25, (up ? -1 : 1) * (j - 2) * 0.25}, depth);
        CSBackup(*cs);
    }
    // Point [i, j] at view position d and the given depth toward the viewer.
    void Place(int i, int j, const TDbl2D& d, double depth) {
        TDbl3D ref{0, 0, 0};
        // Only the view's depth axis is set, scaled by the view's sign p[2], so the same depth
        // argument lies on the viewer's side in every view. D2ToD3 supplies the in-pane
        // coordinates from d.
        ref[page->CMode.Z] = depth * page->CMode.p[2];
        cs->CP[i][j] = page->D2ToD3(d, ref);
    }
    void Select(std::initializer_list<std::pair<int, int>> points) {
        // Clears every selection flag first, then recounts, sets the range from the new selection
        // and backs up, so later transforms start from this state.
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (auto [i, j] : points) cs->SP[i][j] = 1;
        CSGetCount(*cs);
        page->RgSet(*cs, true);
        CSBackup(*cs);
    }
    bool Click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
        page->MouseLDown(*cs, image, m, float(p.x()), float(p.y()));
        // Press and release at the same pixel. The result is whatever MouseLUp returns.
        return page->MouseLUp(*cs, image, m, float(p.x()), float(p.y()));
    }
    void Drag(QPoint from, QPoint to) {
        page->MouseLDown(*cs, image, Qt::NoModifier, float(from.x()), float(from.y()));
        // One move only, straight to the end point.
        page->MouseMove(*cs, image, Qt::NoModifier, float(to.x()), float(to.y()));
        page->MouseLUp(*cs, image, Qt::NoModifier, float(to.x()), float(to.y()));
    }
    std::vector<std::pair<int, int>> Selected() {
        std::vector<std::pair<int, int>> r;
        // Row by row and column by column within a row, so expected lists are ordered by j and
        // then by i.
        for (int j = 0; j < cs->CPMaxJ; ++j)
            for (int i = 0; i < cs->CPMaxI; ++i)
                if (cs->SP[i][j]) r.push_back({i, j});
        return r;
    }

    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    TEditImage image;
    std::unique_ptr<TScPALVEN> page;
};

// The program-wide page already has its display hooks set and holds no backgrounds before anything
// is loaded.
TEST_F(PalvenFixture, ProgramPageIsSetUpAtLoad) {
    ASSERT_NE(ScPALVEN, nullptr);
    EXPECT_TRUE(ScPALVEN->Disp);
    EXPECT_TRUE(ScPALVEN->DispMove);
    EXPECT_TRUE(ScPALVEN->D2DRgDisp);
    for (const QImage& b : ScPALVEN->bgBitmaps) EXPECT_TRUE(b.isNull());
}

TEST_F(PalvenFixture, InitShowsEveryLineInViewZeroAndSetupTakesTheAxisScales) {
    page->CModeSet(3);
    page->CrSide = 5;
    page->PalvenLnI.fill(false);
    page->PalvenLnJ.fill(false);
    // Init puts the view back to 0 and turns every edit line on, but leaves CrSide as it was.
    page->Init(*cs);
    EXPECT_EQ(page->CModeIndex, 0);
    EXPECT_EQ(page->CrSide, 5) << "the side state is not the free-form page's";
    EXPECT_TRUE(std::all_of(page->PalvenLnI.begin(), page->PalvenLnI.end(), [](bool b) { return b; }));
    EXPECT_TRUE(std::all_of(page->PalvenLnJ.begin(), page->PalvenLnJ.end(), [](bool b) { return b; }));

    Settings.XYZViewScale = {1.5, 2, 0.5};
    Settings.Grid = 4;
    struct {
        int view;
        double bx, by;
    } cases[] = {{0, 1.5, 0.5}, {1, 2, 0.5}, {2, 1.5, 2}, {3, 1.5, 0.5}, {4, 2, 0.5}, {5, 1.5, 2}};
    for (auto k : cases) {
        View(k.view);
        EXPECT_EQ(page->bx, k.bx) << k.view;
        EXPECT_EQ(page->by, k.by) << k.view;
        EXPECT_EQ(page->_Grid, 4);
    }
}

// On a round sphere the points toward the viewer face it and those away from
// it do not, whichever of the six views looks. A pole counts once: its copies
// share one place, and the copy of column 0 lies on no triangle with area.
TEST_F(PalvenFixture, FacingFlagsMarkTheHalfTowardTheViewer) {
    RoundSphere(17);
    for (int v = 0; v < 6; ++v) {
        View(v);
        Draw();
        int front = 0, back = 0;
        for (int j = 0; j < 17; ++j)
            for (int i = 0; i < 17; ++i) {
                // Only column 0 of a pole row is checked, and it counts as facing if any copy in
                // that row is flagged.
                const bool pole = j == 0 || j == 16;
                if (pole && i > 0) continue;
                bool fp = page->FP[i][j];
                for (int k = 1; pole && k < 17; ++k) fp = fp || page->FP[k][j];
                const double z = page->D3ToDZ(cs->CP[i][j]);
                // Depths within 0.15 of zero lie near the silhouette and are left unchecked either
                // way.
                if (z > 0.15) {
                    EXPECT_TRUE(fp) << "view " << v << " point " << i << "," << j;
                    ++front;
                } else if (z < -0.15) {
                    EXPECT_FALSE(fp) << "view " << v << " point " << i << "," << j;
                    ++back;
                }
            }
        // More than 20 on each side shows that both halves were really checked in every view.
        EXPECT_GT(front, 20) << v;
        EXPECT_GT(back, 20) << v;
    }
}

// A flat patch faces exactly one of two opposite viewers: laid out with rows
// going up it faces the view, with rows going down it turns its back.
// The facing test decides by the normal's depth component alone; it must
// answer as the whole normal against the view vector does, ties and
// near-flat triangles included.
TEST_F(PalvenFixture, FacingTestAnswersAsTheWholeNormalDoes) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-1, 1);
    std::vector<std::array<TDbl3D, 3>> triangles;
    for (int k = 0; k < 2000; ++k)
        triangles.push_back({TDbl3D{coord(rng), coord(rng), coord(rng)}, TDbl3D{coord(rng), coord(rng), coord(rng)},
                             TDbl3D{coord(rng), coord(rng), coord(rng)}});
    // Flat in a view, on a line, one point, and tiny areas.
    triangles.push_back({TDbl3D{0.1, 0.2, 0.3}, TDbl3D{0.4, 0.2, 0.3}, TDbl3D{0.1, 0.2, 0.9}});
    triangles.push_back({TDbl3D{0, 0, 0}, TDbl3D{0.5, 0.5, 0.5}, TDbl3D{1, 1, 1}});
    triangles.push_back({TDbl3D{0.3, 0.3, 0.3}, TDbl3D{0.3, 0.3, 0.3}, TDbl3D{0.3, 0.3, 0.3}});
    triangles.push_back({TDbl3D{0.1, 0.1, 0.1}, TDbl3D{0.1 + 1e-17, 0.1, 0.1}, TDbl3D{0.1, 0.1 + 3e-17, 0.1}});
    triangles.push_back({TDbl3D{1, 1, 1}, TDbl3D{1 - 1e-16, 1, 1 + 1e-16}, TDbl3D{1, 1 - 2e-16, 1}});
    for (int v = 0; v < 6; ++v) {
        View(v);
        for (const auto& t : triangles) {
            TDbl3D n, view{0, 0, 0};
            // The view vector has only the depth component, with the view's sign. The reference
            // answer is VectorI of the full normal and this vector being below zero.
            view[page->CMode.Z] = page->CMode.p[2];
            VectorN(t[0], t[1], t[2], n);
            ASSERT_EQ(page->Faces(t[0], t[1], t[2]), VectorI(n, view) < 0) << "view " << v;
        }
    }
}

TEST_F(PalvenFixture, PickingHonoursTheFacingTestInEveryView) {
    for (int v = 0; v < 6; ++v)
        for (bool up : {true, false})
            for (bool surface : {true, false}) {
                Settings.PalvenSurface = surface;
                View(v);
                ViewPlane(up, 0.1);
                Draw();
                const QPoint p = Pixel(2, 2);
                // A plane is pickable if it faces the view or if the facing test is off. For
                // example, rows going down with the surface test on gives no pick and a count of
                // 0.
                const bool expected = up || !surface;
                EXPECT_EQ(page->CheckMode(*cs, float(p.x()), float(p.y())), expected)
                    << "view " << v << " up " << up << " surface " << surface;
                Click(p);
                EXPECT_EQ(cs->Count, expected ? 1 : 0) << "view " << v << " up " << up << " surface " << surface;
                if (expected) {
                    EXPECT_TRUE(cs->SP[2][2]);
                }
            }
    // The default plane is seen from the front view, not from behind.
    Settings.PalvenSurface = true;
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    // A default plane with the surface test on can be picked from view 0 but not from the opposite
    // view 3.
    for (auto [v, seen] : {std::pair{0, true}, std::pair{3, false}}) {
        View(v);
        Draw();
        EXPECT_EQ(page->CheckMode(*cs, float(Pixel(2, 2).x()), float(Pixel(2, 2).y())), seen) << v;
    }
}

TEST_F(PalvenFixture, NearestOfOverlappingPointsIsPickedAtAnyDepth) {
    // The wide edit area lets the plane sit at depth -2.9.
    Settings.EditAreaWide = true;
    Settings.PalvenSurface = false;
    for (int v = 0; v < 6; ++v) {
        View(v);
        // Deep in the wide edit area: everything below -2.
        ViewPlane(true, -2.9);
        // View position (0.25, -0.25) is where [3, 3] lies on an upward plane: column 3 gives 0.25
        // and row 3 gives -0.25. At depth -2.5, [3, 1] is nearer than [3, 3] at -2.9, so it wins.
        Place(3, 1, {0.25, -0.25}, -2.5);  // on top of [3, 3] in the pane
        Draw();
        ASSERT_EQ(Pixel(3, 1), Pixel(3, 3));
        Click(Pixel(1, 1));
        EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{1, 1}})) << "lone point below -2, view " << v;
        Click(Pixel(3, 3));
        EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{3, 1}})) << "nearer point, view " << v;
        // Equal depths: the first met, lower row first.
        Place(3, 1, {0.25, -0.25}, -2.9);
        Click(Pixel(3, 3));
        EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{3, 1}})) << "tie, view " << v;
        // [1, 3] now shares the spot at equal depth and [3, 1] moves away, so the tie is within
        // row 3 and the lower column, 1, is picked.
        Place(1, 3, {0.25, -0.25}, -2.9);
        Place(3, 1, {0.6, 0.6}, -2.9);
        Click(Pixel(3, 3));
        EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{1, 3}})) << "tie in a row, view " << v;
    }
}

TEST_F(PalvenFixture, ClickReplacesOrTogglesAndBandSelectsUnlessAllAreSelected) {
    Draw();
    Click(Pixel(1, 1));
    // A plain click replaces the selection, and Shift toggles the clicked point.
    Click(Pixel(3, 3), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}}));
    Click(Pixel(1, 1), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{3, 3}}));
    Click(Pixel(2, 2));
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{2, 2}}));

    // Band over columns 1..2 of rows 1..2 with [2, 2] selected: a mix, so all get selected.
    const QPoint a = Pixel(1, 2) - QPoint(4, 4), b = Pixel(2, 1) + QPoint(4, 4);
    // The band corners are padded by 4 pixels around [1, 2] and [2, 1], so it encloses exactly the
    // four points of columns 1 and 2 in rows 1 and 2.
    page->CheckM(*cs, float(a.x()), float(a.y()), float(b.x()), float(b.y()), true);
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    page->CheckM(*cs, float(a.x()), float(a.y()), float(b.x()), float(b.y()), true);
    EXPECT_TRUE(Selected().empty()) << "all selected: the band deselects";

    // Without edit lines nothing is shown, picked or banded.
    page->PalvenLnI.fill(false);
    page->PalvenLnJ.fill(false);
    // With no edit line on, hover checks, single picks and a band over the whole pane all find
    // nothing.
    EXPECT_FALSE(page->CheckMode(*cs, float(Pixel(2, 2).x()), float(Pixel(2, 2).y())));
    EXPECT_FALSE(page->CheckOne(*cs, float(Pixel(2, 2).x()), float(Pixel(2, 2).y()), false));
    page->CheckM(*cs, -1000, -1000, 1000, 1000, true);
    EXPECT_TRUE(Selected().empty());
    // One edit line shows its points only.
    page->PalvenLnJ[3] = true;
    // Turning on PalvenLnJ[3] alone makes exactly the five points of row 3 selectable.
    page->CheckM(*cs, -1000, -1000, 1000, 1000, true);
    EXPECT_EQ(Selected(), (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}));
}

// A drag moves the frontmost point of the round sphere in each view: its pane
// position follows the mouse, its depth stays, seam and pole copies stay
// merged, and a drag far out stops at the edge of the edit area.
TEST_F(PalvenFixture, DragMovesThePointInEveryViewWithTheAfterEditStep) {
    for (int v = 0; v < 6; ++v) {
        RoundSphere(17);
        View(v);
        int fi = 0, fj = 0;
        for (int j = 0; j < 17; ++j)
            for (int i = 0; i < 17; ++i)
                if (page->D3ToDZ(cs->CP[i][j]) > page->D3ToDZ(cs->CP[fi][fj])) fi = i, fj = j;
        Draw();
        const TDbl3D before = cs->CP[fi][fj];
        const QPoint from = Pixel(fi, fj);
        Drag(from, from + QPoint(12, -7));
        ASSERT_TRUE(cs->SP[fi][fj]) << v;
        // The pane shift must equal the mouse move (12, -7) to within 1e-9, and the depth
        // coordinate must not change at all.
        const QPointF moved = page->D3ToF2(cs->CP[fi][fj]) - page->D3ToF2(before);
        EXPECT_NEAR(moved.x(), 12, 1e-9) << v;
        EXPECT_NEAR(moved.y(), -7, 1e-9) << v;
        EXPECT_EQ(cs->CP[fi][fj][page->CMode.Z], before[page->CMode.Z]) << v;
        for (int j = 0; j < 17; ++j) {
            // Column 16 must stay bit-identical to column 0, and every pole copy bit-identical to
            // column 0's.
            EXPECT_TRUE(BitIdentical(cs->CP[16][j], cs->CP[0][j])) << "seam, view " << v << " row " << j;
            for (int i = 1; i < 17; ++i) {
                EXPECT_TRUE(BitIdentical(cs->CP[i][0], cs->CP[0][0])) << "pole, view " << v;
                EXPECT_TRUE(BitIdentical(cs->CP[i][16], cs->CP[0][16])) << "pole, view " << v;
            }
        }
        int moving = 0;
        for (int j = 0; j < 17; ++j)
            for (int i = 0; i < 17; ++i) moving += CSisMove(*cs, i, j);
        // Pole points move all 17 copies, a seam point in column 0 moves itself and column 16
        // (two), and any other point moves just one. For example, a front point at [0, 8] gives 2.
        EXPECT_EQ(moving, fj == 0 || fj == 16 ? 17 : fi == 0 ? 2 : 1) << v;

        // A drag 2000 pixels out must leave every coordinate within ClampMin..ClampMax. The first
        // pane axis must end exactly on one bound, and the depth stays.
        Drag(page->D3ToI2(cs->CP[fi][fj]), from + QPoint(2000, 2000));
        const TDbl3D& p = cs->CP[fi][fj];
        for (double c : p) {
            EXPECT_GE(c, ClampMin) << v;
            EXPECT_LE(c, ClampMax) << v;
        }
        EXPECT_EQ(std::abs(p[page->CMode.X] - (ClampMin + ClampMax) / 2), (ClampMax - ClampMin) / 2) << v;
        EXPECT_EQ(p[page->CMode.Z], before[page->CMode.Z]) << v;
    }
}

// With two-level editing a drag of an editable point rebuilds the cells around
// it from their corners and nothing else.
TEST_F(PalvenFixture, DragRegeneratesTheInBetweenPointsByEditLevel) {
    // Rearrange type 1 with edit levels 2 and 4 on a 17 x 17 plane. The dragged point [8, 8] lies
    // on the editable lattice for both levels.
    Settings.RearrangeType = 1;
    for (int level : {2, 4}) {
        Settings.EditLevel = level;
        CSInit(*cs, SCTYPE_PLANE, 17, 17);
        CSBackup(*cs);
        View(0);
        Draw();
        const auto start = std::make_unique<TACP256>(cs->CP);
        Drag(Pixel(8, 8), Pixel(8, 8) + QPoint(20, -30));
        ASSERT_TRUE(CSisMove(*cs, 8, 8)) << level;
        const TACP256& P = cs->CP;
        for (int i = 0; i < 17; ++i)
            for (int j = 0; j < 17; ++j) {
                // The Chebyshev distance from the dragged point decides the check. Points farther
                // than the level stay bit-identical. Points exactly at the level are rebuilt from
                // unmoved corners and so stay within 1e-12.
                const int d = std::max(std::abs(i - 8), std::abs(j - 8));
                if (d > level) {
                    EXPECT_TRUE(BitIdentical(P[i][j], (*start)[i][j])) << level << ": " << i << "," << j;
                    continue;
                }
                if (d == level) {
                    // The cells' outer border is rebuilt from corners that did not move.
                    for (int k = 0; k < 3; ++k) EXPECT_NEAR(P[i][j][k], (*start)[i][j][k], 1e-12);
                    continue;
                }
                // Bilinear in the cell between the editable points around [i, j].
                const int i0 = i <= 8 ? 8 - level : 8, j0 = j <= 8 ? 8 - level : 8;
                const double s = double(i - i0) / level, t = double(j - j0) / level;
                for (int k = 0; k < 3; ++k) {
                    const double e = (1 - s) * (1 - t) * P[i0][j0][k] + s * (1 - t) * P[i0 + level][j0][k] +
                                     (1 - s) * t * P[i0][j0 + level][k] + s * t * P[i0 + level][j0 + level][k];
                    EXPECT_NEAR(P[i][j][k], e, 1e-12) << level << ": " << i << "," << j;
                }
            }
        // The point halfway toward the dragged one must really have moved, so the checks above
        // cannot pass on an unchanged shape.
        EXPECT_FALSE(BitIdentical(P[8 - level / 2][8], (*start)[8 - level / 2][8])) << level;
    }
}

TEST_F(PalvenFixture, EditLinesAndShownPointsAreDrawnLinesFirst) {
    struct {
        const char* name;
        int view;
        bool surface, line;
        // In this table, squares fall on points whose column and row are both even. So column 2
        // shows three squares and column 1 shows none, and a plane seen from behind with the
        // surface test on draws nothing.
        int lines;  // -1 all, else only column `lines`
        int segments, points, squares;
    } cases[] = {
        {"all lines", 0, true, false, -1, 64, 25, 9},
        {"seen from behind", 3, true, false, -1, 0, 0, 0},
        {"behind, no facing test", 3, false, false, -1, 64, 25, 9},
        {"one column", 0, true, false, 2, 8, 5, 3},
        {"one column, every segment", 0, true, true, 2, 64, 5, 3},
        {"one odd column", 0, true, false, 1, 8, 5, 0},
        {"behind, every segment", 3, true, true, 2, 0, 0, 0},
    };
    for (auto k : cases) {
        Settings.PalvenSurface = k.surface;
        Settings.PalvenLine = k.line;
        page->PalvenLnI.fill(k.lines < 0);
        page->PalvenLnJ.fill(k.lines < 0);
        if (k.lines >= 0) page->PalvenLnI[k.lines] = true;
        View(k.view);
        const TRecordCanvas c = Draw();
        EXPECT_EQ(c.Count(IsCtrlLine), k.segments) << k.name;
        EXPECT_EQ(c.Count([](const TOp& o) { return o.Kind == TOpKind::Rect || o.Kind == TOpKind::Ellipse; }), k.points)
            << k.name;
        EXPECT_EQ(c.Count(TOpKind::Rect), k.squares) << k.name;
        int lastLine = -1, firstMarker = int(c.Ops.size());
        for (int n = 0; n < int(c.Ops.size()); ++n) {
            if (IsCtrlLine(c.Ops[n])) lastLine = n;
            if (IsMarker(c.Ops[n])) firstMarker = std::min(firstMarker, n);
        }
        // Every edit line must come before the first point marker, so markers are drawn on top.
        EXPECT_LT(lastLine, firstMarker) << k.name;
        // With one column and not every segment, each control line is drawn in that column's pen
        // and runs at that column's pane x, with both ends on the same x.
        if (k.lines >= 0 && !k.line)
            for (const TOp& o : c.Ops)
                if (IsCtrlLine(o)) {
                    EXPECT_EQ(o.Color, CPPenColor(k.lines, 5, 0)) << k.name;
                    EXPECT_EQ(o.Points[0].x(), page->D3ToF2(cs->CP[k.lines][0]).x()) << k.name;
                    EXPECT_EQ(o.Points[1].x(), o.Points[0].x()) << k.name;
                }
    }
    // A selected point is filled in its column's pen, a locked one cyan.
    page->PalvenLnI.fill(true);
    Settings.PalvenLine = false;
    View(0);
    cs->SP[1][2] = 1;
    cs->RP[3][2] = 1;
    const TRecordCanvas c = Draw();
    // Exactly one filled ellipse in column 1's pen centred on the selected [1, 2], and exactly one
    // filled in 0xFF00FFFF for the locked [3, 2].
    EXPECT_EQ(c.Count([&](const TOp& o) {
        return o.Kind == TOpKind::FillEllipse && o.Color == CPPenColor(1, 5, 0) &&
               o.Rect.center() == page->D3ToF2(cs->CP[1][2]);
    }),
              1);
    EXPECT_EQ(c.Count([](const TOp& o) { return o.Kind == TOpKind::FillEllipse && o.Color == 0xFF00FFFFu; }), 1);
}

TEST_F(PalvenFixture, LinesFollowTheViewLevel) {
    CSInit(*cs, SCTYPE_PLANE, 9, 9);
    Settings.PalvenLine = true;
    // On a 9 x 9 plane with every segment on, view level 1 gives 256 lines, and levels 2 and 4
    // both give 64.
    for (auto [level, segments] : {std::pair{1, 256}, std::pair{2, 64}, std::pair{4, 64}}) {
        Settings.ViewLevel = level;
        View(0);
        EXPECT_EQ(Draw().Count(IsCtrlLine), segments) << level;
    }
    // Coarse lines still end on grid points of the coarse lattice.
    Settings.ViewLevel = 2;
    for (const TOp& o : Draw().Ops)
        if (IsCtrlLine(o))
            for (const QPointF& p : o.Points) {
                bool onLattice = false;
                // At level 2, every line end must coincide with a point whose column and row are
                // both even.
                for (int i = 0; i < 9; i += 2)
                    for (int j = 0; j < 9; j += 2) onLattice = onLattice || p == page->D3ToF2(cs->CP[i][j]);
                EXPECT_TRUE(onLattice);
            }
}

TEST_F(PalvenFixture, SceneDrawsTheCurrentViewsBackgroundUnderEverything) {
    // A picture is set only in view 2's slot, so view 0 draws no bitmap and view 2 draws one right
    // after the clear.
    page->bgBitmaps[2] = QImage(8, 8, QImage::Format_ARGB32);
    page->isBitmap = true;
    Select({{1, 1}, {3, 3}});
    for (auto [v, backgrounds] : {std::pair{0, 0}, std::pair{2, 1}}) {
        View(v);
        Settings.PalvenSurface = false;
        TRecordCanvas c;
        page->D2DScene(*cs, c, true);
        EXPECT_EQ(c.Ops[0].Kind, TOpKind::Clear);
        EXPECT_EQ(c.Count(TOpKind::Bitmap), backgrounds) << v;
        if (backgrounds) {
            EXPECT_EQ(c.Ops[1].Kind, TOpKind::Bitmap);
        }
        int firstLine = -1, lastMarker = -1, firstFrame = -1, lastPolygon = -1;
        for (int n = 0; n < int(c.Ops.size()); ++n) {
            const TOp& o = c.Ops[n];
            if (o.Kind == TOpKind::Polygon) lastPolygon = n;
            if (IsCtrlLine(o) && firstLine < 0) firstLine = n;
            if ((o.Kind == TOpKind::Ellipse || o.Kind == TOpKind::FillEllipse) && o.Rect.width() < 10) lastMarker = n;
            if (o.Kind == TOpKind::Line && o.Thickness == 3 && firstFrame < 0) firstFrame = n;
        }
        // The 5 x 5 plane has 16 cells, one polygon each. All polygons come before the first edit
        // line.
        EXPECT_EQ(c.Count(TOpKind::Polygon), 16);
        EXPECT_LT(lastPolygon, firstLine) << v;
        // Small markers (under 10 wide) must all come before the first thick line of the range
        // frame.
        EXPECT_LT(lastMarker, firstFrame) << "the range box is on top, view " << v;
    }
}

TEST_F(PalvenFixture, FacingFlagsMergeOverSeamsButTheSelectionDoesNot) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    page->FP = {};
    page->FP[0][3] = 1;
    page->FP[2][0] = 1;
    cs->SP[0][3] = 1;
    // On a 9 x 9 sphere, the flag at [0, 3] spreads to its seam copy [8, 3], and the flag at [2,
    // 0] spreads to every pole copy. The selection flag at [0, 3] does not spread.
    page->CSModScType(*cs);
    EXPECT_TRUE(page->FP[8][3]);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(page->FP[i][0]) << "pole copies";
    EXPECT_FALSE(cs->SP[8][3]);
}

// 3000 x 2000 and 3000 x 1000 pictures are cut into view tiles; anything else
// becomes the current view's picture.
class PalvenBackground : public PalvenFixture {
protected:
    // Six solid blocks of 100 x 100 pixels, `rows` rows of three.
    QString Picture(const char* name, int rows) {
        // 300 pixels wide and 100 per row, filled block by block from Block.
        QImage img(300, 100 * rows, QImage::Format_ARGB32);
        QPainter p(&img);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 3; ++c) p.fillRect(100 * c, 100 * r, 100, 100, QColor::fromRgb(Block[r][c]));
        p.end();
        const QString fn = dir.filePath(name);
        EXPECT_TRUE(img.save(fn));
        return fn;
    }
    // The faded colour of block (c, r).
    static QRgb Faded(int r, int c) {
        // Each channel maps to 0.4 v + 153, rounded, so 255 stays 255 and 0 becomes 153.
        auto f = [](int v) { return int(std::nearbyint(0.4 * v + 153)); };
        const QRgb b = Block[r][c];
        return qRgb(f(qRed(b)), f(qGreen(b)), f(qBlue(b)));
    }
    static void ExpectNear(QRgb a, QRgb b, const std::string& what) {
        // A tolerance of 2 per channel allows for scaling. Alpha must be fully opaque.
        EXPECT_LE(std::abs(qRed(a) - qRed(b)), 2) << what;
        EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 2) << what;
        EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), 2) << what;
        EXPECT_EQ(qAlpha(a), 255) << what;
    }
    static constexpr QRgb Block[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFF000000, 0xFFFFFF00, 0xFF00FFFF}};
    QTemporaryDir dir;
};

TEST_F(PalvenBackground, ThreeByTwoPictureFillsAllSixViews) {
    ASSERT_TRUE(page->ViewLoadBkImg(Picture("six.png", 2).toStdString()));
    EXPECT_TRUE(page->isBitmap);
    EXPECT_TRUE(page->bkLoaded);
    // View plane <- block (column, row) of the picture.
    const int at[6][2] = {{0, 0}, {1, 0}, {2, 1}, {0, 1}, {1, 1}, {2, 0}};
    for (int v = 0; v < 6; ++v) {
        const QImage& b = page->bgBitmaps[v];
        ASSERT_EQ(b.size(), QSize(511, 511)) << v;
        ExpectNear(b.pixel(255, 255), Faded(at[v][1], at[v][0]), "view " + std::to_string(v));
        ExpectNear(b.pixel(40, 470), Faded(at[v][1], at[v][0]), "view " + std::to_string(v));
    }

    // Off, the same picture is the current view's only.
    Settings.AutoSplitBkImage = false;
    const auto before = page->bgBitmaps;
    View(4);
    ASSERT_TRUE(page->ViewLoadBkImg(Picture("six.png", 2).toStdString()));
    for (int v = 0; v < 6; ++v)
        if (v != 4) {
            EXPECT_EQ(page->bgBitmaps[v], before[v]) << v;
        }
    ExpectNear(page->bgBitmaps[4].pixel(40, 40), Faded(0, 0), "whole picture, top left");
    ExpectNear(page->bgBitmaps[4].pixel(470, 470), Faded(1, 2), "whole picture, bottom right");
}

TEST_F(PalvenBackground, ThreeByOnePictureIsSharedByOppositeViews) {
    ASSERT_TRUE(page->ViewLoadBkImg(Picture("three.png", 1).toStdString()));
    // A single row of three gives view v and view v + 3 the same column.
    const int column[6] = {0, 1, 2, 0, 1, 2};
    for (int v = 0; v < 6; ++v) {
        ASSERT_EQ(page->bgBitmaps[v].size(), QSize(511, 511)) << v;
        ExpectNear(page->bgBitmaps[v].pixel(255, 255), Faded(0, column[v]), "view " + std::to_string(v));
    }
}

TEST_F(PalvenBackground, OtherPicturesGoToTheCurrentViewAndBrokenOnesChangeNothing) {
    View(4);
    QImage square(120, 120, QImage::Format_ARGB32);
    square.fill(QColor::fromRgb(Block[0][1]));
    const QString fn = dir.filePath("square.bmp");
    ASSERT_TRUE(square.save(fn));
    ASSERT_TRUE(page->ViewLoadBkImg(fn.toStdString()));
    // A square picture is not split: only view 4 gets it, and every other slot stays null.
    for (int v = 0; v < 6; ++v) EXPECT_EQ(page->bgBitmaps[v].isNull(), v != 4) << v;
    ExpectNear(page->bgBitmaps[4].pixel(255, 255), Faded(0, 1), "square");

    // The background flag follows the view plane.
    page->CModeSet(0);
    EXPECT_FALSE(page->bkLoaded);
    page->isBitmap = false;
    page->isBitmapChange();
    EXPECT_FALSE(page->isBitmap) << "nothing to show in this view";
    page->CModeSet(4);
    EXPECT_TRUE(page->bkLoaded);

    const QString broken = dir.filePath("broken.png");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n but nothing a codec can decode");
    }
    const QString empty = dir.filePath("empty.jpg");
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A file no codec can decode, an empty file, a missing file and a text file are each refused
    // with split on and off. Backgrounds, isBitmap and bkLoaded must stay exactly as they were.
    for (const QString& bad : {broken, empty, dir.filePath("missing.png"), dir.filePath("text.txt")}) {
        for (bool split : {true, false}) {
            Settings.AutoSplitBkImage = split;
            page->isBitmap = false;
            page->bkLoaded = true;
            const auto before = page->bgBitmaps;
            EXPECT_FALSE(page->ViewLoadBkImg(bad.toStdString())) << bad.toStdString();
            EXPECT_EQ(page->bgBitmaps, before) << bad.toStdString();
            EXPECT_FALSE(page->isBitmap);
            EXPECT_TRUE(page->bkLoaded);
        }
    }
}

TEST(PalvenTile, TileIsTheSquareAtItsCornerOverWhite) {
    QImage src(1022, 511, QImage::Format_ARGB32);
    src.fill(0xFFFF0000u);
    for (int y = 0; y < 511; ++y)
        for (int x = 511; x < 1022; ++x) src.setPixel(x, y, 0x000000FFu);
    QImage dst(7, 7, QImage::Format_ARGB32);
    // The 7 x 7 target is replaced by a 511 x 511 tile copied from the square at (511, 0), so the
    // transparent part shows white.
    IEBitmaptoBitmap(src, dst, 511, 0);
    ASSERT_EQ(dst.size(), QSize(511, 511));
    EXPECT_EQ(dst.pixel(0, 0), 0xFFFFFFFFu) << "transparent shows the white";
    EXPECT_EQ(dst.pixel(510, 510), 0xFFFFFFFFu);
    IEBitmaptoBitmap(src, dst, 0, 0);
    EXPECT_EQ(dst.pixel(510, 510), 0xFFFF0000u);
}

TEST_F(PalvenFixture, EqualIntervalsAndEqualDistanceNeedOneRectangle) {
    const auto start = std::make_unique<TACP256>(cs->CP);
    Select({{1, 1}, {2, 1}, {1, 2}});
    // Equal intervals and equal distance refuse a selection that is not a full rectangle, such as
    // this L of three points.
    EXPECT_FALSE(page->EditEQLineCan(*cs)) << "an L shape";
    EXPECT_FALSE(page->EditEQDistCan(*cs));

    Select({{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});
    EXPECT_TRUE(page->EditEQLineCan(*cs));
    EXPECT_TRUE(page->EditEQDistCan(*cs));
    cs->CP[2][2] = {0.3, 0.2, -0.1};
    cs->CP[3][3][1] = 0.5;  // a corner stays where it is
    const TDbl3D corner = cs->CP[3][3];
    CSBackup(*cs);
    // Count is set to a wrong value so the check below shows the edit recounts the nine selected
    // points.
    cs->Count = -7;
    EXPECT_TRUE(page->EditEQLine(*cs));
    EXPECT_EQ(cs->Count, 9) << "the after-edit step recounts";
    EXPECT_TRUE(BitIdentical(cs->CP[3][3], corner));
    // The middle point must end halfway between its row neighbours [1, 2] and [3, 2], while the
    // corner stays bit-identical.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cs->CP[2][2][k], (cs->CP[1][2][k] + cs->CP[3][2][k]) / 2, 1e-12);

    // One row crowded at its start is spaced out again.
    cs->CP = *start;
    Select({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}});
    // Point [1, 2] is pushed to just 0.01 past [0, 2] in x. Equal distance must bring every x in
    // the row back to the plane's even spacing within 1e-9.
    cs->CP[1][2][0] = cs->CP[0][2][0] + 0.01;
    CSBackup(*cs);
    ASSERT_TRUE(page->EditEQDistCan(*cs));
    EXPECT_TRUE(page->EditEQDist(*cs));
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(cs->CP[i][2][0], (*start)[i][2][0], 1e-9) << i;
}

TEST_F(PalvenFixture, SmoothAndMagnetMoveOnlyTheSelectedUnlockedPoints) {
    const auto start = std::make_unique<TACP256>(cs->CP);
    Select({{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}});
    cs->CP[2][2][1] = 0.8;
    const TDbl3D spike = cs->CP[2][2];
    EXPECT_TRUE(page->EditSmooth(*cs, 0));
    // The spike at 0.8 is pulled down but stays above 0. DP must hold the point as it was before
    // smoothing.
    EXPECT_LT(cs->CP[2][2][1], 0.8);
    EXPECT_GT(cs->CP[2][2][1], 0);
    EXPECT_TRUE(BitIdentical(cs->DP[2][2], spike)) << "the snapshot is taken before smoothing";
    for (int i = 0; i < 5; ++i) {
        // Rows 0 and 4 are outside the selection and must stay bit-identical.
        EXPECT_TRUE(BitIdentical(cs->CP[i][0], (*start)[i][0])) << i;
        EXPECT_TRUE(BitIdentical(cs->CP[i][4], (*start)[i][4])) << i;
    }

    cs->CP = *start;
    for (int v : {0, 2}) {
        View(v);
        // A nonzero depth on [3, 1] makes the depth check below meaningful. The loop is repeated
        // for views with different depth axes.
        cs->CP[3][1][page->CMode.Z] = 0.2;
        Select({{1, 1}, {3, 1}, {2, 3}});
        cs->RP[2][3] = 1;
        cs->R0.rp = {0.125, -0.25};
        const TDbl3D locked = cs->CP[2][3];
        EXPECT_TRUE(page->EditMagnet(*cs));
        for (auto [i, j] : {std::pair{1, 1}, std::pair{3, 1}}) {
            // Both selected, unlocked points go exactly to R0.rp in the pane and keep their depth
            // from DP. The locked [2, 3] stays bit-identical.
            EXPECT_EQ(page->D3ToD2(cs->CP[i][j]), (TDbl2D{0.125, -0.25})) << v;
            EXPECT_EQ(cs->CP[i][j][page->CMode.Z], cs->DP[i][j][page->CMode.Z]) << v;
        }
        EXPECT_TRUE(BitIdentical(cs->CP[2][3], locked));
        cs->RP[2][3] = 0;
        cs->CP = *start;
    }
}

TEST_F(PalvenFixture, NoOtherEditCommandIsOffered) {
    EXPECT_FALSE(page->EditEQCurvesCan(*cs));
    EXPECT_FALSE(page->EditSameWidthCan(*cs));
    // The free-form page offers none of these commands, for any shape type.
    for (TScType t : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER}) EXPECT_FALSE(page->EditTwistCanV(t));
    EXPECT_FALSE(page->EditTwistCanE(*cs));
    EXPECT_FALSE(page->SidesDlgCan());
    EXPECT_FALSE(page->EditOptimaizeCan(*cs));
}

// Box and curved transforms work from the pre-edit copy: repeating one does
// not add up, depth stays and locked points stay.
TEST_F(PalvenFixture, RangeTransformsKeepDepthAndLockedPoints) {
    // Coordinate 1 is the one the checks below keep fixed as depth in view 0.
    cs->CP[3][1][1] = 0.3;
    Select({{1, 1}, {3, 1}, {1, 3}});  // [3, 1] is the box's r11 corner
    cs->RP[1][3] = 1;
    const TDbl3D locked = cs->CP[1][3];
    const TDbl2D r11 = cs->R0.r11;
    ASSERT_EQ(page->D3ToD2(cs->CP[3][1]), r11);
    // Two identical corner drags must land [3, 1] exactly once at the target, because each starts
    // from the pre-edit copy.
    for (int n = 0; n < 2; ++n) page->RgModify2(*cs, r11, {r11[0] + 0.25, r11[1] + 0.125}, FTransARB, RTransA);
    const TDbl2D p = page->D3ToD2(cs->CP[3][1]);
    EXPECT_NEAR(p[0], r11[0] + 0.25, 1e-12);
    EXPECT_NEAR(p[1], r11[1] + 0.125, 1e-12);
    EXPECT_EQ(cs->CP[3][1][1], 0.3);
    EXPECT_TRUE(BitIdentical(cs->CP[1][3], locked));

    CSBackup(*cs);
    const auto before = std::make_unique<TACP256>(cs->CP);
    auto shift = [](const TRengeD&, const TRengeD&, const TDbl2D& d) { return TDbl2D{d[0] + 0.125, d[1]}; };
    // Applying the +0.125 shift twice moves the points by 0.125 only once. Coordinate 1 is
    // unchanged, and the locked [1, 3] stays put.
    for (int n = 0; n < 2; ++n) page->RgTrans1(*cs, shift);
    for (auto [i, j] : {std::pair{1, 1}, std::pair{3, 1}}) {
        EXPECT_EQ(page->D3ToD2(cs->CP[i][j])[0], page->D3ToD2((*before)[i][j])[0] + 0.125);
        EXPECT_EQ(cs->CP[i][j][1], (*before)[i][j][1]);
    }
    EXPECT_TRUE(BitIdentical(cs->CP[1][3], locked));
}

TEST_F(PalvenFixture, NonFiniteResultsNeverReachTheShape) {
    Select({{1, 1}, {3, 3}});
    const auto start = std::make_unique<TACP256>(cs->CP);
    // A NaN magnet target, an infinite curved-range result and a box transform writing -infinity
    // must all leave every point bit-identical.
    cs->R0.rp = {std::numeric_limits<double>::quiet_NaN(), 0};
    page->EditMagnet(*cs);
    page->RgTrans1(*cs, [](const TRengeD&, const TRengeD&, const TDbl2D&) {
        return TDbl2D{std::numeric_limits<double>::infinity(), 0};
    });
    page->RgTrans0(
        *cs, {0, 0}, {1, 1}, [](TCS&, const TDbl2D&, const TDbl2D&, bool) { return TATrans{}; },
        [](TATrans&, const TDbl2D&, TDbl2D& d) {
            d = {0, -std::numeric_limits<double>::infinity()};
        },
        false);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_TRUE(BitIdentical(cs->CP[i][j], (*start)[i][j])) << i << "," << j;
}

}  // namespace
}  // namespace quorin
