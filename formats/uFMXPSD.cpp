#include "uFMXPSD.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "file_bytes.h"
#include "picture_limit.h"
#include "uFMXProc.h"
#include "work_bands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorin {

namespace {

constexpr int HeaderSize = 26;
constexpr uint16_t ModeBitmap = 0;
constexpr uint16_t ModeGrayscale = 1;
constexpr uint16_t ModeRGB = 3;
constexpr int ChannelsRead = 4;  // red, green, blue, alpha; further channels are not read
constexpr uint16_t CompressionRaw = 0;
constexpr uint16_t CompressionRLE = 1;
constexpr uint32_t White = 0xFFFFFFFFu;
// Pictures of at least this many pixels are decoded by several threads.
constexpr int64_t BandPixels = int64_t(1) << 20;

uint16_t PSDToWord(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t PSDToDWord(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
void PSDSwapWord(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
void PSDSwapDWord(uint8_t* p, uint32_t v) {
    PSDSwapWord(p, v >> 16);
    PSDSwapWord(p + 2, v);
}

struct TPSDHeader {
    uint16_t Channels = 0;
    uint32_t Height = 0;
    uint32_t Width = 0;
    uint16_t Depth = 0;
    uint16_t Mode = 0;
};

TIOResult CutShort(const char* Where) {
    return TIOResult::Failed(QStringLiteral("The PSD file ends inside its %1.").arg(QLatin1String(Where)));
}

TIOResult PSDSideResult(int64_t Width, int64_t Height) {
    return TIOResult::Failed(QStringLiteral("A PSD picture of %1 x %2 pixels has a side over %3 pixels.")
                                 .arg(Width)
                                 .arg(Height)
                                 .arg(PSDMaxSide));
}

TIOResult PSDLoadHeader(TByteCursor& C, TPSDHeader& H) {
    if (!C.Has(HeaderSize)) return CutShort("header");
    const uint8_t* p = C.P;
    C.P += HeaderSize;
    H.Channels = PSDToWord(p + 12);
    H.Height = PSDToDWord(p + 14);
    H.Width = PSDToDWord(p + 18);
    H.Depth = PSDToWord(p + 22);
    H.Mode = PSDToWord(p + 24);
    if (std::memcmp(p, "8BPS", 4) != 0 || PSDToWord(p + 4) != 1)
        return TIOResult::Unsupported(QStringLiteral("Not a PSD file of version 1."));
    const bool bitmap = H.Mode == ModeBitmap && (H.Depth == 1 || H.Depth == 8);
    const bool eightBit = (H.Mode == ModeGrayscale || H.Mode == ModeRGB) && H.Depth == 8;
    if (!bitmap && !eightBit)
        return TIOResult::Unsupported(
            QStringLiteral("PSD colour mode %1 with %2 bits per channel is not supported.").arg(H.Mode).arg(H.Depth));
    if (H.Width > PSDMaxSide || H.Height > PSDMaxSide) return PSDSideResult(H.Width, H.Height);
    if (PictureTooLarge(H.Width, H.Height)) return PictureTooLargeResult(H.Width, H.Height);
    return TIOResult::Success();
}

// A section is a 32-bit length and that many bytes; one that claims more than
// the file holds means the file is cut short.
TIOResult SkipSection(TByteCursor& C, const char* Name, uint32_t* Length = nullptr) {
    if (!C.Has(4)) return CutShort(Name);
    const uint32_t n = PSDToDWord(C.P);
    C.P += 4;
    if (!C.Has(n)) return CutShort(Name);
    C.P += n;
    if (Length) *Length = n;
    return TIOResult::Success();
}

TIOResult PSDLoadColorModeData(TByteCursor& C) {
    uint32_t n = 0;
    if (TIOResult r = SkipSection(C, "colour-mode data", &n); !r.Ok()) return r;
    if (n != 0) return TIOResult::Unsupported(QStringLiteral("Indexed and duotone PSD files are not supported."));
    return TIOResult::Success();
}

TIOResult Damaged(const char* Section, const QString& Why) {
    return TIOResult::Failed(QStringLiteral("The PSD %1 are damaged: %2").arg(QLatin1String(Section), Why));
}

// The resources are not used, but their blocks must fill the section: a
// signature, an id, a name padded to an even length, a data length and the
// data padded to an even length. Only the last block's padding may be missing.
TIOResult PSDLoadImageResource(TByteCursor& C) {
    uint32_t n = 0;
    if (TIOResult r = SkipSection(C, "image resources", &n); !r.Ok()) return r;
    TByteCursor block{C.P - n, C.P};
    for (int k = 1; block.Left() > 0; ++k) {
        const auto cut = [k] {
            return Damaged("image resources", QStringLiteral("block %1 runs past their end.").arg(k));
        };
        if (!block.Has(7)) return cut();
        const int64_t name = (1 + int64_t(block.P[6]) + 1) / 2 * 2;
        if (!block.Has(6 + name + 4)) return cut();
        const int64_t size = PSDToDWord(block.P + 6 + name);
        const int64_t whole = 6 + name + 4 + (size + 1) / 2 * 2;
        if (block.Left() == whole - 1 && size % 2 == 1) break;
        if (!block.Has(whole)) return cut();
        block.P += whole;
    }
    return TIOResult::Success();
}

// Layers are not drawn, but the layer information must hold what it claims:
// each record with a rectangle of no negative size, its channels, and its
// mask, blending ranges and name inside its extra data; then the channels'
// data. Other readers draw layers from these records, so a file whose records
// do not add up is damaged, whatever its merged image shows.
TIOResult PSDLoadLayerHeader(TByteCursor& C) {
    uint32_t n = 0;
    if (TIOResult r = SkipSection(C, "layer information", &n); !r.Ok()) return r;
    if (n < 4) return TIOResult::Success();
    TByteCursor info{C.P - n, C.P};
    const int64_t infoLength = PSDToDWord(info.P);
    info.P += 4;
    if (!info.Has(infoLength))
        return Damaged("layers", QStringLiteral("their information is longer than its section."));
    info.End = info.P + infoLength;
    if (infoLength == 0) return TIOResult::Success();
    if (!info.Has(2)) return Damaged("layers", QStringLiteral("their count is cut short."));
    const int count = std::abs(int(int16_t(PSDToWord(info.P))));
    info.P += 2;
    int64_t channelData = 0;
    for (int k = 1; k <= count; ++k) {
        const auto bad = [k](const char* Why) {
            return Damaged("layers", QStringLiteral("layer %1 %2.").arg(k).arg(QLatin1String(Why)));
        };
        if (!info.Has(18)) return bad("runs past the layer information");
        const auto at = [&info](int Offset) { return int64_t(int32_t(PSDToDWord(info.P + Offset))); };
        if (at(8) < at(0) || at(12) < at(4)) return bad("has a rectangle of negative size");
        const int channels = PSDToWord(info.P + 16);
        info.P += 18;
        if (!info.Has(int64_t(channels) * 6 + 16)) return bad("runs past the layer information");
        for (int c = 0; c < channels; ++c) channelData += PSDToDWord(info.P + 6 * c + 2);
        info.P += int64_t(channels) * 6 + 12;
        const int64_t extra = PSDToDWord(info.P);
        info.P += 4;
        if (!info.Has(extra)) return bad("runs past the layer information");
        // Mask data and blending ranges (each a length and its bytes), then
        // the name: a length byte and the text, padded to a multiple of four.
        TByteCursor fields{info.P, info.P + extra};
        for (int f = 0; f < 2; ++f) {
            if (!fields.Has(4) || !fields.Has(4 + int64_t(PSDToDWord(fields.P))))
                return bad("lacks its mask, blending ranges or name");
            fields.P += 4 + int64_t(PSDToDWord(fields.P));
        }
        if (!fields.Has(1) || !fields.Has((1 + int64_t(fields.P[0]) + 3) / 4 * 4))
            return bad("lacks its mask, blending ranges or name");
        info.P += extra;
    }
    if (!info.Has(channelData)) return Damaged("layers", QStringLiteral("their channel data runs past its section."));
    return TIOResult::Success();
}

// A packet's header byte decides how far it moves the input (past the header)
// and the output: 0..127 copy h + 1 bytes, 129..255 repeat one byte 257 - h
// times, 128 does nothing.
struct TPackSteps {
    uint8_t In[256];
    uint8_t Out[256];
    constexpr TPackSteps() : In(), Out() {
        for (int h = 0; h < 256; ++h) {
            In[h] = uint8_t(h < 128 ? h + 1 : h > 128 ? 1 : 0);
            Out[h] = uint8_t(h < 128 ? h + 1 : h > 128 ? 257 - h : 0);
        }
    }
};
constexpr TPackSteps PackSteps;
// The longest packet, in input and output bytes.
constexpr int64_t PacketMost = 128;

// PackBits into a row of RowLen bytes; Row holds RowLen + PacketMost bytes, so
// that a packet may be written whole past the row's end (those bytes are not
// used). Readable is where the bytes that may be read end (the file's end):
// while a whole packet's worth lies before it, a packet is stored as 128 bytes
// without a branch on its kind or length, which the mix of short packets in
// real files would mispredict. Answers false when the packed bytes do not fill
// the row.
bool Unpack(const uint8_t* Src, int64_t SrcLen, const uint8_t* Readable, uint8_t* Row, int64_t RowLen) {
    const uint8_t* end = Src + SrcLen;
    int64_t out = 0;
    while (Src < end && out < RowLen) {
        const uint8_t h = *Src++;
        const int64_t in = PackSteps.In[h], n = PackSteps.Out[h];
        if (end - Src < in) return false;
#if defined(__SSE2__)
        if (Readable - Src >= PacketMost) {
            // A literal packet keeps its bytes; a run clears them and sets its byte.
            const bool literal = h < 128;
            const __m128i keep = _mm_set1_epi8(char(literal ? 0xFF : 0));
            const __m128i repeated = _mm_set1_epi8(char(literal ? 0 : *Src));
            for (int k = 0; k < PacketMost; k += 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Src + k));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(Row + out + k),
                                 _mm_or_si128(_mm_and_si128(keep, bytes), repeated));
            }
            Src += in;
            out += n;
            continue;
        }
#else
        (void)Readable;
#endif
        if (h < 128)
            std::memcpy(Row + out, Src, size_t(n));
        else if (h > 128)
            std::memset(Row + out, *Src, size_t(n));
        Src += in;
        out += n;
    }
    return out >= RowLen;
}

// One channel row of RowLen bytes from its stored bytes: raw rows are used in
// place, packed ones unpacked into Buffer (RowLen + PacketMost bytes). Null
// for a corrupt packed row.
const uint8_t* PSDLoadRow(const uint8_t* Stored, int64_t StoredLen, bool Packed, const uint8_t* Readable,
                          std::vector<uint8_t>& Buffer, int64_t RowLen) {
    if (!Packed) return Stored;
    return Unpack(Stored, StoredLen, Readable, Buffer.data(), RowLen) ? Buffer.data() : nullptr;
}

// Four byte planes into pixels: Line[x] = A[x] R[x] G[x] B[x] from the highest byte.
void Interleave(const uint8_t* R, const uint8_t* G, const uint8_t* B, const uint8_t* A, uint32_t* Line, int W) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 16 <= W; x += 16) {
        const auto load = [x](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)); };
        const __m128i r = load(R), g = load(G), b = load(B), a = load(A);
        const __m128i bgLo = _mm_unpacklo_epi8(b, g), bgHi = _mm_unpackhi_epi8(b, g);
        const __m128i raLo = _mm_unpacklo_epi8(r, a), raHi = _mm_unpackhi_epi8(r, a);
        auto* out = reinterpret_cast<__m128i*>(Line + x);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(bgLo, raLo));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLo, raLo));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHi, raHi));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHi, raHi));
    }
