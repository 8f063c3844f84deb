// The two passes of the filtered method (types 1..8). Every output pixel is
// the weighted sum of its contributors per channel, divided by the list's
// weight sum (truncating), clamped to 0..255. Integer sums do not depend on
// the order they are added in, so the SIMD passes below take two contributors
// per step and several pixels at once and still give the bytes of the plain
// one-contributor-at-a-time loop, which serves the lists they cannot take.
#include "uFMXProc.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "fmxproc_steps.h"

namespace quorin {

// One contributor list as the passes take it: the divisor, and the
// contributors in pairs whose two weights share a 32-bit word (low half
// first), so that one multiply-add gives two contributors of four channels.
struct TResamplePlanList {
    int32_t WeightSum = 256;
    // The pairs serve: weights fit 16 bits and the division fits a float (below).
    bool Paired = false;
    float Reciprocal = 0, Top = 0;
    int32_t FirstPair = 0, PairCount = 0;
};

struct TResamplePair {
    int32_t A, B;
    int32_t Weights;
};

struct TResamplePlan {
    const TCListList* Lists = nullptr;
    std::vector<TResamplePlanList> Plans;
    std::vector<TResamplePair> Pairs;
    // The most source pixels one list reaches across, first to last.
    int Span = 1;
};

namespace {

TResamplePlan PlanOf(const TCListList& Lists) {
    TResamplePlan plan;
    plan.Lists = &Lists;
    plan.Plans.resize(Lists.size());
    for (size_t i = 0; i < Lists.size(); ++i) {
        const TCList& list = Lists[i];
        TResamplePlanList& p = plan.Plans[i];
        int64_t sum = 0;
        bool small = true;
        int32_t lo = 0, hi = -1;
        for (int32_t k = 0; k < list.n; ++k) {
            sum += list.p[k].weight;
            small = small && list.p[k].weight >= -32768 && list.p[k].weight <= 32767;
            lo = k == 0 ? list.p[k].pixel : std::min(lo, list.p[k].pixel);
            hi = k == 0 ? list.p[k].pixel : std::max(hi, list.p[k].pixel);
        }
        plan.Span = std::max(plan.Span, hi - lo + 1);
        p.WeightSum = sum == 0 ? 256 : int32_t(sum);
        p.Paired = small && sum > 0 && sum <= MaxFloatDivisor && list.n > 0;
        if (!p.Paired) continue;
        p.Reciprocal = 1.0f / float(p.WeightSum);
        p.Top = DivisionTop(p.WeightSum);
        p.FirstPair = int32_t(plan.Pairs.size());
        p.PairCount = (list.n + 1) / 2;
        for (int32_t k = 0; k < list.n; k += 2) {
            const TContributor a = list.p[k];
            // An odd list ends with a pair whose second weight is 0.
            const TContributor b = k + 1 < list.n ? list.p[k + 1] : TContributor{a.pixel, 0};
            plan.Pairs.push_back({a.pixel, b.pixel, int32_t(uint32_t(uint16_t(a.weight)) | uint32_t(b.weight) << 16)});
        }
    }
    return plan;
}

// The exact one-contributor-at-a-time sum of one output pixel; Pixel(k) is
// the source pixel of contributor k.
template <typename F>
uint32_t PlainPixel(const TCList& List, int32_t WeightSum, F Pixel) {
    int32_t c[4] = {0, 0, 0, 0};
    for (int32_t k = 0; k < List.n; ++k) {
        const uint32_t p = Pixel(List.p[k].pixel);
        const int32_t w = List.p[k].weight;
        c[0] += w * int32_t(p & 0xFF);
        c[1] += w * int32_t((p >> 8) & 0xFF);
        c[2] += w * int32_t((p >> 16) & 0xFF);
        c[3] += w * int32_t(p >> 24);
    }
    uint32_t pixel = 0;
    for (int k = 0; k < 4; ++k) pixel |= uint32_t(std::clamp(c[k] / WeightSum, 0, 255)) << (8 * k);
    return pixel;
}

// Source row In into work row Out, and when given In1 into Out1 alongside:
// two rows share the pairs' loads and weights.
void HorizontalRows(const TResamplePlan& Plan, int Width, const uint32_t* In, uint32_t* Out,
                    const uint32_t* In1 = nullptr, uint32_t* Out1 = nullptr) {
    for (int x = 0; x < Width; ++x) {
        const TResamplePlanList& p = Plan.Plans[size_t(x)];
#if defined(__SSE2__)
        if (p.Paired) {
            const TResamplePair* pair = Plan.Pairs.data() + p.FirstPair;
            const __m128 r = _mm_set1_ps(p.Reciprocal), top = _mm_set1_ps(p.Top);
            __m128i s0 = _mm_setzero_si128(), s1 = _mm_setzero_si128();
            if (In1) {
                for (int32_t k = 0; k < p.PairCount; ++k) {
                    const __m128i w = _mm_set1_epi32(pair[k].Weights);
                    s0 = PairStep(s0, In[pair[k].A], In[pair[k].B], w);
                    s1 = PairStep(s1, In1[pair[k].A], In1[pair[k].B], w);
                }
                Out1[x] = Packed(Divided(s1, r, top));
            } else {
                for (int32_t k = 0; k < p.PairCount; ++k)
                    s0 = PairStep(s0, In[pair[k].A], In[pair[k].B], _mm_set1_epi32(pair[k].Weights));
            }
            Out[x] = Packed(Divided(s0, r, top));
            continue;
        }
#endif
        const TCList& list = (*Plan.Lists)[size_t(x)];
        Out[x] = PlainPixel(list, p.WeightSum, [In](int32_t k) { return In[k]; });
        if (In1) Out1[x] = PlainPixel(list, p.WeightSum, [In1](int32_t k) { return In1[k]; });
    }
}

// Output row Out from the work rows its list names, read through Row.
template <typename R>
void VerticalRow(const TResamplePlan& Plan, int Y, uint32_t* Out, int Width, R Row) {
    const TResamplePlanList& p = Plan.Plans[size_t(Y)];
    int x = 0;
#if defined(__SSE2__)
    if (p.Paired) {
        const TResamplePair* pairs = Plan.Pairs.data() + p.FirstPair;
        const __m128 r = _mm_set1_ps(p.Reciprocal), top = _mm_set1_ps(p.Top);
        const __m128i zero = _mm_setzero_si128();
        // Eight pixels at a time: the two rows of a pair are interleaved byte
        // by byte, so one multiply-add covers one pixel of both.
        for (; x + 8 <= Width; x += 8) {
            __m128i s[8];
            for (__m128i& v : s) v = zero;
            for (int32_t k = 0; k < p.PairCount; ++k) {
                const __m128i w = _mm_set1_epi32(pairs[k].Weights);
                const uint32_t* a = Row(pairs[k].A) + x;
                const uint32_t* b = Row(pairs[k].B) + x;
                for (int h = 0; h < 2; ++h) {
                    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 4 * h));
                    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 4 * h));
                    const __m128i lo = _mm_unpacklo_epi8(va, vb), hi = _mm_unpackhi_epi8(va, vb);
                    s[4 * h] = _mm_add_epi32(s[4 * h], _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), w));
                    s[4 * h + 1] = _mm_add_epi32(s[4 * h + 1], _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), w));
                    s[4 * h + 2] = _mm_add_epi32(s[4 * h + 2], _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), w));
                    s[4 * h + 3] = _mm_add_epi32(s[4 * h + 3], _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), w));
                }
            }
            for (int h = 0; h < 2; ++h)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + x + 4 * h),
                                 Packed4(Divided(s[4 * h], r, top), Divided(s[4 * h + 1], r, top),
                                         Divided(s[4 * h + 2], r, top), Divided(s[4 * h + 3], r, top)));
        }
        for (; x < Width; ++x) {
            __m128i s = zero;
            for (int32_t k = 0; k < p.PairCount; ++k)
                s = PairStep(s, Row(pairs[k].A)[x], Row(pairs[k].B)[x], _mm_set1_epi32(pairs[k].Weights));
            Out[x] = Packed(Divided(s, r, top));
        }
    }
