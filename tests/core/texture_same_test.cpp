// The texture bitmaps against their first implementation, which drew every
// line, disc and label with QPainter on a fresh copy; it is kept here as the
// reference, so that faster drawing is held to the same pixels.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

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

// Pixel size of one grid cell, so grid line k lies at x = C * k.
constexpr double C = TxCellSize;

QImage AsPremultiplied(const QImage& b) { return b.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// Flat caps end each line exactly at its end points, so full-length lines do not reach past the
// image edges.
void Pen(QPainter& p, TAlphaColor Color, double Thickness) {
    p.setPen(QPen(QColor::fromRgba(Color), Thickness, Qt::SolidLine, Qt::FlatCap));
}

void VLine(QPainter& p, double x, double H) { p.drawLine(QPointF(x, 0), QPointF(x, H)); }
void HLine(QPainter& p, double y, double W) { p.drawLine(QPointF(0, y), QPointF(W, y)); }

// normalized() keeps the rectangle valid when the corners are given in reverse order.
void PlainFill(QPainter& p, double x0, double y0, double x1, double y1, TAlphaColor Color) {
    p.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), QColor::fromRgba(Color));
}

// Grids of at most 1024 cells get one plain fill. Larger grids get alternating bands of back and
// shade colour, each band step rows or columns wide, so that it holds at most 1024 cells.
void PlainBackground(QImage& Bitmap, int MaxI, int MaxJ) {
    QPainter p(&Bitmap);
    const double W = Bitmap.width(), H = Bitmap.height();
    // 33 x 33 has 32 * 32 = 1024 cells and still gets one fill, while 17 x 129 has 16 * 128 = 2048
    // and is banded.
    if ((MaxI - 1) * (MaxJ - 1) <= 1024) {
        PlainFill(p, 0, 0, W, H, TxBackColor);
        return;
    }
    const bool rows = Settings.DividedHorizontal;
    // For 33 x 65 in columns (not divided): step = 1024 / 64 = 16 and end = 32, so columns 0-16
    // are back and 16-32 shade. For 129 x 65 in rows: step = 1024 / 128 = 8, giving bands of 8
    // rows from 0 to 64.
    const int step = 1024 / (rows ? MaxI - 1 : MaxJ - 1);
    const int end = rows ? MaxJ - 1 : MaxI - 1;
    for (int k = 0; k < end; k += 2 * step)
        for (int band = 0; band < 2; ++band) {
            const double a = C * (k + band * step), b = C * (k + (band + 1) * step);
            const TAlphaColor color = band == 0 ? TxBackColor : TxShadeColor;
            if (rows)
                PlainFill(p, 0, a, W, b, color);
            else
                PlainFill(p, a, 0, b, H, color);
        }
}

// Each text drawn into a transparent cell, then the cell blended into place.
void PlainLabels(QImage& Bitmap, int MaxI, int MaxJ) {
    // One label per two cells each way, so 33 x 17 gives 16 columns and 8 rows of labels.
    const int columns = (MaxI - 1) / 2, rows = (MaxJ - 1) / 2;
    if (columns < 1 || rows < 1 || Bitmap.isNull()) return;
    // Integer division makes label cells cw x ch, and any pixels left over at the right or bottom
    // get no label.
    const int cw = Bitmap.width() / columns, ch = Bitmap.height() / rows;
    if (cw < 1 || ch < 1) return;
    QFont font;
    // The font height is three quarters of the label cell width, rounded, and at least one pixel.
    font.setPixelSize(std::max(1, int(std::nearbyint(cw * 0.75))));
    // Labels with the same text share one stamp, which is drawn only once.
    std::map<std::string, QImage> stamps;
    QPainter p(&Bitmap);
    for (int a = 0; a < columns; ++a)
        for (int b = 0; b < rows; ++b) {
            // The text joins the names of the even point indices 2a and 2b.
            const std::string text = IntToMeshNo(2 * a, MaxI) + IntToMeshNo(2 * b, MaxJ);
            QImage& stamp = stamps[text];
            if (stamp.isNull()) {
                stamp = QImage(cw, ch, QImage::Format_ARGB32_Premultiplied);
                stamp.fill(0);
                QPainter s(&stamp);
                s.setFont(font);
                s.setPen(QColor::fromRgba(TxLabelColor));
                s.drawText(QRectF(0, 0, cw, ch), Qt::AlignCenter, QString::fromStdString(text));
            }
            p.drawImage(QPoint(a * cw, b * ch), stamp);
        }
}

