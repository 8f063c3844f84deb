#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <random>

#include "uFMXIODialog.h"
#include "uGrid.h"
#include "uSculptMap.h"
#include "uSettings.h"

namespace quorin {
namespace {

// Replaces the maps of the previous iteration without asking anyone.
class TReplaceAll : public TNoWindowDialogs {
public:
    bool AskYesNo(const QString&) override { return true; }
};

// A 257 x 257 sphere with every point moved: 64 maps of 257 x 5 points.
std::unique_ptr<TCS> FullShape() {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-0.99, 0.99);
    for (int i = 0; i < 257; ++i)
        for (int j = 0; j < 257; ++j) cs->CP[i][j] = {coord(rng), coord(rng), coord(rng)};
    CSMarge(*cs, 0);
    return cs;
}

struct TSplitMapSetup {
    TSplitMapSetup() {
        Settings.DividedHorizontal = true;
        Settings.OutputTextNUVET = true;
        Settings.FileOverWrite = true;
        IODialogs = &replaceAll;
    }
    ~TSplitMapSetup() {
        Settings = saved;
        IODialogs = &NoWindowDialogs;
    }
    QString Name() const { return dir.filePath(QStringLiteral("shape.tga")); }

    const TSettings saved = Settings;
    TReplaceAll replaceAll;
    QTemporaryDir dir;
};

void BM_SculptMapWrite257(benchmark::State& state) {
    TSplitMapSetup setup;
    const auto cs = FullShape();
    for (auto _ : state) {
        QString name = setup.Name();
        if (!CPSaveToTGA(*cs, name).Ok()) {
            state.SkipWithError("could not write the maps");
            return;
        }
    }
    state.counters["maps"] = 64;
}
BENCHMARK(BM_SculptMapWrite257)->Unit(benchmark::kMillisecond);

void BM_SculptMapRead257(benchmark::State& state) {
    TSplitMapSetup setup;
    const auto src = FullShape();
    QString name = setup.Name();
    if (!CPSaveToTGA(*src, name).Ok()) {
        state.SkipWithError("could not write the maps");
        return;
    }
    auto cs = std::make_unique<TCS>();
    for (auto _ : state)
        for (int n = 1; n <= 64; ++n)
            if (!CSLoadFromBitmap(*cs, FileNameNum(name, n), -1)) {
                state.SkipWithError("a map did not read back");
                return;
            }
    state.counters["maps"] = 64;
}
BENCHMARK(BM_SculptMapRead257)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
