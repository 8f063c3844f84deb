/*
 * Starts one probe process per candidate library at once, each writing its answer into a pipe of
 * its own. Collect polls all the pipes until every child has closed its pipe and been reaped, or
 * the shared deadline passes; it then kills and reaps the rest. Outcome turns each child's bytes
 * and wait status into a TPluginProbeAnswer. A TChild carries one child's state from Start through
 * Collect to Outcome, and a Pid of -1 marks a child that never started.
 */
#include "plugin_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "plugin_probe_answer.h"

// Passed to posix_spawn so each probe inherits the host's environment.
extern char** environ;

namespace quorin {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

struct TChild {
    pid_t Pid = -1;
    int Fd = -1;  // the pipe's read end; -1 once the child closed it
    std::string Answer;
    bool Ended = false;
    std::optional<int> Status;  // none when the child was reaped elsewhere
    bool TimedOut = false;
    std::string StartError;
};

// The probe program for File, its answer descriptor the write end of a fresh
// pipe; its signals at their defaults and none blocked, so a crash ends it
// with its own signal.
TChild Start(const fs::path& Program, const fs::path& File) {
    TChild c;
    int fds[2];
    // With close-on-exec on both ends, a child keeps only its own write end, through the dup2
    // copy. Otherwise a later child would inherit an earlier child's write end, and that pipe's
    // end-of-file would wait for both.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        c.StartError = std::strerror(errno);
        return c;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], ProbeAnswerFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // Without this, a blocked mask and ignored signals would be inherited across exec, and a crash
    // might not end the probe by its own signal.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string program = Program.string(), file = File.string();
    char* argv[] = {program.data(), file.data(), nullptr};
    const int error = posix_spawn(&c.Pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The host drops its write end so that end-of-file comes once the child's copy closes.
    close(fds[1]);
    if (error != 0) {
        close(fds[0]);
        c.Pid = -1;
        c.StartError = program + ": " + std::strerror(error);
        return c;
    }
    c.Fd = fds[0];
    return c;
}

void CloseAnswer(TChild& C) {
    if (C.Fd >= 0) close(C.Fd);
    C.Fd = -1;
}

void ReadAnswer(TChild& C) {
    char buffer[4096];
    const ssize_t n = read(C.Fd, buffer, sizeof buffer);
    if (n > 0) {
        // One byte past the longest answer is enough to tell it is none.
        if (C.Answer.size() <= ProbeAnswerMax)
            C.Answer.append(buffer, std::min(std::size_t(n), ProbeAnswerMax + 1 - C.Answer.size()));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        CloseAnswer(C);
    }
}

// True once the child has ended and is reaped.
bool Reap(TChild& C, int Flags) {
    int status = 0;
    // A result of 0 means the child is still running. ECHILD means it was reaped elsewhere, so it
    // counts as ended with no status.
    const pid_t r = waitpid(C.Pid, &status, Flags);
    if (r == C.Pid) {
        C.Status = status;
    } else if (!(r < 0 && errno == ECHILD)) {
        return false;
    }
    C.Ended = true;
    return true;
}

// Reads every answer until each child has closed its pipe and ended, or
// until Deadline; then ends the rest.
void Collect(std::vector<TChild>& Children, Clock::time_point Deadline) {
    std::vector<pollfd> polls;
    std::vector<TChild*> reading;
    for (;;) {
        polls.clear();
        reading.clear();
        // A pipe closed but not yet reaped makes poll wait at most 1 ms before Reap is tried
        // again. With no descriptors, poll simply sleeps for that time.
        bool ending = false;  // a child closed its pipe and is about to end
        for (TChild& c : Children) {
            if (c.Pid < 0 || c.Ended) continue;
            if (c.Fd >= 0) {
                polls.push_back({c.Fd, POLLIN, 0});
                reading.push_back(&c);
            } else if (!Reap(c, WNOHANG)) {
                ending = true;
            }
        }
        if (polls.empty() && !ending) return;
        // Rounding up counts 0.3 ms left as 1 ms, so the loop breaks only once the deadline has
        // truly passed.
        const auto left = std::chrono::ceil<milliseconds>(Deadline - Clock::now()).count();
        if (left <= 0) break;
        const int timeout = int(ending ? std::min<long long>(left, 1) : left);
        // EINTR just repeats the loop; any other poll error ends collection as the deadline does.
        if (poll(polls.data(), polls.size(), timeout) < 0 && errno != EINTR) break;
        for (std::size_t k = 0; k < polls.size(); ++k)
            if (polls[k].revents) ReadAnswer(*reading[k]);
    }
    for (TChild& c : Children) {
        CloseAnswer(c);
        if (c.Pid < 0 || c.Ended) continue;
        // Every child still running is killed and then waited for, so none is left unreaped.
        kill(c.Pid, SIGKILL);
        Reap(c, 0);
        c.TimedOut = true;
    }
}

std::string LimitText(milliseconds Limit) {
    const long long ms = Limit.count();
    // 5000 gives "5 seconds", 1000 gives "1 second" and 1500 gives "1500 ms".
    if (ms % 1000 != 0) return std::to_string(ms) + " ms";
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

TPluginProbeAnswer Failure(std::string Why) { return {TPluginProbeAnswer::Failed, {}, std::move(Why)}; }

TPluginProbeAnswer Outcome(const TChild& C, milliseconds Limit) {
    // The checks run in this order: start error, time-out, signal, then exit status and answer
    // bytes.
    if (!C.StartError.empty()) return Failure("could not be identified: " + C.StartError);
    if (C.TimedOut) return Failure("did not answer within " + LimitText(Limit));
    if (C.Status && WIFSIGNALED(*C.Status)) {
        const int sig = WTERMSIG(*C.Status);
        // A glibc call that gives the name without "SIG", or null for an unknown signal. Signal
        // 11, for example, reads "ended with signal 11 (SIGSEGV)".
        const char* abbrev = sigabbrev_np(sig);
        return Failure("ended with signal " + std::to_string(sig) +
                       (abbrev ? std::string(" (SIG") + abbrev + ")" : std::string()));
    }
    const std::string_view answer = C.Answer;
    // A child reaped elsewhere has no status and counts as exit 0, so its bytes decide.
    const int code = C.Status && WIFEXITED(*C.Status) ? WEXITSTATUS(*C.Status) : 0;
    if (code != 0 || answer.empty())
        return Failure(C.Status ? "ended with exit status " + std::to_string(code) + " without answering"
                                : std::string("ended without answering"));
    // The answer is known to be non-empty here, so reading its first byte and the rest is in
    // range.
    const std::string_view rest = answer.substr(1);
    switch (answer[0]) {
        case ProbeNamed:
            // The name needs an even byte count and fewer than PluginNameMax code units, which
            // leaves room for the terminator the name had.
            if (rest.size() % sizeof(char16_t) == 0 && rest.size() < PluginNameMax * sizeof(char16_t)) {
                std::u16string text(rest.size() / sizeof(char16_t), u'\0');
                std::memcpy(text.data(), rest.data(), rest.size());
                return {TPluginProbeAnswer::Named, std::move(text), {}};
            }
            break;
        case ProbeNotAPlugin:
            // The default answer is NotAPlugin.
            if (rest.empty()) return {};
            break;
        case ProbeThrew:
            if (rest.size() <= ProbeWhatMax) return Failure("threw \"" + std::string(rest) + "\"");
            break;
        case ProbeThrewOther:
            if (rest.empty()) return Failure("threw an exception that carries no message");
            break;
    }
    // Reached for an unknown mark, or for a known mark whose payload has the wrong shape.
    return Failure("gave an answer that could not be read");
}

}  // namespace

std::vector<TPluginProbeAnswer> PluginProbeAll(const std::vector<fs::path>& Files, const TPluginProbe& Probe) {
    if (Files.empty()) return {};
    // One deadline for all children, taken before any start, so starting them counts against the
    // limit.
    const Clock::time_point deadline = Clock::now() + Probe.TimeLimit;
    std::vector<TChild> children;
    children.reserve(Files.size());
    for (const fs::path& file : Files) children.push_back(Start(Probe.Program, file));
    Collect(children, deadline);
    std::vector<TPluginProbeAnswer> answers;
    answers.reserve(children.size());
    // Children were pushed in the order of Files, so the answers keep that order.
    for (const TChild& c : children) answers.push_back(Outcome(c, Probe.TimeLimit));
    return answers;
}

}  // namespace quorin
