#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "TestColours.h"
#include "TestImages.h"
#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "side_states.h"
#include "texture_bitmaps.h"
#include "uFMXProc.h"

namespace quorin {
namespace {

using test::Black;
using test::Blue;
using test::Green;
using test::Grey;
using test::Magenta;
using test::Noise;
using test::Red;
using test::Solid;
using test::White;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Opaque pixels compare the same whether the image is premultiplied or not.
TAlphaColor Px(const QImage& image, int x, int y) { return image.pixel(x, y); }

bool SameArgb32(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Everything program-wide that these tests change goes back to its start value.
class Texture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() {
        Settings = TSettings{};
        CrsI = CrIsFilled(crSelected);
        CrsJ = CrIsFilled(crSelected);
        DispMesh = true;
        TxTileCache = {};
        TxBaseDrawn = {};
        TxBaseBmp = TxBmp = TxCtrlBmp = QImage();
    }

    TCS& Shape(TScType type, int MaxI, int MaxJ) {
        cs = test::NewGarbageCS();
        CSInit(*cs, type, MaxI, MaxJ);
        return *cs;
    }

    std::unique_ptr<TCS> cs;
};

// Labels need the platform's fonts, which come with a GUI application.
class TextureWithFonts : public Texture {
protected:
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

TEST_F(Texture, ARSetSizesTheThreeBitmapsTogether) {
    struct Case {
        int MaxI, MaxJ, W, H;
    };
    const Case cases[] = {{33, 33, 512, 512},  {65, 17, 1024, 256}, {17, 65, 256, 1024}, {129, 9, 2048, 128},
                          {9, 129, 128, 2048}, {257, 5, 4096, 64},  {5, 257, 64, 4096},  {257, 257, 4096, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ);
        Shape(SCTYPE_SPHERE, c.MaxI, c.MaxJ);
        EXPECT_EQ(TxBaseBmp.format(), QImage::Format_ARGB32);
        EXPECT_EQ(TxBmp.format(), QImage::Format_ARGB32);
        EXPECT_EQ(TxCtrlBmp.format(), QImage::Format_ARGB32_Premultiplied);
        // A new size starts transparent black, in rows as long as Qt's own
        // 32-bit pictures have.
        for (const QImage* b : {&TxBaseBmp, &TxBmp, &TxCtrlBmp}) {
            ASSERT_EQ(b->size(), QSize(c.W, c.H));
            ASSERT_EQ(b->bytesPerLine(), qsizetype(c.W) * 4);
            const uchar* bytes = b->constBits();
            EXPECT_TRUE(std::all_of(bytes, bytes + b->sizeInBytes(), [](uchar v) { return v == 0; }));
        }
    }

    // The same size again (undo, a setup change) keeps what was drawn.
    Shape(SCTYPE_SPHERE, 33, 33);
    TxBmp.setPixel(5, 7, Red);
    ARSet(*cs);
    EXPECT_EQ(Px(TxBmp, 5, 7), Red);
}

TEST_F(Texture, GridTextureLinesSitOnTheirColumnsAndRows) {
    // Line colours at x = 16 k and y = 16 k. The picture is read from the last
    // column and row, so a grid that is not symmetric shows which way it runs.
    using Lines = std::vector<std::pair<int, TAlphaColor>>;
    struct Case {
        TScType type;
        int MaxI, MaxJ;
        bool divided;
        Lines columns, rows;
    };
    const Case cases[] = {
        {SCTYPE_PLANE,
         7,
         5,
         true,
         {{0, Black}, {1, Grey}, {2, Blue}, {3, Grey}, {4, Black}, {5, Grey}, {6, Red}},
         {{0, Blue}, {1, Magenta}, {2, Black}, {3, Grey}, {4, Green}}},
        // Two maps one above the other: their borders are green, the pole-cap row magenta.
        {SCTYPE_SPHERE,
         65,
         33,
         true,
         {{0, Red}, {1, Grey}, {2, Black}, {4, Blue}, {8, Red}, {64, Red}},
         {{0, Green}, {1, Grey}, {2, Black}, {4, Blue}, {8, Magenta}, {16, Green}, {32, Green}}},
        // Two maps side by side.
        {SCTYPE_SPHERE,
         33,
         65,
         false,
         {{0, Green}, {1, Grey}, {8, Red}, {16, Green}, {32, Green}},
         {{0, Red}, {4, Blue}, {8, Magenta}, {16, Red}, {64, Red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ);
        Settings.DividedHorizontal = c.divided;
        Shape(c.type, c.MaxI, c.MaxJ);
        TxBaseBmpInit(c.MaxI, c.MaxJ);
        // Inner lines are two pixels wide (16 k - 1 and 16 k); the border lines
        // are the outermost pixels.
        auto expectLine = [](const QImage& b, int at, TAlphaColor color, bool vertical) {
            const int size = vertical ? b.width() : b.height();
            auto px = [&](int p) { return vertical ? Px(b, p, 8) : Px(b, 8, p); };
            if (at > 0) {
                EXPECT_EQ(px(at - 1), color);
            }
            if (at < size) {
                EXPECT_EQ(px(at), color);
            }
            if (at + 1 < size) {
                EXPECT_NE(px(at + 1), color);
            }
        };
        for (const auto& [k, color] : c.columns) {
            SCOPED_TRACE(testing::Message() << "column " << k);
            expectLine(TxBaseBmp, 16 * k, color, true);
        }
        for (const auto& [k, color] : c.rows) {
            SCOPED_TRACE(testing::Message() << "row " << k);
            expectLine(TxBaseBmp, 16 * k, color, false);
        }
        EXPECT_EQ(TxBmp, TxBaseBmp);
    }
}

TEST_F(Texture, GridTextureShadesEverySecondMap) {
    struct Case {
        int MaxI, MaxJ;
        bool divided;
        int x, y;  // a pixel inside the first grey band
    };
    // 1024 cells per map: 8 rows of 128 cells, or 8 columns of 128 cells.
    const Case cases[] = {{129, 33, true, 8, 16 * 8 + 8}, {33, 129, false, 16 * 8 + 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ);
        Settings.DividedHorizontal = c.divided;
        Shape(SCTYPE_PLANE, c.MaxI, c.MaxJ);
        TxBaseBmpInit(c.MaxI, c.MaxJ);
        EXPECT_EQ(Px(TxBaseBmp, 8, 8), TxBackColor);
        EXPECT_EQ(Px(TxBaseBmp, c.x, c.y), TxShadeColor);
        EXPECT_EQ(Px(TxBaseBmp, 2 * c.x - 8, 2 * c.y - 8), TxBackColor);  // the third band
    }
    Shape(SCTYPE_SPHERE, 33, 33);
    TxBaseBmpInit(33, 33);
    for (int y = 8; y < 512; y += 16)
        for (int x = 8; x < 512; x += 16) ASSERT_EQ(Px(TxBaseBmp, x, y), TxBackColor) << x << "," << y;
}

TEST_F(Texture, DrawSelectedGridDrawsTheFirstMatchingEdgeOfEachCell) {
    // Cell (1, 1) of a 5 x 5 grid spans x 16..32 and y 32..48; its corners a
    // (1, 1) at the bottom left, b (2, 1), c (1, 2), d (2, 2).
    const int probes[][2] = {{24, 40}, {24, 46}, {17, 40}, {30, 40}, {24, 33}};  // middle, bottom, left, right, top
    struct Case {
        bool a, b, c, d;
        std::vector<int> drawn;  // the probes in the pen colour
    };
    const Case cases[] = {
        {true, true, true, true, {0, 1, 2, 3, 4}},
        {true, true, false, false, {1}},
        {true, false, true, false, {2}},
        {false, true, false, true, {3}},
        {false, false, true, true, {4}},
        {true, true, true, false, {1}},  // three corners: the first pair alone
        {true, false, false, true, {}},
    };
    Settings.PenColor = Blue;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << c.b << c.c << c.d);
        TCS& s = Shape(SCTYPE_PLANE, 5, 5);
        s.SP[1][1] = c.a, s.SP[2][1] = c.b, s.SP[1][2] = c.c, s.SP[2][2] = c.d;
        QImage base = Solid(64, 64, White), work = Noise(64, 64, 7, true);
        TxBaseBmpDraw(s, base, work);
        for (int k = 0; k < 5; ++k) {
            const bool drawn = std::find(c.drawn.begin(), c.drawn.end(), k) != c.drawn.end();
            EXPECT_EQ(Px(base, probes[k][0], probes[k][1]), drawn ? Blue : White) << "probe " << k;
        }
        EXPECT_EQ(work, base);  // earlier strokes on the working texture are replaced
    }
}

TEST_F(Texture, TilingFollowsScaleAndOffset) {
    struct Case {
        TUVProf uv;
        TTxTiling expected;  // for a 512 x 256 texture
    };
    const Case cases[] = {
        {{1, 1, 0, 0}, {{512, 0}, {256, 0}}},
        {{2, 2, 0, 0}, {{256, 128}, {128, 64}}},  // centred: half tiles at either end
        {{1, 1, 0.25, 0}, {{512, 128}, {256, 0}}},
        {{1, 1, 3.25, -0.25}, {{512, 128}, {256, 192}}},  // whole texture widths change nothing
        {{0.5, 1, 0, 0}, {{1024, 768}, {256, 0}}},
        {{3, 1, 0, 0}, {{170, 1}, {256, 0}}},  // origin 170.67 rounded
        // Scales that cannot tile count as 1, offsets that are not numbers as 0.
        {{0, -1, 0, 0}, {{512, 0}, {256, 0}}},
        {{NaN, Inf, 0.25, 0}, {{512, 128}, {256, 0}}},
        {{513, 1e9, 0, 0}, {{512, 0}, {256, 0}}},
        {{1, 1, NaN, -Inf}, {{512, 0}, {256, 0}}},
        {{1, 1, 1e300, 0}, {{512, 0}, {256, 0}}},
        // A tile larger than the resampler makes: both scales count as 1.
        {{1e-300, 2, 0, 0}, {{512, 0}, {256, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.uv.ScaleX << " " << c.uv.ScaleY << " " << c.uv.OffsetX << " "
                                        << c.uv.OffsetY);
        const TTxTiling t = TxTilingOf(c.uv, 512, 256);
        EXPECT_EQ(t.X.Size, c.expected.X.Size);
        EXPECT_EQ(t.X.Origin, c.expected.X.Origin);
        EXPECT_EQ(t.Y.Size, c.expected.Y.Size);
        EXPECT_EQ(t.Y.Origin, c.expected.Y.Origin);
    }
}

TEST_F(Texture, PreviewRepeatsTheScaledTexture) {
    TCS& s = Shape(SCTYPE_PLANE, 33, 17);
    DispMesh = false;
    const QImage src = Noise(512, 256, 7, true);

    TxCtrlPBmpUpdate(s, src);
    EXPECT_TRUE(SameArgb32(TxCtrlBmp, src));

    // Twice across: the left and right halves agree, and both show the
    // texture at half width starting a quarter in.
    s.UVProf = {2, 1, 0, 0};
    TxCtrlPBmpUpdate(s, src);
    QImage tile;
    FMXResampleTo(src, tile, 256, 256, FilterFastLinear);
    for (int y = 0; y < 256; y += 5) {
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(Px(TxCtrlBmp, x, y), Px(TxCtrlBmp, x + 256, y)) << x << "," << y;
            ASSERT_EQ(Px(TxCtrlBmp, x, y), Px(tile, (x + 256 - 128) % 256, y)) << x << "," << y;
        }
    }

    // A quarter to the right: the neighbouring copy fills the gap on the left.
    // Down by half a height, the texture starts half way down the picture.
    s.UVProf = {1, 1, 0.25, 0.5};
    TxCtrlPBmpUpdate(s, src);
    for (int y = 0; y < 256; y += 3)
        for (int x = 0; x < 512; x += 3)
            ASSERT_EQ(Px(TxCtrlBmp, x, y), Px(src, (x + 512 - 128) % 512, (y + 128) % 256)) << x << "," << y;

    // Degenerate placements show the texture once, and they end.
    for (const TUVProf uv : {TUVProf{0, 0, 0, 0}, TUVProf{-2, 1e12, NaN, Inf}, TUVProf{1e-300, 1e-300, 0, 0}}) {
        s.UVProf = uv;
        TxCtrlPBmpUpdate(s, src);
        EXPECT_TRUE(SameArgb32(TxCtrlBmp, src));
    }
}

TEST_F(Texture, OverlayDrawsLinesSidesAndPointsAtTheirPixels) {
    TCS& s = Shape(SCTYPE_SPHERE, 33, 33);  // PoleCapTopRow 24
    TxBmp.fill(White);
    auto y = [](int j) { return 16 * (32 - j); };
    CrsI[4] = crNone;
    CrsI[5] = crCurrent;
    CrsI[9] = crSide0;
    CrsI[13] = crSide1;
    CrsJ[2] = crSide0;
    s.SP[3][5] = 1;
    s.RP[6][5] = 1;
    s.SP[10][5] = s.RP[10][5] = 1;
    TxCtrlPBmpUpdate(s);

    // Column lines (sampled at y = 8, inside the first cell row).
    EXPECT_EQ(Px(TxCtrlBmp, 16 * 4, 8), TxPlainLineColor);
    EXPECT_EQ(Px(TxCtrlBmp, 16 * 8, 8), Red);
    EXPECT_EQ(Px(TxCtrlBmp, 16 * 2, 8), Black);
    // Row lines (sampled at x = 8): the pole-cap row is magenta.
    EXPECT_EQ(Px(TxCtrlBmp, 8, y(24)), Magenta);
    EXPECT_EQ(Px(TxCtrlBmp, 8, y(16)), Red);
    EXPECT_EQ(Px(TxCtrlBmp, 8, y(1)), Grey);
    // Side lines three pixels wide on either side.
    const std::pair<int, TAlphaColor> sides[] = {{5, TxCurrentSideColor}, {9, TxSide0Color}, {13, TxSide1Color}};
    for (const auto& [i, color] : sides) {
        EXPECT_EQ(Px(TxCtrlBmp, 16 * i - 3, 8), color) << "column " << i;
        EXPECT_EQ(Px(TxCtrlBmp, 16 * i + 2, 8), color) << "column " << i;
    }
    EXPECT_EQ(Px(TxCtrlBmp, 8, y(2) - 3), TxSide0Color);
    EXPECT_EQ(Px(TxCtrlBmp, 8, y(2) + 2), TxSide0Color);
    EXPECT_NE(Px(TxCtrlBmp, 16 * 6 - 3, 8), TxCurrentSideColor);
    // Points: selected red, locked cyan, both a red disc inside a cyan ring.
    EXPECT_EQ(Px(TxCtrlBmp, 16 * 3, y(5)), TxSelectedColor);
    EXPECT_EQ(Px(TxCtrlBmp, 16 * 6, y(5)), TxLockedColor);
    EXPECT_EQ(Px(TxCtrlBmp, 16 * 10, y(5)), TxSelectedColor);
    const QColor ring = TxCtrlBmp.pixelColor(16 * 10 + 6, y(5));
    EXPECT_LT(ring.red(), 8);
    EXPECT_GT(ring.green(), 247);
    EXPECT_GT(ring.blue(), 247);
    EXPECT_EQ(Px(TxCtrlBmp, 16 * 12, y(5)), CPPenColor(5, 33, 1));  // no point: the crossing lines

    // Display Mesh off: the bare texture.
    DispMesh = false;
    TxCtrlPBmpUpdate(s);
    EXPECT_TRUE(SameArgb32(TxCtrlBmp, TxBmp));
}

TEST_F(Texture, LabelsNeedAGuiApplication) {
    QImage image = Solid(512, 512, White);
    MeshBitmapChar(image, 33, 33);
    EXPECT_EQ(image, Solid(512, 512, White));
}

// The cell's pixels compared with the text drawn straight into a white cell;
// blending through a transparent cell may round a channel differently.
int LabelDifference(const QImage& image, int a, int b, const char* text) {
    QImage cell = Solid(32, 32, White);
    {
        QPainter p(&cell);
        QFont font;
        font.setPixelSize(24);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, text);
    }
    int worst = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb u = image.pixel(32 * a + x, 32 * b + y), v = cell.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)), std::abs(qBlue(u) - qBlue(v))});
        }
    }
    return worst;
}