// The grid texture as first drawn: the background, then two-pixel lines for each point column and
// row, then the labels.
QImage PlainBase(QSize Size, int MaxI, int MaxJ) {
    QImage b = AsPremultiplied(QImage(Size, QImage::Format_ARGB32));
    PlainBackground(b, MaxI, MaxJ);
    {
        // The scope ends this painter before PlainLabels opens its own on the same image, since Qt
        // lets only one painter be active on a device.
        QPainter p(&b);
        p.setRenderHint(QPainter::Antialiasing);
        const double W = b.width(), H = b.height();
        // Each line k is drawn as two one-pixel lines at C*k ± 0.5, which with antialiasing cover
        // exactly pixel columns C*k - 1 and C*k. The first line keeps only its right half and the
        // last only its left half. Colours are taken from the far end, MaxI - 1 - k.
        for (int k = 0; k < MaxI; ++k) {
            Pen(p, CPPenColor(MaxI - 1 - k, MaxI, 0), 1);
            if (k >= 1) VLine(p, C * k - 0.5, H);
            if (k <= MaxI - 2) VLine(p, C * k + 0.5, H);
        }
        for (int k = 0; k < MaxJ; ++k) {
            Pen(p, CPPenColor(MaxJ - 1 - k, MaxJ, 1), 1);
            if (k >= 1) HLine(p, C * k - 0.5, W);
            if (k <= MaxJ - 2) HLine(p, C * k + 0.5, W);
        }
    }
    PlainLabels(b, MaxI, MaxJ);
    // Converted back to ARGB32, the format the test expects of TxBaseBmp.
    return b.convertToFormat(QImage::Format_ARGB32);
}

// The overlay over a copy of the tiled texture.
QImage PlainPreview(const TCS& CS, const QImage& Tiled) {
    // A deep copy, so the tiled texture itself is not drawn on.
    QImage ctrl = Tiled.copy();
    // Line[0] and Side[0] hold one colour per point column, and Line[1] and Side[1] one colour per
    // row.
    const TTxGridColors g = TxGridColorsOf(CS);
    {
        QPainter p(&ctrl);
        p.setRenderHint(QPainter::Antialiasing);
        const double W = ctrl.width(), H = ctrl.height();
        const int columns = int(g.Line[0].size()), rows = int(g.Line[1].size());
        // Rows are flipped, so row 0 is drawn at the bottom and row rows - 1 at y = 0.
        auto rowY = [rows](int j) { return C * (rows - 1 - j); };
        for (int i = 0; i < columns; ++i) {
            // Grid lines are two pixels wide and centred on C * i + 0.5.
            Pen(p, g.Line[0][size_t(i)], 2);
            VLine(p, C * i + 0.5, H);
        }
        for (int j = 0; j < rows; ++j) {
            Pen(p, g.Line[1][size_t(j)], 2);
            HLine(p, rowY(j) + 0.5, W);
        }
        // A zero side colour means no side lines for that column or row. Otherwise two three-pixel
        // lines flank the grid line at ± 2.5, drawn after every grid line so that they lie on top.
        for (int i = 0; i < columns; ++i)
            if (const TAlphaColor c = g.Side[0][size_t(i)]) {
                Pen(p, c, 3);
                VLine(p, C * i - 2.5, H);
                VLine(p, C * i + 2.5, H);
            }
        for (int j = 0; j < rows; ++j)
            if (const TAlphaColor c = g.Side[1][size_t(j)]) {
                Pen(p, c, 3);
                HLine(p, rowY(j) - 2.5, W);
                HLine(p, rowY(j) + 2.5, W);
            }
    }
    {
        // A second painter, opened after the first has ended, puts the points over all the lines.
        QPainter p(&ctrl);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) {
                // Points use the same flipped rows as the lines.
                const QPointF centre(C * i + 0.5, C * (CS.CPMaxJ - 1 - j) + 0.5);
                // The locked disc, radius 6.5, is drawn first, and a selected disc of 5.5 then
                // goes over it, leaving a locked ring around a point that is both.
                if (CS.RP[i][j]) {
                    p.setBrush(QColor::fromRgba(TxLockedColor));
                    p.drawEllipse(centre, 6.5, 6.5);
                }
                if (CS.SP[i][j]) {
                    p.setBrush(QColor::fromRgba(TxSelectedColor));
                    p.drawEllipse(centre, 5.5, 5.5);
                }
            }
    }
    // Labels come last, over the lines and points.
    PlainLabels(ctrl, CS.CPMaxI, CS.CPMaxJ);
    return ctrl;
}

