// One run of a simulation plug-in (types 51 to 53) over its three exports:
// the first call fills the parameter block from the settings file, the host
// then builds the particles (and for type 52 the triangles) from the shape,
// calls the step entry as often as the block's Cloth_t0 asks and last the
// finishing call, in which the plug-in writes its result into the shape. The
// host allocates and releases every array and the block; the plug-in changes
// contents only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "plugin_loader.h"

namespace quorin {

struct TSimulationControl {
    // Asked before each step: true ends the stepping. The finishing call still
    // runs, so the result so far reaches the shape.
    std::function<bool()> StopRequested;
    // After step i (from 0) of n: i / n * 100, so the last step reports
    // 100 (n - 1) / n.
    std::function<void(float Percent)> Progress;
};

struct TSimulationEnd {
    int32_t StatusMax = 0;  // the steps the plug-in asked for
    int32_t Steps = 0;      // the steps made
    bool Finished = false;  // the finishing call was made
    // Why the run stopped before its finishing call (a grid the builders
    // refuse, memory, an exception out of the plug-in); empty otherwise.
    std::string Fault;
};

// Runs the simulation plug-in of type Type (51, 52 or 53) through Exports on
// CS with the settings file Path. A plug-in that lacks any of the three
// entries is not called at all (its result would be a half run), and neither
// is one whose grid the builders refuse. Zero or a negative number of steps
// makes no step call; the finishing call still runs. The parameter block is
// zeroed before the first call (the type-53 block, 4 MB, on the heap), its
// text slot Sheet_F 0. An exception out of any entry ends the run there with
// its Fault; CS then holds whatever the plug-in had written.
TSimulationEnd SimulationRun(int32_t Type, const TPluginExports& Exports, const char16_t* Path, TCS& CS,
                             const TSimulationControl& Control = {});

}  // namespace quorin