TEST_F(TextureWithFonts, LabelsCountFromTheTopLeft) {
    QImage image = Solid(512, 512, White);
    MeshBitmapChar(image, 33, 33);
    EXPECT_LE(LabelDifference(image, 0, 0, "00"), 2);
    EXPECT_LE(LabelDifference(image, 15, 15, "FF"), 2);
    EXPECT_LE(LabelDifference(image, 3, 10, "3A"), 2);
    EXPECT_GT(LabelDifference(image, 0, 0, "FF"), 100);
    EXPECT_GT(LabelDifference(image, 10, 3, "3A"), 100);
}

TEST_F(TextureWithFonts, NoLabelsOnGridsOfTwoColumnsOrRows) {
    struct Case {
        int MaxI, MaxJ;
        bool labelled;
    };
    const Case cases[] = {{2, 33, false}, {33, 2, false}, {2, 2, false}, {3, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ);
        const QImage white = Solid(16 * (c.MaxI - 1), 16 * (c.MaxJ - 1), White);
        QImage image = white;
        MeshBitmapChar(image, c.MaxI, c.MaxJ);
        EXPECT_EQ(image != white, c.labelled);

        // The whole texture is drawn without them.
        TCS& s = Shape(SCTYPE_PLANE, c.MaxI, c.MaxJ);
        TxBaseBmpInit(c.MaxI, c.MaxJ);
        TxCtrlPBmpUpdate(s);
        EXPECT_EQ(TxCtrlBmp.size(), white.size());
    }
}

