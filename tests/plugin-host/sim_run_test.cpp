// The simulation loop driven by fake exports, without a window: the order
// and arguments of the calls, the progress, the number of steps the plug-in
// asks for, missing entries, stopping early and refused grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestShape.h"
#include "grid.h"
#include "shape_size.h"
#include "sim_records.h"
#include "sim_run.h"

namespace quorin {
namespace {

// What the fakes were called with, in order.
struct TCall {
    std::string What;
    int32_t Particles = 0;
    int32_t Triangles = 0;
    const void* Block = nullptr;
    int32_t AroundParticle = 0;  // triangles around the middle particle (type 52)

    bool operator==(const TCall&) const = default;
};

std::vector<TCall> Log;
int32_t StepsAsked = 4;
bool BlockWasZero = false;
std::u16string SeenPathUtf16;

int StepsLogged() {
    return int(std::count_if(Log.begin(), Log.end(), [](const TCall& c) { return c.What == "step"; }));
}

bool AllZero(const void* P, std::size_t Size) {
    const auto* b = static_cast<const unsigned char*>(P);
    return std::all_of(b, b + Size, [](unsigned char c) { return c == 0; });
}

template <class Prm>
void Init(TPluginPathRef PathRef, TCS*, TPDAr* Particles, void* Block) noexcept {
    SeenPathUtf16 = *PathRef;
    BlockWasZero = AllZero(Block, sizeof(Prm));
    Log.push_back({"init", Particles->Length(), 0, Block});
    static_cast<Prm*>(Block)->Cloth_t0 = StepsAsked;
}
void Step(TCS*, TPDAr* Particles, void* Block) noexcept { Log.push_back({"step", Particles->Length(), 0, Block}); }
void Done(TCS* CS, TPDAr* Particles) noexcept {
    Log.push_back({"done", Particles->Length()});
    // The result: the first particle, moved by the steps made.
    CS->CP[0][0][2] = (*Particles)[0].KP0[2] + 0.25;
}

void Init52(TPluginPathRef PathRef, TCS*, TPD2Ar* Particles, TPNAr* Triangles, TPrm52* Block) noexcept {
    SeenPathUtf16 = *PathRef;
    BlockWasZero = AllZero(Block, sizeof(TPrm52));
    Log.push_back({"init", Particles->Length(), Triangles->Length(), Block});
    Block->Cloth_t0 = StepsAsked;
}
void Step52(TCS*, TPD2Ar* Particles, TPNAr* Triangles, TPrm52* Block) noexcept {
    Log.push_back({"step", Particles->Length(), Triangles->Length(), Block, (*Particles)[12].NIAr.Length()});
}
void Done52(TCS*, TPD2Ar* Particles) noexcept { Log.push_back({"done", Particles->Length()}); }

TPluginExports Exports51() {
    return {nullptr, PluginAnyProc(&Init<TPrm51>), PluginAnyProc(&Step), PluginAnyProc(&Done)};
}
TPluginExports Exports52() { return {nullptr, PluginAnyProc(&Init52), PluginAnyProc(&Step52), PluginAnyProc(&Done52)}; }
TPluginExports Exports53() {
    return {nullptr, PluginAnyProc(&Init<TPrm53>), PluginAnyProc(&Step), PluginAnyProc(&Done)};
}

class SimRunTest : public ::testing::Test {
protected:
    SimRunTest() {
        Log.clear();
        StepsAsked = 4;
        BlockWasZero = false;
        SeenPathUtf16.clear();
        CSInit(*cs, SCTYPE_PLANE, 5, 5);
    }

