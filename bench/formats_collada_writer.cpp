// COLLADA exports of a sphere beside assimp converting the same full-detail
// mesh from an OBJ (written by AVNFToObj) to COLLADA, both in every iteration
// of the same run: at 257 x 257 with the levels of detail and the physics box,
// and as one full-detail document at 129 x 129 and 257 x 257 (whose times
// should grow with the document's size, dae_bytes). Counters: ours_ms and
// assimp_ms (mean time of one export; assimp's subprocess timed from start to
// exit) and ratio = ours / assimp (below 1: faster).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <memory>

#include "BenchSupport.h"
#include "file_bytes.h"
#include "grid.h"
#include "settings.h"
#include "shape_size.h"
#include "uScCollada.h"

namespace {

using namespace quorin;
using namespace quorin::bench;

void ColladaExportVsAssimp(benchmark::State& state, int Side, bool Levels) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("prim.dae"));
    const QString tx = dir.filePath(QStringLiteral("prim-tx.png"));
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, Side, Side);
    const TSettings saved = Settings;
    Settings.SaveLOD = Levels;
    Settings.SaveCubePhisics = Levels;
    Settings.SaveOBJ2 = false;
    Settings.FileOverWrite = true;

    // The OBJ assimp starts from: our full-detail mesh.
    {
        TColladaMesh mesh;
        auto cc = std::make_unique<TCSCollada>();
        CSToCSColladaLOD(*cs, *cc, 0);
        mesh.CS2Opt(*cc, Settings.HardAngle);
        if (!AVNFToObj(dir.filePath(QStringLiteral("prim-Collada.obj")),
                       dir.filePath(QStringLiteral("prim-Collada.mtl")), tx, mesh.ArV, mesh.ArT, mesh.ArN, mesh.ArF)
                 .Ok()) {
            state.SkipWithError("the OBJ could not be written");
            Settings = saved;
            return;
        }
    }
    const QString assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    const QStringList args = {QStringLiteral("export"), dir.filePath(QStringLiteral("prim-Collada.obj")),
                              dir.filePath(QStringLiteral("assimp.dae"))};

    Clock::duration ours{}, theirs{};
    bool assimpOk = !assimp.isEmpty();
    for (auto _ : state) {
        auto start = Clock::now();
        if (!CSSaveToDAE(*cs, doc, tx, CSSaveToDAEFiles(doc)).Ok()) {
            state.SkipWithError("the export failed");
            break;
        }
        const auto took = Clock::now() - start;
        ours += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        if (assimpOk) assimpOk = TimeTool(assimp, args, theirs);
    }
    Settings = saved;
    ReportAgainst(state, "assimp", ours, theirs, assimpOk);
    std::error_code ec;
    if (!Levels) state.counters["dae_bytes"] = double(std::filesystem::file_size(ToPath(doc), ec));
}

void BM_ColladaExport257VsAssimp(benchmark::State& state) { ColladaExportVsAssimp(state, 257, true); }
BENCHMARK(BM_ColladaExport257VsAssimp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ColladaOneDocumentVsAssimp(benchmark::State& state) {
    ColladaExportVsAssimp(state, int(state.range(0)), false);
}
BENCHMARK(BM_ColladaOneDocumentVsAssimp)
    ->ArgName("side")
    ->Arg(129)
    ->Arg(257)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
