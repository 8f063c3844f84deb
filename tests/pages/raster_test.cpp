// The direct pixel paths of the painter canvas: thin lines, small polygons
// and marker sprites look like what QPainter draws, stay inside the image and
// leave the rest to QPainter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <random>
#include <vector>

#include "TestColours.h"
#include "canvas.h"
#include "raster.h"

namespace quorin {
namespace {

using test::Black;
using test::Red;

QImage WhiteImage(int W, int H, QImage::Format F = QImage::Format_ARGB32_Premultiplied) {
    QImage i(W, H, F);
    i.fill(Qt::white);
    return i;
}

// How much darker than white the image is, summed over its pixels (green channel).
long Ink(const QImage& I) {
    long s = 0;
    for (int y = 0; y < I.height(); ++y)
        for (int x = 0; x < I.width(); ++x) s += 255 - qGreen(I.pixel(x, y));
    return s;
}

int MaxDifference(const QImage& A, const QImage& B) {
    int d = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) {
            const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
            d = std::max(
                {d, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    return d;
}

TEST(Raster, AThinLineCoversTheTwoPixelsAcrossItAndInksLikeThePainter) {
    // Through pixel centres: exactly one row, in the full colour.
    QImage img = WhiteImage(30, 20);
    ASSERT_TRUE(RasterLine(PixelsOf(img), {2.5, 10.5}, {20.5, 10.5}, Red, 1));
    for (int x = 3; x < 20; ++x) {
        EXPECT_EQ(img.pixel(x, 10), 0xFFFF0000u) << x;
        EXPECT_EQ(img.pixel(x, 9), 0xFFFFFFFFu) << x;
        EXPECT_EQ(img.pixel(x, 11), 0xFFFFFFFFu) << x;
    }
    // Between two rows the coverage is shared, and no ink is lost.
    img = WhiteImage(30, 20);
    ASSERT_TRUE(RasterLine(PixelsOf(img), {2.5, 10.75}, {20.5, 10.75}, Black, 1));
    for (int x = 3; x < 20; ++x) {
        EXPECT_NEAR(qGreen(img.pixel(x, 10)), 64, 2) << x;
        EXPECT_NEAR(qGreen(img.pixel(x, 11)), 191, 2) << x;
    }
    // At half opacity half the colour.
    img = WhiteImage(30, 20);
    ASSERT_TRUE(RasterLine(PixelsOf(img), {2.5, 10.5}, {20.5, 10.5}, Black, 0.5));
    EXPECT_NEAR(qGreen(img.pixel(10, 10)), 128, 1);

    // Lines in every direction carry as much ink as the painter's.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(4, 36);
    long ours = 0, painter = 0;
    for (int k = 0; k < 200; ++k) {
        const QPointF a(u(rng), u(rng)), b(u(rng), u(rng));
        QImage mine = WhiteImage(40, 40), theirs = WhiteImage(40, 40);
        RasterLine(PixelsOf(mine), a, b, Black, 1);
        QPainter p(&theirs);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(a, b);
        p.end();
        ours += Ink(mine);
        painter += Ink(theirs);
    }
    EXPECT_NEAR(double(ours) / painter, 1.0, 0.05);
}

TEST(Raster, LinesAreClippedToTheImageAndFarOnesAreLeftToThePainter) {
    QImage img = WhiteImage(40, 30);
    const QImage before = img;
    const TPixels px = PixelsOf(img);
    const QPointF cases[][2] = {
        {{-50, 5}, {500, 29.9}}, {{20, -100}, {21, 200}}, {{-5, -5}, {-1, 60}}, {{45, 3}, {90, 3}}};
    for (const auto& c : cases) EXPECT_TRUE(RasterLine(px, c[0], c[1], Black, 1));
    EXPECT_GT(Ink(img), 0);
    // Ends beyond the fixed-point reach, or not numbers: nothing drawn here.
    QImage far = WhiteImage(40, 30);
    EXPECT_FALSE(RasterLine(PixelsOf(far), {0, 0}, {1e6, 10}, Black, 1));
    EXPECT_FALSE(RasterLine(PixelsOf(far), {0, 0}, {std::nan(""), 10}, Black, 1));
    EXPECT_EQ(far, before);
    // Only 32-bit premultiplied or opaque images are written directly.
    QImage plain = WhiteImage(40, 30, QImage::Format_ARGB32);
    EXPECT_EQ(PixelsOf(plain).Bits, nullptr);
    EXPECT_FALSE(RasterLine(PixelsOf(plain), {1, 1}, {5, 5}, Black, 1));
}

TEST(Raster, SmallPolygonsFillThePixelsWhoseCentreIsInside) {
    QImage img = WhiteImage(10, 10);
    const QPointF square[] = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
    ASSERT_TRUE(RasterPolygon(PixelsOf(img), square, Black, 1));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(qGreen(img.pixel(x, y)), x >= 2 && x < 6 && y >= 2 && y < 6 ? 0 : 255) << x << "," << y;
    // Translucent fills darken where they overlap.
    img = WhiteImage(10, 10);
    const QPointF right[] = {{4, 2}, {8, 2}, {8, 6}, {4, 6}};
    RasterPolygon(PixelsOf(img), square, Black, 20.0 / 255);
    RasterPolygon(PixelsOf(img), right, Black, 20.0 / 255);
    EXPECT_NEAR(qGreen(img.pixel(3, 3)), 235, 1);
    EXPECT_NEAR(qGreen(img.pixel(5, 3)), 216, 2);
    EXPECT_EQ(qGreen(img.pixel(7, 7)), 255);

    // Quads as the object surface draws them match the painter's fill.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, 1);
    int differ = 0, filled = 0;
    for (int t = 0; t < 300; ++t) {
        QPointF q[4];
        for (int k = 0; k < 4; ++k) {
            const double a = k * 1.57 + u(rng) * 0.8, r = 2 + u(rng) * 6;
            q[k] = QPointF(10 + r * std::cos(a), 10 + r * std::sin(a));
        }
        QImage mine = WhiteImage(20, 20), theirs = WhiteImage(20, 20);
        RasterPolygon(PixelsOf(mine), q, Black, 1);
        QPainter p(&theirs);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(q, 4);
        p.end();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                filled += theirs.pixel(x, y) != 0xFFFFFFFFu;
                differ += theirs.pixel(x, y) != mine.pixel(x, y);
            }
    }
    EXPECT_LT(differ, filled / 100);
    // Partly outside: clipped; too many corners: left to the painter.
    img = WhiteImage(10, 10);
    const QPointF big[] = {{-20, -20}, {30, -20}, {30, 30}, {-20, 30}};
    EXPECT_TRUE(RasterPolygon(PixelsOf(img), big, Black, 1));
    EXPECT_EQ(Ink(img), 255L * 100);
    const std::vector<QPointF> many(RasterPolygonMax + 1, QPointF(1, 1));
    EXPECT_FALSE(RasterPolygon(PixelsOf(img), many, Black, 1));
}

TEST(Raster, MarkerSpritesLookLikeTheMarkersDrawnOneByOne) {
    TMarkerSprites sprites;
    const TMarker kinds[] = {
        {0xFF0000FF, 0, 0, 3, false, false, false},
        {0xFF0000FF, 0xFFFFFF00, 0, 3, true, false, true},
        {0xFF808080, 0xFF00FFFF, 0xFF12AB34, 3, true, true, false},
        {0xFFFF0000, 0, 0xFF12AB34, 5, false, true, true},
    };
    // At quarter pixels the sprite is the marker itself; between them it is at
    // most an eighth of a pixel off.
    const struct {
        QPointF At;
        int Tolerance;
    } places[] = {{{10.25, 12.75}, 2}, {{15, 9.5}, 2}, {{11.1, 13.37}, 80}, {{0.6, 19.4}, 80}};
    for (const TMarker& m : kinds)
        for (const auto& p : places) {
            QImage direct = WhiteImage(24, 24), copied = WhiteImage(24, 24);
            {
                TPainterCanvas c(direct);
                c.DrawMarker(p.At, m);
            }
            {
                TPainterCanvas c(copied, &sprites);
                c.DrawMarker(p.At, m);
            }
            EXPECT_LE(MaxDifference(direct, copied), p.Tolerance) << p.At.x() << "," << p.At.y();
            EXPECT_NEAR(double(Ink(copied)), double(Ink(direct)), 0.03 * Ink(direct) + 50);
        }
}

// Marker placement rounds to the nearest quarter pixel with halves up, the
// way floor(v * 4 + 0.5) does, negatives and halves included, and refuses
// what no int can hold.
TEST(Raster, SpritePositionIsTheFlooredQuarterPixel) {
    const double values[] = {0,      -0.0,   0.125,   -0.125,     0.124,        -0.126,        0.375,
                             -0.375, -0.5,   -0.625,  -1,         -1.125,       2.875,         7.3,
                             -7.3,   1e-300, -1e-300, 24999999.8, -24999999.8,  -24999999.875, -24999999.9,
                             25e6,   -25e6,  1e20,    -1e20,      std::nan(""), INFINITY,      -INFINITY};
    for (double v : values) {
        const double fx = std::floor(v * TMarkerSprites::Phases + 0.5);
        const double fy = std::floor(-v * TMarkerSprites::Phases + 0.5);
        const bool fits = std::fabs(fx) < 1e8 && std::fabs(fy) < 1e8;
        int qx = 12345, qy = 12345;
        ASSERT_EQ(TPainterCanvas::SpritePosition(QPointF(v, -v), qx, qy), fits) << v;
        if (!fits) continue;
        EXPECT_EQ(qx, int(fx)) << v;
        EXPECT_EQ(qy, int(fy)) << v;
    }
}

// Opaque rectangles at full opacity are written straight into the pixels;
// the picture must be the painter's own, byte for byte.
TEST(Raster, OpaqueRectanglesAreWrittenExactlyAsThePainterDrawsThem) {
    const TAlphaColor colours[] = {Red, Black, 0xFF12AB34};
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> quarter(-24, 184), size(0, 60);
    const auto painted = [](const QRectF& R, TAlphaColor C, bool Frame) {
        QImage theirs = WhiteImage(40, 40);
        QPainter p(&theirs);
        p.setRenderHint(QPainter::Antialiasing, false);
        if (Frame) {
            QPen pen(QColor::fromRgba(C));
            pen.setWidthF(1);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(C));
        }
        p.drawRect(R);
        return theirs;
    };
    for (int k = 0; k < 600; ++k) {
        const TAlphaColor c = colours[k % 3];
        // Fills with every edge on a pixel edge, squares with every edge on a
        // pixel centre (both written directly), or rectangles on quarter
        // pixels (painted); tiny and empty ones included.
        const double offset = k % 3 == 1 ? 0.5 : 0, step = k % 3 == 2 ? 4 : 1;
        const double w = size(rng) / step, h = k % 3 == 1 ? w : size(rng) / step;
        const QRectF fill(quarter(rng) / 4 + offset, quarter(rng) / 4 + offset, w, h);
        QImage mine = WhiteImage(40, 40);
        {
            TPainterCanvas canvas(mine);
            canvas.FillRect(fill, c, 1);
        }
        ASSERT_EQ(mine, painted(fill, c, false))
            << fill.x() << "," << fill.y() << " " << fill.width() << "x" << fill.height();
        // Frames on pixel centres, lines among them, partly outside too.
        const QRectF frame(quarter(rng) / 4 + 0.5, quarter(rng) / 4 + 0.5, size(rng) / 4, size(rng) / 4);
        mine = WhiteImage(40, 40);
        {
            TPainterCanvas canvas(mine);
            canvas.DrawRect(frame, TStroke{c, 1, false, true}, 1);
        }
        ASSERT_EQ(mine, painted(frame, c, true))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    // Anything else is left to the painter.
    QImage img = WhiteImage(40, 40);
    const TPixels px = PixelsOf(img);
    EXPECT_FALSE(RasterFrameRect(px, QRectF(2.25, 2.5, 10, 10), Red));
    EXPECT_FALSE(RasterFrameRect(px, QRectF(2.5, 2.5, 10, 10), 0x80FF0000));
    EXPECT_FALSE(RasterFillRect(px, QRectF(2, 2, 10, 10), 0x80FF0000));
    EXPECT_FALSE(RasterFillRect(px, QRectF(2.25, 2, 10, 10), Red));
    EXPECT_FALSE(RasterFillRect(px, QRectF(2.5, 2, 10, 10), Red));
    EXPECT_FALSE(RasterFillRect(px, QRectF(2.5, 2.5, 10, 23), Red));
    EXPECT_FALSE(RasterFrameRect(px, QRectF(35.5, 2.5, 10, 10), Red));
    EXPECT_FALSE(RasterFrameRect(px, QRectF(5.5, 2.5, 0, 10), Red));
    EXPECT_FALSE(RasterFillRect(px, QRectF(2, 2, -4, 10), Red));
    EXPECT_FALSE(RasterFillRect(px, QRectF(0, 0, 1e6, 10), Red));
    EXPECT_EQ(img, WhiteImage(40, 40));
}

TEST(Raster, TheCanvasNeverWritesIntoAnotherCopyOfTheImage) {
    QImage shared = WhiteImage(20, 20);
    QImage copy = shared;
    TMarkerSprites sprites;
    {
        TPainterCanvas c(copy, &sprites);
        const QLineF l(1, 1, 18, 15);
        c.DrawLines({&l, 1}, TStroke{Black, 1, false}, 1);
        c.DrawMarker({10, 10}, TMarker{Red, 0, 0, 3, false, false, false});
        const QPointF q[] = {{2, 2}, {6, 2}, {6, 6}};
        c.FillPolygon(q, Black, 1);
    }
    EXPECT_EQ(shared, WhiteImage(20, 20));
    EXPECT_GT(Ink(copy), 0);
}

}  // namespace
}  // namespace quorin

namespace quorin {
namespace {

// Inside a clip every raster routine gives each pixel what it gives without
// one, and outside it nothing changes: the pane redraws only what changed
// that way.
TEST(Raster, EveryRoutineGivesThePixelsInsideAClipThatItGivesWithout) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> at(-60, 260), near(-8, 8);
    TMarkerSprites sprites;
    TMarker m;
    m.Color = 0xFF3366CC;
    m.Fill = 0xFFCC3366;
    m.Radius = 4;
    m.Filled = true;
    const QRect clips[] = {{0, 0, 32, 32}, {32, 64, 64, 32}, {190, 90, 10, 110}, {57, 13, 1, 1}, {-20, -20, 60, 300}};
    for (int k = 0; k < 300; ++k) {
        QImage whole = WhiteImage(200, 150), clipped = WhiteImage(200, 150);
        // The same call on both pictures, once without and once with the clip.
        const int kind = k % 3;
        const QPointF a(at(rng), at(rng)),
            b = kind == 0 ? QPointF(at(rng), at(rng)) : a + QPointF(near(rng), near(rng));
        const QPointF quad[4] = {a, b, b + QPointF(near(rng), near(rng)), a + QPointF(near(rng), near(rng))};
        const QRect clip = clips[k % 5];
        auto draw = [&](QImage& I, bool Clip) {
            TPixels p = PixelsOf(I);
            if (Clip) {
                p.ClipX0 = clip.left(), p.ClipY0 = clip.top(), p.ClipX1 = clip.right() + 1,
                p.ClipY1 = clip.bottom() + 1;
            }
            if (kind == 0) RasterLine(p, a, b, 0xB0206040, 0.8);
            if (kind == 1) RasterPolygon(p, quad, 0xFF102030, 20.0 / 255);
            if (kind == 2) RasterSprite(p, sprites.Sprite(m, k % 4, (k / 4) % 4), int(a.x()), int(a.y()));
        };
        draw(whole, false);
        draw(clipped, true);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb expected = clip.contains(x, y) ? whole.pixel(x, y) : 0xFFFFFFFFu;
                ASSERT_EQ(clipped.pixel(x, y), expected) << "call " << k << " at (" << x << ", " << y << ")";
            }
    }
}

}  // namespace
}  // namespace quorin
