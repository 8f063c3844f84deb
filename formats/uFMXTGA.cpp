/*
 * Reads and writes true-colour TGA files, 24 or 32 bits per pixel, raw or run-length encoded, as
 * ARGB32 pictures. Reading works on the stream's bytes: ReadTGAFileHeader takes the author from
 * the footer's extension area, then the header, ID and colour map, and ReadTGALine fills one row
 * at a time. A TPacketState shared across rows lets a packet continue on the next row. Writing
 * checks the size and converts to ARGB32, then a TBlockWriter receives the header, the rows, the
 * extension area and the footer that points back to it, in that order.
 */
#include "uFMXTGA.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "file_bytes.h"
#include "picture_limit.h"
#include "uFMXProc.h"

namespace quorin {

namespace {

constexpr int HeaderSize = 18;
// The footer is a 4-byte extension offset, 4 bytes left zero here, then the 18-byte signature: 4 +
// 4 + 18 = 26.
constexpr int FooterSize = 26;
constexpr int ExtensionSize = 495;
constexpr int AuthorOffset = 2;  // within the extension area
// One byte more than the longest author, so the text always ends with a zero.
constexpr int AuthorField = TGAAuthorMax + 1;
constexpr char Signature[] = "TRUEVISION-XFILE.";  // 17 characters and the zero: 18 bytes

constexpr uint8_t TypeTrueColor = 2;
constexpr uint8_t TypeTrueColorRLE = 10;
constexpr uint8_t DescTopDown = 0x20;
constexpr uint8_t DescRightToLeft = 0x10;

uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t LE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLE16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void PutLE32(uint8_t* p, uint32_t v) {
    PutLE16(p, v);
    PutLE16(p + 2, v >> 16);
}

// Alpha is forced to 0xFF, so 24-bit pixels come out opaque.
uint32_t FromBGR(const uint8_t* p) { return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint32_t FromBGRA(const uint8_t* p) { return LE32(p); }  // B, G, R, A is 0xAARRGGBB read little-endian

void PutBGR(uint8_t* p, uint32_t c) {
    p[0] = uint8_t(c);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c >> 16);
}

struct TTGAHeader {
    uint8_t IDLength = 0;
    uint8_t ColorMapType = 0;
    uint8_t ImageType = 0;
    uint16_t ColorMapLength = 0;
    uint8_t ColorMapBits = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t Depth = 0;
    uint8_t Descriptor = 0;
};

// The footer, when present, names the extension area; its author field is the
// author text. An offset of 0 (many writers leave it so) or one whose author
// field would reach into the header or past the footer means no author.
QString ReadTGAAuthor(const uint8_t* Data, int64_t Size) {
    // A footer can only be present after a complete header.
    if (Size < HeaderSize + FooterSize) return {};
    const uint8_t* footer = Data + Size - FooterSize;
    // sizeof includes the terminating zero, so all 18 signature bytes must match.
    if (std::memcmp(footer + 8, Signature, sizeof(Signature)) != 0) return {};
    const int64_t offset = LE32(footer);
    // For a 1000-byte file the footer starts at 974, so offset + 2 + AuthorField must not exceed
    // 974.
    if (offset < HeaderSize || offset + AuthorOffset + AuthorField > Size - FooterSize) return {};
    const char* field = reinterpret_cast<const char*>(Data + offset + AuthorOffset);
    // The author ends at the first zero or at the field's end, whichever comes first.
    return QString::fromLatin1(field, int(std::find(field, field + AuthorField, '\0') - field));
}

// Footer and extension area, then the header and the image ID; DataStart is
// set to the offset of the first pixel.
TIOResult ReadTGAFileHeader(const uint8_t* Data, int64_t Size, TTGAParamsVals& Params, TTGAHeader& H,
                            int64_t& DataStart) {
    // The author is read before the header is checked, so a caller gets it even from a refused
    // file.
    Params.AuthorName = ReadTGAAuthor(Data, Size);
    if (Size < HeaderSize) return TIOResult::Failed(QStringLiteral("The TGA header is cut short."));
    H.IDLength = Data[0];
    H.ColorMapType = Data[1];
    H.ImageType = Data[2];
    H.ColorMapLength = LE16(Data + 5);
    H.ColorMapBits = Data[7];
    H.Width = LE16(Data + 12);
    H.Height = LE16(Data + 14);
    H.Depth = Data[16];
    H.Descriptor = Data[17];
    if ((H.ImageType != TypeTrueColor && H.ImageType != TypeTrueColorRLE) || (H.Depth != 24 && H.Depth != 32))
        return TIOResult::Unsupported(
            QStringLiteral("TGA image type %1 with %2 bits per pixel is not supported.").arg(H.ImageType).arg(H.Depth));
    // A truncated ID is cut to the bytes that remain rather than refused.
    Params.ImageID = QString::fromLatin1(reinterpret_cast<const char*>(Data + HeaderSize),
                                         int(std::min<int64_t>(H.IDLength, Size - HeaderSize)));
    // A true-colour image may still carry a colour map; its entries lie between the ID and the pixels.
    const int64_t mapBytes = H.ColorMapType == 1 ? int64_t(H.ColorMapLength) * ((H.ColorMapBits + 7) / 8) : 0;
    DataStart = HeaderSize + H.IDLength + mapBytes;
    if (DataStart > Size) return TIOResult::Failed(QStringLiteral("The TGA file ends inside its header."));
    return TIOResult::Success();
}

// Where one row's packets left off: a packet may continue on the next row.
struct TPacketState {
    int Left = 0;  // pixels of the current packet still to come
    // True repeats Value; false means the packet's literal pixels follow in the data.
    bool Run = false;
    uint32_t Value = 0;
};

// With 4 bytes the file's B, G, R, A order already matches ARGB32 on little-endian machines, so
// the row is copied whole.
void ConvertPixels(const uint8_t* Src, int Count, int Bpp, uint32_t* Dst) {
    if (Bpp == 4) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(Dst, Src, size_t(Count) * 4);
        } else {
            for (int i = 0; i < Count; ++i) Dst[i] = FromBGRA(Src + 4 * i);
        }
    } else {
        for (int i = 0; i < Count; ++i) Dst[i] = FromBGR(Src + 3 * i);
    }
}

