/*
 * Reads pictures resampled to fixed sizes: background pictures, which are also brightened, and
 * textures. It writes pictures as PNG or TGA to a file, a device or a byte buffer, and cuts a
 * texture into numbered bands saved as one set. LoadResampled is the one way in for every reader.
 * FilePicture is the one way out for every writer, so every written file gets the same author and
 * alpha flag.
 */
#include "uFileIO.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "grid.h"
#include "rounding.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uFMXBitmapEx.h"
#include "uFMXIODialog.h"
#include "uFMXProc.h"

namespace quorin {

namespace {

// Cells of one sculpt map.
constexpr int MapCells = 1024;

// Maps each channel value c to round(0.4 c + 153), capped at 255, which squeezes 0..255 into
// 153..255: 0 gives 153, 100 gives 193, 255 gives 255.
std::array<uint8_t, 256> BrightTable() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[size_t(c)] = uint8_t(std::min<int64_t>(255, Round(0.4 * c + 153.0)));
    return t;
}
const std::array<uint8_t, 256> Bright = BrightTable();

// A picture from a file, resampled to Width x Height. An empty picture (a file
// no codec could decode) comes back Unsupported and is not resampled.
TIOResult LoadResampled(const QString& FileName, int Width, int Height, QImage& Picture) {
    TFMXBitmapEx b;
    TIOResult r = b.LoadFromFileEx(FileName, 0);
    if (r.Ok() && b.isNull()) r = TIOResult::Unsupported(QStringLiteral("%1 holds no picture.").arg(FileName));
    if (!r.Ok()) return r;
    FMXResample(b, Width, Height, FilterLanczos3);
    // A resample that misses the asked size is reported as Failed rather than handing on a picture
    // of the wrong size.
    if (b.width() != Width || b.height() != Height)
        return TIOResult::Failed(
            QStringLiteral("%1 could not be resized to %2 x %3.").arg(FileName).arg(Width).arg(Height));
    Picture = std::move(b);
    return r;
}

}  // namespace

void IEBright(QImage& Bitmap) {
    if (Bitmap.isNull()) return;
    // ARGB32 lets each pixel be read as one 32-bit word with alpha in the top byte and red, green
    // and blue below it, which is the layout the loop takes apart.
    if (Bitmap.format() != QImage::Format_ARGB32) Bitmap.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x) {
            const uint32_t c = line[x];
            // Alpha stays as it is, and each colour channel goes through Bright on its own.
            line[x] = (c & 0xFF000000u) | uint32_t(Bright[(c >> 16) & 0xFF]) << 16 |
                      uint32_t(Bright[(c >> 8) & 0xFF]) << 8 | Bright[c & 0xFF];
        }
    }
}

