// Truevision TGA files: reads uncompressed and run-length encoded true-colour
// images of 24 and 32 bits in any of the four origins; writes 32-bit
// uncompressed (with alpha) or 24-bit run-length encoded images, top row
// first, with a TGA 2.0 extension area that carries the author text.
// Pixels are QImage::Format_ARGB32, never premultiplied, so the colour of a
// fully transparent pixel survives a read and a write.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

#include "io_result.h"

namespace quorin {

// Both sides of the picture must fit the format's 16-bit size fields.
inline constexpr int TGAMaxSize = 65535;
// The author field holds 41 bytes including its terminating zero.
inline constexpr int TGAAuthorMax = 40;

struct TTGADateStamp {
    uint16_t Month = 12, Day = 30, Year = 1899, Hour = 0, Minute = 0, Second = 0;
};

// What one read or write knows about its file. Only AuthorName and Alpha
// travel between the codec and its callers.
struct TTGAParamsVals {
    QString ImageID;
    QString AuthorName;
    QString JobName;
    TTGADateStamp DateStamp;  // the zero of the date system, not the time of writing
    std::array<uint8_t, 3> KeyColor{};
    double PixelAspectRatio = 0;
    double Gamma = 0;
    bool Alpha = false;
    bool Compressed = false;
    int Width = 0;
    int Height = 0;
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;

    void ResetInfo() {
        ImageID.clear();
        AuthorName.clear();
        JobName.clear();
    }
};

// Reads FileName into Bitmap (Format_ARGB32) and sets Author from the file's
// extension area (empty without one). On any failure Bitmap is left empty.
// More than 256 MiB of pixels (picture_limit.h) is refused from the header.
TIOResult TGALoadFromFile(const QString& FileName, QImage& Bitmap, QString& Author);

// Writes Bitmap: HasAlpha gives 32 bits uncompressed with alpha, otherwise 24
// bits run-length encoded. An existing file is replaced only after the whole
// new file was written.
TIOResult TGASaveToFile(const QString& FileName, const QImage& Bitmap, const QString& Author, bool HasAlpha);

// The same on an open stream, from its current position to its end.
TIOResult ReadTGAStream(QIODevice& Stream, TTGAParamsVals& Params, QImage& Bitmap);
// Writes at the stream's position with Params.AuthorName and Params.Alpha.
TIOResult WriteTGAStream(QIODevice& Stream, TTGAParamsVals& Params, const QImage& Bitmap);

// Run-length packets of one 24-bit row (the colour of each ARGB32 pixel, alpha
// ignored) into Out, which must hold TGACompressBound(Count) bytes; answers the
// bytes written. No packet is longer than 128 pixels.
int TGACompress(const uint32_t* Pixels, int Count, uint8_t* Out);
constexpr int TGACompressBound(int Count) { return Count * 3 + (Count + 126) / 127; }

}  // namespace quorin
