#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "grid.h"
#include "shape_size.h"
#include "texture_bitmaps.h"

namespace {

using namespace quorin;

// Labels need the platform's fonts, which come with a GUI application.
struct GuiApp {
    int argc = 1;
    char name[8] = "bench";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

// A 257 x 257 sphere (4096 x 4096 texture) with the grid texture drawn and a block of points selected.
std::unique_ptr<TCS> LargestShape() {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    TxBaseBmpInit(cs->CPMaxI, cs->CPMaxJ);
    for (int i = 64; i < 128; ++i)
        for (int j = 64; j < 128; ++j) cs->SP[i][j] = 1;
    return cs;
}

// The texture or its placement changed: the tiled texture is built anew.
void BM_TxCtrlPBmpUpdateFirst(benchmark::State& state) {
    GuiApp gui;
    auto cs = LargestShape();
    cs->UVProf.ScaleX = cs->UVProf.ScaleY = double(state.range(0));
    for (auto _ : state) {
        TxTileCache = {};
        TxCtrlPBmpUpdate(*cs);
        benchmark::DoNotOptimize(TxCtrlBmp.constBits());
    }
}
BENCHMARK(BM_TxCtrlPBmpUpdateFirst)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The placement changed in the window: the tiled texture is built anew from
// the one before, while the 3D view holds the last preview. The offset goes
// back and forth so that every update tiles anew.
void BM_TxCtrlPBmpUpdatePlacement(benchmark::State& state) {
    GuiApp gui;
    auto cs = LargestShape();
    cs->UVProf.ScaleX = cs->UVProf.ScaleY = double(state.range(0));
    TxCtrlPBmpUpdate(*cs);
    QImage held;
    int k = 0;
    for (auto _ : state) {
        held = TxCtrlBmp;
        cs->UVProf.OffsetX = ++k % 2 == 0 ? 0.0 : 0.25;
        TxCtrlPBmpUpdate(*cs);
        benchmark::DoNotOptimize(TxCtrlBmp.constBits());
    }
}
BENCHMARK(BM_TxCtrlPBmpUpdatePlacement)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Only the selection changed since the last update.
void BM_TxCtrlPBmpUpdateAfterSelection(benchmark::State& state) {
    GuiApp gui;
    auto cs = LargestShape();
    cs->UVProf.ScaleX = cs->UVProf.ScaleY = double(state.range(0));
    TxCtrlPBmpUpdate(*cs);
    int k = 0;
    for (auto _ : state) {
        cs->SP[k % 257][(k / 257) % 257] ^= 1;
        ++k;
        TxCtrlPBmpUpdate(*cs);
        benchmark::DoNotOptimize(TxCtrlBmp.constBits());
    }
}
BENCHMARK(BM_TxCtrlPBmpUpdateAfterSelection)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The refresh as the window runs it: the 3D view holds the last preview
// while the next one is drawn. Argument 0: the points moved (a smoothing of
// the whole grid), the flags stayed; 1: every point's selection changed
// (Select All, None, Reverse), so every cell is drawn anew. The selections
// go round three patterns: an update draws into the picture of two updates
// before, whose cells all differ then.
void BM_TxCtrlPBmpUpdateHeld(benchmark::State& state) {
    GuiApp gui;
    auto cs = LargestShape();
    const bool select = state.range(0) != 0;
    QImage held;
    TxCtrlPBmpUpdate(*cs);
    int round = 0;
    for (auto _ : state) {
        held = TxCtrlBmp;
        ++round;
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) {
                if (select)
                    cs->SP[i][j] = round % 3 == 0 ? 1 : round % 3 == 1 ? 0 : (i + j) % 2;
                else
                    cs->CP[i][j][2] *= 0.999;
            }
        TxCtrlPBmpUpdate(*cs);
        benchmark::DoNotOptimize(TxCtrlBmp.constBits());
    }
}
BENCHMARK(BM_TxCtrlPBmpUpdateHeld)->Arg(0)->Arg(1)->ArgName("all_selections_change")->Unit(benchmark::kMillisecond);

// Texture reset: the grid texture with its lines and labels at 257 x 257.
// Argument 1: the labels are drawn anew every time, as on the first reset
// at this grid size; 0: they come from the label cache, as on every other.
void BM_TxBaseBmpInit257(benchmark::State& state) {
    GuiApp gui;
    auto cs = LargestShape();
    for (auto _ : state) {
        if (state.range(0) != 0) TxLabelCache = {};
        TxBaseBmpInit(cs->CPMaxI, cs->CPMaxJ);
        benchmark::DoNotOptimize(TxBmp.constBits());
    }
}
BENCHMARK(BM_TxBaseBmpInit257)->Arg(0)->Arg(1)->ArgName("labels_anew")->Unit(benchmark::kMillisecond);

}  // namespace
