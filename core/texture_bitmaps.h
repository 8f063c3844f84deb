// The prim's texture bitmaps, 16 pixels per grid cell: the base texture (the
// drawn grid or a loaded picture), the working texture the painter draws on,
// and the preview texture put on the 3D mesh (the working texture tiled by the
// shape's texture placement, with the grid, sides and points drawn over it).
// Column i lies at x = 16 i, row j at y = 16 (CPMaxJ - 1 - j): the last row is
// at the top.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "uCSType.h"
#include "uFMXUtils.h"

namespace quorin {

inline constexpr int TxCellSize = 16;

inline constexpr TAlphaColor TxBackColor = 0xFFFFFFFF;
inline constexpr TAlphaColor TxShadeColor = 0xFFDDDDDD;
inline constexpr TAlphaColor TxPlainLineColor = 0xFFC0C0C0;
inline constexpr TAlphaColor TxCurrentSideColor = 0xFFEF810F;
inline constexpr TAlphaColor TxSide0Color = 0xFF990000;
inline constexpr TAlphaColor TxSide1Color = 0xFF000099;
inline constexpr TAlphaColor TxLockedColor = 0xFF00FFFF;
inline constexpr TAlphaColor TxSelectedColor = 0xFFFF0000;
inline constexpr TAlphaColor TxLabelColor = 0xFF000000;

// Sized together by ARSet. The base and working textures are Format_ARGB32;
// the preview texture, which is only shown and is redrawn after every edit,
// is Format_ARGB32_Premultiplied, on which Qt paints far faster.
inline QImage TxBaseBmp;
inline QImage TxBmp;
inline QImage TxCtrlBmp;

// View > Display Mesh: the preview texture carries the overlay.
inline bool DispMesh = true;

// How the preview lays one axis of the texture out: tiles of Size pixels, one
// of them starting at Origin (0 <= Origin < Size).
struct TTxAxisTiling {
    int Size = 0;
    int Origin = 0;
    bool operator==(const TTxAxisTiling&) const = default;
};
struct TTxTiling {
    TTxAxisTiling X, Y;
    bool operator==(const TTxTiling&) const = default;
};

// The colours of the preview's grid: for every column ([0]) and row ([1])
// its line and its side lines (0: none).
struct TTxGridColors {
    std::array<std::vector<TAlphaColor>, 2> Line, Side;
    bool operator==(const TTxGridColors&) const = default;
};
// The grid colours of the shape's columns and rows by their side states.
TTxGridColors TxGridColorsOf(const TCS& CS);

// A preview picture with its overlay and what the overlay shows: the tiled
// texture it was drawn over (by its cache key), the grid colours and every
// point's flags (bit 0 locked, bit 1 selected, at i * MaxJ + j); Key is the
// picture's cache key once drawn. A change of selection, locks or of a few
// lines' colours redraws only the cells and lines that changed.
struct TTxOverlay {
    QImage Image;
    qint64 Key = 0;
    qint64 TiledKey = 0;
    TTxGridColors GridColors;
    int MaxI = 0, MaxJ = 0;
    std::vector<uint8_t> Flags;
};

// What the preview was last built from. An edit that leaves the working
// texture, its placement and the grid lines alone reuses the tiled texture
// with the lines drawn and only redraws the points that changed. The
// working texture is recognised by its cache key, which Qt changes on every
// write access, so a painter on it must be ended before the update. There
// are two overlay pictures: the 3D view keeps the last preview it was given,
// and the next preview is drawn into the one that nobody else holds.
// An opaque working texture laid out once, unmoved, and shared with another
// picture (the grid texture after File > New) is its own tiled texture:
// Tiled then shows the working texture's pixels, read-only, and holds them
// (TiledIsView), which spares a copy of the largest picture. TiledSpare keeps
// the memory of a tiled texture built before for the next placement that
// needs one.
struct TTxTileCache {
    qint64 SourceKey = 0;
    QSize SourceSize;
    TTxTiling Tiling;
    QImage Tiled;
    TTxGridColors GridColors;
    // Tiled with the grid lines and side lines drawn in GridColors; kept only
    // where the lines cannot be written straight into the pixels (else null).
    QImage Grid;
    std::array<TTxOverlay, 2> Overlays;
    bool TiledIsView = false;
    QImage TiledSpare;
};
inline TTxTileCache TxTileCache;

// The cell labels of one texture size and grid, drawn once, each text into
// its transparent cell, and blended from here as those cells would be.
struct TTxLabelCache {
    QSize Size;
    int MaxI = 0, MaxJ = 0;
    QString Font;
    // Format_Alpha8 for black text; the cells' own pixels (Format_ARGB32_Premultiplied) otherwise.
    QImage Layer;
};
inline TTxLabelCache TxLabelCache;

// The grid texture TxBaseBmpInit drew last: the picture's cache key right
// after (Qt changes it on every write access) and what the drawing depends
// on besides the picture's size. A picture with this key holds that drawing.
struct TTxBaseDrawn {
    qint64 Key = 0;
    int MaxI = 0, MaxJ = 0;
    bool DividedHorizontal = false;
    QString LabelFont;  // empty when no labels are drawn
    bool operator==(const TTxBaseDrawn&) const = default;
};
inline TTxBaseDrawn TxBaseDrawn;

// Gives the three bitmaps the size Width x Height when they have another size;
// content is kept only when the size stays.
void TxBmpSetSize(int Width, int Height);

// Background of the grid texture: white, or with a grid of more than one
// sculpt map white and grey bands, one per map, counted from the top.
void TxBaseBG(QImage& Bitmap, int MaxI, int MaxJ);
// Labels of every second column and row, centred in cells of two by two grid
// cells. Nothing is drawn on a grid of fewer than three columns or rows, or
// without a GUI application (text needs the platform's fonts).
void MeshBitmapChar(QImage& Bitmap, int MaxI, int MaxJ);
// Draws the default grid texture into Base, then Work := Base (shared until
// the first write, see TxBmpDetach). A Base that already holds the drawing
// for this grid is not drawn again.
void TxBaseBmpInit(int MaxI, int MaxJ, QImage& Base = TxBaseBmp, QImage& Work = TxBmp);
// Draws the selection into Base in the pen colour, then Work := Base (earlier
// strokes on Work are replaced).
void TxBaseBmpDraw(const TCS& CS, QImage& Base = TxBaseBmp, QImage& Work = TxBmp);

// Work's pixels made its own before it is written. Work := Base shares one
// picture until then; Qt's copy at the first write ran on one thread into
// fresh memory of small pages, which at the largest texture took most of a
// second; this copy runs in bands on several threads into large pages.
void TxBmpDetach(QImage& Work = TxBmp);
// Work := a copy of Base made now, into Work's own memory when that fits: a
// texture load is waited for anyway, and the first stroke after it then
// copies nothing.
void TxBmpCopyBase(const QImage& Base = TxBaseBmp, QImage& Work = TxBmp);

// Tile size and origin per axis for a Width x Height texture. A scale that is
// not finite, not positive or so large that a tile would be under one pixel
// counts as 1, and a non-finite offset as 0; a tile larger than the resampler
// makes counts as scale 1 on both axes.
TTxTiling TxTilingOf(const TUVProf& UVProf, int Width, int Height);
// Rebuilds Ctrl from Src tiled by the shape's placement, then draws the
// overlay when DispMesh is on.
void TxCtrlPBmpUpdate(const TCS& CS, const QImage& Src = TxBmp, QImage& Ctrl = TxCtrlBmp);
// Draws the grid lines, side states, locked and selected points and labels into Ctrl.
void TxCtrlBmpDraw(const TCS& CS, QImage& Ctrl = TxCtrlBmp);
// The preview material's texture := the preview texture.
void TextureUpdate(QImage& Material);
// The part of New whose pixels may differ from Old's: for two previews
// drawn over the same tiled texture, the lines and cells whose overlay
// differs, else what ChangedRect finds. Empty when nothing differs.
QRect TxPreviewChangedRect(const QImage& Old, const QImage& New);

}  // namespace quorin
