/*
 * Drives widgets through synthetic Qt events: the 3D preview's camera under wheel and drags, the
 * splash form's size and picture, and an edit pane that forwards the mouse to a page which only
 * records what it receives. The helpers build QMouseEvent and QWheelEvent objects and deliver them
 * with QApplication::sendEvent, which returns once they are handled, so each check can read the
 * effect on the line right after the call. The edit pane tests compare the page's calls and the
 * pane's reports as ordered string lists, so both the order and the count of events matter.
 */
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QWheelEvent>
#include <cstring>

#include "GuiFixture.h"
#include "edit_pane.h"
#include "grid.h"
#include "preview_3d.h"
#include "uFMXCursor.h"
#include "uSplashFrm.h"

namespace quorin::test {
namespace {

// Moves are sent with the left button held and releases with none. The receivers therefore have to
// track the press themselves: a move before any press is a hover, and a move after a release does
// not turn the camera.
void Mouse(QWidget* W, QEvent::Type Type, QPointF At, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, At, W->mapToGlobal(At), Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Mods);
    QApplication::sendEvent(W, &e);
}

// Each wheel event is sent at the fixed point (20, 20) with a vertical delta only.
void Wheel(QWidget* W, int Delta) {
    QWheelEvent e(QPointF(20, 20), W->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

TEST_F(GuiTest, ThePreviewMouseOrbitsPansAndZoomsWithoutTouchingTheShape) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    auto shape = std::make_unique<TCS>();
    // A raw byte copy of the shape, compared with memcmp at the end, so any changed byte fails the
    // test.
    std::memcpy(static_cast<void*>(shape.get()), &CS, sizeof(TCS));
    // The build count shows whether the camera moves caused the mesh to be rebuilt.
    const uint64_t builds = frm->Ed.MeshBuildCount;
    TPreview3D* v = frm->Left.Viewport3D1;
    const TPreviewCamera& cam = v->Camera();

    Wheel(v, 120);
    // PosZ starts at -5. A notch in multiplies it by 0.85, and a notch out multiplies it by 1.15.
    EXPECT_FLOAT_EQ(cam.PosZ, -5 * 0.85f);
    Wheel(v, -120);
    EXPECT_FLOAT_EQ(cam.PosZ, -5 * 0.85f * 1.15f);

    Mouse(v, QEvent::MouseButtonPress, {100, 100});
    Mouse(v, QEvent::MouseMove, {130, 90});
    // A move of (+30, -10) gives RotY 30 and RotX 10, one degree per pixel, with upward motion
    // counting as positive RotX.
    EXPECT_FLOAT_EQ(cam.RotY, 30);
    EXPECT_FLOAT_EQ(cam.RotX, 10);
    Mouse(v, QEvent::MouseButtonRelease, {130, 90});
    Mouse(v, QEvent::MouseMove, {200, 200});
    EXPECT_FLOAT_EQ(cam.RotY, 30);

    const float z = cam.PosZ;
    Mouse(v, QEvent::MouseButtonPress, {0, 0});
    Mouse(v, QEvent::MouseMove, {30, 0}, Qt::ShiftModifier);
    // With Shift the drag pans and does not rotate. Here z = -5 * 0.85 * 1.15, about -4.89, so
    // PosX = -30 / (-30 z), about -0.205.
    EXPECT_FLOAT_EQ(cam.PosX, -30 / (-30 * z));
    EXPECT_FLOAT_EQ(cam.RotY, 30);
    Mouse(v, QEvent::MouseButtonRelease, {30, 0});

    Settle(*frm);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(shape.get()), &CS, sizeof(TCS)), 0);
    EXPECT_EQ(frm->Ed.MeshBuildCount, builds);
    // None of the camera moves left an undo step.
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
}

TEST_F(GuiTest, TheSplashIsABorderless512By256FormWithOnePicture) {
    TSplashFrm splash;
    EXPECT_EQ(splash.size(), QSize(512, 256));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.Image1->geometry(), QRect(0, 0, 512, 256));
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(512, 256));

    const QImage picture = SplashPicture();
    ASSERT_EQ(picture.size(), QSize(512, 256));
    QSet<QRgb> colours;
    // Every fourth pixel is sampled, 128 x 64 points. More than 50 distinct colours shows a real
    // picture rather than a flat fill.
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
}

// A page that records what reaches it.
class TRecordingPage : public TEditBase {
public:
    // Each line is built as a string and kept in arrival order for a single list comparison.
    QStringList Calls;
    void DispSet() override {}
    bool MouseDown(TCS&, TEditImage&, Qt::KeyboardModifiers Shift, float X, float Y) override {
        RangeMode = 0;
        // " shift" is added only when Shift is held, which shows that the modifiers reach the
        // page.
        Calls << QString("down %1 %2%3").arg(X).arg(Y).arg(Shift.testFlag(Qt::ShiftModifier) ? " shift" : "");
        return true;
    }
    void MouseHover(TCS&, TEditImage&, Qt::KeyboardModifiers, float X, float Y) override {
        Calls << QString("hover %1 %2").arg(X).arg(Y);
    }
    bool MouseDrag(TCS&, TEditImage&, bool, float X, float Y) override {
        Calls << QString("drag %1 %2").arg(X).arg(Y);
        return true;
    }
    bool MouseUp(TCS&, TEditImage&, bool, float X, float Y) override {
        Calls << QString("up %1 %2").arg(X).arg(Y);
        return true;
    }
    void Zoom(int Delta, int ix, int iy) override { Calls << QString("zoom %1 %2 %3").arg(Delta).arg(ix).arg(iy); }
};

