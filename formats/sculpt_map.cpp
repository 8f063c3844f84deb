#include "sculpt_map.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "point_flags.h"

#include "file_bytes.h"
#include "grid.h"
#include "sculpt_color.h"
#include "settings.h"
#include "shape_size.h"
#include "text_numbers.h"
#include "uFMXBitmapEx.h"
#include "uFMXIODialog.h"
#include "uFileIO.h"

namespace quorin {

namespace {

// Cells across the columns of the seven map grids; the rows follow from 1024 cells.
constexpr std::array<int, 7> MapColumnCells{32, 64, 128, 256, 16, 8, 4};
constexpr std::array<int, 4> MapSteps{2, 4, 8, 16};

const std::string PlainSct = "<0.0,0.0,0.0>:<1.0,1.0,1.0>";
const std::string NoRotation = ":<0.0,0.0,0.0>:";

bool Fallback(TCS& CS) {
    CSInit32(CS);
    return false;
}

// The first Count bytes of a file; false when it is shorter or cannot be read.
bool ReadHead(const QString& FileName, char* Bytes, qint64 Count) {
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) && file.read(Bytes, Count) == Count;
}

int64_t LE16(const char* p) { return uint8_t(p[0]) | uint8_t(p[1]) << 8; }
int64_t BE32(const char* p) {
    return int64_t(uint8_t(p[0])) << 24 | uint8_t(p[1]) << 16 | uint8_t(p[2]) << 8 | uint8_t(p[3]);
}

// A block's points with indices clamped into the grid and non-finite
// coordinates made NaN, which both encoders paint 127 and CPMaxMin passes over.
struct TBlockPoints {
    std::unique_ptr<TACP256> P{new TACP256};
    int Cols = 0, Rows = 0;  // distinct columns and rows: the rest repeat the last one
};

TBlockPoints BlockPoints(const TACP256& CP, int I0, int J0, int Cols, int Rows, int MaxI, int MaxJ) {
    const int lastI = std::clamp(MaxI, 1, CPGridMax) - 1, lastJ = std::clamp(MaxJ, 1, CPGridMax) - 1;
    TBlockPoints b;
    b.Cols = std::clamp(std::min(Cols, lastI - I0 + 1), 1, CPGridMax);
    b.Rows = std::clamp(std::min(Rows, lastJ - J0 + 1), 1, CPGridMax);
    for (int c = 0; c < b.Cols; ++c)
        for (int r = 0; r < b.Rows; ++r) {
            TDbl3D p = CP[size_t(std::clamp(I0 + c, 0, lastI))][size_t(std::clamp(J0 + r, 0, lastJ))];
            for (double& v : p)
                if (!std::isfinite(v)) v = std::numeric_limits<double>::quiet_NaN();
            (*b.P)[size_t(c)][size_t(r)] = p;
        }
    return b;
}

// Pixel x of a block painted Px pixels per cell belongs to point (x + Px div 2) div Px.
int PointOfPixel(int x, int Px) { return (x + Px / 2) / Px; }

}  // namespace

bool MapGeometryOf(int64_t Width, int64_t Height, TMapGeometry& Geometry) {
    if (Width <= 0 || Height <= 0) return false;
    for (const int ci : MapColumnCells) {
        const int cj = MapCells / ci;
        if (Width * cj != Height * ci || Width % ci != 0) continue;
        const int64_t step = Width / ci;
        if (std::find(MapSteps.begin(), MapSteps.end(), step) == MapSteps.end()) return false;
        Geometry = {ci + 1, cj + 1, int(step)};
        return true;
    }
    return false;
}

bool ImageFileSize(const QString& FileName, int64_t& Width, int64_t& Height) {
    switch (TFMXBitmapEx::FileExt(FileName)) {
        case fekPlatform: {
            const QSize size = QImageReader(FileName).size();
            if (!size.isValid()) return false;
            Width = size.width();
            Height = size.height();
            return true;
        }
        case fekTGA: {
            char h[18];
            if (!ReadHead(FileName, h, sizeof h)) return false;
            Width = LE16(h + 12);
            Height = LE16(h + 14);
            return true;
        }
        case fekPSD: {
            char h[26];
            if (!ReadHead(FileName, h, sizeof h) || QByteArray(h, 4) != "8BPS") return false;
            Height = BE32(h + 14);
            Width = BE32(h + 18);
            return true;
        }
        case fekNone:
            break;
    }
    return false;
}

