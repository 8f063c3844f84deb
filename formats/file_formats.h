// The shape's file formats as one table: per format its extension, its entries
// in the open and save dialogs, a reader and a writer that both answer
// TIOResult, and the files a write produces for a name. The save command names
// those files once (PlainName for the overwrite question, FileNameNew for the
// write) and the writer writes exactly them.
#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "io_result.h"
#include "uCSType.h"
#include "uFMXIODialog.h"

namespace quorin {

// The files of one save: Name, the name the save goes by (the last shape
// file), and every file it writes, in the order the overwrite question names
// them.
struct TSaveNames {
    QString Name;
    QStringList Files;
};

struct TShapeFormat {
    const char* Ext;       // with its dot
    const char* OpenText;  // entry of the open dialog, or null
    int OpenSlot;          // place among the open dialog's entries of one format, from 1
    const char* SaveText;  // entry of the save dialog, or null
    // The COLLADA options dialog comes before the question of this format.
    bool Options;
    // Reads FileName into CS; TypeHint 0..3 forces a sculpt map's stitching
    // type. Texture receives the picture the file names (an OBJ's material
    // file), absolute, or stays empty. An Ok result with a Message read the
    // shape, but a file it names (material file or texture) is missing or
    // cannot be read: the Message says which, for the user.
    TIOResult (*Read)(TCS& CS, const QString& FileName, int TypeHint, QString& Texture);
    // The files a write of CS under Name (with Ext) produces, each named by Namer.
    TSaveNames (*Names)(const TCS& CS, const QString& Name, TNamer Namer);
    // Writes CS under exactly the names Names gave.
    TIOResult (*Write)(const TCS& CS, const TSaveNames& Names);
};

// Every format; the formats with a save entry, in table order, are the save
// formats 1 to SaveFormatCount.
std::span<const TShapeFormat> ShapeFormats();

enum TSaveFormat { sfTGA = 1, sfOBJTriangles, sfOBJQuadrangles, sfXML, sfCollada };
inline constexpr int SaveFormatCount = sfCollada;
// The format of save-dialog entry Index (1 to SaveFormatCount).
const TShapeFormat& SaveFormat(int Index);
// The reader of FileName by its extension, any case; a name no row claims is
// read as a sculpt map.
const TShapeFormat& ReadFormatOf(const QString& FileName);

// "All File" with every readable pattern, an entry per format, then the
// sculpt maps read with a forced stitching type.
QString OpenFilterText();
// The type hint of the open dialog's entry Index: the forced types 0 to 3,
// negative (detect) for the others.
int OpenTypeHint(int Index);
QString SaveFilterText();

// Names the files of a save under Name with FileNameNew and writes them; Name
// returns the name the save goes by.
TIOResult SaveShape(const TShapeFormat& Format, const TCS& CS, QString& Name);

}  // namespace quorin
