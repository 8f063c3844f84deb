#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "TestImages.h"
#include "uFMXProc.h"

namespace quorin {
namespace {

using test::Noise;

QRgb GreyPixel(int v) { return qRgba(v, v, v, 255); }

// A row (horizontal) or column (vertical) of opaque grey pixels.
QImage GreyLine(const std::vector<int>& values, bool vertical) {
    const int n = int(values.size());
    QImage image(vertical ? 1 : n, vertical ? n : 1, QImage::Format_ARGB32);
    for (int k = 0; k < n; ++k) image.setPixel(vertical ? 0 : k, vertical ? k : 0, GreyPixel(values[size_t(k)]));
    return image;
}

// Reads back a line of grey pixels; -1 marks a pixel that is not an opaque grey.
std::vector<int> GreyValues(const QImage& image) {
    std::vector<int> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qAlpha(p) == 255;
            values.push_back(grey ? qRed(p) : -1);
        }
    return values;
}

bool SameRgb(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

QImage Resampled(const QImage& src, int w, int h, uint8_t filter) {
    QImage dst;
    FMXResampleTo(src, dst, w, h, filter);
    return dst;
}

TEST(Resample, KernelsHaveTheirShapeAndVanishAtTheirSupport) {
    // Values as ImageMagick lists them for its filters of the same shape.
    struct Case {
        double (*filter)(double);
        double t, expected;
    };
    const Case cases[] = {
        {TriangleFilter, 0.24, 0.76},       {HermiteFilter, -0.24, 0.854848},   {BellFilter, 0.24, 0.6924},
        {BellFilter, -0.74, 0.2888},        {SplineFilter, 0.24, 0.615979},     {SplineFilter, 1.24, 0.0731627},
        {Lanczos3Filter, 0.74, 0.283111},   {Lanczos3Filter, -1.24, -0.130341}, {MitchellFilter, 0.24, 0.789817},
        {MitchellFilter, 1.49, -0.0351135}, {LinearFilter, -0.24, 0.76},        {LinearFilter, 0.74, 0.26},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.filter(c.t), c.expected, 1e-5) << c.t;
    for (int type = FilterTriangle; type <= FilterLinear; ++type) {
        const TResampleFilter& f = ResampleFilters[type];
        EXPECT_EQ(f.filter(f.support), 0.0) << type;
        EXPECT_EQ(f.filter(-f.support - 0.01), 0.0) << type;
        EXPECT_NEAR(f.filter(f.support - 1e-6), 0.0, 1e-4) << type;  // no step at the rim
    }
    // Nearest is half-open: a tie goes to one side only.
    EXPECT_EQ(NearestFilter(0.5), 1.0);
    EXPECT_EQ(NearestFilter(-0.5), 0.0);
    EXPECT_EQ(SinC(0.0), 1.0);
}

// 4 pixels to 2 and 2 pixels to 5, worked out from the kernels. For example
// Triangle, 4 to 2: scale 1/3, so the kernel is stretched to a radius of 3
// and output 0 gets weights 85 (pixel 0), 57 + 57 (pixel 1 and its mirror
// image at -1), 28 + 28 (pixel 2 and -2): (85·10 + 114·100 + 56·200) / 255 = 91.
// Bell, Spline and Mitchell reach past the edge when enlarging, so their first output is
// not the first source pixel; Nearest takes the left pixel at an exact tie.
struct HandCase {
    uint8_t filter;
    std::vector<int> shrunk;    // from {10, 100, 200, 40}
    std::vector<int> enlarged;  // from {20, 220}
};
const HandCase kHandCases[] = {
    {FilterTriangle, {91, 99}, {20, 70, 120, 170, 220}}, {FilterHermite, {87, 98}, {20, 51, 120, 188, 220}},
    {FilterBell, {95, 101}, {70, 82, 120, 163, 195}},    {FilterSpline, {97, 100}, {86, 97, 123, 156, 186}},
    {FilterLanczos3, {91, 105}, {20, 40, 92, 159, 220}}, {FilterMitchell, {93, 102}, {41, 63, 112, 168, 209}},
    {FilterNearest, {70, 93}, {20, 20, 20, 220, 220}},   {FilterLinear, {91, 99}, {20, 70, 120, 170, 220}},
};

TEST(Resample, EachFilterGivesTheHandComputedValuesInBothPasses) {
    for (const HandCase& c : kHandCases)
        for (const bool vertical : {false, true}) {
            SCOPED_TRACE(testing::Message() << "filter " << int(c.filter) << (vertical ? " vertical" : " horizontal"));
            const QImage shrunk =
                Resampled(GreyLine({10, 100, 200, 40}, vertical), vertical ? 1 : 2, vertical ? 2 : 1, c.filter);
            EXPECT_EQ(GreyValues(shrunk), c.shrunk);
            const QImage enlarged =
                Resampled(GreyLine({20, 220}, vertical), vertical ? 1 : 5, vertical ? 5 : 1, c.filter);
            EXPECT_EQ(GreyValues(enlarged), c.enlarged);
        }
}

TEST(Resample, ContributorsAreMirroredAtTheEdgesAndZeroWeightsDropped) {
    const TCListList lists = ResampleContributors(4, 2, FilterTriangle);
    ASSERT_EQ(lists.size(), 2u);
    // Output 1 sits on pixel 3: pixels 4 and 5 beyond the edge read 3 and 2;
    // pixels 0 and 6 lie exactly on the kernel's rim and carry nothing.
    const std::vector<std::pair<int, int>> expected = {{1, 28}, {2, 57}, {3, 85}, {3, 57}, {2, 28}};
    ASSERT_EQ(lists[1].n, int(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(lists[1].p[k].pixel, expected[k].first);
        EXPECT_EQ(lists[1].p[k].weight, expected[k].second);
    }

    // Enlarging 2 pixels to 513 puts output 1 at 1/512: the weights 255.5 and
    // 0.5 round to even, 256 and 0, so the second pixel is dropped; output 3
    // gets 254.5 and 1.5, so 254 and 2.
    const TCListList fine = ResampleContributors(2, 513, FilterTriangle);
    ASSERT_EQ(fine[1].n, 1);
    EXPECT_EQ(fine[1].p[0].weight, 256);
    ASSERT_EQ(fine[3].n, 2);
    EXPECT_EQ(fine[3].p[0].weight, 254);
    EXPECT_EQ(fine[3].p[1].weight, 2);
}

TEST(Resample, LanczosOvershootIsClampedNotWrapped) {
    const QImage step = GreyLine({0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}, false);
    const std::vector<int> values = GreyValues(Resampled(step, 34, 1, FilterLanczos3));
    ASSERT_EQ(values.size(), 34u);
    for (int x = 0; x < 34; ++x) {
        // The step lies between outputs 15 and 18; beyond it the ringing stays small.
        if (x <= 14) {
            EXPECT_LE(values[size_t(x)], 16) << x;
        }
        if (x >= 19) {
            EXPECT_GE(values[size_t(x)], 239) << x;
        }
    }

    // The texture loader's case: hard blocks scaled to 511 by 511.
    QImage blocks(1024, 512, QImage::Format_ARGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) blocks.setPixel(x, y, ((x / 64 + y / 64) % 2) ? 0xFFFFFFFFu : 0xFF000000u);
    const QImage out = Resampled(blocks, 511, 511, FilterLanczos3);
    ASSERT_EQ(out.size(), QSize(511, 511));
    // Outputs that sample at least 1.5 source pixels away from a block edge
    // keep their block's side, ringing included.
    auto side = [](int i, double scale, bool& clear) {
        const double s = i * scale;
        const double edge = std::floor((s + 0.5) / 64 + 0.5) * 64 - 0.5;
        clear = clear && std::fabs(s - edge) >= 1.5;
        return int(s + 0.5) / 64;
    };
    for (int y = 0; y < 511; ++y)
        for (int x = 0; x < 511; ++x) {
            bool clear = true;
            const bool white = (side(x, 1023.0 / 510, clear) + side(y, 511.0 / 510, clear)) % 2;
            if (clear) {
                ASSERT_EQ(qRed(out.pixel(x, y)) >= 128, white) << x << "," << y;
            }
        }
}

TEST(Resample, SameSizeIsAnExactCopyWithEveryFilter) {
    const QImage src = Noise(13, 7, 1);
    for (int filter = 0; filter <= 9; ++filter) EXPECT_TRUE(SameRgb(Resampled(src, 13, 7, uint8_t(filter)), src));
    EXPECT_TRUE(SameRgb(Resampled(src, 0, 0, FilterLanczos3), src));
}

TEST(Resample, ChannelsStayNonPremultiplied) {
    // A transparent picture keeps its colour exactly under every filter and size.
    QImage clear(9, 6, QImage::Format_ARGB32);
    clear.fill(qRgba(200, 50, 10, 0));
    for (int filter = 1; filter <= 9; ++filter)
        for (const QSize size : {QSize(4, 3), QSize(20, 11), QSize(9, 2)}) {
            const QImage out = Resampled(clear, size.width(), size.height(), uint8_t(filter));
            ASSERT_EQ(out.size(), size);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(out.pixel(x, y), qRgba(200, 50, 10, 0)) << filter << " " << x << "," << y;
        }

    // Between a transparent red and an opaque blue pixel colour and alpha
    // blend independently: weights 192 and 64 give (191, 0, 63, 63).
    QImage pair(2, 1, QImage::Format_ARGB32);
    pair.setPixel(0, 0, qRgba(255, 0, 0, 0));
    pair.setPixel(1, 0, qRgba(0, 0, 255, 255));
    const QImage out = Resampled(pair, 5, 1, FilterTriangle);
    EXPECT_EQ(out.pixel(0, 0), qRgba(255, 0, 0, 0));
    EXPECT_EQ(out.pixel(1, 0), qRgba(191, 0, 63, 63));
    EXPECT_EQ(out.pixel(2, 0), qRgba(127, 0, 127, 127));

    // A premultiplied source is read by its real colours.
    const QImage premultiplied = pair.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Resampled(premultiplied, 5, 1, FilterTriangle).pixel(3, 0), qRgba(0, 0, 191, 191));
}

TEST(Resample, WorkerCountDoesNotChangeTheResult) {
    const QImage src = Noise(57, 41, 2);
    for (int filter = FilterTriangle; filter <= FilterLinear; ++filter) {
        QImage single(23, 67, QImage::Format_ARGB32);
        _ResampleEx(src, single, uint8_t(filter), 1);
        for (const int threads : {2, 3, 8, 41, 1000}) {
            QImage several(23, 67, QImage::Format_ARGB32);
            _ResampleEx(src, several, uint8_t(filter), threads);
            EXPECT_TRUE(SameRgb(single, several)) << filter << " with " << threads << " workers";
        }
    }
}

TEST(Resample, RequestedSizes) {
    struct Case {
        int w, h;        // requested
        int expW, expH;  // from a 64 by 32 source
    };
    const Case cases[] = {
        {-1, 16, 32, 16},  // -1 keeps the aspect ratio
        {10, -1, 10, 5},   // the same for the height
        {0, 10, 64, 10},   // 0 keeps the source side
        {-20, 7, 20, 7},   // other negative sizes count by their absolute value
        {-1, 0, 1, 32},    // the ratio uses the height as passed: 64 · 0 div 32, raised to 1
    };
    const QImage src = Noise(64, 32, 3);
    for (const Case& c : cases) {
        const QImage out = Resampled(src, c.w, c.h, FilterFastLinear);
        EXPECT_EQ(out.size(), QSize(c.expW, c.expH)) << c.w << "x" << c.h;
    }

    // The texture loader's example.
    EXPECT_EQ(Resampled(Noise(1024, 512, 4), -1, 256, FilterTriangle).size(), QSize(512, 256));
}

TEST(Resample, DegenerateSizesLeaveTheDestinationAlone) {
    QImage marker(3, 3, QImage::Format_ARGB32);
    marker.fill(qRgba(1, 2, 3, 4));
    const QImage src = Noise(5, 4, 5);
    auto untouched = [&](const QImage& from, int w, int h, uint8_t filter) {
        QImage dst = marker;
        FMXResampleTo(from, dst, w, h, filter);
        return SameRgb(dst, marker);
    };
    EXPECT_TRUE(untouched(QImage(), 4, 4, FilterLanczos3));
    EXPECT_TRUE(untouched(QImage(0, 5, QImage::Format_ARGB32), 4, 4, FilterLanczos3));
    EXPECT_TRUE(untouched(src, -1, -1, FilterLanczos3));
    EXPECT_TRUE(untouched(src, -3, -8, FilterTriangle));
    // Sizes too large to make.
    EXPECT_TRUE(untouched(src, INT_MAX, 1, FilterLanczos3));
    EXPECT_TRUE(untouched(src, 1 << 15, 1 << 14, FilterLanczos3));
    EXPECT_TRUE(untouched(src, 3, INT_MIN, FilterLanczos3));

    // A single pixel is not resampled: the destination only gets its size.
    QImage one(1, 1, QImage::Format_ARGB32);
    one.fill(qRgba(9, 9, 9, 255));
    const QImage sized = Resampled(one, 4, 3, FilterLanczos3);
    ASSERT_EQ(sized.size(), QSize(4, 3));
    EXPECT_EQ(sized.pixel(2, 1), qRgba(0, 0, 0, 0));
    EXPECT_TRUE(SameRgb(Resampled(one, 1, 1, FilterLanczos3), one));

    // One-pixel sides on either end of the scale.
    QImage flat(7, 5, QImage::Format_ARGB32);
    flat.fill(qRgba(30, 60, 90, 120));
    for (int filter = 1; filter <= 9; ++filter)
        for (const QSize size : {QSize(1, 1), QSize(1, 9), QSize(12, 1)}) {
            const QImage out = Resampled(flat, size.width(), size.height(), uint8_t(filter));
            ASSERT_EQ(out.size(), size);
            EXPECT_EQ(out.pixel(out.width() - 1, out.height() - 1), qRgba(30, 60, 90, 120)) << filter;
            const QImage back = Resampled(Resampled(flat, 1, 5, uint8_t(filter)), 7, 1, uint8_t(filter));
            EXPECT_EQ(back.pixel(6, 0), qRgba(30, 60, 90, 120)) << filter;
        }

    // Types the resampler does not know size the destination and fill nothing.
    const QImage unknown = Resampled(src, 2, 2, 12);
    ASSERT_EQ(unknown.size(), QSize(2, 2));
    EXPECT_EQ(unknown.pixel(1, 1), qRgba(0, 0, 0, 0));

    // Direct calls with an empty destination or source do nothing.
    QImage empty;
    _ResampleEx(src, empty, FilterLanczos3);
    _ResampleLinearEx(src, empty);
    EXPECT_TRUE(empty.isNull());
    QImage dst = marker;
    _ResampleEx(QImage(), dst, FilterLanczos3);
    _ResampleLinearEx(QImage(), dst);
    EXPECT_TRUE(SameRgb(dst, marker));
}

// A strong reduction spreads a kernel over so many source pixels that each
// weight, the kernel value x 256 / scale, rounds to 0; the picture must still
// keep its colour, alpha included, in both passes.
TEST(Resample, UniformPictureKeepsItsColourAtEveryReduction) {
    const QRgb colour = qRgba(200, 100, 30, 170);
    struct Case {
        int from, to;
    };
    const Case cases[] = {{8192, 16}, {1024, 1}, {4096, 16}, {4096, 5}, {20000, 3}, {3000, 7}, {2049, 2}};
    for (const Case& c : cases)
        for (const bool vertical : {false, true}) {
            QImage src(vertical ? 1 : c.from, vertical ? c.from : 1, QImage::Format_ARGB32);
            src.fill(colour);
            for (int filter = 1; filter <= 9; ++filter) {
                const QImage out = Resampled(src, vertical ? 1 : c.to, vertical ? c.to : 1, uint8_t(filter));
                ASSERT_EQ(out.size(), QSize(vertical ? 1 : c.to, vertical ? c.to : 1));
                for (int k = 0; k < c.to; ++k) {
                    const QRgb p = vertical ? out.pixel(0, k) : out.pixel(k, 0);
                    ASSERT_EQ(p, colour) << c.from << " to " << c.to << (vertical ? " rows" : " columns") << ", filter "
                                         << filter << ", output " << k;
                }
            }
        }
}

TEST(Resample, InPlaceResizesOnlyWhenTheSizeDiffers) {
    QImage bmp = Noise(8, 6, 6);
    const QImage original = bmp;
    FMXResample(bmp, 8, 6, FilterLanczos3);
    EXPECT_TRUE(SameRgb(bmp, original));
    FMXResample(bmp, 4, 3, FilterLanczos3);
    EXPECT_EQ(bmp.size(), QSize(4, 3));
    EXPECT_TRUE(SameRgb(bmp, Resampled(original, 4, 3, FilterLanczos3)));
    FMXResample(bmp, -1, -1, FilterLanczos3);
    EXPECT_EQ(bmp.size(), QSize(4, 3));

    QImage empty;
    FMXResample(empty, 5, 5, FilterLanczos3);
    EXPECT_TRUE(empty.isNull());

    // Source and destination may be the same bitmap.
    QImage same = original;
    FMXResampleTo(same, same, 4, 3, FilterLanczos3);
    EXPECT_TRUE(SameRgb(same, Resampled(original, 4, 3, FilterLanczos3)));
}

TEST(Resample, FastLinearAveragesWhenShrinkingAndInterpolatesDownwardWhenEnlarging) {
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // Output 0 averages pixels 0..2; output 1 is pixel 2 alone, so pixel 3 is never read.
        const QImage halved =
            Resampled(GreyLine({10, 100, 200, 40}, vertical), vertical ? 1 : 2, vertical ? 2 : 1, FilterFastLinear);
        EXPECT_EQ(GreyValues(halved), (std::vector<int>{103, 200}));
        // Even outputs are source pixels; odd ones lie halfway, rounded down either way.
        const QImage up = Resampled(GreyLine({10, 21}, vertical), vertical ? 1 : 4, vertical ? 4 : 1, FilterFastLinear);
        EXPECT_EQ(GreyValues(up), (std::vector<int>{10, 15, 21, 21}));
        const QImage down =
            Resampled(GreyLine({21, 10}, vertical), vertical ? 1 : 4, vertical ? 4 : 1, FilterFastLinear);
        EXPECT_EQ(GreyValues(down), (std::vector<int>{21, 15, 10, 10}));
    }
    // 17-bit fractions: a third and two thirds of the way from 0 to 255 come to 84.99... and 169.99...
    EXPECT_EQ(GreyValues(Resampled(GreyLine({0, 255}, false), 6, 1, FilterFastLinear)),
              (std::vector<int>{0, 84, 169, 255, 255, 255}));
}

// ---- the passes against the plain first implementation ----

// One output pixel at a time, straight from the contributor lists, as the
// resampler first did it; the faster passes must give the same bytes.
uint32_t PlainWeighted(const int32_t (&Sums)[4], int32_t WeightSum) {
    if (WeightSum == 0) WeightSum = 256;
    uint32_t pixel = 0;
    for (int k = 0; k < 4; ++k) pixel |= uint32_t(std::clamp(Sums[k] / WeightSum, 0, 255)) << (8 * k);
    return pixel;
}

uint32_t PlainSum(const TCList& List, const std::function<uint32_t(int32_t)>& Pixel) {
    int32_t sums[4] = {0, 0, 0, 0}, weightSum = 0;
    for (int32_t k = 0; k < List.n; ++k) {
        const uint32_t p = Pixel(List.p[k].pixel);
        for (int c = 0; c < 4; ++c) sums[c] += List.p[k].weight * int32_t((p >> (8 * c)) & 0xFF);
        weightSum += List.p[k].weight;
    }
    return PlainWeighted(sums, weightSum);
}

QImage PlainFiltered(const QImage& Src, int DW, int DH, uint8_t Filter) {
    const int W = Src.width(), H = Src.height();
    const TCListList columns = ResampleContributors(W, DW, Filter), rows = ResampleContributors(H, DH, Filter);
    QImage work(DW, H, QImage::Format_ARGB32), dst(DW, DH, QImage::Format_ARGB32);
    for (int y = 0; y < H; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(Src.constScanLine(y));
        auto* out = reinterpret_cast<uint32_t*>(work.scanLine(y));
        for (int x = 0; x < DW; ++x) out[x] = PlainSum(columns[size_t(x)], [in](int32_t p) { return in[p]; });
    }
    for (int y = 0; y < DH; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(dst.scanLine(y));
        for (int x = 0; x < DW; ++x)
            out[x] = PlainSum(rows[size_t(y)], [&work, H, x](int32_t p) {
                return reinterpret_cast<const uint32_t*>(work.constScanLine(std::clamp(p, 0, H - 1)))[x];
            });
    }
    return dst;
}

QImage PlainFastLinear(const QImage& Src, int DW, int DH) {
    const int W = Src.width(), H = Src.height();
    const double sx = double(DW) / W, sy = double(DH) / H;
    constexpr int FracBits = 17;
    struct TSpan {
        int first, last, second;
        int32_t frac;
    };
    auto spans = [](int size, int dstSize, double scale, double slack) {
        std::vector<TSpan> table(static_cast<size_t>(dstSize));
        for (int x = 0; x < dstSize; ++x) {
            const double pos = x / scale;
            TSpan& s = table[size_t(x)];
            s.first = std::min(int(std::trunc(pos)), size - 1);
            s.frac = int32_t(std::trunc((pos - std::trunc(pos)) * (1 << FracBits)));
            s.last = std::clamp(int(std::trunc(std::min(x + 1, dstSize - 1) / scale + slack)), s.first, size - 1);
            s.second = std::min(s.first + 1, size - 1);
        }
        return table;
    };
    auto average = [](const std::function<uint32_t(int)>& at, int first, int last) {
        int32_t sum[4] = {0, 0, 0, 0};
        for (int j = first; j <= last; ++j)
            for (int k = 0; k < 4; ++k) sum[k] += int32_t((at(j) >> (8 * k)) & 0xFF);
        uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k) pixel |= uint32_t(sum[k] / (last - first + 1)) << (8 * k);
        return pixel;
    };
    auto interpolate = [](uint32_t p0, uint32_t p1, int32_t frac) {
        uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k) {
            const int32_t c0 = int32_t((p0 >> (8 * k)) & 0xFF), c1 = int32_t((p1 >> (8 * k)) & 0xFF);
            pixel |= uint32_t(c0 + ((c1 - c0) * frac >> FracBits)) << (8 * k);
        }
        return pixel;
    };
    QImage work(DW, H, QImage::Format_ARGB32), dst(DW, DH, QImage::Format_ARGB32);
    const std::vector<TSpan> columns = spans(W, DW, sx, 1E-10);
    for (int y = 0; y < H; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(Src.constScanLine(y));
        auto* out = reinterpret_cast<uint32_t*>(work.scanLine(y));
        for (int x = 0; x < DW; ++x) {
            const TSpan& s = columns[size_t(x)];
            out[x] = sx <= 1.0 ? average([in](int j) { return in[j]; }, s.first, s.last)
                               : interpolate(in[s.first], in[s.second], s.frac);
        }
    }
    const std::vector<TSpan> rows = spans(H, DH, sy, 0.0);
    auto workAt = [&work](int x, int y) { return reinterpret_cast<const uint32_t*>(work.constScanLine(y))[x]; };
    for (int y = 0; y < DH; ++y) {
        const TSpan& s = rows[size_t(y)];
        auto* out = reinterpret_cast<uint32_t*>(dst.scanLine(y));
        for (int x = 0; x < DW; ++x)
            out[x] = sy <= 1.0 ? average([&](int j) { return workAt(x, j); }, s.first, s.last)
                               : interpolate(workAt(x, s.first), workAt(x, s.second), s.frac);
    }
    return dst;
}

