#include "texture_bitmaps.h"

#include <QColor>
#include <QColorSpace>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QRegion>
#include <QRgb>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "point_flags.h"
#include "rounding.h"
#include "settings.h"
#include "side_states.h"
#include "uFMXProc.h"
#include "work_bands.h"

namespace quorin {

namespace {

constexpr double C = TxCellSize;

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
    auto line = vertical ? VLine : HLine;
    if (k >= 1) line(p, C * k - 0.5, Length);
    if (k <= Max - 2) line(p, C * k + 0.5, Length);
}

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
// pixels wide on either side of each column and row that has a side state,
// on a picture of W x H.
void DrawGridLines(QPainter& p, double W, double H, const TTxGridColors& g) {
    BeginCanvas(p);
    const int columns = int(g.Line[0].size()), rows = int(g.Line[1].size());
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

// Point flags as the overlay shows them.
constexpr uint8_t FlagLocked = 1, FlagSelected = 2;

std::vector<uint8_t> FlagsOf(const TCS& CS) {
    std::vector<uint8_t> f(size_t(std::max(CS.CPMaxI, 0)) * size_t(std::max(CS.CPMaxJ, 0)));
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            f[size_t(i) * CS.CPMaxJ + j] = uint8_t((CS.RP[i][j] ? FlagLocked : 0) | (CS.SP[i][j] ? FlagSelected : 0));
    return f;
}

// A locked point as a cyan disc, a selected one as a smaller red disc over it.
void DrawPoint(QPainter& p, int i, int j, int MaxJ, uint8_t Flags) {
    const QPointF centre(C * i + 0.5, C * (MaxJ - 1 - j) + 0.5);
    if (Flags & FlagLocked) {
        p.setBrush(QColor::fromRgba(TxLockedColor));
        p.drawEllipse(centre, 6.5, 6.5);
    }
    if (Flags & FlagSelected) {
        p.setBrush(QColor::fromRgba(TxSelectedColor));
        p.drawEllipse(centre, 5.5, 5.5);
    }
}

void BeginPoints(QPainter& p) {
    BeginCanvas(p);
    p.setPen(Qt::NoPen);
}

void DrawOverlayPoints(const std::vector<uint8_t>& Flags, int MaxI, int MaxJ, QImage& Ctrl) {
    QPainter p(&Ctrl);
    BeginPoints(p);
    for (int i = 0; i < MaxI; ++i)
        for (int j = 0; j < MaxJ; ++j)
            if (const uint8_t f = Flags[size_t(i) * MaxJ + j]) DrawPoint(p, i, j, MaxJ, f);
}

// The pixels a point's discs may touch, with one to spare, and none that a
// neighbour's discs (16 pixels away) touch.
QRect PointCell(int i, int j, int MaxJ) { return QRect(TxCellSize * i - 8, TxCellSize * (MaxJ - 1 - j) - 8, 17, 17); }

// Qt's x * a / 255 per channel with its own rounding, as its SourceOver blends.
inline uint32_t ByteMul(uint32_t x, uint32_t a) {
    uint32_t t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

// A point's disc drawn once, by the painter as DrawPoint draws it, on a
// transparent picture of its cell (the disc centre at (8.5, 8.5)); per row,
// the columns it touches.
struct TDiscSprite {
    static constexpr int Side = 17;
    uint32_t Pixels[Side][Side] = {};
    int From[Side] = {}, To[Side] = {};
};

struct TDiscSprites {
    TDiscSprite Locked, Selected;
};

const TDiscSprites& DiscSprites() {
    static const TDiscSprites sprites = [] {
        TDiscSprites s;
        for (const uint8_t flag : {FlagLocked, FlagSelected}) {
            QImage picture(TDiscSprite::Side, TDiscSprite::Side, QImage::Format_ARGB32_Premultiplied);
            picture.fill(0);
            {
                QPainter p(&picture);
                BeginPoints(p);
                // Point (0, 0) of a one-row grid has its centre at (0.5, 0.5).
                p.translate(8, 8);
                DrawPoint(p, 0, 0, 1, flag);
            }
            TDiscSprite& d = flag == FlagLocked ? s.Locked : s.Selected;
            for (int y = 0; y < TDiscSprite::Side; ++y) {
                const auto* line = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
                std::copy(line, line + TDiscSprite::Side, d.Pixels[y]);
                int from = 0, to = TDiscSprite::Side;
                while (from < to && line[from] == 0) ++from;
                while (to > from && line[to - 1] == 0) --to;
                d.From[y] = from;
                d.To[y] = to;
            }
        }
        return s;
    }();
    return sprites;
}

// Where a point's discs go: a premultiplied picture's pixels.
struct TPointTarget {
    uchar* Bits;
    qsizetype Stride;
    int W, H;
    bool Premultiplied;
};

void BlendSprite(const TDiscSprite& Sprite, const TPointTarget& T, QPoint At) {
    for (int y = 0; y < TDiscSprite::Side; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(T.Bits + (At.y() + y) * T.Stride) + At.x();
        for (int x = Sprite.From[y]; x < Sprite.To[y]; ++x)
            if (const uint32_t s = Sprite.Pixels[y][x]) out[x] = s + ByteMul(out[x], 255 - (s >> 24));
    }
}

// Point (i, j)'s discs. The painter fills an opaque colour of coverage c over
// a premultiplied pixel d as colour * c + d * (255 - alpha) with its own
// rounding, and the sprites hold colour * c: blended so, they give its pixels.
// Cells that reach past the picture's edge, and pictures of other formats,
// go to the painter.
void PutPoint(QPainter& p, const TPointTarget& T, int i, int j, int MaxJ, uint8_t Flags) {
    const QRect cell = PointCell(i, j, MaxJ);
    if (!T.Premultiplied || cell.left() < 0 || cell.top() < 0 || cell.right() >= T.W || cell.bottom() >= T.H) {
        DrawPoint(p, i, j, MaxJ, Flags);
        return;
    }
    const TDiscSprites& s = DiscSprites();
    if (Flags & FlagLocked) BlendSprite(s.Locked, T, cell.topLeft());
    if (Flags & FlagSelected) BlendSprite(s.Selected, T, cell.topLeft());
}

// Black text of coverage a over a premultiplied pixel, as Qt draws a label
// cell (black premultiplied by a) over it.
inline uint32_t LabelOver(uint32_t d, uint32_t a) {
    if (a == 0) return d;
    if (a == 255) return 0xFF000000u;
    return (a << 24) + ByteMul(d, 255 - a);
}

// The labels' font for cells Cw pixels wide; each thread makes its own.
QFont LabelFont(int Cw) {
    QFont font;
    font.setPixelSize(std::max(1, int(Round(Cw * 0.75))));
    return font;
}

// Rows B0 .. B1 - 1 of label cells into Layer, each text drawn alone into a
// transparent picture of one cell, which cuts it at the cell's edges (drawn
// side by side in one picture, a text sticking out to the left would land
// a pixel apart: Qt rounds negative positions the other way). An Alpha8
// layer keeps only the coverage; false when a cell has colour in it.
bool DrawLabelRows(uchar* Layer, qsizetype Stride, bool Alpha, int MaxI, int MaxJ, int Cw, int Ch, int B0, int B1) {
    const int columns = (MaxI - 1) / 2;
    QImage cell(Cw, Ch, QImage::Format_ARGB32_Premultiplied);
    if (cell.isNull()) return false;
    QPainter s(&cell);
    s.setFont(LabelFont(Cw));
    s.setPen(QColor::fromRgba(TxLabelColor));
    bool black = true;
    for (int b = B0; b < B1; ++b) {
        const std::string row = IntToMeshNo(2 * b, MaxJ);
        for (int a = 0; a < columns; ++a) {
            s.setCompositionMode(QPainter::CompositionMode_Source);
            s.fillRect(cell.rect(), Qt::transparent);
            s.setCompositionMode(QPainter::CompositionMode_SourceOver);
            s.drawText(QRectF(0, 0, Cw, Ch), Qt::AlignCenter, QString::fromStdString(IntToMeshNo(2 * a, MaxI) + row));
            for (int y = 0; y < Ch; ++y) {
                const auto* in = reinterpret_cast<const uint32_t*>(cell.constScanLine(y));
                uchar* out = Layer + qsizetype(b * Ch + y) * Stride;
                if (!Alpha) {
                    std::memcpy(out + qsizetype(a) * Cw * 4, in, size_t(Cw) * 4);
                    continue;
                }
                for (int x = 0; x < Cw; ++x) {
                    black = black && (in[x] & 0xFFFFFFu) == 0;
                    out[a * Cw + x] = uchar(in[x] >> 24);
                }
            }
        }
    }
    return black;
}

int BandThreads(int Most) { return std::clamp(UsableCores(), 1, std::max(1, std::min(Most, 8))); }

// Band K of Count of a picture H pixels high: the grid rows (counted from
// the top) A0 .. A1 - 1 and the pixel rows Y0 .. Y1 - 1. Bands start 8
// pixels below a grid row, where no line, side line or disc of a row
// reaches (they span 4 and 7 pixels either side of it); the first and last
// reach to the picture's edges.
struct TBand {
    int A0, A1, Y0, Y1;
};
int GridRowsOf(int H) { return std::max(1, (H + TxCellSize - 1) / TxCellSize); }
TBand BandOf(int H, int K, int Count) {
    const int gridRows = GridRowsOf(H);
    const int a0 = gridRows * K / Count, a1 = gridRows * (K + 1) / Count;
    return {a0, a1, K == 0 ? 0 : std::min(H, TxCellSize * a0 - TxCellSize / 2),
            K == Count - 1 ? H : std::min(H, TxCellSize * a1 - TxCellSize / 2)};
}

// How the painter covers the pixels across one line of DrawGridLines, drawn
// at pixel position 0: the offsets it touches and its coverage of each.
struct TLineProfile {
    static constexpr int Most = 6;
    int Count = 0;
    int Offset[Most] = {};
    uint32_t Cover[Most] = {};
};

// The profiles of the grid lines and of the side lines before and after
// each grid position, of columns ([0]) and rows ([1]), taken from the
// painter once. Valid is off where they are too wide for the direct drawing.
struct TGridProfiles {
    TLineProfile Line[2], Before[2], After[2];
    bool Valid = true;
};

const TGridProfiles& GridProfiles() {
    static const TGridProfiles profiles = [] {
        TGridProfiles g;
        constexpr int Side = 24, At = 12;
        const auto capture = [&g](bool Vertical, double Thickness, double Shift, TLineProfile& Profile) {
            QImage picture(Side, Side, QImage::Format_ARGB32_Premultiplied);
            picture.fill(0);
            {
                QPainter p(&picture);
                BeginCanvas(p);
                Stroke(p, 0xFFFFFFFF, Thickness);
                (Vertical ? VLine : HLine)(p, At + Shift, Side);
            }
            for (int k = 0; k < Side; ++k) {
                const uint32_t a = qAlpha(Vertical ? picture.pixel(k, At) : picture.pixel(At, k));
                if (a == 0) continue;
                // A neighbouring position's line (16 pixels on) must not share a pixel with it.
                if (Profile.Count == TLineProfile::Most || std::abs(k - At) >= TxCellSize / 2) {
                    g.Valid = false;
                    return;
                }
                Profile.Offset[Profile.Count] = k - At;
                Profile.Cover[Profile.Count] = a;
                ++Profile.Count;
            }
        };
        for (int kind = 0; kind < 2; ++kind) {
            capture(kind == 0, 2, 0.5, g.Line[kind]);
            capture(kind == 0, 3, -2.5, g.Before[kind]);
            capture(kind == 0, 3, 2.5, g.After[kind]);
        }
        return g;
    }();
    return profiles;
}

// An opaque colour of coverage c over a premultiplied pixel, as the painter
// fills it: colour * c + d * (255 - c), each with its own rounding.
inline void CoverPixel(uint32_t& d, uint32_t Color, uint32_t c) {
    d = c == 255 ? Color : ByteMul(Color, c) + ByteMul(d, 255 - c);
}

bool AllOpaque(const std::vector<TAlphaColor>& Colors) {
    return std::all_of(Colors.begin(), Colors.end(), [](TAlphaColor c) { return c == 0 || (c >> 24) == 0xFF; });
}

// Whether DrawGridLines' lines can go straight into Ctrl's pixels: a
// premultiplied picture and opaque colours.
bool DirectGridLines(const QImage& Ctrl, const TTxGridColors& g) {
    return Ctrl.format() == QImage::Format_ARGB32_Premultiplied && GridProfiles().Valid && AllOpaque(g.Line[0]) &&
           AllOpaque(g.Line[1]) && AllOpaque(g.Side[0]) && AllOpaque(g.Side[1]);
}

// One line's cover of one pixel (of a column) or one pixel row (of a row).
struct TCoverStep {
    int At;
    TAlphaColor Color;
    uint32_t Cover;
};

// DrawGridLines as cover steps in the painter's order: the column lines'
// pixels, the rows' lines, the columns' side lines, the rows' side lines.
// Pixels and pixel rows outside W x H are left out.
struct TGridSteps {
    std::vector<TCoverStep> ColumnLines, RowLines, ColumnSides, RowSides;
};

TGridSteps GridStepsOf(const TTxGridColors& g, int W, int H) {
    const TGridProfiles& pr = GridProfiles();
    TGridSteps steps;
    const auto add = [](std::vector<TCoverStep>& To, const TLineProfile& Profile, TAlphaColor Color, int At, int End) {
        if (Color == 0) return;
        for (int k = 0; k < Profile.Count; ++k)
            if (const int a = At + Profile.Offset[k]; a >= 0 && a < End) To.push_back({a, Color, Profile.Cover[k]});
    };
    const int columns = int(g.Line[0].size()), rows = int(g.Line[1].size());
    const auto rowY = [rows](int j) { return TxCellSize * (rows - 1 - j); };
    for (int i = 0; i < columns; ++i) add(steps.ColumnLines, pr.Line[0], g.Line[0][size_t(i)], TxCellSize * i, W);
    for (int j = 0; j < rows; ++j) add(steps.RowLines, pr.Line[1], g.Line[1][size_t(j)], rowY(j), H);
    for (int i = 0; i < columns; ++i) {
        add(steps.ColumnSides, pr.Before[0], g.Side[0][size_t(i)], TxCellSize * i, W);
        add(steps.ColumnSides, pr.After[0], g.Side[0][size_t(i)], TxCellSize * i, W);
    }
    for (int j = 0; j < rows; ++j) {
        add(steps.RowSides, pr.Before[1], g.Side[1][size_t(j)], rowY(j), H);
        add(steps.RowSides, pr.After[1], g.Side[1][size_t(j)], rowY(j), H);
    }
    // Steps on one pixel row keep their order; the rows go top to bottom.
    for (auto* rowSteps : {&steps.RowLines, &steps.RowSides})
        std::stable_sort(rowSteps->begin(), rowSteps->end(),
                         [](const TCoverStep& a, const TCoverStep& b) { return a.At < b.At; });
    return steps;
}

// DrawGridLines on the pixels of Area of a premultiplied picture, straight
// into them: each pixel takes the lines that cover it in the order the
// painter draws them, with the painter's coverage.
void GridLineRect(uchar* Bits, qsizetype Stride, const QRect& Area, const TGridSteps& Steps) {
    const int x0 = Area.left(), x1 = Area.right() + 1, w = Area.width();
    const auto rowsFrom = [&Area](const std::vector<TCoverStep>& v) {
        return std::lower_bound(v.begin(), v.end(), Area.top(), [](const TCoverStep& s, int y) { return s.At < y; });
    };
    auto rowLine = rowsFrom(Steps.RowLines), rowSide = rowsFrom(Steps.RowSides);
    const auto coverRow = [w](uint32_t* line, const TCoverStep& s) {
        if (s.Cover == 255) {
            std::fill(line, line + w, s.Color);
            return;
        }
        // CoverPixel with the colour's share worked out once for the row.
        const uint32_t share = ByteMul(s.Color, s.Cover), keep = 255 - s.Cover;
        for (int x = 0; x < w; ++x) line[x] = share + ByteMul(line[x], keep);
    };
    const auto coverColumns = [x0, x1](uint32_t* line, const std::vector<TCoverStep>& v) {
        for (const TCoverStep& s : v)
            if (s.At >= x0 && s.At < x1) CoverPixel(line[s.At], s.Color, s.Cover);
    };
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(Bits + y * Stride);
        coverColumns(line, Steps.ColumnLines);
        for (; rowLine != Steps.RowLines.end() && rowLine->At == y; ++rowLine) coverRow(line + x0, *rowLine);
        coverColumns(line, Steps.ColumnSides);
        for (; rowSide != Steps.RowSides.end() && rowSide->At == y; ++rowSide) coverRow(line + x0, *rowSide);
    }
}

// The grid lines over Ctrl in bands of rows on several threads, each
// thread's painter seeing the whole picture clipped to its rows: every
// pixel is drawn by one thread, in the order one painter would draw it. With
// From, each band first takes From's rows (From has Ctrl's size and layout).
void DrawOverlayGrid(QImage& Ctrl, const TTxGridColors& g, const QImage* From = nullptr) {
    if (Ctrl.isNull()) return;
    const int W = Ctrl.width(), H = Ctrl.height();
    const bool direct = DirectGridLines(Ctrl, g);
    const TGridSteps steps = direct ? GridStepsOf(g, W, H) : TGridSteps{};
    // Taken once here: the threads draw through it.
    uchar* const bits = Ctrl.bits();
    const qsizetype stride = Ctrl.bytesPerLine();
    const QImage::Format format = Ctrl.format();
    const int bands = BandThreads(GridRowsOf(H));
    RunBands(bands, [&](int k) {
        const TBand b = BandOf(H, k, bands);
        if (b.Y1 <= b.Y0) return;
        if (From)
            for (int y = b.Y0; y < b.Y1; ++y) std::memcpy(bits + y * stride, From->constScanLine(y), size_t(stride));
        if (direct) {
            GridLineRect(bits, stride, QRect(0, b.Y0, W, b.Y1 - b.Y0), steps);
            return;
        }
        QImage view(bits, W, H, stride, format);
        QPainter p(&view);
        p.setClipRect(QRect(0, b.Y0, W, b.Y1 - b.Y0));
        DrawGridLines(p, W, H, g);
    });
}

// The label layer of Size and the grid, drawn when it is not cached yet, by
// several threads (Qt draws text into pictures on any thread). Null when the
// grid has no labels.
const TTxLabelCache* LabelsFor(QSize Size, int MaxI, int MaxJ) {
    const int columns = (MaxI - 1) / 2, rows = (MaxJ - 1) / 2;
    if (columns < 1 || rows < 1 || Size.isEmpty()) return nullptr;
    const int cw = Size.width() / columns, ch = Size.height() / rows;
    if (cw < 1 || ch < 1) return nullptr;
    const QString key = LabelFont(cw).toString();
    TTxLabelCache& cache = TxLabelCache;
    if (cache.Size == Size && cache.MaxI == MaxI && cache.MaxJ == MaxJ && cache.Font == key && !cache.Layer.isNull())
        return &cache;

    const int threads = BandThreads(rows);
    // Black text is all coverage; should a cell have colour, the cells' own pixels are kept.
    for (const QImage::Format format : {QImage::Format_Alpha8, QImage::Format_ARGB32_Premultiplied}) {
        QImage layer = NewPicture(Size.width(), Size.height(), format);
        if (layer.isNull()) return nullptr;
        // Taken once here: the threads write their rows through it.
        uchar* const bits = layer.bits();
        std::vector<char> black(size_t(threads), 0);
        RunBands(threads, [&](int k) {
            black[size_t(k)] = DrawLabelRows(bits, layer.bytesPerLine(), format == QImage::Format_Alpha8, MaxI, MaxJ,
                                             cw, ch, rows * k / threads, rows * (k + 1) / threads);
        });
        if (format == QImage::Format_Alpha8 && std::find(black.begin(), black.end(), 0) != black.end()) continue;
        cache = {Size, MaxI, MaxJ, key, std::move(layer)};
        return &cache;
    }
    return nullptr;
}

// What the labels of a Size picture of the grid look like: the font, or
// nothing when none are drawn.
QString LabelKey(QSize Size, int MaxI, int MaxJ) {
    const int columns = (MaxI - 1) / 2, rows = (MaxJ - 1) / 2;
    if (columns < 1 || rows < 1 || Size.isEmpty() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    return LabelFont(std::max(1, Size.width() / columns)).toString();
}

// The labels blended into Area of Bitmap.
void BlendLabels(QImage& Bitmap, const TTxLabelCache& Labels, const QRect& Area) {
    const QRect r = Area.intersected(Bitmap.rect());
    if (r.isEmpty()) return;
    if (Labels.Layer.format() == QImage::Format_Alpha8 && Bitmap.format() == QImage::Format_ARGB32_Premultiplied) {
        uchar* bits = Bitmap.bits();
        const qsizetype stride = Bitmap.bytesPerLine();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar* a = Labels.Layer.constScanLine(y);
            auto* d = reinterpret_cast<uint32_t*>(bits + y * stride);
            // Most of the layer is empty: eight pixels without text at a time are passed over.
            int x = r.left();
            for (; x + 8 <= r.right() + 1; x += 8) {
                uint64_t eight;
                std::memcpy(&eight, a + x, sizeof eight);
                if (eight == 0) continue;
                for (int e = x; e < x + 8; ++e) d[e] = LabelOver(d[e], a[e]);
            }
            for (; x <= r.right(); ++x) d[x] = LabelOver(d[x], a[x]);
        }
        return;
    }
    // Any other picture takes the labels as Qt blends them.
    QPainter p(&Bitmap);
    p.drawImage(r.topLeft(), Labels.Layer.copy(r).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Grid lines of the grid texture straight into the opaque premultiplied
// pixels: a line one pixel wide at 16 k - 0.5 or 16 k + 0.5 covers exactly
// column (or row) 16 k - 1 or 16 k with its colour. Rows are drawn after
// columns and win where they cross. A colour that is not opaque is left to
// the painter.
void GridLines(QImage& b, int MaxI, int MaxJ) {
    const int W = b.width(), H = b.height();
    std::vector<std::pair<int, uint32_t>> columns;
    std::vector<uint32_t> rowColour(size_t(H), 0);
    bool painter = false;
    for (int k = 0; k < MaxI; ++k) {
        const TAlphaColor c = CPPenColor(MaxI - 1 - k, MaxI, 0);
        painter = painter || (c >> 24) != 0xFF;
        if (k >= 1) columns.push_back({16 * k - 1, c});
        if (k <= MaxI - 2) columns.push_back({16 * k, c});
    }
    for (int k = 0; k < MaxJ; ++k) {
        const TAlphaColor c = CPPenColor(MaxJ - 1 - k, MaxJ, 1);
        painter = painter || (c >> 24) != 0xFF;
        if (k >= 1 && 16 * k - 1 < H) rowColour[size_t(16 * k - 1)] = c;
        if (k <= MaxJ - 2 && 16 * k < H) rowColour[size_t(16 * k)] = c;
    }
    if (painter) {
        QPainter p(&b);
        BeginCanvas(p);
        for (int k = 0; k < MaxI; ++k) {
            Stroke(p, CPPenColor(MaxI - 1 - k, MaxI, 0), 1);
            GridLinePair(p, k, MaxI, true, H);
        }
        for (int k = 0; k < MaxJ; ++k) {
            Stroke(p, CPPenColor(MaxJ - 1 - k, MaxJ, 1), 1);
            GridLinePair(p, k, MaxJ, false, W);
        }
        return;
    }
    uchar* bits = b.bits();
    const qsizetype stride = b.bytesPerLine();
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(bits + y * stride);
        if (const uint32_t c = rowColour[size_t(y)]) {
            std::fill(line, line + W, c);
            continue;
        }
        for (const auto& [x, c] : columns)
            if (x < W) line[x] = c;
    }
}

QImage AsARGB32(const QImage& b) {
    return b.format() == QImage::Format_ARGB32 ? b : b.convertToFormat(QImage::Format_ARGB32);
}

QImage AsPremultiplied(const QImage& b) {
    return b.format() == QImage::Format_ARGB32_Premultiplied ? b
                                                             : b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

double UsableScale(double Scale, int Size) {
    return std::isfinite(Scale) && Scale > 0 && Size / Scale >= 1 ? Scale : 1.0;
}

TTxAxisTiling AxisTiling(double Scale, double Offset, int Size) {
    if (!std::isfinite(Offset)) Offset = 0;
    const int64_t tile = Trunc(Size / Scale);
    // The origin is a 32-bit float; only its place within one tile matters. An
    // origin beyond the float range comes out as 0.
    const float origin = static_cast<float>(Size * (0.5 - (0.5 - Offset) / Scale));
    return {int(tile), int(PosMod(Round(std::fmod(double(origin), double(tile))), tile))};
}

// A plain pixel premultiplied, as Qt converts a picture.
inline uint32_t Premultiplied(uint32_t P) {
    const uint32_t a = P >> 24;
    return a == 255 ? P : a == 0 ? 0 : qPremultiply(P);
}

// N plain pixels premultiplied into Out. Eight opaque pixels at a time, the
// usual case, are taken as they stand.
void PremultiplyRun(const uint32_t* In, uint32_t* Out, int N) {
    int k = 0;
    for (; k + 8 <= N; k += 8) {
        uint32_t all = In[k];
        for (int e = k + 1; e < k + 8; ++e) all &= In[e];
        if ((all >> 24) == 0xFF)
            std::memcpy(Out + k, In + k, 8 * sizeof(uint32_t));
        else
            std::transform(In + k, In + k + 8, Out + k, Premultiplied);
    }
    std::transform(In + k, In + N, Out + k, Premultiplied);
}

// Src scaled to one tile and repeated over a premultiplied bitmap of Src's
// size, premultiplied on the way, in bands of rows on several threads. The
// bitmap is Reuse's memory when nobody else holds it and it fits: a new
// placement then touches no fresh memory.
QImage MakeTiled(const QImage& Src, const TTxTiling& t, QImage Reuse) {
    const int W = Src.width(), H = Src.height();
    QImage tile;
    if (t.X.Size == W && t.Y.Size == H)
        tile = AsARGB32(Src);
    else
        FMXResampleTo(Src, tile, t.X.Size, t.Y.Size, FilterFastLinear);
    // Without memory for the tile the texture is shown once, unscaled.
    if (tile.width() != t.X.Size || tile.height() != t.Y.Size) return AsPremultiplied(Src);
    const bool plain = tile.format() == QImage::Format_ARGB32;
    if (!plain) tile = AsPremultiplied(tile);

    constexpr QImage::Format Premultiplied32 = QImage::Format_ARGB32_Premultiplied;
    QImage out = std::move(Reuse);
    if (out.size() != Src.size() || out.format() != Premultiplied32 || !out.isDetached() ||
        out.bytesPerLine() != qsizetype(W) * 4)
        out = NewPicture(W, H, Premultiplied32);
    if (out.isNull()) return AsPremultiplied(tile);
    const int tw = t.X.Size;
    const int firstColumn = int(PosMod(-t.X.Origin, tw));
    // Taken once here: the threads write their rows through it.
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const int bands = BandThreads(H / 64);
    RunBands(bands, [&](int k) {
        for (int y = H * k / bands; y < H * (k + 1) / bands; ++y) {
            const auto* in =
                reinterpret_cast<const uint32_t*>(tile.constScanLine(int(PosMod(y - t.Y.Origin, t.Y.Size))));
            auto* dst = reinterpret_cast<uint32_t*>(bits + y * stride);
            for (int x = 0, sx = firstColumn; x < W; sx = 0) {
                const int n = std::min(tw - sx, W - x);
                if (plain)
                    PremultiplyRun(in + sx, dst + x, n);
                else
                    std::memcpy(dst + x, in + sx, size_t(n) * sizeof(uint32_t));
                x += n;
            }
        }
    });
    return out;
}

// Whether Src, laid out by t, is its own tiled texture: one unmoved tile of
// plain pixels that are all opaque, whose premultiplied pixels are the same
// bytes. Only a picture that is shared already (the working texture over the
// grid texture) is taken: holding one of its own would make its next write
// copy it, which a loaded texture's first stroke must not wait for.
bool IsOwnTiling(const QImage& Src, const TTxTiling& t) {
    const int W = Src.width(), H = Src.height();
    if (Src.isNull() || Src.isDetached() || Src.format() != QImage::Format_ARGB32 ||
        Src.bytesPerLine() != qsizetype(W) * 4 || t != TTxTiling{{W, 0}, {H, 0}})
        return false;
    const int bands = BandThreads(H / 64);
    std::vector<char> opaque(size_t(bands), 1);
    RunBands(bands, [&](int k) {
        uint32_t all = 0xFF000000u;
        for (int y = H * k / bands; y < H * (k + 1) / bands && all == 0xFF000000u; ++y) {
            const auto* p = reinterpret_cast<const uint32_t*>(Src.constScanLine(y));
            for (int x = 0; x < W; ++x) all &= p[x];
            all &= 0xFF000000u;
        }
        opaque[size_t(k)] = all == 0xFF000000u;
    });
    return std::find(opaque.begin(), opaque.end(), 0) == opaque.end();
}

// Src's pixels seen as premultiplied, read-only (a write copies them first).
// The view holds Src, so that they stay while any copy of it is alive.
QImage PremultipliedView(const QImage& Src) {
    auto* held = new QImage(Src);
    QImage view(
        held->constBits(), held->width(), held->height(), held->bytesPerLine(), QImage::Format_ARGB32_Premultiplied,
        [](void* Held) { delete static_cast<QImage*>(Held); }, held);
    if (view.isNull()) delete held;
    return view;
}

}  // namespace

void TxBmpSetSize(int Width, int Height) {
    const QSize size(std::max(Width, 0), std::max(Height, 0));
    // Transparent black in memory of large pages, which costs nothing until it is drawn on.
    for (QImage* b : {&TxBaseBmp, &TxBmp})
        if (b->size() != size) *b = NewPicture(size.width(), size.height(), QImage::Format_ARGB32);
    if (TxCtrlBmp.size() != size)
        TxCtrlBmp = NewPicture(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
}

void TxBaseBG(QImage& Bitmap, int MaxI, int MaxJ) {
    if (Bitmap.isNull()) return;
    QPainter p(&Bitmap);
    const double W = Bitmap.width(), H = Bitmap.height();
    if ((MaxI - 1) * (MaxJ - 1) <= 1024) {
        FillRect(p, 0, 0, W, H, TxBackColor);
        return;
    }
    // One band per sculpt map, alternating white and grey from the top (or the left).
    const bool rows = Settings.DividedHorizontal;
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
    if (Bitmap.isNull() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // A large grid has thousands of labels: they are drawn once per texture
    // size and grid and blended from there.
    if (const TTxLabelCache* labels = LabelsFor(Bitmap.size(), MaxI, MaxJ)) BlendLabels(Bitmap, *labels, Bitmap.rect());
}

void TxBaseBmpInit(int MaxI, int MaxJ, QImage& Base, QImage& Work) {
    if (Base.isNull()) {
        Work = Base;
        return;
    }
    TTxBaseDrawn drawn{Base.cacheKey(), MaxI, MaxJ, Settings.DividedHorizontal, LabelKey(Base.size(), MaxI, MaxJ)};
    // Not written since it was drawn for this grid (File > New resets the
    // texture twice): drawn again it would come out the same.
    if (drawn == TxBaseDrawn) {
        Work = Base;
        return;
    }
    // Every pixel is drawn over, and opaque: the bitmap's own memory takes the
    // drawing as premultiplied pixels, which are the plain ones when opaque.
    // The working texture lets go of it first, so that it is not copied.
    Work = QImage();
    // A tiled texture that shows these pixels would have them copied before the drawing.
    if (TxTileCache.TiledIsView) {
        TxTileCache.Tiled = std::move(TxTileCache.TiledSpare);
        TxTileCache.TiledIsView = false;
        TxTileCache.SourceKey = 0;
    }
    QImage b = std::move(Base);
    if (b.depth() != 32) b = NewPicture(b.width(), b.height(), QImage::Format_ARGB32);
    b.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    TxBaseBG(b, MaxI, MaxJ);
    GridLines(b, MaxI, MaxJ);
    MeshBitmapChar(b, MaxI, MaxJ);
    b.reinterpretAsFormat(QImage::Format_ARGB32);
    Base = b;
    Work = Base;
    drawn.Key = Base.cacheKey();
    TxBaseDrawn = drawn;
}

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
    if (std::trunc(Width / sx) * std::trunc(Height / sy) > double(ResampleMaxPixels)) sx = sy = 1.0;
    return {AxisTiling(sx, UVProf.OffsetX, Width), AxisTiling(sy, UVProf.OffsetY, Height)};
}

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

namespace {

// To made a picture of From's size and layout; it keeps its memory when
// nobody else holds it and it has them already.
void FitPicture(QImage& To, const QImage& From) {
    if (To.size() != From.size() || To.format() != From.format() || !To.isDetached() ||
        To.bytesPerLine() != From.bytesPerLine())
        To = NewPicture(From.width(), From.height(), From.format());
}

// From's pixels into To, in bands of rows on several threads.
void CopyPicture(QImage& To, const QImage& From) {
    FitPicture(To, From);
    if (To.isNull()) return;
    uchar* const bits = To.bits();
    const qsizetype stride = To.bytesPerLine();
    const int H = From.height(), bands = BandThreads(H / 64);
    RunBands(bands, [&](int k) {
        for (int y = H * k / bands; y < H * (k + 1) / bands; ++y)
            std::memcpy(bits + y * stride, From.constScanLine(y), size_t(stride));
    });
}

// Beyond this many changed points, or lines, the whole overlay is drawn as quickly.
constexpr size_t MaxCellRedraws = 512;
constexpr size_t MaxLineRedraws = 16;

// What differs between what an overlay shows and what it is to show: the
// points whose flags changed (at i * MaxJ + j) and the columns and rows
// whose line or side line colours changed.
struct TOverlayChange {
    std::vector<int> Points, Columns, Rows;
    bool Empty() const { return Points.empty() && Columns.empty() && Rows.empty(); }
    bool Small() const { return Points.size() <= MaxCellRedraws && Columns.size() + Rows.size() <= MaxLineRedraws; }
};

bool SameShape(const TTxGridColors& A, const TTxGridColors& B) {
    for (int kind = 0; kind < 2; ++kind)
        if (A.Line[kind].size() != B.Line[kind].size() || A.Side[kind].size() != B.Side[kind].size() ||
            A.Line[kind].size() != A.Side[kind].size())
            return false;
    return true;
}

// The lines of both kinds whose colours differ; A and B of the same shape.
void ChangedLines(const TTxGridColors& A, const TTxGridColors& B, TOverlayChange& C) {
    for (int kind = 0; kind < 2; ++kind)
        for (size_t k = 0; k < A.Line[kind].size(); ++k)
            if (A.Line[kind][k] != B.Line[kind][k] || A.Side[kind][k] != B.Side[kind][k])
                (kind == 0 ? C.Columns : C.Rows).push_back(int(k));
}

// The band of pixels along column i or row j that its line, side lines and
// discs lie in (they reach 7 pixels either side): the width or height of
// the point cells, the picture's length along the line.
QRect ColumnBand(int i, const QRect& Picture) {
    return QRect(TxCellSize * i - 8, 0, 17, Picture.height()).intersected(Picture);
}
QRect RowBand(int j, int MaxJ, const QRect& Picture) {
    return QRect(0, TxCellSize * (MaxJ - 1 - j) - 8, Picture.width(), 17).intersected(Picture);
}

// The pixels a change touches: the changed points' cells and the bands of
// the changed lines.
QRegion RegionOf(const TOverlayChange& C, int MaxJ, const QRect& Picture) {
    QRegion r;
    for (const int i : C.Columns) r += ColumnBand(i, Picture);
    for (const int j : C.Rows) r += RowBand(j, MaxJ, Picture);
    for (const int k : C.Points) r += PointCell(k / MaxJ, k % MaxJ, MaxJ).intersected(Picture);
    return r;
}

// The pixels of the grid picture (the tiled texture with the grid and side
// lines in their colours), written where they are needed. Where the lines
// can be written straight into the pixels they are made from the tiled
// texture as the whole picture would be, and no picture of its own is kept;
// otherwise they are read from the picture drawn whole.
struct TGridSource {
    const QImage& Pixels;  // the tiled texture, or the grid picture
    const TGridSteps* Lines = nullptr;  // the lines to write over the tiled texture

    void Rows(uchar* Bits, qsizetype Stride, const QRect& Area) const {
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            std::memcpy(Bits + y * Stride + qsizetype(Area.left()) * 4,
                        Pixels.constScanLine(y) + qsizetype(Area.left()) * 4, size_t(Area.width()) * 4);
        if (Lines) GridLineRect(Bits, Stride, Area, *Lines);
    }
};

// Whether O shows the overlay of a MaxI x MaxJ grid over the tiled texture
// TiledKey on a picture like Grid: then it differs from another such
// overlay only where their change says.
bool Comparable(const TTxOverlay& O, qint64 TiledKey, const QImage& Grid, int MaxI, int MaxJ) {
    return !O.Image.isNull() && O.TiledKey == TiledKey && O.MaxI == MaxI && O.MaxJ == MaxJ &&
           O.Image.size() == Grid.size() && O.Image.format() == Grid.format() &&
           O.Image.bytesPerLine() == Grid.bytesPerLine() && O.Flags.size() == size_t(MaxI) * size_t(MaxJ) &&
           O.GridColors.Line[0].size() == size_t(MaxI) && O.GridColors.Line[1].size() == size_t(MaxJ) &&
           O.GridColors.Side[0].size() == size_t(MaxI) && O.GridColors.Side[1].size() == size_t(MaxJ);
}

// What is to change in O (Comparable) to show Colors and Flags of its grid.
TOverlayChange ChangeOf(const TTxOverlay& O, const TTxGridColors& Colors, const std::vector<uint8_t>& Flags) {
    TOverlayChange c;
    for (size_t k = 0; k < Flags.size(); ++k)
        if (Flags[k] != O.Flags[k]) c.Points.push_back(int(k));
    ChangedLines(O.GridColors, Colors, c);
    return c;
}

// The grid picture brought to Colors by drawing only the bands of the
// lines whose colours changed anew over the tiled texture; false where that
// cannot be done and the whole grid is to be drawn.
bool UpdateGridLines(TTxTileCache& Cache, const TTxGridColors& Colors) {
    QImage& g = Cache.Grid;
    const QImage& tiled = Cache.Tiled;
    if (g.isNull() || !g.isDetached() || g.size() != tiled.size() || g.format() != tiled.format() ||
        g.bytesPerLine() != tiled.bytesPerLine() || !SameShape(Cache.GridColors, Colors) || !DirectGridLines(g, Colors))
        return false;
    TOverlayChange c;
    ChangedLines(Cache.GridColors, Colors, c);
    if (!c.Small()) return false;
    const TGridSteps steps = GridStepsOf(Colors, g.width(), g.height());
    uchar* const bits = g.bits();
    const qsizetype stride = g.bytesPerLine();
    for (const QRect& r : RegionOf(c, int(Colors.Line[1].size()), g.rect())) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(bits + y * stride + qsizetype(r.left()) * 4, tiled.constScanLine(y) + qsizetype(r.left()) * 4,
                        size_t(r.width()) * 4);
        GridLineRect(bits, stride, r, steps);
    }
    return true;
}

// The overlay drawn anew into O's picture over the pixels of Grid (drawn
// over the tiled texture TiledKey in Colors), in bands of rows on several
// threads. Each band starts 8 pixels below a grid row, where no disc
// reaches (they span 7 pixels either side of their row), and takes the
// points whose centres lie in it: every pixel is drawn by one thread, in the
// order one painter over the whole picture would draw it, and each thread's
// painter sees the whole picture, so a disc lands on the same pixel
// positions.
void OverlayAnew(TTxOverlay& O, const TGridSource& Grid, qint64 TiledKey, const TTxGridColors& Colors, const TCS& CS,
                 std::vector<uint8_t> Flags) {
    // A picture someone else holds, or of another size, is not drawn over.
    FitPicture(O.Image, Grid.Pixels);
    if (O.Image.isNull()) {
        O = {};
        return;
    }
    const int W = Grid.Pixels.width(), H = Grid.Pixels.height(), maxI = CS.CPMaxI, maxJ = CS.CPMaxJ;
    uchar* const bits = O.Image.bits();
    const qsizetype stride = O.Image.bytesPerLine();
    const QImage::Format format = O.Image.format();
    const TTxLabelCache* labels =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? LabelsFor(O.Image.size(), maxI, maxJ) : nullptr;
    const int bands = BandThreads(GridRowsOf(H));
    RunBands(bands, [&](int k) {
        const auto [a0, a1, y0, y1] = BandOf(H, k, bands);
        if (y1 <= y0) return;
        Grid.Rows(bits, stride, QRect(0, y0, W, y1 - y0));
        // The picture's memory, seen whole by this thread's painter.
        QImage view(bits, W, H, stride, format);
        {
            QPainter p(&view);
            BeginPoints(p);
            const TPointTarget target{bits, stride, W, H, format == QImage::Format_ARGB32_Premultiplied};
            for (int i = 0; i < maxI; ++i)
                for (int j = 0; j < maxJ; ++j) {
                    const int row = maxJ - 1 - j;
                    const bool mine = (k == 0 || row >= a0) && (k == bands - 1 || row < a1);
                    if (const uint8_t f = Flags[size_t(i) * maxJ + j]; f && mine) PutPoint(p, target, i, j, maxJ, f);
                }
        }
        if (labels) BlendLabels(view, *labels, QRect(0, y0, W, y1 - y0));
    });
    O = {O.Image, O.Image.cacheKey(), TiledKey, Colors, maxI, maxJ, std::move(Flags)};
}

// O (Comparable) brought to Colors and Flags: only the cells of the points
// whose flags changed and the bands of the lines whose colours changed are
// drawn again, from the pixels of Grid, with the discs of the points in them
// (a disc touches no neighbouring cell or band) and the labels over them.
void OverlayUpdate(TTxOverlay& O, const TGridSource& Grid, const TTxGridColors& Colors, const TCS& CS,
                   std::vector<uint8_t> Flags) {
    const TOverlayChange change = ChangeOf(O, Colors, Flags);
    if (change.Empty()) return;
    if (!change.Small()) {
        OverlayAnew(O, Grid, O.TiledKey, Colors, CS, std::move(Flags));
        return;
    }
    const int maxI = CS.CPMaxI, maxJ = CS.CPMaxJ;
    std::vector<int> points = change.Points;
    for (const int i : change.Columns)
        for (int j = 0; j < maxJ; ++j) points.push_back(i * maxJ + j);
    for (const int j : change.Rows)
        for (int i = 0; i < maxI; ++i) points.push_back(i * maxJ + j);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    const QRegion region = RegionOf(change, maxJ, Grid.Pixels.rect());
    uchar* bits = O.Image.bits();
    const qsizetype stride = O.Image.bytesPerLine();
    for (const QRect& r : region) Grid.Rows(bits, stride, r);
    {
        QPainter p(&O.Image);
        BeginPoints(p);
        const TPointTarget target{bits, stride, O.Image.width(), O.Image.height(),
                                  O.Image.format() == QImage::Format_ARGB32_Premultiplied};
        for (const int k : points)
            if (Flags[size_t(k)]) PutPoint(p, target, k / maxJ, k % maxJ, maxJ, Flags[size_t(k)]);
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const TTxLabelCache* labels = LabelsFor(O.Image.size(), maxI, maxJ))
            for (const QRect& r : region) BlendLabels(O.Image, *labels, r);
    O.GridColors = Colors;
    O.Flags = std::move(Flags);
    O.Key = O.Image.cacheKey();
}

}  // namespace

void TxCtrlPBmpUpdate(const TCS& CS, const QImage& Src, QImage& Ctrl) {
    const TTxTiling tiling = TxTilingOf(CS.UVProf, Src.width(), Src.height());
    TTxTileCache& cache = TxTileCache;
    // The pictures of the last build are drawn over again when nobody else holds them.
    QImage spareGrid;
    if (cache.Tiled.isNull() || cache.SourceKey != Src.cacheKey() || cache.SourceSize != Src.size() ||
        cache.Tiling != tiling) {
        auto overlays = std::move(cache.Overlays);
        spareGrid = std::move(cache.Grid);
        QImage spare = cache.TiledIsView ? std::move(cache.TiledSpare) : std::move(cache.Tiled);
        QImage tiled = IsOwnTiling(Src, tiling) ? PremultipliedView(Src) : QImage();
        const bool view = !tiled.isNull();
        if (!view) tiled = MakeTiled(Src, tiling, std::move(spare));
        cache = {Src.cacheKey(),      Src.size(), tiling,
                 std::move(tiled),    {},         {},
                 std::move(overlays), view,       view ? std::move(spare) : QImage()};
    }
    if (!DispMesh || cache.Tiled.isNull()) {
        Ctrl = cache.Tiled;
        return;
    }
    const TTxGridColors colors = TxGridColorsOf(CS);
    // Lines written straight into the pixels need no grid picture.
    const bool direct = DirectGridLines(cache.Tiled, colors);
    if (direct) {
        cache.Grid = QImage();
        cache.GridColors = colors;
    } else if (cache.Grid.isNull() || cache.GridColors != colors) {
        // A few lines of another colour (a page with other sides) are drawn
        // again on their own.
        if (!UpdateGridLines(cache, colors)) {
            if (cache.Grid.isNull()) cache.Grid = std::move(spareGrid);
            FitPicture(cache.Grid, cache.Tiled);
            if (!cache.Grid.isNull()) DrawOverlayGrid(cache.Grid, colors, &cache.Tiled);
        }
        cache.GridColors = colors;
    }
    const qint64 tiledKey = cache.Tiled.cacheKey();
    const int maxI = CS.CPMaxI, maxJ = CS.CPMaxJ;
    std::vector<uint8_t> flags = FlagsOf(CS);
    const QImage& gridPixels = direct ? cache.Tiled : cache.Grid;
    const auto comparable = [&](const TTxOverlay& o) { return Comparable(o, tiledKey, gridPixels, maxI, maxJ); };
    // A picture that shows this grid with these points already is the
    // preview as it stands, also while the 3D view holds it: a refresh that
    // changed nothing (File > New of the same shape, a switch back to the
    // page shown before) draws nothing.
    for (const TTxOverlay& o : cache.Overlays)
        if (comparable(o) && o.GridColors == colors && o.Flags == flags) {
            Ctrl = o.Image;
            return;
        }
    // The lines' steps are worked out only for a picture that is drawn.
    const TGridSteps steps = direct ? GridStepsOf(colors, gridPixels.width(), gridPixels.height()) : TGridSteps{};
    const TGridSource grid{gridPixels, direct ? &steps : nullptr};
    // The caller's share of its last preview must not keep it from being
    // drawn over; an overlay picture that someone else still holds (the 3D
    // view) is left alone.
    Ctrl = QImage();
    const auto current = [&](const TTxOverlay& o) { return o.Image.isDetached() && comparable(o); };
    auto& overlays = cache.Overlays;
    TTxOverlay* o = current(overlays[0]) ? &overlays[0] : current(overlays[1]) ? &overlays[1] : nullptr;
    if (o) {
        OverlayUpdate(*o, grid, colors, CS, std::move(flags));
    } else {
        // A picture that nobody else holds, or none yet, is drawn into;
        // only when the view holds both is a third one made.
        const auto free = [](const TTxOverlay& o) { return o.Image.isNull() || o.Image.isDetached(); };
        o = free(overlays[0]) || !free(overlays[1]) ? &overlays[0] : &overlays[1];
        // The other picture, when it shows this grid with few points or
        // lines otherwise, is copied and brought up to date cell by cell.
        const TTxOverlay& other = overlays[o == &overlays[0] ? 1 : 0];
        if (comparable(other) && ChangeOf(other, colors, flags).Small()) {
            CopyPicture(o->Image, other.Image);
            if (!o->Image.isNull()) {
                QImage picture = std::move(o->Image);
                *o = other;
                o->Image = std::move(picture);
                OverlayUpdate(*o, grid, colors, CS, std::move(flags));
                o->Key = o->Image.cacheKey();
                Ctrl = o->Image;
                return;
            }
        }
        OverlayAnew(*o, grid, tiledKey, colors, CS, std::move(flags));
    }
    Ctrl = o->Image;
}

QRect TxPreviewChangedRect(const QImage& Old, const QImage& New) {
    if (!Old.isNull() && Old.cacheKey() == New.cacheKey()) return QRect();
    const auto drawn = [](const QImage& I) -> const TTxOverlay* {
        for (const TTxOverlay& o : TxTileCache.Overlays)
            if (!I.isNull() && !o.Image.isNull() && o.Key == I.cacheKey() && o.Image.cacheKey() == o.Key) return &o;
        return nullptr;
    };
    const TTxOverlay *a = drawn(Old), *b = drawn(New);
    if (!a || !b || !Comparable(*a, b->TiledKey, b->Image, b->MaxI, b->MaxJ) ||
        !Comparable(*b, b->TiledKey, b->Image, b->MaxI, b->MaxJ))
        return ChangedRect(Old, New);
    QRect changed;
    for (const QRect& r : RegionOf(ChangeOf(*a, b->GridColors, b->Flags), b->MaxJ, New.rect())) changed |= r;
    return changed;
}

namespace {

// What a copy keeps besides the pixels.
void CopyMetadata(QImage& To, const QImage& From) {
    To.setDotsPerMeterX(From.dotsPerMeterX());
    To.setDotsPerMeterY(From.dotsPerMeterY());
    To.setOffset(From.offset());
    To.setDevicePixelRatio(From.devicePixelRatio());
    To.setColorSpace(From.colorSpace());
    for (const QString& key : From.textKeys()) To.setText(key, From.text(key));
}

}  // namespace

void TxBmpDetach(QImage& Work) {
    // Other pictures (with a colour table, say) are left to Qt's copy.
    if (Work.isNull() || Work.isDetached() || Work.depth() != 32) return;
    QImage own;
    CopyPicture(own, Work);
    if (own.isNull()) return;
    CopyMetadata(own, Work);
    Work = std::move(own);
}

void TxBmpCopyBase(const QImage& Base, QImage& Work) {
    if (&Work == &Base) return;
    if (Base.isNull() || Base.depth() != 32) {
        Work = Base.copy();
        return;
    }
    // Texts cannot be taken off a picture: one that has any is not reused.
    if (!Work.textKeys().isEmpty()) Work = QImage();
    CopyPicture(Work, Base);
    if (Work.isNull()) {
        Work = Base.copy();
        return;
    }
    CopyMetadata(Work, Base);
}

void TxCtrlBmpDraw(const TCS& CS, QImage& Ctrl) {
    if (Ctrl.isNull()) return;
    DrawOverlayGrid(Ctrl, TxGridColorsOf(CS));
    DrawOverlayPoints(FlagsOf(CS), CS.CPMaxI, CS.CPMaxJ, Ctrl);
    MeshBitmapChar(Ctrl, CS.CPMaxI, CS.CPMaxJ);
}

void TextureUpdate(QImage& Material) { Material = TxCtrlBmp; }

}  // namespace quorin
