// The parameter dialog of a plug-in, chosen by the plug-in's type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QWidget;

namespace quorin {

class TPlugSetupBase;

// The parameter dialog of a plug-in type; null for a type without one.
std::unique_ptr<TPlugSetupBase> PlugSetupDlgOfType(int32_t Type, QWidget* Parent);

// Shows the parameter dialog of plug-in Index's type for its settings file
// Path (UTF-8); true when the user confirmed it, the values then written. A
// type without a dialog shows "This plug-in can't be loaded. Please download
// latest version of QUORIN." and answers false: such a plug-in never runs.
bool PlugInDialog(int Index, const std::string& Path, QWidget* Parent = nullptr);

}  // namespace quorin