    TSimulationEnd Run(int32_t Type, const TPluginExports& E, std::function<bool()> Stop = {}) {
        return SimulationRun(Type, E, path.c_str(), *cs, {std::move(Stop), [this](float p) { progress.push_back(p); }});
    }

    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    std::u16string path = u"/settings/\u00E9t\u00E9.ini";
    std::vector<float> progress;
};

TEST_F(SimRunTest, ClothCallsInitStepsAndDoneOnBuiltParticles) {
    const double z = cs->CP[0][0][2];
    const TSimulationEnd end = Run(51, Exports51());
    ASSERT_EQ(Log.size(), 6u);
    const void* block = Log[0].Block;
    // The first call sees empty arrays and a zeroed block; the steps get the
    // particles built after it and the block it filled.
    EXPECT_EQ(Log[0], (TCall{"init", 0, 0, block}));
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(Log[s], (TCall{"step", 25, 0, block})) << s;
    EXPECT_EQ(Log[5], (TCall{"done", 25}));
    EXPECT_TRUE(BlockWasZero);
    EXPECT_EQ(SeenPathUtf16, path);
    EXPECT_EQ(progress, (std::vector<float>{0, 25, 50, 75}));
    EXPECT_EQ(end.StatusMax, 4);
    EXPECT_EQ(end.Steps, 4);
    EXPECT_TRUE(end.Finished);
    EXPECT_TRUE(end.Fault.empty());
    EXPECT_EQ(cs->CP[0][0][2], z + 0.25);  // the finishing call wrote into the shape
}

TEST_F(SimRunTest, BalloonGetsTrianglesAndTheTrianglesAroundEachParticle) {
    StepsAsked = 2;
    const TSimulationEnd end = Run(52, Exports52());
    ASSERT_EQ(Log.size(), 4u);
    const void* block = Log[0].Block;
    EXPECT_EQ(Log[0], (TCall{"init", 0, 0, block}));
    EXPECT_EQ(Log[1], (TCall{"step", 25, 64, block, 8}));
    EXPECT_EQ(Log[2], (TCall{"step", 25, 64, block, 8}));
    EXPECT_EQ(Log[3], (TCall{"done", 25}));
    EXPECT_TRUE(BlockWasZero);
    EXPECT_EQ(progress, (std::vector<float>{0, 50}));
    EXPECT_TRUE(end.Finished);
}

// The 4 MB block arrives zeroed, its text slot 0, and the same block goes to every step.
TEST_F(SimRunTest, HeightClothBlockIsZeroedOnTheHeap) {
    StepsAsked = 3;
    const TSimulationEnd end = Run(53, Exports53());
    ASSERT_EQ(Log.size(), 5u);
    EXPECT_TRUE(BlockWasZero);
    for (const TCall& c : Log) EXPECT_TRUE(c.What != "step" || c.Block == Log[0].Block);
    EXPECT_EQ(end.Steps, 3);
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress[1], 100.0f / 3);  // floating point, not whole percents
    EXPECT_FLOAT_EQ(progress[2], 200.0f / 3);
}

TEST_F(SimRunTest, ZeroOrNegativeStepsStillFinish) {
    for (int32_t steps : {0, -1, -2000}) {
        SCOPED_TRACE(steps);
        Log.clear();
        progress.clear();
        StepsAsked = steps;
        const TSimulationEnd end = Run(51, Exports51());
        ASSERT_EQ(Log.size(), 2u);
        EXPECT_EQ(Log[0].What, "init");
        EXPECT_EQ(Log[1].What, "done");
        EXPECT_TRUE(progress.empty());
        EXPECT_EQ(end.StatusMax, steps);
        EXPECT_EQ(end.Steps, 0);
        EXPECT_TRUE(end.Finished);
    }
}

// A plug-in without all three entries is never called: a half run is no result.
TEST_F(SimRunTest, MissingEntriesCallNothing) {
    const auto before = std::make_unique<TCS>(*cs);
    for (int missing = 0; missing < 3; ++missing) {
        for (auto [type, exports] : {std::pair{51, Exports51()}, {52, Exports52()}, {53, Exports53()}}) {
            (missing == 0 ? exports.Init : missing == 1 ? exports.Step : exports.Done) = nullptr;
            const TSimulationEnd end = Run(type, exports);
            EXPECT_TRUE(Log.empty()) << type << " " << missing;
            EXPECT_FALSE(end.Finished);
            EXPECT_TRUE(end.Fault.empty());
        }
    }
    EXPECT_EQ(std::memcmp(static_cast<const void*>(cs.get()), before.get(), sizeof(TCS)), 0);
}

// A stop request ends the stepping before the next step; the finishing call
// still runs, so the result so far reaches the shape.
TEST_F(SimRunTest, StopRequestEndsTheStepsButNotTheRun) {
    StepsAsked = 100;
    const TSimulationEnd end = Run(51, Exports51(), [] { return StepsLogged() == 3; });
    EXPECT_EQ(StepsLogged(), 3);
    EXPECT_EQ(Log.back().What, "done");
    EXPECT_EQ(end.StatusMax, 100);
    EXPECT_EQ(end.Steps, 3);
    EXPECT_TRUE(end.Finished);
    EXPECT_EQ(progress, (std::vector<float>{0, 1, 2}));
    // Asked before the first step too.
    Log.clear();
    EXPECT_EQ(Run(52, Exports52(), [] { return true; }).Steps, 0);
    EXPECT_EQ(Log.size(), 2u);
}

TEST_F(SimRunTest, RefusedGridCallsNothing) {
    CSInit(*cs, SCTYPE_SPHERE, 33, 3);
    const TSimulationEnd end = Run(51, Exports51());
    EXPECT_TRUE(Log.empty());
    EXPECT_FALSE(end.Finished);
    EXPECT_NE(end.Fault.find("this sphere has 33 x 3 points"), std::string::npos) << end.Fault;
}

}  // namespace
}  // namespace quorin