// Shrinking, enlarging and both at once on odd sizes, one-pixel sides,
// reductions strong enough for the finer weights, and outputs tall enough to
// be made in several bands of rows.
struct SizeCase {
    int w, h, dw, dh;
};
const SizeCase kSizeCases[] = {{97, 61, 45, 131},  {131, 67, 263, 23}, {33, 47, 101, 95}, {513, 257, 203, 101},
                               {1999, 5, 3, 7},    {7, 3001, 5, 2},    {2, 2, 7, 9},      {1, 37, 5, 11},
                               {37, 1, 13, 3},     {250, 3, 249, 5},   {16, 16, 17, 15},  {61, 1201, 37, 577},
                               {37, 277, 53, 1031}};

TEST(ResampleSameBytes, EveryFilterAndWorkerCountGivesThePlainResult) {
    for (const SizeCase& c : kSizeCases) {
        const QImage src = Noise(c.w, c.h, unsigned(c.w * 31 + c.h));
        for (int filter = FilterTriangle; filter <= FilterLinear; ++filter) {
            const QImage expected = PlainFiltered(src, c.dw, c.dh, uint8_t(filter));
            for (const int threads : {1, 2, 3, 7}) {
                QImage dst(c.dw, c.dh, QImage::Format_ARGB32);
                _ResampleEx(src, dst, uint8_t(filter), threads);
                ASSERT_TRUE(SameRgb(dst, expected)) << c.w << "x" << c.h << " to " << c.dw << "x" << c.dh << ", filter "
                                                    << filter << ", " << threads << " workers";
            }
            ASSERT_TRUE(SameRgb(Resampled(src, c.dw, c.dh, uint8_t(filter)), expected)) << filter;
        }
        const QImage expected = PlainFastLinear(src, c.dw, c.dh);
        ASSERT_TRUE(SameRgb(Resampled(src, c.dw, c.dh, FilterFastLinear), expected))
            << c.w << "x" << c.h << " to " << c.dw << "x" << c.dh << ", fast linear";
    }
}