// Src tiled by t as Qt's conversion and a plain repeat give it.
QImage PlainTiled(const QImage& Src, const TTxTiling& t) {
    QImage tile;
    if (t.X.Size == Src.width() && t.Y.Size == Src.height())
        tile = Src.convertToFormat(QImage::Format_ARGB32);
    else
        FMXResampleTo(Src, tile, t.X.Size, t.Y.Size, FilterFastLinear);
    tile = tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(Src.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y,
                         tile.pixel(int(((x - t.X.Origin) % t.X.Size + t.X.Size) % t.X.Size),
                                    int(((y - t.Y.Origin) % t.Y.Size + t.Y.Size) % t.Y.Size)));
    return out;
}

// The tiled texture is premultiplied and laid out pixel by pixel as Qt's
// conversion and a plain repeat give it, for pictures with every alpha, in
// either format, at scales and offsets, also when it is built into the
// memory of the one before and while someone holds that one.
TEST_F(Texture, TiledTextureEqualsThePlainRepeatAndReusesItsMemory) {
    TCS& s = Shape(SCTYPE_PLANE, 33, 17);
    const auto plainTiled = PlainTiled;
    // Large enough for memory of large pages; every alpha from 0 to 255 in
    // every row, then opaque runs of every length up to 40 pixels, each ended
    // by one translucent pixel.
    QImage plain = Noise(1024, 640, 5);
    for (int y = 0; y < plain.height(); ++y) {
        for (int a = 0; a < 256; ++a) plain.setPixel(a, y, (plain.pixel(a, y) & 0xFFFFFFu) | uint32_t(a) << 24);
        for (int x = 256, run = y % 7; x < 768; run = run % 40 + 1)
            for (int k = 0; k <= run && x < 768; ++k, ++x)
                plain.setPixel(x, y, (plain.pixel(x, y) & 0xFFFFFFu) | (k < run ? 0xFF000000u : 0x80000000u));
    }
    const TUVProf placements[] = {{1, 1, 0, 0}, {1, 1, 0.25, 0.5}, {2, 2, 0, 0}, {3, 1.5, 0.1, -0.7}, {0.5, 1, 0, 0}};
    for (const QImage& src : {plain, plain.convertToFormat(QImage::Format_ARGB32_Premultiplied)}) {
        SCOPED_TRACE(src.format());
        QImage held;
        for (const bool hold : {false, true}) {
            for (const TUVProf& uv : placements) {
                SCOPED_TRACE(testing::Message() << uv.ScaleX << " " << uv.ScaleY << " " << uv.OffsetX << " "
                                                << uv.OffsetY << (hold ? ", held" : ""));
                const uchar* before = TxTileCache.Tiled.constBits();
                const QImage heldPixels = held.copy();
                s.UVProf = uv;
                TxCtrlPBmpUpdate(s, src);
                const QImage& tiled = TxTileCache.Tiled;
                ASSERT_EQ(tiled.format(), QImage::Format_ARGB32_Premultiplied);
                EXPECT_EQ(tiled, plainTiled(src, TxTilingOf(uv, src.width(), src.height())));
                if (hold) {
                    EXPECT_EQ(held, heldPixels);
                    EXPECT_NE(tiled.constBits(), held.constBits());
                } else if (before) {
                    EXPECT_EQ(tiled.constBits(), before);
                }
                if (hold) held = tiled;
            }
        }
        TxTileCache = {};
    }
}

