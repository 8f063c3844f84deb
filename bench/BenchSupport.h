// What the format benchmarks share: a large shape with no repeated values,
// the application the grid texture needs, timing a reference tool run as a
// subprocess, and the ours/theirs counters.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "grid.h"
#include "shape_size.h"
#include "uFMXIODialog.h"

namespace quorin::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// A 257 x 257 sphere with every point moved, so that no line, colour or
// number of a written file repeats.
inline std::unique_ptr<TCS> MovedSphere257() {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-0.99, 0.99);
    for (int i = 0; i < 257; ++i)
        for (int j = 0; j < 257; ++j) cs->CP[i][j] = {coord(rng), coord(rng), coord(rng)};
    CSMarge(*cs, 0);
    return cs;
}

// The grid texture's labels need the platform's fonts, which come with a GUI application.
inline void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
}

// Every iteration replaces the files of the one before without asking anyone.
class TAlwaysYes : public TNoWindowDialogs {
public:
    bool AskYesNo(const QString&) override { return true; }
};

// Runs a reference tool to its end and adds its wall time to Total. False when
// the tool is missing or fails.
inline bool TimeTool(const QString& Program, const QStringList& Args, Clock::duration& Total) {
    if (Program.isEmpty()) return false;
    QProcess p;
    const auto start = Clock::now();
    p.start(Program, Args);
    const bool ok = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    Total += Clock::now() - start;
    return ok;
}

// Counters ours_ms and <Tool>_ms (mean per iteration) and ratio = ours / theirs
// (below 1: faster), or a label when the tool could not be timed.
inline void ReportAgainst(benchmark::State& state, const std::string& Tool, Clock::duration Ours,
                          Clock::duration Theirs, bool TheirsOk) {
    if (state.iterations() == 0) return;
    const double n = double(state.iterations());
    state.counters["ours_ms"] = Ms(Ours) / n;
    if (TheirsOk) {
        state.counters[Tool + "_ms"] = Ms(Theirs) / n;
        state.counters["ratio"] = Ms(Ours) / Ms(Theirs);
    } else {
        state.SetLabel(Tool + " absent or failed");
    }
}

}  // namespace quorin::bench
