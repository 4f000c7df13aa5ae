#include "helper_thread.h"

#include <atomic>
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

// Waits until `state` holds `wanted`: polls first (a hand-over between two running cores takes
// well under a microsecond that way, where waking a sleeping thread takes tens), then sleeps.
void waitFor(const std::atomic<int>& state, int wanted) {
    constexpr int kPolls = 1 << 14;  // some tens of microseconds
    for (int i = 0; i < kPolls; ++i) {
        if (state.load(std::memory_order_acquire) == wanted) return;
        pauseBriefly();
    }
    for (int seen; (seen = state.load(std::memory_order_acquire)) != wanted;) state.wait(seen, std::memory_order_acquire);
}

class Helper {
public:
    Helper() : thread_([this] { serve(); }) { thread_.detach(); }

    // Hands part(1) over unless another caller holds the helper.
    bool start(const std::function<void(int)>* part) {
        if (!busy_.try_lock()) return false;
        task_ = part;
        failure_ = nullptr;
        state_.store(kPosted, std::memory_order_release);
        state_.notify_one();
        return true;
    }

    // Waits for part(1) and passes on what it threw.
    void finish() {
        waitFor(state_, kDone);
        const std::exception_ptr failure = failure_;
        state_.store(kIdle, std::memory_order_relaxed);
        busy_.unlock();
        if (failure) std::rethrow_exception(failure);
    }

private:
    enum : int { kIdle, kPosted, kDone };

    void serve() {
        for (;;) {
            waitFor(state_, kPosted);
            try {
                (*task_)(1);
            } catch (...) {
                failure_ = std::current_exception();
            }
            state_.store(kDone, std::memory_order_release);
            state_.notify_one();
        }
    }

    std::mutex busy_;  // held by the caller whose part(1) the helper runs
    std::atomic<int> state_{kIdle};
    // Written by the caller before posting and by the helper before reporting done; the state's
    // release and acquire order them.
    const std::function<void(int)>* task_ = nullptr;
    std::exception_ptr failure_;
    std::thread thread_;
};

Helper* helper() {
    // Created on first use and never destroyed: the thread waits for work until the program ends.
    static Helper* const h = std::thread::hardware_concurrency() > 1 ? new Helper : nullptr;
    return h;
}

}  // namespace

void runInTwoParts(const std::function<void(int part)>& part) {
    Helper* h = helper();
    if (!h || !h->start(&part)) {
        part(0);
        part(1);
        return;
    }
    try {
        part(0);
    } catch (...) {
        h->finish();
        throw;
    }
    h->finish();
}

}  // namespace vextor
