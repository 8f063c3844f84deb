// Groups of calls a pane's frames keep and take over while their keys stay:
// after every frame the cached picture must be the one a full drawing of the
// same scene gives on a fresh image, whatever the groups around did.
#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "TestColours.h"
#include "canvas.h"

namespace quorin {
namespace {

using test::White;

// Lines keyed by their ends, the colour in the id.
void LineGroup(TCanvas& C, uint32_t Id, TAlphaColor Colour, const std::vector<QLineF>& L, double Opacity = 1) {
    if (C.Group(uint64_t(Id) << 32 | Colour, std::as_bytes(std::span(L))))
        C.DrawLines(L, TStroke{Colour, 1, false}, Opacity);
    C.EndGroup();
}

// Twenty groups of horizontal lines, one shifted by Shift pixels in group Moved.
void Rows(TCanvas& C, int Moved, double Shift) {
    for (int g = 0; g < 20; ++g) {
        std::vector<QLineF> l;
        for (int k = 0; k < 3; ++k) {
            const double y = 6 + g * 9 + k * 3 + (g == Moved && k == 1 ? Shift : 0);
            l.emplace_back(QPointF(4, y), QPointF(150 + g, y + 0.4 * k));
        }
        LineGroup(C, uint32_t(g), g % 2 ? 0xFFFF0000 : 0xFF0000FF, l, g % 3 ? 1 : 0.5);
    }
}

struct TCase {
    const char* Name;
    int Frames;
    std::function<QSize(int)> Size;
    std::function<void(TCanvas&, int)> Scene;
};

TEST(FrameGroups, KeptGroupsGiveTheFullDrawingAfterEveryFrame) {
    const auto fixed = [](int) { return QSize(200, 200); };
    const TCase cases[] = {
        {"one moved line among kept groups", 8, fixed,
         [](TCanvas& C, int F) {
             C.Clear(White);
             Rows(C, F % 20, F * 1.5);
         }},
        {"painter calls in a kept group over a moved line", 6, fixed,
         [](TCanvas& C, int F) {
             C.Clear(White);
             Rows(C, 3, F);
             // Thick lines and ellipses go through the painter, which draws them whole.
             if (C.Group(99, {})) {
                 C.DrawLine(QPointF(10, 0), QPointF(190, 200), TStroke{0xFF00A000, 3, false}, 0.7);
                 C.DrawEllipse(QRectF(20, 20, 80, 60), TStroke{0xFF202020, 2, false}, 0.6);
                 C.FillEllipse(QRectF(100, 30, 40, 50), 0xFF804000, 0.5);
             }
             C.EndGroup();
         }},
        {"a group in front that comes and goes", 6, fixed,
         [](TCanvas& C, int F) {
             C.Clear(White);
             if (F % 2) LineGroup(C, 77, 0xFF00FFFF, {QLineF(0, 100, 200, 90)});
             Rows(C, 5, F % 3);
         }},
        {"nested groups and one left open", 6, fixed,
         [](TCanvas& C, int F) {
             C.Clear(White);
             const std::vector<QLineF> outer{QLineF(0, 0, 190, 150 - 4 * (F / 2))};
             if (C.Group(1, std::as_bytes(std::span(outer)))) {
                 C.DrawLines(outer, TStroke{0xFF000000, 1, false}, 1);
                 // Part of the outer group, which holds what it is drawn from.
                 LineGroup(C, 2, 0xFFFF00FF, {QLineF(5, 190 - F / 2, 180, 10)});
             }
             C.EndGroup();
             Rows(C, 7, F);
             C.Group(3, std::as_bytes(std::span(&F, 1)));
             C.DrawLine(QPointF(0, 199), QPointF(199, 3 * F), TStroke{0xFF008080, 1, false}, 1);
         }},
        {"a bitmap in a group where the background goes", 5, fixed,
         [](TCanvas& C, int F) {
             C.Clear(White);
             static const QImage picture = [] {
                 QImage p(16, 16, QImage::Format_ARGB32);
                 for (int y = 0; y < 16; ++y)
                     for (int x = 0; x < 16; ++x) p.setPixel(x, y, 0xFF000000u | uint32_t(x * 15 << 16 | y * 15 << 8));
                 return p;
             }();
             if (C.Group(5, {})) C.DrawBitmap(picture, QRectF(0, 0, 16, 16), QRectF(10, 10, 170, 170), 0.8);
             C.EndGroup();
             Rows(C, F, 2);
         }},
        {"many short lines moved in place, one added or left out among them", 6, fixed,
         [](TCanvas& C, int F) {
             // Without groups: the frame's calls are matched one by one. The
             // first ten lines jump far, so that their old and new places lie
             // in different tiles.
             C.Clear(White);
             for (int k = 0; k < 60; ++k) {
                 const double x = 5 + (k % 10) * 19, y = 5 + (k / 10) * 24 + (k < 10 && F % 2 ? 150 : 0);
                 C.DrawLine(QPointF(x, y), QPointF(x + 8, y + 1), TStroke{0xFF000000u | uint32_t(k * 4), 1, false}, 1);
                 if (k == 6 && F % 3 == 1)
                     C.DrawLine(QPointF(60, 100), QPointF(70, 104), TStroke{0xFFFF0000, 1, false}, 1);
             }
         }},
        {"every line of many groups moved, more than a comparison follows", 4, fixed,
         [](TCanvas& C, int F) {
             C.Clear(White);
             for (int g = 0; g < 100; ++g) {
                 std::vector<QLineF> l;
                 for (int k = 0; k < 30; ++k) {
                     // In two corners of the picture: few tiles change.
                     const double corner = g < 70 ? 2 : 172;
                     const double x = corner + (g % 5) * 3 + k % 6, y = corner + (g / 5 % 5) * 3 + k / 6 + 0.25 * F;
                     l.emplace_back(QPointF(x, y), QPointF(x + 9, y + 2));
                 }
                 LineGroup(C, uint32_t(g), 0xFF000000u | uint32_t(g), l);
             }
         }},
        {"groups recorded for a smaller picture", 3, [](int F) { return F == 0 ? QSize(120, 90) : QSize(240, 180); },
         [](TCanvas& C, int F) {
             C.Clear(White);
             // The same key at every size: what lies beyond the small picture must show in the larger.
             LineGroup(C, 1, 0xFF000000, {QLineF(10, 10, 230, 170), QLineF(200, 5, 200, 175)});
             LineGroup(C, 2, 0xFF0000FF, {QLineF(5, 150, 230, 20 + F)});
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFrameCache frames;
        TMarkerSprites sprites;
        QImage image;
        for (int f = 0; f < c.Frames; ++f) {
            const QSize size = c.Size(f);
            if (image.size() != size) {
                image = QImage(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(0xFF123456);
            }
            frames.Draw(image, &sprites, [&](TCanvas& C) { c.Scene(C, f); });
            QImage full(size, QImage::Format_ARGB32_Premultiplied);
            {
                TPainterCanvas canvas(full, &sprites);
                c.Scene(canvas, f);
                canvas.EndGroup();
            }
            ASSERT_EQ(image, full) << "frame " << f;
        }
    }
}

// A group taken over is not drawn by the scene again; one whose key changed is.
TEST(FrameGroups, OnlyGroupsWithANewKeyAreDrawnByTheScene) {
    TFrameCache frames;
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    std::vector<int> drawn;
    const auto scene = [&](int Changed, int Value) {
        return [&, Changed, Value](TCanvas& C) {
            C.Clear(White);
            for (int g = 0; g < 4; ++g) {
                const int key = g == Changed ? Value : g;
                if (C.Group(uint64_t(g), std::as_bytes(std::span(&key, 1)))) {
                    drawn.push_back(g);
                    C.DrawLine(QPointF(0, 10 + 20 * g + key), QPointF(99, 10 + 20 * g), TStroke{}, 1);
                }
                C.EndGroup();
            }
        };
    };
    const struct {
        int Changed, Value;
        std::vector<int> Drawn;
    } steps[] = {
        {-1, 0, {0, 1, 2, 3}},                                           // nothing kept yet
        {-1, 0, {}},           {2, 7, {2}}, {2, 7, {}}, {0, 5, {0, 2}},  // group 2 is back to its first key
    };
    for (const auto& s : steps) {
        drawn.clear();
        frames.Draw(image, nullptr, scene(s.Changed, s.Value));
        EXPECT_EQ(drawn, s.Drawn) << "group " << s.Changed << " keyed " << s.Value;
    }
    // Another picture size records every group again.
    QImage larger(120, 100, QImage::Format_ARGB32_Premultiplied);
    drawn.clear();
    frames.Draw(larger, nullptr, scene(0, 5));
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace quorin