#endif
    for (; x < W; ++x) Line[x] = uint32_t(A[x]) << 24 | uint32_t(R[x]) << 16 | uint32_t(G[x]) << 8 | B[x];
}

// Stores the rows of channels 0 .. Count - 1 of one picture row into its
// line, every pixel written once; a channel the file lacks leaves its byte
// at the white, opaque start value (Opaque: a row of 255).
// - bitmap mode: every channel sets the colour from its bits (a set bit is
//   black), so the last one read decides;
// - greyscale: channels 0 to 2 each set red, green and blue to their byte,
//   the last one read decides; channel 3 is alpha;
// - RGB: channels 0 to 3 are red, green, blue and alpha.
void PSDLoadImage(const TPSDHeader& H, int Count, const uint8_t* const* Rows, const uint8_t* Opaque, uint32_t* Line) {
    const int w = int(H.Width);
    if (H.Mode == ModeBitmap) {
        const uint8_t* bits = Rows[Count - 1];
        for (int x = 0; x < w; ++x) Line[x] = (bits[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF000000u : White;
        return;
    }
    const uint8_t* alpha = Count > 3 ? Rows[3] : Opaque;
    if (H.Mode == ModeRGB) {
        Interleave(Rows[0], Count > 1 ? Rows[1] : Opaque, Count > 2 ? Rows[2] : Opaque, alpha, Line, w);
    } else {
        const uint8_t* grey = Rows[std::min(Count, 3) - 1];
        Interleave(grey, grey, grey, alpha, Line, w);
    }
}

TIOResult PSDLoadMergedBitmap(TByteCursor& C, const TPSDHeader& H, QImage& Bitmap) {
    if (!C.Has(2)) return CutShort("image data");
    const uint16_t compression = PSDToWord(C.P);
    C.P += 2;
    if (compression != CompressionRaw && compression != CompressionRLE)
        return TIOResult::Unsupported(
            QStringLiteral("PSD image data compressed with method %1 is not supported.").arg(compression));
    if (H.Channels == 0 || H.Width == 0 || H.Height == 0 || H.Width > INT_MAX || H.Height > INT_MAX)
        return TIOResult::Failed(QStringLiteral("The PSD header declares %1 channels of %2 x %3 pixels.")
                                     .arg(H.Channels)
                                     .arg(H.Width)
                                     .arg(H.Height));

    // Every count below is 64-bit and checked against the bytes the file holds
    // before anything is allocated, so a huge declared picture is refused early.
    const int64_t rowLen = PSDLineLength(H.Width, H.Depth);
    const int64_t height = H.Height;
    const int channels = std::min<int>(H.Channels, ChannelsRead);
    const int64_t rows = channels * height;
    // Offsets of the rows read, relative to the start of the pixel data.
    std::vector<int64_t> rowStart;
    if (compression == CompressionRLE) {
        const int64_t table = int64_t(H.Channels) * height * 2;
        if (!C.Has(table)) return CutShort("run-length table");
        const uint8_t* lengths = C.P;
        C.P += table;
        rowStart.resize(size_t(rows) + 1);
        for (int64_t r = 0; r < rows; ++r) {
            const int64_t packed = PSDToWord(lengths + 2 * r);
            // A packed byte pair unpacks to at most 128 bytes.
            if (packed / 2 * 128 < rowLen)
                return TIOResult::Failed(
                    QStringLiteral("A PSD run-length row is too short for its %1 bytes.").arg(rowLen));
            rowStart[size_t(r) + 1] = rowStart[size_t(r)] + packed;
        }
    } else {
        if (rows > C.Left() / rowLen) return CutShort("image data");
        rowStart.resize(size_t(rows) + 1);
        for (int64_t r = 0; r < rows; ++r) rowStart[size_t(r) + 1] = rowStart[size_t(r)] + rowLen;
    }
    if (!C.Has(rowStart.back())) return CutShort("image data");

    QImage image = NewPicture(int(H.Width), int(height));
    if (image.isNull())
        return TIOResult::Failed(QStringLiteral("No memory for a %1 x %2 picture.").arg(H.Width).arg(H.Height));
    // Taken once here: the bands write through it from their own threads.
    uchar* const pixels = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    // Row by row, all channels at once, so that each pixel is written once.
    // Rows are independent, so a large picture is shared out in bands.
    const std::vector<uint8_t> opaque(size_t(rowLen), 0xFF);
    std::atomic<bool> corrupt{false};
    const auto band = [&](int64_t Y0, int64_t Y1) {
        std::vector<std::vector<uint8_t>> buffers(size_t(channels),
                                                  std::vector<uint8_t>(static_cast<size_t>(rowLen + PacketMost)));
        const uint8_t* channelRows[ChannelsRead] = {};
        for (int64_t y = Y0; y < Y1 && !corrupt; ++y) {
            for (int n = 0; n < channels; ++n) {
                const size_t r = size_t(n * height + y);
                channelRows[n] = PSDLoadRow(C.P + rowStart[r], rowStart[r + 1] - rowStart[r],
                                            compression == CompressionRLE, C.End, buffers[size_t(n)], rowLen);
                if (!channelRows[n]) {
                    corrupt = true;
                    return;
                }
            }
            PSDLoadImage(H, channels, channelRows, opaque.data(),
                         reinterpret_cast<uint32_t*>(pixels + y * bytesPerLine));
        }
    };
    const int bands = int64_t(H.Width) * height >= BandPixels ? int(std::min<int64_t>({UsableCores(), 8, height})) : 1;
    RunBands(bands, [&](int k) { band(k * height / bands, (k + 1) * height / bands); });
    if (corrupt) return TIOResult::Failed(QStringLiteral("A PSD run-length row is corrupt."));
    Bitmap = std::move(image);
    return TIOResult::Success();
}

TIOResult PSDLoadStream(QIODevice& Stream, QImage& Bitmap) {
    const TStreamBytes bytes(Stream);
    TByteCursor c{bytes.Data(), bytes.Data() + bytes.Size()};
    TPSDHeader h;
    TIOResult r = PSDLoadHeader(c, h);
    if (r.Ok()) r = PSDLoadColorModeData(c);
    if (r.Ok()) r = PSDLoadImageResource(c);
    if (r.Ok()) r = PSDLoadLayerHeader(c);
    if (r.Ok()) r = PSDLoadMergedBitmap(c, h, Bitmap);
    return r;
}

}  // namespace

int64_t CompressBytes(const uint8_t* Row, int64_t Count, uint8_t* Out) {
    uint8_t* o = Out;
    const auto flush = [&](int64_t From, int64_t To) {
        if (To <= From) return;
        *o++ = uint8_t(To - From - 1);
        std::memcpy(o, Row + From, size_t(To - From));
        o += To - From;
    };
    int64_t p = 0, s = 0;
    while (p < Count) {
        int64_t r = 1;
        while (p + r < Count && r < 128 && Row[p + r] == Row[p]) ++r;
        if (r >= 4) {
            flush(s, p);
            *o++ = uint8_t(257 - r);
            *o++ = Row[p];
            p += r;
            s = p;
        } else if (p - s == 128) {
            flush(s, p);
            s = p;
        } else {
            ++p;  // runs of two or three equal bytes stay literal
        }
    }
    flush(s, Count);
    return o - Out;
}

TIOResult PSDLoadFrmoFile(const QString& FileName, QImage& Bitmap) {
    Bitmap = QImage();
    QFile file(FileName);
    if (TIOResult r = OpenForReading(file); !r.Ok()) return r;
    TIOResult result = PSDLoadStream(file, Bitmap);
    if (!result.Ok()) result.Message = FileName + QStringLiteral(": ") + result.Message;
    return result;
}

TIOResult PSDSaveToStream(QIODevice& Stream, const QImage& Bitmap) {
    if (Bitmap.isNull()) return TIOResult::Failed(QStringLiteral("An empty picture cannot be written."));
    const QImage image =
        Bitmap.format() == QImage::Format_ARGB32 ? Bitmap : Bitmap.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    if (w > PSDMaxSide || h > PSDMaxSide) return PSDSideResult(w, h);

    // Rows are packed first: the table of packed lengths precedes them in the file.
    std::vector<uint8_t> packed;
    std::vector<uint16_t> lengths;
    lengths.reserve(size_t(3) * h);
    std::vector<uint8_t> row(static_cast<size_t>(w)), out(static_cast<size_t>(CompressBytesBound(w)));
    for (int shift : {16, 8, 0}) {
        for (int y = 0; y < h; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) row[size_t(x)] = uint8_t(line[x] >> shift);
            const int64_t n = CompressBytes(row.data(), w, out.data());
            if (n > 0xFFFF)
                return TIOResult::Failed(QStringLiteral("A row of %1 pixels is too wide for a PSD file.").arg(w));
            lengths.push_back(uint16_t(n));
            packed.insert(packed.end(), out.begin(), out.begin() + n);
        }
    }

    TBlockWriter wr(Stream);
    uint8_t header[HeaderSize] = {'8', 'B', 'P', 'S'};
    PSDSwapWord(header + 4, 1);
    PSDSwapWord(header + 12, 3);
    PSDSwapDWord(header + 14, uint32_t(h));
    PSDSwapDWord(header + 18, uint32_t(w));
    PSDSwapWord(header + 22, 8);
    PSDSwapWord(header + 24, ModeRGB);
    wr.Put(header, sizeof(header));

    // Colour-mode data (empty), one resolution resource of 300 pixels per
    // inch, an empty layer section, then compression 1.
    uint8_t sections[4 + 4 + 28 + 4 + 6 + 2] = {};
    uint8_t* p = sections + 4;
    PSDSwapDWord(p, 28);
    std::memcpy(p + 4, "8BIM", 4);
    PSDSwapWord(p + 8, 1005);
    PSDSwapDWord(p + 12, 16);
    for (uint8_t* res : {p + 16, p + 24}) {
        PSDSwapDWord(res, 300u << 16);
        PSDSwapWord(res + 4, 1);
        PSDSwapWord(res + 6, 1);
    }
    PSDSwapDWord(p + 32, 6);
    PSDSwapWord(p + 42, CompressionRLE);
    wr.Put(sections, sizeof(sections));

    std::vector<uint8_t> table(lengths.size() * 2);
    for (size_t i = 0; i < lengths.size(); ++i) PSDSwapWord(table.data() + 2 * i, lengths[i]);
    wr.Put(table.data(), table.size());
    wr.Put(packed.data(), packed.size());
    return wr.Flush() ? TIOResult::Success() : TIOResult::Failed(Stream.errorString());
}

TIOResult PSDSaveToFile(const QString& FileName, const QImage& Bitmap) {
    // Refused pictures create no file at all.
    if (Bitmap.isNull()) return TIOResult::Failed(QStringLiteral("Cannot write an empty picture to %1.").arg(FileName));
    if (Bitmap.width() > PSDMaxSide || Bitmap.height() > PSDMaxSide)
        return TIOResult::Failed(QStringLiteral("Cannot write %1: ").arg(FileName) +
                                 PSDSideResult(Bitmap.width(), Bitmap.height()).Message);
    return SaveFileSafely(FileName, [&](QIODevice& Stream) { return PSDSaveToStream(Stream, Bitmap); });
}

}  // namespace quorin
