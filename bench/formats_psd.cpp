// PSD decode of a 4096 x 4096 picture beside a plain memory copy of the same
// pixels in the same run: run-length rows as our writer packs them (RGB), and
// raw rows with an alpha channel as other writers store them. Counters (best
// of the iterations): ours_ms; memcpy_ms, one memcpy of the decoded pixels
// into a picture that already exists; copy_ms, QImage::copy, which also makes
// the new picture as the decoder must (on some virtual machines the first
// touch of fresh memory costs far more than the copy); ratio = ours / memcpy.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "bench_picture.h"
#include "uFMXPSD.h"

namespace {

using namespace quorin;

constexpr int Side = 4096;

QImage BenchPicture() { return bench::TexturePicture(Side, false); }

void Put16(QByteArray& b, uint32_t v) { b.append(char(v >> 8)).append(char(v)); }
void Put32(QByteArray& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v);
}

// An RGBA file with raw rows: channel planes red, green, blue, alpha.
QByteArray RawRGBA(const QImage& Img) {
    QByteArray b("8BPS");
    Put16(b, 1);
    b.append(6, '\0');
    Put16(b, 4);
    Put32(b, uint32_t(Img.height()));
    Put32(b, uint32_t(Img.width()));
    Put16(b, 8);
    Put16(b, 3);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put16(b, 0);
    for (const int shift : {16, 8, 0, 24})
        for (int y = 0; y < Img.height(); ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(Img.constScanLine(y));
            for (int x = 0; x < Img.width(); ++x) b.append(char(line[x] >> shift));
        }
    return b;
}

struct TPsdBench {
    QTemporaryDir Dir;
    QString Packed = Dir.filePath(QStringLiteral("packed.psd"));
    QString Raw = Dir.filePath(QStringLiteral("raw.psd"));
    bool Ok = false;

    TPsdBench() {
        const QImage picture = BenchPicture();
        QFile raw(Raw);
        Ok = PSDSaveToFile(Packed, picture).Ok() && raw.open(QIODevice::WriteOnly) && raw.write(RawRGBA(picture)) > 0;
    }
};

std::unique_ptr<TPsdBench> Shared;

void BM_PSDDecode(benchmark::State& state, bool Packed) {
    if (!Shared) Shared = std::make_unique<TPsdBench>();
    if (!Shared->Ok) {
        state.SkipWithError("the bench files could not be written");
        return;
    }
    double ours = std::numeric_limits<double>::max(), copy = ours, memcpyMs = ours;
    QImage target(Side, Side, QImage::Format_ARGB32);
    target.fill(0);
    for (auto _ : state) {
        // Freed after the timings, which then take no earlier picture's release.
        QImage img;
        QElapsedTimer timer;
        timer.start();
        if (!PSDLoadFrmoFile(Packed ? Shared->Packed : Shared->Raw, img).Ok()) {
            state.SkipWithError("the decode failed");
            return;
        }
        ours = std::min(ours, double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const QImage copied = img.copy();
        benchmark::DoNotOptimize(copied.constBits());
        copy = std::min(copy, double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        std::memcpy(target.bits(), img.constBits(), size_t(img.sizeInBytes()));
        benchmark::DoNotOptimize(target.constBits());
        memcpyMs = std::min(memcpyMs, double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["ours_ms"] = ours;
    state.counters["memcpy_ms"] = memcpyMs;
    state.counters["copy_ms"] = copy;
    state.counters["ratio"] = ours / memcpyMs;
}
BENCHMARK_CAPTURE(BM_PSDDecode, RGBRunLength, true)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PSDDecode, RGBARaw, false)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
