// The extrusion page on a 257 x 257 sphere at EditLevel 4: one drag step (the
// move and the after-edit step that carries it to the following rows) with a
// whole ring selected in ring mode, and with the whole top band selected in
// web mode, for each RearrangeType; and Edit > Optimize on a top band of 256
// distinct columns whose outline has spokes that cut it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "PageBench.h"
#include "grid.h"
#include "settings.h"
#include "uScBRELLOWIN.h"

namespace quorin {
namespace {

struct TExtrusion : bench::TPageBench<TScBRELLOWIN> {
    // The page on the edited row Side, or on the top cap's first row (web mode) when Side < 0.
    explicit TExtrusion(int Side) : TPageBench(SCTYPE_SPHERE, Side) { Settings.EditLevel = 4; }
    void SelectBand() {
        for (int j = page->CrSide; j <= page->CrSideEnd; ++j)
            for (int i = 0; i < cs->CPMaxI; ++i) cs->SP[i][j] = 1;
        Picked();
    }
};

void DragSteps(benchmark::State& state, TExtrusion& d) {
    Settings.RearrangeType = int(state.range(0));
    d.SelectBand();
    int n = 0;
    for (auto _ : state) {
        const float dx = float(1 + n++ % 20);
        d.page->CSMove(*d.cs, 600, 450, 600 + dx, 450 - dx);
        benchmark::DoNotOptimize(d.cs->CP[0][128]);
    }
    state.counters["moved"] = d.cs->Count;
}

void BrellowinRingDragStep(benchmark::State& state) {
    TExtrusion d(128);
    DragSteps(state, d);
}
BENCHMARK(BrellowinRingDragStep)->DenseRange(0, 3)->ArgName("rearrange")->Unit(benchmark::kMillisecond);

void BrellowinWebDragStep(benchmark::State& state) {
    TExtrusion d(-1);
    DragSteps(state, d);
}
BENCHMARK(BrellowinWebDragStep)->DenseRange(0, 3)->ArgName("rearrange")->Unit(benchmark::kMillisecond);

void BrellowinOptimize(benchmark::State& state) {
    TExtrusion d(-1);
    TCS& s = *d.cs;
    const int N = s.CPMaxI - 1, M = s.CPMaxJ - 1, T = PoleCapTopRow;
    // A star outline; every sixteenth tip pulled out past its neighbours, so
    // that its spoke cuts the ring and the inner levels fill in from the sides.
    for (int i = 0; i <= N; ++i) {
        const bool hook = i % 16 == 3;
        const double a = 2 * std::numbers::pi * (hook ? i + 2.5 : i) / N;
        const double r = hook ? 0.95 : i % 2 == 0 ? 0.8 : 0.5;
        s.CP[i][T][0] = r * std::cos(a);
        s.CP[i][T][1] = r * std::sin(a);
    }
    for (int j = T + 1; j < M; ++j)
        for (int i = 0; i <= N; ++i) s.CP[i][j][0] *= 0.9;
    CSGetCount(s);
    CSBackup(s);
    auto start = std::make_unique<TACP256>();
    std::memcpy(start.get(), &s.CP, sizeof(TACP256));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(&s.CP, start.get(), sizeof(TACP256));
        state.ResumeTiming();
        d.page->EditOptimaize(s);
        benchmark::DoNotOptimize(s.CP[3][M - 1]);
    }
}
BENCHMARK(BrellowinOptimize)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
