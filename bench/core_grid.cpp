/*
 * Times CSInit filling a 257 x 257 shape for each shape type in a dense range, and ARSet on a 257
 * x 257 sphere.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "grid.h"
#include "shape_size.h"

namespace {

using namespace quorin;

void BM_CSInit257(benchmark::State& state) {
    auto cs = std::make_unique<TCS>();
    // The argument is cast to a shape type, so every integer from SCTYPE_SPHERE to SCTYPE_CYLINDER
    // runs as its own case, each reusing one allocated shape.
    const auto type = static_cast<TScType>(state.range(0));
    for (auto _ : state) {
        CSInit(*cs, type, 257, 257);
        benchmark::DoNotOptimize(cs->CP[128][128]);
    }
}
BENCHMARK(BM_CSInit257)->DenseRange(SCTYPE_SPHERE, SCTYPE_CYLINDER);

void BM_ARSet257(benchmark::State& state) {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    for (auto _ : state) {
        ARSet(*cs);
        benchmark::DoNotOptimize(MapSplitStep);
    }
}
BENCHMARK(BM_ARSet257);

}  // namespace
