// One refresh of the objects dialog's status line with 20 objects of every
// kind, at each grid size and detail: the whole trial build into the scratch
// record and the status text (goal under 1 ms). The counter records_made
// counts the heap blocks of a shape record's size or more made during the
// timed refreshes (goal 0: the scratch record is made once and reused).
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <atomic>
#include <cstdlib>
#include <new>

#include "ShellApp.h"
#include "uObjectsDlg.h"

namespace {

std::atomic<long> LargeBlocks{0};

}  // namespace

// Counts the blocks large enough to hold a shape record.
void* operator new(std::size_t Size) {
    if (Size >= sizeof(quorin::TCS)) LargeBlocks.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(Size ? Size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }

namespace quorin {
namespace {

// Twenty objects: every shape, cut and uncut, solid and hollow, deformed.
TPrims TwentyObjects() {
    TPrims prims;
    for (int k = 0; k < ObjectsMax; ++k) {
        TPrim p = DefaultPrim;
        p.Shape = k % 5;
        if (k % 3 == 1) p.PathB = 0.125f, p.PathE = 0.8f;
        if (k % 4 == 2) p.Hollow = 0.4f;
        p.TwistE = 0.1f * float(k % 3);
        p.TaperX = 0.2f;
        p.ShearY = -0.1f;
        prims.push_back(p);
    }
    return prims;
}

void StatusRefresh(benchmark::State& state) {
    bench::Prepare();
    TObjectsDlg dlg;
    dlg.Prims = TwentyObjects();
    {
        const QSignalBlocker b2(dlg.ComboBox2), b3(dlg.ComboBox3);
        dlg.ComboBox2->setCurrentIndex(int(state.range(0)));
        dlg.ComboBox3->setCurrentIndex(int(state.range(1)));
    }
    dlg.StatusDisp();  // the first refresh makes the scratch record
    const long before = LargeBlocks.load();
    for (auto _ : state) {
        dlg.StatusDisp();
        benchmark::DoNotOptimize(dlg.ScratchCS->CP[0][0]);
    }
    state.counters["records_made"] = double(LargeBlocks.load() - before);
    state.SetLabel(dlg.Label16->text().toStdString());
}
BENCHMARK(StatusRefresh)
    ->ArgNames({"size", "detail"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin
