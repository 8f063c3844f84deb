/*
 * Runs a simulation plug-in's three entries in order on the caller's shape, building and freeing
 * the host-owned arrays around them. SimulationRun checks the exports and the grid, then picks
 * RunParticles for types 51 and 53 or RunBalloon for type 52. Each of these calls Init, builds the
 * arrays from the shape as Init left it, steps through Steps and calls Done. A TAtExit frees the
 * arrays on every exit, and every exception is turned into the end record's Fault.
 */
#include "sim_run.h"

#include <memory>
#include <new>

#include "plugin_call.h"
#include "sim_records.h"

namespace quorin {

namespace {

template <class F>
F As(TPluginAnyProc Proc) {
    return reinterpret_cast<F>(Proc);
}

template <class F>
struct TAtExit {
    F Run;
    ~TAtExit() { Run(); }
};

template <class StepCall>
void Steps(TSimulationEnd& End, const TSimulationControl& Control, StepCall Step) {
    for (int32_t i = 0; i < End.StatusMax; ++i) {
        if (Control.StopRequested && Control.StopRequested()) break;
        Step();
        ++End.Steps;
        // The percentage uses i before the count is reached: with 4 steps it reports 0, 25, 50 and
        // 75.
        if (Control.Progress) Control.Progress(float(double(i) / End.StatusMax * 100.0));
    }
}

// Types 51 and 53: particles and the type's block.
template <class Prm>
void RunParticles(const TPluginExports& E, TPluginPathRef PathRef, TCS& CS, const TSimulationControl& Control,
                  TSimulationEnd& End) {
    const auto block = std::make_unique<Prm>();  // value-initialised: zero bytes
    TPDAr pd;
    // Declared after the arrays, so it runs before they are destroyed, including when a plug-in
    // entry throws.
    const TAtExit release{[&] { PDArFree(pd); }};
    As<TPluginInitProc>(E.Init)(PathRef, &CS, &pd, block.get());
    // Init receives a writable CS, so the grid is checked again here before building.
    if (!PDArCreate(CS, pd)) {
        End.Fault = SimulationGridFault(CS);
        return;
    }
    // Read after Init, which fills the block.
    End.StatusMax = block->Cloth_t0;
    Steps(End, Control, [&] { As<TPluginStepProc>(E.Step)(&CS, &pd, block.get()); });
    As<TPluginDoneProc>(E.Done)(&CS, &pd);
    End.Finished = true;
}

// Type 52: particles with the triangles around them, and the triangles.
void RunBalloon(const TPluginExports& E, TPluginPathRef PathRef, TCS& CS, const TSimulationControl& Control,
                TSimulationEnd& End) {
    const auto block = std::make_unique<TPrm52>();
    TPD2Ar pd;
    TPNAr pn;
    const TAtExit release{[&] {
        PD2ArFree(pd);
        PNArFree(pn);
    }};
    As<TPluginInitProc52>(E.Init)(PathRef, &CS, &pd, &pn, block.get());
    // Short-circuit order matters here: PDNIArCreate needs both the particles and the triangles
    // built.
    if (!PD2ArCreate(CS, pd) || !PNArCreate(CS, pn) || !PDNIArCreate(CS, pd, pn)) {
        End.Fault = SimulationGridFault(CS);
        return;
    }
    End.StatusMax = block->Cloth_t0;
    Steps(End, Control, [&] { As<TPluginStepProc52>(E.Step)(&CS, &pd, &pn, block.get()); });
    As<TPluginDoneProc52>(E.Done)(&CS, &pd);
    End.Finished = true;
}

}  // namespace

TSimulationEnd SimulationRun(int32_t Type, const TPluginExports& Exports, const char16_t* Path, TCS& CS,
                             const TSimulationControl& Control) {
    TSimulationEnd end;
    // This return leaves Fault empty and Finished false.
    if (!Exports.Init || !Exports.Step || !Exports.Done) return end;
    // Init gets the address of this local copy, which lives until SimulationRun returns.
    const char16_t* const path = Path;
    // Runs on a worker thread: nothing may escape it.
    try {
        if (end.Fault = SimulationGridFault(CS); !end.Fault.empty()) return end;
        switch (Type) {
            case 51:
                RunParticles<TPrm51>(Exports, &path, CS, Control, end);
                break;
            case 52:
                RunBalloon(Exports, &path, CS, Control, end);
                break;
            case 53:
                RunParticles<TPrm53>(Exports, &path, CS, Control, end);
                break;
            default:
                end.Fault = "its type " + std::to_string(Type) + " is no simulation";
                break;
        }
    } catch (const std::bad_alloc&) {
        end.Fault = "there was not enough memory for its particles";
    } catch (...) {
        // Thrown by the plug-in: the shape it wrote into is the run's copy.
        end.Fault = PluginExceptionText(std::current_exception());
    }
    return end;
}

}  // namespace quorin
