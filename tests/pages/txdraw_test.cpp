// The texture painter on its own: where the texture lies in the pane, the
// scroll bars, the pen, the straight line, the eraser and an empty texture.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>
#include <memory>
#include <random>

#include "RecordCanvas.h"
#include "TestColours.h"
#include "TestShape.h"
#include "rounding.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uFMXUtils.h"
#include "uTxDraw.h"

namespace quorin {
namespace {

using test::Black;
using test::TOpKind;
using test::TRecordCanvas;
using test::White;

QImage Solid(int W, int H, TAlphaColor Colour) {
    QImage img(W, H, QImage::Format_ARGB32);
    img.fill(Colour);
    return img;
}

// Every channel of a non-premultiplied picture, some pixels translucent.
QImage Noise(int W, int H, unsigned Seed) {
    QImage img(W, H, QImage::Format_ARGB32);
    std::mt19937 rng(Seed);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) img.setPixel(x, y, uint32_t(rng()));
    return img;
}

int RedOf(QRgb c) { return int((c >> 16) & 0xFF); }

// A fresh painter (not the program's own) on a 400 x 300 pane at zoom 256,
// drawn once, over a white 64 x 32 working texture with a black base.
class TxDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings = TSettings{};
        KeysDown.reset();
        Textures(Solid(64, 32, White), Solid(64, 32, Black));
        image.Width = 400;
        image.Height = 300;
        page->FMXCursorImage = &image;
        page->MainDisp(*cs, image);
    }
    void TearDown() override {
        Settings = TSettings{};
        KeysDown.reset();
        TxBaseBmp = TxBmp = TxCtrlBmp = QImage();
    }

    static void Textures(const QImage& Work, const QImage& Base) {
        TxBmp = Work;
        TxBaseBmp = Base;
    }
    // Zoom and pane size, drawn so the page takes them.
    void View(double Zoom, float W = 400, float H = 300) {
        page->Edit_Zoom = Zoom;
        image.Width = W;
        image.Height = H;
        page->MainDisp(*cs, image);
    }
    // The pane position over texture point T: the pointer itself (the eraser's
    // point), or the pointer whose pixel centre lies on T (the pen's).
    QPointF Pane(QPointF T) const {
        return T * page->Tx_ZOOM +
               QPointF(page->Edit_ZX - page->Edit_X - page->Tx_X, page->Edit_ZY - page->Edit_Y - page->Tx_Y);
    }
    QPointF PenPane(QPointF T) const { return Pane(T) - QPointF(0.5, 0.5); }

    void Press(QPointF P, Qt::KeyboardModifiers M = Qt::NoModifier) {
        page->MouseLDown(*cs, image, M, float(P.x()), float(P.y()));
    }
    bool Move(QPointF P, Qt::KeyboardModifiers M = Qt::NoModifier) {
        return page->MouseMove(*cs, image, M, float(P.x()), float(P.y()));
    }
    bool Release(QPointF P, Qt::KeyboardModifiers M = Qt::NoModifier) {
        return page->MouseLUp(*cs, image, M, float(P.x()), float(P.y()));
    }
    // The drawing calls of the pane as it stands.
    TRecordCanvas Scene() {
        TRecordCanvas c;
        page->D2DScene(c, int(image.Width), int(image.Height));
        return c;
    }

    std::unique_ptr<TTxDraw> page = NewEditPage<TTxDraw>();
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    TEditImage image;
};

TEST(TxDrawCreate, StartsWithThePenAndMapsBeforeTheFirstDrawing) {
    auto page = NewEditPage<TTxDraw>();
    EXPECT_EQ(page->TxPenMode, txmPen);
    EXPECT_TRUE(page->Disp && page->DispMove);
    EXPECT_FALSE(page->isTxPaint);
    // The zoom at creation stands in until the first drawing.
    EXPECT_EQ(page->Tx_ZOOM, 1.0);
    EXPECT_EQ(page->I2ToD2(QPointF(30, 40)), QPointF(30, 40));
    page->Edit_Zoom = 1024;
    page->Create();
    EXPECT_EQ(page->Tx_ZOOM, 1.0) << "Create starts from the default zoom";
}

