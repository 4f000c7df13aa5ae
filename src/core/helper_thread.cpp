#include "helper_thread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vextor {
namespace {

class Helper {
public:
    Helper() : thread_([this] { serve(); }) { thread_.detach(); }

    // Hands part(1) over unless another caller holds the helper.
    bool start(const std::function<void(int)>* part) {
        if (!busy_.try_lock()) return false;
        {
            const std::lock_guard lock(mutex_);
            task_ = part;
            failure_ = nullptr;
        }
        wake_.notify_one();
        return true;
    }

    // Waits for part(1) and passes on what it threw.
    void finish() {
        std::exception_ptr failure;
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return task_ == nullptr; });
            failure = failure_;
        }
        busy_.unlock();
        if (failure) std::rethrow_exception(failure);
    }

private:
    void serve() {
        for (;;) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return task_ != nullptr; });
            const std::function<void(int)>* part = task_;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*part)(1);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            failure_ = failure;
            task_ = nullptr;
            lock.unlock();
            done_.notify_one();
        }
    }

    std::mutex busy_;  // held by the caller whose part(1) the helper runs
    std::mutex mutex_;
    std::condition_variable wake_, done_;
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
