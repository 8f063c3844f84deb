/*
 * Type 8 reuses the type 1 dialog whole, only with a longer list: items 0 to 4 are the regular
 * solids, 5 to 12 the prisms and 13 to 22 the "s" items. A stored index picks the caption at that
 * position.
 */
#include "uPlugSetupDlg08.h"

namespace quorin {

// The number in each "p" caption is the side count of the prism's base: "p03" is triangular, "p10"
// decagonal.
TPlugSetupDlg08::TPlugSetupDlg08(QWidget* Parent)
    : TPlugSetupDlg01({"r01 Tetrahedron",
                       "r02 Octahedron",
                       "r03 Cube",
                       "r04 Dodecahedron",
                       "r05 Icosahedron",
                       "p03 triangular prism",
                       "p04 rectangular prism",
                       "p05 pentagonal prism",
                       "p06 hexagonal prism",
                       "p07 heptagonal prism",
                       "p08 octagonal prism",
                       "p09 nonagonal prism",
                       "p10 decagonal prism",
                       "s01 Cuboctahedron",
                       "s02 Icosidodecahedron",
                       "s03 Truncated tetrahedron",
                       "s04 Truncated octahedron",
                       "s05 Truncated cube",
                       "s06 Truncated icosahedron",
                       "s07 Truncated dodecahedron",
                       "s08 Rhombicuboctahedron",
                       "s09 Rhombicosidodecahedron",
                       "s10 Truncated cuboctahedron"},
                      Parent) {}

}  // namespace quorin