TEST_F(TxDrawTest, PaneGeometryAtTwoZoomsAndOddPaneSizes) {
    struct Case {
        double Zoom;
        float PaneW, PaneH;
        int TexW, TexH;
        float ScrollX, ScrollY;
        double ZX, ZY;
        int TxX, TxY;
        QPoint Corner;
    };
    const Case cases[] = {
        {256, 400, 300, 64, 32, 0, 0, 200, 150, 32, 16, {168, 134}},
        {512, 400, 300, 64, 32, 0, 0, 200, 150, 64, 32, {136, 118}},
        {512, 400, 300, 64, 32, 10, -5, 200, 150, 64, 32, {126, 123}},
        // Odd panes put the centre on a half pixel; the corner rounds halves to even.
        {256, 401, 301, 64, 32, 0, 0, 200.5, 150.5, 32, 16, {168, 134}},
        {256, 403, 303, 64, 32, 0, 0, 201.5, 151.5, 32, 16, {170, 136}},
        {512, 401, 299, 64, 32, 0, 0, 200.5, 149.5, 64, 32, {136, 118}},
        // 9 x 27 pane pixels: half of them rounds to even too.
        {144, 400, 300, 16, 48, 0, 0, 200, 150, 4, 14, {196, 136}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Zoom << " " << c.PaneW << "x" << c.PaneH << " scroll " << c.ScrollX);
        Textures(Solid(c.TexW, c.TexH, 0xFF2040C0), Solid(c.TexW, c.TexH, Black));
        View(c.Zoom, c.PaneW, c.PaneH);
        page->Edit_X = c.ScrollX;
        page->Edit_Y = c.ScrollY;
        page->MainDisp(*cs, image);
        EXPECT_EQ(page->Tx_ZOOM, c.Zoom / 256);
        EXPECT_EQ(page->Edit_ZX, c.ZX);
        EXPECT_EQ(page->Edit_ZY, c.ZY);
        EXPECT_EQ(page->Tx_X, c.TxX);
        EXPECT_EQ(page->Tx_Y, c.TxY);
        EXPECT_EQ(page->D2ToI2(), c.Corner);
        // The pointer over the corner is over texture point (0, 0), up to the corner's rounding.
        const QPointF t = page->I2ToD2(QPointF(c.Corner));
        EXPECT_NEAR(t.x(), 0, 0.5 / page->Tx_ZOOM);
        EXPECT_NEAR(t.y(), 0, 0.5 / page->Tx_ZOOM);

        const double w = float(c.TexW * page->Tx_ZOOM), h = float(c.TexH * page->Tx_ZOOM);
        const TRecordCanvas scene = Scene();
        ASSERT_EQ(scene.Count(TOpKind::Bitmap), 1);
        EXPECT_EQ(scene.Ops[0].Kind, TOpKind::Clear);
        EXPECT_EQ(scene.Ops[0].Color, TxPaneColor);
        EXPECT_EQ(scene.Ops[1].Src, QRectF(0, 0, c.TexW, c.TexH));
        EXPECT_EQ(scene.Ops[1].Rect, QRectF(c.Corner.x(), c.Corner.y(), w, h));

        // On the pane: the texture fills exactly that rectangle, grey around it.
        const QImage& pane = image.Bitmap;
        const int x0 = c.Corner.x(), y0 = c.Corner.y(), x1 = x0 + int(w) - 1, y1 = y0 + int(h) - 1;
        EXPECT_EQ(pane.size(), QSize(int(c.PaneW), int(c.PaneH)));
        EXPECT_EQ(pane.pixel(x0, y0), 0xFF2040C0u);
        EXPECT_EQ(pane.pixel(x1, y1), 0xFF2040C0u);
        EXPECT_EQ(pane.pixel(x0 - 1, y0), TxPaneColor);
        EXPECT_EQ(pane.pixel(x0, y0 - 1), TxPaneColor);
        EXPECT_EQ(pane.pixel(x1 + 1, y1), TxPaneColor);
        EXPECT_EQ(pane.pixel(x1, y1 + 1), TxPaneColor);
    }
}

