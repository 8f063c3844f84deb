#include "picture_whole.h"

#include <algorithm>
#include <cstring>

#include "file_bytes.h"

namespace quorin {

namespace {

uint32_t Le16(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8; }
uint32_t Le32(const uint8_t* P) { return Le16(P) | Le16(P + 2) << 16; }
uint32_t Be16(const uint8_t* P) { return uint32_t(P[0]) << 8 | uint32_t(P[1]); }

TIOResult EndsEarly(const char* Format) {
    return TIOResult::Failed(
        QStringLiteral("The %1 file ends before the end of its picture.").arg(QLatin1String(Format)));
}

// BMP. The pixels are measured where Qt's reader looks for them, so that a
// file it reads whole is never refused.

constexpr int64_t BmpFileHeader = 14;
constexpr int64_t BmpCoreHeader = 12;  // the old info header, with 16-bit sides
enum : uint32_t { BiRGB = 0, BiRLE8 = 1, BiRLE4 = 2, BiBitfields = 3 };

// Qt reads the fields of these info header sizes with 32-bit sides, and any
// other size as the old header.
bool WindowsInfoHeader(int64_t Size) { return Size == 40 || Size == 64 || Size == 108 || Size == 124; }

// Whether a run-length stream of Width x Height pixels, walked as Qt's reader
// walks it, reaches its end (the end-of-bitmap escape, or the end of line of
// the last row) before the data ends. Runs and absolute pieces are cut short
// where Qt cuts them, at the end of the picture's last row in its memory, so
// the walk keeps step with Qt's through a stream that overruns its rows.
bool RleReachesItsEnd(TByteCursor C, int64_t Width, int64_t Height, bool Nibbles) {
    const int64_t stride = (Width + 3) / 4 * 4;  // Qt decodes into 8-bit rows, bottom row last
    const int64_t end = (Height - 1) * stride + Width;
    int64_t x = 0, y = 0, at = (Height - 1) * stride;
    while (y < Height) {
        // A run is its length and its colour; an escape is 0 and its code.
        if (!C.Has(2)) return false;
        const int first = C.P[0], second = C.P[1];
        C.P += 2;
        if (first > 0) {
            const int64_t n = std::min<int64_t>(first, end - at);
            x += n;
            at += n;
            continue;
        }
        switch (second) {
            case 0:  // end of line
                x = 0;
                ++y;
                at = (Height - 1 - y) * stride;
                break;
            case 1:  // end of bitmap
                return true;
            case 2:  // move right and up, kept inside the picture
                if (!C.Has(2)) return false;
                x = std::min<int64_t>(x + C.P[0], Width - 1);
                y = std::min<int64_t>(y + C.P[1], Height - 1);
                C.P += 2;
                at = (Height - 1 - y) * stride + x;
                break;
            default: {  // that many pixels follow, padded to a 16-bit word
                const int64_t n = std::min<int64_t>(second, end - at);
                const int64_t bytes = Nibbles ? (n + 1) / 2 + ((((n & 3) + 1) & 2) ? 1 : 0) : n + (n & 1);
                if (!C.Has(bytes)) return false;
                C.P += bytes;
                x += n;
                at += n;
            }
        }
    }
    return true;
}

TIOResult BmpWhole(const uint8_t* Data, int64_t Size) {
    const auto insideHeader = [] { return TIOResult::Failed(QStringLiteral("The BMP file ends inside its header.")); };
    if (Size < BmpFileHeader + 4) return insideHeader();
    const uint8_t* info = Data + BmpFileHeader;
    const int64_t infoSize = int32_t(Le32(info));
    if (infoSize < BmpCoreHeader)
        return TIOResult::Failed(
            QStringLiteral("The BMP header is damaged: it declares an information header of %1 bytes.").arg(infoSize));
    const bool windows = WindowsInfoHeader(infoSize);
    if (Size < BmpFileHeader + (infoSize >= 108 ? infoSize : windows ? 40 : BmpCoreHeader)) return insideHeader();
    int64_t width, height;
    uint32_t bits, compression = BiRGB, colours = 0;
    if (windows) {
        width = int32_t(Le32(info + 4));
        height = int32_t(Le32(info + 8));
        bits = Le16(info + 14);
        compression = Le32(info + 16);
        colours = Le32(info + 32);
    } else {
        width = int16_t(Le16(info + 4));
        height = int16_t(Le16(info + 6));
        bits = Le16(info + 10);
    }
    // Qt refuses by itself other depths and compressions, and an empty picture.
    const bool rle = (compression == BiRLE8 && bits == 8) || (compression == BiRLE4 && bits == 4);
    const bool depth = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!depth || !(rle || compression == BiRGB || compression == BiBitfields) || width <= 0 || height == 0)
        return TIOResult::Success();
    height = std::abs(height);  // negative: the rows are stored top-down

