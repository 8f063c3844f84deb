/*
 * Runs one plug-in call on a worker thread and shows a small modal window until that thread has
 * ended. Each worker does its work in run and clears its atomic running flag as its last step.
 * Execute hands the worker to the window, starts the thread and the 500 ms timer, then enters
 * exec. Timer1Timer shows progress while the flag is set; once it drops, it joins the thread,
 * frees the worker and accepts the window. While a worker is held, Escape and the close box are
 * refused, and both Execute and the destructor join the thread before the worker is freed.
 */
#include "uPlugInDlg.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "dialog_helpers.h"
#include "plugin_call.h"

namespace quorin {

TWorkerThread1::TWorkerThread1(TPluginExecProc Exec, const char16_t* Path, TCS* PCS, std::string* Fault)
    : FExec(Exec), PPath(Path), PCS(PCS), FFault(Fault) {}

void TWorkerThread1::run() {
    // Nothing may leave a thread's run: Qt would end the program.
    try {
        if (FExec) FExec(&PPath, PCS);
    } catch (...) {
        *FFault = PluginExceptionText(std::current_exception());
    }
    // The release store pairs with the acquire load in IsRunning, so once the timer sees false,
    // the fault text written above is visible to it.
    FIsRunning.store(false, std::memory_order_release);
}

TSimulationWorker::TSimulationWorker(int32_t Type, const TPluginExports& Exports, const char16_t* Path, TCS* PCS,
                                     TSimulationEnd* End)
    : FType(Type), FExports(Exports), PPath(Path), PCS(PCS), FEnd(End) {}

void TSimulationWorker::run() {
    // The first callback reports the interruption that Cancel requests. The second publishes the
    // percentage, which the timer reads with a relaxed load.
    const TSimulationControl control{[this] { return isInterruptionRequested(); },
                                     [this](float Percent) { FStatus.store(Percent, std::memory_order_relaxed); }};
    *FEnd = SimulationRun(FType, FExports, PPath, *PCS, control);
    // This comes after *FEnd is written, so the release store makes the end visible to whoever
    // sees the flag drop.
    FIsRunning.store(false, std::memory_order_release);
}

TPlugInDlg::TPlugInDlg(QWidget* Parent) : QDialog(Parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("PlugInDlg");
    setFixedSize(150, 150);

    // A bar without a range is Qt's busy indicator.
    AniIndicator1 = new QProgressBar(this);
    AniIndicator1->setGeometry(50, 50, 50, 50);
    AniIndicator1->setRange(0, 0);
    AniIndicator1->setTextVisible(false);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(10, 41, 129, 20);
    ProgressBar1->setRange(0, 100);

    // Enabled only for the runs that can stop early: simulations.
    Button1 = new QPushButton("Cancel", this);
    Button1->setGeometry(35, 95, 80, 19);
    Button1->setEnabled(false);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TPlugInDlg::Button1Click);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TPlugInDlg::Timer1Timer);
}

TPlugInDlg::~TPlugInDlg() {
    if (Worker) Worker->wait();
}

void TPlugInDlg::Execute(int32_t Type, std::unique_ptr<TPluginWorker> W) {
    FType = Type;
    CentreOnMain(*this);
    // Type 50 itself falls in neither branch, so it shows neither the button and bar nor the busy
    // indicator.
    Button1->setVisible(Type > 50);
    Button1->setEnabled(Type > 50);
    ProgressBar1->setVisible(Type > 50);
    ProgressBar1->setValue(0);
    AniIndicator1->setVisible(Type < 50);
    Worker = std::move(W);
    Worker->start();
    Timer1->start();
    // This blocks in the window's own event loop; the timer keeps firing inside it, and
    // Timer1Timer's accept ends it.
    exec();
    Timer1->stop();
    // The loop may also end when the application quits; the run still ends first.
    if (Worker) {
        Worker->wait();
        Worker.reset();
    }
}

void TPlugInDlg::Timer1Timer() {
    if (!Worker) return;
    if (Worker->IsRunning()) {
        if (FType > 50) ProgressBar1->setValue(int(Worker->GetProgress()));
        return;
    }
    // The flag drops before run has fully returned, so wait joins the thread before the worker is
    // destroyed.
    Worker->wait();
    Worker.reset();
    Timer1->stop();
    accept();
}

void TPlugInDlg::Button1Click() {
    // Only simulations poll the interruption request. The button disables itself so that a second
    // click changes nothing.
    if (Worker && FType > 50) Worker->requestInterruption();
    Button1->setEnabled(false);
}

void TPlugInDlg::reject() {
    // While a worker is held, Escape is swallowed. After Timer1Timer has reset the worker,
    // rejecting works as usual.
    if (!Worker) QDialog::reject();
}

void TPlugInDlg::closeEvent(QCloseEvent* Event) {
    if (Worker)
        Event->ignore();
    else
        QDialog::closeEvent(Event);
}

}  // namespace quorin
