#include <benchmark/benchmark.h>

#include <memory>

#include "grid.h"
#include "inbetween.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"

namespace {

using namespace quorin;

// One drag step of the free-form page at 257 x 257 with EditLevel 4: every
// point is selected and has moved since the drag began, so every cell and
// every editable point is regenerated (the worst case of a drag).
void BM_RegenDragStep257(benchmark::State& state) {
    Settings = TSettings{};
    Settings.EditLevel = 4;
    Settings.RearrangeType = static_cast<int>(state.range(0));
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    SRPInit(cs->SP, 257, 257, true);
    CSGetCount(*cs);
    CSBackup(*cs);
    for (int i = 0; i < 257; ++i)
        for (int j = 0; j < 257; ++j) cs->CP[i][j][2] += 0.01;
    const auto dragged = std::make_unique<TCS>(*cs);
    for (auto _ : state) {
        state.PauseTiming();
        cs->CP = dragged->CP;
        state.ResumeTiming();
        PalvenMod(*cs);
        benchmark::DoNotOptimize(cs->CP[128][128]);
    }
    state.SetLabel(state.range(0) == 1 ? "linear" : state.range(0) == 2 ? "parent" : "Catmull-Clark");
    Settings = TSettings{};
}
BENCHMARK(BM_RegenDragStep257)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