namespace {

// BitmapFromFile with the reason of a failure.
int LoadMapPicture(const QString& FileName, QImage& Bitmap, QString& Why) {
    TFMXBitmapEx b;
    const TIOResult r = b.LoadFromFileEx(FileName, 0);
    if (!r.Ok() || b.isNull()) {
        Why = r.Ok() || r.Message.isEmpty() ? QStringLiteral("the file holds no picture") : r.Message;
        return -1;
    }
    Bitmap = b.convertToFormat(QImage::Format_ARGB32);
    return b.Author == DefaultAuthor ? 1 : 0;
}

bool NotAMapSize(TCS& CS, int64_t Width, int64_t Height, QString* Why) {
    if (Why)
        *Why = QStringLiteral("a picture of %1 x %2 pixels is not a sculpt map (1024 cells of 2, 4, 8 or 16 pixels)")
                   .arg(Width)
                   .arg(Height);
    return Fallback(CS);
}

}  // namespace

int BitmapFromFile(const QString& FileName, QImage& Bitmap) {
    QString why;
    return LoadMapPicture(FileName, Bitmap, why);
}

bool CSLoadFromBitmap(TCS& CS, const QString& FileName, int TypeHint, QString* Why) {
    TMapGeometry g;
    int64_t declaredW = 0, declaredH = 0;
    if (ImageFileSize(FileName, declaredW, declaredH) && !MapGeometryOf(declaredW, declaredH, g))
        return NotAMapSize(CS, declaredW, declaredH, Why);
    QImage bmp;
    QString why;
    const int decoding = LoadMapPicture(FileName, bmp, why);
    if (decoding < 0) {
        if (Why) *Why = why;
        return Fallback(CS);
    }
    if (!MapGeometryOf(bmp.width(), bmp.height(), g)) return NotAMapSize(CS, bmp.width(), bmp.height(), Why);
    const TRgbToDblVector decode = decoding == 1 ? RgbToDblVectorN : RgbToDblVectorS;

    CS.CPMaxI = g.MaxI;
    CS.CPMaxJ = g.MaxJ;
    ARSet(CS);
    // Column i at x = i s, row j at y = height - 1 - j s: the top pixel row is
    // the last grid row, and the last column and row lie on the edge pixels.
    const int W = bmp.width(), H = bmp.height();
    for (int j = 0; j < g.MaxJ; ++j) {
        const auto* line = reinterpret_cast<const TAlphaColor*>(bmp.constScanLine(std::max(H - 1 - j * g.Step, 0)));
        for (int i = 0; i < g.MaxI; ++i) decode(line[std::min(i * g.Step, W - 1)], CS.CP[size_t(i)][size_t(j)]);
    }
    CS.ScType = FSCType(CS, TypeHint);
    CSMarge(CS, (CS.CPMaxI - 1) / 2);
    // The selection stays, but the grid may have changed size: keep Count true
    // to it (the merge above already made every pole copy equal).
    CSGetCount(CS);
    return true;
}

void MaxSct(const TDbl3D& Max, const TDbl3D& Min, std::string& Text) {
    std::array<std::string, 2> parts;  // centre, size
    for (int k = 0; k < 3; ++k) {
        const double size = Settings.XYZSize[size_t(k)];
        const double a = (D3ToE3(Max[size_t(k)]) - D3ToE3(0)) * size;
        const double b = (D3ToE3(Min[size_t(k)]) - D3ToE3(0)) * size;
        double c, s;
        if (Settings.MaximizeWithSymmetry) {
            c = (0.9921875 * a + 1.0 * b) / 1.9921875;
            s = (a - b) / 1.984375 * 1.9921875;
        } else {
            c = (a + b) / 2;
            s = a - b;
        }
        const char* sep = k == 0 ? "" : ",";
        parts[0] += sep + FormatFixed(c, 8);
        parts[1] += sep + FormatFixed(s, 8);
    }
    Text = "<" + parts[0] + ">:<" + parts[1] + ">";
}

