// Plug-in discovery and the host's plug-in tables. At start-up the host loads
// every library in the plug-in folder that answers the name query with a valid
// name (asked in a child process, plugin_probe.h); the position of a plug-in
// in the tables is its plug-in index, which the main window keeps as the tag
// of the plug-in's Tools command. The tables stay unchanged from PluginLoad to
// PluginFree, so an index stays valid meanwhile.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugin_probe.h"
#include "uPluginDef.h"

namespace quorin {

// One entry per accepted plug-in, in the order of the folder's sorted listing.
inline std::vector<void*> PluginHandles;  // dlopen handles
inline std::vector<int32_t> PluginTypes;
inline std::vector<QString> PluginNames;
// The settings base name: the library file's name without ".so".
inline std::vector<std::string> PluginSettingsNames;

// $QUORIN7_PLUGIN_DIR when it is set and not empty (tests, packagers), else
// the folder of the running executable.
std::filesystem::path PluginFolder();

// $QUORIN7_PLUGIN_PROBE when it is set and not empty (tests, packagers), else
// the probe program (PluginProbeName) beside the running executable.
std::filesystem::path PluginProbeProgram();

// Comma text: leading blanks are skipped; outside double quotes a field ends
// at a comma or at any character up to and including the space; blanks after
// a field and after a comma are skipped; a field that begins with a double
// quote runs to the closing quote, a doubled quote standing for one; a comma
// at the very end adds an empty field.
std::vector<std::u16string> CommaTextSplit(std::u16string_view Text);

struct TPluginName {
    std::u16string Name;
    int32_t Type = 0;
};

// "Polyhedron,1" gives the name Polyhedron and the type 1. Nothing unless the
// text splits into exactly two fields; a type field that is not a decimal
// 32-bit integer gives the type 0 (such a plug-in is listed but refused).
std::optional<TPluginName> PluginNameSplit(std::u16string_view Text);

// "libFacetry.so" gives "libFacetry": the name of the plug-in's settings file
// without ".ini", stable across sessions and distinct between plug-ins.
std::string PluginSettingsName(const std::filesystem::path& LibraryFile);

// A library left out because it failed while it was being identified.
struct TPluginFailure {
    std::filesystem::path File;
    std::string Why;  // UTF-8, as PluginProbeAll gives it
};

// Empties the tables, then identifies every regular file of Folder whose name
// ends in ".so" in a process of its own (PluginProbeAll with Probe, its
// program PluginProbeProgram() when it names none; all at once within its
// time limit) and loads those that answered, in name order,
// with RTLD_NOW (a library with unresolved symbols fails here, never later on
// a worker thread). A library is kept when it exports PluginNameQU7 and the
// name text (terminated within PluginNameMax code units) splits into a name
// and a type; the name entry is called in the child only. Appends one name
// per accepted plug-in to Names, which the caller passes empty. A missing
// folder gives no plug-in. A library that does not qualify is skipped
// silently; one that threw, crashed or did not answer while it was being
// identified is never loaded here and is answered as a failure.
std::vector<TPluginFailure> PluginLoad(QStringList& Names, const std::filesystem::path& Folder = PluginFolder(),
                                       const TPluginProbe& Probe = {});

// The message that tells the user which libraries were left out and why,
// one line per file; empty when none was.
QString PluginFailureText(const std::vector<TPluginFailure>& Failures);

// Unloads every library and empties the tables.
void PluginFree();

bool PluginIndexValid(int Index);

// The plug-in's settings file: the settings folder, the settings base name and
// ".ini". Empty for an index that names no plug-in, or when the user has no
// settings folder (the settings then keep their defaults and are not stored).
std::string PluginSettingsPath(int Index);

// An export as the library gives it. The simulation entries take different
// arguments for type 52 than for 51 and 53, so the run of the plug-in's type
// converts them back to their real signature before calling.
using TPluginAnyProc = void (*)();

template <class F>
TPluginAnyProc PluginAnyProc(F Proc) {
    return reinterpret_cast<TPluginAnyProc>(Proc);
}

// The run entries of one plug-in, null where it lacks them. Tests drive runs
// through tables of their own.
struct TPluginExports {
    TPluginExecProc Exec = nullptr;  // PluginExecQU7: generators and the modifier
    TPluginAnyProc Init = nullptr;   // PluginExecQU71: a simulation's first call
    TPluginAnyProc Step = nullptr;   // PluginExecQU72: each step
    TPluginAnyProc Done = nullptr;   // PluginExecQU73: the finishing call
};

TPluginExports PluginExports(int Index);

}  // namespace quorin