// Answers 0 and replaces Bitmap only on success. Otherwise it answers -1, leaves Bitmap untouched
// and, when Why is given, stores the reason there, including the text of any exception thrown
// while loading.
int BkBitmapFromFile(const QString& FileName, QImage& Bitmap, QString* Why) {
    QString reason;
    try {
        QImage picture;
        const TIOResult r = LoadResampled(FileName, BkImageSize, BkImageSize, picture);
        if (r.Ok()) {
            IEBright(picture);
            Bitmap = std::move(picture);
            return 0;
        }
        reason = r.Message;
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    if (Why) *Why = reason;
    return -1;
}

TIOResult TxBaseBmpFromFile(const QString& FileName) {
    QImage picture;
    const TIOResult r = LoadResampled(FileName, TxWidth, TxHeight, picture);
    if (!r.Ok()) return r;
    // The base picture is replaced before TxBmpCopyBase runs, and only after a load that
    // succeeded.
    TxBaseBmp = std::move(picture);
    TxBmpCopyBase();
    return r;
}

TIOResult DivTxLoad(const QString& FileName, QImage& Bitmap) {
    return LoadResampled(FileName, TxWidth, TxHeight, Bitmap);
}

QString BitmapFileExt(const QString& FileName) {
    // Any other suffix, and no suffix at all, gives ".tga".
    const bool png = QFileInfo(FileName).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    return png ? QStringLiteral(".png") : QStringLiteral(".tga");
}

namespace {

// The picture as every TGA file of the program is written.
TFMXBitmapEx FilePicture(const QImage& Bitmap, bool Alpha) {
    TFMXBitmapEx out(Bitmap);
    out.Author = MapAuthor;
    out.hasAlpha = Alpha;
    return out;
}

}  // namespace

TIOResult BitmapWrite(const QString& FileName, const QImage& Bitmap, bool Alpha) {
    return FilePicture(Bitmap, Alpha).SaveToFileEx(FileName);
}

QString BitmapFileName(const QString& FileName) { return FileNameNew(FileName, BitmapFileExt(FileName)); }

TIOResult BitmapToFile(QString& FileName, const QImage& Bitmap, bool Alpha) {
    FileName = BitmapFileName(FileName);
    return BitmapWrite(FileName, Bitmap, Alpha);
}

TDeviceWrite BitmapWriteTo(const QString& FileName, const QImage& Bitmap, bool Alpha) {
    // Captures the name, picture and flag by value, so the returned writer can run after the
    // caller's objects are gone.
    return [FileName, Bitmap, Alpha](QIODevice& Device) {
        return FilePicture(Bitmap, Alpha).SaveToStreamEx(FileName, Device);
    };
}

TIOResult BitmapToBytes(const QString& FileName, const QImage& Bitmap, bool Alpha, QByteArray& Bytes) {
    // The picture's bytes go into Bytes through the buffer; on failure the message is prefixed
    // with the file name.
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::WriteOnly);
    TIOResult r = BitmapWriteTo(FileName, Bitmap, Alpha)(buffer);
    if (!r.Ok()) r.Message = QStringLiteral("Cannot write %1: %2").arg(FileName, r.Message);
    return r;
}

QString NumberedName(const QString& Base, int N, const QString& Ext) {
    // N is padded to two digits: ("tex", 3, ".tga") gives "tex-03.tga", and 100 gives
    // "tex-100.tga".
    return Base + u'-' + QStringLiteral("%1").arg(N, 2, 10, QLatin1Char('0')) + Ext;
}

TIOResult DivTxSave(const QString& BaseName, const QString& Ext, const QString& TextureFile, int CellsI, int CellsJ) {
    // A texture that came from a file is cut from the file's picture, without the painter's strokes.
    QImage source;
    if (!TextureFile.isEmpty() && QFileInfo::exists(TextureFile)) {
        const TIOResult r = DivTxLoad(TextureFile, source);
        // Only a Failed load stops the save. Any other outcome leaves source null, so the painted
        // texture TxBmp is used instead.
        if (r.Status == TIOStatus::Failed) return r;
    }
    if (source.isNull()) source = TxBmp;

    const bool horizontal = Settings.DividedHorizontal;
    // Horizontal bands are cut across the height, with CellsI cells each; otherwise the bands are
    // cut across the width.
    const int across = horizontal ? CellsI : CellsJ, along = horizontal ? CellsJ : CellsI;
    // Only whole blocks count; a grid of fewer than 1024 cells gives none.
    const int perBlock = across >= 1 && across <= MapCells ? MapCells / across : 0;
    // For example, 32 cells across give 32 rows per block, and 64 along then give 2 bands.
    const int n = perBlock > 0 ? std::max(along, 0) / perBlock : 0;
    const int extent = horizontal ? source.height() : source.width();
    // The bands replace their old files as one set, so a texture is never put
    // together from bands of two saves; each band is cut as it is written.
    std::vector<TFileWrite> set;
    for (int k = 0; k < n; ++k) {
        // Band edges are rounded from k * extent / n, so the bands cover the picture without gap
        // or overlap: extent 1000 with n = 3 gives edges 0, 333, 667 and 1000.
        const int from = int(Round(double(k) * extent / n)), to = int(Round(double(k + 1) * extent / n));
        const QRect band =
            horizontal ? QRect(0, from, source.width(), to - from) : QRect(from, 0, to - from, source.height());
        const QString name = BitmapFileName(NumberedName(BaseName, k + 1, Ext));
        // Source and band are captured by value, and the band is copied out only when its file is
        // written.
        set.push_back({name, [name, source, band](QIODevice& Device) {
                           return BitmapWriteTo(name, source.copy(band), true)(Device);
                       }});
    }
    return SaveFilesSafely(set);
}

}  // namespace quorin
