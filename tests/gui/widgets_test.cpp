#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QWheelEvent>
#include <cstring>

#include "GuiFixture.h"
#include "uEditPane.h"
#include "uGrid.h"
#include "uPreview3D.h"
#include "uSplashFrm.h"

namespace quorin::test {
namespace {

void Mouse(QWidget* W, QEvent::Type Type, QPointF At, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, At, W->mapToGlobal(At), Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Mods);
    QApplication::sendEvent(W, &e);
}

void Wheel(QWidget* W, int Delta) {
    QWheelEvent e(QPointF(20, 20), W->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

TEST_F(GuiTest, ThePreviewMouseOrbitsPansAndZoomsWithoutTouchingTheShape) {
    auto frm = NewMainFrm();
    ShowAndSettle(*frm);
    auto shape = std::make_unique<TCS>();
    std::memcpy(static_cast<void*>(shape.get()), &CS, sizeof(TCS));
    const uint64_t builds = frm->MeshBuildCount;
    TPreview3D* v = frm->Viewport3D1;
    const TPreviewCamera& cam = v->Camera();

    Wheel(v, 120);
    EXPECT_FLOAT_EQ(cam.PosZ, -5 * 0.85f);
    Wheel(v, -120);
    EXPECT_FLOAT_EQ(cam.PosZ, -5 * 0.85f * 1.15f);

    Mouse(v, QEvent::MouseButtonPress, {100, 100});
    Mouse(v, QEvent::MouseMove, {130, 90});
    EXPECT_FLOAT_EQ(cam.RotY, 30);
    EXPECT_FLOAT_EQ(cam.RotX, 10);
    Mouse(v, QEvent::MouseButtonRelease, {130, 90});
    Mouse(v, QEvent::MouseMove, {200, 200});
    EXPECT_FLOAT_EQ(cam.RotY, 30);

    const float z = cam.PosZ;
    Mouse(v, QEvent::MouseButtonPress, {0, 0});
    Mouse(v, QEvent::MouseMove, {30, 0}, Qt::ShiftModifier);
    EXPECT_FLOAT_EQ(cam.PosX, -30 / (-30 * z));
    EXPECT_FLOAT_EQ(cam.RotY, 30);
    Mouse(v, QEvent::MouseButtonRelease, {30, 0});

    Settle(*frm);
    EXPECT_EQ(std::memcmp(static_cast<const void*>(shape.get()), &CS, sizeof(TCS)), 0);
    EXPECT_EQ(frm->MeshBuildCount, builds);
    EXPECT_FALSE(UBufUndoCan(frm->UBuf));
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
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
}

TEST_F(GuiTest, AnEditPaneShowsThePictureItWasGiven) {
    TEditPane pane;
    pane.resize(120, 80);
    pane.Bitmap = QImage(50, 40, QImage::Format_ARGB32_Premultiplied);
    pane.Bitmap.fill(Qt::red);
    const QImage shown = pane.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(49, 39), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(60, 60), QColor(Qt::red));
}

}  // namespace
}  // namespace quorin::test
