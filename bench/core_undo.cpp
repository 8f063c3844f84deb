// Time per UBufSet on the largest grid and the memory the ring holds after 255
// stored edits: drags that each move one column, and edits that move every
// point. Each benchmark runs exactly 255 edits, one per iteration, and reports
// the ring's own bytes (ring_MB) and the growth of resident memory (rss_MB).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <unordered_set>

#include "grid.h"
#include "point_flags.h"
#include "shape_size.h"
#include "undo_ring.h"

namespace {

using namespace quorin;

constexpr int kEdits = 255;

double ResidentMB() {
    long total = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &total, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// Bytes of every distinct chunk the ring holds plus its own record and tables.
double RingMB(const TUBuf& u) {
    std::unordered_set<const void*> seen;
    double bytes = sizeof(TUBuf);
    auto add = [&](const auto& chunk) {
        if (chunk && seen.insert(chunk.get()).second)
            bytes += chunk->capacity() * sizeof(typename std::decay_t<decltype(*chunk)>::value_type);
    };
    for (int k = 0; k < UBufSlots; ++k) {
        if (!u.b[k]) continue;
        const TUbufState& s = u.d[k];
        bytes += (s.CP.capacity() + s.DP.capacity() + s.GP.capacity()) * sizeof(s.CP[0]);
        for (const auto& c : s.CP) add(c);
        for (const auto& c : s.DP) add(c);
        for (const auto& c : s.GP) add(c);
        add(s.SP);
        add(s.RP);
    }
    return bytes / (1024.0 * 1024.0);
}

// Runs one edit per iteration on a 257 x 257 sphere as the main window does
// (edit, pre-edit copy, store) and times only the store.
template <typename EditFn>
void RunEdits(benchmark::State& state, EditFn edit) {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    CSBackup(*cs);
    malloc_trim(0);
    const double rss0 = ResidentMB();
    auto u = std::make_unique<TUBuf>();
    UBufInit(*u, *cs);
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit(*cs, k++);
        CSBackup(*cs);
        state.ResumeTiming();
        UBufSet(*u, *cs);
    }
    state.counters["ring_MB"] = RingMB(*u);
    state.counters["rss_MB"] = ResidentMB() - rss0;
}

// Nudges the inner rows of one column (never the seam or the poles).
void DragOneColumn(TCS& cs, int k) {
    const int c = 1 + k % 255;
    const double d = (k / 255) % 2 ? -1.0 / 1024 : 1.0 / 1024;
    for (int j = 1; j < cs.CPMaxJ - 1; ++j) cs.CP[c][j][0] += d;
}

void ChangeEveryPoint(TCS& cs, int k) {
    const double d = k % 2 ? -1.0 / 1024 : 1.0 / 1024;
    for (int i = 0; i < cs.CPMaxI; ++i)
        for (int j = 0; j < cs.CPMaxJ; ++j) cs.CP[i][j][2] += d;
}

void BM_UBufSet257_DragOneColumn(benchmark::State& state) { RunEdits(state, DragOneColumn); }
BENCHMARK(BM_UBufSet257_DragOneColumn)->Iterations(kEdits)->Unit(benchmark::kMillisecond);

void BM_UBufSet257_ChangeEveryPoint(benchmark::State& state) { RunEdits(state, ChangeEveryPoint); }
BENCHMARK(BM_UBufSet257_ChangeEveryPoint)->Iterations(kEdits)->Unit(benchmark::kMillisecond);

// A release that changed nothing: only the comparison runs.
void BM_UBufSet257_Unchanged(benchmark::State& state) {
    RunEdits(state, [](TCS&, int) {});
}
BENCHMARK(BM_UBufSet257_Unchanged)->Iterations(kEdits)->Unit(benchmark::kMillisecond);

}  // namespace