    // Qt reads the colour masks that follow a small header and the palette,
    // then the pixels from the pixel data offset when that lies further.
    int64_t at = BmpFileHeader + infoSize;
    if (infoSize < 108 && compression == BiBitfields && (bits == 16 || bits == 32)) at += 12;
    if (bits <= 8) {
        const int64_t count = colours != 0 ? int32_t(colours) : int64_t(1) << bits;
        if (count > 256) return TIOResult::Success();  // a palette Qt refuses
        at += std::max<int64_t>(count, 0) * (infoSize == BmpCoreHeader ? 3 : 4);
    }
    at = std::max<int64_t>(at, int32_t(Le32(Data + 10)));
    if (at > Size) return EndsEarly("BMP");
    if (rle)
        return RleReachesItsEnd({Data + at, Data + Size}, width, height, bits == 4) ? TIOResult::Success()
                                                                                    : EndsEarly("BMP");
    const int64_t stride = (width * bits + 31) / 32 * 4;
    return (Size - at) / stride < height ? EndsEarly("BMP") : TIOResult::Success();
}

// JPEG. The picture ends at the end marker that follows its frame; libjpeg
// stops there and ignores whatever follows.

constexpr int Eoi = 0xD9, Sos = 0xDA;

// Markers without a length: TEM, the restarts and SOI.
bool Standalone(int Marker) { return Marker == 0x01 || (Marker >= 0xD0 && Marker <= 0xD8); }

// Moves past the next marker as libjpeg finds it: bytes before it are skipped
// as garbage, fill bytes FF are skipped and FF 00 is no marker. False when the
// data ends first.
bool NextMarker(TByteCursor& C, int& Marker) {
    for (;;) {
        const auto* ff = static_cast<const uint8_t*>(std::memchr(C.P, 0xFF, size_t(C.Left())));
        if (!ff) return false;
        C.P = ff;
        while (C.Has(1) && *C.P == 0xFF) ++C.P;
        if (!C.Has(1)) return false;
        Marker = *C.P++;
        if (Marker != 0) return true;
    }
}

// Moves past a scan's entropy-coded data, in which FF 00 stands for the byte
// FF and the restart markers separate intervals, to the FF of the marker
// that ends it. False when the data ends first.
bool SkipScan(TByteCursor& C) {
    for (;;) {
        const auto* ff = static_cast<const uint8_t*>(std::memchr(C.P, 0xFF, size_t(C.Left())));
        if (!ff) return false;
        const uint8_t* code = ff + 1;
        while (code < C.End && *code == 0xFF) ++code;
        if (code == C.End) return false;
        if (*code != 0 && !(*code >= 0xD0 && *code <= 0xD7)) {
            C.P = code - 1;
            return true;
        }
        C.P = code + 1;
    }
}

TIOResult JpegWhole(const uint8_t* Data, int64_t Size) {
    if (Size < 2 || Data[0] != 0xFF || Data[1] != 0xD8) return TIOResult::Success();  // Qt's to refuse
    TByteCursor c{Data + 2, Data + Size};
    int marker = 0;
    while (NextMarker(c, marker)) {
        if (marker == Eoi) return TIOResult::Success();
        if (Standalone(marker)) continue;
        if (!c.Has(2)) break;
        // libjpeg skips nothing more of a segment declaring less than its length field.
        const int64_t length = std::max<int64_t>(Be16(c.P), 2);
        if (!c.Has(length)) break;
        c.P += length;
        if (marker == Sos && !SkipScan(c)) break;
    }
    return EndsEarly("JPEG");
}

using TWholeCheck = TIOResult (*)(const uint8_t* Data, int64_t Size);

TWholeCheck WholeCheckOf(const QByteArray& Format) {
    if (Format == "bmp") return BmpWhole;
    if (Format == "jpeg") return JpegWhole;
    return nullptr;
}

}  // namespace

TIOResult PictureBytesWhole(const QByteArray& Format, const uint8_t* Data, int64_t Size) {
    const TWholeCheck check = WholeCheckOf(Format);
    return check ? check(Data, Size) : TIOResult::Success();
}

TIOResult PictureFileWhole(const QByteArray& Format, QFile& File) {
    const TWholeCheck check = WholeCheckOf(Format);
    if (!check || File.isSequential()) return TIOResult::Success();
    const qint64 at = File.pos();
    if (!File.seek(0)) return TIOResult::Success();
    TIOResult result;
    {
        const TStreamBytes bytes(File);
        result = check(bytes.Data(), bytes.Size());
    }
    File.seek(at);
    return result;
}

}  // namespace quorin
