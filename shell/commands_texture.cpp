// The Texture menu of the left pane: the grid texture back, a texture file in
// (again), the working texture out as one picture or one per sculpt-map
// block, the selected grid drawn on the texture, and the texture placement.
#include "commands.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "file_bytes.h"
#include "grid.h"
#include "message_boxes.h"
#include "sculpt_map.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uFileIO.h"
#include "uMainFrm.h"
#include "uPropertyDlg.h"

namespace quorin {

// The handlers the rows below run.
void ATextureResetExecute(TEditor& E);
void ATextureLoadExecute(TEditor& E);
void ATextureLoadLastExecute(TEditor& E);
void ATextureSaveExecute(TEditor& E);
void ATextureDivSaveExecute(TEditor& E);
void ATextureDrawGridExecute(TEditor& E);
void ATexturePropertyExecute(TEditor& E);

namespace {

const QString LoadFilter = QStringLiteral(
    "All File|*.tga;*.bmp;*.jpg;*.png;*.psd|BMP File|*.bmp|TGA File|*.tga|JPEG File|*.jpg|PNG File|*.png|"
    "Photoshop PSD File|*.psd");
// Index 1 is PNG, index 2 TGA.
const QString SaveFilter = QStringLiteral("PNG File|*.png|TGA File|*.tga");
constexpr int SavePNG = 1;

// Load Last names the file it will load; the stored caption stays until there is one.
TCommandState ATextureLoadLastUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = !C.Settings->TxtrFile.empty();
    if (s.Enabled) {
        QString name = QFileInfo(QString::fromStdString(C.Settings->TxtrFile)).fileName();
        name.replace(u'&', QStringLiteral("&&"));  // a file name's "&" is no shortcut mark
        s.Caption = QStringLiteral("Load \"") + name + u'"';
    }
    return s;
}

// A texture is split only when the grid is larger than one sculpt map.
TCommandState ATextureDivSaveUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = (C.CPMaxI - 1) * (C.CPMaxJ - 1) > MapCells;
    return s;
}

// The grid is drawn over a pen's strokes only, never in the middle of a line or the eraser.
TCommandState ATextureDrawGridUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.TxPen;
    return s;
}

}  // namespace

constexpr TCommand TextureRows[] = {
    {.Name = "ATextureReset",
     .Caption = "Reset",
     .Execute = Run<&ATextureResetExecute>,
     .Field = &TMenus::ATextureReset},
    {.Name = "ATextureLoad",
     .Caption = "Load ...",
     .Execute = Run<&ATextureLoadExecute>,
     .Field = &TMenus::ATextureLoad},
    {.Name = "ATextureLoadLast",
     .Caption = "LoadLast",
     .Execute = Run<&ATextureLoadLastExecute>,
     .State = ATextureLoadLastUpdate,
     .Field = &TMenus::ATextureLoadLast},
    {.Name = "ATextureSave",
     .Caption = "Save ...",
     .Execute = Run<&ATextureSaveExecute>,
     .Field = &TMenus::ATextureSave},
    {.Name = "ATextureDivSave",
     .Caption = "Divided Save ...",
     .Execute = Run<&ATextureDivSaveExecute>,
     .State = ATextureDivSaveUpdate,
     .Field = &TMenus::ATextureDivSave},
    {.Name = "ATextureDrawGrid",
     .Caption = "Draw Selected Grid",
     .Execute = Run<&ATextureDrawGridExecute>,
     .State = ATextureDrawGridUpdate,
     .Field = &TMenus::ATextureDrawGrid},
    {.Name = "ATextureProperty",
     .Caption = "Property",
     .Execute = Run<&ATexturePropertyExecute>,
     .Field = &TMenus::ATextureProperty},
};

constexpr TMenuItem TextureMenu[] = {
    {"ATextureReset"},   {"ATextureLoad"},     {"ATextureLoadLast"}, {"ATextureSave"},
    {"ATextureDivSave"}, {"ATextureDrawGrid"}, {"ATextureProperty"},
};

constexpr TMenuLayout TextureMenus[] = {{&TMenus::MTexture, TextureMenu}};

TCommandGroup TextureCommands() { return {TextureRows, TextureMenus}; }

void ATextureResetExecute(TEditor& E) { E.TxInit(true); }

void ATextureLoadExecute(TEditor& E) {
    E.OpenDialog1FileNameSet(Settings.TxtrFile);
    E.OpenDialog1.Title = QStringLiteral("Load Texture");
    E.OpenDialog1.Filter = LoadFilter;
    if (!OpenFileDlg(&E.Frm, E.OpenDialog1)) return;
    E.TxLoad(ToPath(E.OpenDialog1.FileName), true);
}

void ATextureLoadLastExecute(TEditor& E) {
    if (!Settings.TxtrFile.empty()) E.TxLoad(Settings.TxtrFile, true);
}

void ATextureSaveExecute(TEditor& E) {
    E.SaveDialog1.Title = QStringLiteral("Save Texture");
    E.SaveDialog1.Filter = SaveFilter;
    E.SaveDialog1.FileName = QString::fromStdString(Settings.TxtrFile);
    if (!SaveFileDlg(&E.Frm, E.SaveDialog1)) return;
    // Under the TGA filter the name stays as typed: the writer picks the format by its extension.
    QString name = E.SaveDialog1.FileName;
    if (E.SaveDialog1.FilterIndex == SavePNG) name = ChangeFileExt(name, QStringLiteral(".png"));
    // The question names the file the writer makes: a name typed as tex.jpg is written as tex.tga.
    if (!OverWriteDlg(ChangeFileExt(name, BitmapFileExt(name)))) return;
    FileNameNewMsg.clear();
    const TIOResult r = BitmapToFile(name, TxBmp, true);
    FileNameNewDlg();
    // Only a written file becomes the last texture.
    if (!r.Ok()) {
        ErrorDlg(&E.Frm, SaveFailedText(name, r));
        return;
    }
    Settings.TxtrFile = name.toStdString();
    E.isTxFromFile = true;
}

void ATextureDivSaveExecute(TEditor& E) {
    E.SaveDialog1.Title = QStringLiteral("Save Divided TexTures");
    E.SaveDialog1.Filter = SaveFilter;
    E.SaveDialog1.FileName = QString::fromStdString(Settings.TxtrFile);
    if (!SaveFileDlg(&E.Frm, E.SaveDialog1)) return;
    const QString base = ChangeFileExt(E.SaveDialog1.FileName, {});
    const QString ext = E.SaveDialog1.FilterIndex == SavePNG ? QStringLiteral(".png") : QStringLiteral(".tga");
    FileNameNewMsg.clear();
    // The last texture file is cut only while the working texture still comes from it.
    const QString file = E.isTxFromFile ? QString::fromStdString(Settings.TxtrFile) : QString();
    const TIOResult r = DivTxSave(base, ext, file, E.CS.CPMaxI - 1, E.CS.CPMaxJ - 1);
    FileNameNewDlg();
    if (!r.Ok()) ErrorDlg(&E.Frm, SaveFailedText(base + ext, r));
}

void ATextureDrawGridExecute(TEditor& E) {
    TxBaseBmpDraw(E.CS);
    TxCtrlPBmpUpdate(E.CS);
    if (E.CrPageKind().Texture) E.EPageDisp1(false);
    E.isTxPaint = true;
}

void ATexturePropertyExecute(TEditor& E) {
    if (!PropertyDlg || !PropertyDlg->Execute(E.CS)) return;
    // The placement belongs to the texture, not to the shape's undo ring.
    TxCtrlPBmpUpdate(E.CS);
    E.isTxPaint = true;
}

}  // namespace quorin
