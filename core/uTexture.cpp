/*
 * Paints the texture view's bitmaps. TxBaseBmpInit prepares the base bitmap for a grid with
 * background bands, coloured grid lines and mesh labels, and TxBaseBmpDraw then marks selected
 * cells on it. TxCtrlPBmpUpdate builds the control bitmap from a source picture tiled by the UV
 * profile and adds the line grid, the locked and selected points and the labels. The tiled picture
 * and the grid layer are kept in TxTileCache and rebuilt only when their inputs change. Grid rows
 * run upward, so row j sits C·(CPMaxJ - 1 - j) pixels from the top.
 */
#include "uTexture.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "uFMXProc.h"
#include "uFlags.h"
#include "uNum.h"
#include "uSettings.h"
#include "uSides.h"

namespace quorin {

namespace {

constexpr double C = TxCellSize;

// Zero-filled, that is transparent black, since a new QImage's pixels are otherwise undefined.
QImage NewBitmap(QSize Size, QImage::Format Format) {
    QImage b(Size, Format);
    b.fill(0);
    return b;
}

// Pixel x covers x .. x + 1, so with antialiasing a one-pixel line at x + 0.5
// fills exactly column x, as the coordinates below are laid out.
void BeginCanvas(QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }

void Stroke(QPainter& p, TAlphaColor Color, double Thickness) {
    p.setPen(QPen(QColor::fromRgba(Color), Thickness, Qt::SolidLine, Qt::FlatCap));
}

void FillRect(QPainter& p, double x0, double y0, double x1, double y1, TAlphaColor Color) {
    p.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), QColor::fromRgba(Color));
}

void VLine(QPainter& p, double x, double Height) { p.drawLine(QPointF(x, 0), QPointF(x, Height)); }
void HLine(QPainter& p, double y, double Width) { p.drawLine(QPointF(0, y), QPointF(Width, y)); }

// Column (or row) line k of the grid texture: two pixels wide inside, one at the borders.
void GridLinePair(QPainter& p, int k, int Max, bool vertical, double Length) {
    // Example: k = 0 draws only the line at 0.5 (pixel column 0), and the last line only the one
    // at C·k - 0.5. Every other line draws both and covers columns C·k - 1 and C·k.
    auto line = vertical ? VLine : HLine;
    if (k >= 1) line(p, C * k - 0.5, Length);
    if (k <= Max - 2) line(p, C * k + 0.5, Length);
}

// States without a side colour give 0, which DrawOverlayGrid treats as no side lines.
TAlphaColor SideColor(TCrI c) {
    switch (c) {
        case crCurrent:
            return TxCurrentSideColor;
        case crSide0:
            return TxSide0Color;
        case crSide1:
            return TxSide1Color;
        default:
            return 0;
    }
}

// Grid lines two pixels wide over every column and row, then two lines three
// pixels wide on either side of each column and row that has a side state.
void DrawOverlayGrid(QImage& Ctrl, const TTxGridColors& g) {
    QPainter p(&Ctrl);
    BeginCanvas(p);
    const double W = Ctrl.width(), H = Ctrl.height();
    const int columns = int(g.Line[0].size()), rows = int(g.Line[1].size());
    // Row 0 is at the bottom of the bitmap.
    auto rowY = [rows](int j) { return C * (rows - 1 - j); };
    for (int i = 0; i < columns; ++i) {
        Stroke(p, g.Line[0][size_t(i)], 2);
        VLine(p, C * i + 0.5, H);
    }
    for (int j = 0; j < rows; ++j) {
        Stroke(p, g.Line[1][size_t(j)], 2);
        HLine(p, rowY(j) + 0.5, W);
    }
    for (int i = 0; i < columns; ++i) {
        if (const TAlphaColor c = g.Side[0][size_t(i)]) {
            Stroke(p, c, 3);
            VLine(p, C * i - 2.5, H);
            VLine(p, C * i + 2.5, H);
        }
    }
    for (int j = 0; j < rows; ++j) {
        if (const TAlphaColor c = g.Side[1][size_t(j)]) {
            Stroke(p, c, 3);
            HLine(p, rowY(j) - 2.5, W);
            HLine(p, rowY(j) + 2.5, W);
        }
    }
}

