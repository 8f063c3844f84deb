// Editing commands on a 257 x 257 sphere through the real command table: one
// Undo with the idle pass that follows it, Gauss Smooth of the whole grid
// with its after-edit step (goal under 60 ms each), and copy and paste of the
// whole grid as one block through the clipboard (goal under 20 ms). Meant for
// the offscreen platform (no OpenGL).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>
#include <memory>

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
    Settle(*frm);
    return frm;
}

void Trigger(TMainFrm& Frm, const char* Name) { Frm.Ed.Commands->Action(Name)->trigger(); }

// The refresh after an edit draws a marker for every selected point on the
// texture, so the selection weighs: both ends are measured.
void Undo257(benchmark::State& state, bool SelectAll) {
    auto frm = Window257(pPALVEN, SelectAll);
    for (auto _ : state) {
        CS.CP[100][100][0] = CS.CP[100][100][0] > 0 ? 0.0 : 0.5;
        frm->Ed.UpdateAll();
        Settle(*frm);
        QElapsedTimer clock;
        clock.start();
        Trigger(*frm, "AEditUndo");
        Settle(*frm);
        state.SetIterationTime(Seconds(clock));
    }
}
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
