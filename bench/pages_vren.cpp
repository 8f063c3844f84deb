// The bend pages on a 257 x 257 shape (a sphere for the bend page, a torus
// for the torus bend page) with both outline points of every section
// selected: one drag step, which rebuilds every section, for each section
// type; and the Section menu's rebuild of every section (SectionModAll).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "PageBench.h"
#include "uScDORMIS.h"
#include "uScVREN.h"
#include "uScVRENTorus.h"

namespace quorin {
namespace {

template <class TPage>
struct TBend : bench::TPageBench<TPage> {
    std::unique_ptr<TCS> start;

    explicit TBend(TScType Type) : bench::TPageBench<TPage>(Type) {
        auto& cs = this->cs;
        auto& page = this->page;
        for (int s = 0; s < page->PickSections(*cs); ++s)
            for (int k : page->CrSides) page->At(cs->SP, s, k) = 1;
        this->Picked();
        start = std::make_unique<TCS>(*cs);
    }
};

template <class TPage>
void DragStep(benchmark::State& state, TScType Type) {
    TBend<TPage> d(Type);
    VrenType = int(state.range(0));
    d.page->mx0 = 600;
    d.page->my0 = 450;
    d.page->RangeMode = RgInside;
    int n = 0;
    for (auto _ : state) {
        const float dx = float(1 + n++ % 20);
        d.page->MouseDrag(*d.cs, d.image, false, 600 + dx, 450 - dx);
        benchmark::DoNotOptimize(d.cs->CP[0][128]);
    }
    state.counters["selected"] = d.cs->Count;
    VrenType = 0;
}

template <class TPage>
void SectionAll(benchmark::State& state, TScType Type) {
    TBend<TPage> d(Type);
    VrenType = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < d.cs->CPMaxI; ++i) std::copy_n(&d.start->CP[i][0], d.cs->CPMaxJ, &d.cs->CP[i][0]);
        benchmark::DoNotOptimize(d.page->SectionModAll(*d.cs));
    }
    VrenType = 0;
}

void BendDragStep(benchmark::State& state) { DragStep<TScVREN>(state, SCTYPE_SPHERE); }
void TorusBendDragStep(benchmark::State& state) { DragStep<TScVRENTorus>(state, SCTYPE_TORUS); }
void BendSectionModAll(benchmark::State& state) { SectionAll<TScVREN>(state, SCTYPE_SPHERE); }
void TorusBendSectionModAll(benchmark::State& state) { SectionAll<TScVRENTorus>(state, SCTYPE_TORUS); }

BENCHMARK(BendDragStep)->DenseRange(0, 7)->ArgName("type")->Unit(benchmark::kMillisecond);
BENCHMARK(TorusBendDragStep)->DenseRange(0, 7)->ArgName("type")->Unit(benchmark::kMillisecond);
BENCHMARK(BendSectionModAll)->DenseRange(1, 7)->ArgName("type")->Unit(benchmark::kMillisecond);
BENCHMARK(TorusBendSectionModAll)->DenseRange(1, 7)->ArgName("type")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
