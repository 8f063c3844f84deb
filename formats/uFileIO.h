// The program's own shape files: the native XML document (written and read),
// Wavefront OBJ (written and read), the legacy lathe-profile text (read only),
// and the normalisation every shape reader but the sculpt-map reader ends with.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "file_bytes.h"
#include "io_result.h"
#include "uCSType.h"
#include "uFMXIODialog.h"

namespace quorin {

// Written as the author of the XML and COLLADA documents; empty unless set.
inline std::string AuthorText;

// Where readers that report their own failures send the message. The shell
// binds it to a message box; unset, messages go nowhere.
inline std::function<void(const std::string&)> FileIOMessage;

inline constexpr std::string_view XMLVersion2 = "PELMO PROJECT Object DATA Ver 2.0";
inline constexpr std::string_view XMLVersion1 = "PELMO PROJECT Object DATA Ver1.0";

// Textures and background pictures. Every picture passes through
// TFMXBitmapEx and is brought to its working size with the Lanczos3 resampler.

// Author text of every TGA file the program writes; it differs from the
// wrapper's default, so the sculpt-map reader decodes such files with S.
inline const QString MapAuthor = QStringLiteral("PELMO PROJECT Ver.3.0");
// Background pictures are this many pixels square, whatever their own size.
inline constexpr int BkImageSize = 511;

// Fades towards white in place: red, green and blue become 0.4 c + 153
// (black 153, white 255); alpha is kept.
void IEBright(QImage& Bitmap);
// Loads a background picture at 511 x 511, faded. 0 on success, -1 on any
// failure (a picture that cannot be read or decoded), which leaves Bitmap as
// it was and puts the reason in Why when given.
int BkBitmapFromFile(const QString& FileName, QImage& Bitmap, QString* Why = nullptr);
// Loads a texture picture at TxWidth x TxHeight into TxBaseBmp and TxBmp (the
// painter's strokes are discarded). When the result is not Ok both are left
// as they were (Unsupported: nothing decodable, Failed: a read error or a
// corrupt file).
TIOResult TxBaseBmpFromFile(const QString& FileName);
// A picture at the texture size into Bitmap; when the result is not Ok Bitmap
// is unchanged (Unsupported: nothing decodable or no pixels, Failed: a read error).
TIOResult DivTxLoad(const QString& FileName, QImage& Bitmap);
// The extension BitmapToFile gives FileName: ".png" for a ".png" name (any case), else ".tga".
QString BitmapFileExt(const QString& FileName);
// Writes a picture under exactly FileName: PNG for a ".png" name (any case),
// else TGA with MapAuthor, 32 bits with alpha when Alpha is set, 24 bits
// run-length encoded otherwise.
TIOResult BitmapWrite(const QString& FileName, const QImage& Bitmap, bool Alpha);
// The name BitmapToFile writes FileName under: FileNameNew of FileName with BitmapFileExt.
QString BitmapFileName(const QString& FileName);
// BitmapWrite under BitmapFileName (FileName); FileName returns the name written.
TIOResult BitmapToFile(QString& FileName, const QImage& Bitmap, bool Alpha);
// What BitmapWrite would write under FileName, into a device: for a writer
// that replaces several files as one set.
TDeviceWrite BitmapWriteTo(const QString& FileName, const QImage& Bitmap, bool Alpha);
// The same bytes in memory.
TIOResult BitmapToBytes(const QString& FileName, const QImage& Bitmap, bool Alpha, QByteArray& Bytes);
// Base + "-" + N with at least two digits + Ext: ("shape", 3, ".tga") gives shape-03.tga.
QString NumberedName(const QString& Base, int N, const QString& Ext);
// Writes the texture as one picture per whole sculpt-map block, cut into bands
// across the split direction of DividedHorizontal: from TextureFile's picture
// when it can be read, else from TxBmp. The bands are replaced as one set:
// when any cannot be written, or TextureFile gives a read error, none is
// replaced or created, and the result says why.
TIOResult DivTxSave(const QString& BaseName, const QString& Ext, const QString& TextureFile, int CellsI, int CellsJ);

// Shrinks each axis into -127/128 .. 1 when the shape reaches beyond it and,
// with MaximizeWithSymmetry, scales every axis by 127/128.
void CSOptimize(TCS& CS);

// Writes the whole document; when the file could not be written any earlier
// file stays as it was and the result says why.
TIOResult CSSaveToXML(const TCS& CS, const QString& FileName);
// Parses the whole document before applying anything; on a failure the
// message "XML Read Error: " + reason goes to Why when given, else to
// FileIOMessage, the shape is the default sphere (Reset) or the one CS held,
// and the answer is false.
bool CSLoadFromXML(TCS& CS, const std::filesystem::path& FileName, bool Reset, std::string* Why = nullptr);

// Lines of the document, each with its indent and without the line end.
std::string TagStrS(std::string_view Name);
std::string TagStrE(std::string_view Name);
std::string ObjectTypeStr(const TCS& CS);
std::string ObjextSizeStr();
std::string UVProfStr(const TUVProf& UV);
std::string VertexStr1(int i, int j, const TDbl3D& P);
std::string VertexStr2(int i, int j);
std::string ScTypeStr(TScType ScType);
// Element text with "&", "<" and ">" escaped; line breaks become character
// references so the text stays on its line.
std::string XMLText(std::string_view Text);

// "Torus", "Plane" and "Cylinder" name their types; any other text is a sphere.
TScType StrToScType(std::string_view Text);
// Exactly three blank-separated numbers, a field that is not a number read as
// 0; any other count gives (0, 0, 0).
void StrToDbl3D(std::string_view Text, TDbl3D& P);

// Writes the working texture TxBmp, the material file that names it and the
// grid with texture coordinates, as triangles or quadrangles, seams and poles
// shared, under exactly the three names of Files (as CSSaveToOBJFiles gives
// them). The files are replaced as one set: when any of them cannot be
// written, none is replaced and the result says why.
TIOResult CSSaveToOBJ(const TCS& CS, const QStringList& Files, bool Triangles);
// The files CSSaveToOBJ writes for FileName: "<name>.png", "<name>.mtl" and
// "<name>.obj", in that order, each named by Namer.
QStringList CSSaveToOBJFiles(const QString& FileName, TNamer Namer = PlainName);
// Rebuilds the grid from an OBJ whose texture coordinates lie on a regular
// grid, else from the vertex list of a sphere with single pole vertices.
// 0 on success; -1 when neither fits or the file cannot be read (or is larger
// than any grid needs), and the shape is then the default sphere. MtlFile: the
// file of the last "mtllib" line with a name, absolute, or empty. A line names
// the first of these that is a regular file: the rest of the line after the
// keyword and one blank or tab, as written (tabs inside kept); the same
// without blanks or tabs at either end; its first word. When none is, the rest
// without those blanks.
// TypeHint 0..3 forces the stitching type, any other value detects it.
int CSLoadFromOBJ(TCS& CS, const std::filesystem::path& FileName, std::filesystem::path& MtlFile, int TypeHint);
// The pole-vertex path: the number of vertex lines gives the grid. Text is an
// OBJ's text as CSLoadFromOBJ reads it (tabs as blanks and decimal commas as
// points outside file names, every line ending with LF). 0, or -1 for another
// count or a malformed vertex line (CS then holds a partial shape;
// CSLoadFromOBJ resets it).
int CSLoadFromOBJR(TCS& CS, std::string_view Text);
// The texture of the last "map_Kd" line with a name in a material file,
// absolute; empty when there is none or the file cannot be read. A line names
// the first of these that is a regular file: the rest of the line after the
// keyword and one blank or tab, as written; the rest after its options
// (blanks, tabs and commas inside kept); the first word of that. When none
// is, the rest after the options, and a line with nothing after them names
// none. A name holding a NUL byte is never a file.
// False when the material file cannot be read (or its name holds a NUL).
bool GetTxFileFromMTL(const std::filesystem::path& MtlFile, std::filesystem::path& TexFile);

// One face corner of an OBJ file: vertex and texture-coordinate numbers, from 1.
struct TObjCorner {
    int V, T;
};
// A file name as a "mtllib" or "map_Kd" line writes it: "./" before a name
// that begins with "-" or a blank, which other OBJ readers take for an option
// or drop; any other name as it is.
std::string ObjLineName(std::string Name);
// Lines of the OBJ file, without the line end.
std::string AVToStrMax(const TDbl3D& P);
// The vertex scaled by 128/127, which the 127/128 of every load undoes.
std::string AVToStrSymm(const TDbl3D& P);
std::string FToStr3(TObjCorner A, TObjCorner B, TObjCorner C);
std::string FToStr4(TObjCorner A, TObjCorner B, TObjCorner C, TObjCorner D);
std::string XYToStr(double U, double V);
// A number with "." as decimal separator; 0 when the text is none.
double S2FB(std::string_view Text);

// Reads the last "--TORVEL DATA Vn" block of a text file into a lathe shape;
// a file that cannot be read or a missing or malformed block leaves CS
// unchanged and answers false, with the reason in Why when given.
bool CSLoadFromTXT(TCS& CS, const std::filesystem::path& FileName, std::string* Why = nullptr);
// Revolves a profile of (radius, height) points, bottom first, into a sphere
// grid of 1024 div (n - 1) + 1 columns. False, CS unchanged, for fewer than 5
// or more than 257 points.
bool CSLoadFromRTMP(TCS& CS, TDbl2DAry& Profile);

}  // namespace quorin