// Locked points as cyan discs, selected points as smaller red discs over them.
void DrawOverlayPoints(const TCS& CS, QImage& Ctrl) {
    QPainter p(&Ctrl);
    BeginCanvas(p);
    p.setPen(Qt::NoPen);
    // The locked disc is drawn first and larger, so a point that is both locked and selected shows
    // a ring around the selected disc.
    const QBrush locked(QColor::fromRgba(TxLockedColor)), selected(QColor::fromRgba(TxSelectedColor));
    for (int i = 0; i < CS.CPMaxI; ++i) {
        for (int j = 0; j < CS.CPMaxJ; ++j) {
            if (!CS.RP[i][j] && !CS.SP[i][j]) continue;
            const QPointF centre(C * i + 0.5, C * (CS.CPMaxJ - 1 - j) + 0.5);
            if (CS.RP[i][j]) {
                p.setBrush(locked);
                p.drawEllipse(centre, 6.5, 6.5);
            }
            if (CS.SP[i][j]) {
                p.setBrush(selected);
                p.drawEllipse(centre, 5.5, 5.5);
            }
        }
    }
}

// Returns b itself, sharing its data, when no conversion is needed; the same holds for
// AsPremultiplied.
QImage AsARGB32(const QImage& b) {
    return b.format() == QImage::Format_ARGB32 ? b : b.convertToFormat(QImage::Format_ARGB32);
}

QImage AsPremultiplied(const QImage& b) {
    return b.format() == QImage::Format_ARGB32_Premultiplied ? b
                                                             : b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Example: Size 256 with scale 300 would give a tile under one pixel, so the scale falls back to
// 1.
double UsableScale(double Scale, int Size) {
    return std::isfinite(Scale) && Scale > 0 && Size / Scale >= 1 ? Scale : 1.0;
}

// The tile is Size / Scale pixels wide, and the origin keeps the scaled picture centred, shifted
// by Offset of the size. Example: Size 256, Scale 2 and Offset 0 give a 128-pixel tile with origin
// 256·(0.5 - 0.25) = 64; Offset 0.5 gives 128, which folds to 0.
TTxAxisTiling AxisTiling(double Scale, double Offset, int Size) {
    if (!std::isfinite(Offset)) Offset = 0;
    const int64_t tile = Trunc(Size / Scale);
    // The origin is a 32-bit float; only its place within one tile matters. An
    // origin beyond the float range comes out as 0.
    const float origin = static_cast<float>(Size * (0.5 - (0.5 - Offset) / Scale));
    return {int(tile), int(PosMod(Round(std::fmod(double(origin), double(tile))), tile))};
}

// Src scaled to one tile and repeated over a premultiplied bitmap of Src's
// size, row span by row span.
QImage MakeTiled(const QImage& Src, const TTxTiling& t) {
    const int W = Src.width(), H = Src.height();
    QImage tile;
    if (t.X.Size == W && t.Y.Size == H)
        tile = AsARGB32(Src);
    else
        FMXResampleTo(Src, tile, t.X.Size, t.Y.Size, FilterFastLinear);
    // Without memory for the tile the texture is shown once, unscaled.
    if (tile.width() != t.X.Size || tile.height() != t.Y.Size) return AsPremultiplied(Src);
    tile = AsPremultiplied(tile);
    // A tile the size of Src with no offset is already the whole picture.
    if (tile.size() == Src.size() && t.X.Origin == 0 && t.Y.Origin == 0) return tile;

    QImage out(W, H, QImage::Format_ARGB32_Premultiplied);
    // Without memory for the full bitmap, a single tile is shown.
    if (out.isNull()) return tile;
    const int tw = t.X.Size;
    // Tile column 0 lands at pixel Origin. Example: width 256, tile 128 and origin 64 give
    // firstColumn 64. Pixels 0 .. 63 then copy tile columns 64 .. 127, pixels 64 .. 191 copy the
    // whole tile, and pixels 192 .. 255 copy its first 64 columns.
    const int firstColumn = int(PosMod(-t.X.Origin, tw));
    for (int y = 0; y < H; ++y) {
        // Both images are 32-bit premultiplied, so pixels are copied as raw words.
        const auto* in = reinterpret_cast<const uint32_t*>(tile.constScanLine(int(PosMod(y - t.Y.Origin, t.Y.Size))));
        auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0, sx = firstColumn; x < W; sx = 0) {
            const int n = std::min(tw - sx, W - x);
            std::memcpy(dst + x, in + sx, size_t(n) * sizeof(uint32_t));
            x += n;
        }
    }
    return out;
}

}  // namespace

void TxBmpSetSize(int Width, int Height) {
    // Negative sizes give empty bitmaps, and a bitmap already of the right size keeps its picture.
    const QSize size(std::max(Width, 0), std::max(Height, 0));
    for (QImage* b : {&TxBaseBmp, &TxBmp})
        if (b->size() != size) *b = NewBitmap(size, QImage::Format_ARGB32);
    if (TxCtrlBmp.size() != size) TxCtrlBmp = NewBitmap(size, QImage::Format_ARGB32_Premultiplied);
}

