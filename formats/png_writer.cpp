#include "png_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "deflate_join.h"
#include "file_bytes.h"
#include "large_pages.h"
#include "work_bands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorin {

namespace {

// Rows per band at least: smaller bands cost more in joins than they gain.
constexpr int MinBandRows = 64;
constexpr int MaxBands = 8;
// A band is filtered and deflated in pieces of about this many bytes, each a
// deflate stream of its own joined to the one before: the buffers stay small
// and warm (first touches of fresh memory cost more than the deflating), and
// a piece's matches lose only the window before it.
constexpr size_t PieceBytes = size_t(1) << 20;
// libdeflate's level for a piece, chosen from how far the piece before it
// deflated (pieces next to each other look alike): one that kept more than
// 1 / NoisyRatio of its bytes (noise, photographs) tells that searching for
// matches gains little and would take several times as long, so the next
// piece gets the fastest level; one that shrank to less than 1 / RunsRatio
// (gradients, flat patches) is mostly long matches, where the longer search
// of RunsLevel saves a sixth of the size (a twentieth on the drawn lines of
// the grid texture, for a fifth more time).
constexpr int NoisyLevel = 1;
constexpr int SmoothLevel = 6;
constexpr int RunsLevel = 7;
constexpr size_t NoisyRatio = 4;
constexpr size_t RunsRatio = 100;
// IDAT chunks of at most this many bytes, as most writers keep them.
constexpr size_t ChunkBytes = size_t(1) << 20;

// A large buffer written once and thrown away. Reserving it touches none of
// it; its first writes fault its pages in, which in a virtual machine costs
// more than deflating the bytes, so it comes in large pages where offered.
class TFreshBuffer {
public:
    bool Reserve(size_t Size) {
        Data.reset(static_cast<uint8_t*>(AllocateLargePages(Size)));
        return Data != nullptr;
    }
    uint8_t* data() const { return Data.get(); }

private:
    std::unique_ptr<uint8_t, TLargePagesDelete> Data;
};

// One band's joinable raw deflate stream and the length and checksum of the
// bytes it holds.
struct TBand {
    int Y0 = 0, Y1 = 0;
    TFreshBuffer Stream;
    size_t Size = 0;
    size_t Length = 0;
    uint32_t Adler = 1;
    bool Ok = false;
};

// The bytes of row Y in red, green, blue, alpha order.
void RowBytes(const QImage& Image, int Y, uint8_t* Out) {
    const auto* line = reinterpret_cast<const uint32_t*>(Image.constScanLine(Y));
    int x = 0;
    const int w = Image.width();
#if defined(__SSE2__)
    // Each pixel's red and blue swap places: the 16-bit halves of its red and blue swapped.
    for (; x + 4 <= w; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
        const __m128i ga = _mm_and_si128(p, _mm_set1_epi32(int(0xFF00FF00u)));
        __m128i rb = _mm_and_si128(p, _mm_set1_epi32(0x00FF00FF));
        rb = _mm_shufflehi_epi16(_mm_shufflelo_epi16(rb, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + 4 * x), _mm_or_si128(ga, rb));
    }
#endif
    for (Out += 4 * x; x < w; ++x) {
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
            // The unpacks are called inside lambdas of their own: an intrinsic
            // passed as a function pointer is left an undefined symbol below -O2.
            const auto low = [](__m128i x, __m128i y) { return _mm_unpacklo_epi8(x, y); };
            const auto high = [](__m128i x, __m128i y) { return _mm_unpackhi_epi8(x, y); };
            const auto half = [&](auto unpack) {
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
            return _mm_packus_epi16(half(low), half(high));
        }
        default:
            return _mm_setzero_si128();
    }
}
#endif

// Row Cur (N bytes) filtered with filter F into Out, and the sum of the
// filtered bytes taken as signed values, whose smallest picks the filter of a
// row: bytes near zero repeat most and deflate best. Once the bytes filtered
// so far sum to more than Limit, F cannot be the row's filter: it stops there
// and returns that sum.
uint32_t FilterRow(TFilter F, const uint8_t* Cur, const uint8_t* Above, size_t N, uint8_t* Out, uint32_t Limit) {
    uint32_t sum = FilterBytes(F, Cur, Above, 0, std::min<size_t>(PixelBytes, N), Out);
    size_t k = PixelBytes;
#if defined(__SSE2__)
    // The sum is looked at after every stretch of this many bytes.
    constexpr size_t Stretch = 256;
    while (k + 16 <= N) {
        __m128i sums = _mm_setzero_si128();
        for (const size_t stop = k + Stretch; k + 16 <= N && k < stop; k += 16) {
            const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Cur + k));
            const __m128i out = _mm_sub_epi8(cur, Predicted(F, Cur, Above, k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + k), out);
            // |v| of a signed byte v is the smaller of v and -v taken unsigned.
            sums = _mm_add_epi64(
                sums, _mm_sad_epu8(_mm_min_epu8(out, _mm_sub_epi8(_mm_setzero_si128(), out)), _mm_setzero_si128()));
        }
        sum += uint32_t(_mm_cvtsi128_si32(sums)) + uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
        if (sum > Limit) return sum;
    }