// An opaque texture laid out once, unmoved, that another picture shares is
// shown as it stands, in its own memory: byte for byte the plain tiling.
// Any translucent pixel, offset, scale, other format, or a picture that
// nobody else holds is tiled into a picture of its own.
TEST_F(Texture, OpaqueUnmovedTextureIsItsOwnTiledTexture) {
    TCS& s = Shape(SCTYPE_PLANE, 65, 41);
    const QImage opaque = Noise(1024, 640, 3, true);
    QImage lastTranslucent = opaque.copy();
    lastTranslucent.setPixel(1023, 639, 0xFE102030u);
    QImage firstTranslucent = opaque.copy();
    firstTranslucent.setPixel(0, 0, 0x00000000u);
    struct Case {
        const char* Name;
        QImage Src;
        TUVProf UV;
        bool Shared;
    };
    const Case cases[] = {
        {"opaque, unmoved", opaque, {1, 1, 0, 0}, true},
        {"opaque, unmoved, held by nobody else", opaque.copy(), {1, 1, 0, 0}, false},
        {"the last pixel translucent", lastTranslucent, {1, 1, 0, 0}, false},
        {"the first pixel transparent", firstTranslucent, {1, 1, 0, 0}, false},
        {"moved across", opaque, {1, 1, 0.25, 0}, false},
        {"moved up", opaque, {1, 1, 0, -0.5}, false},
        {"scaled", opaque, {2, 1, 0, 0}, false},
        {"premultiplied", opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied), {1, 1, 0, 0}, false},
        {"without alpha", opaque.convertToFormat(QImage::Format_RGB32), {1, 1, 0, 0}, false},
    };
    for (const bool mesh : {false, true}) {
        DispMesh = mesh;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << (mesh ? ", mesh shown" : ""));
            TxTileCache = {};
            s.UVProf = c.UV;
            QImage ctrl;
            TxCtrlPBmpUpdate(s, c.Src, ctrl);
            const QImage& tiled = TxTileCache.Tiled;
            ASSERT_EQ(tiled.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(tiled, PlainTiled(c.Src, TxTilingOf(c.UV, c.Src.width(), c.Src.height())));
            EXPECT_EQ(tiled.constBits() == c.Src.constBits(), c.Shared);
            if (!mesh) {
                EXPECT_EQ(ctrl, tiled);
            }
        }
    }
}