// Unlike Mouse, the pressed button is also the held button, so a right press can be sent.
void Press(QWidget* W, Qt::MouseButton Button, QPointF At, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QMouseEvent e(QEvent::MouseButtonPress, At, W->mapToGlobal(At), Button, Button, Mods);
    QApplication::sendEvent(W, &e);
}

void WheelAt(QWidget* W, QPointF At, QPoint Delta) {
    QWheelEvent e(At, W->mapToGlobal(At), QPoint(), Delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

TEST_F(GuiTest, AnEditPaneHandsTheMouseToItsPageAndReportsBack) {
    TEditPane pane;
    pane.resize(200, 100);
    pane.show();
    // Resizing the widget sets the pane image's size to match.
    EXPECT_FLOAT_EQ(pane.Image.Width, 200);
    EXPECT_FLOAT_EQ(pane.Image.Height, 100);
    auto page = NewEditPage<TRecordingPage>();
    // The page is fetched through a function on each event, so the test can swap in a null page
    // later.
    pane.Page = [&] { return page.get(); };
    QStringList reports;
    pane.OnMoved = [&](bool Changed, float X, float Y) {
        reports << QString("moved %1 %2 %3").arg(Changed).arg(X).arg(Y);
    };
    pane.OnReleased = [&](bool Changed) { reports << QString("released %1").arg(Changed); };
    pane.OnZoomed = [&] { reports << "zoomed"; };
    pane.OnRightDown = [&](QPointF Global) {
        reports << QString("menu %1").arg(Global == pane.mapToGlobal(QPointF(5, 6)));
    };

    Mouse(&pane, QEvent::MouseMove, {3, 4});
    Press(&pane, Qt::LeftButton, {10, 20}, Qt::ShiftModifier);
    Mouse(&pane, QEvent::MouseMove, {15, 25});
    Mouse(&pane, QEvent::MouseButtonRelease, {16, 26});
    Press(&pane, Qt::RightButton, {5, 6});
    WheelAt(&pane, {50, 30}, {0, 120});
    WheelAt(&pane, {0, 30}, {0, -120});  // on the border: nothing to keep in place
    WheelAt(&pane, {50, 30}, {120, 0});  // sideways: no zoom
    // The move before the press arrives as a hover, and the right press reaches the page as
    // nothing. The sideways wheel event adds no zoom call, so there are two zooms.
    EXPECT_EQ(page->Calls, QStringList({"hover 3 4", "down 10 20 shift", "drag 15 25", "up 16 26", "zoom 120 50 20",
                                        "zoom -120 0 0"}));
    // The hover reports Changed 0 and the drag reports 1. "menu 1" means the global position
    // passed on is mapToGlobal(5, 6).
    EXPECT_EQ(reports, QStringList({"moved 0 3 4", "moved 1 15 25", "released 1", "menu 1", "zoomed", "zoomed"}));

    // Blocked, or without a page, the pane takes nothing.
    bool blocked = true;
    pane.InputBlocked = [&] { return blocked; };
    Press(&pane, Qt::LeftButton, {10, 20});
    WheelAt(&pane, {50, 30}, {0, 120});
    blocked = false;
    pane.Page = [] { return static_cast<TEditBase*>(nullptr); };
    Press(&pane, Qt::LeftButton, {10, 20});
    // Both counts are still 6, so the blocked press and wheel and the press with no page all
    // reached nothing.
    EXPECT_EQ(page->Calls.size(), 6);
    EXPECT_EQ(reports.size(), 6);
}

TEST_F(GuiTest, AnEditPaneShowsThePictureAndCursorItsPageChose) {
    TEditPane pane;
    pane.resize(120, 80);
    // A 50 x 40 red bitmap in a 120 x 80 pane is drawn unscaled at the top left: (10, 10) and (49,
    // 39) are red, and (60, 60) falls outside it.
    pane.Image.Bitmap = QImage(50, 40, QImage::Format_ARGB32_Premultiplied);
    pane.Image.Bitmap.fill(Qt::red);
    const QImage shown = pane.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(49, 39), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(60, 60), QColor(Qt::red));

    // Setting the cursor through the image changes the pane's own cursor to a bitmap cursor and
    // records the choice in the image's Tag.
    FMXCursorSet(pane.Image, CursorOpenHand);
    EXPECT_EQ(pane.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(pane.Image.Tag, CursorOpenHand);
}

}  // namespace
}  // namespace quorin::test
