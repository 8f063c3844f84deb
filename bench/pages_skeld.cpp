// The sweep page on a 257 x 257 tube (a cylinder) with every ring following:
// one drag step with the whole edited ring selected (the move and the
// after-edit step that carries it to the other 256 rings) for each
// RearrangeType at EditLevel 4, and one with a single selected point.
#include <benchmark/benchmark.h>

#include "PageBench.h"
#include "settings.h"
#include "uScSKELD.h"

namespace quorin {
namespace {

struct TSweep : bench::TPageBench<TScSKELD> {
    explicit TSweep(bool WholeRing) : TPageBench(SCTYPE_CYLINDER, 128) {
        if (WholeRing)
            for (int i = 0; i < cs->CPMaxI; ++i) cs->SP[i][page->CrSide] = 1;
        else
            cs->SP[40][page->CrSide] = 1;
        Picked();
    }
};

void SweepDragStep(benchmark::State& state) {
    TSweep d(true);
    Settings.EditLevel = 4;
    Settings.RearrangeType = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        const float dx = float(1 + n++ % 20);
        d.page->CSMove(*d.cs, 600, 450, 600 + dx, 450 - dx);
        benchmark::DoNotOptimize(d.cs->CP[0][0]);
    }
    state.counters["moved"] = d.cs->Count;
}
BENCHMARK(SweepDragStep)->DenseRange(0, 3)->ArgName("rearrange")->Unit(benchmark::kMillisecond);

void SweepDragStepOnePoint(benchmark::State& state) {
    TSweep d(false);
    int n = 0;
    for (auto _ : state) {
        const float dx = float(1 + n++ % 20);
        d.page->CSMove(*d.cs, 600, 450, 600 + dx, 450 - dx);
        benchmark::DoNotOptimize(d.cs->CP[40][0]);
    }
}
BENCHMARK(SweepDragStepOnePoint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