// The shown texture keeps the pixels it shows: writing the working texture,
// dropping it or writing the preview changes nothing in the other. The
// memory of a tiled texture built before serves the next placement that
// needs one, the grid texture is drawn again in its own memory, and a
// working texture of its own is not held (its first write copies nothing).
TEST_F(Texture, SharedTiledTextureKeepsItsPixelsAndTheSpareMemory) {
    TCS& s = Shape(SCTYPE_PLANE, 65, 41);
    DispMesh = false;
    const QImage first = Noise(1024, 640, 4, true);
    TxBmp = first;
    TxCtrlPBmpUpdate(s);
    ASSERT_EQ(TxCtrlBmp.constBits(), TxBmp.constBits());
    QImage shown = TxCtrlBmp;
    TxBmp.setPixel(5, 5, Red);
    EXPECT_EQ(shown, PlainTiled(first, TxTilingOf(s.UVProf, 1024, 640)));
    shown.setPixel(6, 6, Blue);
    EXPECT_EQ(Px(TxBmp, 6, 6), Px(first, 6, 6));
    TxBmp = QImage();
    TxCtrlBmp = QImage();
    TxTileCache = {};  // the last holder besides the copy kept here
    EXPECT_EQ(Px(shown, 6, 6), Blue);
    EXPECT_EQ(Px(shown, 600, 400), Px(first, 600, 400));

    // Built, shown as it stands, built again into the memory of the first build.
    TxBmp = first;
    s.UVProf = {1, 1, 0.25, 0};
    TxCtrlPBmpUpdate(s);
    const uchar* built = TxTileCache.Tiled.constBits();
    s.UVProf = {1, 1, 0, 0};
    TxCtrlPBmpUpdate(s);
    EXPECT_EQ(TxTileCache.Tiled.constBits(), TxBmp.constBits());
    TxCtrlBmp = QImage();
    s.UVProf = {1, 1, 0.25, 0};
    TxCtrlPBmpUpdate(s);
    EXPECT_EQ(TxTileCache.Tiled.constBits(), built);
    EXPECT_EQ(TxTileCache.Tiled, PlainTiled(first, TxTilingOf(s.UVProf, 1024, 640)));

    // The grid texture, shown as it stands, drawn again for bands the other way.
    TxCtrlBmp = QImage();
    TxBmpSetSize(1024, 640);
    TxBaseBmpInit(65, 41);
    s.UVProf = {1, 1, 0, 0};
    TxCtrlPBmpUpdate(s);
    ASSERT_TRUE(TxTileCache.TiledIsView);
    TxCtrlBmp = QImage();
    const uchar* base = TxBaseBmp.constBits();
    Settings.DividedHorizontal = !Settings.DividedHorizontal;
    TxBaseBmpInit(65, 41);
    EXPECT_EQ(TxBaseBmp.constBits(), base);
    QImage fresh = NewPicture(1024, 640);
    QImage freshWork;
    TxBaseBmpInit(65, 41, fresh, freshWork);
    EXPECT_EQ(TxBaseBmp, fresh);
    TxCtrlPBmpUpdate(s);
    EXPECT_EQ(TxCtrlBmp, PlainTiled(fresh, TxTilingOf(s.UVProf, 1024, 640)));
    TxCtrlBmp = QImage();
    s.UVProf = {1, 1, 0.25, 0};
    TxCtrlPBmpUpdate(s);
    EXPECT_EQ(TxTileCache.Tiled.constBits(), built);

    // A loaded texture: the working texture is a copy of its own.
    TxBaseBmp = first;
    TxBmpCopyBase();
    s.UVProf = {1, 1, 0, 0};
    DispMesh = true;
    TxCtrlPBmpUpdate(s);
    const uchar* own = TxBmp.constBits();
    TxBmpDetach();
    EXPECT_EQ(TxBmp.constBits(), own);
}

