// Sculpt maps: pictures whose pixels carry the grid's control points as
// colours (red x, green y, blue z). Reads TGA, PNG, BMP, JPEG and PSD maps of
// 1024 cells; writes the shape as one TGA map or, above 1024 cells, as several
// maps that share their boundary row or column, with a list text of the maps.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>

#include "io_result.h"
#include "uCSType.h"
#include "uFMXIODialog.h"
#include "uFMXUtils.h"

namespace quorin {

// Cells of one sculpt map.
inline constexpr int MapCells = 1024;

// One of the two colour decodings, RgbToDblVectorS or RgbToDblVectorN.
using TRgbToDblVector = void (*)(TAlphaColor Colour, TDbl3D& P);

// The grid a map picture stands for and the pixels between its points.
struct TMapGeometry {
    int MaxI = 0;
    int MaxJ = 0;
    int Step = 0;
};
// The grid of a Width x Height map: the ratio must be one of the seven grids
// of 1024 cells (33 x 33, 65 x 17, 129 x 9, 257 x 5 and their transposes) and
// the width 2, 4, 8 or 16 pixels per cell. False for any other size.
bool MapGeometryOf(int64_t Width, int64_t Height, TMapGeometry& Geometry);

// The size a picture file's header declares, read without decoding pixels;
// false when the header does not tell (unknown format, short file).
bool ImageFileSize(const QString& FileName, int64_t& Width, int64_t& Height);

// Loads the file into Bitmap: 1 when its author text is exactly "PELMO
// PROJECT" (decoding N: every PNG, JPEG, BMP and PSD file), 0 for other TGA
// files (decoding S), -1 when nothing could be loaded (Bitmap unchanged).
int BitmapFromFile(const QString& FileName, QImage& Bitmap);

// Reads a sculpt map into CS: grid size, points, stitching type (TypeHint 0..3
// forces it, other values detect it) and merged seams; no other field changes.
// A file that cannot be read or whose size is not a map size gives the
// default 33 x 33 sphere and false; a size refused by the file's header is
// refused before any pixel is decoded. Why, when given, receives the reason
// of a failure.
bool CSLoadFromBitmap(TCS& CS, const QString& FileName, int TypeHint, QString* Why = nullptr);

// "<centre>:<size>" of a block whose points lie between Min and Max, in object
// units of XYZSize, each number with eight decimals and a ".".
void MaxSct(const TDbl3D& Max, const TDbl3D& Min, std::string& Text);

// Paints the block of Cols x Rows points from CP[I0][J0] into Canvas, Px
// pixels per cell with the last column and row on the right and bottom edge
// pixels, and answers its info text. Indices past the grid of MaxI x MaxJ
// points take its last column or row; a non-finite coordinate paints 127.
void CPRender(QImage& Canvas, int Px, int I0, int J0, int Cols, int Rows, const TACP256& CP, int MaxI, int MaxJ,
              std::string& Info);

// FileName with "-" and N (at least two digits) before its extension:
// shape.tga and 3 give shape-03.tga.
QString FileNameNum(const QString& FileName, int N);

// With the setting SculptTransparent every pixel's alpha becomes 0.
void PASetTrans(QImage& Bitmap);

// Writes the shape as sculpt-map TGA files with Settings.TgaSize / 32 pixels
// per cell under exactly the names of Files (as CPSaveToTGAFiles gives them):
// one map when it has at most 1024 cells, else numbered maps of 1024 cells
// and, with OutputTextNUVET, their list text. The numbered maps and the list
// replace their old files as one set: when any of them cannot be written, none
// is replaced (or created) and the result names that file and says why.
TIOResult CPSaveToTGA(const TCS& CS, const QStringList& Files);
// The files CPSaveToTGA writes for FileName, each named by Namer, in the order
// it writes them: the map, or the numbered maps and, with OutputTextNUVET,
// their list.
QStringList CPSaveToTGAFiles(const TCS& CS, const QString& FileName, TNamer Namer = PlainName);

}  // namespace quorin
