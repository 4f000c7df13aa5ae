#include "base/helper_thread.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace vextor {
namespace {

// A short wait between polls of a flag another core is about to set.
inline void pauseBriefly() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Waits until `state` holds `wanted`: polls for up to `pollFor` first (a hand-over between two
// running cores takes well under a microsecond that way, where waking a sleeping thread takes
// tens), then sleeps.
void waitFor(const std::atomic<int>& state, int wanted, std::chrono::microseconds pollFor) {
    const auto until = std::chrono::steady_clock::now() + pollFor;
    for (int i = 1;; ++i) {
        if (state.load(std::memory_order_acquire) == wanted) return;
        pauseBriefly();
        if (i % 64 == 0 && std::chrono::steady_clock::now() > until) break;
    }
    for (int seen; (seen = state.load(std::memory_order_acquire)) != wanted;) state.wait(seen, std::memory_order_acquire);
}

// One shared run of items: the next free item, the count, and the first failure.
struct Run {
    Run(const std::function<void(int, int)>* w, int n) : work(w), count(n) {}

    const std::function<void(int, int)>* work;
    int count;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;  // written by the worker that sets `failed`

    void take(int worker) {
        for (int item; !failed.load(std::memory_order_relaxed) &&
                       (item = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            try {
                (*work)(item, worker);
            } catch (...) {
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    }
};

class Helper {
public:
    Helper() : thread_([this] { serve(); }) { thread_.detach(); }

    // Offers the run to the helper unless another caller holds it.
    bool offer(Run* run) {
        if (!busy_.try_lock()) return false;
        run_ = run;
        state_.store(kOffered, std::memory_order_release);
        state_.notify_one();
        return true;
    }

    // Withdraws the offer if the helper has not taken it up, or waits until it has finished.
    void settle() {
        int expected = kOffered;
        if (!state_.compare_exchange_strong(expected, kIdle, std::memory_order_acq_rel)) {
            waitFor(state_, kDone, std::chrono::microseconds(1000));
            state_.store(kIdle, std::memory_order_relaxed);
        }
        busy_.unlock();
    }

private:
    enum : int { kIdle, kOffered, kTaken, kDone };

    void serve() {
        for (;;) {
            // A conversion offers its runs in quick succession; between conversions the helper sleeps.
            waitFor(state_, kOffered, std::chrono::microseconds(50));
            int expected = kOffered;  // the caller may withdraw the offer meanwhile
            if (!state_.compare_exchange_strong(expected, kTaken, std::memory_order_acq_rel)) continue;
            run_->take(1);
            state_.store(kDone, std::memory_order_release);
            state_.notify_one();
        }
    }

    std::mutex busy_;  // held by the caller whose run the helper is offered
    std::atomic<int> state_{kIdle};
    Run* run_ = nullptr;  // written before the offer is published
    std::thread thread_;
};

Helper* helper() {
    // Created on first use and never destroyed: the thread waits for work until the program ends.
    // None for a process kept to one CPU, where the two would only take turns (and each wait
    // for the other would spin away the CPU the other needs).
    static Helper* const h = availableCpus() > 1 ? new Helper : nullptr;
    return h;
}

}  // namespace

int availableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void shareItems(int count, const std::function<void(int item, int worker)>& work) {
    Run run(&work, count);
    Helper* h = count > 1 ? helper() : nullptr;
    const bool shared = h && h->offer(&run);
    run.take(0);
    if (shared) h->settle();
    if (run.failed) std::rethrow_exception(run.failure);
}

}  // namespace vextor
