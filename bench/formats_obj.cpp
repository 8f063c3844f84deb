// OBJ export and import of a 257 x 257 sphere, as triangles (arg 1) or
// quadrangles (arg 0). The import runs beside assimp reading the same file
// ("assimp info", the subprocess timed from start to exit) in every iteration
// of the same run; the export with its 4096 x 4096 grid texture beside assimp
// reading and writing the same mesh ("assimp export" to OBJ). Counters:
// ours_ms and assimp_ms (mean time of one run) and ratio = ours / assimp
// (below 1: faster).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "BenchSupport.h"
#include "file_bytes.h"
#include "file_formats.h"
#include "grid.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uFMXIODialog.h"
#include "uFileIO.h"

namespace {

using namespace quorin;
namespace fs = std::filesystem;
using namespace quorin::bench;

// Times only SaveShape writing the moved sphere as OBJ, with triangles for argument 1 and
// quadrangles for 0; obj_bytes is the size of the last written file.
void BM_OBJExport257(benchmark::State& state) {
    QTemporaryDir dir;
    const auto cs = MovedSphere257();
    TAlwaysYes yes;
    // IODialogs is global: the always-Yes dialogs let each save replace the file of the one
    // before, and NoWindowDialogs is put back after the loop.
    IODialogs = &yes;
    QString file;
    for (auto _ : state) {
        // The variable itself is passed to SaveShape, so it is set afresh each iteration; the size
        // below is read from whatever name it holds after the last save.
        file = dir.filePath(QStringLiteral("shape.obj"));
        if (!SaveShape(SaveFormat(state.range(0) != 0 ? sfOBJTriangles : sfOBJQuadrangles), *cs, file).Ok()) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    IODialogs = &NoWindowDialogs;
    std::error_code ec;
    // With the error_code overload, file_size does not throw; on failure it returns the all-ones
    // size value.
    state.counters["obj_bytes"] = double(fs::file_size(ToPath(file), ec));
}
BENCHMARK(BM_OBJExport257)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OBJExport257WithTextureVsAssimp(benchmark::State& state) {
    // The grid texture's labels need a GUI application; TxBaseBmpInit then draws the 257 x 257
    // grid texture before any export runs.
    EnsureGuiApplication();
    QTemporaryDir dir;
    const auto cs = MovedSphere257();
    TxBaseBmpInit(cs->CPMaxI, cs->CPMaxJ);
    TAlwaysYes yes;
    IODialogs = &yes;
    const QString assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    const QString file = dir.filePath(QStringLiteral("shape.obj"));
    const QStringList args = {QStringLiteral("export"), file, dir.filePath(QStringLiteral("assimp.obj"))};
    Clock::duration ours{}, theirs{};
    bool assimpOk = !assimp.isEmpty();
    for (auto _ : state) {
        // A copy per iteration, so each save starts from the same name.
        QString name = file;
        const auto start = Clock::now();
        if (!SaveShape(SaveFormat(state.range(0) != 0 ? sfOBJTriangles : sfOBJQuadrangles), *cs, name).Ok()) {
            state.SkipWithError("the export failed");
            break;
        }
        const auto took = Clock::now() - start;
        ours += took;
        // With UseManualTime the reported time is this export alone, while assimp's run after it
        // is summed separately into theirs.
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        // Once assimp fails it is not run again, and ReportAgainst shows a label instead of
        // assimp_ms and ratio.
        if (assimpOk) assimpOk = TimeTool(assimp, args, theirs);
    }
    IODialogs = &NoWindowDialogs;
    ReportAgainst(state, "assimp", ours, theirs, assimpOk);
}
BENCHMARK(BM_OBJExport257WithTextureVsAssimp)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_OBJImport257VsAssimp(benchmark::State& state) {
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("shape.obj"));
    // The OBJ is written once, before timing, from a temporary sphere; if that fails, the whole
    // case is skipped.
    if (!SaveShape(SaveFormat(state.range(0) != 0 ? sfOBJTriangles : sfOBJQuadrangles), *MovedSphere257(), name).Ok()) {
        state.SkipWithError("the OBJ could not be written");
        return;
    }
    const fs::path file = ToPath(name);
    const QString assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    const QStringList args = {QStringLiteral("info"), QString::fromStdString(file.string())};

    // One shape is loaded into on every iteration, so its allocation is outside the timed work.
    auto cs = std::make_unique<TCS>();
    Clock::duration ours{}, theirs{};
    bool assimpOk = !assimp.isEmpty();
    for (auto _ : state) {
        fs::path mtl;
        auto start = Clock::now();
        // Anything other than 0 from CSLoadFromOBJ is treated as a failed import and ends the
        // loop.
        if (CSLoadFromOBJ(*cs, file, mtl, -1) != 0) {
            state.SkipWithError("the import failed");
            break;
        }
        const auto took = Clock::now() - start;
        ours += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        if (assimpOk) assimpOk = TimeTool(assimp, args, theirs);
    }
    ReportAgainst(state, "assimp", ours, theirs, assimpOk);
}
// Ten iterations here against five for the export, each also running assimp info on the same file.
BENCHMARK(BM_OBJImport257VsAssimp)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
