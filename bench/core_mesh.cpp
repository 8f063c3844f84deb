/*
 * Times CSToMesh on a 257 x 257 sphere with AutoMaximize off and on, and a plain memcpy of about
 * the mesh's output size, which serves as the floor the mesh build is measured against.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "grid.h"
#include "preview_mesh.h"
#include "settings.h"
#include "shape_size.h"

namespace {

using namespace quorin;

// The mesh is rebuilt on every drag step; compare it with merely writing the
// same number of output bytes.
void BM_CSToMesh257(benchmark::State& state) {
    // Settings is global, so it is reset to defaults first and only AutoMaximize differs between
    // the two cases.
    Settings = TSettings{};
    Settings.AutoMaximize = state.range(0) != 0;
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    TMesh mesh;
    for (auto _ : state) {
        CSToMesh(*cs, mesh);
        benchmark::DoNotOptimize(mesh.Vertices.data());
    }
    // The byte rate uses the mesh left by the last iteration: the vertex array plus 4 bytes per
    // index.
    state.SetBytesProcessed(state.iterations() *
                            int64_t(mesh.Vertices.size() * sizeof(TMeshVertex) + mesh.Indices.size() * 4));
}
BENCHMARK(BM_CSToMesh257)->Arg(0)->Arg(1)->ArgName("AutoMaximize");

void BM_MemcpyMeshBytes257(benchmark::State& state) {
    // 257 x 257 vertices plus six 4-byte indices per cell of the 256 x 256 cells, which is 65536 x
    // 24 = 1572864 index bytes.
    const size_t bytes = 257 * 257 * sizeof(TMeshVertex) + 256 * 256 * 6 * 4;
    std::vector<char> src(bytes, 1), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        // ClobberMemory makes the copy's writes count as observed, so the memcpy cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes));
}
BENCHMARK(BM_MemcpyMeshBytes257);

}  // namespace
