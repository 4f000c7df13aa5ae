/*
 * Frames pass through a ring of slots, each going from Free through Loading, Loaded and Converted
 * back to Free. The loader fills slots in frame order, converters take frame numbers from a queue,
 * and the caller takes and releases the results. The lock guards slot states, queue and flags;
 * pictures and workspaces are worked on outside it, by the one thread whose turn the slot's state
 * marks.
 */
#include "anim/frame_pipeline.h"

namespace vextor {

FramePipeline::FramePipeline(const AnimationRun& run, const Workspace& start, int converters)
    : run_(run), spaces_(size_t(framesHeld(converters)), start), held_(spaces_.size()), slots_(spaces_.size(), Slot::Free) {
    threads_.emplace_back([this] { load(); });
    for (int i = 0; i < converters; ++i) threads_.emplace_back([this] { convert(); });
}

FramePipeline::~FramePipeline() {
    {
        std::lock_guard hold(lock_);
        // Set under the lock, or a thread between its check and its sleep would miss the wake-up
        // and join() would hang.
        stopping_ = true;
    }
    slotFreed_.notify_all();
    frameLoaded_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void FramePipeline::load() {
    for (int n = 1; n <= run_.frameCount(); ++n) {
        const size_t slot = slotOf(n);
        {
            std::unique_lock hold(lock_);
            // With 2 converters there are 4 slots, so frame 5 waits here until frame 1 is
            // released.
            slotFreed_.wait(hold, [&] { return stopping_ || slots_[slot] == Slot::Free; });
            if (stopping_) break;
            slots_[slot] = Slot::Loading;
        }
        // The slot is this thread's alone until it is marked loaded.
        const bool loaded = run_.decodeFrame(spaces_[slot], held_[slot], n);
        {
            std::lock_guard hold(lock_);
            slots_[slot] = loaded ? Slot::Loaded : Slot::Missing;
            if (loaded) toConvert_.push_back(n);
        }
        if (loaded)
            frameLoaded_.notify_one();
        else
            frameDone_.notify_all();
        if (!loaded) break;
    }
    {
        std::lock_guard hold(lock_);
        loadingDone_ = true;
    }
    frameLoaded_.notify_all();
}

void FramePipeline::convert() {
    for (;;) {
        int n = 0;
        {
            std::unique_lock hold(lock_);
            frameLoaded_.wait(hold, [&] { return stopping_ || !toConvert_.empty() || loadingDone_; });
            // Once loading is done, the queue is still emptied before the converters leave;
            // stopping drops what is queued.
            if (stopping_ || toConvert_.empty()) return;
            n = toConvert_.front();
            toConvert_.pop_front();
        }
        run_.placeFrame(spaces_[slotOf(n)], held_[slotOf(n)]);
        run_.convertRunFrame(spaces_[slotOf(n)], n);
        {
            std::lock_guard hold(lock_);
            slots_[slotOf(n)] = Slot::Converted;
        }
        frameDone_.notify_all();
    }
}

Workspace* FramePipeline::take(int n) {
    const size_t slot = slotOf(n);
    std::unique_lock hold(lock_);
    // After a nullptr no later frame is loaded, so asking for one would wait forever.
    frameDone_.wait(hold, [&] { return slots_[slot] == Slot::Converted || slots_[slot] == Slot::Missing; });
    return slots_[slot] == Slot::Converted ? &spaces_[slot] : nullptr;
}

void FramePipeline::release(int n) {
    {
        std::lock_guard hold(lock_);
        slots_[slotOf(n)] = Slot::Free;
    }
    // Only the loader waits for free slots, so one wake-up is enough.
    slotFreed_.notify_one();
}

}  // namespace vextor
