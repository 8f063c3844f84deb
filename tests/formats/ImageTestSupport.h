// Pictures for codec tests: a generated picture with runs, noise and
// transparent pixels that keep their colour; pixel comparison; the folder of
// files written by other programs; whole files and folders read as bytes; and
// Pillow as an outside reader.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QString>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>

namespace quorin::test {

// Big-endian fields, as picture file headers store them.
inline QByteArray BE16(uint32_t v) { return QByteArray().append(char(v >> 8)).append(char(v)); }
inline QByteArray BE32(uint32_t v) { return BE16(v >> 16) + BE16(v); }
// Little-endian fields, as BMP headers store them.
inline QByteArray LE16(uint32_t v) { return QByteArray().append(char(v)).append(char(v >> 8)); }
inline QByteArray LE32(uint32_t v) { return LE16(v) + LE16(v >> 16); }

// A BMP file's two headers (the 40-byte info header) for pixel data of
// DataSize bytes right after them and Colours palette entries.
inline QByteArray BmpHeaders(int W, int H, int Bits, uint32_t Compression, uint32_t DataSize, uint32_t Colours = 0) {
    const uint32_t offset = 14 + 40 + 4 * Colours;
    return "BM" + LE32(offset + DataSize) + LE32(0) + LE32(offset) + LE32(40) + LE32(uint32_t(W)) + LE32(uint32_t(H)) +
           LE16(1) + LE16(uint32_t(Bits)) + LE32(Compression) + LE32(DataSize) + LE32(2835) + LE32(2835) +
           LE32(Colours) + LE32(0);
}

// An uncompressed BMP file of the picture, 24 or 32 bits a pixel, its rows
// stored bottom-up or (with a negative height) top-down: Qt writes only
// bottom-up 24-bit files.
inline QByteArray BmpBytes(const QImage& Picture, int Bits, bool TopDown) {
    const QImage img = Picture.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height(), stride = (w * Bits + 31) / 32 * 4;
    QByteArray rows;
    for (int k = 0; k < h; ++k) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(TopDown ? k : h - 1 - k));
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            row.append(char(line[x])).append(char(line[x] >> 8)).append(char(line[x] >> 16));
            if (Bits == 32) row.append(char(line[x] >> 24));
        }
        rows += row.leftJustified(stride, '\0');
    }
    return BmpHeaders(w, TopDown ? -h : h, Bits, 0, uint32_t(rows.size())) + rows;
}

// A JPEG file of the picture as Qt writes it, baseline or progressive.
inline QByteArray JpegBytes(const QImage& Picture, bool Progressive) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(Progressive);
    EXPECT_TRUE(writer.write(Picture)) << writer.errorString().toStdString();
    return buffer.data();
}

// Left half: runs of equal pixels of varying length; right half: noise. Every
// fifth pixel of the noise is fully transparent but keeps its colour.
inline QImage CodecPicture(int W, int H, unsigned Seed = 7) {
    QImage img(W, H, QImage::Format_ARGB32);
    std::mt19937 rng(Seed);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        uint32_t run = 0;
        int left = 0;
        for (int x = 0; x < W; ++x) {
            if (x < W / 2) {
                if (left == 0) {
                    run = rng() | 0xFF000000u;
                    left = 1 + int(rng() % 300);
                }
                line[x] = run;
                --left;
            } else {
                const uint32_t c = rng();
                line[x] = x % 5 == 0 ? c & 0x00FFFFFFu : c | 0x80000000u;
            }
        }
    }
    return img;
}

inline ::testing::AssertionResult SamePixels(const QImage& A, const QImage& B) {
    if (A.size() != B.size())
        return ::testing::AssertionFailure()
               << "sizes " << A.width() << "x" << A.height() << " and " << B.width() << "x" << B.height();
    const QImage a = A.convertToFormat(QImage::Format_ARGB32), b = B.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        // Whole rows first: large pictures compare in a moment.
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) == 0) continue;
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): " << QString::number(a.pixel(x, y), 16).toStdString()
                       << " and " << QString::number(b.pixel(x, y), 16).toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The picture with every alpha set to 255, as a 24-bit file gives it back.
