// A pane redrawn step by step (drags, range transforms, view changes, new
// selections) must show, after every step, exactly the picture of a full
// redraw of the same scene onto a fresh image.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "RecordCanvas.h"
#include "TestShape.h"
#include "canvas.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "side_states.h"
#include "uFMXUtils.h"
#include "uScPALVEN.h"
#include "uScTORVEL.h"

namespace quorin {
namespace {

class IncrementalDraw : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        image.Width = 500;
        image.Height = 400;
        page = NewEditPage<TScPALVEN>();
        page->Init(*cs);
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        Settings = TSettings{};
        KeysDown.reset();
        CrsI = CrsJ = CrIsFilled(crSelected);
    }

    // A lumpy sphere: its silhouette moves when points are dragged, so the
    // facing of triangles (and with it which lines and points show) changes.
    void Shape(int n) {
        CSInit(*cs, SCTYPE_SPHERE, n, n);
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> lump(0.85, 1.0);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double t = 2 * std::numbers::pi * i / (n - 1), s = std::numbers::pi * j / (n - 1);
                const double r = 0.8 * lump(rng);
                cs->CP[i][j] = {r * std::sin(s) * std::cos(t), r * std::sin(s) * std::sin(t), -0.8 * std::cos(s)};
            }
        CSMarge(*cs, 0);
        CSBackup(*cs);
    }

    void Show() {
        page->DispSet();
        page->Setup(*cs);
        page->MainDisp(*cs, image);
    }

    // The scene drawn in full onto a fresh image, as the last drawing drew it.
    QImage FullRedraw(bool Move) {
        QImage ref(image.Bitmap.size(), image.Bitmap.format());
        TPainterCanvas canvas(ref, &page->MarkerSprites);
        page->D2DScene(*cs, canvas, !Move || !Settings.SimplifiedDisplay);
        return ref;
    }

    ::testing::AssertionResult SameAsFull(bool Move, const std::string& Step) {
        const QImage ref = FullRedraw(Move);
        const QImage& got = image.Bitmap;
        if (got.size() != ref.size()) return ::testing::AssertionFailure() << Step << ": sizes differ";
        for (int y = 0; y < got.height(); ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(got.constScanLine(y));
            const auto* b = reinterpret_cast<const uint32_t*>(ref.constScanLine(y));
            for (int x = 0; x < got.width(); ++x)
                if (a[x] != b[x])
                    return ::testing::AssertionFailure() << Step << ": pixel (" << x << ", " << y << ") is " << std::hex
                                                         << a[x] << ", a full redraw gives " << b[x];
        }
        return ::testing::AssertionSuccess();
    }

    // The control layer (edit lines, facing flags, points) as a page that
    // kept nothing from earlier frames draws it.
    ::testing::AssertionResult SameControlsAsFresh(const std::string& Step) {
        auto fresh = NewEditPage<TScPALVEN>();
        fresh->CModeSet(page->CModeIndex);
        fresh->PalvenLnI = page->PalvenLnI;
        fresh->PalvenLnJ = page->PalvenLnJ;
        fresh->Setup(*cs);
        fresh->Edit_Zoom = page->Edit_Zoom, fresh->Edit_ZX = page->Edit_ZX, fresh->Edit_ZY = page->Edit_ZY;
        fresh->Edit_X = page->Edit_X, fresh->Edit_Y = page->Edit_Y, fresh->bx = page->bx, fresh->by = page->by;
        test::TRecordCanvas got, want;
        page->D2DCtrlDisp(*cs, got);
        fresh->D2DCtrlDisp(*cs, want);
        if (std::memcmp(&page->FP, &fresh->FP, sizeof page->FP) != 0)
            return ::testing::AssertionFailure() << Step << ": the facing flags differ";
        if (got.Ops.size() != want.Ops.size())
            return ::testing::AssertionFailure() << Step << ": " << got.Ops.size() << " calls, " << want.Ops.size();
        for (size_t k = 0; k < got.Ops.size(); ++k) {
            const test::TOp &a = got.Ops[k], &b = want.Ops[k];
            if (a.Kind != b.Kind || a.Color != b.Color || a.Points != b.Points || a.Rect != b.Rect)
                return ::testing::AssertionFailure() << Step << ": call " << k << " differs";
        }
        return ::testing::AssertionSuccess();
    }

    // Presses at From and moves by Steps steps of (dx, dy), comparing after every redraw.
    void DragAndCompare(QPointF From, double dx, double dy, int Steps, Qt::KeyboardModifiers M = Qt::NoModifier) {
        page->MouseLDown(*cs, image, M, float(From.x()), float(From.y()));
        ASSERT_NE(page->RangeMode, RangeBand) << "the press must take a point or the range";
        page->MainDisp(*cs, image);
        ASSERT_TRUE(SameAsFull(false, "press"));
        int redrawn = 0;
        for (int k = 1; k <= Steps; ++k) {
            const float x = float(From.x() + k * dx), y = float(From.y() + k * dy);
            if (page->MouseMove(*cs, image, M, x, y)) {
                page->MainDispMove(*cs, image);
                ++redrawn;
            }
            ASSERT_TRUE(SameAsFull(true, "step " + std::to_string(k)));
            ASSERT_TRUE(SameControlsAsFresh("step " + std::to_string(k)));
        }
        EXPECT_EQ(redrawn, Steps) << "every step moves something";
        const float x = float(From.x() + Steps * dx), y = float(From.y() + Steps * dy);
        page->MouseLUp(*cs, image, M, x, y);
        page->MainDisp(*cs, image);
        ASSERT_TRUE(SameAsFull(false, "release"));
    }

    QPointF At(int i, int j) { return page->D3ToF2(cs->CP[i][j]) - QPointF(0.5, 0.5); }

    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    TEditImage image;
    std::unique_ptr<TScPALVEN> page;
};