// ---- the same filters in other tools ----

QString ToolPath(const char* path) { return QFile::exists(path) ? QString(path) : QString(); }

// Runs a tool; answers its error text, empty on success.
std::string RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) return program.toStdString() + " did not finish";
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program.toStdString() + ": " + p.readAllStandardError().toStdString();
    return {};
}

// Differences of the red, green and blue channels over a window of outputs
// (x0..x1 by y0..y1 of ours, which are the tool's pixels shifted by dx, dy).
// Both passes truncate where the tools round once or twice, and the weights
// have 8 bits, so we may lie up to 3 lower and about 1 lower on average.
struct Diff {
    int max = 0;
    double mean = 0;
};
constexpr int kMaxDiff = 3;
constexpr double kMeanDiff = 1.25;

Diff Compare(const QImage& ours, const QImage& theirs, int x0, int x1, int y0, int y1, int dx, int dy) {
    Diff d;
    int count = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const QRgb a = ours.pixel(x, y), b = theirs.pixel(x + dx, y + dy);
            for (const int e : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
                d.max = std::max(d.max, std::abs(e));
                d.mean += std::abs(e);
                ++count;
            }
        }
    d.mean /= count;
    return d;
}

// Random content smoothed a little and kept within 40..215, so that no tool
// has to clamp between its passes (tools differ in the order of the passes).
QImage SmoothTexture(int w, int h, unsigned seed) {
    const QImage noise = Noise(w, h, seed, true);
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c[3] = {0, 0, 0};
            for (int k = 0; k < 2; ++k) {
                const QRgb p = noise.pixel(std::min(x + k, w - 1), y);
                c[0] += qRed(p), c[1] += qGreen(p), c[2] += qBlue(p);
            }
            out.setPixel(x, y, qRgb(40 + c[0] * 175 / 510, 40 + c[1] * 175 / 510, 40 + c[2] * 175 / 510));
        }
    return out;
}

