/*
 * Times building the COLLADA export's mesh of a 257 x 257 sphere, and the physics box of that
 * sphere. BM_CS2OptSphere257 runs each pair of allLevels and optimize, converting each level with
 * CSToCSColladaLOD and then running CS2Opt into the same TColladaMesh.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "grid.h"
#include "settings.h"
#include "shape_size.h"
#include "uScCollada.h"

namespace {

using namespace quorin;

// The mesh of a 257 x 257 sphere at full detail (range 0) or at all four
// levels in the export's order (range 1).
void BM_CS2OptSphere257(benchmark::State& state) {
    auto cs = std::make_unique<TCS>();
    auto cc = std::make_unique<TCSCollada>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    // The optimize argument goes into the global Settings, which the calls below read; it is set
    // back to 0 at the end.
    Settings.OptimizeMesh = static_cast<int32_t>(state.range(1));
    // allLevels 1 runs levels 3, 2, 1 then 0; allLevels 0 runs level 0 only.
    const int lowest = state.range(0) ? 3 : 0;
    TColladaMesh mesh;
    for (auto _ : state) {
        for (int L = lowest; L >= 0; --L) {
            CSToCSColladaLOD(*cs, *cc, L);
            mesh.CS2Opt(*cc, Settings.HardAngle);
        }
        benchmark::DoNotOptimize(mesh.ArN.data());
    }
    // The count is that of the last level converted, which is level 0 in both cases.
    state.counters["triangles"] = static_cast<double>(mesh.ArF.size());
    Settings.OptimizeMesh = 0;
}
BENCHMARK(BM_CS2OptSphere257)
    ->ArgNames({"allLevels", "optimize"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_PhisicsCube257(benchmark::State& state) {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    TColladaMesh mesh;
    for (auto _ : state) {
        mesh.CSToPhisicsCube(*cs);
        benchmark::DoNotOptimize(mesh.ArN.data());
    }
}
BENCHMARK(BM_PhisicsCube257)->Unit(benchmark::kMicrosecond);

}  // namespace
