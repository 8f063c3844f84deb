#include "uFMXProc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <numbers>

#include "picture_memory.h"
#include "rounding.h"
#include "work_bands.h"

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

// Workers pay off only on pictures of some size; the program's own calls
// (texture and background loading) use one per core.
int ResampleThreads(int64_t Pixels) {
    if (Pixels < (int64_t(1) << 18)) return 1;
    return std::clamp(UsableCores(), 1, 8);
}

}  // namespace

TBitmapData BitmapData(QImage& Image) {
    return {reinterpret_cast<uint32_t*>(Image.bits()), Image.width(), Image.height(),
            Image.bytesPerLine() / qsizetype(sizeof(uint32_t))};
}

TBitmapData BitmapDataForReading(const QImage& Image) {
    return {const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(Image.constBits())), Image.width(), Image.height(),
            Image.bytesPerLine() / qsizetype(sizeof(uint32_t))};
}

QImage NewPicture(int Width, int Height, QImage::Format Format) {
    if (Width <= 0 || Height <= 0 || Format == QImage::Format_Invalid) return QImage(Width, Height, Format);
    const size_t bits = size_t(QImage::toPixelFormat(Format).bitsPerPixel());
    const size_t bytesPerLine = (size_t(Width) * bits + 31) / 32 * 4;
    const size_t bytes = bytesPerLine * size_t(Height);
    if (bits > 0 && bytes >= LargePageBytes && bytes / bytesPerLine == size_t(Height)) {
        const size_t rounded = (bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
        if (TPictureMemory* m = MapPictureMemory(rounded)) {
            QImage image(static_cast<uchar*>(m->Start), Width, Height, qsizetype(bytesPerLine), Format,
                         UnmapPictureMemory, m);
            if (!image.isNull()) return image;
            UnmapPictureMemory(m);
        }
    }
    QImage image(Width, Height, Format);
    // The padding at the lines' ends too, which QImage::fill leaves alone.
    if (!image.isNull()) std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
    return image;
}

namespace {

// The changed rectangle of rows First .. Last - 1 (see ChangedRect).
QRect ChangedRows(const QImage& Old, const QImage& New, int First, int Last) {
    const int depth = New.depth();
    const size_t used = (size_t(New.width()) * size_t(depth) + 7) / 8;  // the line's bytes without padding
    size_t left = used, right = 0;                                      // bytes, right one past the last
    int top = -1, bottom = -1;
    for (int y = First; y < Last; ++y) {
        const uchar* a = Old.constScanLine(y);
        const uchar* b = New.constScanLine(y);
        if (std::memcmp(a, b, used) == 0) continue;
        if (top < 0) top = y;
        bottom = y;
        size_t l = 0;
        while (l < left && a[l] == b[l]) ++l;
        left = std::min(left, l);
        size_t r = used;
        while (r > right && a[r - 1] == b[r - 1]) --r;
        right = std::max(right, r);
    }
    if (top < 0) return QRect();
    const int x0 = int(left * 8 / size_t(depth));
    const int x1 = std::min(New.width(), int((right * 8 + size_t(depth) - 1) / size_t(depth)));
    return QRect(QPoint(x0, top), QPoint(x1 - 1, bottom));
}

}  // namespace

QRect ChangedRect(const QImage& Old, const QImage& New) {
    if (Old.isNull() || New.isNull() || Old.size() != New.size() || Old.format() != New.format() || New.depth() <= 0)
        return New.rect();
    if (Old.constBits() == New.constBits()) return QRect();
    // Bands of at least 256 rows: a small picture is not worth a thread.
    const int bands = std::clamp(New.height() / 256, 1, UsableCores());
    std::vector<QRect> parts(static_cast<size_t>(bands));
    RunBands(bands, [&](int k) {
        parts[size_t(k)] =
            ChangedRows(Old, New, int(int64_t(New.height()) * k / bands), int(int64_t(New.height()) * (k + 1) / bands));
    });
    QRect changed;
    for (const QRect& r : parts) changed |= r;
    return changed;
}

bool ResampleEnsureSize(QImage& Image, int64_t Width, int64_t Height, bool Clear) {
    if (Width * Height > ResampleMaxPixels) return false;
    if (Image.width() == Width && Image.height() == Height && Image.format() == QImage::Format_ARGB32) return true;
    QImage sized = NewPicture(int(Width), int(Height), QImage::Format_ARGB32);
    if (sized.isNull()) return false;
    if (Clear) sized.fill(Qt::transparent);
    Image = sized;
    return true;
}

QImage ResampleARGB32(const QImage& Image) {
    return Image.format() == QImage::Format_ARGB32 ? Image : Image.convertToFormat(QImage::Format_ARGB32);
}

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

void FMXResampleTo(const QImage& Src, QImage& Dst, int NewWidth, int NewHeight, uint8_t FilterType) {
    const int W = Src.width(), H = Src.height();
    if (W <= 0 || H <= 0 || (NewWidth < 0 && NewHeight < 0)) return;
    // Dst may be Src itself; this shallow copy keeps the source alive while Dst is resized.
    const QImage src = ResampleARGB32(Src);
    const int64_t width = RequestedSide(NewWidth, NewHeight, W, H);
    const int64_t height = RequestedSide(NewHeight, NewWidth, H, W);
    if (!ResampleEnsureSize(Dst, width, height)) return;
    if (width == W && height == H) {
        Dst = src.copy();
        return;
    }
    if (FilterType == FilterStretch)
        Dst = ResampleARGB32(src.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else if (FilterType == FilterFastLinear)
        _ResampleLinearEx(src, Dst);
    else
        _ResampleEx(src, Dst, FilterType, ResampleThreads(int64_t(width) * H));
}

void FMXResample(QImage& Bmp, int NewWidth, int NewHeight, uint8_t FilterType) {
    if (Bmp.width() <= 0 || Bmp.height() <= 0) return;
    if (Bmp.width() == NewWidth && Bmp.height() == NewHeight) return;
    QImage result;
    FMXResampleTo(Bmp, result, NewWidth, NewHeight, FilterType);
    if (!result.isNull()) Bmp = result;
}

}  // namespace quorin