// Our outputs line up corner pixels (i maps to i · (W-1)/(DW-1)), ImageMagick
// lines up pixel areas; with odd whole factors both sample the same places
// once the source is padded (shrinking) or the outputs shifted (enlarging).
TEST(ResampleAgainstImageMagick, EveryFilterAtOddWholeFactors) {
    const QString convert = ToolPath("/usr/bin/convert-im6.q16");
    if (convert.isEmpty()) GTEST_SKIP() << "ImageMagick (convert-im6.q16) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char* names[] = {"", "Triangle", "Hermite", "Quadratic", "Spline", "Lanczos", "Mitchell", "Box", "Triangle"};

    const QImage small = SmoothTexture(24, 20, 7);                  // enlarged by 3: 70 by 58
    const QImage large = SmoothTexture(3 * 31 + 1, 3 * 25 + 1, 8);  // shrunk by 3: 32 by 26
    QImage padded(large.width() + 2, large.height() + 2, QImage::Format_ARGB32);
    for (int y = 0; y < padded.height(); ++y)
        for (int x = 0; x < padded.width(); ++x)
            padded.setPixel(
                x, y, large.pixel(std::clamp(x - 1, 0, large.width() - 1), std::clamp(y - 1, 0, large.height() - 1)));
    ASSERT_TRUE(small.save(dir.filePath("small.png")));
    ASSERT_TRUE(padded.save(dir.filePath("padded.png")));

    for (int filter = FilterTriangle; filter <= FilterLinear; ++filter) {
        SCOPED_TRACE(names[filter]);
        const double r = ResampleFilters[filter].support;
        const QString up = dir.filePath(QString("up%1.png").arg(filter));
        const QString down = dir.filePath(QString("down%1.png").arg(filter));
        ASSERT_EQ("", RunTool(convert, {dir.filePath("small.png"), "-filter", names[filter], "-resize", "72x60!",
                                        "PNG24:" + up}));
        ASSERT_EQ("", RunTool(convert, {dir.filePath("padded.png"), "-filter", names[filter], "-resize", "32x26!",
                                        "PNG24:" + down}));

        // Enlarged: our output i is theirs i + 1; compare where the kernel stays inside the source.
        const QImage ours = Resampled(small, 70, 58, uint8_t(filter));
        const int m = int(std::ceil(3 * r));
        const Diff du = Compare(ours, QImage(up), m, 69 - m, m, 57 - m, 1, 1);
        EXPECT_LE(du.max, kMaxDiff);
        EXPECT_LE(du.mean, kMeanDiff);

        const QImage oursDown = Resampled(large, 32, 26, uint8_t(filter));
        const int n = int(std::ceil(r));
        const Diff dd = Compare(oursDown, QImage(down), n, 31 - n, n, 25 - n, 0, 0);
        EXPECT_LE(dd.max, kMaxDiff);
        EXPECT_LE(dd.mean, kMeanDiff);
    }
}

