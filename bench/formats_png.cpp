// The PNG writers of the OBJ export and of Texture > Save (the bytes the
// bitmap wrapper writes for a ".png" name) on 4096 x 4096 pictures (a smooth
// gradient, the grid texture, a texture-like picture with alpha), beside
// Pillow writing the same picture with its default settings into memory in
// the same run. Counters: ours_ms and pillow_ms (mean time of one encoding),
// ratio = ours / Pillow's time (below 1: faster), ours_bytes, pillow_bytes and
// size_ratio = ours / Pillow's size.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "bench_picture.h"
#include "png_writer.h"
#include "texture_bitmaps.h"
#include "uFileIO.h"

namespace {

using namespace quorin;
using namespace quorin::bench;

constexpr int Side = 4096;

// Reads the raw RGBA bytes of a picture and saves it as PNG into memory,
// printing the mean time and the size.
constexpr char PillowScript[] = R"(
import io, sys, time
from PIL import Image
raw, side, reps = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(raw, 'rb') as f:
    im = Image.frombytes('RGBA', (side, side), f.read())
def save():
    out = io.BytesIO()
    im.save(out, format='PNG')
    return out.getbuffer().nbytes
size = save()
t = time.perf_counter()
for _ in range(reps):
    save()
print((time.perf_counter() - t) * 1000 / reps, size)
)";

// Red across, green down, blue along the diagonal: every row differs from
// the one above by the same small steps.
QImage Gradient() {
    QImage img(Side, Side, QImage::Format_ARGB32);
    for (int y = 0; y < Side; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < Side; ++x)
            line[x] = 0xFF000000u | uint32_t(x * 255 / (Side - 1)) << 16 | uint32_t(y * 255 / (Side - 1)) << 8 |
                      uint32_t((x + y) * 255 / (2 * Side - 2));
    }
    return img;
}

QImage GridTexture() {
    EnsureGuiApplication();
    const auto cs = MovedSphere257();
    TxBaseBmpInit(cs->CPMaxI, cs->CPMaxJ);
    QImage img = TxBmp.convertToFormat(QImage::Format_ARGB32);
    TxBaseBmp = QImage();
    TxBmp = QImage();
    return img;
}

struct TPillow {
    double Ms = 0;
    double Bytes = 0;
    bool Ok = false;
};

TPillow TimePillow(const QImage& Picture) {
    TPillow p;
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("picture.rgba"));
    const QImage rgba = Picture.convertToFormat(QImage::Format_RGBA8888);
    QFile f(raw);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes()) != rgba.sizeInBytes())
        return p;
    f.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(PillowScript), raw,
                                                      QString::number(Side), QStringLiteral("3")});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) return p;
    const QList<QByteArray> parts = python.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 2) return p;
    p.Ms = parts[0].toDouble();
    p.Bytes = parts[1].toDouble();
    p.Ok = p.Ms > 0 && p.Bytes > 0;
    return p;
}

using TEncode = bool (*)(const QImage& Picture, QByteArray& Bytes);

bool ObjExportEncode(const QImage& Picture, QByteArray& Bytes) {
    return PNGEncodeFast(QStringLiteral("bench.png"), Picture, Bytes).Ok();
}

bool TextureSaveEncode(const QImage& Picture, QByteArray& Bytes) {
    Bytes.clear();
    return BitmapToBytes(QStringLiteral("bench.png"), Picture, true, Bytes).Ok();
}

void BM_PNGWriteVsPillow(benchmark::State& state, QImage (*Make)(), TEncode Encode) {
    const QImage picture = Make();
    const TPillow pillow = TimePillow(picture);
    QByteArray bytes;
    Clock::duration ours{};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!Encode(picture, bytes)) {
            state.SkipWithError("the encoding failed");
            return;
        }
        const auto took = Clock::now() - start;
        ours += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    const double ms = Ms(ours) / double(state.iterations());
    state.counters["ours_ms"] = ms;
    state.counters["ours_bytes"] = double(bytes.size());
    if (!pillow.Ok) {
        state.SetLabel("Pillow absent or failed");
        return;
    }
    state.counters["pillow_ms"] = pillow.Ms;
    state.counters["pillow_bytes"] = pillow.Bytes;
    state.counters["ratio"] = ms / pillow.Ms;
    state.counters["size_ratio"] = double(bytes.size()) / pillow.Bytes;
}
BENCHMARK_CAPTURE(BM_PNGWriteVsPillow, gradient, Gradient, ObjExportEncode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PNGWriteVsPillow, grid, GridTexture, ObjExportEncode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(
    BM_PNGWriteVsPillow, alpha, [] { return TexturePicture(Side, false); }, ObjExportEncode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PNGWriteVsPillow, texture_save_gradient, Gradient, TextureSaveEncode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PNGWriteVsPillow, texture_save_grid, GridTexture, TextureSaveEncode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(
    BM_PNGWriteVsPillow, texture_save_alpha, [] { return TexturePicture(Side, false); }, TextureSaveEncode)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