::testing::AssertionResult Same(const QImage& A, const QImage& B) {
    // Both images are converted to non-premultiplied ARGB32 so that either format compares by
    // colour, and the first differing pixel is reported in hex.
    const QImage a = A.convertToFormat(QImage::Format_ARGB32), b = B.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const uint32_t*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (p[x] != q[x])
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << std::hex << p[x] << " and " << q[x];
    }
    return ::testing::AssertionSuccess();
}

// An opaque picture of random pixels.
QImage Noise(int W, int H, std::mt19937& Rng) {
    QImage b(W, H, QImage::Format_ARGB32);
    // The OR sets alpha to 255.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) b.setPixel(x, y, Rng() | 0xFF000000u);
    return b;
}

class TextureSame : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Settings, sides, mesh display, caches and bitmaps are globals, and resetting them before and
    // after each test keeps one test from seeing another's state.
    static void Reset() {
        Settings = TSettings{};
        CrsI = CrIsFilled(crSelected);
        CrsJ = CrIsFilled(crSelected);
        DispMesh = true;
        TxTileCache = {};
        TxBaseDrawn = {};
        TxLabelCache = {};
        TxBaseBmp = TxBmp = TxCtrlBmp = QImage();
    }

    // argc and argv are members declared before app, so they are built first and outlive it, as
    // QGuiApplication requires. The application is needed for fonts and text drawing.
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
};

TEST_F(TextureSame, GridTextureEqualsThePlainDrawing) {
    struct Case {
        int MaxI, MaxJ;
        bool divided;
    };
    // 2 x 2 is a single cell, and 33 x 33 sits at the 1024-cell limit of one plain fill. 17 x 129
    // bands rows, 33 x 65 bands columns, and 257 x 257 is the largest grid.
    const Case cases[] = {{2, 2, true},    {3, 3, true},    {5, 9, true},    {33, 33, true},  {17, 129, true},
                          {129, 17, true}, {33, 65, false}, {129, 65, true}, {257, 257, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.MaxI << "x" << c.MaxJ);
        Settings.DividedHorizontal = c.divided;
        CSInit(*cs, SCTYPE_PLANE, c.MaxI, c.MaxJ);
        // Whatever the bitmap held before is drawn over.
        TxBaseBmp.fill(0x12345678u);
        TxBaseBmpInit(c.MaxI, c.MaxJ);
        EXPECT_TRUE(Same(TxBaseBmp, PlainBase(TxBaseBmp.size(), c.MaxI, c.MaxJ)));
        EXPECT_EQ(TxBaseBmp.format(), QImage::Format_ARGB32);
        // The working texture starts out equal to the base.
        EXPECT_EQ(TxBmp, TxBaseBmp);
    }
}

