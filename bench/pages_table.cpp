// The point table: a full redraw of a 257 x 257 shape into a 1200 x 900 pane
// (goal: under 20 ms) and one wheel step of scrolling with the redraw it asks
// for (goal: under 5 ms). Labels need the platform's fonts, which come with a
// GUI application.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "BenchSupport.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "uScBitmap.h"

namespace quorin {
namespace {

struct TTable {
    int argc = 1;
    char name[8] = "bench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<TCS> cs = bench::MovedSphere257();
    TEditImage image;
    std::unique_ptr<TScBitmap> page = NewEditPage<TScBitmap>();

    TTable() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        Settings = TSettings{};
        // Some selected, locked and grouped points, and a whole selected column.
        for (int i = 0; i < 257; i += 3)
            for (int j = 0; j < 257; j += 5) {
                cs->SP[i][j] = 1;
                cs->RP[(i + 1) % 257][j] = 1;
                cs->GP[i][(j + 2) % 257] = i % 11;
            }
        for (int j = 0; j < 257; ++j) cs->SP[40][j] = 1;
        CSGetCount(*cs);
        image.Width = 1200;
        image.Height = 900;
        page->MainDisp(*cs, image);
    }
};

void TableFullRedraw(benchmark::State& state) {
    TTable t;
    for (auto _ : state) {
        t.page->MainDisp(*t.cs, t.image);
        benchmark::DoNotOptimize(t.image.Bitmap.constBits());
    }
}
BENCHMARK(TableFullRedraw)->Unit(benchmark::kMillisecond);

// Back and forth over the scroll range, one wheel step per iteration.
void TableScrollStep(benchmark::State& state) {
    TTable t;
    int delta = 120;
    for (auto _ : state) {
        if (t.page->Edit_Y <= 0) delta = 120;
        if (t.page->Edit_Y >= float(t.page->BMaxJ) * t.page->CellWidth2) delta = -120;
        t.page->ZoomWheel(delta, 0, 0);
        t.page->MainDisp(*t.cs, t.image);
        benchmark::DoNotOptimize(t.image.Bitmap.constBits());
    }
}
BENCHMARK(TableScrollStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
