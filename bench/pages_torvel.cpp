// The lathe page on a 257 x 257 sphere: one drag step with the whole meridian
// selected (the move and the after-edit step that carries it to every
// column) for each RearrangeType at EditLevel 4, and a full redraw of a
// 1200 x 900 pane.
#include <benchmark/benchmark.h>

#include "PageBench.h"
#include "settings.h"
#include "uScTORVEL.h"

namespace quorin {
namespace {

struct TLathe : bench::TPageBench<TScTORVEL> {
    TLathe() : TPageBench(SCTYPE_SPHERE) {
        for (int j = 0; j < cs->CPMaxJ; ++j) cs->SP[page->CrSide][j] = 1;
        Picked();
    }
};

void LatheDragStep(benchmark::State& state) {
    TLathe d;
    Settings.EditLevel = 4;
    Settings.RearrangeType = int(state.range(0));
    int n = 0;
    for (auto _ : state) {
        const float dx = float(1 + n++ % 20);
        d.page->CSMove(*d.cs, 600, 450, 600 + dx, 450 - dx);
        benchmark::DoNotOptimize(d.cs->CP[0][128]);
    }
    state.counters["moved"] = d.cs->Count;
}
BENCHMARK(LatheDragStep)->DenseRange(0, 3)->ArgName("rearrange")->Unit(benchmark::kMillisecond);

void LatheRedraw(benchmark::State& state) {
    TLathe d;
    for (auto _ : state) {
        d.page->MainDisp(*d.cs, d.image);
        benchmark::DoNotOptimize(d.image.Bitmap.constBits());
    }
}
BENCHMARK(LatheRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
