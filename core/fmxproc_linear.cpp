// The fast linear method (type 9) for the often rebuilt preview: plain
// averages when shrinking, 17-bit fixed-point interpolation when enlarging,
// from tables of source positions per output column and row. The SIMD loops
// compute the same integers as the plain per-channel loops, which serve
// where they do not apply.
#include "uFMXProc.h"

#include <algorithm>
#include <new>
#include <vector>

#include "fmxproc_steps.h"
#include "rounding.h"
#include "work_bands.h"

namespace quorin {

namespace {

constexpr int FracBits = 17;

// Where one output column (or row) takes its pixels from.
struct TSpan {
    int first, last;  // source range averaged when shrinking
    int second;       // neighbour interpolated towards when enlarging
    int32_t frac;     // 17-bit fraction between first and second
    // The average's divisor (last - first + 1) for the float division, 0 when it is too large for it.
    float reciprocal, top;
    // The fraction's high 8 and low 9 bits, each as the 16-bit pair (f, -f).
    int32_t high, low;
};

std::vector<TSpan> Spans(int Size, int DstSize, double Scale, double Slack) {
    std::vector<TSpan> table(static_cast<size_t>(DstSize));
    for (int x = 0; x < DstSize; ++x) {
        const double pos = x / Scale;
        TSpan& s = table[size_t(x)];
        s.first = std::min(int(Trunc(pos)), Size - 1);
        s.frac = int32_t(Trunc((pos - Trunc(pos)) * (1 << FracBits)));
        s.last = std::clamp(int(Trunc(std::min(x + 1, DstSize - 1) / Scale + Slack)), s.first, Size - 1);
        s.second = std::min(s.first + 1, Size - 1);
        const int count = s.last - s.first + 1;
        s.reciprocal = count <= MaxFloatDivisor ? 1.0f / float(count) : 0.0f;
        s.top = DivisionTop(count);
        const auto pair = [](int32_t f) { return int32_t(uint32_t(uint16_t(f)) | uint32_t(uint16_t(-f)) << 16); };
        s.high = pair(s.frac >> 9);
        s.low = pair(s.frac & 511);
    }
    return table;
}

// Plain mean of the pixels At(First) .. At(Last).
template <typename F>
uint32_t Average(F At, int First, int Last) {
    int32_t sum[4] = {0, 0, 0, 0};
    for (int j = First; j <= Last; ++j) {
        const uint32_t p = At(j);
        for (int k = 0; k < 4; ++k) sum[k] += int32_t((p >> (8 * k)) & 0xFF);
    }
    const int32_t count = Last - First + 1;
    uint32_t pixel = 0;
    for (int k = 0; k < 4; ++k) pixel |= uint32_t(sum[k] / count) << (8 * k);
    return pixel;
}

// c0 + floor((c1 - c0) · frac / 2^17); the arithmetic shift floors negative steps.
uint32_t Interpolate(uint32_t P0, uint32_t P1, int32_t Frac) {
    uint32_t pixel = 0;
    for (int k = 0; k < 4; ++k) {
        const int32_t c0 = int32_t((P0 >> (8 * k)) & 0xFF), c1 = int32_t((P1 >> (8 * k)) & 0xFF);
        pixel |= uint32_t(c0 + ((c1 - c0) * Frac >> FracBits)) << (8 * k);
    }
    return pixel;
}

#if defined(__SSE2__)

// c0 + floor((c1 - c0) · frac / 2^17) per channel from the 16-bit pairs
// (c1, c0) of one pixel: (c1 - c0) · frac is put together from its products
// with the fraction's high and low bits, which a multiply-add gives exactly.
inline __m128i Lerped(__m128i Pairs, __m128i C0, __m128i High, __m128i Low) {
    const __m128i step = _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(Pairs, High), 9), _mm_madd_epi16(Pairs, Low));
    return _mm_add_epi32(C0, _mm_srai_epi32(step, FracBits));
}

void AverageRow(const uint32_t* In, uint32_t* Out, const std::vector<TSpan>& Columns) {
    for (size_t x = 0; x < Columns.size(); ++x) {
        const TSpan& s = Columns[x];
        if (s.reciprocal == 0) {
            Out[x] = Average([In](int j) { return In[j]; }, s.first, s.last);
            continue;
        }
        __m128i sum = _mm_setzero_si128();
        for (int j = s.first; j <= s.last; ++j) sum = _mm_add_epi32(sum, Widened(In[j]));
        Out[x] = Packed(Divided(sum, _mm_set1_ps(s.reciprocal), _mm_set1_ps(s.top)));
    }
}

void InterpolateRow(const uint32_t* In, uint32_t* Out, const std::vector<TSpan>& Columns) {
    const __m128i zero = _mm_setzero_si128();
    for (size_t x = 0; x < Columns.size(); ++x) {
        const TSpan& s = Columns[x];
        const uint32_t p0 = In[s.first];
        const __m128i pairs = _mm_unpacklo_epi8(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(In[s.second])), _mm_cvtsi32_si128(int(p0))), zero);
        Out[x] = Packed(Lerped(pairs, Widened(p0), _mm_set1_epi32(s.high), _mm_set1_epi32(s.low)));
    }
}