#endif
    const TCList& list = (*Plan.Lists)[size_t(Y)];
    for (; x < Width; ++x) Out[x] = PlainPixel(list, p.WeightSum, [&Row, x](int32_t k) { return Row(k)[x]; });
}

// Both passes for output rows Y0 .. Y1 - 1, with the work rows in Ring.
void BandRows(const TResampleHorizSharedFields& S, TWorkRows& Ring, int Y0, int Y1) {
    const int height = S.Src.height;
    const auto row = [&Ring, height](int32_t k) { return Ring.Line(std::clamp(k, 0, height - 1)); };
    std::vector<int> missing;
    for (int y = Y0; y < Y1; ++y) {
        // The work rows this output row needs and the ring lacks, each once.
        missing.clear();
        const TCList& list = (*S.rowContrib)[size_t(y)];
        for (int32_t k = 0; k < list.n; ++k) {
            const int r = std::clamp(list.p[k].pixel, 0, height - 1);
            if (Ring.Has(r)) continue;
            Ring.Take(r);
            missing.push_back(r);
        }
        size_t m = 0;
        for (; m + 1 < missing.size(); m += 2)
            HorizontalRows(*S.plan, S.DstWidth, S.Src.Line(missing[m]), Ring.Line(missing[m]),
                           S.Src.Line(missing[m + 1]), Ring.Line(missing[m + 1]));
        if (m < missing.size()) HorizontalRows(*S.plan, S.DstWidth, S.Src.Line(missing[m]), Ring.Line(missing[m]));
        VerticalRow(*S.rowPlan, y, S.Dst.Line(y), S.DstWidth, row);
    }
}

}  // namespace

