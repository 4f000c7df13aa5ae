/*
 * Counts bytes held against a shared total and makes threads wait until their share fits. Each
 * thread's open scopes form a chain through outer_, with the innermost one taking the memory, so
 * scopes must end in the reverse order of their opening, on their own thread.
 */
#include "base/memory_budget.h"

namespace vextor {

namespace {

thread_local BudgetScope* innermost = nullptr;

constexpr int64_t kDefaultTotal = int64_t(256) << 20;

}  // namespace

int64_t MemoryBudget::total() const {
    std::lock_guard hold(lock_);
    return total_;
}

void MemoryBudget::setTotal(int64_t total) {
    {
        std::lock_guard hold(lock_);
        total_ = total;
    }
    freed_.notify_all();
}

bool MemoryBudget::acquire(int64_t bytes) {
    std::unique_lock hold(lock_);
    if (bytes > total_) return false;
    freed_.wait(hold, [&] { return held_ + bytes <= total_; });
    held_ += bytes;
    return true;
}

void MemoryBudget::release(int64_t bytes) {
    {
        std::lock_guard hold(lock_);
        held_ -= bytes;
    }
    // Wakes all waiters, since they want different amounts and a single one woken might still not
    // fit.
    freed_.notify_all();
}

int64_t MemoryBudget::held() const {
    std::lock_guard hold(lock_);
    return held_;
}

MemoryBudget& processMemoryBudget() {
    static MemoryBudget budget(kDefaultTotal);
    return budget;
}

BudgetScope::BudgetScope(MemoryBudget& budget) : budget_(budget), outer_(innermost) { innermost = this; }

BudgetScope::~BudgetScope() {
    if (held_) budget_.release(held_);
    innermost = outer_;
}

bool BudgetScope::take(int64_t bytes) {
    BudgetScope* scope = innermost;
    if (!scope || bytes <= 0) return true;
    const int64_t wanted = scope->held_ + bytes;
    if (scope->held_) scope->budget_.release(scope->held_);
    // Zeroed before the wait, so that a refused request leaves nothing for the destructor to
    // release twice.
    scope->held_ = 0;
    if (!scope->budget_.acquire(wanted)) return false;
    scope->held_ = wanted;
    return true;
}

}  // namespace vextor