TEST_F(TxDrawTest, ScrollBarsSpanTheClampRangeUnrounded) {
    View(512);  // 128 x 64 pane pixels
    struct Case {
        float Bar;
        float Offset;  // horizontal; the vertical one is half of it
    };
    for (const Case& c : {Case{0, -64}, Case{100, 64}, Case{50, 0}, Case{33, -21.76f}}) {
        SCOPED_TRACE(c.Bar);
        page->Scroll1W(c.Bar);
        page->Scroll1H(c.Bar);
        EXPECT_FLOAT_EQ(page->Edit_X, c.Offset);
        EXPECT_FLOAT_EQ(page->Edit_Y, c.Offset / 2);
        float x = -1, y = -1;
        page->Scroll1Update(x, y);
        EXPECT_NEAR(x, c.Bar, 1e-4);
        EXPECT_NEAR(y, c.Bar, 1e-4);
    }

    // Beyond half the shown size the offset waits for the next full drawing.
    page->Edit_X = 500;
    page->Edit_Y = -500;
    page->MainDispMove(*cs, image);
    EXPECT_EQ(page->Edit_X, 500);
    page->MainDisp(*cs, image);
    EXPECT_EQ(page->Edit_X, 64);
    EXPECT_EQ(page->Edit_Y, -32);
    // The bound is rounded like the half size: 4.5 pane pixels clamp at 4.
    Textures(Solid(16, 48, White), Solid(16, 48, Black));
    View(144);
    page->Edit_X = 100;
    page->MainDisp(*cs, image);
    EXPECT_EQ(page->Edit_X, 4);
}

TEST_F(TxDrawTest, APenClickPaintsNothingAndADragPaintsTheStroke) {
    const QImage before = TxBmp.copy();
    image.Tag = 0;
    Move(PenPane({20.5, 10.5}));
    EXPECT_EQ(image.Tag, CursorArrow);

    Press(PenPane({20.5, 10.5}));
    EXPECT_TRUE(Release(PenPane({20.5, 10.5})));
    EXPECT_EQ(TxBmp, before);
    EXPECT_EQ(page->RangeMode, RangeIdle);

    Press(PenPane({10.5, 10.5}));
    EXPECT_TRUE(Move(PenPane({30.5, 10.5})));
    EXPECT_TRUE(page->isTxPaint);
    EXPECT_EQ(TxBmp.pixel(20, 10), Black);
    EXPECT_EQ(TxBmp.pixel(20, 20), White);
    // The next segment starts where this one ended.
    EXPECT_EQ(page->L0.X, page->L1.X);
    Move(PenPane({30.5, 25.5}));
    EXPECT_EQ(TxBmp.pixel(30, 18), Black);
    EXPECT_TRUE(Release(PenPane({30.5, 25.5})));
    EXPECT_EQ(page->TxPenMode, txmPen);
}

TEST_F(TxDrawTest, AShiftLinePaintsOnlyAtTheReleaseThenTheToolIsThePenAgain) {
    View(512);
    Settings.PenWidth = 3;
    Settings.PenColor = 0xFFFF0000;
    const QImage before = TxBmp.copy();
    Press(PenPane({5.5, 5.5}), Qt::ShiftModifier);
    EXPECT_EQ(page->TxPenMode, txmLine);
    EXPECT_TRUE(Move(PenPane({40.5, 25.5}), Qt::ShiftModifier));
    EXPECT_EQ(TxBmp, before);

    // Meanwhile the pane shows the line as it will be painted: 3 texture pixels are 6 pane pixels.
    const TRecordCanvas scene = Scene();
    ASSERT_EQ(scene.Count(TOpKind::Line), 1);
    const test::TOp& line = scene.Ops.back();
    EXPECT_EQ(line.Kind, TOpKind::Line);
    EXPECT_EQ(line.Points[0], Pane({5.5, 5.5}));
    EXPECT_EQ(line.Points[1], Pane({40.5, 25.5}));
    EXPECT_EQ(line.Thickness, 6);
    EXPECT_TRUE(line.RoundCap);
    EXPECT_EQ(line.Color, 0xFFFF0000u);

    EXPECT_TRUE(Release(PenPane({50.5, 5.5})));
    EXPECT_EQ(page->TxPenMode, txmPen);
    EXPECT_EQ(TxBmp.pixel(28, 5), 0xFFFF0000u);
    EXPECT_EQ(TxBmp.pixel(40, 25), White) << "the end the pointer passed is not painted";
    EXPECT_EQ(Scene().Count(TOpKind::Line), 0);
}

