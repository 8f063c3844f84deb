// Resampling of a 4096 x 4096 picture to 2048 x 2048, beside Pillow's C
// resize of the same work in the same run (a 4-channel picture already in
// Pillow's premultiplied mode, so that only the resize is timed; Pillow uses
// one core). Each side reports its best of several runs. Counters: ours_ms,
// pillow_ms and ratio = ours / Pillow (below 1: faster); with more workers
// speedup = the best one-worker time / this one.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "uFMXProc.h"

namespace {

using namespace quorin;

constexpr int kSrcSize = 4096;
constexpr int kDstSize = 2048;

// Noise is the worst case for neither side and keeps every channel busy.
QImage BenchSource() {
    QImage image(kSrcSize, kSrcSize, QImage::Format_ARGB32);
    std::mt19937 rng(42);
    for (int y = 0; y < kSrcSize; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < kSrcSize; ++x) line[x] = rng() | 0xFF000000u;
    }
    return image;
}

constexpr char PillowScript[] = R"(
import os, sys, time
from PIL import Image
side, dst, reps = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
im = Image.frombytes('RGBA', (side, side), os.urandom(side * side * 4)).convert('RGBa')
for name in ('LANCZOS', 'BILINEAR'):
    best = float('inf')
    for _ in range(reps):
        t = time.perf_counter()
        im.resize((dst, dst), getattr(Image.Resampling, name))
        best = min(best, time.perf_counter() - t)
    print(name, best * 1000)
)";

struct TResampleBench {
    QImage Source = BenchSource();
    std::map<std::string, double> PillowMs;  // empty when Pillow is absent
    double OneWorkerMs = 0;

    TResampleBench() {
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(PillowScript), QString::number(kSrcSize),
                      QString::number(kDstSize), QStringLiteral("5")});
        if (!python.waitForFinished(600000) || python.exitCode() != 0) return;
        for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split(' ');
            if (parts.size() == 2) PillowMs[parts[0].toStdString()] = parts[1].toDouble();
        }
    }
};

std::unique_ptr<TResampleBench> Shared;

TResampleBench& Bench() {
    if (!Shared) Shared = std::make_unique<TResampleBench>();
    return *Shared;
}

template <class Work>
double BestMs(benchmark::State& state, Work work) {
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

void Report(benchmark::State& state, const std::string& Pillow, double Ours) {
    const TResampleBench& b = Bench();
    state.counters["ours_ms"] = Ours;
    if (const auto it = b.PillowMs.find(Pillow); it != b.PillowMs.end()) {
        state.counters["pillow_ms"] = it->second;
        state.counters["ratio"] = Ours / it->second;
    } else {
        state.SetLabel("Pillow absent or failed");
    }
}

// Argument: the number of workers; the first run (one worker) is the base of the speedup.
void BM_ResampleLanczos3_4096To2048(benchmark::State& state) {
    TResampleBench& b = Bench();
    const int workers = int(state.range(0));
    const double best = BestMs(state, [&] {
        // The destination as the program's resampling makes it.
        QImage dst = NewPicture(kDstSize, kDstSize, QImage::Format_ARGB32);
        _ResampleEx(b.Source, dst, FilterLanczos3, workers);
        benchmark::DoNotOptimize(dst.constBits());
    });
    Report(state, "LANCZOS", best);
    if (workers == 1) b.OneWorkerMs = best;
    if (workers != 1 && b.OneWorkerMs > 0) state.counters["speedup"] = b.OneWorkerMs / best;
}
BENCHMARK(BM_ResampleLanczos3_4096To2048)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The preview's method against Pillow's bilinear filter, which is the
// heavier work: it weighs every pixel of a window twice as wide.
void BM_ResampleFastLinear_4096To2048(benchmark::State& state) {
    TResampleBench& b = Bench();
    const double best = BestMs(state, [&] {
        QImage dst;
        FMXResampleTo(b.Source, dst, kDstSize, kDstSize, FilterFastLinear);
        benchmark::DoNotOptimize(dst.constBits());
    });
    Report(state, "BILINEAR", best);
}
BENCHMARK(BM_ResampleFastLinear_4096To2048)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
