#include "png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "file_bytes.h"
#include "work_bands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorin {

namespace {

// Rows per band at least: smaller bands cost more in flushes than they gain.
constexpr int MinBandRows = 64;
constexpr int MaxBands = 8;
// zlib's level for rows that filter to small values (gradients, flat patches,
// drawn lines): they deflate to a fraction of their size, and the searching
// of the default level pays off. Rows whose filtered bytes average more than
// NoisyMean from zero (noise, photographs) gain little from it and would take
// several times as long: they get the faster NoisyLevel. The level is chosen
// anew for every GroupRows rows, from the first row of the group.
constexpr int SmoothLevel = 6;
constexpr int NoisyLevel = 3;
constexpr uint64_t NoisyMean = 4;
constexpr int GroupRows = 16;
// IDAT chunks of at most this many bytes, as most writers keep them.
constexpr size_t ChunkBytes = size_t(1) << 20;

void PutBE32(std::vector<uint8_t>& Out, uint32_t V) {
    for (const int shift : {24, 16, 8, 0}) Out.push_back(uint8_t(V >> shift));
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& Out, const char (&Type)[5], const uint8_t* Data, size_t Size) {
    PutBE32(Out, uint32_t(Size));
    const size_t typeAt = Out.size();
    Out.insert(Out.end(), Type, Type + 4);
    Out.insert(Out.end(), Data, Data + Size);
    PutBE32(Out, uint32_t(crc32(0, Out.data() + typeAt, uInt(Size + 4))));
}

// One band's raw deflate stream and the checksum of the bytes it holds.
struct TBand {
    int Y0 = 0, Y1 = 0;
    std::vector<uint8_t> Stream;
    uLong Adler = 0;
    uLong Length = 0;
    bool Ok = false;
};

// The bytes of row Y in red, green, blue, alpha order.
void RowBytes(const QImage& Image, int Y, uint8_t* Out) {
    const auto* line = reinterpret_cast<const uint32_t*>(Image.constScanLine(Y));
    for (int x = 0, w = Image.width(); x < w; ++x) {
        const uint32_t p = line[x];
        Out[0] = uint8_t(p >> 16), Out[1] = uint8_t(p >> 8), Out[2] = uint8_t(p), Out[3] = uint8_t(p >> 24);
        Out += 4;
    }
}

// The PNG filter types, in the order a tie between them is decided.
enum TFilter : uint8_t { FilterNone, FilterSub, FilterUp, FilterAverage, FilterPaeth, FilterCount };

constexpr int PixelBytes = 4;

// Bytes From .. To - 1 of row Cur (Above: the row above it, zeros above the
// first) filtered with filter F into Out; returns the sum of the filtered
// bytes taken as signed values.
uint32_t FilterBytes(TFilter F, const uint8_t* Cur, const uint8_t* Above, size_t From, size_t To, uint8_t* Out) {
    uint32_t sum = 0;
    for (size_t k = From; k < To; ++k) {
        const int a = k >= PixelBytes ? Cur[k - PixelBytes] : 0, b = Above[k];
        const int c = k >= PixelBytes ? Above[k - PixelBytes] : 0;
        int predicted = 0;
        switch (F) {
            case FilterSub:
                predicted = a;
                break;
            case FilterUp:
                predicted = b;
                break;
            case FilterAverage:
                predicted = (a + b) >> 1;
                break;
            case FilterPaeth: {
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default:
                break;
        }
        Out[k] = uint8_t(Cur[k] - predicted);
        sum += uint32_t(std::abs(int(int8_t(Out[k]))));
    }
    return sum;
}

#if defined(__SSE2__)
// Sixteen bytes at K (at least PixelBytes) of FilterBytes at once.
inline __m128i Predicted(TFilter F, const uint8_t* Cur, const uint8_t* Above, size_t K) {
    const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    const __m128i a = load(Cur + K - PixelBytes), b = load(Above + K);
    switch (F) {
        case FilterSub:
            return a;
        case FilterUp:
            return b;
        case FilterAverage:
            // The rounded-up mean less the bit it rounded up.
            return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
        case FilterPaeth: {
            const __m128i c = load(Above + K - PixelBytes), zero = _mm_setzero_si128();
            const auto half = [&](__m128i (*unpack)(__m128i, __m128i)) {
                const __m128i a16 = unpack(a, zero), b16 = unpack(b, zero), c16 = unpack(c, zero);
                const auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
                const __m128i bc = _mm_sub_epi16(b16, c16), ac = _mm_sub_epi16(a16, c16);
                const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(bc, ac));
                // a where pa <= pb and pa <= pc, else b where pb <= pc, else c.
                const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
                const __m128i cOverB = _mm_cmpgt_epi16(pb, pc);
                const __m128i bOrC = _mm_or_si128(_mm_andnot_si128(cOverB, b16), _mm_and_si128(cOverB, c16));
                return _mm_or_si128(_mm_andnot_si128(notA, a16), _mm_and_si128(notA, bOrC));
            };
            return _mm_packus_epi16(half(_mm_unpacklo_epi8), half(_mm_unpackhi_epi8));
        }
        default:
            return _mm_setzero_si128();
    }
}
#endif

// Row Cur (N bytes) filtered with filter F into Out, and the sum of the
// filtered bytes taken as signed values, whose smallest picks the filter of a
// row: bytes near zero repeat most and deflate best.
uint32_t FilterRow(TFilter F, const uint8_t* Cur, const uint8_t* Above, size_t N, uint8_t* Out) {
    uint32_t sum = FilterBytes(F, Cur, Above, 0, std::min<size_t>(PixelBytes, N), Out);
    size_t k = PixelBytes;
#if defined(__SSE2__)
    __m128i sums = _mm_setzero_si128();
    for (; k + 16 <= N; k += 16) {
        const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cur + k));
        const __m128i out = _mm_sub_epi8(cur, Predicted(F, Cur, Above, k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + k), out);
        // |v| of a signed byte v is the smaller of v and -v taken unsigned.
        sums = _mm_add_epi64(
            sums, _mm_sad_epu8(_mm_min_epu8(out, _mm_sub_epi8(_mm_setzero_si128(), out)), _mm_setzero_si128()));
    }
    sum += uint32_t(_mm_cvtsi128_si32(sums)) + uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
