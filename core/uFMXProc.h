// Scaling of 32-bit bitmaps. Filter types 1..8 run a separable filter with
// integer weights (both passes on a worker pool, by bands of output rows);
// type 9 is a cheap linear method for the often rebuilt preview.
// Pixels stay non-premultiplied: every channel, alpha included, is filtered
// on its own, so a transparent pixel keeps its colour.
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace quorin {

// The filter types callers pass. 0 is a plain stretch; 10 and above are not
// supported and leave the destination sized but unfilled.
enum : uint8_t {
    FilterStretch = 0,
    FilterTriangle = 1,
    FilterHermite = 2,
    FilterBell = 3,
    FilterSpline = 4,
    FilterLanczos3 = 5,
    FilterMitchell = 6,
    FilterNearest = 7,
    FilterLinear = 8,
    FilterFastLinear = 9,
};

// The largest bitmap the resampler makes (2^28 pixels, 1 GiB); a larger request
// is refused rather than left to exhaust memory.
inline constexpr int64_t ResampleMaxPixels = int64_t(1) << 28;

double SinC(double u);
double TriangleFilter(double t);
double HermiteFilter(double t);
double BellFilter(double t);
double SplineFilter(double t);
double Lanczos3Filter(double t);
double MitchellFilter(double t);
double NearestFilter(double t);
double LinearFilter(double t);

struct TResampleFilter {
    double (*filter)(double t);
    double support;  // the kernel is 0 at and beyond this distance
};

// Indexed by filter type; entry 0 is unused.
inline constexpr TResampleFilter ResampleFilters[9] = {
    {nullptr, 0.0},        {TriangleFilter, 1.0}, {HermiteFilter, 1.0}, {BellFilter, 1.5},   {SplineFilter, 2.0},
    {Lanczos3Filter, 3.0}, {MitchellFilter, 2.0}, {NearestFilter, 1.0}, {LinearFilter, 1.0},
};

// One source pixel of an output pixel and its weight, the kernel value × 256
// (× ResampleFineWeightScale in a list where that rounds every weight to 0).
struct TContributor {
    int32_t pixel;
    int32_t weight;
};
using TContributorList = std::vector<TContributor>;
struct TCList {
    int32_t n = 0;
    const TContributor* p = nullptr;
};
// One list per output column (or row); all lists point into one storage.
struct TCListList {
    TCListList() = default;
    TCListList(TCListList&&) = default;
    TCListList& operator=(TCListList&&) = default;
    TCListList(const TCListList&) = delete;  // the lists would point into the original
    TCListList& operator=(const TCListList&) = delete;

    std::vector<TCList> lists;
    TContributorList storage;

    const TCList& operator[](size_t i) const { return lists[i]; }
    size_t size() const { return lists.size(); }
};

// The scale of the weights of a list whose weights at 256 all round to 0. It
// keeps the sums of weight x channel within 32 bits (the kernels' absolute
// areas stay below 1.5) and gives non-zero weights up to a few million
// source pixels per output.
inline constexpr double ResampleFineWeightScale = double(1 << 21);

// The contributors of every output column (or row) when DstSize pixels are
// made from SrcSize pixels with filter type 1..8. Throws std::bad_alloc when
// the lists do not fit in memory.
TCListList ResampleContributors(int SrcSize, int DstSize, uint8_t FilterType);

// Direct access to the 32-bit pixels of a bitmap ($AARRGGBB values).
struct TBitmapData {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;  // in pixels

    uint32_t* Line(int y) const { return bits + y * stride; }
};

// The pixels of an image of Format_ARGB32 (or another 32-bit format); the
// reading form does not detach the image.
TBitmapData BitmapData(QImage& Image);
TBitmapData BitmapDataForReading(const QImage& Image);

// A picture of Width x Height in Format, every byte 0 (transparent black),
// or null when there is no memory for it; one of some megabytes lies in large
// pages of its own (picture_memory.h). Its lines are as long as a QImage's own
// (padded to 4 bytes).
QImage NewPicture(int Width, int Height, QImage::Format Format = QImage::Format_ARGB32);

// The smallest rectangle that holds every pixel in which New's bytes differ
// from Old's: empty when they hold the same bytes, the whole of New when
// their sizes or formats differ or either is null. Large pictures are
// compared in bands on several threads.
QRect ChangedRect(const QImage& Old, const QImage& New);

// Gives Image the size as a fresh Format_ARGB32 bitmap, transparent with
// Clear, unless it has that size and format already; false, with Image
// untouched, when it would exceed ResampleMaxPixels or cannot be allocated.
bool ResampleEnsureSize(QImage& Image, int64_t Width, int64_t Height, bool Clear = true);
// Image as Format_ARGB32; the image itself when it is in that format.
QImage ResampleARGB32(const QImage& Image);

// The contributor lists laid out for the passes, and the ring of work rows
// between them (fmxproc_filtered.cpp, fmxproc_steps.h).
struct TResamplePlan;
class TWorkRows;

// What every worker reads. The two passes run together: a worker makes the
// work rows (source rows filtered horizontally to DstWidth) that its output
// rows need, when they first need them, and writes only its own band of Dst.
struct TResampleHorizSharedFields {
    int ThreadsCount = 1;
    int32_t DstWidth = 0;
    const TCListList* contrib = nullptr;  // per output column
    const TResamplePlan* plan = nullptr;
    const TCListList* rowContrib = nullptr;  // per output row
    const TResamplePlan* rowPlan = nullptr;
    TBitmapData Src;
    TBitmapData Dst;
};

class TResampleHorizThread {
public:
    // ring: this worker's own work rows.
    TResampleHorizThread(const TResampleHorizSharedFields& sharedFields, TWorkRows& ring, int startY, int rowCount,
                         int threadIndex);
    // Fills output rows startY .. startY + rowCount - 1 of Dst.
    void Execute();
    void Start();
    void WaitFor();

    const TResampleHorizSharedFields& sharedFields;
    const int startY;
    const int rowCount;
    const int threadIndex;

private:
    TWorkRows* ring;
    std::thread fThread;
};

class TIEThreadPool {
public:
    TIEThreadPool() = default;
    TIEThreadPool(const TIEThreadPool&) = delete;
    TIEThreadPool& operator=(const TIEThreadPool&) = delete;
    ~TIEThreadPool() { Join(); }

    // Takes the thread over and starts it.
    void Add(std::unique_ptr<TResampleHorizThread> thread);
    // Waits for every thread in the order they were added, then frees them.
    void Join();

private:
    std::vector<std::unique_ptr<TResampleHorizThread>> fThreads;
};

// Filtered resampling (types 1..8) of Src into Dst, which already has the
// destination size. A source of one pixel or none leaves Dst as it is.
// ThreadsCount workers share the output rows in bands while the caller waits;
// the result does not depend on their number.
void _ResampleEx(const QImage& Src, QImage& Dst, uint8_t FilterType, int ThreadsCount = 1);

// The fast linear method (type 9) of Src into Dst, which already has the destination size.
void _ResampleLinearEx(const QImage& Src, QImage& Dst);

// Sizes Dst (Format_ARGB32) and fills it from Src. Width -1 keeps the aspect
// ratio, 0 keeps the source width, other negative values count by their
// absolute value; the same for the height. Nothing happens for an empty
// source, when both sizes are negative or when the result would be larger
// than ResampleMaxPixels. Large filtered resamplings use one worker per core.
void FMXResampleTo(const QImage& Src, QImage& Dst, int NewWidth, int NewHeight, uint8_t FilterType);

// Resamples Bmp in place when it has pixels and the requested size differs.
void FMXResample(QImage& Bmp, int NewWidth, int NewHeight, uint8_t FilterType);

}  // namespace quorin
