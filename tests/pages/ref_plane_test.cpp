#include <gtest/gtest.h>

#include <utility>

#include "ref_plane.h"
#include "settings.h"

namespace quorin {
namespace {

class RefPlane : public ::testing::Test {
protected:
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }
};

TEST_F(RefPlane, ReferencePlanePlacementAndTexture) {
    Settings.XYZScale = {1, 0.5, 0.25};
    TPlane plane;
    GLPlaneSet(plane, 1, false, QImage());
    EXPECT_DOUBLE_EQ(plane.Position[0], -1.001);
    EXPECT_FLOAT_EQ(plane.Width, 2);
    EXPECT_FLOAT_EQ(plane.Height, 1);
    EXPECT_EQ(plane.Rotation, (TDbl3D{0, -90, 0}));
    GLPlaneSet(plane, 5, false, QImage());
    EXPECT_DOUBLE_EQ(plane.Position[1], 0.251);
    EXPECT_EQ(plane.Texture.size(), QSize(1021, 1021));
    EXPECT_EQ(plane.Texture.pixel(10, 10), 0x88FFFFFFu);
    EXPECT_EQ(plane.Texture.pixel(511, 200), 0xFF00FF00u);  // up
    EXPECT_EQ(plane.Texture.pixel(511, 800), 0xFF008800u);  // down
    EXPECT_EQ(plane.Texture.pixel(200, 511), 0xFF880000u);  // left
    EXPECT_EQ(plane.Texture.pixel(800, 511), 0xFFFF8888u);  // right

    QImage bg(512, 512, QImage::Format_ARGB32);
    bg.fill(QColor(0, 0, 0));
    GLPlaneSet(plane, 0, true, bg);
    const QRgb mid = plane.Texture.pixel(300, 300);
    EXPECT_LT(qRed(mid), 200);  // half-covered by the black picture
    EXPECT_EQ(plane.Texture.pixel(100, 100), 0x88FFFFFFu);

    const TDbl3D before = plane.Position;
    plane.Rotation = {1, 2, 3};
    GLPlaneSet(plane, 6, false, QImage());
    EXPECT_EQ(plane.Position, before);
    EXPECT_EQ(plane.Rotation, (TDbl3D{0, 0, 0}));
}

// The background's square (0, 0)-(511, 511) lands unscaled on the plane's
// (255, 255)-(766, 766) at half opacity over the plane's $88FFFFFF. Worked by
// hand with alphas as fractions (136/255 for $88): an opaque picture pixel of
// colour c gives alpha 0.5 + 0.5 * 136/255 = 0.7667 (195.5 of 255) and colour
// (0.5 c + 0.5 * 136/255) / 0.7667, so a full channel stays 255 and an empty
// one becomes 68 / 195.5 * 255 = 88.7.
TEST_F(RefPlane, ReferencePlaneShowsTheBackgroundsTopLeftSquareInItsMiddleHalf) {
    // Red left of x = 100, blue right of it, inside the top-left 511 x 511;
    // green beyond, which the plane must not show.
    QImage bg(600, 600, QImage::Format_ARGB32);
    bg.fill(QColor(0, 255, 0));
    for (int y = 0; y < 511; ++y)
        for (int x = 0; x < 511; ++x) bg.setPixel(x, y, x < 100 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    const QRgb plain = 0x88FFFFFF, red = qRgba(255, 89, 89, 196), blue = qRgba(89, 89, 255, 196);
    struct {
        const char* what;
        int x, y;
        QRgb want;
    } cases[] = {
        {"top-left corner of the square", 255, 255, red},
        {"last red column", 354, 400, red},
        {"first blue column", 355, 400, blue},
        {"bottom-right corner of the square", 765, 765, blue},
        {"bottom-left corner", 255, 765, red},
        {"left of the square", 254, 400, plain},
        {"above the square", 400, 254, plain},
        {"right of the square", 766, 400, plain},
        {"below the square", 400, 766, plain},
        {"the cross drawn over the picture", 511, 300, 0xFF0000FF},
    };
    TPlane plane;
    GLPlaneSet(plane, 0, true, bg);
    for (const auto& c : cases) {
        const QRgb got = plane.Texture.pixel(c.x, c.y);
        EXPECT_NEAR(qAlpha(got), qAlpha(c.want), 1) << c.what;
        EXPECT_NEAR(qRed(got), qRed(c.want), 1) << c.what;
        EXPECT_NEAR(qGreen(got), qGreen(c.want), 1) << c.what;
        EXPECT_NEAR(qBlue(got), qBlue(c.want), 1) << c.what;
    }

    // Without the flag, or with an empty picture, the plane stays plain.
    for (const auto& [with, picture] : {std::pair{false, bg}, std::pair{true, QImage()}}) {
        GLPlaneSet(plane, 0, with, picture);
        EXPECT_EQ(plane.Texture.pixel(300, 400), plain) << with;
        EXPECT_EQ(plane.Texture.pixel(700, 700), plain) << with;
    }
}

}  // namespace
}  // namespace quorin
