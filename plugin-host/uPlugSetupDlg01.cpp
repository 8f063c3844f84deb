/*
 * Builds the polyhedron dialog from two field rows, a list of polyhedra and a size from 1 to 10,
 * which the base's Fields turns into controls bound to PolyhdType and PolyhdSize. The public
 * constructor passes its 17 names to the protected one, which takes any other item list.
 */
#include "uPlugSetupDlg01.h"

#include <QComboBox>
#include <QSpinBox>

namespace quorin {

TPlugSetupDlg01::TPlugSetupDlg01(QWidget* Parent)
    : TPlugSetupDlg01(
          {"r01 Tetrahedron", "r02 Octahedron", "r03 Cube", "r04 Dodecahedron", "r05 Icosahedron", "s01 Cuboctahedron",
           "s02 Icosidodecahedron", "s03 Truncated tetrahedron", "s04 Truncated octahedron", "s05 Truncated cube",
           "s06 Truncated icosahedron", "s07 Truncated dodecahedron", "s08 Rhombicuboctahedron",
           "s09 Rhombicosidodecahedron", "s10 Truncated cuboctahedron", "k03 Small stellated dodecahedron",
           "k05 Great stellated dodecahedron"},
          Parent) {}

TPlugSetupDlg01::TPlugSetupDlg01(std::initializer_list<const char*> Items, QWidget* Parent)
    : TPlugSetupBase("Plyhedron Plug-in", Parent) {
    Fields.Rows = {
        {.Key = "Type",
         .Caption = "Type:",
         .Value = &PolyhdType,
         .Control = &ComboBox1,
         .Items = Items,
         .OutOfList = TOutOfList::Nearest},
        {.Key = "Size",
         .Caption = "Size:",
         .Value = &PolyhdSize,
         .Default = 10,
         .Control = &SpinBox1,
         .Min = 1,
         .Max = 10},
    };
    // The rows hold the addresses of the values and of ComboBox1 and SpinBox1. Make runs before
    // AddFieldForm lays the rows out.
    Fields.Make(this);
    AddFieldForm();
}

}  // namespace quorin
