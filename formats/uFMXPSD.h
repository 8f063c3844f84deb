// Photoshop documents: reads the merged (flattened) image of a bitmap-mode,
// greyscale or RGB file with 8 bits per channel (1 bit in bitmap mode), raw or
// PackBits encoded, ignoring layers, masks and resources; writes a picture as
// a minimal three-channel RGB file with PackBits encoded rows.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>
#include <cstdint>

#include "io_result.h"

namespace quorin {

// Reads the merged image into Bitmap (Format_ARGB32, resized to the file's
// size); channels the file lacks stay white and opaque. Resources and layers
// are not used, but a file whose resource blocks or layer records do not fit
// their sections is refused as damaged. On any failure Bitmap is left empty. A side over 30,000 pixels or more than 256
// MiB of pixels (picture_limit.h) is refused from the header, before anything is allocated.
TIOResult PSDLoadFrmoFile(const QString& FileName, QImage& Bitmap);

// Writes red, green and blue of Bitmap (alpha is not stored). An existing file
// is replaced only after the whole new file was written.
// Refuses a picture with a side over 30,000 pixels, the format's limit.
TIOResult PSDSaveToFile(const QString& FileName, const QImage& Bitmap);
// The same file's bytes into Stream at its position.
TIOResult PSDSaveToStream(QIODevice& Stream, const QImage& Bitmap);

// Bytes of one channel row: width x depth bits rounded up to whole bytes.
constexpr int64_t PSDLineLength(int64_t Width, int64_t Depth) { return (Width * Depth + 7) / 8; }

// PackBits encoding of one row into Out, which must hold CompressBytesBound(Count)
// bytes: runs of four or more equal bytes become run packets, the rest literal
// packets of at most 128 bytes. Answers the bytes written.
int64_t CompressBytes(const uint8_t* Row, int64_t Count, uint8_t* Out);
constexpr int64_t CompressBytesBound(int64_t Count) { return Count + (Count + 127) / 128; }

}  // namespace quorin
