#include "file_formats.h"

#include <array>
#include <filesystem>
#include <string>

#include "file_bytes.h"
#include "sculpt_map.h"
#include "texture_bitmaps.h"
#include "uFileIO.h"
#include "uScCollada.h"
#include "whole_file.h"

namespace quorin {

namespace {

TIOResult ReadMap(TCS& CS, const QString& FileName, int TypeHint, QString&) {
    QString why;
    return CSLoadFromBitmap(CS, FileName, TypeHint, &why) ? TIOResult::Success() : TIOResult::Failed(why);
}

// Whether a file an OBJ names is there; a name with a NUL never is.
bool IsThere(const std::filesystem::path& File) {
    std::error_code ec;
    return !HoldsNul(File) && std::filesystem::exists(File, ec);
}

// A file an OBJ names that is not there or cannot be read: the shape opens
// with the grid texture, and the user is told before saving over the texture.
TIOResult NamedFileMissing(const std::filesystem::path& File, const QString& Role) {
    const QString why = IsThere(File) ? QStringLiteral("can't be read") : QStringLiteral("can't be found");
    return {TIOStatus::Ok, u'"' + ToQString(File.filename()) + QStringLiteral("\" can't be loaded as ") + Role +
                               QStringLiteral(".\n\"") + ToQString(File) + QStringLiteral("\" ") + why +
                               QStringLiteral("; the grid texture is shown instead.")};
}

// Failed with no message: the caller tells the user.
TIOResult ReadOBJ(TCS& CS, const QString& FileName, int TypeHint, QString& Texture) {
    std::filesystem::path mtl, texture;
    Texture.clear();
    if (CSLoadFromOBJ(CS, ToPath(FileName), mtl, TypeHint) != 0) return TIOResult::Failed({});
    if (mtl.empty()) return TIOResult::Success();
    if (!GetTxFileFromMTL(mtl, texture)) return NamedFileMissing(mtl, QStringLiteral("Material File"));
    if (texture.empty()) return TIOResult::Success();
    if (!IsThere(texture)) return NamedFileMissing(texture, QStringLiteral("Texture"));
    Texture = ToQString(texture);
    return TIOResult::Success();
}

TIOResult ReadXML(TCS& CS, const QString& FileName, int, QString&) {
    std::string why;
    return CSLoadFromXML(CS, ToPath(FileName), true, &why) ? TIOResult::Success()
                                                           : TIOResult::Failed(QString::fromStdString(why));
}

TIOResult ReadProfile(TCS& CS, const QString& FileName, int, QString&) {
    std::string why;
    return CSLoadFromTXT(CS, ToPath(FileName), &why) ? TIOResult::Success()
                                                     : TIOResult::Failed(QString::fromStdString(why));
}

// One map goes by its own name; several maps by the name they are numbered from.
TSaveNames MapNames(const TCS& CS, const QString& Name, TNamer Namer) {
    const QStringList files = CPSaveToTGAFiles(CS, Name, Namer);
    return {files.size() == 1 ? files.front() : Name, files};
}

TIOResult WriteMap(const TCS& CS, const TSaveNames& Names) { return CPSaveToTGA(CS, Names.Files); }

TSaveNames OBJNames(const TCS&, const QString& Name, TNamer Namer) {
    const QStringList files = CSSaveToOBJFiles(Name, Namer);
    return {files.back(), files};
}

TIOResult WriteOBJTriangles(const TCS& CS, const TSaveNames& Names) { return CSSaveToOBJ(CS, Names.Files, true); }
TIOResult WriteOBJQuadrangles(const TCS& CS, const TSaveNames& Names) { return CSSaveToOBJ(CS, Names.Files, false); }

TSaveNames XMLNames(const TCS&, const QString& Name, TNamer Namer) {
    const QString file = Namer(Name, QStringLiteral(".xml"));
    return {file, {file}};
}

TIOResult WriteXML(const TCS& CS, const TSaveNames& Names) { return CSSaveToXML(CS, Names.Files.front()); }

// The documents' set is named first (its name gives every other name, even
// when the levels of detail leave that document itself out), then the
// texture beside it, then the documents and companions.
TSaveNames ColladaNames(const TCS&, const QString& Name, TNamer Namer) {
    const QString document = Namer(Name, QStringLiteral(".dae"));
    const QString texture =
        Namer(ChangeFileExt(FileNameAdd(document, QStringLiteral("-tx"), {}), QStringLiteral(".png")),
              QStringLiteral(".png"));
    return {document, QStringList{texture} + CSSaveToDAEFiles(document, Namer)};
}

// The working texture goes first, as a PNG with its alpha, in the documents' set.
TIOResult WriteCollada(const TCS& CS, const TSaveNames& Names) {
    if (Names.Files.isEmpty()) return TIOResult::Failed(QStringLiteral("No texture name for the COLLADA documents."));
    const QString& texture = Names.Files.front();
    return CSSaveToDAE(CS, Names.Name, texture, Names.Files.mid(1), {{texture, BitmapWriteTo(texture, TxBmp, true)}});
}

// The open dialog's "All File" entry lists the readable patterns in table
// order, the save dialog the writable formats in table order.
constexpr TShapeFormat Formats[] = {
    {".tga", "TGA File", 2, "TGA File", false, ReadMap, MapNames, WriteMap},
    {".bmp", "BMP File", 1, nullptr, false, ReadMap, nullptr, nullptr},
    {".jpg", "JPEG File", 3, nullptr, false, ReadMap, nullptr, nullptr},
    {".png", "PNG File", 4, nullptr, false, ReadMap, nullptr, nullptr},
    {".obj", "OBJ File", 5, "OBJ File(Mesh of Triangles)", false, ReadOBJ, OBJNames, WriteOBJTriangles},
    {".obj", nullptr, 0, "OBJ File(Mesh of Quadrangles)", false, nullptr, OBJNames, WriteOBJQuadrangles},
    {".xml", "QUORIN XML File", 6, "XML File", false, ReadXML, XMLNames, WriteXML},
    {".dae", nullptr, 0, "Collada File", true, nullptr, ColladaNames, WriteCollada},
    {".txt", nullptr, 0, nullptr, false, ReadProfile, nullptr, nullptr},
};

// The sculpt-map entries with a forced stitching type, hints 0 to 3.
constexpr std::array<const char*, 4> ForcedTypes{"Sphere", "Torus", "Plane", "Cylinder"};

const TShapeFormat& MapFormat() { return Formats[0]; }

QString Pattern(const TShapeFormat& F) { return u'*' + QLatin1String(F.Ext); }

// Entries of one format each in the open dialog.
QStringList OpenEntries() {
    QStringList entries;
    for (int slot = 1;; ++slot) {
        const TShapeFormat* found = nullptr;
        for (const TShapeFormat& f : Formats)
            if (f.OpenSlot == slot) found = &f;
        if (!found) return entries;
        entries << QLatin1String(found->OpenText) << Pattern(*found);
    }
}

}  // namespace

std::span<const TShapeFormat> ShapeFormats() { return Formats; }

const TShapeFormat& SaveFormat(int Index) {
    int k = 0;
    for (const TShapeFormat& f : Formats)
        if (f.SaveText && ++k == Index) return f;
    return MapFormat();
}

const TShapeFormat& ReadFormatOf(const QString& FileName) {
    // The extension as the shell's open sees it: a name that is only ".obj" has none.
    const QString ext = ToQString(ToPath(FileName).extension());
    for (const TShapeFormat& f : Formats)
        if (f.Read && ext.compare(QLatin1String(f.Ext), Qt::CaseInsensitive) == 0) return f;
    return MapFormat();
}

QString OpenFilterText() {
    QStringList all;
    for (const TShapeFormat& f : Formats)
        if (f.OpenText) all << Pattern(f);
    QStringList parts{QStringLiteral("All File"), all.join(u';')};
    parts << OpenEntries();
    for (const char* type : ForcedTypes)
        parts << QLatin1String(MapFormat().OpenText) + QStringLiteral(" as ") + QLatin1String(type)
              << Pattern(MapFormat());
    return parts.join(u'|');
}

int OpenTypeHint(int Index) { return Index - 2 - int(OpenEntries().size() / 2); }

QString SaveFilterText() {
    QStringList parts;
    for (int k = 1; k <= SaveFormatCount; ++k) parts << QLatin1String(SaveFormat(k).SaveText) << Pattern(SaveFormat(k));
    return parts.join(u'|');
}

TIOResult SaveShape(const TShapeFormat& Format, const TCS& CS, QString& Name) {
    const TSaveNames names = Format.Names(CS, Name, FileNameNew);
    Name = names.Name;
    return Format.Write(CS, names);
}

}  // namespace quorin
