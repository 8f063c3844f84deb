// The one door through which pictures are read from and written to files: a
// QImage (kept as Format_ARGB32, never premultiplied) with the author text of
// a TGA file and the TGA pixel format, choosing the codec by file extension.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

#include "io_result.h"

namespace quorin {

inline const QString DefaultAuthor = QStringLiteral("PELMO PROJECT");

// Codec kinds by extension.
enum TFileExtKind { fekPlatform = 0, fekPSD = 1, fekTGA = 2, fekNone = 3 };

class TFMXBitmapEx : public QImage {
public:
    // Every pixel 0 (transparent black).
    explicit TFMXBitmapEx(int AWidth = 0, int AHeight = 0);
    // A copy of Picture in Format_ARGB32, ready to be saved.
    explicit TFMXBitmapEx(const QImage& Picture);

    // Written into a TGA file's extension area; replaced by the author text of
    // a TGA file read (empty when it has none).
    QString Author = DefaultAuthor;
    // TGA pixel format on writing: 32 bits uncompressed with alpha, or 24 bits run-length encoded.
    bool hasAlpha = true;

    // Replaces the picture by the file's content. TGA and PSD pictures are
    // rotated by Angle degrees when it is not 0. Whenever the result is not Ok
    // the picture is left empty; Unsupported means no codec could make
    // anything of the file (no error to show), Failed a real error (among
    // them a file its codec recognised but could not decode, a file that ends
    // before the end of its picture, whatever its format, and a picture over
    // the size limit of picture_limit.h, refused from its header).
    TIOResult LoadFromFileEx(const QString& FileName, float Angle);
    // Writes the picture; an extension no codec serves writes nothing and answers Unsupported.
    TIOResult SaveToFileEx(const QString& FileName) const;
    // The bytes SaveToFileEx would write for FileName, into Stream at its position.
    TIOResult SaveToStreamEx(const QString& FileName, QIODevice& Stream) const;

    static TFileExtKind FileExt(const QString& FileName);
};

}  // namespace quorin
