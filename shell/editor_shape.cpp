// A new or loaded shape, its texture, the object size boxes and the common
// after-edit step.
#include "editor.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "file_bytes.h"
#include "file_formats.h"
#include "grid.h"
#include "message_boxes.h"
#include "point_flags.h"
#include "preview_3d.h"
#include "sculpt_map.h"
#include "settings.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uFileIO.h"
#include "uMainFrm.h"
#include "uReg.h"
#include "uScBase.h"

namespace quorin {

namespace {

std::string UpperExtension(const std::filesystem::path& FileName) {
    std::string ext = FileName.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return ext;
}

}  // namespace

void TEditor::StInit(TScType ScType, int MaxI, int MaxJ) {
    CSInit(CS, ScType, MaxI, MaxJ);
    CSBackup(CS);
    StatusbarTextSet(Frm.Status.StatusbarLabel2, QStringLiteral("Sculpted Prim:"), QStringLiteral("Initial Data"));
    EPageInit();
    TxInit(true);
    isMesh = true;
    ScTypeDisp();
}

bool TEditor::StLoad(const std::filesystem::path& FileName, int TypeHint) {
    // A file that cannot be read changes nothing at all (shape, texture,
    // status bar, undo ring) and says so, with the reader's reason where it
    // gives one.
    const std::string ext = UpperExtension(FileName);
    const QString name = ToQString(FileName.filename());
    const TShapeFormat& format = ReadFormatOf(ToQString(FileName));
    QString texture, missing;
    const bool read = StLoadKept(FileName, [&](TCS& Shape, QString& Why) {
        const TIOResult r = format.Read(Shape, ToQString(FileName), TypeHint, texture);
        if (r.Ok())
            missing = r.Message;
        else
            Why = r.Message;
        return r.Ok();
    });
    if (!read) return false;
    if (ext == ".OBJ") {
        // The grid texture stands in for a texture that is missing or cannot
        // be read, and the user is told which file it is.
        if (!missing.isEmpty()) LoadErrorDlg(missing);
        if (texture.isEmpty() || !TxLoad(ToPath(texture), false, QStringLiteral("The grid texture is shown instead.")))
            TxInit(true);
    } else if (ext == ".XML") {
        TrackBarXYZSet(true);
        TxInit(false);
    } else {
        TxInit(true);
    }
    CSBackup(CS);
    StatusbarTextSet(Frm.Status.StatusbarLabel2, QStringLiteral("Sculpted Prim:"), name);
    EPageInit();
    isMesh = true;
    ScTypeDisp();
    return true;
}

bool TEditor::StLoadKept(const std::filesystem::path& FileName, const std::function<bool(TCS&, QString&)>& Read) {
    // The reader works on a copy; a failing reader may also have reset the
    // values and texture bitmaps that follow the grid size, so they are kept too.
    auto loaded = std::make_unique<TCS>(CS);
    const QImage base = TxBaseBmp, texture = TxBmp, ctrl = TxCtrlBmp;
    QString why;
    if (!Read(*loaded, why)) {
        ARSet(CS);
        TxBaseBmp = base;
        TxBmp = texture;
        TxCtrlBmp = ctrl;
        QString text = QStringLiteral("\"") + ToQString(FileName.filename()) +
                       QStringLiteral("\" can't be opened as Sculpted Prim.");
        if (!why.isEmpty()) text += QStringLiteral("\n") + why;
        LoadErrorDlg(text);
        return false;
    }
    CS = *loaded;
    return true;
}

void TEditor::LoadErrorDlg(const QString& Text) {
    if (isHoldingLoadErrors)
        HeldLoadErrors << Text;
    else
        ErrorDlg(&Frm, Text);
}

void TEditor::TxInit(bool ResetPlacement) {
    if (ResetPlacement) UVProfInit(CS.UVProf);
    TxBaseBmpInit(CS.CPMaxI, CS.CPMaxJ);
    TxCtrlPBmpUpdate(CS);
    StatusbarTextSet(Frm.Status.StatusbarLabel3, QStringLiteral("Texture:"), QStringLiteral("Initial Data"));
    if (CrPageKind().Texture) EPageDisp1(false);
    isTxPaint = true;
    isTxFromFile = false;
}

void TEditor::TxInitResized(int MaxI, int MaxJ) {
    if (CS.CPMaxI != MaxI || CS.CPMaxJ != MaxJ) TxInit(false);
}

bool TEditor::TxLoad(const std::filesystem::path& FileName, bool Redraw, const QString& Outcome) {
    const QString name = ToQString(FileName.filename());
    // A file that cannot be read leaves the texture as it was, and says so.
    if (const TIOResult r = TxBaseBmpFromFile(ToQString(FileName)); !r.Ok()) {
        QString text = QStringLiteral("\"") + name + QStringLiteral("\" can't be loaded as Texture.\n") + r.Message;
        if (!Outcome.isEmpty()) text += u'\n' + Outcome;
        LoadErrorDlg(text);
        return false;
    }
    TxCtrlPBmpUpdate(CS);
    StatusbarTextSet(Frm.Status.StatusbarLabel3, QStringLiteral("Texture:"), name);
    Settings.TxtrFile = FileName.string();
    isTxFromFile = true;
    if (Redraw && CrPageKind().Texture) Image1Update();
    isTxPaint = true;
    return true;
}

void TEditor::TrackBarXYZSet(bool FromShape) {
    if (FromShape) {
        QDoubleSpinBox* const boxes[3] = {Frm.Left.SpinBoxX, Frm.Left.SpinBoxY, Frm.Left.SpinBoxZ};
        for (int k = 0; k < 3; ++k) {
            const QSignalBlocker b(boxes[k]);
            boxes[k]->setValue(Settings.XYZSize[k]);
        }
    }
    const TDbl3D& s = Settings.XYZScale;
    // The preview's axes: shape z is its height, shape y its depth.
    Frm.Left.Viewport3D1->SetCubeSize({2 * s[0], 2 * s[2], 2 * s[1]});
}

void TEditor::SpinBoxXYZChange(int Tag) {
    const QDoubleSpinBox* const boxes[3] = {Frm.Left.SpinBoxX, Frm.Left.SpinBoxY, Frm.Left.SpinBoxZ};
    Settings.XYZSize[Tag] = boxes[Tag]->value();
    BEXYZSet();
    TrackBarXYZSet(false);
    EPageDisp1(false);
    isMesh = true;
    isPanelPaint = true;
    Frm.Middle.Layout3->setFocus();
}

}  // namespace quorin
