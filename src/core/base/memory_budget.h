#pragma once
// One budget of decoding memory for the whole process, shared by every job of a batch and by
// the video path. Each picture's memory is checked against the budget before it is allocated;
// beside that check, a job takes what its pictures need from this shared budget and waits while
// other jobs hold the rest, so parallel jobs never add up past it.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vextor {

class MemoryBudget {
public:
    explicit MemoryBudget(int64_t total) : total_(total) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    int64_t total() const;
    // Set before the jobs start (--max-memory).
    void setTotal(int64_t total);
    // Takes `bytes`, waiting while others hold too much of the budget; false at once for more
    // than the whole budget.
    bool acquire(int64_t bytes);
    void release(int64_t bytes);
    int64_t held() const;

private:
    mutable std::mutex lock_;
    std::condition_variable freed_;
    int64_t total_, held_ = 0;
};

// The process's budget: 256 MB unless a command sets it from --max-memory.
MemoryBudget& processMemoryBudget();

// What one job holds of a budget, given back when the scope ends. While a scope is open on a
// thread, the decoders on that thread take their pictures' memory through it.
class BudgetScope {
public:
    explicit BudgetScope(MemoryBudget& budget);
    ~BudgetScope();
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;

    // Takes `bytes` more for the innermost scope of this thread; true at once without a scope.
    // A scope that holds some already gives it back and waits for the sum, so that two jobs
    // can never each hold a part and wait for the other's.
    static bool take(int64_t bytes);

private:
    MemoryBudget& budget_;
    int64_t held_ = 0;
    BudgetScope* outer_;
};

}  // namespace vextor
