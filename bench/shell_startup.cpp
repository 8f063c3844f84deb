// The main window: start-up to the first frame that shows the shape with
// the delivered plug-ins (splash wait skipped; median of 5), and one idle pass at 257 x 257 (mesh rebuild,
// texture upload and a pane redraw by a test page), in full and as a drag step
// with the simplified display (goal under 16 ms). Run under xvfb-run with
// QT_QPA_PLATFORM=xcb for the OpenGL times; on the offscreen platform the
// preview draws nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <memory>

#include "../tests/pages/TestPage.h"
#include "../tests/support/ScopedEnv.h"
#include "ShellApp.h"
#include "grid.h"
#include "preview_3d.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uMainFrm.h"

namespace quorin {
namespace {

using bench::Prepare;
using bench::UntilDrawn;

void StartupToFirstFrame(benchmark::State& state) {
    Prepare();
    const test::ScopedEnv plugins("QUORIN7_PLUGIN_DIR", QUORIN_PLUGIN_BUILD_DIR);
    const test::ScopedEnv probe("QUORIN7_PLUGIN_PROBE", QUORIN_PLUGIN_PROBE);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto frm = std::make_unique<TMainFrm>(QStringList{"QUORIN7"});
        frm->show();
        UntilDrawn(*frm);
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
}
BENCHMARK(StartupToFirstFrame)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One idle pass on a 257 x 257 sphere: a point moved, the mesh rebuilt, the
// preview texture pushed, the pane redrawn, and the preview drawn with it.
void IdlePass(benchmark::State& state, bool DragStep) {
    Prepare();
    TMainFrm frm(QStringList{"QUORIN7"});
    // After the settings file was read: an earlier case saved its own choice there.
    Settings.SimplifiedDisplay = DragStep;
    frm.show();
    UntilDrawn(frm);
    frm.Ed.StInit(SCTYPE_SPHERE, 257, 257);
    auto page = NewEditPage<test::TTestPage>();
    page->Setup(CS);
    frm.Ed.EditPage = frm.Ed.ScPage = page.get();
    UntilDrawn(frm);
    double x = 0;
    for (auto _ : state) {
        x = x > 0.5 ? 0 : x + 0.01;
        CS.CP[128][128][0] = x;
        frm.Ed.isMesh = true;
        frm.Ed.isTxPaint = !DragStep;
        frm.Ed.isWhPaint = DragStep ? rdDrag : rdFull;
        frm.Ed.OnIdleHandler();
        benchmark::DoNotOptimize(frm.Left.Viewport3D1->GrabFramebuffer().constBits());
    }
    frm.Ed.EditPage = frm.Ed.ScPage = nullptr;
}
BENCHMARK_CAPTURE(IdlePass, Full257, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdlePass, DragStep257Simplified, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
