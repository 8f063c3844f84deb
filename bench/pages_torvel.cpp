// The lathe page on a 257 x 257 sphere: one drag step with the whole meridian
// selected (the move and the after-edit step that carries it to every
// column) for each RearrangeType at EditLevel 4, and a full redraw of a
// 1200 x 900 pane.
#include <benchmark/benchmark.h>

#include <memory>

#include "uFlags.h"
#include "uGrid.h"
#include "uScTORVEL.h"
#include "uSettings.h"

namespace quorin {
namespace {

struct TLathe {
    std::unique_ptr<TCS> cs = std::make_unique<TCS>();
    TFMXImage image;
    std::unique_ptr<TScTORVEL> page = NewEditPage<TScTORVEL>();

    TLathe() {
        Settings = TSettings{};
        CSInit(*cs, SCTYPE_SPHERE, 257, 257);
        image.Width = 1200;
        image.Height = 900;
        page->Init(*cs);
        page->Setup(*cs);
        page->EditZXYSet(image);
        page->CrIJSet(cs->CPMaxI, cs->CPMaxJ);
        for (int j = 0; j < cs->CPMaxJ; ++j) cs->SP[page->CrSide][j] = 1;
        page->CheckAfter(*cs, true);
        page->RgSet(*cs, true);
        CSBackup(*cs);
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
