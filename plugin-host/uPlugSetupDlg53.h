// The parameter dialog of plug-in type 53 (height cloth): the cloth's
// values, the sheet's size, scale, offset and stickiness, and a height image
// over which the sheet falls. The image is sampled into a 256 x 256 grid of
// heights (-1 black to 1 white) that the dialog shows with the sheet's frame
// drawn over it and writes into the settings file as 256 rows of grey levels,
// keys "Height0" to "Height255"; the plug-in reads the heights from there.
#pragma once

#include <QImage>
#include <QLineF>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plug_setup_cloth.h"
#include "uPluginDef.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorin {

// Every height and the highest one := -1 (no picture).
void SheetHInit(TPrm53& P);
// Samples Picture into the heights when it has at least 32 x 32 pixels:
// height [x][y] from the red byte of the pixel at column x (W - 1) div 255
// and row y (H - 1) div 255, red / 255 x 2 - 1; Sheet_HM the highest. A
// smaller or null picture leaves the heights as they were; false then.
bool SheetHLoad(TPrm53& P, const QImage& Picture);
// The grey level of height h: 0 for -1, 255 for 1, and for a height sampled
// from a picture that pixel's own red byte again (the nearest level; a
// truncation would write 20 of the 256 levels one too dark).
int SheetHGrey(double h);
// The heights as a 256 x 256 grey picture, [x][y] at column x, row y.
QImage SheetHUpdate(const TPrm53& P);
// Row y of the heights as the settings file holds it: 256 grey levels
// joined by ",".
std::string SheetHRow(const TPrm53& P, int y);
// The sheet's frame over the 256 x 256 preview: its grid lines (a quarter of
// the grid's columns and rows: 16 x 4 for size item 1, 4 x 16 for item 2,
// else 8 x 8) around the centre X 127 + 128, Y 127 + 128 at the half-sizes
// I 127 and J 127, then a cross of 7 pixels each way through the centre.
std::vector<QLineF> SheetFrame(int32_t SheetT, double X, double Y, double I, double J);

// A picture file decoded once per path and modification time: the dialog
// asks for it at every change of the sheet's values.
class THeightPictureCache {
public:
    // File's picture, null when it is missing or no codec reads it.
    const QImage& Picture(const QString& File);

private:
    QString FFile;
    std::filesystem::file_time_type FTime{};
    bool FKnown{};
    QImage FPicture;
};

// The open dialog of "Browse": true when the user chose a file, then in
// FileName (which holds the current one when called). Tests replace it.
bool PlatformHeightImageDlg(QWidget* Parent, QString& FileName);
inline std::function<bool(QWidget* Parent, QString& FileName)> HeightImageDlg = PlatformHeightImageDlg;

class TPlugSetupDlg53 final : public TPlugSetupCloth {
    Q_OBJECT

public:
    explicit TPlugSetupDlg53(QWidget* Parent = nullptr);

    // Shows the values (a list index outside its list as the first item),
    // then ParamUpdate.
    void ParamSet() override;
    // Every key, then the 256 rows of the heights of the last ParamUpdate.
    void RegSave() override;
    // The heights from the image, the preview with the frame of the sheet as
    // the controls show it, and the image's file name.
    void ParamUpdate();
    // "Browse": a new image, then ParamUpdate.
    void Button3Click();
    void SpinBoxIJXYChange();
    void ComboBoxShTypeChange();

    // 4 MB: never on the stack. The dialog fills the Cloth and Sheet fields,
    // Sheet_H and Sheet_HM; its text slot stays 0.
    std::unique_ptr<TPrm53> Prm;
    // The height image's path ("SheetHeightFile").
    QString Sheet_F;
    // What Image1 shows.
    QImage Preview;

    QComboBox* ComboBoxShType = nullptr;  // "Size:"
    QDoubleSpinBox* SpinBoxI = nullptr;   // "Width:"
    QDoubleSpinBox* SpinBoxJ = nullptr;   // "Height:"
    QDoubleSpinBox* SpinBoxX = nullptr;   // "Offset:X:"
    QDoubleSpinBox* SpinBoxY = nullptr;   // "Offset:Y:"
    QCheckBox* CheckBoxSR = nullptr;      // "Sticky"
    QLineEdit* Edit1 = nullptr;           // the image's file name
    QPushButton* Button3 = nullptr;       // "Browse"
    QLabel* Image1 = nullptr;             // 256 by 256 preview

private:
    THeightPictureCache FPicture;
};

}  // namespace quorin
