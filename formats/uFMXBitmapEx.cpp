#include "uFMXBitmapEx.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>
#include <array>
#include <utility>

#include "file_bytes.h"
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

TIOResult PlatformLoad(const QString& FileName, QImage& Bitmap) {
    QFile file(FileName);
    if (TIOResult r = OpenForReading(file); !r.Ok()) return r;
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull()) {
        const QString why = QStringLiteral("%1: %2").arg(FileName, reader.errorString());
        // A file no codec recognises is the quiet case; one whose codec
        // recognised it and could not decode it is corrupt.
        return reader.error() == QImageReader::UnsupportedFormatError ? TIOResult::Unsupported(why)
                                                                      : TIOResult::Failed(why);
    }
    Bitmap = image.convertToFormat(QImage::Format_ARGB32);
    return TIOResult::Success();
}

TIOResult PlatformSave(const QString& FileName, const QImage& Bitmap) {
    return SaveFileSafely(FileName, [&](QIODevice& Stream) {
        QImageWriter writer(&Stream, Suffix(FileName).toLatin1());
        return writer.write(Bitmap) ? TIOResult::Success() : TIOResult::Failed(writer.errorString());
    });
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

TIOResult TFMXBitmapEx::SaveToFileEx(const QString& FileName) const {
    switch (FileExt(FileName)) {
        case fekPlatform:
            return PlatformSave(FileName, *this);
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
