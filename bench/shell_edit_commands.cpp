// Editing commands on a 257 x 257 sphere through the real command table: one
// Undo or Redo with the idle pass that follows it until the preview has drawn
// it, a switch of the page tab likewise (goal under 50 ms each, wall and
// processor time: cpu_ms counts every thread of the process, the software
// renderer's too), Gauss Smooth of the whole grid with its after-edit step
// (goal under 60 ms), and copy and paste of the whole grid as one block
// through the clipboard (goal under 20 ms). The OpenGL times want a virtual X
// server with software rendering: xvfb-run with QT_QPA_PLATFORM=xcb and
// LIBGL_ALWAYS_SOFTWARE=1; offscreen there is no preview to draw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "ShellApp.h"
#include "grid.h"
#include "point_flags.h"
#include "texture_bitmaps.h"
#include "uClipBrd.h"
#include "uMainFrm.h"
#include "undo_ring.h"

namespace quorin {
namespace {

void Settle(TMainFrm& Frm) {
    do QApplication::processEvents();
    while (Frm.Ed.IdleWorkPending() || Frm.IdleTimer.isActive());
}

double Seconds(const QElapsedTimer& Clock) { return double(Clock.nsecsElapsed()) * 1e-9; }

// Processor time of the whole process (every thread: the software renderer's too).
double ProcessSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> V) {
    if (V.empty()) return 0;
    std::nth_element(V.begin(), V.begin() + ptrdiff_t(V.size() / 2), V.end());
    return V[V.size() / 2];
}

// Wall and processor time of Step and the window's work after it until the
// preview has shown it: the wall time is the iteration's, the processor
// time goes to Cpu.
template <typename TStep>
void Timed(benchmark::State& State, TMainFrm& Frm, std::vector<double>& Cpu, TStep&& Step) {
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = ProcessSeconds();
    Step();
    bench::UntilDrawn(Frm);
    State.SetIterationTime(Seconds(clock));
    Cpu.push_back(ProcessSeconds() - cpu0);
}

// The window on a 257 x 257 sphere on the page Kind, every point selected or none.
std::unique_ptr<TMainFrm> Window257(TEPage Kind, bool SelectAll = true) {
    bench::Prepare();
    auto frm = std::make_unique<TMainFrm>(QStringList{"QUORIN7"});
    frm->resize(1400, 1000);
    frm->show();
    Settle(*frm);
    frm->Ed.StInit(SCTYPE_SPHERE, 257, 257);
    UBufInit(frm->Ed.UBuf, CS);
    for (int tab = 0; tab < int(frm->Ed.SPage.size()); ++tab)
        if (frm->Ed.SPage[tab] == Kind) frm->Middle.TabControl1->setCurrentIndex(tab);
    frm->Ed.TabControl1Change();
    // The point table has no shape editor to select through; the texture
    // follows the selection as it does when the window selects.
    SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, SelectAll);
    CSGetCount(CS);
    TxCtrlPBmpUpdate(CS);
    frm->Ed.UpdateLight();
    // The first frame uploads the whole texture: it belongs to the set-up, not
    // to the first measured step.
    bench::UntilDrawn(*frm);
    return frm;
}

void Trigger(TMainFrm& Frm, const char* Name) { Frm.Ed.Commands->Action(Name)->trigger(); }

// One point moved and stored in the undo ring, shown; then Undo, then Redo,
// one of them measured. The refresh after an edit draws a marker for every
// selected point on the texture, so the selection weighs: both ends are
// measured.
void UndoRedo257(benchmark::State& state, bool SelectAll, bool MeasureRedo) {
    auto frm = Window257(pPALVEN, SelectAll);
    std::vector<double> cpu;
    for (auto _ : state) {
        CS.CP[100][100][0] = CS.CP[100][100][0] > 0 ? 0.0 : 0.5;
        UBufSet(frm->Ed.UBuf, CS);
        frm->Ed.UpdateAll();
        bench::UntilDrawn(*frm);
        if (MeasureRedo) {
            frm->Ed.isCanProc = true;
            Trigger(*frm, "AEditUndo");
            bench::UntilDrawn(*frm);
        }
        frm->Ed.isCanProc = true;
        Timed(state, *frm, cpu, [&] { Trigger(*frm, MeasureRedo ? "AEditRedo" : "AEditUndo"); });
    }
    state.counters["cpu_ms"] = Median(cpu) * 1e3;
}
void Undo257(benchmark::State& state, bool SelectAll) { UndoRedo257(state, SelectAll, false); }
void Redo257(benchmark::State& state, bool SelectAll) { UndoRedo257(state, SelectAll, true); }
BENCHMARK_CAPTURE(Undo257, AllSelected, true)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Undo257, NoneSelected, false)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redo257, AllSelected, true)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Redo257, NoneSelected, false)
    ->Iterations(5)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A click on a page tab and back: every iteration measures one switch, from
// the free-form page to the page Kind or back.
void TabSwitch257(benchmark::State& state, TEPage Kind) {
    auto frm = Window257(pPALVEN);
    int there = -1, home = frm->Middle.TabControl1->currentIndex();
    for (int tab = 0; tab < int(frm->Ed.SPage.size()); ++tab)
        if (frm->Ed.SPage[tab] == Kind) there = tab;
    if (there < 0) {
        state.SkipWithError("the sphere's tabs have no such page");
        return;
    }
    std::vector<double> cpu;
    bool out = true;
    for (auto _ : state) {
        Timed(state, *frm, cpu, [&] { frm->Middle.TabControl1->setCurrentIndex(out ? there : home); });
        out = !out;
    }
    state.counters["cpu_ms"] = Median(cpu) * 1e3;
}
BENCHMARK_CAPTURE(TabSwitch257, Texture, pDraw)
    ->Iterations(6)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TabSwitch257, Torvel, pTORVEL)
    ->Iterations(6)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void GaussSmooth257(benchmark::State& state) {
    auto frm = Window257(pPALVEN);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Trigger(*frm, "AEditSmoothGauss");
        Settle(*frm);
        state.SetIterationTime(Seconds(clock));
        // Back to the sphere for the next round.
        frm->Ed.isCanProc = true;
        Trigger(*frm, "AEditUndo");
        Settle(*frm);
    }
}
BENCHMARK(GaussSmooth257)->Iterations(5)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The block cut and sent, then read back and laid, without the redraws.
void CopyPaste257(benchmark::State& state) {
    auto frm = Window257(pBMP);
    int laid = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        BitmapClipCopy(CS);
        laid = BitmapClipPaste(CS) ? CS.Count : 0;
        state.SetIterationTime(Seconds(clock));
    }
    state.counters["laid"] = laid;
}
BENCHMARK(CopyPaste257)->Iterations(10)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
