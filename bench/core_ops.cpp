/*
 * Times operations on a 257 x 257 sphere with every point selected: CSFIR for types 0 to 3, and
 * one drag step of the range tool for a rotation handle and for a corner handle. SelectedSphere257
 * builds the shared starting shape by selecting all points, counting them and taking the pre-edit
 * copy with CSBackup; the drag steps read that copy from DP.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "grid.h"
#include "point_flags.h"
#include "range_box.h"
#include "shape_ops.h"
#include "shape_size.h"

namespace {

using namespace quorin;

std::unique_ptr<TCS> SelectedSphere257() {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 257, 257);
    // With true every point is selected; CSGetCount then runs on that selection before CSBackup
    // takes the copy.
    SRPInit(cs->SP, 257, 257, true);
    CSGetCount(*cs);
    CSBackup(*cs);
    return cs;
}

void BM_CSFIR257(benchmark::State& state) {
    auto cs = SelectedSphere257();
    // Types 0 to 3 each run as a case; CSFIR works on the result of the previous iteration, not on
    // a fresh shape.
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CSFIR(*cs, type);
        benchmark::DoNotOptimize(cs->CP[128][128]);
    }
    state.SetItemsProcessed(state.iterations() * 257 * 257);
}
BENCHMARK(BM_CSFIR257)->DenseRange(0, 3);

// One drag step of the range tool: build the transform of the grabbed handle,
// then map the view position (x, y) of every point from its pre-edit copy.
void RangeTransform257(benchmark::State& state, TFTrans build, TRTrans apply, const TDbl2D& d0, const TDbl2D& d1) {
    auto cs = SelectedSphere257();
    // The box spans -0.75 to 0.75 on both view axes; after RengeSet0, R0 is made equal to R1, so
    // the drag starts from an unmoved box.
    cs->R1.r00 = {-0.75, -0.75};
    cs->R1.r11 = {0.75, 0.75};
    RengeSet0(*cs, true);
    cs->R0 = cs->R1;
    for (auto _ : state) {
        TATrans a = build(*cs, d0, d1, true);
        // Only x and y of CP are rewritten and z keeps its value; because every point is mapped
        // from DP, each iteration does the same work.
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j) {
                const TDbl3D& s = cs->DP[i][j];
                TDbl2D d;
                apply(a, {s[0], s[1]}, d);
                cs->CP[i][j][0] = d[0];
                cs->CP[i][j][1] = d[1];
            }
        benchmark::DoNotOptimize(cs->CP[128][128]);
    }
    state.SetItemsProcessed(state.iterations() * 257 * 257);
}

void BM_RangeRotate257(benchmark::State& state) {
    // The handle moves from (0.5, 0) to (0.3, 0.4), both at distance 0.5 from the origin.
    RangeTransform257(state, FTransARot, RTransA, {0.5, 0.0}, {0.3, 0.4});
}
BENCHMARK(BM_RangeRotate257);

void BM_RangeCornerDrag257(benchmark::State& state) {
    // The grabbed point (0.75, 0.75) is the r11 corner set in RangeTransform257, dragged to (0.9,
    // 0.6).
    RangeTransform257(state, FTransBRB, RTransB, {0.75, 0.75}, {0.9, 0.6});
}
BENCHMARK(BM_RangeCornerDrag257);

}  // namespace