#endif
    if (k < N) sum += FilterBytes(F, Cur, Above, k, N, Out);
    return sum;
}

// Rows Y0 .. Y1 - 1, each as its filter byte and its bytes filtered with the
// filter whose result has the smallest sum (see FilterRow), the row above the
// band taken from the picture; Last ends the stream, any other band flushes to
// a byte boundary so that the next band's stream can follow.
void DeflateBand(const QImage& Image, TBand& Band, bool Last) {
    const size_t n = size_t(Image.width()) * PixelBytes;
    const size_t rowBytes = n + 1;
    std::vector<uint8_t> above(n, 0), cur(n);
    std::vector<uint8_t> candidate[FilterCount];
    for (auto& c : candidate) c.resize(rowBytes);
    z_stream z{};
    int level = SmoothLevel;
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) return;
    Band.Adler = adler32(0, nullptr, 0);
    Band.Stream.resize(std::max<size_t>(deflateBound(&z, uLong(rowBytes) * uLong(Band.Y1 - Band.Y0)) / 8, 1 << 16));
    size_t out = 0;
    bool ok = true;
    const auto run = [&](int Flush) {
        do {
            if (out == Band.Stream.size()) Band.Stream.resize(Band.Stream.size() * 2);
            z.next_out = Band.Stream.data() + out;
            z.avail_out = uInt(Band.Stream.size() - out);
            const int r = deflate(&z, Flush);
            out = Band.Stream.size() - z.avail_out;
            if (r == Z_STREAM_ERROR) ok = false;
        } while (ok && (z.avail_in > 0 || z.avail_out == 0));
    };
    if (Band.Y0 > 0) RowBytes(Image, Band.Y0 - 1, above.data());
    for (int y = Band.Y0; y < Band.Y1 && ok; ++y) {
        RowBytes(Image, y, cur.data());
        int best = FilterNone;
        uint32_t bestSum = UINT32_MAX;
        for (int f = FilterNone; f < FilterCount; ++f) {
            candidate[f][0] = uint8_t(f);
            const uint32_t sum = FilterRow(TFilter(f), cur.data(), above.data(), n, candidate[f].data() + 1);
            if (sum < bestSum) best = f, bestSum = sum;
        }
        const std::vector<uint8_t>& row = candidate[best];
        if ((y - Band.Y0) % GroupRows == 0) {
            const int want = bestSum > NoisyMean * n ? NoisyLevel : SmoothLevel;
            if (want != level) {
                // The change ends a deflate block, which needs room.
                if (Band.Stream.size() - out < (1u << 16)) Band.Stream.resize(Band.Stream.size() * 2 + (1u << 16));
                z.next_out = Band.Stream.data() + out;
                z.avail_out = uInt(Band.Stream.size() - out);
                if (deflateParams(&z, want, Z_DEFAULT_STRATEGY) != Z_OK) ok = false;
                out = Band.Stream.size() - z.avail_out;
                level = want;
            }
        }
        above.swap(cur);
        Band.Adler = adler32(Band.Adler, row.data(), uInt(rowBytes));
        Band.Length += uLong(rowBytes);
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = uInt(rowBytes);
        run(Z_NO_FLUSH);
    }
    if (ok) run(Last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    Band.Stream.resize(out);
    Band.Ok = ok;
}

}  // namespace