// Pillow's resize takes a source box in fractional pixels, which lets it
// sample our places at any scale; it has the Lanczos and triangle kernels.
TEST(ResampleAgainstPillow, LanczosAndTriangleAtAnyScale) {
    const QString python = ToolPath("/usr/bin/python3");
    if (python.isEmpty() || !RunTool(python, {"-c", "import PIL.Image"}).empty())
        GTEST_SKIP() << "Pillow is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int W = 101, H = 77, pad = 4;
    const QImage src = SmoothTexture(W, H, 9);
    QImage padded(W + 2 * pad, H + 2 * pad, QImage::Format_ARGB32);
    for (int y = 0; y < padded.height(); ++y)
        for (int x = 0; x < padded.width(); ++x)
            padded.setPixel(x, y, src.pixel(std::clamp(x - pad, 0, W - 1), std::clamp(y - pad, 0, H - 1)));
    ASSERT_TRUE(padded.save(dir.filePath("src.png")));

    struct Case {
        uint8_t filter;
        const char* pillow;
        int dw, dh;
    };
    const Case cases[] = {{FilterLanczos3, "LANCZOS", 37, 29},
                          {FilterLanczos3, "LANCZOS", 160, 131},
                          {FilterTriangle, "BILINEAR", 37, 29},
                          {FilterLinear, "BILINEAR", 160, 131}};
    const char* script =
        "import sys\nfrom PIL import Image\n"
        "src, out, f, W, H, dw, dh, pad = sys.argv[1], sys.argv[2], sys.argv[3], *map(int, sys.argv[4:])\n"
        "sx, sy = (W - 1) / (dw - 1), (H - 1) / (dh - 1)\n"
        "x0, y0 = pad + 0.5 - 0.5 * sx, pad + 0.5 - 0.5 * sy\n"
        "im = Image.open(src).convert('RGB')\n"
        "im.resize((dw, dh), getattr(Image.Resampling, f), box=(x0, y0, x0 + dw * sx, y0 + dh * sy)).save(out)\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pillow << " to " << c.dw << "x" << c.dh);
        const QString out = dir.filePath(QString("out%1x%2.png").arg(c.dw).arg(c.dh));
        ASSERT_EQ("", RunTool(python, {"-c", script, dir.filePath("src.png"), out, c.pillow, QString::number(W),
                                       QString::number(H), QString::number(c.dw), QString::number(c.dh),
                                       QString::number(pad)}));
        const QImage theirs(out);
        ASSERT_EQ(theirs.size(), QSize(c.dw, c.dh));
        const QImage ours = Resampled(src, c.dw, c.dh, c.filter);
        // Stay clear of the edges, where we mirror and Pillow reads the padding.
        const double r = ResampleFilters[c.filter].support;
        const int mx = int(std::ceil(r * std::max(1.0, (c.dw - 1.0) / (W - 1)))) + 1;
        const int my = int(std::ceil(r * std::max(1.0, (c.dh - 1.0) / (H - 1)))) + 1;
        const Diff d = Compare(ours, theirs, mx, c.dw - 1 - mx, my, c.dh - 1 - my, 0, 0);
        EXPECT_LE(d.max, kMaxDiff);
        EXPECT_LE(d.mean, kMeanDiff);
    }
}

}  // namespace
}  // namespace quorin
