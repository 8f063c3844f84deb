#include <gtest/gtest.h>

#include "preview_camera.h"

namespace quorin {
namespace {

TEST(PreviewCamera, OrbitsOneDegreePerPixelFromWhereTheDragBegan) {
    TPreviewCamera cam;
    cam.RotX = 10;
    cam.RotY = 20;
    cam.MouseDown({100, 100});
    cam.MouseMove({130, 90}, false);
    EXPECT_FLOAT_EQ(cam.RotX, 20);  // moving up tilts about X
    EXPECT_FLOAT_EQ(cam.RotY, 50);
    cam.MouseMove({100, 100}, false);
    EXPECT_FLOAT_EQ(cam.RotX, 10);
    EXPECT_FLOAT_EQ(cam.RotY, 20);
    cam.MouseUp();
    cam.MouseMove({500, 500}, false);
    EXPECT_FLOAT_EQ(cam.RotY, 20);
}

TEST(PreviewCamera, ShiftPansByAnAmountThatGrowsWithDistance) {
    TPreviewCamera cam;
    cam.MouseDown({0, 0});
    cam.MouseMove({30, -60}, true);
    EXPECT_FLOAT_EQ(cam.PosX, -30 / 150.0f);
    EXPECT_FLOAT_EQ(cam.PosY, 60 / 150.0f);
    EXPECT_FLOAT_EQ(cam.RotX, 0);

    TPreviewCamera far;
    far.PosZ = -10;
    far.MouseDown({0, 0});
    far.MouseMove({30, 0}, true);
    EXPECT_FLOAT_EQ(far.PosX, -0.1f);
}

TEST(PreviewCamera, WheelZoomsAndStopsAtBothEnds) {
    TPreviewCamera cam;
    cam.Wheel(120);
    EXPECT_FLOAT_EQ(cam.PosZ, -5 * 0.85f);
    cam.Wheel(-120);
    EXPECT_FLOAT_EQ(cam.PosZ, -5 * 0.85f * 1.15f);
    for (int k = 0; k < 50; ++k) cam.Wheel(120);
    EXPECT_FLOAT_EQ(cam.PosZ, TPreviewCamera::NearestZ);
    for (int k = 0; k < 50; ++k) cam.Wheel(-1);
    EXPECT_FLOAT_EQ(cam.PosZ, TPreviewCamera::FarthestZ);
}

TEST(PreviewCamera, ViewLooksAtTheOriginWithSceneYDown) {
    TPreviewCamera cam;
    const QMatrix4x4 v = cam.ViewMatrix();
    // The origin lies 5 units in front of the camera (OpenGL looks along -Z).
    EXPECT_NEAR(v.map(QVector3D(0, 0, 0)).z(), -5, 1e-5);
    // Scene Y points down: a point below the origin appears lower on screen.
    EXPECT_LT(v.map(QVector3D(0, 1, 0)).y(), 0);
    EXPECT_GT(v.map(QVector3D(1, 0, 0)).x(), 0);
    // A quarter orbit about Y brings the scene's X axis toward or away from the camera.
    cam.RotY = 90;
    EXPECT_NEAR(std::abs(cam.ViewMatrix().map(QVector3D(1, 0, 0)).z() + 5), 1, 1e-5);
}

}  // namespace
}  // namespace quorin
