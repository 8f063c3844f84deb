/*
 * Binds each parameter field to a settings-file key and a Qt control, and moves its value between
 * the three. A field's value pointer and control pointer are variants, which the helpers visit
 * with TOverload, passing numbers as double. Load fills fields from the defaults and then the
 * file, Show copies fields to controls, Take copies controls back, and Save writes the file. The
 * controls therefore change the fields only through Take. Slider rows, and decimal rows with a
 * Unit other than 1, are held as integers scaled by Unit, both on the slider and in the file.
 */
#include "plug_setup_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "ini_file.h"
#include "plug_setup_base.h"

namespace quorin {

namespace {

// Merges several lambdas into one visitor, so std::visit picks the overload that fits each
// alternative.
template <class... F>
struct TOverload : F... {
    using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;

// The parameter records that cross to the plug-ins hold doubles on 4-byte
// boundaries, so a field is read and written through its bytes.
template <class T>
T Load(const T* p) {
    // memcpy reads the bytes without assuming the field's alignment.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
void Store(T* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Fields and controls meet as a double, which holds every int32_t and float exactly.
double Get(const TFieldValue& Value) {
    // A text field has no number and reads as 0.
    return std::visit(TOverload{[](QString*) { return 0.0; }, [](auto* p) { return double(Load(p)); }}, Value);
}

void Set(const TFieldValue& Value, double v) {
    // Conversion to int32_t truncates toward zero, so 2.9 stores 2. bool and uint8_t store 1 for
    // any non-zero value, and a text field is left alone.
    std::visit(TOverload{[](QString*) {}, [v](int32_t* p) { Store(p, int32_t(v)); }, [v](bool* p) { Store(p, v != 0); },
                         [v](uint8_t* p) { Store(p, uint8_t(v != 0 ? 1 : 0)); }, [v](double* p) { Store(p, v); },
                         [v](float* p) { Store(p, float(v)); }},
               Value);
}

// Rounds to the nearest whole unit: with Unit 100, 0.37 becomes 37.
int32_t Units(const TPlugField& F, double v) { return int32_t(std::nearbyint(v * F.Unit)); }

// Slider range and steps are in units, so a slider with Unit 100, Min 0 and Max 1 runs from 0 to
// 100. A row with no control kind gets no control.
void MakeControl(QWidget* Parent, const TPlugField& F) {
    std::visit(TOverload{
                   [](std::monostate) {},
                   [&](QComboBox** c) {
                       *c = new QComboBox(Parent);
                       for (const char* item : F.Items) (*c)->addItem(item);
                   },
                   [&](QSpinBox** c) { *c = NewSpinBox(Parent, int(F.Min), int(F.Max)); },
                   [&](QDoubleSpinBox** c) { *c = NewDecimalBox(Parent, F.Min, F.Max, F.Step, F.Decimals); },
                   [&](QCheckBox** c) { *c = new QCheckBox(F.Caption, Parent); },
                   [&](QSlider** c) {
                       *c = new QSlider(Qt::Horizontal, Parent);
                       (*c)->setRange(Units(F, F.Min), Units(F, F.Max));
                       (*c)->setSingleStep(Units(F, F.Step));
                       (*c)->setPageStep(Units(F, F.Step));
                   },
               },
               F.Control);
}

QWidget* ControlOf(const TPlugField& F) {
    // Returns null both for rows with no control kind and for controls not made yet.
    return std::visit(
        TOverload{[](std::monostate) -> QWidget* { return nullptr; }, [](auto** c) -> QWidget* { return *c; }},
        F.Control);
}

void ShowRow(const TPlugField& F) {
    const double v = Get(F.Value);
    // Blocks the control's signals while its value is set, so showing a value fires no change
    // handlers.
    const QSignalBlocker block(ControlOf(F));
    std::visit(TOverload{
                   [](std::monostate) {},
                   [&](QComboBox** c) {
                       // ToItem maps a stored value to a list index. With Nearest, an out-of-list
                       // index is clamped: value 5 in a three-item list shows item 2, and -1 shows
                       // item 0.
                       const int32_t item = F.ToItem ? F.ToItem(int32_t(v)) : int32_t(v);
                       if (F.OutOfList == TOutOfList::Nearest)
                           (*c)->setCurrentIndex(std::clamp(item, 0, (*c)->count() - 1));
                       else
                           ShowIndex(**c, item);
                   },
                   [&](QSpinBox** c) { (*c)->setValue(int32_t(v)); },
                   [&](QDoubleSpinBox** c) { (*c)->setValue(v); },
                   [&](QCheckBox** c) { (*c)->setChecked(v != 0); },
                   [&](QSlider** c) { (*c)->setValue(Units(F, v)); },
               },
               F.Control);
}

void TakeRow(const TPlugField& F) {
    std::visit(TOverload{
                   [](std::monostate) {},
                   [&](QComboBox** c) {
                       // FromItem maps the index back to the stored value.
                       const int32_t item = (*c)->currentIndex();
                       Set(F.Value, F.FromItem ? F.FromItem(item) : item);
                   },
                   [&](QSpinBox** c) { Set(F.Value, (*c)->value()); },
                   [&](QDoubleSpinBox** c) { Set(F.Value, (*c)->value()); },
                   [&](QCheckBox** c) { Set(F.Value, (*c)->isChecked()); },
                   [&](QSlider** c) { Set(F.Value, (*c)->value() / double(F.Unit)); },
               },
               F.Control);
}

void ReadRow(const TMemIniFile& Ini, const TPlugField& F) {
    const char* s = PlugSetupSection;
    const auto decimal = [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        // The field's present value serves as the read default, so a key missing from the file
        // keeps the value that Default put there.
        const T old = Load(p);
        // With Unit 1 a float is read. Otherwise the file holds integer units, so 37 read with
        // Unit 100 gives 0.37.
        Store(p, F.Unit == 1 ? Ini.ReadFloat(s, F.Key, old)
                             : T(Ini.ReadInteger(s, F.Key, Units(F, old)) / double(F.Unit)));
    };
    std::visit(TOverload{[&](int32_t* p) { Store(p, int32_t(Ini.ReadInteger(s, F.Key, Load(p)))); },
                         [&](bool* p) { Store(p, bool(Ini.ReadBool(s, F.Key, Load(p)))); },
                         [&](uint8_t* p) { Store(p, uint8_t(Ini.ReadBool(s, F.Key, Load(p) != 0))); }, decimal,
                         [&](QString* p) { *p = QString::fromStdString(Ini.ReadString(s, F.Key, p->toStdString())); }},
               F.Value);
}

void WriteRow(TMemIniFile& Ini, const TPlugField& F) {
    const char* s = PlugSetupSection;
    const auto decimal = [&](auto* p) {
        // Mirrors ReadRow: decimal values are written either as floats or as rounded integer
        // units.
        if (F.Unit == 1)
            Ini.WriteFloat(s, F.Key, Load(p));
        else
            Ini.WriteInteger(s, F.Key, Units(F, Load(p)));
    };
    std::visit(TOverload{[&](int32_t* p) { Ini.WriteInteger(s, F.Key, Load(p)); },
                         [&](bool* p) { Ini.WriteBool(s, F.Key, Load(p)); },
                         [&](uint8_t* p) { Ini.WriteBool(s, F.Key, Load(p) != 0); }, decimal,
                         [&](QString* p) { Ini.WriteString(s, F.Key, p->toStdString()); }},
               F.Value);
}

}  // namespace

void TPlugFields::Make(QWidget* Parent) {
    // Rows whose control pointer is already set keep that control.
    for (const TPlugField& f : Rows)
        if (!ControlOf(f)) MakeControl(Parent, f);
}

void TPlugFields::AddRows(QFormLayout& Form) const {
    for (const TPlugField& f : Rows) {
        QWidget* control = ControlOf(f);
        if (!control) continue;
        // A check box carries its own caption and fills the whole row. Other controls need a
        // caption, and a row without one gets no layout row.
        if (std::holds_alternative<QCheckBox**>(f.Control))
            Form.addRow(control);
        else if (f.Caption)
            Form.addRow(f.Caption, control);
    }
}

void TPlugFields::Default() {
    for (const TPlugField& f : Rows) {
        // Text fields are emptied; every other field takes its Default.
        if (QString* const* text = std::get_if<QString*>(&f.Value))
            (*text)->clear();
        else
            Set(f.Value, f.Default);
    }
}

void TPlugFields::Load(const std::string& Path) {
    // Defaults come first, so each key the file lacks ends with its default rather than an earlier
    // value.
    Default();
    const TMemIniFile ini(Path, TIniAccess::ReadOnly);
    for (const TPlugField& f : Rows) ReadRow(ini, f);
}

void TPlugFields::Show(const std::function<void()>& Ranges) const {
    // Lead rows are shown before Ranges runs and Rest rows after it. Ranges that depend on lead
    // values are thus in place before a rest value is shown; otherwise a spin box would clamp that
    // value to its old range.
    for (const TPlugField& f : Rows)
        if (f.Show == TFieldShow::Lead) ShowRow(f);
    if (Ranges) Ranges();
    for (const TPlugField& f : Rows)
        if (f.Show == TFieldShow::Rest) ShowRow(f);
}

void TPlugFields::Take() {
    for (const TPlugField& f : Rows) TakeRow(f);
}

void TPlugFields::Save(const std::string& Path, const std::function<void(TMemIniFile&)>& Then) const {
    TMemIniFile ini(Path);
    // Two passes: rows with WriteFirst set are written before all the others, in Rows order within
    // each pass.
    for (bool first : {true, false})
        for (const TPlugField& f : Rows)
            if (f.WriteFirst == first) WriteRow(ini, f);
    // Then may write further keys before UpdateFile writes the file out.
    if (Then) Then(ini);
    ini.UpdateFile();
}

}  // namespace quorin
