/*
 * Checks the edit-page base through a small test page and, for one test, the four real pages:
 * creation, the background picture, the view-plane and pane mappings, grid snapping, the order of
 * steps after an edit, moves, rotations, alignment, click picking, the controller position, the
 * status caption and arrow-key steps. Most tests run on PageFixture and use its page, shape cs,
 * image and Select and Pane helpers. The base methods are called directly, and the test page's Log
 * records which overridable steps ran and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <typeinfo>
#include <vector>

#include "PageFixture.h"
#include "RecordCanvas.h"
#include "TempDir.h"
#include "grid.h"
#include "shape_size.h"
#include "uScBRELLOWIN.h"
#include "uScPALVEN.h"
#include "uScSKELD.h"
#include "uScTORVEL.h"

namespace quorin {
namespace {

using test::PageFixture;
using test::TRecordCanvas;

// A plain constructor leaves the display flags off, while NewEditPage switches them on. A load
// from a path that does not exist returns false and leaves both bkLoaded and isBitmap false.
TEST(ScBase, CreateReachesWhatAConstructorCannot) {
    test::TTestPage constructed;
    EXPECT_FALSE(constructed.Disp);
    EXPECT_FALSE(constructed.D2DRgDisp);
    auto page = NewEditPage<test::TTestPage>();
    EXPECT_TRUE(page->Disp && page->DispMove && page->D2DRgDisp);
    EXPECT_EQ(page->RangeMode, RangeIdle);
    EXPECT_TRUE(page->bgBitmap.isNull());
    EXPECT_FALSE(page->ViewLoadBkImg("/nonexistent/picture.png"));
    EXPECT_FALSE(page->bkLoaded || page->isBitmap);
}

// A 40x20 black picture comes back as 511x511 and faded, so a black pixel reads red 153, which is
// 60% of 255.
TEST_F(PageFixture, BackgroundPictureLoadsFaded) {
    test::TempDir dir;
    QImage black(40, 20, QImage::Format_RGB32);
    black.fill(Qt::black);
    const std::string file = (dir / "bk.png").string();
    ASSERT_TRUE(black.save(QString::fromStdString(file)));
    EXPECT_TRUE(page->ViewLoadBkImg(file));
    EXPECT_TRUE(page->bkLoaded && page->isBitmap);
    EXPECT_EQ(page->bgBitmap.size(), QSize(511, 511));
    EXPECT_EQ(qRed(page->bgBitmap.pixel(100, 100)), 153);
    EXPECT_FALSE(page->ViewLoadBkImg((dir / "missing.png").string()));
    EXPECT_EQ(page->bgBitmap.size(), QSize(511, 511)) << "a failed load keeps the picture";
    // The background is drawn as one operation over exactly the picture's pane rectangle,
    // F2D2DRect.
    TRecordCanvas c;
    page->D2DbgDisp(c);
    ASSERT_EQ(c.Ops.size(), 1u);
    EXPECT_EQ(c.Ops[0].Rect, page->F2D2DRect());
}

// CModes[m] names the view's horizontal, vertical and depth axes, and the axis indices 0+1+2 sum
// to 3. D3ToD2 scales each picked axis by v.p. Mapping back with the point itself as reference
// must return that same point.
TEST_F(PageFixture, ViewPlanesRoundTripThroughViewAndPane) {
    const TDbl3D p{0.3, -0.45, 0.7}, ref{-0.1, 0.2, -0.6};
    for (int m = 0; m < 6; ++m) {
        page->CModeSet(m);
        ASSERT_EQ(page->CModeIndex, m);
        const Txyz& v = CModes[m];
        EXPECT_EQ(v.X + v.Y + v.Z, 3) << "three different axes";
        const TDbl2D d = page->D3ToD2(p);
        EXPECT_EQ(d[0], p[v.X] * v.p[0]);
        EXPECT_EQ(d[1], p[v.Y] * v.p[1]);
        EXPECT_EQ(page->D2ToD3(d, p), p);
        // The depth comes from the reference point.
        const TDbl3D q = page->D2ToD3(d, ref);
        EXPECT_EQ(q[v.Z], ref[v.Z]);
        EXPECT_EQ(q[v.X], p[v.X]);
        const QPointF f = page->D2ToF2(d);
        // D2ToF2 adds half a pixel, so that half is taken off before XYToD2 maps the position
        // back.
        const TDbl2D back = page->XYToD2(float(f.x() - 0.5), float(f.y() - 0.5));
        EXPECT_NEAR(back[0], d[0], 1e-6);
        EXPECT_NEAR(back[1], d[1], 1e-6);
    }
    // Both indices lie outside 0..5, so CModeIndex keeps the 5 left by the last loop pass.
    page->CModeSet(6);
    page->CModeSet(-1);
    EXPECT_EQ(page->CModeIndex, 5) << "unknown planes are ignored";
}

TEST_F(PageFixture, PaneMappingsAndTheirGuard) {
    page->Edit_X = 10;
    page->Edit_Y = -6;
    // The fixture's view puts the origin at pane 200 with 256 pixels per unit, minus the scroll.
    // For example, x = 0.25*256 + 200 - 10 + 0.5 = 254.5, and D2ToI2 gives 254.
    EXPECT_EQ(page->D2ToF2({0.25, -0.5}), QPointF(0.25 * 256 + 200 - 10 + 0.5, -128 + 200 + 6 + 0.5));
    EXPECT_EQ(page->D2ToI2({0.25, -0.5}), QPoint(254, 78));
    EXPECT_EQ(page->I2ToD2(QPoint(254, 78)), (TDbl2D{0.25, -0.5}));
    // Both corners move by -Edit_X and -Edit_Y: -56-10 = -66 and -56+6 = -50.
    EXPECT_EQ(page->F2D2DRect(), QRectF(QPointF(-66, -50), QPointF(447, 463)));
    // With bx at zero, and then with a zoom of zero, XYToD2 returns the origin rather than
    // dividing by zero.
    page->bx = 0;
    EXPECT_EQ(page->XYToD2(100, 100), (TDbl2D{0, 0}));
    page->bx = 1;
    page->Edit_Zoom = 0;
    EXPECT_EQ(page->XYToD2(100, 100), (TDbl2D{0, 0}));
}

// The layers take the pane positions of all points at once; they must be
// those of D3ToF2 bit for bit, on every page's own view mapping.
TEST_F(PageFixture, PanePositionsOfAllPointsAreThoseOfOneByOne) {
    // The five pages each have their own D3ToF2, and F2Points must match each one.
    const std::unique_ptr<TScBase> pages[] = {NewEditPage<test::TTestPage>(), NewEditPage<TScPALVEN>(),
                                              NewEditPage<TScSKELD>(), NewEditPage<TScTORVEL>(),
                                              NewEditPage<TScBRELLOWIN>()};
    // The y values are scaled by a third and the z values by 1e-3 so that the three axes differ.
    // Values up to 1.3 also go past the edit range. The fixed seed keeps the points the same on
    // every run.
    CSInit(*cs, SCTYPE_SPHERE, 17, 9);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> v(-1.3, 1.3);
    for (int i = 0; i < cs->CPMaxI; ++i)
        for (int j = 0; j < cs->CPMaxJ; ++j) cs->CP[i][j] = {v(rng), v(rng) / 3, v(rng) * 1e-3};
    for (const auto& p : pages) {
        SCOPED_TRACE(typeid(*p).name());
        p->Init(*cs);
        p->Setup(*cs);
        p->EditZXYSet(image);
        // An odd zoom, fractional scrolls and a stretched bx make any difference in rounding order
        // show up.
        p->Edit_Zoom = 301.7;
        p->Edit_X = 13.3f, p->Edit_Y = -7.1f;
        p->bx *= 1.37;
        std::vector<QPointF> all;
        p->F2Points(*cs, all);
        // F2Points fills the list row by row, so the entry for point (i, j) sits at i*CPMaxJ + j.
        ASSERT_EQ(all.size(), size_t(17 * 9));
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) {
                const QPointF one = p->D3ToF2(cs->CP[i][j]), got = all[size_t(i) * cs->CPMaxJ + j];
                // memcmp compares the bytes, so no tolerance can hide a difference in the last
                // bit.
                ASSERT_TRUE(std::memcmp(&got, &one, sizeof got) == 0) << "point (" << i << ", " << j << ")";
            }
    }
}

// The zoom centre is half the image size: 301/2 = 150.5. Scrolls of +1000 and -1000 are clamped to
// +384 and -384.
TEST_F(PageFixture, EditZXYSetCentresAndClampsTheScroll) {
    image.Width = 301;
    image.Height = 200;
    page->Edit_X = 1000;
    page->Edit_Y = -1000;
    page->EditZXYSet(image);
    EXPECT_EQ(page->Edit_ZX, 150.5);
    EXPECT_EQ(page->Edit_ZY, 100);
    EXPECT_EQ(page->Edit_X, 384.0f);
    EXPECT_EQ(page->Edit_Y, -384.0f);
}

// Grid 8 snaps to steps of 1/16. OnMod runs inside CSMod and records what CSMod sees.
TEST_F(PageFixture, CSEditAfterRunsItsStepsInOrder) {
    Settings.Grid = 8;
    page->Setup(*cs);
    Select({{1, 1}, {2, 2}});
    int countDuringMod = -1;
    double xDuringMod = 0;
    page->OnMod = [&](TCS& s) {
        countDuringMod = s.Count;
        xDuringMod = s.CP[1][1][0];
        // Pushed out of range: the clamp after CSMod must bring it back.
        s.CP[3][3][0] = 5;
        s.SP[4][4] = 1;
    };
    cs->CP[1][1][0] = -0.46;
    page->Log.clear();
    page->CSEditAfter(*cs, true);
    EXPECT_EQ(page->Log, (std::vector<std::string>{"CSGridMod", "CSModScType", "CSMod", "CSModScType"}));
    // -0.46 is -7.36 steps of 0.0625, so it snaps to -7 steps, which is -0.4375.
    EXPECT_EQ(xDuringMod, -0.4375) << "snapped before CSMod";
    EXPECT_EQ(cs->CP[3][3][0], 1.0) << "clamped after CSMod";
    EXPECT_EQ(countDuringMod, 2);
    EXPECT_EQ(cs->Count, 3) << "recounted last";

    page->Log.clear();
    cs->CP[1][1][0] = -0.46;
    // When the edit reports no change, only CSModScType runs, and neither snapping nor clamping
    // touches the point.
    page->CSEditAfter(*cs, false);
    EXPECT_EQ(page->Log, (std::vector<std::string>{"CSModScType"}));
    EXPECT_EQ(cs->CP[1][1][0], -0.46);
}

TEST_F(PageFixture, GridSnapTakesSelectedUnlockedPointsToMultiples) {
    Settings.Grid = 8;
    page->Setup(*cs);
    cs->CP[1][1] = {0.03, 0.04, -0.03125};
    cs->CP[1][2] = {0.03, 0.04, 0.5};
    cs->CP[2][1] = {0.03, 0.04, 0.5};
    Select({{1, 1}, {1, 2}});
    cs->RP[1][2] = 1;
    // With steps of 1/16, 0.03 is 0.48 steps and goes to 0, while 0.04 is 0.64 steps and goes to
    // 0.0625. RP locks point (1, 2), and (2, 1) is not selected.
    page->CSGridMod(*cs);
    // -0.03125 is half a step: it goes to the even multiple, 0.
    EXPECT_EQ(cs->CP[1][1], (TDbl3D{0, 0.0625, 0}));
    EXPECT_EQ(cs->CP[1][2], (TDbl3D{0.03, 0.04, 0.5})) << "locked";
    EXPECT_EQ(cs->CP[2][1], (TDbl3D{0.03, 0.04, 0.5})) << "not selected";
    Settings.Grid = 0;
    cs->CP[1][1] = {0.03, 0.04, 0.01};
    page->CSGridMod(*cs);
    EXPECT_EQ(cs->CP[1][1], (TDbl3D{0.03, 0.04, 0.01})) << "no step, no snap";
}

TEST_F(PageFixture, MoveRotateAndAlignWorkFromThePreEditCopy) {
    Select({{1, 1}, {3, 1}});
    // 64 pixels at 256 per unit is a quarter unit. Each move is an offset from the pre-edit copy,
    // so repeating the same move gives the same result.
    page->CSMove(*cs, 100, 100, 164, 100);
    page->CSMove(*cs, 100, 100, 164, 100);
    EXPECT_EQ(cs->CP[1][1][0], 0.0) << "the second move starts from DP again";
    EXPECT_EQ(cs->CP[1][1][1], 0.02) << "depth kept";

    // CSBackup refreshes the pre-edit copy, so the rotation starts from the moved points.
    CSBackup(*cs);
    cs->R0.rp = {0, 0.25};
    EXPECT_TRUE(page->EditRotate(*cs, 90));
    // View (0, 0.25) is the pivot; (0.5, 0.25) turns onto (0, 0.75), which is z = -0.75.
    EXPECT_NEAR(cs->CP[3][1][0], 0, 1e-12);
    EXPECT_NEAR(cs->CP[3][1][2], -0.75, 1e-12);

    CSBackup(*cs);
    cs->R0.rp = {0.1, -0.3};
    // In this plane, view y is minus z. Aligning axis 1 to rp[1] = -0.3 therefore sets z to 0.3 on
    // both points, and axis 0 sets x to rp[0] = 0.1.
    EXPECT_TRUE(page->EditAlign(*cs, 1));
    EXPECT_EQ(cs->CP[1][1][2], 0.3);
    EXPECT_EQ(cs->CP[3][1][2], 0.3);
    EXPECT_TRUE(page->EditAlign(*cs, 0));
    EXPECT_EQ(cs->CP[3][1][0], 0.1);
}

// When every selected point is locked, the rotation moves nothing, but it still returns true and
// runs its closing steps.
TEST_F(PageFixture, RotatingLockedPointsStillEndsTheEdit) {
    Select({{1, 1}, {3, 1}});
    cs->RP[1][1] = cs->RP[3][1] = 1;
    const TACP256 before = cs->CP;
    page->Log.clear();
    EXPECT_TRUE(page->EditRotate(*cs, 30));
    EXPECT_TRUE(SameGrid(cs->CP, before));
    EXPECT_FALSE(page->Log.empty());
}

// Points (2, 3) and (3, 3) share group 4. A click a few pixels off the point still hits it.
TEST_F(PageFixture, ClickPicksTogglesAndAMissChangesNothing) {
    cs->GP[2][3] = cs->GP[3][3] = 4;
    const QPointF p = Pane(2, 3);
    EXPECT_TRUE(page->CheckOne(*cs, float(p.x()) + 2, float(p.y()) - 3, false));
    EXPECT_EQ(cs->Count, 2) << "the whole group follows";
    EXPECT_TRUE(cs->SP[3][3]);
    const QPointF q = Pane(0, 0);
    // With the last argument true, the click adds to or toggles the selection instead of replacing
    // it.
    EXPECT_TRUE(page->CheckOne(*cs, float(q.x()), float(q.y()), true));
    EXPECT_EQ(cs->Count, 3);
    EXPECT_TRUE(page->CheckOne(*cs, float(p.x()), float(p.y()), true));
    EXPECT_EQ(cs->Count, 1) << "toggling one member deselects its group";
    const TASP256 before = cs->SP;
    // A click on empty pane returns false and keeps the selection unchanged.
    EXPECT_FALSE(page->CheckOne(*cs, 5, 5, false));
    EXPECT_EQ(cs->SP, before);
    EXPECT_EQ(cs->Count, 1);
}

// The view has x across and minus z up, with depth y kept. Setting (-0.5, 0.25) therefore gives z
// = -0.25, and the -0.0 comes from negating a zero z.
TEST_F(PageFixture, ControllerPositionOfOnePoint) {
    Select({{3, 2}});
    EXPECT_EQ(page->ControllerPositionGetOne(*cs), (TDbl2D{0.25, -0.0}));
    page->ControllerPositionSetOne(*cs, {-0.5, 0.25});
    EXPECT_EQ(cs->CP[3][2], (TDbl3D{-0.5, 0.05, -0.25}));
    EXPECT_EQ(page->Log, (std::vector<std::string>{"CSModScType", "CSMod", "CSModScType"}));
    // With more than one point selected, get returns the origin and set changes nothing.
    Select({{3, 2}, {1, 1}});
    EXPECT_EQ(page->ControllerPositionGetOne(*cs), (TDbl2D{0, 0}));
    const TACP256 before = cs->CP;
    page->ControllerPositionSetOne(*cs, {0.9, 0.9});
    EXPECT_TRUE(SameGrid(cs->CP, before));
}

// On a cylinder, columns 0 and 4 hold the same seam points, so setting one copy must set the other
// too.
TEST_F(PageFixture, ControllerPositionKeepsSeamCopiesTogether) {
    CSInit(*cs, SCTYPE_CYLINDER, 5, 5);
    CSBackup(*cs);
    cs->SP[0][2] = 1;
    CSGetCount(*cs);
    ASSERT_EQ(cs->Count, 1);
    page->CModeSet(2);
    page->ControllerPositionSetOne(*cs, {0.5, 0.125});
    EXPECT_EQ(cs->CP[0][2], cs->CP[4][2]);
    EXPECT_EQ(cs->CP[4][2][0], 0.5);
}

TEST_F(PageFixture, StatusCaptionInGridUnits) {
    struct {
        float x, y;
        const char* text;
    } cases[] = {
        {200, 200, " 000, 000"},
        {264, 136, " 032,-032"},
        {200 + 2.5f * 2, 200 - 150.0f * 2, " 002,-150"},
        {200 + 1.5f * 2, 200 + 300 * 2, " 002, 300"},
    };
    for (auto c : cases) EXPECT_EQ(page->LBXYCaption(c.x, c.y), c.text) << c.x << "," << c.y;
}

// A plain arrow step is 1/128, and Shift makes it four times larger. Control halves the step only
// when there is no grid. With grid 4, the step is 4/128, and Shift doubles it.
TEST_F(PageFixture, ArrowKeysMoveBySettingsAndModifiers) {
    struct {
        int grid;
        uint16_t key;
        Qt::KeyboardModifiers mod;
        TDbl3D moved;  // change of point (2, 2)
    } cases[] = {
        {0, KeyCodeRight, Qt::NoModifier, {1 / 128.0, 0, 0}},
        {0, KeyCodeLeft, Qt::ShiftModifier, {-4 / 128.0, 0, 0}},
        {0, KeyCodeUp, Qt::NoModifier, {0, 0, 1 / 128.0}},
        {0, KeyCodeDown, Qt::ShiftModifier, {0, 0, -4 / 128.0}},
        {0, KeyCodeRight, Qt::ControlModifier, {1 / 256.0, 0, 0}},
        {0, KeyCodeUp, Qt::ControlModifier | Qt::ShiftModifier, {0, 0, 4 / 256.0}},
        {4, KeyCodeRight, Qt::NoModifier, {4 / 128.0, 0, 0}},
        {4, KeyCodeDown, Qt::ShiftModifier, {0, 0, -8 / 128.0}},
        {4, KeyCodeLeft, Qt::ControlModifier, {-4 / 128.0, 0, 0}},
    };
    for (auto c : cases) {
        // SetUp runs again for each case so that no move carries over into the next one.
        SetUp();
        Settings.Grid = c.grid;
        page->Setup(*cs);
        cs->CP[2][2] = {0, 0, 0};  // on every grid, so snapping shows only the move
        Select({{2, 2}});
        const TDbl3D before = cs->CP[2][2];
        uint16_t key = c.key;
        // KeyLUp returns 2 for a handled move and 0 for a key it ignores, such as Home.
        EXPECT_EQ(page->KeyLUp(*cs, key, c.mod), 2);
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(cs->CP[2][2][k] - before[k], c.moved[k]) << c.grid << " " << c.key << " axis " << k;
    }
    uint16_t home = KeyCodeHome;
    EXPECT_EQ(page->KeyLUp(*cs, home, Qt::NoModifier), 0);
}

// The base has no sides and its optional commands all return false. Init resets CrSide to 0, and
// EditCount returns the shape's Count.
TEST_F(PageFixture, SideAndEditDefaults) {
    std::vector<std::string> items;
    TCrIs crs = CrIsFilled(crNone);
    page->SidesItems(*cs, items);
    page->SidesPush(crs, *cs);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(crs, CrIsFilled(crNone));
    EXPECT_EQ(page->SideCaption(*cs), "-");
    EXPECT_FALSE(page->SideisDn() || page->SideAllNone(crSelected) || page->SidesXX(2) || page->SideReverse() ||
                 page->SidesFolder(*cs) || page->SectionModAll(*cs) || page->EditEQCurves(*cs) ||
                 page->EditTwist(*cs, 1) || page->EditSameWidth(*cs) || page->EditOptimaize(*cs) ||
                 page->EditOptimaizeCan(*cs));
    page->CrSide = 3;
    page->Init(*cs);
    EXPECT_EQ(page->CrSide, 0);
    cs->Count = 7;
    EXPECT_EQ(page->EditCount(*cs), 7);
    // isBitmapChange toggles isBitmap only once a picture is loaded.
    page->isBitmapChange();
    EXPECT_FALSE(page->isBitmap) << "nothing loaded yet";
    page->bkLoaded = true;
    page->isBitmapChange();
    EXPECT_TRUE(page->isBitmap);
    page->isBitmapChange();
    EXPECT_FALSE(page->isBitmap);
}

}  // namespace
}  // namespace quorin