void CPRender(QImage& Canvas, int Px, int I0, int J0, int Cols, int Rows, const TACP256& CP, int MaxI, int MaxJ,
              std::string& Info) {
    const TBlockPoints block = BlockPoints(CP, I0, J0, Cols, Rows, MaxI, MaxJ);
    const TACP256& P = *block.P;
    std::string sct = PlainSct;
    TDbl3D max, min;
    if (Settings.AutoMaximize) {
        CPMaxMin(P, 0, 0, block.Cols, block.Rows, max, min);
        MaxSct(max, min, sct);
    }
    Info = sct + NoRotation + FCPType(P, 0, 0, block.Cols, block.Rows);
    if (Canvas.isNull() || Px < 1) return;

    std::vector<TAlphaColor> colours(size_t(block.Cols) * size_t(block.Rows));
    for (int c = 0; c < block.Cols; ++c)
        for (int r = 0; r < block.Rows; ++r)
            colours[size_t(c) * size_t(block.Rows) + size_t(r)] = Settings.AutoMaximize
                                                                      ? MRenderRGB(P[size_t(c)][size_t(r)], max, min)
                                                                      : RenderRGB(P[size_t(c)][size_t(r)]);

    if (Canvas.format() != QImage::Format_ARGB32) Canvas.convertTo(QImage::Format_ARGB32);
    // Each point paints a square of Px + 1 pixels centred on its corner of the
    // cells, later points over earlier ones; pixels past the last square (a
    // canvas larger than the block) keep their colour.
    const int reach = (Px / 2) + 1;
    const int width = std::min(Canvas.width(), (Cols - 1) * Px + reach);
    const int height = std::min(Canvas.height(), (Rows - 1) * Px + reach);
    std::vector<size_t> column(size_t(std::max(width, 0)));
    for (int x = 0; x < width; ++x)
        column[size_t(x)] = size_t(std::min({PointOfPixel(x, Px), Cols - 1, block.Cols - 1}));
    for (int y = 0; y < height; ++y) {
        // The top pixel row shows the block's last row.
        const int row = std::min(Rows - 1 - std::min(PointOfPixel(y, Px), Rows - 1), block.Rows - 1);
        auto* line = reinterpret_cast<TAlphaColor*>(Canvas.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = colours[column[size_t(x)] * size_t(block.Rows) + size_t(row)];
    }
}

QString FileNameNum(const QString& FileName, int N) {
    const QString base = ChangeFileExt(FileName, {});
    return NumberedName(base, N, FileName.mid(base.size()));
}

void PASetTrans(QImage& Bitmap) {
    if (!Settings.SculptTransparent || Bitmap.isNull()) return;
    if (Bitmap.format() != QImage::Format_ARGB32) Bitmap.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < Bitmap.height(); ++y) {
        auto* line = reinterpret_cast<TAlphaColor*>(Bitmap.scanLine(y));
        for (int x = 0; x < Bitmap.width(); ++x) line[x] &= 0x00FFFFFFu;
    }
}

namespace {

// How a grid above one map's cells is cut: blocks of Cols x Rows points,
// Step lines apart, while the block's first line lies before End.
struct TMapBlocks {
    bool Horizontal;
    int Cols, Rows, Step, End;
};

TMapBlocks MapBlocksOf(const TCS& CS) {
    const int cellsI = CS.CPMaxI - 1, cellsJ = CS.CPMaxJ - 1;
    const bool horizontal = Settings.DividedHorizontal;
    const int cols = horizontal ? CS.CPMaxI : MapCells / cellsJ + 1;
    const int rows = horizontal ? MapCells / cellsI + 1 : CS.CPMaxJ;
    return {horizontal, cols, rows, horizontal ? rows - 1 : cols - 1, horizontal ? cellsJ : cellsI};
}

bool WritableMapGrid(const TCS& CS) {
    return Settings.TgaSize / 32 >= 1 && CS.CPMaxI >= 2 && CS.CPMaxJ >= 2 && CS.CPMaxI <= CPGridMax &&
           CS.CPMaxJ <= CPGridMax;
}

bool OneMap(const TCS& CS) { return (CS.CPMaxI - 1) * (CS.CPMaxJ - 1) <= MapCells; }

// The name BitmapToFile gives a map named Name when the name is free.
QString MapFileName(const QString& Name) { return ChangeFileExt(Name, BitmapFileExt(Name)); }

}  // namespace