inline QImage Opaque(const QImage& Img) {
    QImage out = Img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) line[x] |= 0xFF000000u;
    }
    return out;
}

// Files written by other programs, or empty when the folder is absent.
inline QString TestImagesDir() {
    const QString dir = QStringLiteral(QUORIN_TESTDATA_DIR "/images/");
    return QFileInfo::exists(dir) ? dir : QString();
}

inline QByteArray ReadAll(const QString& FileName) {
    QFile f(FileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& FileName, const QByteArray& Bytes) {
    QFile f(FileName);
    return f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
}

// Every file of a folder with its bytes.
inline std::map<QString, QByteArray> FolderFiles(const QString& Folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = ReadAll(Folder + u'/' + name);
    return files;
}

// Debian's Pillow; another python3 earlier on PATH may lack it.
inline const QString PythonWithPillow = QStringLiteral("/usr/bin/python3");

inline bool PillowAvailable() {
    QProcess p;
    p.start(PythonWithPillow, {QStringLiteral("-c"), QStringLiteral("import PIL")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Several files as Pillow decodes them (converted to RGBA), in one run of
// it: a null image for each file it refuses.
inline QList<QImage> PillowDecodeAll(const QStringList& Files) {
    constexpr char script[] =
        "import sys\n"
        "from PIL import Image\n"
        "for name in sys.argv[1:]:\n"
        "    try:\n"
        "        im = Image.open(name).convert('RGBA')\n"
        "        sys.stdout.buffer.write(b'%d %d\\n' % im.size + im.tobytes())\n"
        "    except Exception:\n"
        "        sys.stdout.buffer.write(b'0 0\\n')\n";
    QList<QImage> images;
    QProcess p;
    p.start(PythonWithPillow, QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + Files);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return images;
    const QByteArray out = p.readAllStandardOutput();
    qsizetype at = 0;
    while (images.size() < Files.size()) {
        const qsizetype eol = out.indexOf('\n', at);
        const QList<QByteArray> size = out.mid(at, eol - at).split(' ');
        if (eol < 0 || size.size() != 2) break;
        const int w = size[0].toInt(), h = size[1].toInt();
        at = eol + 1;
        if (out.size() - at < qsizetype(w) * h * 4) break;
        images.append(
            w > 0 ? QImage(reinterpret_cast<const uchar*>(out.constData() + at), w, h, w * 4, QImage::Format_RGBA8888)
                        .convertToFormat(QImage::Format_ARGB32)
                  : QImage());
        at += qsizetype(w) * h * 4;
    }
    return images;
}

// The picture as Pillow decodes it (converted to RGBA), or a null image when Pillow refuses the file.
inline QImage PillowDecode(const QString& FileName) { return PillowDecodeAll({FileName}).value(0); }

// ImageMagick 6's converter, as Debian installs it.
inline const QString MagickConvert = QStringLiteral("/usr/bin/convert-im6.q16");

inline bool MagickAvailable() { return QFileInfo(MagickConvert).isExecutable(); }

// Several files of W x H pixels as ImageMagick decodes them into 8-bit RGBA,
// in one run of it; none when it refuses one or gives another size.
inline QList<QImage> MagickDecodeAll(const QStringList& Files, int W, int H) {
    QList<QImage> images;
    QProcess p;
    p.start(MagickConvert,
            Files + QStringList{QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("RGBA:-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return images;
    const QByteArray out = p.readAllStandardOutput();
    const qsizetype size = qsizetype(W) * H * 4;
    if (out.size() != size * Files.size()) return images;
    for (qsizetype k = 0; k < Files.size(); ++k)
        images.append(
            QImage(reinterpret_cast<const uchar*>(out.constData() + k * size), W, H, W * 4, QImage::Format_RGBA8888)
                .convertToFormat(QImage::Format_ARGB32));
    return images;
}

}  // namespace quorin::test
