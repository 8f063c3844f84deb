#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <limits>
#include <random>

#include "uFMXProc.h"

namespace {

using namespace quorin;

constexpr int kSrcSize = 4096;
constexpr int kDstSize = 2048;
constexpr const char* kConvert = "/usr/bin/convert-im6.q16";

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

// Wall time of one run of the tool in milliseconds, or a negative value when it fails.
double RunMs(const QStringList& args) {
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(kConvert, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return -1.0;
    return double(timer.nsecsElapsed()) / 1e6;
}

// ImageMagick's single-threaded Lanczos resize of the same pixels: the best of
// three runs, less the best of three runs that only open the picture. The
// picture is handed over in ImageMagick's own memory-mapped format, so
// opening it costs next to nothing either way.
double ImageMagickResizeMs(const QImage& src) {
    if (!QFile::exists(kConvert)) return -1.0;
    QTemporaryDir dir;
    QFile raw(dir.filePath("src.bgra"));
    if (!dir.isValid() || !raw.open(QIODevice::WriteOnly)) return -1.0;
    for (int y = 0; y < src.height(); ++y)
        raw.write(reinterpret_cast<const char*>(src.constScanLine(y)), qint64(src.width()) * 4);
    raw.close();
    const QString size = QString("%1x%2").arg(src.width()).arg(src.height());
    const QString mpc = dir.filePath("src.mpc");
    if (RunMs({"-size", size, "-depth", "8", "bgra:" + raw.fileName(), mpc}) < 0) return -1.0;

    const QStringList common = {"-limit", "thread", "1", mpc};
    const QString target = QString("%1x%1!").arg(kDstSize);
    double open = std::numeric_limits<double>::max(), resize = open;
    for (int run = 0; run < 3; ++run) {
        const double o = RunMs(common + QStringList{"null:"});
        const double r = RunMs(common + QStringList{"-filter", "Lanczos", "-resize", target, "null:"});
        if (o < 0 || r < 0) return -1.0;
        open = std::min(open, o);
        resize = std::min(resize, r);
    }
    return resize - open;
}

// Argument: the number of workers of the horizontal pass; the program uses one.
void BM_ResampleLanczos3_4096To2048(benchmark::State& state) {
    const QImage src = BenchSource();
    const int workers = int(state.range(0));
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QImage dst;
        if (workers == 1) {
            FMXResampleTo(src, dst, kDstSize, kDstSize, FilterLanczos3);
        } else {
            dst = QImage(kDstSize, kDstSize, QImage::Format_ARGB32);
            _ResampleEx(src, dst, FilterLanczos3, workers);
        }
        benchmark::DoNotOptimize(dst.constBits());
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["ours_ms"] = best;
    if (workers != 1) return;
    const double im = ImageMagickResizeMs(src);
    if (im <= 0) {
        state.SetLabel("ImageMagick (convert-im6.q16) not available");
        return;
    }
    state.counters["imagemagick_1thread_ms"] = im;
    state.counters["ratio_to_imagemagick"] = best / im;
}
BENCHMARK(BM_ResampleLanczos3_4096To2048)->Arg(1)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
