// The process's one decoding budget: jobs on many threads take their pictures' memory from it,
// wait while others hold it, and together never hold more than it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "base/memory_budget.h"
#include "formats/picture_writers.h"
#include "picture/decode.h"

namespace vextor {
namespace {

TEST(MemoryBudget, ParallelJobsWaitRatherThanExceedIt) {
    // Each 400x400 picture needs 640,000 bytes: the budget holds two at a time, not eight.
    const std::vector<uint8_t> png = *encodePng(RgbImage(400, 400));
    MemoryBudget& budget = processMemoryBudget();
    const int64_t saved = budget.total();
    budget.setTotal(1400000);
    std::atomic<int64_t> mostHeld{0};
    std::atomic<int> decoded{0};
    std::vector<std::thread> jobs;
    for (int j = 0; j < 8; ++j)
        jobs.emplace_back([&] {
            const BudgetScope scope(budget);
            const PictureLoad load = decodePng(png, {});
            if (load.picture) ++decoded;
            const int64_t held = budget.held();
            for (int64_t m = mostHeld; held > m && !mostHeld.compare_exchange_weak(m, held);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the conversion
        });
    for (std::thread& t : jobs) t.join();
    EXPECT_EQ(decoded, 8);
    EXPECT_LE(mostHeld, 1400000);
    EXPECT_GE(mostHeld, 640000);
    EXPECT_EQ(budget.held(), 0);  // every scope gave its share back

    // A picture the whole budget cannot hold is refused at once, naming the shared limit.
    budget.setTotal(500000);
    {
        const BudgetScope scope(budget);
        EXPECT_EQ(decodePng(png, {}).error, "picture needs 1 MB, the limit is 1 MB");
    }
    budget.setTotal(saved);
}

// A job that holds a part and asks for more gives its part back while it waits, so two such
// jobs in a full budget finish instead of each waiting for the other.
TEST(MemoryBudget, JobsAskingTwiceDoNotWaitForEachOther) {
    MemoryBudget budget(100);
    std::vector<std::thread> jobs;
    std::atomic<int> done{0};
    for (int j = 0; j < 2; ++j)
        jobs.emplace_back([&] {
            const BudgetScope scope(budget);
            EXPECT_TRUE(BudgetScope::take(50));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(BudgetScope::take(40));
            ++done;
        });
    for (std::thread& t : jobs) t.join();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(budget.held(), 0);
    EXPECT_FALSE(budget.acquire(101));
    EXPECT_TRUE(BudgetScope::take(1 << 30));  // no scope open: nothing to take from
}

}  // namespace
}  // namespace vextor
