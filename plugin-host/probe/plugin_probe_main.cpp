// The probe program: "QUORIN7-plugin-probe <library>" loads the library,
// calls its name entry and answers the host on descriptor ProbeAnswerFd,
// then ends. Whatever the library does wrong ends this process only. It
// links the standard library and shared/ alone, so it starts in a few
// milliseconds.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "plugin_probe_answer.h"
#include "utf16_text.h"

namespace {

using namespace quorin;

// The name entry as a library from elsewhere may really behave: it may throw.
using TNameEntry = const char16_t* (*)();

std::string Identify(const char* File) {
    void* handle = dlopen(File, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return {ProbeNotAPlugin};
    const auto entry = reinterpret_cast<TNameEntry>(dlsym(handle, PluginNameExport));
    if (!entry) return {ProbeNotAPlugin};
    const std::optional<std::u16string_view> text = BoundedText(entry(), PluginNameMax);
    if (!text) return {ProbeNotAPlugin};
    std::string answer(1, ProbeNamed);
    answer.append(reinterpret_cast<const char*>(text->data()), text->size() * sizeof(char16_t));
    return answer;
}

std::string ThrewAnswer(const char* What) {
    std::string_view what = What ? What : "";
    if (what.size() > ProbeWhatMax) {
        std::size_t n = ProbeWhatMax;
        while (n > 0 && (static_cast<unsigned char>(what[n]) & 0xC0) == 0x80) --n;  // not inside a character
        what = what.substr(0, n);
    }
    return ProbeThrew + std::string(what);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) return 2;
    // Processes the plug-in may start do not hold the pipe open.
    if (fcntl(ProbeAnswerFd, F_SETFD, FD_CLOEXEC) != 0) return 2;
    std::string answer;
    try {
        answer = Identify(argv[1]);
    } catch (const std::exception& e) {
        answer = ThrewAnswer(e.what());
    } catch (...) {
        answer = ProbeThrewOther;
    }
    for (std::size_t done = 0; done < answer.size();) {
        const ssize_t n = write(ProbeAnswerFd, answer.data() + done, answer.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(2);
        done += std::size_t(n);
    }
    // Neither the library's destructors nor anything else runs: the answer is given.
    _exit(0);
}
