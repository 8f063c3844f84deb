/*
 * Height cloth dialog: the sheet rows follow the cloth rows, and every change of the size, width,
 * height or offsets, or a new file from "Browse", runs ParamUpdate. ParamUpdate resets the
 * heights, samples the cached picture of Sheet_F into them, paints them grey and draws the sheet's
 * frame on top from the controls' values. RegSave writes the keys and then the heights as grey
 * rows, so it saves the grid of the last ParamUpdate.
 */
#include "uPlugSetupDlg53.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <system_error>

#include "ini_file.h"
#include "uFMXBitmapEx.h"

namespace quorin {

namespace {

// Divisor of the sampling, so x 0 lands on the first pixel and x SheetLast on the last.
constexpr int SheetLast = SheetSize - 1;
constexpr int PictureMin = 32;
// Offsets and half-sizes of -1 to 1 become pixels 1 to 255 around 128.
constexpr double FrameScale = 127, FrameCentre = 128;
constexpr double CrossArm = 7;

struct TCells {
    int I, J;
};
// Any other value, 0 included, gives 8 x 8.
TCells SheetCells(int32_t SheetT) {
    if (SheetT == 1) return {16, 4};
    if (SheetT == 2) return {4, 16};
    return {8, 8};
}

}  // namespace

void SheetHInit(TPrm53& P) {
    for (int x = 0; x < SheetSize; ++x)
        for (int y = 0; y < SheetSize; ++y) P.Sheet_H[x][y] = -1.0;
    P.Sheet_HM = -1.0;
}

// Example: w 512 puts x 1 on column 511 / 255 = 2 and x 255 on column 511; red 255 gives 1 and red
// 0 gives -1.
bool SheetHLoad(TPrm53& P, const QImage& Picture) {
    const int w = Picture.width(), h = Picture.height();
    if (Picture.isNull() || w < PictureMin || h < PictureMin) return false;
    double highest = -1.0;
    for (int x = 0; x < SheetSize; ++x) {
        const int column = x * (w - 1) / SheetLast;
        for (int y = 0; y < SheetSize; ++y) {
            // Only the red byte is read, which for a grey picture is its grey level.
            const double v = qRed(Picture.pixel(column, y * (h - 1) / SheetLast)) / 255.0 * 2 - 1;
            P.Sheet_H[x][y] = v;
            highest = std::max(highest, v);
        }
    }
    P.Sheet_HM = highest;
    return true;
}

// Example: red 128 gives (128 / 255 x 2 - 1 + 1) / 2 x 255 = 128 again; the clamp keeps heights
// past -1 or 1 inside 0 to 255.
int SheetHGrey(double h) { return std::clamp(int(std::nearbyint((h + 1) / 2 * 255)), 0, 255); }

QImage SheetHUpdate(const TPrm53& P) {
    QImage picture(SheetSize, SheetSize, QImage::Format_ARGB32);
    for (int y = 0; y < SheetSize; ++y) {
        // Writing QRgb values straight into the scan line matches the 32-bit ARGB format; [x][y]
        // goes to column x of row y.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < SheetSize; ++x) {
            const int g = SheetHGrey(P.Sheet_H[x][y]);
            line[x] = qRgba(g, g, g, 255);
        }
    }
    return picture;
}

std::string SheetHRow(const TPrm53& P, int y) {
    std::string row;
    row.reserve(SheetSize * 4);
    for (int x = 0; x < SheetSize; ++x) {
        if (x > 0) row += ',';
        row += std::to_string(SheetHGrey(P.Sheet_H[x][y]));
    }
    return row;
}

// Example: type 0 at X 0, Y 0, I 1, J 1 centres on 128 and spans 1 to 255. Vertical line k 0 is at
// 255, k 4 at 128 and k 8 at 1, giving 9 + 9 grid lines plus the two cross strokes.
std::vector<QLineF> SheetFrame(int32_t SheetT, double X, double Y, double I, double J) {
    const TCells cells = SheetCells(SheetT);
    const double cx = X * FrameScale + FrameCentre, cy = Y * FrameScale + FrameCentre;
    const double x0 = cx - I * FrameScale, x1 = cx + I * FrameScale;
    const double y0 = cy - J * FrameScale, y1 = cy + J * FrameScale;
    std::vector<QLineF> lines;
    for (int k = 0; k <= cells.I; ++k) {
        const double x = std::trunc((k * x0 + (cells.I - k) * x1) / cells.I);
        lines.emplace_back(x, y0, x, y1);
    }
    for (int k = 0; k <= cells.J; ++k) {
        const double y = std::trunc((k * y0 + (cells.J - k) * y1) / cells.J);
        lines.emplace_back(x0, y, x1, y);
    }
    lines.emplace_back(cx - CrossArm, cy - CrossArm, cx + CrossArm, cy + CrossArm);
    lines.emplace_back(cx + CrossArm, cy - CrossArm, cx - CrossArm, cy + CrossArm);
    return lines;
}

// An empty name, or a file whose time cannot be read, clears the cache and returns the null
// picture. Otherwise the file is decoded again only when the path or its modification time
// differs, or nothing is held. The returned reference stays valid until the next call.
const QImage& THeightPictureCache::Picture(const QString& File) {
    std::error_code ec;
    const auto time = File.isEmpty() ? std::filesystem::file_time_type{}
                                     : std::filesystem::last_write_time(std::filesystem::path(File.toStdString()), ec);
    if (File.isEmpty() || ec) {
        FKnown = false;
        FPicture = QImage();
        return FPicture;
    }
    if (!FKnown || File != FFile || time != FTime) {
        TFMXBitmapEx bitmap;
        bitmap.LoadFromFileEx(File, 0);  // a file no codec reads leaves it empty
        FPicture = bitmap;
        FFile = File;
        FTime = time;
        FKnown = true;
    }
    return FPicture;
}

