// The parameter dialog of plug-in type 7 (panels): the panel arrangement,
// the number of axes, the panels per axis, the height of each panel on the
// UV map and twisted panels. OK is offered only when the panels fit the grid.
#pragma once

#include <cstdint>

#include "plug_setup_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace quorin {

class TPlugSetupDlg07 final : public TPlugSetupBase {
    Q_OBJECT

public:
    // Rows the panels of d axes with c panels each take at h rows per panel:
    // 1, plus 4h for every panel whose normal no earlier panel has.
    static int32_t MofuCount1(int32_t d, int32_t c, int32_t h, bool Twisted);
    // Rows the arrangement PanelType (0 to 6; 1 panel each up to 4) needs.
    static int32_t RowsNeeded(int32_t PanelType, int32_t d, int32_t c, int32_t h, bool Twisted);
    // Whether the plug-in can build it: fewer than 257 rows, and never the
    // height 3.
    static bool Fits(int32_t PanelType, int32_t d, int32_t c, int32_t h, bool Twisted);

    explicit TPlugSetupDlg07(QWidget* Parent = nullptr);

    // A type outside its list shows the first item; the track bars limit
    // their values.
    void ParamSet() override;
    // Captions and the OK button for what the controls show; on every change
    // of the type, the track bars and "Twisted".
    void PanelUpdate();

    int32_t PanelType{};
    int32_t PanelDimension{};
    int32_t PanelCount{};
    int32_t PanelHeight{};
    bool PanelTwisted{};

    QComboBox* ComboBox1 = nullptr;  // arrangement
    QSlider* TrackBar1 = nullptr;    // axes
    QSlider* TrackBar2 = nullptr;    // panels per axis
    QSlider* TrackBar3 = nullptr;    // UV map height
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // "Twisted"
};

}  // namespace quorin
