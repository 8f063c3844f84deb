/*
 * Benchmarks saving a moved 257 x 257 sphere as TGA sculpt maps and reading those maps back.
 * TSplitMapSetup changes the global Settings and IODialogs for one benchmark and puts both back
 * when it goes out of scope, so each benchmark builds its own before any saving. The write
 * benchmark times SaveShape on each iteration. The read benchmark saves once before the timing and
 * then times loading maps 1 to 64, whose names FileNameNum makes, into one reused shape.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <random>

#include "BenchSupport.h"
#include "file_formats.h"
#include "grid.h"
#include "sculpt_map.h"
#include "settings.h"
#include "uFMXIODialog.h"

namespace quorin {
namespace {

using namespace quorin::bench;

struct TSplitMapSetup {
    TSplitMapSetup() {
        Settings.DividedHorizontal = true;
        Settings.OutputTextNUVET = true;
        Settings.FileOverWrite = true;
        // IODialogs now points at a member, so the destructor must repoint it before replaceAll is
        // destroyed; destructor bodies run before members are destroyed, so that order holds.
        IODialogs = &replaceAll;
    }
    ~TSplitMapSetup() {
        Settings = saved;
        IODialogs = &NoWindowDialogs;
    }
    QString Name() const { return dir.filePath(QStringLiteral("shape.tga")); }

    // Members are set before the constructor body runs, so this copy holds the caller's Settings
    // from before the three changes above.
    const TSettings saved = Settings;
    TAlwaysYes replaceAll;
    QTemporaryDir dir;
};

void BM_SculptMapWrite257(benchmark::State& state) {
    TSplitMapSetup setup;
    const auto cs = MovedSphere257();
    for (auto _ : state) {
        QString name = setup.Name();
        if (!SaveShape(SaveFormat(sfTGA), *cs, name).Ok()) {
            state.SkipWithError("could not write the maps");
            return;
        }
    }
    // A fixed count, the same as the 64 maps the read benchmark loads back.
    state.counters["maps"] = 64;
}
BENCHMARK(BM_SculptMapWrite257)->Unit(benchmark::kMillisecond);

void BM_SculptMapRead257(benchmark::State& state) {
    TSplitMapSetup setup;
    const auto src = MovedSphere257();
    QString name = setup.Name();
    if (!SaveShape(SaveFormat(sfTGA), *src, name).Ok()) {
        state.SkipWithError("could not write the maps");
        return;
    }
    // One shape on the heap, loaded over again by every map read.
    auto cs = std::make_unique<TCS>();
    for (auto _ : state)
        for (int n = 1; n <= 64; ++n)
            if (!CSLoadFromBitmap(*cs, FileNameNum(name, n), -1)) {
                state.SkipWithError("a map did not read back");
                return;
            }
    state.counters["maps"] = 64;
}
BENCHMARK(BM_SculptMapRead257)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
