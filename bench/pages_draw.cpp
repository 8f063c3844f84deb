// Drawing of an edit pane: the full frame of a 257 x 257 shape (the object
// layer alone is 65,536 translucent quads) and the lighter frame of the
// simplified display, each drawn in full (as after a change of view, the
// last frame forgotten). Goals: under 40 ms and under 10 ms. The page draws
// only markers of its selected points, so the times are those of the base's
// layers.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/pages/TestPage.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"

namespace quorin {
namespace {

class TBenchPage : public test::TTestPage {
public:
    void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) override {
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j)
                if (CS.SP[i][j])
                    D2DCPDraw(Canvas, CPPenColor(i, CS.CPMaxI, 0), CS.RP[i][j], CS.SP[i][j], CS.GP[i][j],
                              D3ToF2(CS.CP[i][j]), true);
    }
};

struct TFrame {
    std::unique_ptr<TCS> cs = std::make_unique<TCS>();
    TEditImage image;
    std::unique_ptr<TBenchPage> page;

    explicit TFrame(bool simplified) {
        Settings = TSettings{};
        Settings.SimplifiedDisplay = simplified;
        CSInit(*cs, SCTYPE_SPHERE, 257, 257);
        for (int i = 96; i < 160; i += 8)
            for (int j = 96; j < 160; j += 8) cs->SP[i][j] = 1;
        CSGetCount(*cs);
        image.Width = 1200;
        image.Height = 900;
        page = NewEditPage<TBenchPage>();
        page->Setup(*cs);
        page->RgSet(*cs, true);
        page->MainDisp(*cs, image);
    }
};

void FullFrame(benchmark::State& state) {
    TFrame f(false);
    for (auto _ : state) {
        f.page->Frames.Reset();
        f.page->MainDisp(*f.cs, f.image);
        benchmark::DoNotOptimize(f.image.Bitmap.constBits());
    }
}
BENCHMARK(FullFrame)->Unit(benchmark::kMillisecond);

void DragFrameSimplified(benchmark::State& state) {
    TFrame f(true);
    for (auto _ : state) {
        f.page->Frames.Reset();
        f.page->MainDispMove(*f.cs, f.image);
        benchmark::DoNotOptimize(f.image.Bitmap.constBits());
    }
}
BENCHMARK(DragFrameSimplified)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
