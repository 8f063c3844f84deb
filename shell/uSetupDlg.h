// The setup dialog of File > Setup: the user's preferences. It edits a
// working copy; only OK writes the settings, read back from the controls.
#pragma once

#include <QDialog>
#include <QString>
#include <QToolButton>
#include <array>
#include <cstdint>

#include "uFMXUtils.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;

namespace quorin {

// A colour picker: shows its colour and offers the platform's colour dialog when clicked.
class TColorButton : public QToolButton {
    Q_OBJECT

public:
    explicit TColorButton(QWidget* parent = nullptr);
    TAlphaColor Color() const { return color; }
    void SetColor(TAlphaColor Value);

private:
    TAlphaColor color = 0xFF000000;
};

// The settings the dialog edits, in the order it keeps them.
struct TSetupCopy {
    double RotateDegreeF = 30;
    double TwistDegreeF = 60;
    int32_t RearrangeType = 1;
    int32_t GridRad = 10;
    int32_t TgaSize = 64;
    bool SculptTransparent = false;
    bool AutoSplitBkImage = true;
    bool ThreePanesDisplay = false;
    bool SimplifiedDisplay = false;
    bool FileOverWrite = true;
    bool FixedToAxis = true;
    bool AutoMaximize = true;
    bool MaximizeWithSymmetry = true;
    bool OutputTextNUVET = true;
    bool EditAreaWide = false;
    bool ControllerPosition = false;
    bool DividedHorizontal = true;
    std::array<TAlphaColor, 4> PenColors{0xFF000000, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF};
    double GaussRadius = 1.5;
};

// The number texts of the degree lists: "." decimals whatever the locale,
// general format with up to 15 significant digits ("22.5", "30"). A text that
// is no finite number reads as Default.
QString DegreeText(double Value);
double DegreeOf(const QString& Text, double Default);

class TSetupDlg : public QDialog {
    Q_OBJECT

public:
    explicit TSetupDlg(QWidget* parent = nullptr);

    // Shows the settings in force; OK writes them from the controls, Cancel
    // and the close box change none.
    void Execute();

    TSetupCopy Work;
    // Work := the defaults.
    void DefaultSet();
    // The controls := Work.
    void PreSet();
    // The settings := the controls.
    void ControlsToSettings();

    QComboBox* ComboBox1;  // rotation degree
    QComboBox* ComboBox2;  // twist degree
    QComboBox* ComboBox3;  // relocation to the level of detail
    QComboBox* ComboBox4;  // shift rotate degree
    QComboBox* ComboBox5;  // TGA save size
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QDoubleSpinBox* SpinBox1;
    QCheckBox* CheckBox01;
    QCheckBox* CheckBox02;
    QCheckBox* CheckBox03;
    QCheckBox* CheckBox04;
    QCheckBox* CheckBox06;
    QCheckBox* CheckBox07;
    QCheckBox* CheckBox08;
    QCheckBox* CheckBox09;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox11;
    QCheckBox* CheckBox12;
    std::array<TColorButton*, 4> ComboColorBox{};
    QPushButton* BOK;
    QPushButton* BCancel;
    QPushButton* BDefault;
};

inline TSetupDlg* SetupDlg = nullptr;

}  // namespace quorin