TEST_F(IncrementalDraw, DraggedPointsGiveTheFullRedrawAfterEveryStep) {
    for (const bool simplified : {false, true}) {
        SCOPED_TRACE(simplified ? "simplified display" : "full display");
        Settings.SimplifiedDisplay = simplified;
        Shape(33);
        // Locked points and vertex groups on the side facing view 0 (columns 17 to 31).
        cs->RP[25][10] = cs->RP[26][10] = 1;
        cs->GP[27][12] = cs->GP[28][12] = 0;
        cs->GP[29][12] = 3;
        Show();
        // A point near the silhouette across it and back: lines and points appear and vanish.
        DragAndCompare(At(30, 16), 9, -4, 12);
        DragAndCompare(At(30, 16), -7, 3, 12);
        // A point dragged out of the pane and back in.
        DragAndCompare(At(22, 20), 40, 0, 10);
        DragAndCompare(At(22, 20), -40, 0, 10);
    }
}

TEST_F(IncrementalDraw, RangeTransformsBackgroundsAndViewChangesGiveTheFullRedraw) {
    Shape(33);
    // A background picture under everything.
    QImage bg(511, 511, QImage::Format_ARGB32);
    std::mt19937 rng(9);
    for (int y = 0; y < 511; ++y)
        for (int x = 0; x < 511; ++x) bg.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
    page->bgBitmaps[0] = bg;
    page->CModeSet(0);
    page->isBitmap = true;
    Settings.Grid = 8;
    Show();
    ASSERT_TRUE(SameAsFull(false, "first"));

    // A block selected: the box range shows and a drag inside it moves the block.
    for (int i = 20; i < 26; ++i)
        for (int j = 12; j < 18; ++j) cs->SP[i][j] = 1;
    CSGetCount(*cs);
    page->RgSet(*cs, true);
    CSBackup(*cs);
    page->MainDisp(*cs, image);
    ASSERT_TRUE(SameAsFull(false, "block selected"));
    const QPointF centre = page->D2ToF2(Avg2D(cs->R1.r00, cs->R1.r11)) - QPointF(0.5, 0.5);
    DragAndCompare(centre, 3, 2, 8);
    // A corner of the box scales the block.
    DragAndCompare(page->D2ToF2(cs->R1.r11) - QPointF(0.5, 0.5), 2, 3, 6);

    // The curved range.
    page->RgModeSet(1);
    page->RgSet(*cs, true);
    page->MainDisp(*cs, image);
    ASSERT_TRUE(SameAsFull(false, "curved range"));
    DragAndCompare(page->D2ToF2(cs->R1.b0) - QPointF(0.5, 0.5), -2, 3, 6);
    page->RgModeSet(0);

    // Zoom, scroll and another view redraw everything.
    page->ZoomWheel(120, 30, -20);
    page->MainDisp(*cs, image);
    ASSERT_TRUE(SameAsFull(false, "zoomed"));
    page->Scroll2(17, -9);
    page->MainDisp(*cs, image);
    ASSERT_TRUE(SameAsFull(false, "scrolled"));
    page->CModeSet(2);
    page->Setup(*cs);
    page->MainDisp(*cs, image);
    ASSERT_TRUE(SameAsFull(false, "other view"));

    // A rubber band draws over the picture; the selection it makes is drawn next.
    page->CModeSet(0);
    page->Setup(*cs);
    page->MainDisp(*cs, image);
    page->MouseLDown(*cs, image, Qt::NoModifier, 5, 5);
    page->MouseMove(*cs, image, Qt::NoModifier, 250, 200);
    page->MouseLUp(*cs, image, Qt::NoModifier, 250, 200);
    page->MainDisp(*cs, image);
    ASSERT_TRUE(SameAsFull(false, "after the band"));
    // A band that grows over several moves, with a redraw of the pane in
    // between (the band drawn over it again), adding to the selection.
    page->MouseLDown(*cs, image, Qt::ShiftModifier, 495, 395);
    page->MouseMove(*cs, image, Qt::ShiftModifier, 300, 250);
    page->MainDisp(*cs, image);
    page->MouseMove(*cs, image, Qt::ShiftModifier, 200, 150);
    page->MouseMove(*cs, image, Qt::ShiftModifier, 180, 120);
    page->MouseLUp(*cs, image, Qt::ShiftModifier, 180, 120);
    page->MainDisp(*cs, image);
    ASSERT_TRUE(SameAsFull(false, "after a band with a redraw in it"));
}

