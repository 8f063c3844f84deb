#include "uFMXBitmapEx.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "file_bytes.h"
#include "picture_limit.h"
#include "picture_whole.h"
#include "png_writer.h"
#include "uFMXPSD.h"
#include "uFMXTGA.h"

namespace quorin {

namespace {

struct TExtKind {
    const char* Ext;
    TFileExtKind Kind;
};
constexpr std::array<TExtKind, 6> ExtKinds{{{"jpg", fekPlatform},
                                            {"jpeg", fekPlatform},
                                            {"png", fekPlatform},
                                            {"bmp", fekPlatform},
                                            {"psd", fekPSD},
                                            {"tga", fekTGA}}};

QString Suffix(const QString& FileName) { return QFileInfo(FileName).suffix().toLower(); }

// Pictures the banded PNG writer writes as Qt's would be read: 8-bit RGBA
// pixels and the resolution. Other pixel formats (which Qt writes as grey,
// palette or RGB files), text, a colour space or an offset (kept from a file
// the texture was loaded from) go through Qt's writer.
bool FastPNG(const QString& FileName, const QImage& Picture) {
    const bool rgba =
        Picture.format() == QImage::Format_ARGB32 || Picture.format() == QImage::Format_ARGB32_Premultiplied;
    return rgba && Suffix(FileName) == QLatin1String("png") && Picture.textKeys().isEmpty() &&
           !Picture.colorSpace().isValid() && Picture.offset().isNull();
}

TIOResult PlatformLoad(const QString& FileName, QImage& Bitmap) {
    QFile file(FileName);
    if (TIOResult r = OpenForReading(file); !r.Ok()) return r;
    QImageReader reader(&file);
    // The declared size decides before any pixel is decoded; Qt's own
    // allocation limit is the same, for formats whose size shows only later.
    reader.setAllocationLimit(int(MaxPictureBytes >> 20));
    // Taken from the content, whatever the name says, before a failed look at
    // the header makes the reader forget it.
    const QByteArray format = reader.format();
    const auto refused = [&FileName](TIOResult R) {
        R.Message = FileName + QStringLiteral(": ") + R.Message;
        return R;
    };
    // A BMP whose rows are stored top-down declares a negative height.
    const QSize declared = reader.size();
    const int64_t width = declared.width(), height = std::abs(int64_t(declared.height()));
    if (PictureTooLarge(width, height)) return refused(PictureTooLargeResult(width, height));
    // Qt's BMP and JPEG readers decode a file cut short as a whole picture.
    if (TIOResult r = PictureFileWhole(format, file); !r.Ok()) return refused(r);
    // A whole run-length BMP may still leave pixels out (a move, an early end
    // of line or of the bitmap), and Qt's reader leaves those as the memory
    // held them. Given a picture of the size and format it decodes into
    // (8-bit palette indices), it decodes into that one: cleared first, the
    // pixels left out are colour 0 of the palette.
    QImage image;
    if (format == "bmp" && reader.imageFormat() == QImage::Format_Indexed8 && width > 0 && height > 0) {
        image = QImage(int(width), int(height), QImage::Format_Indexed8);
        image.fill(0u);
    }
    if (!reader.read(&image)) {
        const QString why = QStringLiteral("%1: %2").arg(FileName, reader.errorString());
        // A file no codec recognises is the quiet case; one whose codec
        // recognised it and could not decode it is corrupt.
        return reader.error() == QImageReader::UnsupportedFormatError ? TIOResult::Unsupported(why)
                                                                      : TIOResult::Failed(why);
    }
    Bitmap = image.convertToFormat(QImage::Format_ARGB32);
    return TIOResult::Success();
}

}  // namespace

TFMXBitmapEx::TFMXBitmapEx(int AWidth, int AHeight)
    : QImage(AWidth > 0 && AHeight > 0 ? QImage(AWidth, AHeight, QImage::Format_ARGB32) : QImage()) {
    // QImage leaves new pixels as the memory held them; a new picture is transparent black.
    fill(0u);
}

TFMXBitmapEx::TFMXBitmapEx(const QImage& Picture) : QImage(Picture.convertToFormat(QImage::Format_ARGB32)) {}

TFileExtKind TFMXBitmapEx::FileExt(const QString& FileName) {
    const QString ext = Suffix(FileName);
    for (const TExtKind& k : ExtKinds)
        if (ext == QLatin1String(k.Ext)) return k.Kind;
    return fekNone;
}

TIOResult TFMXBitmapEx::LoadFromFileEx(const QString& FileName, float Angle) {
    QImage& picture = *this;
    picture = QImage();
    TIOResult result;
    switch (FileExt(FileName)) {
        case fekPlatform:
            return PlatformLoad(FileName, picture);
        case fekPSD:
            result = PSDLoadFrmoFile(FileName, picture);
            break;
        case fekTGA:
            result = TGALoadFromFile(FileName, picture, Author);
            break;
        case fekNone:
            return TIOResult::Unsupported(QStringLiteral("No picture codec reads %1.").arg(FileName));
    }
    if (result.Ok() && Angle != 0) {
        QTransform rotation;
        rotation.rotate(Angle);
        picture = picture.transformed(rotation, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    }
    return result;
}

TIOResult TFMXBitmapEx::SaveToStreamEx(const QString& FileName, QIODevice& Stream) const {
    switch (FileExt(FileName)) {
        case fekPlatform: {
            if (FastPNG(FileName, *this)) {
                QByteArray bytes;
                if (TIOResult r = PNGEncodeFast(FileName, *this, bytes, 0, true); !r.Ok()) return r;
                return Stream.write(bytes) == bytes.size() ? TIOResult::Success()
                                                           : TIOResult::Failed(Stream.errorString());
            }
            QImageWriter writer(&Stream, Suffix(FileName).toLatin1());
            return writer.write(*this) ? TIOResult::Success() : TIOResult::Failed(writer.errorString());
        }
        case fekPSD:
            return PSDSaveToStream(Stream, *this);
        case fekTGA: {
            TTGAParamsVals params;
            params.AuthorName = Author;
            params.Alpha = hasAlpha;
            return WriteTGAStream(Stream, params, *this);
        }
        case fekNone:
            break;
    }
    return TIOResult::Unsupported(QStringLiteral("No picture codec writes %1.").arg(FileName));
}

TIOResult TFMXBitmapEx::SaveToFileEx(const QString& FileName) const {
    switch (FileExt(FileName)) {
        case fekPlatform: {
            // Encoded in memory first: Qt's PNG writer loses its row buffer
            // when libpng meets a write error, as on a full disk.
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (TIOResult r = SaveToStreamEx(FileName, buffer); !r.Ok()) {
                r.Message = QStringLiteral("Cannot write %1: %2").arg(FileName, r.Message);
                return r;
            }
            const QByteArray& bytes = buffer.data();
            return SaveFileSafely(FileName, std::string_view(bytes.constData(), size_t(bytes.size())));
        }
        case fekPSD:
            return PSDSaveToFile(FileName, *this);
        case fekTGA:
            return TGASaveToFile(FileName, *this, Author, hasAlpha);
        case fekNone:
            break;
    }
    return TIOResult::Unsupported(QStringLiteral("No picture codec writes %1.").arg(FileName));
}

}  // namespace quorin
