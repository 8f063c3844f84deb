/*
 * Maps a plug-in's type to its parameter dialog through a table of factory rows, then shows that
 * dialog for a plug-in index. PlugInDialog reads the index's type from PluginTypes, finds the
 * type's row, and either runs the dialog on the settings path or shows PluginRefusalText and
 * answers false.
 */
#include "plugin_dialog.h"

#include "message_boxes.h"
#include "plugin_loader.h"
#include "plugin_run.h"
#include "uPlugSetupDlg01.h"
#include "uPlugSetupDlg02.h"
#include "uPlugSetupDlg03.h"
#include "uPlugSetupDlg04.h"
#include "uPlugSetupDlg05.h"
#include "uPlugSetupDlg06.h"
#include "uPlugSetupDlg07.h"
#include "uPlugSetupDlg08.h"
#include "uPlugSetupDlg09.h"
#include "uPlugSetupDlg10.h"
#include "uPlugSetupDlg51.h"
#include "uPlugSetupDlg52.h"
#include "uPlugSetupDlg53.h"

namespace quorin {

namespace {

// Gives each dialog class a factory with the same signature, so one row type can hold all of them.
template <class D>
std::unique_ptr<TPlugSetupBase> Make(QWidget* Parent) {
    return std::make_unique<D>(Parent);
}

struct TSetupDlgRow {
    int32_t Type;
    std::unique_ptr<TPlugSetupBase> (*Create)(QWidget* Parent);
};

// One row per plug-in type whose dialog exists; a type without a row is
// refused before it can run.
const TSetupDlgRow SetupDlgs[] = {
    {1, &Make<TPlugSetupDlg01>},  {2, &Make<TPlugSetupDlg02>},  {3, &Make<TPlugSetupDlg03>},
    {4, &Make<TPlugSetupDlg04>},  {5, &Make<TPlugSetupDlg05>},  {6, &Make<TPlugSetupDlg06>},
    {7, &Make<TPlugSetupDlg07>},  {8, &Make<TPlugSetupDlg08>},  {9, &Make<TPlugSetupDlg09>},
    {10, &Make<TPlugSetupDlg10>}, {51, &Make<TPlugSetupDlg51>}, {52, &Make<TPlugSetupDlg52>},
    {53, &Make<TPlugSetupDlg53>},
};

}  // namespace

// A linear search in which the first row with the type wins. A type with no row, such as 0 from an
// unreadable type field, gives null.
std::unique_ptr<TPlugSetupBase> PlugSetupDlgOfType(int32_t Type, QWidget* Parent) {
    for (const TSetupDlgRow& row : SetupDlgs)
        if (row.Type == Type) return row.Create(Parent);
    return nullptr;
}

bool PlugInDialog(int Index, const std::string& Path, QWidget* Parent) {
    std::unique_ptr<TPlugSetupBase> dlg =
        PluginIndexValid(Index) ? PlugSetupDlgOfType(PluginTypes[Index], Parent) : nullptr;
    // Both an index outside the tables and a type without a row end here; a null Parent falls back
    // to BoxParent().
    if (!dlg) {
        InfoDlg(Parent ? Parent : BoxParent(), PluginRefusalText);
        return false;
    }
    return dlg->Execute(Path);
}

}  // namespace quorin