// The layers are drawn in groups of rows that a frame takes over from the
// last one while their points stay put. Each case changes what the groups are
// drawn from (seams and poles that move whole rows, ranges across many
// groups, coarser view levels, other views, display options, a resized pane)
// and drags after it, on the groups the cases before left in the pane.
TEST_F(IncrementalDraw, GroupsOfRowsFollowEveryChangeOfWhatTheyAreDrawnFrom) {
    struct TCase {
        const char* Name;
        std::function<void()> Change;
        int I, J;  // the point pressed
        double Dx, Dy;
    };
    const auto select = [&](int i0, int i1, int j0, int j1) {
        SRPInit(cs->SP, cs->CPMaxI, cs->CPMaxJ, false);
        for (int i = i0; i <= i1; ++i)
            for (int j = j0; j <= j1; ++j) cs->SP[i][j] = 1;
        CSGetCount(*cs);
        page->RgSet(*cs, true);
        CSBackup(*cs);
    };
    const TCase cases[] = {
        {"a point", [] {}, 24, 17, 3, -2},
        {"a seam point with every point shown", [] { Settings.PalvenSurface = false; }, 0, 9, 4, 3},
        {"the bottom pole", [] {}, 5, 0, -3, -4},
        {"the top pole", [] {}, 5, 34, 2, 5},
        {"a range over many groups", [&] { select(18, 30, 2, 30); }, 24, 16, 2, 3},
        {"a point at view level 2",
         [&] {
             Settings.ViewLevel = 2;
             select(0, -1, 0, -1);
         },
         22, 12, -3, 2},
        {"a point at view level 4, every line", [] { Settings.ViewLevel = 4, Settings.PalvenLine = true; }, 24, 20, 2,
         2},
        {"the facing surface only, fine level", [] { Settings.ViewLevel = 1, Settings.PalvenSurface = true; }, 26, 18,
         5, -1},
        {"some edit lines",
         [&] { page->PalvenLnI.fill(false), page->PalvenLnI[26] = true, page->PalvenLnJ[18] = false; }, 26, 18, -4, 2},
        {"another view", [&] { page->PalvenLnI.fill(true), page->PalvenLnJ.fill(true), page->CModeSet(2); }, 20, 10, 3,
         3},
        {"the simplified display", [&] { Settings.SimplifiedDisplay = true, page->CModeSet(0); }, 24, 17, -2, 4},
        {"the full display again", [] { Settings.SimplifiedDisplay = false; }, 24, 17, 3, 1},
        {"a larger pane", [&] { image.Width = 640, image.Height = 480; }, 25, 15, 4, -3},
        {"a smaller pane", [&] { image.Width = 300, image.Height = 260; }, 25, 15, -2, -3},
    };
    Shape(35);
    Show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Change();
        Show();
        ASSERT_TRUE(SameAsFull(false, "after the change"));
        const int j = std::min(c.J, cs->CPMaxJ - 1);
        DragAndCompare(At(c.I, j), c.Dx, c.Dy, 5);
    }
}