// One row of Width pixels. A run-length packet may continue on the next row;
// whatever a packet claims beyond the last row is never read. Answers false
// when the data ends first.
bool ReadTGALine(TByteCursor& C, bool RLE, int Bpp, int Width, TPacketState& S, uint32_t* Row) {
    if (!RLE) {
        // A raw row needs exactly Width × Bpp bytes.
        if (!C.Has(int64_t(Width) * Bpp)) return false;
        ConvertPixels(C.P, Width, Bpp, Row);
        C.P += int64_t(Width) * Bpp;
        return true;
    }
    int x = 0;
    while (x < Width) {
        // Header bit 7 marks a run, and the low seven bits hold count − 1: 0x83 is a run of 4 and
        // 0x05 is 6 literal pixels.
        if (S.Left == 0) {
            if (!C.Has(1)) return false;
            const uint8_t h = *C.P++;
            S.Run = (h & 0x80) != 0;
            S.Left = (h & 0x7F) + 1;
            if (S.Run) {
                if (!C.Has(Bpp)) return false;
                S.Value = Bpp == 4 ? FromBGRA(C.P) : FromBGR(C.P);
                C.P += Bpp;
            }
        }
        // A 100-pixel packet with 30 pixels left in the row fills those 30, and S keeps the other
        // 70 for the next row.
        const int n = std::min(S.Left, Width - x);
        if (S.Run) {
            std::fill(Row + x, Row + x + n, S.Value);
        } else {
            // Only the bytes for the pixels used in this row are checked and consumed.
            if (!C.Has(int64_t(n) * Bpp)) return false;
            ConvertPixels(C.P, n, Bpp, Row + x);
            C.P += int64_t(n) * Bpp;
        }
        S.Left -= n;
        x += n;
    }
    return true;
}

