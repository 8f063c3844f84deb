/*
 * Checks the cursor pictures and the calls that put them on controls. Each kind's bitmap is tested
 * for size, colours and hot spot. FMXCursorSet and FMXCursorEnter are tested through a probe
 * control whose SetCursor callback records every cursor it receives, while Tag keeps the last kind
 * chosen. Each test builds a QGuiApplication first, because QCursor and QPixmap need one.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>
#include <vector>

#include "uFMXCursor.h"

namespace quorin {
namespace {

class Cursors : public ::testing::Test {
protected:
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    // Members are built in declaration order, so argc and argv are ready before app is
    // constructed; QGuiApplication needs both to stay alive as long as it does.
    QGuiApplication app{argc, argv};

    // A control that keeps every cursor it is given.
    struct TProbe : TControl {
        std::vector<QCursor> Shown;
        TProbe() {
            SetCursor = [this](const QCursor& c) { Shown.push_back(c); };
        }
    };
};

TEST_F(Cursors, EveryKindIsASmallPictureWithItsHotSpot) {
    for (int kind = 1; kind <= CursorCount; ++kind) {
        const QImage img = CursorBitmap(kind);
        ASSERT_EQ(img.size(), QSize(16, 16)) << kind;
        int clear = 0, black = 0, white = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = img.pixel(x, y);
                clear += qAlpha(p) == 0;
                black += p == 0xFF000000u;
                white += p == 0xFFFFFFFFu;
            }
        // Every one of the 16 × 16 pixels must be fully clear, opaque black or opaque white, with
        // at least one of each.
        EXPECT_EQ(clear + black + white, 256) << kind;
        EXPECT_GT(clear, 0) << kind;
        EXPECT_GT(black, 0) << kind;
        EXPECT_GT(white, 0) << kind;
        // Kinds 1 and 2 point from the top-left corner; the rest aim at the centre.
        EXPECT_EQ(CursorHotSpot(kind), kind <= 2 ? QPointF(0, 0) : QPointF(8, 8)) << kind;
    }
    EXPECT_TRUE(CursorBitmap(0).isNull());
    EXPECT_TRUE(CursorBitmap(19).isNull());
}

TEST_F(Cursors, InvertedKindsSwapBlackAndWhite) {
    for (int kind = 15; kind <= 18; ++kind) {
        // Kinds 15 to 18 mirror kinds 10 to 13. XOR with 0x00FFFFFF flips the colour bits and
        // keeps alpha, so opaque black becomes opaque white.
        const QImage a = CursorBitmap(kind), b = CursorBitmap(kind - 5);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (qAlpha(q) == 0)
                    EXPECT_EQ(qAlpha(p), 0);
                else
                    EXPECT_EQ(p, q ^ 0x00FFFFFFu) << kind << " at " << x << "," << y;
            }
    }
}

TEST_F(Cursors, SetShowsKnownKindsAndAlwaysKeepsTheTag) {
    TProbe c;
    FMXCursorSet(c, 5);
    ASSERT_EQ(c.Shown.size(), 1u);
    EXPECT_EQ(c.Shown[0].hotSpot(), QPoint(8, 8));
    EXPECT_EQ(c.Shown[0].pixmap().toImage().convertToFormat(QImage::Format_ARGB32), CursorBitmap(5));
    EXPECT_EQ(c.Tag, 5);
    // Kinds outside the drawn range are still stored in Tag, but no cursor is shown for them.
    for (int kind : {0, 19, -3}) {
        FMXCursorSet(c, kind);
        EXPECT_EQ(c.Tag, kind);
    }
    EXPECT_EQ(c.Shown.size(), 1u) << "unknown kinds leave the cursor as it is";
    TControl silent;
    FMXCursorSet(silent, 3);
    EXPECT_EQ(silent.Tag, 3);
}

TEST_F(Cursors, EnteringShowsTheKindChosenLast) {
    TProbe a, b;
    FMXCursorFormCreate({&a, nullptr, &b});
    EXPECT_EQ(a.Tag, 1);
    EXPECT_EQ(b.Tag, 1);
    ASSERT_EQ(a.Shown.size(), 1u);
    EXPECT_EQ(a.Shown[0].hotSpot(), QPoint(0, 0));
    FMXCursorSet(a, 7);
    FMXCursorEnter(a);
    // The three cursors are one from FormCreate, one from Set with kind 7, and one from Enter,
    // which repeats kind 7.
    ASSERT_EQ(a.Shown.size(), 3u);
    EXPECT_EQ(a.Shown[2].pixmap().toImage().convertToFormat(QImage::Format_ARGB32), CursorBitmap(7));
    FMXCursorInit();
    FMXCursorFormCreate({});
}

}  // namespace
}  // namespace quorin