// The lathe page draws its profile and the rings that follow it through the
// same canvas; a drag there moves a whole ring at every step.
TEST(IncrementalDrawLathe, ProfileDragsGiveTheFullRedrawAfterEveryStep) {
    Settings = TSettings{};
    CrsI = CrsJ = CrIsFilled(crSelected);
    auto cs = test::NewGarbageCS();
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    CSGetCount(*cs);
    CSBackup(*cs);
    TEditImage image;
    image.Width = 500;
    image.Height = 400;
    auto page = NewEditPage<TScTORVEL>();
    page->Init(*cs);
    page->Setup(*cs);
    page->MainDisp(*cs, image);
    page->CrIJSet(cs->CPMaxI, cs->CPMaxJ);
    const auto full = [&] {
        QImage ref(image.Bitmap.size(), image.Bitmap.format());
        TPainterCanvas canvas(ref, &page->MarkerSprites);
        page->D2DScene(*cs, canvas, true);
        return ref;
    };
    for (const int row : {16, 5}) {
        const QPointF from = page->D3ToF2(cs->CP[page->CrSide][row]) - QPointF(0.5, 0.5);
        page->MouseLDown(*cs, image, Qt::NoModifier, float(from.x()), float(from.y()));
        ASSERT_NE(page->RangeMode, RangeBand);
        page->MainDisp(*cs, image);
        ASSERT_EQ(image.Bitmap, full()) << "press on row " << row;
        int moved = 0;
        for (int k = 1; k <= 8; ++k) {
            const float x = float(from.x() + 5 * k), y = float(from.y() - 3 * k);
            if (page->MouseMove(*cs, image, Qt::NoModifier, x, y)) {
                page->MainDispMove(*cs, image);
                ++moved;
            }
            ASSERT_EQ(image.Bitmap, full()) << "row " << row << ", step " << k;
        }
        EXPECT_EQ(moved, 8);
        page->MouseLUp(*cs, image, Qt::NoModifier, float(from.x() + 40), float(from.y() - 24));
        page->MainDisp(*cs, image);
        ASSERT_EQ(image.Bitmap, full()) << "release of row " << row;
    }
    Settings = TSettings{};
    CrsI = CrsJ = CrIsFilled(crSelected);
}

}  // namespace
}  // namespace quorin