// Output row Out as the mean of the work rows of Span, four pixels at a time;
// answers how many pixels it made.
int AverageRows(const TWorkRows& Work, const TSpan& Span, uint32_t* Out, int Width) {
    if (Span.reciprocal == 0) return 0;
    const __m128i zero = _mm_setzero_si128();
    const __m128 r = _mm_set1_ps(Span.reciprocal), top = _mm_set1_ps(Span.top);
    int x = 0;
    for (; x + 4 <= Width; x += 4) {
        __m128i s[4] = {zero, zero, zero, zero};
        for (int j = Span.first; j <= Span.last; ++j) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Work.Line(j) + x));
            const __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
            s[0] = _mm_add_epi32(s[0], _mm_unpacklo_epi16(lo, zero));
            s[1] = _mm_add_epi32(s[1], _mm_unpackhi_epi16(lo, zero));
            s[2] = _mm_add_epi32(s[2], _mm_unpacklo_epi16(hi, zero));
            s[3] = _mm_add_epi32(s[3], _mm_unpackhi_epi16(hi, zero));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + x), Packed4(Divided(s[0], r, top), Divided(s[1], r, top),
                                                                      Divided(s[2], r, top), Divided(s[3], r, top)));
    }
    return x;
}

// Output row Out between the work rows of Span, four pixels at a time;
// answers how many pixels it made.
int InterpolateRows(const TWorkRows& Work, const TSpan& Span, uint32_t* Out, int Width) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_set1_epi32(Span.high), low = _mm_set1_epi32(Span.low);
    const uint32_t *r0 = Work.Line(Span.first), *r1 = Work.Line(Span.second);
    int x = 0;
    for (; x + 4 <= Width; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + x));
        const __m128i lo = _mm_unpacklo_epi8(b, a), hi = _mm_unpackhi_epi8(b, a);
        const __m128i a16lo = _mm_unpacklo_epi8(a, zero), a16hi = _mm_unpackhi_epi8(a, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + x),
                         Packed4(Lerped(_mm_unpacklo_epi8(lo, zero), _mm_unpacklo_epi16(a16lo, zero), high, low),
                                 Lerped(_mm_unpackhi_epi8(lo, zero), _mm_unpackhi_epi16(a16lo, zero), high, low),
                                 Lerped(_mm_unpacklo_epi8(hi, zero), _mm_unpacklo_epi16(a16hi, zero), high, low),
                                 Lerped(_mm_unpackhi_epi8(hi, zero), _mm_unpackhi_epi16(a16hi, zero), high, low)));
    }
    return x;
}

#else

void AverageRow(const uint32_t* In, uint32_t* Out, const std::vector<TSpan>& Columns) {
    for (size_t x = 0; x < Columns.size(); ++x)
        Out[x] = Average([In](int j) { return In[j]; }, Columns[x].first, Columns[x].last);
}

void InterpolateRow(const uint32_t* In, uint32_t* Out, const std::vector<TSpan>& Columns) {
    for (size_t x = 0; x < Columns.size(); ++x)
        Out[x] = Interpolate(In[Columns[x].first], In[Columns[x].second], Columns[x].frac);
}

int AverageRows(const TWorkRows&, const TSpan&, uint32_t*, int) { return 0; }
int InterpolateRows(const TWorkRows&, const TSpan&, uint32_t*, int) { return 0; }

#endif

}  // namespace

void _ResampleLinearEx(const QImage& Src, QImage& Dst) {
    const QImage src = ResampleARGB32(Src);
    const int W = src.width(), H = src.height();
    const int DW = Dst.width(), DH = Dst.height();
    if (W < 1 || H < 1 || DW < 1 || DH < 1) return;
    const double sx = double(DW) / W, sy = double(DH) / H;
    if (sx == 1.0 && sy == 1.0) {
        Dst = src.copy();
        return;
    }
    if (Dst.format() != QImage::Format_ARGB32) Dst = Dst.convertToFormat(QImage::Format_ARGB32);
    if (Dst.isNull()) return;

    const std::vector<TSpan> columns = Spans(W, DW, sx, 1E-10);
    const std::vector<TSpan> rows = Spans(H, DH, sy, 0.0);
    int ringRows = 2;
    if (sy <= 1.0)
        for (const TSpan& s : rows) ringRows = std::max(ringRows, s.last - s.first + 1);
    const TBitmapData in = BitmapDataForReading(src), out = BitmapData(Dst);
    // Bands of output rows on several threads. Each band makes the work rows
    // it needs in a ring of its own: an output row depends only on its
    // source rows, so the bands give the pixels one pass gives.
    const int bands = std::clamp(UsableCores(), 1, std::max(1, std::min(DH / 64, 8)));
    RunBands(bands, [&](int k) {
        try {
            // The horizontal pass makes each work row when an output row first needs it.
            TWorkRows work(DW, std::min(ringRows, H));
            const auto row = [&](int r) -> const uint32_t* {
                if (!work.Has(r)) {
                    if (sx <= 1.0)
                        AverageRow(in.Line(r), work.Take(r), columns);
                    else
                        InterpolateRow(in.Line(r), work.Take(r), columns);
                }
                return work.Line(r);
            };
            for (int y = DH * k / bands; y < DH * (k + 1) / bands; ++y) {
                const TSpan& s = rows[size_t(y)];
                for (int r = s.first; r <= (sy <= 1.0 ? s.last : s.second); ++r) row(r);
                uint32_t* line = out.Line(y);
                int x = sy <= 1.0 ? AverageRows(work, s, line, DW) : InterpolateRows(work, s, line, DW);
                for (; x < DW; ++x)
                    line[x] = sy <= 1.0 ? Average([&work, x](int j) { return work.Line(j)[x]; }, s.first, s.last)
                                        : Interpolate(work.Line(s.first)[x], work.Line(s.second)[x], s.frac);
            }
        } catch (const std::bad_alloc&) {
        }
    });
}

}  // namespace quorin