TIOResult ReadTGAStreamBytes(const uint8_t* Data, int64_t Size, TTGAParamsVals& Params, QImage& Bitmap) {
    TTGAHeader h;
    int64_t dataStart = 0;
    if (TIOResult r = ReadTGAFileHeader(Data, Size, Params, h, dataStart); !r.Ok()) return r;
    const bool rle = h.ImageType == TypeTrueColorRLE;
    const int bpp = h.Depth / 8;
    // The header values are stored before the checks below, so Params describes even a refused
    // file.
    Params.Width = h.Width;
    Params.Height = h.Height;
    Params.Alpha = bpp == 4;
    Params.SamplesPerPixel = bpp;
    Params.Compressed = rle;
    if (h.Width == 0 || h.Height == 0) return TIOResult::Failed(QStringLiteral("The TGA header declares no pixels."));
    if (PictureTooLarge(h.Width, h.Height)) return PictureTooLargeResult(h.Width, h.Height);

    // Refuse a declared size the data cannot fill before allocating for it: raw
    // data holds every pixel, a run-length packet at most 128.
    const int64_t pixels = int64_t(h.Width) * h.Height;
    // For 1000 × 1000 RLE at 24 bits: (1,000,000 + 127) / 128 = 7813 packets of 4 bytes, at least
    // 31,252 bytes. Raw data needs 3,000,000.
    const int64_t minData = rle ? (pixels + 127) / 128 * (1 + bpp) : pixels * bpp;
    if (minData > Size - dataStart)
        return TIOResult::Failed(
            QStringLiteral("The TGA file is too short for its %1 x %2 pixels.").arg(h.Width).arg(h.Height));
    QImage image = NewPicture(h.Width, h.Height);
    if (image.isNull())
        return TIOResult::Failed(QStringLiteral("No memory for a %1 x %2 picture.").arg(h.Width).arg(h.Height));

    TByteCursor c{Data + dataStart, Data + Size};
    TPacketState state;
    const bool topDown = (h.Descriptor & DescTopDown) != 0;
    for (int row = 0; row < h.Height; ++row) {
        // Without the top-down flag the first file row is the picture's bottom row.
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(topDown ? row : h.Height - 1 - row));
        if (!ReadTGALine(c, rle, bpp, h.Width, state, line))
            return TIOResult::Failed(QStringLiteral("The TGA pixel data is cut short."));
        // The reversal runs after the whole row is decoded, because packets follow file order.
        if (h.Descriptor & DescRightToLeft) std::reverse(line, line + h.Width);
    }
    // Bitmap is replaced only after every row was read.
    Bitmap = std::move(image);
    return TIOResult::Success();
}

TIOResult TGASizeCheck(const QImage& Bitmap) {
    if (Bitmap.width() < 1 || Bitmap.height() < 1 || Bitmap.width() > TGAMaxSize || Bitmap.height() > TGAMaxSize)
        return TIOResult::Failed(QStringLiteral("A TGA picture must be 1 to %1 pixels wide and high, not %2 x %3.")
                                     .arg(TGAMaxSize)
                                     .arg(Bitmap.width())
                                     .arg(Bitmap.height()));
    return TIOResult::Success();
}

void TGAWriteHeader(TBlockWriter& W, const TTGAParamsVals& P) {
    // The extra byte after the 18-byte header is the one-byte image ID, left zero.
    uint8_t h[HeaderSize + 1] = {};
    h[0] = 1;  // the ID is written as an empty text with its terminating zero
    h[2] = P.Compressed ? TypeTrueColorRLE : TypeTrueColor;
    PutLE16(h + 12, uint32_t(P.Width));
    PutLE16(h + 14, uint32_t(P.Height));
    // 8 × 3 gives 24 and 8 × 4 gives 32 bits per pixel.
    h[16] = uint8_t(P.BitsPerSample * P.SamplesPerPixel);
    // The low four bits count alpha bits per pixel, and rows are always written top-down.
    h[17] = P.Alpha ? DescTopDown | 8 : DescTopDown;
    W.Put(h, sizeof(h));
}