#endif
    if (k < N) sum += FilterBytes(F, Cur, Above, k, N, Out);
    return sum;
}

// The picture's rows one after another, each as its filter byte and its bytes
// filtered with the filter whose result has the smallest sum (see FilterRow);
// the row above the first is taken from the picture.
class TRowFilter {
public:
    TRowFilter(const QImage& Image, int Y) : Image(Image), Y(Y), N(size_t(Image.width()) * PixelBytes) {
        Above.assign(N, 0);
        Cur.resize(N);
        for (auto& c : Candidate) c.resize(N);
        if (Y > 0) RowBytes(Image, Y - 1, Above.data());
    }
    // The next row into Out (N + 1 bytes). The filter of the row before is
    // tried first: neighbouring rows mostly take the same one, and each other
    // filter stops as soon as it passes it.
    void Next(uint8_t* Out) {
        RowBytes(Image, Y++, Cur.data());
        int best = Last;
        uint32_t bestSum = FilterRow(TFilter(best), Cur.data(), Above.data(), N, Candidate[best].data(), UINT32_MAX);
        for (int f = FilterNone; f < FilterCount; ++f) {
            if (f == Last) continue;
            const uint32_t sum = FilterRow(TFilter(f), Cur.data(), Above.data(), N, Candidate[f].data(), bestSum);
            // A tie goes to the filter that comes first.
            if (sum < bestSum || (sum == bestSum && f < best)) best = f, bestSum = sum;
        }
        Last = best;
        Out[0] = uint8_t(best);
        std::memcpy(Out + 1, Candidate[best].data(), N);
        Above.swap(Cur);
    }

private:
    const QImage& Image;
    int Y;
    const size_t N;
    int Last = FilterNone;
    std::vector<uint8_t> Above, Cur, Candidate[FilterCount];
};

using TCompressor = std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>;

// The band's rows filtered and deflated piece by piece into one stream; Last
// ends the image data, any other band is left joinable so that the next
// band's stream can follow.
void DeflateBand(const QImage& Image, TBand& Band, bool Last) {
    const size_t rowBytes = size_t(Image.width()) * PixelBytes + 1;
    const int rows = Band.Y1 - Band.Y0;
    const int pieceRows = std::clamp(int(PieceBytes / rowBytes), 1, rows);
    const size_t pieceBytes = rowBytes * size_t(pieceRows);
    const size_t pieces = size_t((rows + pieceRows - 1) / pieceRows);
    // Each piece is deflated straight into the band's stream, which has room
    // for the most any piece can take.
    const size_t pieceRoom = libdeflate_deflate_compress_bound(nullptr, pieceBytes) + DeflateJoinExtra;
    TFreshBuffer piece;
    if (!piece.Reserve(pieceBytes) || !Band.Stream.Reserve(pieceRoom * pieces)) return;
    // A level's compressor is made when a piece first calls for it.
    struct TLevel {
        int Level;
        TCompressor Compressor{nullptr, libdeflate_free_compressor};
    } levels[] = {{NoisyLevel}, {SmoothLevel}, {RunsLevel}};
    TLevel* level = &levels[2];
    TRowFilter filter(Image, Band.Y0);
    for (int y = Band.Y0; y < Band.Y1; y += pieceRows) {
        const int count = std::min(pieceRows, Band.Y1 - y);
        for (int r = 0; r < count; ++r) filter.Next(piece.data() + size_t(r) * rowBytes);
        const size_t length = size_t(count) * rowBytes;
        if (!level->Compressor) level->Compressor.reset(libdeflate_alloc_compressor(level->Level));
        if (!level->Compressor) return;
        uint8_t* out = Band.Stream.data() + Band.Size;
        size_t size = libdeflate_deflate_compress(level->Compressor.get(), piece.data(), length, out, pieceRoom);
        if (size == 0) return;
        if ((!Last || y + count < Band.Y1) && !MakeDeflateJoinable(out, size, pieceRoom)) return;
        Band.Size += size;
        Band.Adler = libdeflate_adler32(Band.Adler, piece.data(), length);
        Band.Length += length;
        level = &levels[size * NoisyRatio > length ? 0 : size * RunsRatio < length ? 2 : 1];
    }
    Band.Ok = true;
}

