/*
 * Counts the cores this process may use and runs numbered bands of work: bands 1 and up on threads
 * of their own, band 0 on the caller.
 */
#include "work_bands.h"

#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace quorin {

int UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? int(n) : 1;
}

void RunBands(int Count, const std::function<void(int)>& Work) {
    std::vector<std::thread> workers;
    // Band 0 is kept for the caller; a thread that fails to start ends this loop early.
    int started = 1;
    try {
        for (; started < Count; ++started) workers.emplace_back(Work, started);
    } catch (const std::system_error&) {
    }
    // If starting band k's thread failed, bands k and up run here in order, before band 0.
    for (int k = started; k < Count; ++k) Work(k);
    if (Count > 0) Work(0);
    for (std::thread& t : workers) t.join();
}

}  // namespace quorin
