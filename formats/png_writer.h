// A PNG writer for large pictures that must be written quickly (the texture
// of an exported mesh, up to 4096 x 4096): 8-bit RGBA, every row with the
// filter whose bytes lie nearest to zero, deflated by libdeflate in bands of
// rows on several cores, each band in pieces of about a megabyte at a level
// chosen from how far the piece before deflated (the fastest for noise, a
// longer search for long runs). The pieces' streams are joined into the one
// zlib stream a PNG holds; the checksum is combined from theirs.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "io_result.h"

namespace quorin {

// Writes Picture (converted to non-premultiplied ARGB32, alpha kept) to
// FileName; an existing file is replaced only after the whole new file was
// written. An empty picture is refused. Bands: how many bands of rows are
// compressed side by side; 0 takes one per core (up to 8, of at least 64 rows).
// WithResolution: the picture's dots per metre are written too (when it has
// them), so that a reader sees the resolution Qt's writer would have kept.
TIOResult PNGSaveFast(const QString& FileName, const QImage& Picture, int Bands = 0, bool WithResolution = false);
// The same file's bytes in memory, for a caller that writes a set of files at
// once; FileName only names the file in a message.
TIOResult PNGEncodeFast(const QString& FileName, const QImage& Picture, QByteArray& Bytes, int Bands = 0,
                        bool WithResolution = false);

}  // namespace quorin