// A PNG file written into a buffer of its final size.
class TPNGFile {
public:
    explicit TPNGFile(QByteArray& Bytes) : Bytes(Bytes) {}
    void Reserve(size_t Size) {
        Bytes = QByteArray(qsizetype(Size), Qt::Uninitialized);
        At = reinterpret_cast<uint8_t*>(Bytes.data());
    }
    void Put(const uint8_t* Data, size_t Size) {
        if (Size > 0) std::memcpy(At, Data, Size);
        At += Size;
    }
    void PutBE32(uint32_t V) {
        const uint8_t b[4] = {uint8_t(V >> 24), uint8_t(V >> 16), uint8_t(V >> 8), uint8_t(V)};
        Put(b, 4);
    }
    // A chunk's length and type; its data follows, then EndChunk.
    void BeginChunk(const char (&Type)[5], size_t Size) {
        PutBE32(uint32_t(Size));
        TypeAt = At;
        Put(reinterpret_cast<const uint8_t*>(Type), 4);
    }
    // The CRC of the chunk's type and data.
    void EndChunk() { PutBE32(libdeflate_crc32(0, TypeAt, size_t(At - TypeAt))); }
    void PutChunk(const char (&Type)[5], const uint8_t* Data, size_t Size) {
        BeginChunk(Type, Size);
        Put(Data, Size);
        EndChunk();
    }
    // Bytes a chunk of Size data bytes takes.
    static size_t ChunkSize(size_t Size) { return Size + 12; }

private:
    QByteArray& Bytes;
    uint8_t* At = nullptr;
    const uint8_t* TypeAt = nullptr;
};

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
    const uint8_t zlibHeader[2] = {0x78, 0x9C};
    uint32_t adler = 1;
    struct TPart {
        const uint8_t* Data;
        size_t Size;
    };
    std::vector<TPart> parts = {{zlibHeader, 2}};
    size_t zlibSize = 2 + 4;
    for (const TBand& b : bands) {
        parts.push_back({b.Stream.data(), b.Size});
        zlibSize += b.Size;
        adler = uint32_t(adler32_combine(adler, b.Adler, z_off_t(b.Length)));
    }
    const uint8_t checksum[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
    parts.push_back({checksum, 4});

    std::vector<uint8_t> header;
    const auto putBE32 = [&header](uint32_t V) {
        for (const int shift : {24, 16, 8, 0}) header.push_back(uint8_t(V >> shift));
    };
    putBE32(uint32_t(image.width()));
    putBE32(uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA, deflate, filters, no interlace
    const size_t headerSize = header.size();
    if (WithResolution && (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0)) {
        putBE32(uint32_t(std::max(image.dotsPerMeterX(), 0)));
        putBE32(uint32_t(std::max(image.dotsPerMeterY(), 0)));
        header.push_back(1);  // the unit is the metre
    }
    const size_t physSize = header.size() - headerSize;

    const size_t chunks = (zlibSize + ChunkBytes - 1) / ChunkBytes;
    constexpr uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TPNGFile file(Bytes);
    file.Reserve(sizeof Signature + TPNGFile::ChunkSize(headerSize) + (physSize ? TPNGFile::ChunkSize(physSize) : 0) +
                 zlibSize + 12 * chunks + TPNGFile::ChunkSize(0));
    file.Put(Signature, sizeof Signature);
    file.PutChunk("IHDR", header.data(), headerSize);
    if (physSize) file.PutChunk("pHYs", header.data() + headerSize, physSize);
    // The zlib stream cut into IDAT chunks, its parts copied straight into them.
    size_t part = 0, partAt = 0;
    for (size_t left = zlibSize; left > 0;) {
        size_t size = std::min(ChunkBytes, left);
        left -= size;
        file.BeginChunk("IDAT", size);
        while (size > 0) {
            const size_t take = std::min(size, parts[part].Size - partAt);
            file.Put(parts[part].Data + partAt, take);
            size -= take;
            partAt += take;
            if (partAt == parts[part].Size) ++part, partAt = 0;
        }
        file.EndChunk();
    }
    file.PutChunk("IEND", nullptr, 0);
    return TIOResult::Success();
}

TIOResult PNGSaveFast(const QString& FileName, const QImage& Picture, int Bands, bool WithResolution) {
    QByteArray bytes;
    if (TIOResult r = PNGEncodeFast(FileName, Picture, bytes, Bands, WithResolution); !r.Ok()) return r;
    return SaveFileSafely(FileName, std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace quorin
