// A full disk for this process: files cannot grow past the limit, and writes
// beyond it fail (with "File too large") instead of ending the process.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace quorin::test {

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t Bytes) {
        ok = getrlimit(RLIMIT_FSIZE, &old) == 0;
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        limit.rlim_cur = Bytes;
        ok = ok && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    // Whether the limit is in force.
    bool Ok() const { return ok; }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    bool ok = false;
};

}  // namespace quorin::test
