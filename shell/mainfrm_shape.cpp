// A new or loaded shape, its texture, the object size boxes and the common
// after-edit step.
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>
#include <cctype>
#include <string>

#include "uFileIO.h"
#include "uFlags.h"
#include "uGrid.h"
#include "uMainFrm.h"
#include "uPreview3D.h"
#include "uReg.h"
#include "uSettings.h"
#include "uTexture.h"

namespace quorin {

namespace {

// Returns the extension with its dot, upper-cased byte by byte, so "a.xml" and "a.Xml" both give
// ".XML". A name without an extension gives an empty string. The cast to unsigned char keeps
// std::toupper's argument in its valid range.
std::string UpperExtension(const std::filesystem::path& FileName) {
    std::string ext = FileName.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return ext;
}

}  // namespace

// Initialises and backs up a fresh shape, resets the texture placement and marks the mesh for a
// rebuild.
void TMainFrm::StInit(TScType ScType, int MaxI, int MaxJ) {
    CSInit(CS, ScType, MaxI, MaxJ);
    CSBackup(CS);
    StatusbarLabel2->setText(QStringLiteral("Sculpted Prim:Initial Data"));
    TxInit(true);
    isMesh = true;
}

void TMainFrm::StLoad(const std::filesystem::path& FileName, int) {
    // Each reader reports its own failures and leaves a valid shape.
    const std::string ext = UpperExtension(FileName);
    // An XML file keeps its texture placement (TxInit(false)), while a TXT file resets it. Any
    // other extension reads nothing, but CS is still backed up and the name is still shown.
    if (ext == ".XML") {
        CSLoadFromXML(CS, FileName, true);
        TrackBarXYZSet(true);
        TxInit(false);
    } else if (ext == ".TXT") {
        CSLoadFromTXT(CS, FileName);
        TxInit(true);
    }
    CSBackup(CS);
    StatusbarLabel2->setText(QStringLiteral("Sculpted Prim:") + QString::fromStdString(FileName.filename().string()));
    isMesh = true;
}

// Only a ResetPlacement of true resets CS.UVProf. The base bitmap always takes the size of CS's
// control-point grid.
void TMainFrm::TxInit(bool ResetPlacement) {
    if (ResetPlacement) UVProfInit(CS.UVProf);
    TxBaseBmpInit(CS.CPMaxI, CS.CPMaxJ);
    TxCtrlPBmpUpdate(CS);
    StatusbarLabel3->setText(QStringLiteral("Texture:Initial Data"));
    isTxPaint = true;
}

// Backs up CS, fills UBuf from it, marks the mesh and redraws.
void TMainFrm::UpdateAll() {
    CSBackup(CS);
    UBufSet(UBuf, CS);
    isMesh = true;
    EPageDisp1(true);
}

// The flag is unused. Every call redraws the edit image, updates the texture's control points, and
// flags the texture and the panel for repaint.
void TMainFrm::EPageDisp1(bool) {
    Image1Update();
    TxCtrlPBmpUpdate(CS);
    isTxPaint = true;
    isPanelPaint = true;
}

void TMainFrm::TrackBarXYZSet(bool FromShape) {
    // The boxes take the stored sizes with their signals blocked, so their change handlers do not
    // fire.
    if (FromShape) {
        QDoubleSpinBox* const boxes[3] = {SpinBoxX, SpinBoxY, SpinBoxZ};
        for (int k = 0; k < 3; ++k) {
            const QSignalBlocker b(boxes[k]);
            boxes[k]->setValue(Settings.XYZSize[k]);
        }
    }
    const TDbl3D& s = Settings.XYZScale;
    // The preview's axes: shape z is its height, shape y its depth.
    Viewport3D1->SetCubeSize({2 * s[0], 2 * s[2], 2 * s[1]});
}

// Tag 0, 1 or 2 picks the X, Y or Z box. That box's value becomes the stored size before BEXYZSet
// runs.
void TMainFrm::SpinBoxXYZChange(int Tag) {
    const QDoubleSpinBox* const boxes[3] = {SpinBoxX, SpinBoxY, SpinBoxZ};
    Settings.XYZSize[Tag] = boxes[Tag]->value();
    BEXYZSet();
    TrackBarXYZSet(false);
    EPageDisp1(false);
    isMesh = true;
    isPanelPaint = true;
    Layout3->setFocus();
}

}  // namespace quorin