TResampleHorizThread::TResampleHorizThread(const TResampleHorizSharedFields& sharedFields, TWorkRows& ring, int startY,
                                           int rowCount, int threadIndex)
    : sharedFields(sharedFields), startY(startY), rowCount(rowCount), threadIndex(threadIndex), ring(&ring) {}

void TResampleHorizThread::Execute() { BandRows(sharedFields, *ring, startY, startY + rowCount); }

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
    const QImage src = ResampleARGB32(Src);
    const int W = src.width(), H = src.height();
    const int DW = Dst.width(), DH = Dst.height();
    if (W < 1 || H < 1 || (W == 1 && H == 1) || DW < 1 || DH < 1) return;
    if (Dst.format() != QImage::Format_ARGB32) Dst = Dst.convertToFormat(QImage::Format_ARGB32);
    if (Dst.isNull()) return;

    // Absurd sizes can make the contributor lists or the rings too big for
    // memory; the destination then keeps what it had.
    try {
        const TCListList columns = ResampleContributors(W, DW, FilterType);
        const TCListList rows = ResampleContributors(H, DH, FilterType);
        const TResamplePlan columnPlan = PlanOf(columns), rowPlan = PlanOf(rows);
        TResampleHorizSharedFields shared;
        shared.DstWidth = DW;
        shared.contrib = &columns;
        shared.plan = &columnPlan;
        shared.rowContrib = &rows;
        shared.rowPlan = &rowPlan;
        shared.Src = BitmapDataForReading(src);
        shared.Dst = BitmapData(Dst);
        // Each worker keeps a ring of work rows; all rings together take no
        // more than the whole work picture would, or one ring.
        const int ringRows = std::min(rowPlan.Span, H);
        const int64_t byMemory = std::max<int64_t>(1, int64_t(H) / ringRows);
        shared.ThreadsCount = int(std::clamp<int64_t>(ThreadsCount, 1, std::min<int64_t>(DH, byMemory)));
        std::vector<TWorkRows> rings;
        rings.reserve(size_t(shared.ThreadsCount));
        for (int t = 0; t < shared.ThreadsCount; ++t) rings.emplace_back(DW, ringRows);

        TIEThreadPool pool;
        const int band = DH / shared.ThreadsCount;
        for (int t = 0; t < shared.ThreadsCount; ++t) {
            const int rowCount = t == shared.ThreadsCount - 1 ? DH - t * band : band;
            pool.Add(std::make_unique<TResampleHorizThread>(shared, rings[size_t(t)], t * band, rowCount, t));
        }
        pool.Join();
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace quorin
