// OBJ export and import of a 257 x 257 sphere, as triangles (arg 1) or
// quadrangles (arg 0). The import runs beside assimp reading the same file
// ("assimp info", the subprocess timed from start to exit) in every iteration
// of the same run. Counters: ours_ms and assimp_ms (mean time of one import)
// and ratio = ours / assimp (below 1: faster).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "uFMXIODialog.h"
#include "uFileIO.h"
#include "uGrid.h"
#include "uSettings.h"

namespace {

using namespace quorin;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// Every iteration replaces the files of the one before.
class TAlwaysYes : public TNoWindowDialogs {
public:
    bool AskYesNo(const QString&) override { return true; }
};

// A full sphere with every point moved, so that no line repeats.
std::unique_ptr<TCS> FullShape() {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-0.99, 0.99);
    for (int i = 0; i < 257; ++i)
        for (int j = 0; j < 257; ++j) cs->CP[i][j] = {coord(rng), coord(rng), coord(rng)};
    CSMarge(*cs, 0);
    return cs;
}

fs::path PathOf(const QTemporaryDir& Dir, const char* Name) { return fs::path(Dir.filePath(Name).toStdString()); }

void BM_OBJExport257(benchmark::State& state) {
    QTemporaryDir dir;
    const auto cs = FullShape();
    TAlwaysYes yes;
    IODialogs = &yes;
    fs::path file;
    for (auto _ : state) {
        file = PathOf(dir, "shape.obj");
        if (!CSSaveToOBJ(*cs, file, state.range(0) != 0)) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    IODialogs = &NoWindowDialogs;
    std::error_code ec;
    state.counters["obj_bytes"] = double(fs::file_size(file, ec));
}
BENCHMARK(BM_OBJExport257)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OBJImport257VsAssimp(benchmark::State& state) {
    QTemporaryDir dir;
    fs::path file = PathOf(dir, "shape.obj");
    if (!CSSaveToOBJ(*FullShape(), file, state.range(0) != 0)) {
        state.SkipWithError("the OBJ could not be written");
        return;
    }
    const QString assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    const QStringList args = {QStringLiteral("info"), QString::fromStdString(file.string())};

    auto cs = std::make_unique<TCS>();
    Clock::duration ours{}, theirs{};
    bool assimpOk = !assimp.isEmpty();
    for (auto _ : state) {
        fs::path mtl;
        auto start = Clock::now();
        if (CSLoadFromOBJ(*cs, file, mtl, -1) != 0) {
            state.SkipWithError("the import failed");
            break;
        }
        const auto took = Clock::now() - start;
        ours += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        if (!assimpOk) continue;
        QProcess p;
        start = Clock::now();
        p.start(assimp, args);
        assimpOk = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        theirs += Clock::now() - start;
    }
    if (state.iterations() == 0) return;
    const double n = double(state.iterations());
    state.counters["ours_ms"] = Ms(ours) / n;
    if (assimpOk) {
        state.counters["assimp_ms"] = Ms(theirs) / n;
        state.counters["ratio"] = Ms(ours) / Ms(theirs);
    } else {
        state.SetLabel("assimp absent or failed");
    }
}
BENCHMARK(BM_OBJImport257VsAssimp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