void TxBaseBG(QImage& Bitmap, int MaxI, int MaxJ) {
    if (Bitmap.isNull()) return;
    QPainter p(&Bitmap);
    const double W = Bitmap.width(), H = Bitmap.height();
    // Up to 1024 cells make a single sculpt map, which gets the plain background.
    if ((MaxI - 1) * (MaxJ - 1) <= 1024) {
        FillRect(p, 0, 0, W, H, TxBackColor);
        return;
    }
    // One band per sculpt map, alternating white and grey from the top (or the left).
    const bool rows = Settings.DividedHorizontal;
    // Example: divided horizontally with MaxI 33 and MaxJ 129 makes 4096 cells; step is 1024 / 32
    // = 32, giving four bands of 32 rows: white, grey, white, grey.
    const int step = 1024 / (rows ? MaxI - 1 : MaxJ - 1);
    const int end = rows ? MaxJ - 1 : MaxI - 1;
    for (int k = 0; k < end; k += 2 * step) {
        for (int band = 0; band < 2; ++band) {
            const double a = C * (k + band * step), b = C * (k + (band + 1) * step);
            const TAlphaColor color = band == 0 ? TxBackColor : TxShadeColor;
            if (rows)
                FillRect(p, 0, a, W, b, color);
            else
                FillRect(p, a, 0, b, H, color);
        }
    }
}

void MeshBitmapChar(QImage& Bitmap, int MaxI, int MaxJ) {
    const int columns = (MaxI - 1) / 2, rows = (MaxJ - 1) / 2;
    if (columns < 1 || rows < 1 || Bitmap.isNull()) return;
    // Drawing text needs a GUI application; without one, no labels are drawn.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Example: width 512 with MaxI 33 gives 16 label columns 32 pixels wide and a 24-pixel font.
    const int cw = Bitmap.width() / columns, ch = Bitmap.height() / rows;
    if (cw < 1 || ch < 1) return;
    QFont font;
    font.setPixelSize(std::max(1, int(Round(cw * 0.75))));
    // A large grid repeats a few hundred texts thousands of times: each text is
    // drawn once into a transparent cell and that cell is blended into place.
    std::map<std::string, QImage> stamps;
    QPainter p(&Bitmap);
    for (int a = 0; a < columns; ++a) {
        const std::string column = IntToMeshNo(2 * a, MaxI);
        for (int b = 0; b < rows; ++b) {
            const std::string text = column + IntToMeshNo(2 * b, MaxJ);
            QImage& stamp = stamps[text];
            if (stamp.isNull()) {
                stamp = NewBitmap(QSize(cw, ch), QImage::Format_ARGB32_Premultiplied);
                QPainter s(&stamp);
                s.setFont(font);
                s.setPen(QColor::fromRgba(TxLabelColor));
                s.drawText(QRectF(0, 0, cw, ch), Qt::AlignCenter, QString::fromStdString(text));
            }
            // Label row b starts b·ch pixels from the top.
            p.drawImage(QPoint(a * cw, b * ch), stamp);
        }
    }
}

void TxBaseBmpInit(int MaxI, int MaxJ, QImage& Base, QImage& Work) {
    // A null base leaves Work null too.
    if (Base.isNull()) {
        Work = Base;
        return;
    }
    // The drawing is opaque, so drawing on a premultiplied copy loses nothing and is far faster.
    QImage b = AsPremultiplied(AsARGB32(Base));
    TxBaseBG(b, MaxI, MaxJ);
    {
        QPainter p(&b);
        BeginCanvas(p);
        const double W = b.width(), H = b.height();
        for (int k = 0; k < MaxI; ++k) {
            // Line colours count from the far end: line k takes CPPenColor's colour for index MaxI
            // - 1 - k.
            Stroke(p, CPPenColor(MaxI - 1 - k, MaxI, 0), 1);
            GridLinePair(p, k, MaxI, true, H);
        }
        for (int k = 0; k < MaxJ; ++k) {
            Stroke(p, CPPenColor(MaxJ - 1 - k, MaxJ, 1), 1);
            GridLinePair(p, k, MaxJ, false, W);
        }
    }
    MeshBitmapChar(b, MaxI, MaxJ);
    Base = b.convertToFormat(QImage::Format_ARGB32);
    Work = Base;
}