// A reset over the grid texture it drew, which nobody wrote since, is not
// drawn again; a write, another grid or another band setting is.
TEST_F(TextureWithFonts, GridTextureIsDrawnAgainOnlyWhenSomethingChanged) {
    // The drawing on a picture of its own, leaving the record of the last one alone.
    const auto fresh = [](int MaxI, int MaxJ) {
        const TTxBaseDrawn kept = TxBaseDrawn;
        QImage b = NewPicture(TxBaseBmp.width(), TxBaseBmp.height());
        QImage w;
        TxBaseBmpInit(MaxI, MaxJ, b, w);
        TxBaseDrawn = kept;
        return b;
    };
    Shape(SCTYPE_SPHERE, 65, 65);
    TxBaseBmpInit(65, 65);
    const QImage first = TxBaseBmp.copy();
    EXPECT_EQ(first, fresh(65, 65));
    const qint64 key = TxBaseBmp.cacheKey();
    TxBmp.setPixel(1, 1, Red);  // a stroke, which the reset replaces
    TxBaseBmpInit(65, 65);
    EXPECT_EQ(TxBaseBmp.cacheKey(), key) << "drawn again";
    EXPECT_EQ(TxBmp, first);

    struct Change {
        const char* Name;
        std::function<void()> Apply;
        int MaxI, MaxJ;
    };
    const Change changes[] = {
        {"a pixel written", [] { TxBaseBmp.setPixel(3, 3, Red); }, 65, 65},
        {"a painter on it", [] { QPainter(&TxBaseBmp).fillRect(0, 0, 40, 40, Qt::blue); }, 65, 65},
        {"bands the other way", [] { Settings.DividedHorizontal = !Settings.DividedHorizontal; }, 65, 65},
        {"written while the working texture shares it",
         [] {
             TxBmp = TxBaseBmp;
             TxBaseBmp.setPixel(9, 9, Red);
         },
         65, 65},
        {"another grid", [this] { Shape(SCTYPE_SPHERE, 33, 129); }, 33, 129},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        c.Apply();
        TxBaseBmpInit(c.MaxI, c.MaxJ);
        EXPECT_EQ(TxBaseBmp, fresh(c.MaxI, c.MaxJ));
        EXPECT_EQ(TxBmp, TxBaseBmp);
    }
}

