// The whole script: each menu's rows in menu-bar order, File > Setup last
// since its last row closes the program.
#include "AcceptanceTable.h"

namespace quorin::test {

TRows AcceptanceRows() {
    TRows all;
    for (TRows (*menu)() : {FileRows, EditRows, ViewRows, ShapeRows, SectionRows, SidesRows, ToolsRows, BitmapRows,
                            HelpRows, PopupRows, TextureRows, TargetRows, SetupRows}) {
        TRows rows = menu();
        all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    return all;
}

}  // namespace quorin::test