TEST_F(TxDrawTest, TheStrokeIsPenWidthTexturePixelsWideAtAnyZoom) {
    Settings.PenWidth = 3;
    const auto stroke = [this](double Zoom) {
        TxBmp = Solid(64, 32, White);
        View(Zoom);
        Press(PenPane({10, 20.5}));
        Move(PenPane({40, 20.5}));
        Release(PenPane({40, 20.5}));
        return TxBmp.copy();
    };
    const QImage atZoom2 = stroke(512);
    // Rows 19 to 21 lie inside the stroke from y 19 to 22; rows 18 and 22 just outside.
    for (int y : {19, 20, 21}) EXPECT_EQ(atZoom2.pixel(25, y), Black) << y;
    for (int y : {18, 22}) EXPECT_EQ(atZoom2.pixel(25, y), White) << y;
    // The round cap leaves the corner beyond the end nearly untouched; a square cap would cover half of it.
    EXPECT_EQ(atZoom2.pixel(9, 20), Black);
    EXPECT_GT(RedOf(atZoom2.pixel(8, 19)), 170);
    EXPECT_EQ(stroke(256), atZoom2);
    EXPECT_EQ(stroke(ZoomMax), atZoom2);
}

TEST_F(TxDrawTest, TheEraserPutsTheBaseBackOverASquareNotRoundedToPixels) {
    Settings.EraseWidth = 10;
    for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(m == Qt::ShiftModifier ? "with Shift" : "without Shift");
        QImage base = Solid(128, 64, Black);
        base.setPixel(47, 20, 0x00FF0000);  // transparent, keeping its colour
        Textures(Solid(128, 64, White), base);
        page->MainDisp(*cs, image);
        page->TxPenMode = txmErase;

        // A click erases one square: (40.3, 10.7)-(60.3, 30.7).
        Press(Pane({50.3, 20.7}), m);
        EXPECT_EQ(page->TxPenMode, txmErase) << "Shift starts no line";
        for (QPoint p : {QPoint(41, 11), QPoint(59, 29), QPoint(50, 20)}) EXPECT_EQ(TxBmp.pixel(p), Black) << p.x();
        EXPECT_EQ(TxBmp.pixel(47, 20), 0x00FF0000u);
        for (QPoint p : {QPoint(39, 20), QPoint(61, 20), QPoint(50, 9), QPoint(50, 31)})
            EXPECT_EQ(TxBmp.pixel(p), White) << p.x() << "," << p.y();
        // Edge pixels move towards the base by the share the square covers.
        struct Edge {
            QPoint P;
            double Share;
        };
        for (Edge e : {Edge{{40, 20}, 0.7}, Edge{{60, 20}, 0.3}, Edge{{50, 10}, 0.3}, Edge{{50, 30}, 0.7},
                       Edge{{40, 10}, 0.21}}) {
            const QRgb c = TxBmp.pixel(e.P);
            EXPECT_NEAR(RedOf(c), 255 * (1 - e.Share), 1.01) << e.P.x() << "," << e.P.y();
            EXPECT_EQ(qAlpha(c), 255);
        }
        // A drag erases where the pointer goes, and only there.
        Move(Pane({90.3, 20.7}), m);
        EXPECT_EQ(TxBmp.pixel(90, 20), Black);
        EXPECT_EQ(TxBmp.pixel(75, 20), White);
        EXPECT_TRUE(Release(Pane({90.3, 20.7}), m));
        EXPECT_EQ(page->TxPenMode, txmErase);
        EXPECT_EQ(TxBmp.format(), QImage::Format_ARGB32);
    }
}