// A picture that is not opaque and not premultiplied takes the labels as Qt blends them.
TEST_F(TextureSame, LabelsOnAnyPictureEqualThePlainDrawing) {
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        // rng() fills all 32 bits, alpha included, so pixels take any alpha.
        QImage picture(512, 256, QImage::Format_ARGB32);
        std::mt19937 rng(5);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, rng());
        picture = picture.convertToFormat(format);
        QImage expected = picture;
        // Plain labels drawn on a copy are set against MeshBitmapChar on the picture, with label
        // cells of 512 / 16 = 32 by 256 / 8 = 32 pixels and a 24-pixel font.
        PlainLabels(expected, 33, 17);
        MeshBitmapChar(picture, 33, 17);
        EXPECT_TRUE(Same(picture, expected)) << format;
    }
}

// The preview after every kind of change equals the overlay drawn anew over
// the tiled texture, also while the 3D view holds on to an earlier preview,
// which keeps its own pixels; the grid lines, opaque here, are written
// straight into it with no grid picture kept beside.
TEST_F(TextureSame, PreviewEqualsThePlainDrawingAfterEveryChange) {
    for (const int size : {33, 129}) {
        SCOPED_TRACE(testing::Message() << size << "x" << size);
        CSInit(*cs, SCTYPE_SPHERE, size, size);
        TxBaseBmpInit(size, size);
        std::mt19937 rng(static_cast<unsigned>(size));
        QImage held;
        auto expectPlain = [&](const char* step) {
            SCOPED_TRACE(step);
            // Refreshes the preview, then compares it with the overlay drawn over the tile cache's
            // texture.
            TxCtrlPBmpUpdate(*cs);
            EXPECT_TRUE(Same(TxCtrlBmp, PlainPreview(*cs, TxTileCache.Tiled)));
            EXPECT_TRUE(TxTileCache.Grid.isNull());
        };
        expectPlain("first");
        cs->SP[7][9] = 1;
        expectPlain("one point selected");
        cs->SP[7][9] = 0;
        cs->SP[8][9] = cs->SP[0][0] = cs->SP[size - 1][size - 1] = 1;
        expectPlain("another point and the corners");
        // XOR toggles, so a point hit twice switches back.
        for (int k = 0; k < 300; ++k) cs->SP[rng() % size][rng() % size] ^= 1;
        for (int k = 0; k < 40; ++k) cs->RP[rng() % size][rng() % size] ^= 1;
        expectPlain("scattered selection and locks");
        // held shares the pixel buffer of TxCtrlBmp, as the 3D view would, and heldPixels is a
        // deep copy to check it against.
        held = TxCtrlBmp;
        const QImage heldPixels = held.copy();
        expectPlain("nothing changed while the 3D view holds the preview");
        // The same buffer after an update with nothing changed shows the preview was neither
        // redrawn nor detached.
        EXPECT_EQ(TxCtrlBmp.constBits(), held.constBits()) << "drawn again";
        cs->SP[3][3] ^= 1;
        cs->RP[4][4] ^= 1;
        expectPlain("while the 3D view holds the preview");
        cs->SP[5][3] ^= 1;
        expectPlain("again while it holds it");
        // Updates made while held shares the buffer must draw elsewhere, leaving the pixels of
        // held as they were.
        EXPECT_TRUE(Same(held, heldPixels));
        // Drops the share before the remaining steps.
        held = QImage();
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j) cs->SP[i][j] = 1;
        expectPlain("everything selected");
        SRPInit(cs->SP, size, size, false);
        expectPlain("nothing selected");
        CrsI[3] = crCurrent;
        CrsJ[4] = crNone;
        expectPlain("sides");
        DispMesh = false;
        TxCtrlPBmpUpdate(*cs);
        // With the mesh hidden, the preview is the tiled texture alone.
        EXPECT_TRUE(Same(TxCtrlBmp, TxTileCache.Tiled));
        DispMesh = true;
        cs->SP[2][2] = 1;
        expectPlain("display mesh on again");
        // A new placement changes the tiled texture, which the overlay must follow.
        cs->UVProf = {2, 2, 0, 0};
        expectPlain("placement");
    }
}

