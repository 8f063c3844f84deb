// The parameter dialog of plug-in type 4 (boxes): how many boxes of each of
// four kinds, their scale and the grid size. The boxes share the grid's rows:
// a box of kind k takes w_k = 24, 20, 16 or 4 rows at scale 1, twice that at
// scale 2 and four times at scale 4, and all of them must fit in 256 rows
// ("256x4") or 128 ("128x8").
#pragma once

#include <array>
#include <cstdint>

#include "plug_setup_base.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace quorin {

class TPlugSetupDlg04 final : public TPlugSetupBase {
    Q_OBJECT

public:
    static constexpr int BoxKinds = 4;

    // The budget's state: what the controls show and allow.
    struct TBudget {
        int32_t Size = 1;   // item of the size list
        int32_t Level = 2;  // item of the scale list
        std::array<int32_t, BoxKinds> Counts{};
        std::array<int32_t, BoxKinds> Maxima{};
        std::array<bool, BoxKinds> Enabled{};
    };
    // Keeps the counts within the budget: an unknown size becomes item 0, the
    // scale is clamped to its list, negative counts become 0; counts that
    // together exceed the budget all become 0; each kind may then grow by
    // what is left of the budget, and a kind that cannot grow past 0 is
    // disabled.
    static TBudget Budget(int32_t Size, int32_t Level, const std::array<int32_t, BoxKinds>& Counts);

    explicit TPlugSetupDlg04(QWidget* Parent = nullptr);

    // Shows the values within the budget, each count's range set before it.
    void ParamSet() override;
    // The budget of what the controls show; on every change of the counts,
    // the size and the scale.
    void ParamUpdate();

    int32_t Boxes0Count{};
    int32_t Boxes1Count{};
    int32_t Boxes2Count{};
    int32_t Boxes3Count{};
    int32_t BoxesLevel{};
    bool BoxesCrystallized{};
    int32_t BoxesSize{};

    std::array<QLabel*, BoxKinds> Pictures;  // 64 by 64, one per kind
    QSpinBox* SpinBox1 = nullptr;
    QSpinBox* SpinBox2 = nullptr;
    QSpinBox* SpinBox3 = nullptr;
    QSpinBox* SpinBox4 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // size
    QComboBox* ComboBox2 = nullptr;  // scale
    QCheckBox* CheckBox1 = nullptr;  // "Crystallized"

private:
    std::array<QSpinBox*, BoxKinds> Counts() const { return {SpinBox1, SpinBox2, SpinBox3, SpinBox4}; }
    void Show(const TBudget& B);
};

}  // namespace quorin
