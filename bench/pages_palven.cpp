// One drag step of the free-form page on a 257 x 257 sphere: the mouse move
// (which moves the picked point and runs the after-edit step) and the redraw
// of the pane, in the full and in the simplified display; goal under 6 ms.
// A few steps are taken before the timing, as a drag has many: the first
// ones also set up the storage the pane's frames are kept in.
#include <benchmark/benchmark.h>

#include <memory>

#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "uScPALVEN.h"

namespace quorin {
namespace {

struct TDrag {
    std::unique_ptr<TCS> cs = std::make_unique<TCS>();
    TEditImage image;
    std::unique_ptr<TScPALVEN> page;
    QPoint from;

    explicit TDrag(bool simplified) {
        Settings = TSettings{};
        Settings.SimplifiedDisplay = simplified;
        CSInit(*cs, SCTYPE_SPHERE, 257, 257);
        CSBackup(*cs);
        image.Width = 1200;
        image.Height = 900;
        page = NewEditPage<TScPALVEN>();
        page->Init(*cs);
        page->Setup(*cs);
        page->MainDisp(*cs, image);
        // A point on the equator facing the front view.
        from = page->D3ToI2(cs->CP[192][128]);
        page->MouseLDown(*cs, image, Qt::NoModifier, float(from.x()), float(from.y()));
        for (int k = 1; k <= 4; ++k) {
            page->MouseMove(*cs, image, Qt::NoModifier, float(from.x() + k), float(from.y() - k));
            page->MainDispMove(*cs, image);
        }
    }
};

void DragStep(benchmark::State& state) {
    TDrag d(state.range(0) != 0);
    int n = 0;
    for (auto _ : state) {
        const int dx = 1 + n++ % 20;
        d.page->MouseMove(*d.cs, d.image, Qt::NoModifier, float(d.from.x() + dx), float(d.from.y() - dx));
        d.page->MainDispMove(*d.cs, d.image);
        benchmark::DoNotOptimize(d.image.Bitmap.constBits());
    }
    state.counters["moved"] = d.cs->Count;
}
BENCHMARK(DragStep)->Arg(0)->Arg(1)->ArgName("simplified")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
