// The texture painter with the largest texture (4096 x 4096, a 257 x 257
// grid): a redraw of a 1200 x 900 pane at the smallest, the default and the
// largest zoom (goal at the largest: under 16 ms), and one pen drag step at
// the largest pen width the settings allow and at the widest pen of the width
// box (goal: under 1 ms); the first pen and eraser stroke after a texture
// was loaded, press to release (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

#include "grid.h"
#include "settings.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uCSType.h"
#include "uFileIO.h"
#include "uTxDraw.h"

namespace quorin {
namespace {

constexpr int TextureSize = 4096;

// Noise, so that the scaling has no flat runs to profit from.
QImage NoiseTexture() {
    QImage img(TextureSize, TextureSize, QImage::Format_ARGB32);
    std::mt19937 rng(11);
    for (int y = 0; y < TextureSize; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < TextureSize; ++x) line[x] = rng() | 0xFF000000u;
    }
    return img;
}

struct TPainter {
    std::unique_ptr<TCS> cs = std::make_unique<TCS>();
    TEditImage image;
    std::unique_ptr<TTxDraw> page = NewEditPage<TTxDraw>();

    explicit TPainter(double Zoom) {
        Settings = TSettings{};
        TxBaseBmp = NoiseTexture();
        TxBmp = TxBaseBmp.copy();
        image.Width = 1200;
        image.Height = 900;
        page->Edit_Zoom = Zoom;
        page->MainDisp(*cs, image);
    }
    ~TPainter() { TxBaseBmp = TxBmp = QImage(); }
};

void TextureRedraw(benchmark::State& state) {
    TPainter p(double(state.range(0)));
    // Off centre, so that the texture's edge is not in view either.
    p.page->Edit_X = 333;
    p.page->Edit_Y = -211;
    for (auto _ : state) {
        p.page->MainDisp(*p.cs, p.image);
        benchmark::DoNotOptimize(p.image.Bitmap.constBits());
    }
}
BENCHMARK(TextureRedraw)->Arg(int(ZoomMin))->Arg(int(ZoomDefault))->Arg(int(ZoomMax))->Unit(benchmark::kMillisecond);

void PenDragStep(benchmark::State& state) {
    TPainter p(ZoomDefault);
    Settings.PenWidth = float(state.range(0));
    p.page->MouseLDown(*p.cs, p.image, Qt::NoModifier, 600, 450);
    // Steps of a few pixels around a circle, as a hand moves the mouse.
    int k = 0;
    for (auto _ : state) {
        const double a = 0.05 * (k++ % 126);
        p.page->MouseMove(*p.cs, p.image, Qt::NoModifier, float(600 + 100 * std::cos(a)),
                          float(450 + 100 * std::sin(a)));
    }
    p.page->MouseLUp(*p.cs, p.image, Qt::NoModifier, 600, 450);
}
BENCHMARK(PenDragStep)->Arg(100)->Arg(30)->Unit(benchmark::kMicrosecond);

// The first stroke after a 4096 x 4096 picture was loaded as the texture of
// a 257 x 257 grid: the working texture starts out as the loaded picture.
// Argument 0: the pen, 1: the eraser.
void FirstStrokeAfterLoad(benchmark::State& state) {
    const bool erase = state.range(0) != 0;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("texture.bmp"));
    if (!NoiseTexture().save(file)) {
        state.SkipWithError("the texture could not be written");
        return;
    }
    TPainter p(ZoomDefault);
    CSInit(*p.cs, SCTYPE_SPHERE, 257, 257);
    Settings.PenWidth = 10;
    p.page->TxPenMode = erase ? txmErase : txmPen;
    for (auto _ : state) {
        if (!TxBaseBmpFromFile(file).Ok()) {
            state.SkipWithError("the texture could not be read");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        p.page->MouseLDown(*p.cs, p.image, Qt::NoModifier, 600, 450);
        for (int k = 1; k <= 4; ++k) p.page->MouseMove(*p.cs, p.image, Qt::NoModifier, float(600 + 5 * k), 450);
        p.page->MouseLUp(*p.cs, p.image, Qt::NoModifier, 620, 450);
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
}
BENCHMARK(FirstStrokeAfterLoad)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("erase")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
