/*
 * Benchmarks writing and reading the XML document of a heavily edited 257 x 257 sphere. Both
 * benchmarks use one fixed file in the system temporary directory and remove it when they finish.
 * The read benchmark writes that file once before the timing and then loads it into one reused
 * shape on each iteration.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "BenchSupport.h"
#include "file_bytes.h"
#include "grid.h"
#include "uFileIO.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// A full 257 x 257 sphere with every point moved, a lock on every tenth point
// and a few groups: the largest document the editor writes.
std::unique_ptr<TCS> FullShape() {
    auto cs = bench::MovedSphere257();
    for (int i = 0; i < 257; ++i)
        for (int j = 0; j < 257; ++j) {
            // Locks each point whose i + j is a multiple of 10, e.g. (3, 7).
            cs->RP[i][j] = (i + j) % 10 == 0;
            // Every seventh point in row order gets group i % 5 and the rest get -1, e.g. (0, 7)
            // gets group 0.
            cs->GP[i][j] = (i * 257 + j) % 7 == 0 ? (i % 5) : -1;
        }
    CSMarge(*cs, 0);
    return cs;
}

fs::path BenchFile() { return fs::temp_directory_path() / "quorin-bench-shape.xml"; }

void BM_XMLWrite257(benchmark::State& state) {
    const auto cs = FullShape();
    for (auto _ : state) benchmark::DoNotOptimize(CSSaveToXML(*cs, ToQString(BenchFile())).Ok());
    // The size of the last file written, read before the file is removed.
    state.counters["bytes"] = double(fs::file_size(BenchFile()));
    fs::remove(BenchFile());
}
BENCHMARK(BM_XMLWrite257)->Unit(benchmark::kMillisecond);

void BM_XMLRead257(benchmark::State& state) {
    const auto src = FullShape();
    if (!CSSaveToXML(*src, ToQString(BenchFile())).Ok()) {
        state.SkipWithError("could not write the document");
        return;
    }
    auto cs = std::make_unique<TCS>();
    for (auto _ : state) benchmark::DoNotOptimize(CSLoadFromXML(*cs, BenchFile(), true));
    fs::remove(BenchFile());
}
BENCHMARK(BM_XMLRead257)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
