/*
 * Checks that shareItems runs each item number once across the calling thread and one helper,
 * hands an item's exception back to the caller, and copes with several callers at once. Item
 * callbacks may run on two threads together, so the counters they share are atomic. Results are
 * read only after shareItems returns or the callers are joined.
 */
#include "base/helper_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vextor {
namespace {

TEST(HelperThread, EveryItemRunsOnceAndTheCallersItemsComeInOrder) {
    for (const int count : {0, 1, 2, 7, 300}) {
        for (int round = 0; round < 20; ++round) {
            // Sized up front: atomics cannot be moved, so this vector could not grow later.
            std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
            std::vector<int> callerItems;  // worker 0 is the calling thread alone
            std::atomic<bool> badWorker{false};
            shareItems(count, [&](int item, int worker) {
                ++runs[size_t(item)];
                if (worker == 0)
                    callerItems.push_back(item);
                else if (worker != 1)
                    badWorker = true;
            });
            for (int i = 0; i < count; ++i) EXPECT_EQ(runs[size_t(i)], 1) << "item " << i << " of " << count;
            // Gaps are fine, as the helper may take items in between; an empty list counts as
            // sorted.
            EXPECT_TRUE(std::is_sorted(callerItems.begin(), callerItems.end()));
            EXPECT_FALSE(badWorker);
        }
    }
}

TEST(HelperThread, ExceptionFromAnItemReachesTheCaller) {
    for (const int failing : {0, 5, 99}) {
        EXPECT_THROW(shareItems(100,
                                [&](int item, int) {
                                    if (item == failing) throw std::runtime_error("item failed");
                                }),
                     std::runtime_error);
    }
    // The helper still serves afterwards.
    std::atomic<int> runs{0};
    shareItems(50, [&](int, int) { ++runs; });
    EXPECT_EQ(runs, 50);
}

// Callers on several threads at once: whoever finds the helper busy takes all its items itself.
TEST(HelperThread, ConcurrentCallersAllFinishTheirWork) {
    constexpr int kCallers = 4, kRounds = 100, kItems = 64;
    std::array<std::atomic<int>, kCallers> total{};
    std::vector<std::thread> callers;
    // c is captured by value because the loop changes it while earlier threads run.
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            // Adding item + 1 makes a skipped item 0 change the sum too.
            for (int r = 0; r < kRounds; ++r) shareItems(kItems, [&](int item, int) { total[size_t(c)] += item + 1; });
        });
    for (std::thread& t : callers) t.join();
    // Per caller: 100 x 64 x 65 / 2 = 208000.
    for (const auto& t : total) EXPECT_EQ(t, kRounds * kItems * (kItems + 1) / 2);
}

}  // namespace
}  // namespace vextor