QStringList CPSaveToTGAFiles(const TCS& CS, const QString& FileName, TNamer Namer) {
    // A grid no map can hold is refused by the writer before any name is taken.
    if (!WritableMapGrid(CS)) return {MapFileName(FileName)};
    if (OneMap(CS)) return {Namer(FileName, BitmapFileExt(FileName))};
    QStringList names;
    const TMapBlocks b = MapBlocksOf(CS);
    for (int start = 0, n = 1; start < b.End; start += b.Step, ++n) {
        const QString map = FileNameNum(FileName, n);
        names << Namer(map, BitmapFileExt(map));
    }
    // The list keeps the whole base name, so shape.v2.tga lists into shape.v2.txt.
    if (Settings.OutputTextNUVET) names << Namer(FileName, QStringLiteral(".txt"));
    return names;
}

TIOResult CPSaveToTGA(const TCS& CS, const QStringList& Files) {
    const int px = Settings.TgaSize / 32;
    if (!WritableMapGrid(CS))
        return TIOResult::Failed(QStringLiteral("A grid of %1 x %2 points cannot be written as a sculpt map.")
                                     .arg(CS.CPMaxI)
                                     .arg(CS.CPMaxJ));
    std::string info;
    if (OneMap(CS)) {
        if (Files.size() != 1) return TIOResult::Failed(QStringLiteral("A sculpt map is one file."));
        QImage map((CS.CPMaxI - 1) * px, (CS.CPMaxJ - 1) * px, QImage::Format_ARGB32);
        CPRender(map, px, 0, 0, CS.CPMaxI, CS.CPMaxJ, CS.CP, CS.CPMaxI, CS.CPMaxJ, info);
        PASetTrans(map);
        return BitmapWrite(Files[0], map, true);
    }

    // Blocks of 1024 cells across the split direction; neighbours share their boundary line.
    const TMapBlocks b = MapBlocksOf(CS);
    const qsizetype maps = (b.End + b.Step - 1) / b.Step;
    if (Files.size() != maps + (Settings.OutputTextNUVET ? 1 : 0))
        return TIOResult::Failed(QStringLiteral("The names do not fit the sculpt maps of this grid."));
    QImage map((b.Cols - 1) * px, (b.Rows - 1) * px, QImage::Format_ARGB32);
    // The maps and their list replace the old ones as one set: a shape can be
    // rebuilt only from maps of the same save.
    std::vector<TFileContent> set;
    QString list;
    for (int start = 0, n = 0; start < b.End; start += b.Step, ++n) {
        const int i0 = b.Horizontal ? 0 : start, j0 = b.Horizontal ? start : 0;
        CPRender(map, px, i0, j0, b.Cols, b.Rows, CS.CP, CS.CPMaxI, CS.CPMaxJ, info);
        PASetTrans(map);
        QByteArray bytes;
        if (TIOResult r = BitmapToBytes(Files[n], map, true, bytes); !r.Ok()) return r;
        set.push_back({Files[n], std::move(bytes)});
        list += QFileInfo(Files[n]).completeBaseName() + u':' + QString::fromStdString(info) + u'\n';
    }
    // UTF-8 with a byte-order mark, like every text file the editor writes.
    if (Settings.OutputTextNUVET) set.push_back({Files.back(), QByteArrayLiteral("\xEF\xBB\xBF") + list.toUtf8()});
    return SaveFilesSafely(set);
}

}  // namespace quorin
