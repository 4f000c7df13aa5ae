#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "helper_thread.h"

namespace vextor {
namespace {

TEST(HelperThread, RunsEachPartOnceAndReturnsAfterBoth) {
    for (int round = 0; round < 50; ++round) {
        std::array<std::atomic<int>, 2> runs{};
        runInTwoParts([&](int part) { ++runs[size_t(part)]; });
        EXPECT_EQ(runs[0], 1);
        EXPECT_EQ(runs[1], 1);
    }
}

TEST(HelperThread, ExceptionFromEitherPartReachesTheCaller) {
    for (int failing = 0; failing < 2; ++failing) {
        std::atomic<int> finished{0};
        EXPECT_THROW(runInTwoParts([&](int part) {
                         if (part == failing) throw std::runtime_error("part failed");
                         ++finished;
                     }),
                     std::runtime_error);
        EXPECT_EQ(finished, 1);
    }
    // The helper still serves afterwards.
    std::atomic<int> runs{0};
    runInTwoParts([&](int) { ++runs; });
    EXPECT_EQ(runs, 2);
}

// Callers on several threads at once: whoever finds the helper busy runs both parts itself.
TEST(HelperThread, ConcurrentCallersAllFinishTheirWork) {
    constexpr int kCallers = 4, kRounds = 200;
    std::array<std::atomic<int>, kCallers> total{};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c)
        callers.emplace_back([&, c] {
            for (int r = 0; r < kRounds; ++r) runInTwoParts([&](int part) { total[size_t(c)] += part + 1; });
        });
    for (std::thread& t : callers) t.join();
    for (const auto& t : total) EXPECT_EQ(t, 3 * kRounds);
}

}  // namespace
}  // namespace vextor
