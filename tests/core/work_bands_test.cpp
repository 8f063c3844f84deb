/*
 * Checks how RunBands spreads bands and how UsableCores counts cores. RunBands(count, f) must call
 * f once for each index 0..count-1, with band 0 on the calling thread. Counters are atomic because
 * other bands may run at the same time. On Linux, UsableCores is checked against a one-core
 * affinity mask.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "work_bands.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace quorin {
namespace {

TEST(WorkBands, EveryBandRunsOnceAndBandZeroOnTheCaller) {
    for (const int count : {0, 1, 3, 8}) {
        SCOPED_TRACE(count);
        // One slot past the last band catches any call with k == count.
        std::vector<std::atomic<int>> runs(size_t(count + 1));
        std::mutex lock;
        std::thread::id bandZero;
        RunBands(count, [&](int k) {
            ++runs[size_t(k)];
            if (k == 0) {
                // The lock keeps this write free of data races even if band 0 ran elsewhere, so a
                // wrong thread fails the comparison below.
                const std::lock_guard<std::mutex> guard(lock);
                bandZero = std::this_thread::get_id();
            }
        });
        for (int k = 0; k < count; ++k) EXPECT_EQ(runs[size_t(k)], 1) << "band " << k;
        EXPECT_EQ(runs[size_t(count)], 0);
        if (count > 0) {
            EXPECT_EQ(bandZero, std::this_thread::get_id());
        }
    }
}

#if defined(__linux__)
// A thread allowed on one core counts one, whatever the machine has.
TEST(WorkBands, UsableCoresFollowsTheAffinityMask) {
    int seen = 0;
    // The mask is narrowed in a throwaway thread, so the test process keeps its own affinity.
    std::thread([&] {
        cpu_set_t all;
        ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
        int first = 0;
        while (!CPU_ISSET(first, &all)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        seen = UsableCores();
    }).join();
    EXPECT_EQ(seen, 1);
    EXPECT_GE(UsableCores(), 1);
}
#endif

}  // namespace
}  // namespace quorin