bool PlatformHeightImageDlg(QWidget* Parent, QString& FileName) {
    const QString chosen = QFileDialog::getOpenFileName(Parent, "Height Image", FileName,
                                                        "Images (*.png *.jpg *.jpeg *.bmp *.tga *.psd);;All Files (*)");
    // A cancelled dialog returns an empty name and leaves FileName as it was.
    if (chosen.isEmpty()) return false;
    FileName = chosen;
    return true;
}

TPlugSetupDlg53::TPlugSetupDlg53(QWidget* Parent)
    : TPlugSetupCloth("Height Cloth Plug-in", Parent), Prm(std::make_unique<TPrm53>()) {
    AddClothFields(*Prm, 0.01);
    TPrm53& p = *Prm;
    const TPlugField sheet[] = {
        {.Key = "SheetType",
         .Caption = "Size:",
         .Value = &p.Sheet_T,
         .Control = &ComboBoxShType,
         .Items = {"32x32", "64x16", "16x64"}},
        {.Key = "SheetScaleW",
         .Caption = "Width:",
         .Value = &p.Sheet_I,
         .Default = 1,
         .Control = &SpinBoxI,
         .Min = 0.2,
         .Max = 2,
         .Step = 0.01},
        {.Key = "SheetScaleH",
         .Caption = "Height:",
         .Value = &p.Sheet_J,
         .Default = 1,
         .Control = &SpinBoxJ,
         .Min = 0.2,
         .Max = 2,
         .Step = 0.01},
        {.Key = "SheetOffsetX",
         .Caption = "Offset:X:",
         .Value = &p.Sheet_X,
         .Control = &SpinBoxX,
         .Min = -1,
         .Max = 1,
         .Step = 0.01},
        {.Key = "SheetOffsetY",
         .Caption = "Offset:Y:",
         .Value = &p.Sheet_Y,
         .Control = &SpinBoxY,
         .Min = -1,
         .Max = 1,
         .Step = 0.01},
        {.Key = "SheetTouchLock", .Caption = "Sticky", .Value = &p.Sheet_R, .Default = 1, .Control = &CheckBoxSR},
        // Shown by ParamUpdate, chosen by "Browse".
        {.Key = "SheetHeightFile", .Value = &Sheet_F},
    };
    Fields.Rows.insert(Fields.Rows.end(), std::begin(sheet), std::end(sheet));
    // Called after every row is in, so the sheet controls are built too.
    Fields.Make(this);
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Button3 = new QPushButton("Browse", this);
    Button3->setAutoDefault(false);
    Image1 = new QLabel(this);
    // The preview is the same size as the heights grid, so each height is one pixel.
    Image1->setFixedSize(SheetSize, SheetSize);

    auto* form = new QFormLayout;
    Fields.AddRows(*form);
    auto* file = new QHBoxLayout;
    file->addWidget(Edit1);
    file->addWidget(Button3);
    form->addRow("Height Image:", file);
    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addWidget(Image1, 0, Qt::AlignTop);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns);
    AddOK(*top, Button2);

    for (QDoubleSpinBox* box : {SpinBoxI, SpinBoxJ, SpinBoxX, SpinBoxY})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TPlugSetupDlg53::SpinBoxIJXYChange);
    connect(ComboBoxShType, &QComboBox::currentIndexChanged, this, &TPlugSetupDlg53::ComboBoxShTypeChange);
    connect(Button3, &QPushButton::clicked, this, &TPlugSetupDlg53::Button3Click);
    ParamDefault();
}

void TPlugSetupDlg53::ParamSet() {
    Fields.Show();
    ParamUpdate();
}

void TPlugSetupDlg53::ParamUpdate() {
    // Reset first, so a missing or too small picture shows and saves all -1 instead of the last
    // picture's heights.
    SheetHInit(*Prm);
    SheetHLoad(*Prm, FPicture.Picture(Sheet_F));
    Preview = SheetHUpdate(*Prm);
    Edit1->setText(QFileInfo(Sheet_F).fileName());
    {
        QPainter painter(&Preview);
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        // Read from the controls, not from Prm, so the frame follows edits before OK.
        const std::vector<QLineF> lines = SheetFrame(ComboBoxShType->currentIndex(), SpinBoxX->value(),
                                                     SpinBoxY->value(), SpinBoxI->value(), SpinBoxJ->value());
        painter.drawLines(lines.data(), int(lines.size()));
    }
    Image1->setPixmap(QPixmap::fromImage(Preview));
}

void TPlugSetupDlg53::Button3Click() {
    // A copy, so a cancelled dialog leaves Sheet_F untouched.
    QString file = Sheet_F;
    if (!HeightImageDlg(this, file)) return;
    Sheet_F = file;
    ParamUpdate();
}

void TPlugSetupDlg53::SpinBoxIJXYChange() { ParamUpdate(); }

void TPlugSetupDlg53::ComboBoxShTypeChange() { ParamUpdate(); }

void TPlugSetupDlg53::RegSave() {
    // Grey levels come from SheetHRow, so a height read from a picture writes back that pixel's
    // red byte.
    Fields.Save(RegFile, [this](TMemIniFile& Ini) {
        for (int y = 0; y < SheetSize; ++y)
            Ini.WriteString(PlugSetupSection, "Height" + std::to_string(y), SheetHRow(*Prm, y));
    });
}

}  // namespace quorin