TIOResult PNGEncodeFast(const QString& FileName, const QImage& Picture, QByteArray& Bytes, int Bands,
                        bool WithResolution) {
    Bytes.clear();
    if (Picture.isNull())
        return TIOResult::Failed(QStringLiteral("Cannot write an empty picture to %1.").arg(FileName));
    const QImage image =
        Picture.format() == QImage::Format_ARGB32 ? Picture : Picture.convertToFormat(QImage::Format_ARGB32);
    const int h = image.height();

    const int count =
        Bands > 0 ? std::min(Bands, h) : std::clamp(std::min(UsableCores(), h / MinBandRows), 1, MaxBands);
    std::vector<TBand> bands(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        bands[size_t(k)].Y0 = int(int64_t(h) * k / count);
        bands[size_t(k)].Y1 = int(int64_t(h) * (k + 1) / count);
    }
    RunBands(count, [&](int k) { DeflateBand(image, bands[size_t(k)], k == count - 1); });
    if (!std::all_of(bands.begin(), bands.end(), [](const TBand& b) { return b.Ok; }))
        return TIOResult::Failed(QStringLiteral("Cannot compress the picture for %1.").arg(FileName));

    // The zlib stream: header (deflate, 32 KiB window, default level), the
    // bands' streams, the checksum of all the bytes.
    std::vector<uint8_t> zlib = {0x78, 0x9C};
    uLong adler = adler32(0, nullptr, 0);
    for (const TBand& b : bands) {
        zlib.insert(zlib.end(), b.Stream.begin(), b.Stream.end());
        adler = adler32_combine(adler, b.Adler, z_off_t(b.Length));
    }
    PutBE32(zlib, uint32_t(adler));

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBE32(header, uint32_t(image.width()));
    PutBE32(header, uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA, deflate, filters, no interlace
    PutChunk(file, "IHDR", header.data(), header.size());
    if (WithResolution && (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0)) {
        std::vector<uint8_t> phys;
        PutBE32(phys, uint32_t(std::max(image.dotsPerMeterX(), 0)));
        PutBE32(phys, uint32_t(std::max(image.dotsPerMeterY(), 0)));
        phys.push_back(1);  // the unit is the metre
        PutChunk(file, "pHYs", phys.data(), phys.size());
    }
    for (size_t at = 0; at < zlib.size(); at += ChunkBytes)
        PutChunk(file, "IDAT", zlib.data() + at, std::min(ChunkBytes, zlib.size() - at));
    PutChunk(file, "IEND", nullptr, 0);

    Bytes = QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    return TIOResult::Success();
}

TIOResult PNGSaveFast(const QString& FileName, const QImage& Picture, int Bands, bool WithResolution) {
    QByteArray bytes;
    if (TIOResult r = PNGEncodeFast(FileName, Picture, bytes, Bands, WithResolution); !r.Ok()) return r;
    return SaveFileSafely(FileName, std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace quorin
