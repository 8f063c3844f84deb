// Identifying plug-in libraries where their failures cannot reach the
// editor. A library's constructors and its name entry are code from
// elsewhere: one that throws, crashes or never returns would end or freeze
// the editor before its window shows. So each candidate is first loaded and
// named by the probe program (probe/plugin_probe_main.cpp) in a short-lived
// process of its own, which answers on a pipe and ends; all candidates at
// once, within one time limit. Only libraries that answered are loaded into
// the editor.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quorin {

// The probe program's file name.
inline constexpr char PluginProbeName[] = "QUORIN7-plugin-probe";

struct TPluginProbe {
    // The probe program (PluginLoad: empty for PluginProbeProgram()).
    std::filesystem::path Program;
    // How long the probes together may take; the ones that have not
    // answered by then are ended.
    std::chrono::milliseconds TimeLimit{5000};
};

// What the probe said about one library.
struct TPluginProbeAnswer {
    enum TKind {
        Named,       // Text is the library's name text
        NotAPlugin,  // it does not load, lacks the name entry or gave no terminated text
        Failed,      // Why says what happened
    };
    TKind Kind = NotAPlugin;
    std::u16string Text;
    std::string Why;
};

// Identifies Files at once, one probe process each; one answer per file, in
// order. Why of a failure (UTF-8): threw "<its message>", ended with signal N
// (SIGxxx), ended with exit status N without answering, did not answer
// within the limit, gave an answer that could not be read, or could not be
// identified because the probe program could not be started.
std::vector<TPluginProbeAnswer> PluginProbeAll(const std::vector<std::filesystem::path>& Files,
                                               const TPluginProbe& Probe);

}  // namespace quorin
