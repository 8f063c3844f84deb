#include "uFMXProc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <numbers>

#include "uNum.h"

namespace quorin {

double SinC(double u) {
    if (u == 0.0) return 1.0;
    const double pu = std::numbers::pi * u;
    return std::sin(pu) / pu;
}

double TriangleFilter(double t) {
    const double x = std::fabs(t);
    return x < 1.0 ? 1.0 - x : 0.0;
}

double HermiteFilter(double t) {
    const double x = std::fabs(t);
    return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}

double BellFilter(double t) {
    const double x = std::fabs(t);
    if (x < 0.5) return 0.75 - x * x;
    if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
    return 0.0;
}

double SplineFilter(double t) {
    const double x = std::fabs(t);
    if (x < 1.0) return 0.5 * x * x * x - x * x + 2.0 / 3.0;
    if (x < 2.0) return (2.0 - x) * (2.0 - x) * (2.0 - x) / 6.0;
    return 0.0;
}

double Lanczos3Filter(double t) {
    const double x = std::fabs(t);
    return x < 3.0 ? SinC(x) * SinC(x / 3.0) : 0.0;
}

double MitchellFilter(double t) {
    const double x = std::fabs(t);
    if (x < 1.0) return (7.0 * x * x * x - 12.0 * x * x + 16.0 / 3.0) / 6.0;
    if (x < 2.0) return (-7.0 / 3.0 * x * x * x + 12.0 * x * x - 20.0 * x + 32.0 / 3.0) / 6.0;
    return 0.0;
}

// Half-open so that a source pixel exactly halfway between two outputs goes to one of them only.
double NearestFilter(double t) { return t > -0.5 && t <= 0.5 ? 1.0 : 0.0; }

double LinearFilter(double t) {
    if (t >= -1.0 && t < 0.0) return 1.0 + t;
    if (t >= 0.0 && t < 1.0) return 1.0 - t;
    return 0.0;
}

namespace {

// Outside pixels are taken from the mirror image of the edge; a window wider
// than the source may still overshoot after mirroring, hence the clamp.
int32_t MirrorIndex(int64_t j, int size) {
    if (j < 0) j = -j;
    if (j >= size) j = 2 * int64_t(size) - j - 1;
    return int32_t(std::clamp<int64_t>(j, 0, size - 1));
}

// Scale between corner pixels, so the first and last pixels of both sides line up.
double ResampleScale(int SrcSize, int DstSize) {
    if (SrcSize == 1 || DstSize == 1) return double(DstSize) / SrcSize;
    return double(DstSize - 1) / (SrcSize - 1);
}

TBitmapData MapBitmap(QImage& image) {
    return {reinterpret_cast<uint32_t*>(image.bits()), image.width(), image.height(),
            image.bytesPerLine() / qsizetype(sizeof(uint32_t))};
}

// Read-only mapping; the pointer is only ever read through.
TBitmapData MapBitmapForReading(const QImage& image) {
    return {const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(image.constBits())), image.width(), image.height(),
            image.bytesPerLine() / qsizetype(sizeof(uint32_t))};
}

// Channel sums of one output pixel: blue, green, red, alpha.
struct TChannelSums {
    int32_t c[4] = {0, 0, 0, 0};