// After a load or reset the working texture shares the base's picture until
// the first write. The first pen or eraser stroke then paints exactly what
// it paints on a copy of its own, keeps the picture's metadata, and leaves
// the base alone. The picture is large enough to come in large pages.
TEST_F(TxDrawTest, TheFirstStrokeOnASharedTextureEqualsTheStrokeOnACopy) {
    Settings.PenWidth = 7;
    Settings.EraseWidth = 6;
    QImage base = Noise(1024, 768, 3);
    base.setDotsPerMeterX(2834);
    base.setText(QStringLiteral("Author"), QStringLiteral("someone"));
    const QImage baseBefore = base.copy();
    for (const TTxPenMode mode : {txmPen, txmErase}) {
        SCOPED_TRACE(mode == txmPen ? "pen" : "eraser");
        QImage results[2];
        for (const bool shared : {true, false}) {
            Textures(shared ? base : base.copy(), base);
            page->MainDisp(*cs, image);
            page->TxPenMode = mode;
            Press(PenPane({100.5, 100.5}));
            Move(PenPane({140.5, 120.5}));
            Move(PenPane({150.5, 170.5}));
            Release(PenPane({150.5, 170.5}));
            results[shared ? 0 : 1] = TxBmp;
        }
        ASSERT_EQ(results[0].format(), QImage::Format_ARGB32);
        if (mode == txmPen) {
            EXPECT_NE(results[0], base) << "the stroke painted something";
        }
        EXPECT_EQ(results[0], results[1]);
        EXPECT_EQ(results[0].dotsPerMeterX(), 2834);
        EXPECT_EQ(results[0].text(QStringLiteral("Author")), QStringLiteral("someone"));
        EXPECT_EQ(base, baseBefore);
        EXPECT_EQ(TxBaseBmp, baseBefore);
    }
}

TEST_F(TxDrawTest, PaintingKeepsTheTextureNonPremultiplied) {
    // Transparent pixels that keep their colour survive a stroke beside them.
    Textures(Solid(64, 32, 0x00123456), Solid(64, 32, 0x00654321));
    page->MainDisp(*cs, image);
    Press(PenPane({10.5, 10.5}));
    Move(PenPane({30.5, 10.5}));
    Release(PenPane({30.5, 10.5}));
    EXPECT_EQ(TxBmp.format(), QImage::Format_ARGB32);
    EXPECT_EQ(TxBmp.pixel(20, 10), Black);
    EXPECT_EQ(TxBmp.pixel(20, 25), 0x00123456u);
}

TEST_F(TxDrawTest, AnEmptyTextureIsShownGreyAndTakesNoPaint) {
    Textures(QImage(), QImage());
    page->MainDisp(*cs, image);
    EXPECT_EQ(image.Bitmap.pixel(200, 150), TxPaneColor);
    EXPECT_EQ(image.Bitmap.pixel(0, 0), TxPaneColor);
    float x = -1, y = -1;
    page->Scroll1Update(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
    page->Scroll1W(0);
    EXPECT_EQ(page->Edit_X, 0);

    for (TTxPenMode mode : {txmPen, txmErase}) {
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            page->TxPenMode = mode;
            Press({100, 100}, m);
            Move({150, 120}, m);
            Release({160, 130}, m);
            EXPECT_TRUE(TxBmp.isNull());
        }
    }
    const QPointF t = page->I2ToD2({10, 10});
    EXPECT_TRUE(std::isfinite(t.x()) && std::isfinite(t.y()));
}

