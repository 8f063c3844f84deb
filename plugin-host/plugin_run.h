// One run of a plug-in: the plug-in works on a heap copy of the shape on a
// worker thread behind the progress window; its result is checked and only
// then replaces the caller's shape. The caller (the main window) performs the
// after-run steps when the run answers Ok.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "plugin_loader.h"
#include "uCSType.h"

class QWidget;

namespace quorin {

inline constexpr char PluginRefusalText[] = "This plug-in can't be loaded. Please download latest version of QUORIN.";

// What the type makes of a plug-in. Types 1 to 9 generate a new shape, type 10
// changes the current one, 51 to 53 simulate; any other type is refused.
enum class TPluginKind { Unknown, Generator, Modifier, Simulation };
TPluginKind PluginKindOf(int32_t Type);

// Why a shape a plug-in gave back cannot be used (an unknown stitching type, a
// grid outside 2..257 either way, a used coordinate that is not finite), or
// empty when it can.
std::string PluginOutputFault(const TCS& CS);

struct TPluginRunResult {
    // The caller's shape now holds the plug-in's result; the caller stores an
    // undo state. False: the shape is as it was, and Message says why.
    bool Ok = false;
    // The after-run steps clear the point selection: true after a generator
    // or a simulation, false after the modifier, whose edit keeps it.
    bool ClearSelection = false;
    QString Message;
};

// Runs the plug-in Name of type Type through its exports on CS, with the
// settings file Path (UTF-8). CS is untouched while the plug-in runs; on a
// failed check it stays as it was. A simulation runs on particles built from
// the shape (SimulationRun) and can be cancelled from the progress window; a
// grid its builders refuse (SimulationGridFault) is refused with a message
// before anything runs. Unknown types are refused with PluginRefusalText.
TPluginRunResult PluginRun(const QString& Name, int32_t Type, const TPluginExports& Exports, const std::string& Path,
                           TCS& CS, QWidget* Parent = nullptr);

// PluginRun for the loaded plug-in Index.
TPluginRunResult PluginExecute(int Index, const std::string& Path, TCS& CS, QWidget* Parent = nullptr);

}  // namespace quorin