void TGAWriteBody(TBlockWriter& W, const TTGAParamsVals& P, const QImage& Bitmap) {
    // Compressed rows need the encoder's worst case; raw rows take 4 bytes per pixel.
    std::vector<uint8_t> row(size_t(P.Compressed ? TGACompressBound(P.Width) : P.Width * 4));
    for (int y = 0; y < P.Height; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(Bitmap.constScanLine(y));
        if (P.Compressed) {
            // Each row is encoded on its own, so no packet crosses a row boundary.
            W.Put(row.data(), size_t(TGACompress(line, P.Width, row.data())));
        } else if constexpr (std::endian::native == std::endian::little) {
            W.Put(line, size_t(P.Width) * 4);  // ARGB32 in memory is already B, G, R, A
        } else {
            // PutLE32 stores 0xAARRGGBB as B, G, R, A on any byte order.
            for (int x = 0; x < P.Width; ++x) PutLE32(row.data() + 4 * x, line[x]);
            W.Put(row.data(), row.size());
        }
    }
}

void PutLatin1Field(uint8_t* Field, int FieldSize, const QString& Text) {
    const QByteArray bytes = Text.toLatin1();
    // At most FieldSize − 1 bytes are copied, so the zeroed field keeps a terminating zero.
    std::memcpy(Field, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), FieldSize - 1)));
}

void PutRatio(uint8_t* p, double Value) {
    // Stored as value × 10000 over 10000: a gamma of 2.2 becomes 22000/10000, and 7.0 would be
    // 70000, clamped to 65535.
    PutLE16(p, uint32_t(std::clamp(std::nearbyint(Value * 10000), 0.0, 65535.0)));
    PutLE16(p + 2, 10000);
}

void TGAWriteExtension(TBlockWriter& W, const TTGAParamsVals& P) {
    uint8_t e[ExtensionSize] = {};
    // The extension area opens with its own size.
    PutLE16(e, ExtensionSize);
    PutLatin1Field(e + AuthorOffset, AuthorField, P.AuthorName);
    const TTGADateStamp& d = P.DateStamp;
    const uint16_t stamp[6] = {d.Month, d.Day, d.Year, d.Hour, d.Minute, d.Second};
    // Month, day, year, hour, minute and second take six 16-bit fields from byte 367 to 378.
    for (int i = 0; i < 6; ++i) PutLE16(e + 367 + 2 * i, stamp[i]);
    PutLatin1Field(e + 379, 41, P.JobName);
    std::copy(P.KeyColor.begin(), P.KeyColor.end(), e + 470);
    PutRatio(e + 474, P.PixelAspectRatio);
    PutRatio(e + 478, P.Gamma);
    W.Put(e, sizeof(e));
}

TIOResult TGAWriteFooter(TBlockWriter& W, const TTGAParamsVals& P, int64_t ExtensionOffset) {
    // The footer stores the offset in 32 bits.
    if (ExtensionOffset > int64_t(UINT32_MAX))
        return TIOResult::Failed(QStringLiteral("The picture is too large for a TGA file."));
    // The extension is written right where ExtensionOffset, the bytes written so far, says it
    // starts.
    TGAWriteExtension(W, P);
    uint8_t f[FooterSize] = {};
    PutLE32(f, uint32_t(ExtensionOffset));
    std::memcpy(f + 8, Signature, sizeof(Signature));
    W.Put(f, sizeof(f));
    return TIOResult::Success();
}

}  // namespace