// The working texture as a copy of the base: made at once into its own
// memory (reused when nobody else holds it and it fits), or at the first
// write when it shares the base; either way the same pixels and metadata as
// Qt's copy, and the base stays as it was.
TEST_F(Texture, WorkingTextureCopiesEqualQtsCopy) {
    QImage base = Noise(1024, 600, 9);
    base.setDotsPerMeterY(1234);
    base.setText(QStringLiteral("Software"), QStringLiteral("x"));
    const QImage expected = base.copy();
    struct Case {
        const char* Name;
        QImage Work;
        bool Reused;
    };
    QImage fits = NewPicture(1024, 600);
    const uchar* fitsBits = fits.constBits();
    Case cases[] = {
        {"nothing before", QImage(), false},
        {"a picture that fits", std::move(fits), true},
        {"another size", Noise(10, 10, 1), false},
        {"the base itself", base, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QImage work = std::move(c.Work);
        TxBmpCopyBase(base, work);
        EXPECT_EQ(work, expected);
        EXPECT_EQ(work.dotsPerMeterY(), 1234);
        EXPECT_EQ(work.text(QStringLiteral("Software")), QStringLiteral("x"));
        EXPECT_TRUE(work.isDetached());
        if (c.Reused) {
            EXPECT_EQ(work.constBits(), fitsBits);
        }
        work.setPixel(0, 0, Red);
        EXPECT_EQ(base, expected);
    }
    // Texts of the picture reused do not stay behind.
    QImage labelled = NewPicture(1024, 600);
    labelled.setText(QStringLiteral("Old"), QStringLiteral("y"));
    TxBmpCopyBase(base, labelled);
    EXPECT_EQ(labelled.textKeys(), expected.textKeys());

    // At the first write: only a shared 32-bit picture is copied here.
    QImage shared = base;
    TxBmpDetach(shared);
    EXPECT_TRUE(shared.isDetached());
    EXPECT_NE(shared.constBits(), base.constBits());
    EXPECT_EQ(shared, expected);
    EXPECT_EQ(shared.text(QStringLiteral("Software")), QStringLiteral("x"));
    const uchar* own = shared.constBits();
    TxBmpDetach(shared);
    EXPECT_EQ(shared.constBits(), own);
    QImage indexed = base.convertToFormat(QImage::Format_Indexed8);
    QImage sharedIndexed = indexed;
    TxBmpDetach(sharedIndexed);
    sharedIndexed.setPixel(0, 0, 1);
    EXPECT_EQ(indexed, base.convertToFormat(QImage::Format_Indexed8));
}

// After any sequence of edits the preview equals one drawn with nothing cached.
TEST_F(TextureWithFonts, CachedPreviewEqualsAFreshRedraw) {
    TCS& s = Shape(SCTYPE_SPHERE, 33, 33);
    TxBaseBmpInit(33, 33);
    TxBmp = Noise(512, 512, 7, true);
    s.UVProf = {1.5, 0.75, 0.1, -0.3};
    auto fresh = [&] {
        const TTxTileCache kept = TxTileCache;
        TxTileCache = {};
        QImage image;
        TxCtrlPBmpUpdate(s, TxBmp, image);
        TxTileCache = kept;
        return image;
    };
    auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        TxCtrlPBmpUpdate(s);
        EXPECT_TRUE(SameArgb32(TxCtrlBmp, fresh()));
    };

    expectFresh("first");
    const qint64 tiled = TxTileCache.Tiled.cacheKey();
    s.SP[7][9] = s.SP[8][9] = 1;
    s.RP[20][30] = 1;
    expectFresh("selection");
    EXPECT_EQ(TxTileCache.Tiled.cacheKey(), tiled);  // nothing resampled again
    CrsI[3] = crCurrent;
    CrsJ[4] = crNone;
    expectFresh("sides");
    {
        QPainter painter(&TxBmp);
        painter.fillRect(0, 0, 64, 512, Qt::red);
    }
    expectFresh("painted texture");
    s.UVProf.OffsetX = 0.4;
    expectFresh("placement");
    DispMesh = false;
    expectFresh("display mesh off");
    DispMesh = true;
    expectFresh("display mesh on again");

    // The overlay drawn on its own over the bare preview gives the same picture.
    DispMesh = false;
    QImage bare;
    TxCtrlPBmpUpdate(s, TxBmp, bare);
    DispMesh = true;
    TxCtrlBmpDraw(s, bare);
    TxCtrlPBmpUpdate(s);
    EXPECT_TRUE(SameArgb32(TxCtrlBmp, bare));

    QImage material;
    TextureUpdate(material);
    EXPECT_EQ(material, TxCtrlBmp);
}

}  // namespace
}  // namespace quorin