// The largest grid over a texture with translucent pixels, tiled by a
// placement, with every side state on columns and rows, the first and last
// among them: the grid lines take each pixel as the painter would.
TEST_F(TextureSame, LargestPreviewWithEverySideStateEqualsThePlainDrawing) {
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    TxBaseBmpInit(257, 257);
    std::mt19937 rng(43);
    // Random 32-bit pixels written straight into the scan lines give every alpha, so lines are
    // blended over translucent pixels.
    QImage texture(TxBmp.size(), QImage::Format_ARGB32);
    for (int y = 0; y < texture.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(texture.scanLine(y));
        for (int x = 0; x < texture.width(); ++x) line[x] = rng();
    }
    TxBmp = texture;
    for (int k = 0; k < 500; ++k) cs->SP[rng() % 257][rng() % 257] = 1;
    for (int k = 0; k < 100; ++k) cs->RP[rng() % 257][rng() % 257] = 1;
    const TCrI states[] = {crNone, crSelected, crCurrent, crSide0, crSide1};
    // Columns cycle through all five states, and rows do the same offset by two, so column k and
    // row k differ.
    for (TCrIs* sides : {&CrsI, &CrsJ})
        for (int k = 0; k < 257; ++k) (*sides)[size_t(k)] = states[(k + (sides == &CrsJ ? 2 : 0)) % 5];
    // The first and last columns and rows get an outline side or current explicitly, putting
    // states on the image edges.
    CrsI[0] = CrsJ[256] = crSide0;
    CrsI[256] = CrsJ[0] = crCurrent;
    // One placement at unit scale, and one scaled and shifted.
    for (const TUVProf placement : {TUVProf{1, 1, 0, 0}, TUVProf{2, 3, 0.25, -0.5}}) {
        SCOPED_TRACE(testing::Message() << placement.ScaleX << "x" << placement.ScaleY);
        cs->UVProf = placement;
        TxCtrlPBmpUpdate(*cs);
        EXPECT_TRUE(Same(TxCtrlBmp, PlainPreview(*cs, TxTileCache.Tiled)));
    }
}

