// Building the simulation records of a 257 x 257 grid: what a simulation
// run costs before the plug-in's first step. Goal for the whole set
// (particles, triangles, the triangles around each particle) of a plane:
// under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "grid.h"
#include "sim_records.h"

namespace {

using namespace quorin;

std::unique_ptr<TCS> Grid257(TScType Type) {
    auto cs = std::make_unique<TCS>();
    CSInitGrid(*cs, Type, 257, 257);
    return cs;
}

// Types 51 and 53: the particles with their springs.
void BM_Particles257(benchmark::State& state) {
    const auto cs = Grid257(static_cast<TScType>(state.range(0)));
    TPDAr pd;
    for (auto _ : state) {
        PDArCreate(*cs, pd);
        benchmark::DoNotOptimize(pd.Items);
        PDArFree(pd);
    }
}
BENCHMARK(BM_Particles257)->Arg(SCTYPE_PLANE)->Arg(SCTYPE_TORUS)->Unit(benchmark::kMillisecond);

// Type 52: particles, triangles and the triangles around each particle.
void BM_BalloonRecords257(benchmark::State& state) {
    const auto cs = Grid257(static_cast<TScType>(state.range(0)));
    TPD2Ar pd;
    TPNAr pn;
    for (auto _ : state) {
        PD2ArCreate(*cs, pd);
        PNArCreate(*cs, pn);
        PDNIArCreate(*cs, pd, pn);
        benchmark::DoNotOptimize(pd[0].NIAr.Items);
        PD2ArFree(pd);
        PNArFree(pn);
    }
}
BENCHMARK(BM_BalloonRecords257)->Arg(SCTYPE_PLANE)->Arg(SCTYPE_TORUS)->Unit(benchmark::kMillisecond);

// The triangles around each particle alone, through the hash index.
void BM_TrianglesAround257(benchmark::State& state) {
    const auto cs = Grid257(SCTYPE_PLANE);
    TPD2Ar pd;
    TPNAr pn;
    PD2ArCreate(*cs, pd);
    PNArCreate(*cs, pn);
    for (auto _ : state) {
        PDNIArCreate(*cs, pd, pn);
        benchmark::DoNotOptimize(pd[0].NIAr.Items);
    }
    PD2ArFree(pd);
    PNArFree(pn);
}
BENCHMARK(BM_TrianglesAround257)->Unit(benchmark::kMillisecond);

}  // namespace
