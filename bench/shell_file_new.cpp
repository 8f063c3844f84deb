// File > New to a 257 x 257 sphere (its 4096 x 4096 texture) in the real
// window until the window is idle and the preview has drawn it, the first
// time in a fresh process (from the start-up sphere) and a second time
// right after (goal 400 ms each, wall and processor time). Each round runs
// in a process of its own, so that the first New finds nothing made by an
// earlier one. Counters: cpu_ms the processor time of the whole process (every
// thread: the software renderer's too), second_ms and second_cpu_ms the
// second New, peak_mb the largest resident size after the first New,
// second_peak_mb after the second (goal 300 MB and no growth). Run under
// xvfb-run with QT_QPA_PLATFORM=xcb and LIBGL_ALWAYS_SOFTWARE=1 for the
// OpenGL times.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ShellApp.h"
#include "grid.h"
#include "uMainFrm.h"

namespace quorin {
namespace {

// The child round writes its figures to the descriptor named by this variable.
constexpr const char* ChildVariable = "QUORIN_BENCH_FILE_NEW_FD";

double ProcessSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double PeakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// First wall, first processor, first peak, second wall, second processor, second peak.
using TFigures = std::array<double, 6>;

void FileNewRound(benchmark::State& state) {
    const int fd = std::atoi(std::getenv(ChildVariable));
    TFigures f{};
    for (auto _ : state) {
        bench::Prepare();
        TMainFrm frm(QStringList{"QUORIN7"});
        frm.resize(1400, 1000);
        frm.show();
        bench::UntilDrawn(frm);
        for (int k = 0; k < 2; ++k) {
            QElapsedTimer clock;
            clock.start();
            const double cpu0 = ProcessSeconds();
            frm.Ed.ShapeNew(SCTYPE_SPHERE, 257, 257);
            bench::UntilDrawn(frm);
            f[size_t(3 * k)] = double(clock.nsecsElapsed()) * 1e-9;
            f[size_t(3 * k + 1)] = ProcessSeconds() - cpu0;
            f[size_t(3 * k + 2)] = PeakMB();
        }
    }
    if (write(fd, f.data(), sizeof f) != ssize_t(sizeof f)) state.SkipWithError("the figures could not be sent");
}

// Runs this program once more with only the child round, and reads its figures.
bool RunRound(TFigures& F) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFd[0]);
        setenv(ChildVariable, std::to_string(pipeFd[1]).c_str(), 1);
        if (!freopen("/dev/null", "w", stdout)) _exit(2);
        char self[] = "/proc/self/exe";
        char filter[] = "--benchmark_filter=^FileNewRound/";
        char* argv[] = {self, filter, nullptr};
        execv(self, argv);
        _exit(2);
    }
    close(pipeFd[1]);
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(F.data());
    while (got < sizeof F) {
        const ssize_t n = read(pipeFd[0], bytes + got, sizeof F - got);
        if (n <= 0) break;
        got += size_t(n);
    }
    close(pipeFd[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return got == sizeof F && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FileNew257(benchmark::State& state) {
    TFigures f{};
    for (auto _ : state) {
        if (!RunRound(f)) {
            state.SkipWithError("the round in its own process failed");
            return;
        }
        state.SetIterationTime(f[0]);
    }
    state.counters["cpu_ms"] = f[1] * 1e3;
    state.counters["peak_mb"] = f[2];
    state.counters["second_ms"] = f[3] * 1e3;
    state.counters["second_cpu_ms"] = f[4] * 1e3;
    state.counters["second_peak_mb"] = f[5];
}

// The parent benchmark in a normal run, the round alone in the process it starts.
const bool Registered = [] {
    if (std::getenv(ChildVariable))
        benchmark::RegisterBenchmark("FileNewRound", FileNewRound)->Iterations(1);
    else
        benchmark::RegisterBenchmark("FileNew257", FileNew257)
            ->Iterations(1)
            ->Repetitions(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace quorin