TEST_F(TxDrawTest, ALineWhoseReleaseWasLostIsDroppedAtTheNextPress) {
    Press(PenPane({5.5, 5.5}), Qt::ShiftModifier);
    Move(PenPane({40.5, 25.5}), Qt::ShiftModifier);
    // The release went to another window; the next press starts afresh.
    Press(PenPane({10.5, 28.5}));
    EXPECT_EQ(page->TxPenMode, txmPen);
    EXPECT_EQ(Scene().Count(TOpKind::Line), 0);
    Move(PenPane({20.5, 28.5}));
    Release(PenPane({20.5, 28.5}));
    EXPECT_EQ(TxBmp.pixel(15, 28), Black);
    EXPECT_EQ(TxBmp.pixel(23, 15), White) << "the lost line is not painted";
    EXPECT_EQ(TxBmp.pixel(12, 16), White) << "the stroke does not start at the old point";

    // With Shift the new press begins a new line of its own.
    Press(PenPane({5.5, 5.5}), Qt::ShiftModifier);
    Press(PenPane({50.5, 2.5}), Qt::ShiftModifier);
    EXPECT_EQ(page->TxPenMode, txmLine);
    EXPECT_TRUE(Release(PenPane({60.5, 2.5})));
    EXPECT_EQ(TxBmp.pixel(55, 2), Black);
    EXPECT_EQ(TxBmp.pixel(28, 4), White);
}

TEST_F(TxDrawTest, WheelZoomKeepsTheTexturePixelUnderThePointer) {
    Textures(Solid(512, 512, White), Solid(512, 512, Black));
    page->MainDisp(*cs, image);
    const QPointF at(300, 80);
    for (int delta : {120, 120, 120, -120, -120, -120, -120, -120}) {
        const QPointF before = page->I2ToD2(at);
        page->ZoomWheel(delta, int(Round(image.Width / 2 - at.x())), int(Round(image.Height / 2 - at.y())));
        page->MainDisp(*cs, image);
        const QPointF after = page->I2ToD2(at);
        // Offsets and half sizes are whole pane pixels.
        EXPECT_NEAR(after.x(), before.x(), 1.01 / page->Tx_ZOOM);
        EXPECT_NEAR(after.y(), before.y(), 1.01 / page->Tx_ZOOM);
    }
}

// Only the part of the texture the pane shows is drawn: the pane must come
// out exactly as a drawing of the whole texture.
TEST_F(TxDrawTest, DrawingTheVisiblePartEqualsDrawingTheWholeTexture) {
    Textures(Noise(200, 120, 3), Solid(200, 120, Black));
    struct Pane {
        float W, H;
    };
    for (double zoom : {64.0, 100.0, 256.0, 300.0, 512.0, 1234.5, ZoomMax})
        for (Pane p : {Pane{400, 300}, Pane{401, 299}})
            for (QPointF scroll : {QPointF(0, 0), QPointF(37, -21), QPointF(-1500, 800)}) {
                SCOPED_TRACE(testing::Message() << zoom << " " << p.W << "x" << p.H << " " << scroll.x());
                View(zoom, p.W, p.H);
                page->Edit_X = float(scroll.x());
                page->Edit_Y = float(scroll.y());
                page->MainDisp(*cs, image);

                QImage whole(int(p.W), int(p.H), QImage::Format_ARGB32_Premultiplied);
                {
                    QPainter painter(&whole);
                    painter.setCompositionMode(QPainter::CompositionMode_Source);
                    painter.fillRect(whole.rect(), QColor::fromRgba(TxPaneColor));
                    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    const float w = float(200 * (zoom / 256)), h = float(120 * (zoom / 256));
                    const QPointF corner(double(Round(p.W / 2.0 - page->Edit_X - Round(w / 2.0))),
                                         double(Round(p.H / 2.0 - page->Edit_Y - Round(h / 2.0))));
                    painter.drawImage(QRectF(corner, QSizeF(w, h)), TxBmp, QRectF(0, 0, 200, 120));
                }
                ASSERT_EQ(image.Bitmap, whole);
            }
}

}  // namespace
}  // namespace quorin
