// The progress window of a plug-in run and the worker threads it waits for.
// The plug-in runs on one worker thread while this small modal window keeps
// every other command away and polls the worker every 500 ms; it closes only
// once the worker has ended.
#pragma once

#include <QDialog>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "plugin_loader.h"
#include "sim_run.h"
#include "uCSType.h"

class QProgressBar;
class QPushButton;
class QTimer;

namespace quorin {

// A worker of one run. The window's timer reads the running flag and the
// progress while the worker writes them, hence atomics.
class TPluginWorker : public QThread {
public:
    bool IsRunning() const noexcept { return FIsRunning.load(std::memory_order_acquire); }
    // 0 to 100.
    float GetProgress() const noexcept { return FStatus.load(std::memory_order_relaxed); }

protected:
    // Running from construction, before the thread starts.
    std::atomic<bool> FIsRunning{true};
    std::atomic<float> FStatus{0};
};

// Generators and the modifier type: one call of the plug-in's PluginExecQU7
// with the settings-file path and the shape. Without that export the worker
// ends at once and the shape stays as it was. An exception out of the call
// ends the run with *Fault saying so (PluginExceptionText).
class TWorkerThread1 final : public TPluginWorker {
public:
    // Path, PCS and Fault must stay valid until the worker has ended.
    TWorkerThread1(TPluginExecProc Exec, const char16_t* Path, TCS* PCS, std::string* Fault);

protected:
    void run() override;

private:
    TPluginExecProc FExec;
    const char16_t* PPath;
    TCS* PCS;
    std::string* FFault;
};

// Simulations (types 51 to 53): SimulationRun on the worker thread. The
// progress follows the steps; a termination request (the window's Cancel)
// ends the stepping before the next step, and the finishing call still runs.
class TSimulationWorker : public TPluginWorker {
public:
    // Path, PCS and End must stay valid until the worker has ended; End then
    // says how the run ended.
    TSimulationWorker(int32_t Type, const TPluginExports& Exports, const char16_t* Path, TCS* PCS, TSimulationEnd* End);

protected:
    void run() override;

private:
    int32_t FType;
    TPluginExports FExports;
    const char16_t* PPath;
    TCS* PCS;
    TSimulationEnd* FEnd;
};

// The worker of each simulation type.
template <int32_t Type>
class TSimulationWorkerOf final : public TSimulationWorker {
public:
    TSimulationWorkerOf(const TPluginExports& Exports, const char16_t* Path, TCS* PCS, TSimulationEnd* End)
        : TSimulationWorker(Type, Exports, Path, PCS, End) {}
};
using TWorkerThread51 = TSimulationWorkerOf<51>;
using TWorkerThread52 = TSimulationWorkerOf<52>;
using TWorkerThread53 = TSimulationWorkerOf<53>;

class TPlugInDlg : public QDialog {
    Q_OBJECT

public:
    explicit TPlugInDlg(QWidget* Parent = nullptr);
    // Waits for a worker that is still running: the plug-in must never
    // outlive the window that guards its shape.
    ~TPlugInDlg() override;

    // Starts Worker for a plug-in of type Type and shows the window modally
    // over the main window; returns once the worker has ended. Types below 50
    // show the busy indicator, types above 50 the progress bar and the
    // enabled Cancel button.
    void Execute(int32_t Type, std::unique_ptr<TPluginWorker> Worker);

    // Cancel: asks a simulation to stop before its next step; it still makes
    // its finishing call, so the window closes once that is done.
    void Button1Click();

    // Every 500 ms: the progress, or once the worker has ended, its end and the
    // window's close.
    void Timer1Timer();

    // Escape does nothing while the plug-in runs.
    void reject() override;

    QProgressBar* AniIndicator1;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QTimer* Timer1;
    std::unique_ptr<TPluginWorker> Worker;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    int32_t FType = 0;
};

}  // namespace quorin
