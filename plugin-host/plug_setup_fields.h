// The fields of a plug-in parameter dialog as one table: each row names its
// key, the dialog's field that holds the value, the default, and the control
// that shows it with its caption, items or range. One routine per job then
// serves every row: make the controls and their form rows, set the defaults,
// read the file, show the values, take them back and write the file.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QSlider;
class QSpinBox;
class QWidget;

namespace quorin {

class TMemIniFile;

// The field a row reads and writes; its type decides the key's writer:
// integer, Boolean (a bool or a 0/1 byte), decimal (64- or 32-bit) or text.
using TFieldValue = std::variant<int32_t*, bool*, uint8_t*, double*, float*, QString*>;
// The dialog's member that holds the row's control; none for a value the
// dialog shows by other means.
using TFieldControl = std::variant<std::monostate, QComboBox**, QSpinBox**, QDoubleSpinBox**, QCheckBox**, QSlider**>;

// Lead controls decide other controls' ranges: they are shown first, then the
// dialog sets the ranges, then the others are shown. Own: the dialog shows
// the value itself.
enum class TFieldShow { Rest, Lead, Own };
// A stored index outside its list shows the first item, or the nearest end.
enum class TOutOfList { First, Nearest };

struct TPlugField {
    const char* Key;
    // The form row's caption; a check box's own text.
    const char* Caption = nullptr;
    TFieldValue Value;
    double Default = 0;
    TFieldControl Control = {};
    std::vector<const char*> Items = {};
    // A spin box's or track bar's range and step, in the field's units.
    double Min = 0, Max = 0, Step = 1;
    int Decimals = 2;
    // A decimal field the file and its track bar hold as whole 1/Unit steps.
    int32_t Unit = 1;
    TOutOfList OutOfList = TOutOfList::First;
    // A list whose items stand for other stored values: value to item and back.
    int32_t (*ToItem)(int32_t) = nullptr;
    int32_t (*FromItem)(int32_t) = nullptr;
    TFieldShow Show = TFieldShow::Rest;
    // Written before the rows without the mark, where the file always had it so.
    bool WriteFirst = false;
};

class TPlugFields {
public:
    std::vector<TPlugField> Rows;

    // Creates, children of Parent in the rows' order, every control not made yet.
    void Make(QWidget* Parent);
    // A form row for each control with a caption or a check box, in order.
    void AddRows(QFormLayout& Form) const;
    // Every field to its default.
    void Default();
    // The defaults, then the file's values (section "Setup"; a missing file
    // reads as empty).
    void Load(const std::string& Path);
    // Fields to controls, each with its signals blocked: the lead rows, then
    // Ranges (when given), then the rest.
    void Show(const std::function<void()>& Ranges = {}) const;
    // Controls to fields.
    void Take();
    // Every key to the file in the rows' order, then Then (when given); other
    // keys in the file stay.
    void Save(const std::string& Path, const std::function<void(TMemIniFile&)>& Then = {}) const;
};

}  // namespace quorin