int TGACompress(const uint32_t* Pixels, int Count, uint8_t* Out) {
    // Only red, green and blue are compared; alpha is ignored because packets store 3 bytes per
    // pixel.
    const auto same = [Pixels](int a, int b) { return ((Pixels[a] ^ Pixels[b]) & 0xFFFFFF) == 0; };
    uint8_t* o = Out;
    int i = 0;
    while (i < Count) {
        int run = 1;
        while (i + run < Count && run < 128 && same(i, i + run)) ++run;
        // Two or more equal pixels become a run: A A B gives 0x81 with A, then a raw packet
        // holding B.
        if (run >= 2) {
            *o++ = uint8_t(0x80 + run - 1);
            PutBGR(o, Pixels[i]);
            o += 3;
            i += run;
            continue;
        }
        // Raw pixels up to the next pair of equal neighbours; the row's last
        // pixel joins the packet, so a raw packet holds at most 128 pixels.
        int j = i, n = 0;
        while (j < Count - 1 && n < 127 && !same(j, j + 1)) ++n, ++j;
        // For A B C the scan reaches the last pixel with n = 2, and that pixel raises n to 3; with
        // n capped at 127 this reaches 128 at most.
        if (j == Count - 1) ++n;
        *o++ = uint8_t(n - 1);
        for (int k = 0; k < n; ++k, o += 3) PutBGR(o, Pixels[i + k]);
        i += n;
    }
    // Answers the encoded byte count, which the caller passes to the writer.
    return int(o - Out);
}

TIOResult ReadTGAStream(QIODevice& Stream, TTGAParamsVals& Params, QImage& Bitmap) {
    // Cleared first so that any failure leaves Bitmap empty.
    Bitmap = QImage();
    const TStreamBytes bytes(Stream);
    return ReadTGAStreamBytes(bytes.Data(), bytes.Size(), Params, Bitmap);
}

TIOResult WriteTGAStream(QIODevice& Stream, TTGAParamsVals& Params, const QImage& Bitmap) {
    if (TIOResult r = TGASizeCheck(Bitmap); !r.Ok()) return r;
    const QImage image =
        Bitmap.format() == QImage::Format_ARGB32 ? Bitmap : Bitmap.convertToFormat(QImage::Format_ARGB32);
    // Only 24-bit pictures are compressed, as TGACompress writes 3 bytes per pixel.
    Params.Compressed = !Params.Alpha;  // a 32-bit picture is never compressed
    Params.Width = image.width();
    Params.Height = image.height();
    Params.BitsPerSample = 8;
    Params.SamplesPerPixel = Params.Alpha ? 4 : 3;

    TBlockWriter w(Stream);
    TGAWriteHeader(w, Params);
    TGAWriteBody(w, Params, image);
    // The bytes written so far, header plus body, are the extension area's offset.
    if (TIOResult r = TGAWriteFooter(w, Params, w.Written()); !r.Ok()) return r;
    if (!w.Flush()) return TIOResult::Failed(Stream.errorString());
    return TIOResult::Success();
}

TIOResult TGALoadFromFile(const QString& FileName, QImage& Bitmap, QString& Author) {
    Bitmap = QImage();
    QFile file(FileName);
    if (TIOResult r = OpenForReading(file); !r.Ok()) return r;
    TTGAParamsVals params;
    TIOResult result = ReadTGAStream(file, params, Bitmap);
    // The author is handed back even when reading fails.
    Author = params.AuthorName;
    // The file name is prefixed only to failure messages.
    if (!result.Ok()) result.Message = FileName + QStringLiteral(": ") + result.Message;
    return result;
}

TIOResult TGASaveToFile(const QString& FileName, const QImage& Bitmap, const QString& Author, bool HasAlpha) {
    // A picture of the wrong size is refused before the file is touched.
    if (TIOResult r = TGASizeCheck(Bitmap); !r.Ok()) return r;
    return SaveFileSafely(FileName, [&](QIODevice& Stream) {
        TTGAParamsVals params;
        params.AuthorName = Author;
        params.Alpha = HasAlpha;
        return WriteTGAStream(Stream, params, Bitmap);
    });
}

}  // namespace quorin
