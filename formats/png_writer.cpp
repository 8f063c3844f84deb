#include "png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "file_bytes.h"
#include "work_bands.h"

namespace quorin {

namespace {

// Rows per band at least: smaller bands cost more in flushes than they gain.
constexpr int MinBandRows = 64;
constexpr int MaxBands = 8;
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

// Rows Y0 .. Y1 - 1, each as its filter byte (2, Up) and the bytes of its
// pixels in red, green, blue, alpha order less those of the row above (none
// above the first row); Last ends the stream, any other band flushes to a
// byte boundary so that the next band's stream can follow.
void DeflateBand(const QImage& Image, TBand& Band, bool Last) {
    const int w = Image.width();
    const size_t rowBytes = size_t(w) * 4 + 1;
    std::vector<uint8_t> row(rowBytes), above(rowBytes - 1, 0), bytes(rowBytes - 1);
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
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
    if (Band.Y0 > 0) {
        const auto* line = reinterpret_cast<const uint32_t*>(Image.constScanLine(Band.Y0 - 1));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = line[x];
            above[4 * size_t(x)] = uint8_t(p >> 16), above[4 * size_t(x) + 1] = uint8_t(p >> 8);
            above[4 * size_t(x) + 2] = uint8_t(p), above[4 * size_t(x) + 3] = uint8_t(p >> 24);
        }
    }
    row[0] = 2;
    for (int y = Band.Y0; y < Band.Y1 && ok; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(Image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint32_t p = line[x];
            uint8_t* b = bytes.data() + 4 * size_t(x);
            b[0] = uint8_t(p >> 16), b[1] = uint8_t(p >> 8), b[2] = uint8_t(p), b[3] = uint8_t(p >> 24);
        }
        for (size_t k = 0; k + 1 < rowBytes; ++k) row[k + 1] = uint8_t(bytes[k] - above[k]);
        above.swap(bytes);
        Band.Adler = adler32(Band.Adler, row.data(), uInt(rowBytes));
        Band.Length += uLong(rowBytes);
        z.next_in = row.data();
        z.avail_in = uInt(rowBytes);
        run(Z_NO_FLUSH);
    }
    if (ok) run(Last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    Band.Stream.resize(out);
    Band.Ok = ok;
}

}  // namespace

TIOResult PNGEncodeFast(const QString& FileName, const QImage& Picture, QByteArray& Bytes, int Bands) {
    Bytes.clear();
    if (Picture.isNull())
        return TIOResult::Failed(QStringLiteral("Cannot write an empty picture to %1.").arg(FileName));
    const QImage image =
        Picture.format() == QImage::Format_ARGB32 ? Picture : Picture.convertToFormat(QImage::Format_ARGB32);
    const int h = image.height();

    const int count =
        Bands > 0 ? std::min(Bands, h)
                  : std::clamp(std::min(int(std::thread::hardware_concurrency()), h / MinBandRows), 1, MaxBands);
    std::vector<TBand> bands(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        bands[size_t(k)].Y0 = int(int64_t(h) * k / count);
        bands[size_t(k)].Y1 = int(int64_t(h) * (k + 1) / count);
    }
    RunBands(count, [&](int k) { DeflateBand(image, bands[size_t(k)], k == count - 1); });
    if (!std::all_of(bands.begin(), bands.end(), [](const TBand& b) { return b.Ok; }))
        return TIOResult::Failed(QStringLiteral("Cannot compress the picture for %1.").arg(FileName));

    // The zlib stream: header (deflate, 32 KiB window, fastest level), the
    // bands' streams, the checksum of all the bytes.
    std::vector<uint8_t> zlib = {0x78, 0x01};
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
    for (size_t at = 0; at < zlib.size(); at += ChunkBytes)
        PutChunk(file, "IDAT", zlib.data() + at, std::min(ChunkBytes, zlib.size() - at));
    PutChunk(file, "IEND", nullptr, 0);

    Bytes = QByteArray(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    return TIOResult::Success();
}

TIOResult PNGSaveFast(const QString& FileName, const QImage& Picture, int Bands) {
    QByteArray bytes;
    if (TIOResult r = PNGEncodeFast(FileName, Picture, bytes, Bands); !r.Ok()) return r;
    return SaveFileSafely(FileName, std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace quorin
