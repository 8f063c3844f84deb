// The Texture menu of the left pane: the grid texture back, a texture file in
// (again), the working texture out as one picture or one per sculpt-map
// block, the selected grid drawn on the texture, and the texture placement.
#include "uMainFrm.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "file_bytes.h"
#include "uFileIO.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uPropertyDlg.h"
#include "uSculptMap.h"
#include "uSettings.h"
#include "uTexture.h"

namespace quorin {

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
     .Execute = Run<&TMainFrm::ATextureResetExecute>,
     .Field = &TMenus::ATextureReset},
    {.Name = "ATextureLoad",
     .Caption = "Load ...",
     .Execute = Run<&TMainFrm::ATextureLoadExecute>,
     .Field = &TMenus::ATextureLoad},
    {.Name = "ATextureLoadLast",
     .Caption = "LoadLast",
     .Execute = Run<&TMainFrm::ATextureLoadLastExecute>,
     .State = ATextureLoadLastUpdate,
     .Field = &TMenus::ATextureLoadLast},
    {.Name = "ATextureSave",
     .Caption = "Save ...",
     .Execute = Run<&TMainFrm::ATextureSaveExecute>,
     .Field = &TMenus::ATextureSave},
    {.Name = "ATextureDivSave",
     .Caption = "Divided Save ...",
     .Execute = Run<&TMainFrm::ATextureDivSaveExecute>,
     .State = ATextureDivSaveUpdate,
     .Field = &TMenus::ATextureDivSave},
    {.Name = "ATextureDrawGrid",
     .Caption = "Draw Selected Grid",
     .Execute = Run<&TMainFrm::ATextureDrawGridExecute>,
     .State = ATextureDrawGridUpdate,
     .Field = &TMenus::ATextureDrawGrid},
    {.Name = "ATextureProperty",
     .Caption = "Property",
     .Execute = Run<&TMainFrm::ATexturePropertyExecute>,
     .Field = &TMenus::ATextureProperty},
};

constexpr TMenuItem TextureMenu[] = {
    {"ATextureReset"},   {"ATextureLoad"},     {"ATextureLoadLast"}, {"ATextureSave"},
    {"ATextureDivSave"}, {"ATextureDrawGrid"}, {"ATextureProperty"},
};

constexpr TMenuLayout TextureMenus[] = {{&TMenus::MTexture, TextureMenu}};

TCommandGroup TMainFrm::TextureCommands() { return {TextureRows, TextureMenus}; }

void TMainFrm::ATextureResetExecute() { TxInit(true); }

void TMainFrm::ATextureLoadExecute() {
    OpenDialog1FileNameSet(Settings.TxtrFile);
    OpenDialog1.Title = QStringLiteral("Load Texture");
    OpenDialog1.Filter = LoadFilter;
    if (!OpenFileDlg(this, OpenDialog1)) return;
    TxLoad(ToPath(OpenDialog1.FileName), true);
}

void TMainFrm::ATextureLoadLastExecute() {
    if (!Settings.TxtrFile.empty()) TxLoad(Settings.TxtrFile, true);
}

void TMainFrm::ATextureSaveExecute() {
    SaveDialog1.Title = QStringLiteral("Save Texture");
    SaveDialog1.Filter = SaveFilter;
    SaveDialog1.FileName = QString::fromStdString(Settings.TxtrFile);
    if (!SaveFileDlg(this, SaveDialog1)) return;
    // Under the TGA filter the name stays as typed: the writer picks the format by its extension.
    QString name = SaveDialog1.FileName;
    if (SaveDialog1.FilterIndex == SavePNG) name = ChangeFileExt(name, QStringLiteral(".png"));
    // The question names the file the writer makes: a name typed as tex.jpg is written as tex.tga.
    if (!OverWriteDlg(ChangeFileExt(name, BitmapFileExt(name)))) return;
    FileNameNewMsg.clear();
    const TIOResult r = BitmapToFile(name, TxBmp, true);
    FileNameNewDlg();
    // Only a written file becomes the last texture.
    if (!r.Ok()) {
        ErrorDlg(this, SaveFailedText(name, r));
        return;
    }
    Settings.TxtrFile = name.toStdString();
}

void TMainFrm::ATextureDivSaveExecute() {
    SaveDialog1.Title = QStringLiteral("Save Divided TexTures");
    SaveDialog1.Filter = SaveFilter;
    SaveDialog1.FileName = QString::fromStdString(Settings.TxtrFile);
    if (!SaveFileDlg(this, SaveDialog1)) return;
    const QString base = ChangeFileExt(SaveDialog1.FileName, {});
    const QString ext = SaveDialog1.FilterIndex == SavePNG ? QStringLiteral(".png") : QStringLiteral(".tga");
    FileNameNewMsg.clear();
    const TIOResult r = DivTxSave(base, ext, QString::fromStdString(Settings.TxtrFile), CS.CPMaxI - 1, CS.CPMaxJ - 1);
    FileNameNewDlg();
    if (!r.Ok()) ErrorDlg(this, SaveFailedText(base + ext, r));
}

void TMainFrm::ATextureDrawGridExecute() {
    TxBaseBmpDraw(CS);
    TxCtrlPBmpUpdate(CS);
    if (CrPage == pDraw) EPageDisp1(false);
    isTxPaint = true;
}

void TMainFrm::ATexturePropertyExecute() {
    if (!PropertyDlg || !PropertyDlg->Execute(CS)) return;
    // The placement belongs to the texture, not to the shape's undo ring.
    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
}

}  // namespace quorin
