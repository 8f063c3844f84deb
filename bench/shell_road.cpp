// A drag in the free-form page on a 257 x 257 sphere through the real edit
// road: a press on a point, 100 mouse moves each followed by its idle pass
// (redraw of the pane and its showing), the release. Reports the median wall
// time per move, cpu_ms the median processor time of the whole process per
// move (goal under 16 ms under a virtual X server with software rendering:
// xvfb-run with QT_QPA_PLATFORM=xcb and LIBGL_ALWAYS_SOFTWARE=1), and the
// release with its undo state and mesh rebuild. Release257 times the release
// alone: the undo state, the mesh, the preview texture and the preview's
// frame, wall and processor time (goal: under 30 ms each).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "ShellApp.h"
#include "edit_pane.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "uMainFrm.h"
#include "uScPALVEN.h"

namespace quorin {
namespace {

void Settle(TMainFrm& Frm) {
    do QApplication::processEvents();
    while (Frm.Ed.IdleWorkPending() || Frm.IdleTimer.isActive());
}

void Mouse(QWidget* W, QEvent::Type Type, QPointF At) {
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, At, W->mapToGlobal(At), button, held, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
}

double Seconds(const QElapsedTimer& Clock) { return double(Clock.nsecsElapsed()) * 1e-9; }

// Processor time of the whole process (every thread: the software renderer's too).
double ProcessSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> V) {
    std::nth_element(V.begin(), V.begin() + ptrdiff_t(V.size() / 2), V.end());
    return V[V.size() / 2];
}

// The window shown on a 257 x 257 sphere's free-form page, simplified
// display or not. Chosen after the settings file was read: an earlier case
// saved its own choice there.
void ShowSphere257(TMainFrm& Frm, bool Simplified) {
    Settings.SimplifiedDisplay = Simplified;
    Frm.Ed.DispSet();
    Frm.resize(1400, 1000);
    Frm.show();
    Settle(Frm);
    Frm.Ed.StInit(SCTYPE_SPHERE, 257, 257);
    UBufInit(Frm.Ed.UBuf, CS);
    Frm.Ed.TabControl1Change();
}

void Drag257(benchmark::State& state, bool Simplified) {
    bench::Prepare();
    TMainFrm frm(QStringList{"QUORIN7"});
    ShowSphere257(frm, Simplified);
    Settle(frm);
    // A point on the equator facing the front view.
    const QPointF from = ScPALVEN->D3ToF2(CS.CP[192][128]);
    std::vector<double> moves, cpu, cpuMedians;
    double release = 0;
    int picked = 0;
    for (auto _ : state) {
        moves.clear();
        cpu.clear();
        QElapsedTimer clock;
        clock.start();
        Mouse(frm.Middle.Image1, QEvent::MouseButtonPress, from);
        Settle(frm);
        picked = CS.Count;
        for (int k = 1; k <= 100; ++k) {
            clock.restart();
            const double cpu0 = ProcessSeconds();
            Mouse(frm.Middle.Image1, QEvent::MouseMove, from + QPointF(k % 20, -(k % 20)));
            Settle(frm);
            moves.push_back(Seconds(clock));
            cpu.push_back(ProcessSeconds() - cpu0);
        }
        clock.restart();
        Mouse(frm.Middle.Image1, QEvent::MouseButtonRelease, from);
        Settle(frm);
        release = Seconds(clock);
        state.SetIterationTime(Median(moves));
        cpuMedians.push_back(Median(cpu));
        UBufUndo(frm.Ed.UBuf, CS);
    }
    state.counters["cpu_ms"] = Median(cpuMedians) * 1e3;
    state.counters["release_ms"] = release * 1e3;
    state.counters["picked"] = picked;
}
BENCHMARK_CAPTURE(Drag257, Full, false)->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Drag257, Simplified, true)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Short drags, each released: the time from the release until the idle work
// is done and the preview has shown it. Point: one point dragged back and
// forth. Band: a rubber band from an empty corner of the pane over part of
// the sphere, which selects the points in it.
void Release257(benchmark::State& state, bool Band) {
    bench::Prepare();
    TMainFrm frm(QStringList{"QUORIN7"});
    ShowSphere257(frm, false);
    bench::UntilDrawn(frm);
    const QPointF home = ScPALVEN->D3ToF2(CS.CP[192][128]);
    std::vector<double> wall, cpu;
    int k = 0, picked = 0;
    for (auto _ : state) {
        // The point is taken where the last drag left it and goes back and
        // forth, so that every release stores a new shape.
        QPointF from = ScPALVEN->D3ToF2(CS.CP[192][128]);
        QPointF to = home + QPointF(0, ++k % 2 == 0 ? 0 : -12);
        if (Band) {
            from = QPointF(4, 4);
            to = home;
        }
        Mouse(frm.Middle.Image1, QEvent::MouseButtonPress, from);
        Settle(frm);
        if (!Band) picked = CS.Count;
        for (int m = 1; m <= 4; ++m) {
            Mouse(frm.Middle.Image1, QEvent::MouseMove, from + (to - from) * (m / 4.0));
            Settle(frm);
        }
        QElapsedTimer clock;
        clock.start();
        const double cpu0 = ProcessSeconds();
        Mouse(frm.Middle.Image1, QEvent::MouseButtonRelease, to);
        bench::UntilDrawn(frm);
        cpu.push_back(ProcessSeconds() - cpu0);
        wall.push_back(Seconds(clock));
        state.SetIterationTime(wall.back());
    }
    state.counters["wall_median_ms"] = Median(wall) * 1e3;
    state.counters["cpu_ms"] = Median(cpu) * 1e3;
    state.counters["cpu_max_ms"] = *std::max_element(cpu.begin(), cpu.end()) * 1e3;
    state.counters["picked"] = Band ? CS.Count : picked;
}
BENCHMARK_CAPTURE(Release257, Point, false)
    ->Iterations(20)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Release257, Band, true)
    ->Iterations(20)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
