// Whether a BMP or JPEG file holds the whole of its picture. Qt's readers
// answer success for such a file cut short: the BMP reader leaves the rows it
// never read as the memory held them, the JPEG reader paints the missing part
// grey. The file's structure tells before Qt decodes a pixel.
#pragma once

#include <QByteArray>
#include <QFile>
#include <cstdint>

#include "io_result.h"

namespace quorin {

// Checks the bytes of a file that Qt reads as Format ("bmp" or "jpeg"; any
// other format answers Success): Failed with the reason when the file ends
// before the end of its picture (for JPEG, before its end marker: bytes after
// it are ignored, as Qt ignores them) or inside its header, or when the header
// is impossible. A header Qt refuses by itself is left to Qt.
TIOResult PictureBytesWhole(const QByteArray& Format, const uint8_t* Data, int64_t Size);
// The same check of an open file, read from its start; the position a reader
// has reached in it stays. A device that cannot seek is not checked.
TIOResult PictureFileWhole(const QByteArray& Format, QFile& File);

}  // namespace quorin
