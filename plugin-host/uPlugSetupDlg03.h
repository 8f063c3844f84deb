// The parameter dialog of plug-in type 3 (coil): grid size, cross-section
// shape, number of coils (a track bar whose range follows the size, the
// "Cylinder" and the "Arranged" boxes), widths, heights and diameters at top
// and bottom, and the winding.
#pragma once

#include <cstdint>
#include <string>

#include "plug_setup_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg03 final : public TPlugSetupBase {
    Q_OBJECT

public:
    struct TGridSize {
        int32_t I, J;
    };
    // Columns and rows of size item Index: I = 33, 65, 129, 257, 17, 9, 5
    // (33 for any other index), J = 1024 div (I - 1) + 1.
    static TGridSize ARSet(int32_t Index);

    struct TTrackRange {
        double Min, Max, Step;
    };
    // The coils' range for size item SizeIndex: "Arranged" counts coils per
    // polygon, 3 to 32 in whole steps; else 1 to n in half steps, n = the
    // rows less one, less 4 more unless the coil is a cylinder, halved toward
    // zero and at least 1.
    static TTrackRange TrackRange(int32_t SizeIndex, bool Arranged, bool Cylinder);

    explicit TPlugSetupDlg03(QWidget* Parent = nullptr);

    // This dialog's name for the settings file it reads and writes.
    std::string& RegPath = RegFile;

    // Shows the values: a list index outside its list as the first item; the
    // coils' range is set before the stored coils are shown, so only their
    // own size's range limits them.
    void ParamSet() override;

    // The coils' range for the shown size and boxes; also on every change of
    // the size list, "Arranged" and "Cylinder".
    void ComboBox1Change();
    // The coils' caption.
    void TrackBar1Change();
    // The shape; "Rotated" and "Crystalized" only for polygons.
    void ComboBox2Change();

    // The track bar counts tenths of a coil.
    double TrackValue() const;
    void SetTrackValue(double Coils);

    float TotalCoils{};  // stored as tenths
    int32_t WidthTop{};
    int32_t WidthBtm{};
    int32_t ZPosTop{};
    int32_t ZPosBtm{};
    int32_t DemtTop{};
    int32_t DemtBtm{};
    int32_t Clockwize{};  // 1 or -1
    int32_t CoilAR{};
    int32_t ShapeNum{};
    bool ShapeRotated{};
    bool ShapeCrystallized{};
    bool ShapeArranged{};
    bool isCylinder{};

    QComboBox* ComboBox1 = nullptr;  // grid size
    QComboBox* ComboBox2 = nullptr;  // shape
    QComboBox* ComboBox3 = nullptr;  // winding
    QCheckBox* CheckBox1 = nullptr;  // "Rotated"
    QCheckBox* CheckBox2 = nullptr;  // "Crystalized"
    QCheckBox* CheckBox3 = nullptr;  // "Arranged"
    QCheckBox* CheckBox4 = nullptr;  // "Cylinder"
    QLabel* Label1 = nullptr;        // the coils' caption
    QSlider* TrackBar1 = nullptr;    // coils, in tenths
    QSpinBox* SpinBox2 = nullptr;    // width, top
    QSpinBox* SpinBox3 = nullptr;    // width, bottom
    QSpinBox* SpinBox4 = nullptr;    // z-position, top
    QSpinBox* SpinBox5 = nullptr;    // z-position, bottom
    QSpinBox* SpinBox6 = nullptr;    // diameter, top
    QSpinBox* SpinBox7 = nullptr;    // diameter, bottom
};

}  // namespace quorin