// Marks are painted into Base itself and stay until the base is rebuilt; Work is reset to Base
// even when Base is null.
void TxBaseBmpDraw(const TCS& CS, QImage& Base, QImage& Work) {
    if (!Base.isNull()) {
        QPainter p(&Base);
        BeginCanvas(p);
        Stroke(p, Settings.PenColor, 1);
        auto line = [&p](double x0, double y0, double x1, double y1) { p.drawLine(QPointF(x0, y0), QPointF(x1, y1)); };
        for (int j = 0; j <= CS.CPMaxJ - 2; ++j) {
            const double r = C * (CS.CPMaxJ - 1 - j);  // bottom of the cell; its top is r - 16
            for (int i = 0; i <= CS.CPMaxI - 2; ++i) {
                const double x = C * i;
                const bool a = CS.SP[i][j], b = CS.SP[i + 1][j], c = CS.SP[i][j + 1], d = CS.SP[i + 1][j + 1];
                if (a && b && c && d)
                    FillRect(p, x, r, x + C, r - C, Settings.PenColor);
                else if (a && b)
                    line(x + 1.5, r - 1.5, x + 15.5, r - 1.5);
                else if (a && c)
                    line(x + 1.5, r - 1.5, x + 1.5, r - 15.5);
                else if (d && b)
                    line(x + 14.5, r - 14.5, x + 14.5, r - 0.5);
                else if (d && c)
                    line(x + 14.5, r - 14.5, x + 0.5, r - 14.5);
            }
        }
    }
    Work = Base;
}

TTxTiling TxTilingOf(const TUVProf& UVProf, int Width, int Height) {
    if (Width < 1 || Height < 1) return {};
    double sx = UsableScale(UVProf.ScaleX, Width), sy = UsableScale(UVProf.ScaleY, Height);
    // When the resampled tile would exceed ResampleMaxPixels, both scales return to 1. Example: a
    // 1024 x 1024 picture at scale 0.25 would need a 4096 x 4096 tile.
    if (std::trunc(Width / sx) * std::trunc(Height / sy) > double(ResampleMaxPixels)) sx = sy = 1.0;
    return {AxisTiling(sx, UVProf.OffsetX, Width), AxisTiling(sy, UVProf.OffsetY, Height)};
}

// The line and side colour of every column and row, which TxCtrlPBmpUpdate compares to decide
// whether the cached grid layer still matches.
TTxGridColors TxGridColorsOf(const TCS& CS) {
    TTxGridColors g;
    const int counts[2] = {CS.CPMaxI, CS.CPMaxJ};
    const TCrIs* states[2] = {&CrsI, &CrsJ};
    for (int kind = 0; kind < 2; ++kind) {
        for (int k = 0; k < counts[kind]; ++k) {
            const TCrI c = (*states[kind])[size_t(k)];
            g.Line[kind].push_back(c == crNone ? TxPlainLineColor : CPPenColor(k, counts[kind], kind));
            g.Side[kind].push_back(SideColor(c));
        }
    }
    return g;
}

void TxCtrlPBmpUpdate(const TCS& CS, const QImage& Src, QImage& Ctrl) {
    const TTxTiling tiling = TxTilingOf(CS.UVProf, Src.width(), Src.height());
    TTxTileCache& cache = TxTileCache;
    // Src.cacheKey changes whenever the picture's data changes, so an edited texture rebuilds the
    // tiled picture.
    if (cache.Tiled.isNull() || cache.SourceKey != Src.cacheKey() || cache.SourceSize != Src.size() ||
        cache.Tiling != tiling)
        cache = {Src.cacheKey(), Src.size(), tiling, MakeTiled(Src, tiling), {}, {}};
    // Without the mesh display, or when tiling produced nothing, the control bitmap is the tiled
    // picture alone.
    if (!DispMesh || cache.Tiled.isNull()) {
        Ctrl = cache.Tiled;
        return;
    }
    TTxGridColors colors = TxGridColorsOf(CS);
    if (cache.Grid.isNull() || cache.GridColors != colors) {
        // Painting detaches this copy from cache.Tiled, so the tiled picture stays unmarked.
        cache.Grid = cache.Tiled;
        DrawOverlayGrid(cache.Grid, colors);
        cache.GridColors = std::move(colors);
    }
    // Points and labels change with every edit, so they are drawn on a fresh copy each time and
    // the cached grid stays untouched.
    Ctrl = cache.Grid;
    DrawOverlayPoints(CS, Ctrl);
    MeshBitmapChar(Ctrl, CS.CPMaxI, CS.CPMaxJ);
}

// Draws the same overlays straight onto Ctrl, without tiling or caches.
void TxCtrlBmpDraw(const TCS& CS, QImage& Ctrl) {
    if (Ctrl.isNull()) return;
    DrawOverlayGrid(Ctrl, TxGridColorsOf(CS));
    DrawOverlayPoints(CS, Ctrl);
    MeshBitmapChar(Ctrl, CS.CPMaxI, CS.CPMaxJ);
}

// Material shares TxCtrlBmp's data until either one is changed.
void TextureUpdate(QImage& Material) { Material = TxCtrlBmp; }

}  // namespace quorin
