/*
 * Twisted ring dialog: the rows tie keys to members and controls, Make builds the controls and
 * AddFieldForm lays them out, with no handlers of its own. Only the cross-section row converts
 * between the stored value and the list item.
 */
#include "uPlugSetupDlg09.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

namespace quorin {

// Stored side count to list item: 0 stays 0, 5 becomes item 3 "Pentagon" and 8 becomes item 6
// "Octagon".
int32_t TPlugSetupDlg09::ColumnsItem(int32_t RingColumns) { return RingColumns == 0 ? 0 : RingColumns - 2; }

// Inverse of ColumnsItem: item 1 "Prism" gives 3 sides, and item 0 gives the cylinder's 0.
int32_t TPlugSetupDlg09::ItemColumns(int32_t Item) { return Item == 0 ? 0 : Item + 2; }

TPlugSetupDlg09::TPlugSetupDlg09(QWidget* Parent) : TPlugSetupBase("Twisted Ring Plug-in", Parent) {
    // Keys stay as written, "Aspect rate" and "Twsit" included, since they name the stored values.
    Fields.Rows = {
        {.Key = "Type",
         .Caption = "Type:",
         .Value = &RingType,
         .Control = &ComboBox2,
         .Items = {"Single", "Double", "Triple", "Quadruple"}},
        {.Key = "Aspect rate",
         .Caption = "Size:",
         .Value = &RingAR,
         .Control = &ComboBox1,
         .Items = {"32x32", "64x16", "128x8"}},
        {.Key = "Count",
         .Caption = "Count:",
         .Value = &RingCount,
         .Default = 2,
         .Control = &SpinBox1,
         .Min = 1,
         .Max = 12},
        {.Key = "R1", .Caption = "Radius:", .Value = &RingR1, .Default = 20, .Control = &SpinBox2, .Min = 0, .Max = 64},
        {.Key = "R2", .Caption = "Width:", .Value = &RingR2, .Default = 10, .Control = &SpinBox3, .Min = 0, .Max = 64},
        {.Key = "Columns",
         .Caption = "Columns:",
         .Value = &RingColumns,
         .Control = &ComboBox3,
         .Items = {"Cylinder", "Prism", "Pillar", "Pentagon", "Hexagon", "Heptagon", "Octagon"},
         .ToItem = ColumnsItem,
         .FromItem = ItemColumns},
        {.Key = "Twsit", .Caption = "Rotation:", .Value = &RingTwist, .Control = &SpinBox4, .Min = -16, .Max = 16},
        {.Key = "Crystallized",
         .Caption = "Crystallized",
         .Value = &RingCrystallized,
         .Default = 1,
         .Control = &CheckBox1},
    };
    Fields.Make(this);
    AddFieldForm();
}

}  // namespace quorin