    void Add(uint32_t pixel, int32_t weight) {
        c[0] += weight * int32_t(pixel & 0xFF);
        c[1] += weight * int32_t((pixel >> 8) & 0xFF);
        c[2] += weight * int32_t((pixel >> 16) & 0xFF);
        c[3] += weight * int32_t(pixel >> 24);
    }
};

// The weighted mean of one output pixel; weights that cancel out count as 256
// so the division stays defined.
uint32_t WeightedPixel(const TChannelSums& sums, int32_t weightSum) {
    if (weightSum == 0) weightSum = 256;
    uint32_t pixel = 0;
    for (int k = 0; k < 4; ++k) pixel |= uint32_t(std::clamp(sums.c[k] / weightSum, 0, 255)) << (8 * k);
    return pixel;
}

void VerticalPass(const TBitmapData& Work, const TBitmapData& Dst, const TCListList& contrib) {
    // Summing one contributing row at a time over the whole output row keeps
    // the reads sequential; integer sums do not depend on the order.
    std::vector<TChannelSums> sums(size_t(Dst.width));
    for (int y = 0; y < Dst.height; ++y) {
        const TCList& list = contrib[size_t(y)];
        std::fill(sums.begin(), sums.end(), TChannelSums{});
        for (int32_t k = 0; k < list.n; ++k) {
            const TContributor c = list.p[k];
            const uint32_t* row = Work.Line(std::clamp(c.pixel, 0, Work.height - 1));
            for (int x = 0; x < Dst.width; ++x) sums[size_t(x)].Add(row[x], c.weight);
        }
        int32_t weightSum = 0;
        for (int32_t k = 0; k < list.n; ++k) weightSum += list.p[k].weight;
        uint32_t* out = Dst.Line(y);
        for (int x = 0; x < Dst.width; ++x) out[x] = WeightedPixel(sums[size_t(x)], weightSum);
    }
}

// Gives image the size as a fresh transparent bitmap unless it has it already;
// false, with image untouched, when it would exceed ResampleMaxPixels or
// cannot be allocated.
bool EnsureSize(QImage& image, int64_t width, int64_t height) {
    if (width * height > ResampleMaxPixels) return false;
    if (image.width() == width && image.height() == height && image.format() == QImage::Format_ARGB32) return true;
    QImage sized(int(width), int(height), QImage::Format_ARGB32);
    if (sized.isNull()) return false;
    sized.fill(Qt::transparent);
    image = sized;
    return true;
}

// The requested size of one side: -1 follows the other side's ratio, 0 keeps
// the source size, other negative values count by their absolute value.
int64_t RequestedSide(int requested, int otherRequested, int srcSide, int srcOtherSide) {
    int64_t side;
    if (requested == -1)
        side = int64_t(srcSide) * otherRequested / srcOtherSide;
    else if (requested == 0)
        side = srcSide;
    else
        side = std::abs(int64_t(requested));
    return std::clamp<int64_t>(side, 1, std::numeric_limits<int>::max());
}

QImage AsARGB32(const QImage& image) {
    return image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TCListList ResampleContributors(int SrcSize, int DstSize, uint8_t FilterType) {
    TCListList result;
    if (SrcSize < 1 || DstSize < 1) return result;
    result.lists.resize(size_t(DstSize));
    if (FilterType < FilterTriangle || FilterType > FilterLinear) return result;
    const TResampleFilter& f = ResampleFilters[FilterType];
    const double scale = ResampleScale(SrcSize, DstSize);
    // Shrinking widens the kernel by 1 / scale so that every source pixel
    // contributes; enlarging samples it as it is.
    const bool shrinking = scale < 1.0;
    const double width = shrinking ? f.support / scale : f.support;
    const double fscale = shrinking ? 1.0 / scale : 1.0;
    const size_t room = size_t(Trunc(2.0 * width + 1.0));
    result.storage.reserve(size_t(DstSize) * room);
    std::vector<size_t> starts(static_cast<size_t>(DstSize));
    for (int i = 0; i < DstSize; ++i) {
        const size_t start = result.storage.size();
        starts[size_t(i)] = start;
        const double center = i / scale;
        const int64_t first = int64_t(std::floor(center - width));
        const int64_t last = int64_t(std::ceil(center + width));
        const auto add = [&](double Scale) {
            int64_t sum = 0;
            for (int64_t j = first; j <= last; ++j) {
                const double value =
                    shrinking ? f.filter((center - j) / fscale) * Scale / fscale : f.filter(center - j) * Scale;
                const int32_t weight = int32_t(Round(value));
                if (weight == 0) continue;
                result.storage.push_back({MirrorIndex(j, SrcSize), weight});
                sum += weight;
            }
            return sum;
        };
        // A strong reduction spreads the kernel so thin that every weight
        // rounds to 0 (from about 512 source pixels per output on); the sum
        // would then stand in for 256 and the output come out transparent
        // black. Such a list is taken again with finer weights.
        if (add(256.0) == 0) {
            result.storage.resize(start);
            add(ResampleFineWeightScale);
        }
    }
    // Pointers are taken only now: the storage is complete and stays where it is.
    for (size_t i = 0; i < result.lists.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : result.storage.size();
        result.lists[i] = {int32_t(end - starts[i]), result.storage.data() + starts[i]};
    }
    return result;
}

TResampleHorizThread::TResampleHorizThread(const TResampleHorizSharedFields& sharedFields, int startY, int rowCount,
                                           int threadIndex)
    : sharedFields(sharedFields), startY(startY), rowCount(rowCount), threadIndex(threadIndex) {}

void TResampleHorizThread::Execute() {
    const TResampleHorizSharedFields& s = sharedFields;
    for (int y = startY; y < startY + rowCount; ++y) {
        const uint32_t* in = s.Src.Line(y);
        uint32_t* out = s.Work.Line(y);
        for (int x = 0; x < s.DstWidth; ++x) {
            const TCList& list = (*s.contrib)[size_t(x)];
            TChannelSums sums;
            int32_t weightSum = 0;
            for (int32_t k = 0; k < list.n; ++k) {
                sums.Add(in[list.p[k].pixel], list.p[k].weight);
                weightSum += list.p[k].weight;
            }
            out[x] = WeightedPixel(sums, weightSum);
        }
    }
}

void TResampleHorizThread::Start() {
    fThread = std::thread([this] { Execute(); });
}

void TResampleHorizThread::WaitFor() {
    if (fThread.joinable()) fThread.join();
}

void TIEThreadPool::Add(std::unique_ptr<TResampleHorizThread> thread) {
    fThreads.push_back(std::move(thread));
    fThreads.back()->Start();
}

void TIEThreadPool::Join() {
    for (auto& thread : fThreads) thread->WaitFor();
    fThreads.clear();
}

void _ResampleEx(const QImage& Src, QImage& Dst, uint8_t FilterType, int ThreadsCount) {
    if (FilterType < FilterTriangle || FilterType > FilterLinear) return;
    const QImage src = AsARGB32(Src);
    const int W = src.width(), H = src.height();
    const int DW = Dst.width(), DH = Dst.height();
    if (W < 1 || H < 1 || (W == 1 && H == 1) || DW < 1 || DH < 1) return;
    QImage work;
    if (!EnsureSize(work, DW, H)) return;
    if (Dst.format() != QImage::Format_ARGB32) Dst = Dst.convertToFormat(QImage::Format_ARGB32);
    if (Dst.isNull()) return;

    // Absurd sizes can make the contributor lists too big for memory; the
    // destination then keeps what it had.
    try {
        const TCListList columns = ResampleContributors(W, DW, FilterType);
        TResampleHorizSharedFields shared;
        shared.ThreadsCount = std::clamp(ThreadsCount, 1, H);
        shared.DstWidth = DW;
        shared.contrib = &columns;
        shared.Src = MapBitmapForReading(src);
        shared.Work = MapBitmap(work);
        {
            TIEThreadPool pool;
            const int band = H / shared.ThreadsCount;
            for (int t = 0; t < shared.ThreadsCount; ++t) {
                const int rowCount = t == shared.ThreadsCount - 1 ? H - t * band : band;
                pool.Add(std::make_unique<TResampleHorizThread>(shared, t * band, rowCount, t));
            }
            pool.Join();
        }
        const TCListList rows = ResampleContributors(H, DH, FilterType);
        VerticalPass(MapBitmapForReading(work), MapBitmap(Dst), rows);
    } catch (const std::bad_alloc&) {
    }
}

void _ResampleLinearEx(const QImage& Src, QImage& Dst) {
    const QImage src = AsARGB32(Src);
    const int W = src.width(), H = src.height();
    const int DW = Dst.width(), DH = Dst.height();
    if (W < 1 || H < 1 || DW < 1 || DH < 1) return;
    const double sx = double(DW) / W, sy = double(DH) / H;
    if (sx == 1.0 && sy == 1.0) {
        Dst = src.copy();
        return;
    }
    QImage work;
    if (!EnsureSize(work, DW, H)) return;
    if (Dst.format() != QImage::Format_ARGB32) Dst = Dst.convertToFormat(QImage::Format_ARGB32);
    if (Dst.isNull()) return;

    constexpr int FracBits = 17;
    struct TSpan {
        int first, last;  // source range averaged when shrinking
        int second;       // neighbour interpolated towards when enlarging
        int32_t frac;     // 17-bit fraction between first and second
    };
    auto spans = [](int size, int dstSize, double scale, double slack) {
        std::vector<TSpan> table(static_cast<size_t>(dstSize));
        for (int x = 0; x < dstSize; ++x) {
            const double pos = x / scale;
            TSpan& s = table[size_t(x)];
            s.first = std::min(int(Trunc(pos)), size - 1);
            s.frac = int32_t(Trunc((pos - Trunc(pos)) * (1 << FracBits)));
            s.last = std::clamp(int(Trunc(std::min(x + 1, dstSize - 1) / scale + slack)), s.first, size - 1);
            s.second = std::min(s.first + 1, size - 1);
        }
        return table;
    };
    // Plain mean of the pixels first..last, step pixels apart.
    auto average = [](const uint32_t* base, qsizetype step, int first, int last) {
        int32_t sum[4] = {0, 0, 0, 0};
        for (int j = first; j <= last; ++j) {
            const uint32_t p = base[j * step];
            for (int k = 0; k < 4; ++k) sum[k] += int32_t((p >> (8 * k)) & 0xFF);
        }
        const int32_t count = last - first + 1;
        uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k) pixel |= uint32_t(sum[k] / count) << (8 * k);
        return pixel;
    };
    // c0 + floor((c1 - c0) · frac / 2^17); the arithmetic shift floors negative steps.
    auto interpolate = [](uint32_t p0, uint32_t p1, int32_t frac) {
        uint32_t pixel = 0;
        for (int k = 0; k < 4; ++k) {
            const int32_t c0 = int32_t((p0 >> (8 * k)) & 0xFF), c1 = int32_t((p1 >> (8 * k)) & 0xFF);
            pixel |= uint32_t(c0 + ((c1 - c0) * frac >> FracBits)) << (8 * k);
        }
        return pixel;
    };

    const std::vector<TSpan> columns = spans(W, DW, sx, 1E-10);
    for (int y = 0; y < H; ++y) {
        const uint32_t* in = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        uint32_t* out = reinterpret_cast<uint32_t*>(work.scanLine(y));
        for (int x = 0; x < DW; ++x) {
            const TSpan& s = columns[size_t(x)];
            out[x] = sx <= 1.0 ? average(in, 1, s.first, s.last) : interpolate(in[s.first], in[s.second], s.frac);
        }
    }

    const std::vector<TSpan> rows = spans(H, DH, sy, 0.0);
    const TBitmapData w = MapBitmapForReading(work);
    for (int y = 0; y < DH; ++y) {
        const TSpan& s = rows[size_t(y)];
        uint32_t* out = reinterpret_cast<uint32_t*>(Dst.scanLine(y));
        const uint32_t* r0 = w.Line(s.first);
        const uint32_t* r1 = w.Line(s.second);
        for (int x = 0; x < DW; ++x)
            out[x] = sy <= 1.0 ? average(w.bits + x, w.stride, s.first, s.last) : interpolate(r0[x], r1[x], s.frac);
    }
}

void FMXResampleTo(const QImage& Src, QImage& Dst, int NewWidth, int NewHeight, uint8_t FilterType) {
    const int W = Src.width(), H = Src.height();
    if (W <= 0 || H <= 0 || (NewWidth < 0 && NewHeight < 0)) return;
    // Dst may be Src itself; this shallow copy keeps the source alive while Dst is resized.
    const QImage src = AsARGB32(Src);
    const int64_t width = RequestedSide(NewWidth, NewHeight, W, H);
    const int64_t height = RequestedSide(NewHeight, NewWidth, H, W);
    if (!EnsureSize(Dst, width, height)) return;
    if (width == W && height == H) {
        Dst = src.copy();
        return;
    }
    if (FilterType == FilterStretch)
        Dst = AsARGB32(src.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else if (FilterType == FilterFastLinear)
        _ResampleLinearEx(src, Dst);
    else
        _ResampleEx(src, Dst, FilterType);
}

void FMXResample(QImage& Bmp, int NewWidth, int NewHeight, uint8_t FilterType) {
    if (Bmp.width() <= 0 || Bmp.height() <= 0) return;
    if (Bmp.width() == NewWidth && Bmp.height() == NewHeight) return;
    QImage result;
    FMXResampleTo(Bmp, result, NewWidth, NewHeight, FilterType);
    if (!result.isNull()) Bmp = result;
}

}  // namespace quorin