// As the window runs it: the 3D view keeps every preview it is given until
// the next one, and the refresh follows edits of every kind. Each preview
// equals the overlay drawn anew over the tiled texture, and the one the view
// holds keeps its pixels while the next is drawn.
TEST_F(TextureSame, PreviewEqualsThePlainDrawingAfterEveryKindOfEdit) {
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    TxBaseBmpInit(33, 33);
    std::mt19937 rng(11);
    // undo and redo are whole-shape copies. undo is replaced after the "every point moved" step,
    // so the undo step returns to that state.
    auto undo = std::make_unique<TCS>(*cs), redo = std::make_unique<TCS>(*cs);
    // A 17 x 9 plane with one selected and one locked point, swapped in by a later step.
    auto loaded = std::make_unique<TCS>();
    CSInit(*loaded, SCTYPE_PLANE, 17, 9);
    loaded->SP[3][4] = loaded->RP[5][2] = 1;
    const auto noise = [&rng](int W, int H) { return Noise(W, H, rng); };
    const auto fillSelection = [](TCS& s, uint8_t v) { SRPInit(s.SP, s.CPMaxI, s.CPMaxJ, v != 0); };
    // A new grid needs a new base bitmap of its size.
    const auto resize = [](TCS& s, TScType Type, int MaxI, int MaxJ) {
        CSInit(s, Type, MaxI, MaxJ);
        TxBaseBmpInit(MaxI, MaxJ);
    };
    struct Step {
        const char* Name;
        std::function<void(TCS&)> Edit;
    };
    // Steps run in order on the one shape, and each is followed by an update and the comparisons.
    const Step steps[] = {
        {"first", [](TCS&) {}},
        {"one point moved", [](TCS& s) { s.CP[4][5][0] += 0.25; }},
        {"a range moved and selected",
         [](TCS& s) {
             for (int i = 2; i < 9; ++i)
                 for (int j = 3; j < 7; ++j) {
                     s.CP[i][j][2] -= 0.1;
                     s.SP[i][j] = 1;
                 }
         }},
        {"every point moved",
         [](TCS& s) {
             for (int i = 0; i < s.CPMaxI; ++i)
                 for (int j = 0; j < s.CPMaxJ; ++j) s.CP[i][j][1] *= 0.9;
         }},
        {"scattered selection and locks",
         [&](TCS& s) {
             for (int k = 0; k < 200; ++k) s.SP[rng() % s.CPMaxI][rng() % s.CPMaxJ] ^= 1;
             for (int k = 0; k < 30; ++k) s.RP[rng() % s.CPMaxI][rng() % s.CPMaxJ] ^= 1;
         }},
        {"undo",
         [&](TCS& s) {
             *redo = s;
             // The state just saved to redo is replaced by undo, which drops the scattered
             // selection and locks.
             s = *undo;
         }},
        {"redo", [&](TCS& s) { s = *redo; }},
        {"an edit after it", [](TCS& s) { s.SP[0][0] = s.SP[32][32] = 1; }},
        {"everything selected", [&](TCS& s) { fillSelection(s, 1); }},
        {"every point moved again", [](TCS& s) { s.CP[1][1][0] = 0.5; }},
        {"nothing selected", [&](TCS& s) { fillSelection(s, 0); }},
        {"sides", [](TCS&) { CrsI[3] = crCurrent, CrsJ[4] = crNone, CrsJ[6] = crSide1; }},
        {"stitching type", [&](TCS& s) { resize(s, SCTYPE_TORUS, 33, 33), s.SP[5][5] = 1; }},
        {"larger grid", [&](TCS& s) { resize(s, SCTYPE_SPHERE, 65, 33), fillSelection(s, 1); }},
        {"a point of it", [](TCS& s) { s.SP[64][0] = 0, s.RP[64][0] = 1; }},
        {"smaller grid", [&](TCS& s) { resize(s, SCTYPE_CYLINDER, 9, 17); }},
        {"a loaded shape and picture",
         [&](TCS& s) {
             s = *loaded;
             TxBaseBmpInit(s.CPMaxI, s.CPMaxJ);
             // A random opaque picture of the base's size replaces the texture.
             TxBmp = noise(TxBmp.width(), TxBmp.height());
         }},
        {"its placement",
         [](TCS& s) {
             s.UVProf = {2, 3, 0.25, 0};
         }},
        {"a point after it", [](TCS& s) { s.SP[1][1] = 1; }},
        // The points' rows do not fit the picture: some lie beyond its edges.
        {"a picture of another size, everything selected",
         [&](TCS& s) {
             TxBmp = noise(150, 37);
             fillSelection(s, 1);
             s.RP[2][16] = s.RP[3][0] = 1;
         }},
        {"and a point of it", [](TCS& s) { s.SP[2][15] = 0; }},
    };
    QImage held, heldPixels;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Edit(*cs);
        TxCtrlPBmpUpdate(*cs);
        EXPECT_TRUE(Same(TxCtrlBmp, PlainPreview(*cs, TxTileCache.Tiled)));
        // From the second step on, the preview kept from the step before must be unchanged.
        if (!held.isNull()) {
            EXPECT_TRUE(Same(held, heldPixels)) << "the held preview changed";
        }
        // held shares the new preview's buffer, as the 3D view would keep it.
        held = TxCtrlBmp;
        heldPixels = held.copy();
        // Taken after this step so that the later undo step has this state to return to.
        if (step.Name == std::string("every point moved")) *undo = *cs;
    }
}

