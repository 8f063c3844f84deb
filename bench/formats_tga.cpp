// TGA read and write of a 4096 x 4096 picture, beside the same work done by
// Pillow on the same files in the same run. Counters: ours_ms and pillow_ms
// (mean time of one operation) and ratio = ours / Pillow (below 1: faster).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench_picture.h"
#include "uFMXTGA.h"

namespace {

using namespace quorin;

constexpr int Side = 4096;

QImage BenchPicture() { return bench::TexturePicture(Side, true); }

// mean_ms runs the work once untimed and then times reps runs; each printed line is a key and a
// mean in milliseconds, and the keys are the names Measure looks up.
constexpr char PillowScript[] = R"(
import sys, time
from PIL import Image
src32, src24, out, reps = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
def mean_ms(work):
    work()
    t = time.perf_counter()
    for _ in range(reps):
        work()
    return (time.perf_counter() - t) * 1000 / reps
def read(path):
    with Image.open(path) as im:
        im.load()
im32 = Image.open(src32); im32.load()
im24 = Image.open(src24); im24.load()
print('read/32raw', mean_ms(lambda: read(src32)))
print('read/24rle', mean_ms(lambda: read(src24)))
print('write/32raw', mean_ms(lambda: im32.save(out, format='TGA')))
print('write/24rle', mean_ms(lambda: im24.save(out, format='TGA', compression='tga_rle')))
)";

struct TTgaBench {
    QTemporaryDir Dir;
    QImage Picture = BenchPicture();
    std::map<std::string, double> PillowMs;  // empty when Pillow is absent

    QString Path(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }

    TTgaBench() {
        // The two results are not checked; if a file is missing, the timed read of it fails and
        // the benchmark stops with an error.
        TGASaveToFile(Path("src32.tga"), Picture, QStringLiteral("PELMO PROJECT"), true);
        TGASaveToFile(Path("src24.tga"), Picture, QStringLiteral("PELMO PROJECT"), false);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QString::fromLatin1(PillowScript), Path("src32.tga"), Path("src24.tga"),
                      Path("pillow.tga"), QStringLiteral("5")});
        // After a ten-minute timeout or a non-zero exit PillowMs stays empty, and every benchmark
        // then shows "Pillow absent".
        if (!python.waitForFinished(600000) || python.exitCode() != 0) return;
        for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            // Lines that do not split into exactly two parts are skipped, such as the empty piece
            // after the output's last newline.
            if (parts.size() == 2) PillowMs[parts[0].toStdString()] = parts[1].toDouble();
        }
    }
};

std::unique_ptr<TTgaBench> Shared;

// Built on first use and shared by all four benchmarks, so the files are written and Pillow runs
// only once; Measure calls this before its timing loop.
TTgaBench& Bench() {
    if (!Shared) Shared = std::make_unique<TTgaBench>();
    return *Shared;
}

// Times each call of work with a steady clock and sums the times; a failing call stops the
// benchmark with an error.
template <class Work>
void Measure(benchmark::State& state, const std::string& Name, Work work) {
    using Clock = std::chrono::steady_clock;
    TTgaBench& b = Bench();
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!work(b)) {
            state.SkipWithError("the codec failed");
            return;
        }
        total += Clock::now() - start;
    }
    // Mean over the iterations, e.g. 5 runs taking 400 ms in all give 80 ms; with Pillow at 40 ms,
    // ratio is 2.
    const double ours = std::chrono::duration<double, std::milli>(total).count() / double(state.iterations());
    state.counters["ours_ms"] = ours;
    if (const auto it = b.PillowMs.find(Name); it != b.PillowMs.end()) {
        state.counters["pillow_ms"] = it->second;
        state.counters["ratio"] = ours / it->second;
    } else {
        state.SetLabel("Pillow absent");
    }
}

void BM_TGARead(benchmark::State& state, bool alpha) {
    // These names must match the keys the Pillow script prints, or the counter shows "Pillow
    // absent".
    Measure(state, alpha ? "read/32raw" : "read/24rle", [alpha](TTgaBench& b) {
        QImage img;
        QString author;
        return TGALoadFromFile(b.Path(alpha ? "src32.tga" : "src24.tga"), img, author).Ok();
    });
}
BENCHMARK_CAPTURE(BM_TGARead, 32raw, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TGARead, 24rle, false)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TGAWrite(benchmark::State& state, bool alpha) {
    Measure(state, alpha ? "write/32raw" : "write/24rle", [alpha](TTgaBench& b) {
        // Every iteration writes to the same ours.tga, replacing the last one.
        return TGASaveToFile(b.Path("ours.tga"), b.Picture, QStringLiteral("PELMO PROJECT"), alpha).Ok();
    });
}
BENCHMARK_CAPTURE(BM_TGAWrite, 32raw, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_TGAWrite, 24rle, false)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