// Pages switched back and forth change the side lines of a few columns or
// rows: the preview redraws only their bands, in the picture the 3D view
// does not hold, and says which part of the picture changed. Each preview
// equals the overlay drawn anew, the held one keeps its pixels, and the
// part said to have changed holds every pixel that differs from the held one.
TEST_F(TextureSame, PreviewAfterSideChangesEqualsThePlainDrawing) {
    struct Step {
        const char* Name;
        std::function<void(TCS&)> Edit;
    };
    // Sets every column and row back to selected.
    const auto plainSides = [] { CrsI = CrsJ = CrIsFilled(crSelected); };
    const Step steps[] = {
        {"first", [](TCS&) {}},
        {"a current column", [](TCS&) { CrsI[16] = crCurrent; }},
        {"back", [&](TCS&) { plainSides(); }},
        {"the current column again", [](TCS&) { CrsI[16] = crCurrent; }},
        {"the first and last columns", [&](TCS&) { plainSides(), CrsI[0] = CrsI[32] = crCurrent; }},
        {"rows of every state", [](TCS&) { CrsJ[0] = crSide0, CrsJ[7] = crSide1, CrsJ[32] = crNone; }},
        {"a line and points at once",
         [](TCS& s) {
             CrsI[5] = crNone;
             s.SP[5][3] ^= 1, s.RP[6][7] ^= 1, s.SP[20][20] ^= 1;
         }},
        {"more lines than are redrawn on their own",
         [](TCS&) {
             // Every second index of 33, which is 17 columns and 17 rows changed at once.
             for (int k = 0; k < 33; k += 2) CrsI[size_t(k)] = CrsJ[size_t(k)] = crSide1;
         }},
        {"back to plain sides", [&](TCS&) { plainSides(); }},
        {"a picture wider and higher than the grid",
         [&](TCS&) {
             std::mt19937 rng(3);
             TxBmp = Noise(700, 650, rng);
         }},
        {"a row across it", [](TCS&) { CrsJ[3] = crCurrent; }},
        {"a column across it", [](TCS&) { CrsI[30] = crSide0; }},
        {"a placement",
         [](TCS& s) {
             s.UVProf = {2, 3, 0.25, 0};
         }},
        {"a row with the placement", [](TCS&) { CrsJ[3] = crSelected; }},
    };
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    TxBaseBmpInit(33, 33);
    std::mt19937 rng(17);
    // Scattered selected and locked points, so the redrawn bands cross points.
    for (int k = 0; k < 300; ++k) cs->SP[rng() % 33][rng() % 33] = 1;
    for (int k = 0; k < 60; ++k) cs->RP[rng() % 33][rng() % 33] = 1;
    QImage held, heldPixels;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Edit(*cs);
        TxCtrlPBmpUpdate(*cs);
        EXPECT_TRUE(Same(TxCtrlBmp, PlainPreview(*cs, TxTileCache.Tiled)));
        if (!held.isNull()) {
            EXPECT_TRUE(Same(held, heldPixels)) << "the held preview changed";
            // said is the area TxPreviewChangedRect reports, and found bounds the pixels that
            // actually differ.
            const QRect said = TxPreviewChangedRect(held, TxCtrlBmp), found = ChangedRect(held, TxCtrlBmp);
            // The union equals said when found lies inside said or is empty, so said may be larger
            // but must cover every change.
            EXPECT_EQ(said | found, said)
                << "said " << said.x() << "," << said.y() << " " << said.width() << "x" << said.height() << "; found "
                << found.x() << "," << found.y() << " " << found.width() << "x" << found.height();
        }
        held = TxCtrlBmp;
        heldPixels = held.copy();
    }
}

}  // namespace
}  // namespace quorin
