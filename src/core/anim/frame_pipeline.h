#pragma once
// An animation run's frames decoded, converted and handed back in order, all at once: one
// thread loads frames 1, 2, … (a video decodes forwards), `converters` threads convert them, and
// the caller saves frame n while later frames are being decoded and converted. Each frame lives
// in one workspace of a ring, a copy of the run's workspace taken after the preview.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "anim/anim_run.h"
#include "zx/workspace.h"

namespace vextor {

// Handing frames from thread to thread costs more than it saves for frames that convert in about
// a millisecond or less (measured: 2 and 4 threads were slower than one for such modes), so they
// are converted one after the other. The measure is the run's first conversion, which pays for
// the workspace's first use too, hence the margin.
inline constexpr double kConvertAsideMinMs = 3.0;
inline bool worthConvertingAside(int threads, double convertMs) { return threads > 1 && convertMs >= kConvertAsideMinMs; }

class FramePipeline {
public:
    FramePipeline(const AnimationRun& run, const Workspace& start, int converters);
    FramePipeline(const FramePipeline&) = delete;
    FramePipeline& operator=(const FramePipeline&) = delete;
    // Stops loading and converting, and waits for its threads.
    ~FramePipeline();

    // Frames in flight at once, each in a workspace and, from a video, a decoded picture: two
    // beyond the converters' (one being loaded, one being saved).
    static int framesHeld(int converters) { return converters + 2; }

    // Frame n converted, once frames before it were released; nullptr when the source does not
    // hold frame n (the run is truncated there). Frames are taken in order, 1 first.
    Workspace* take(int n);
    // Frame n's workspace is free again for a later frame.
    void release(int n);

private:
    enum class Slot { Free, Loading, Loaded, Converted, Missing };

    void load();
    void convert();
    size_t slotOf(int n) const { return size_t(n - 1) % spaces_.size(); }

    const AnimationRun& run_;
    std::vector<Workspace> spaces_;
    std::vector<RgbImage> held_;  // each slot's decoded picture, until it is placed
    std::vector<Slot> slots_;
    std::deque<int> toConvert_;
    std::mutex lock_;
    // One per kind of waiter, so that a change wakes only who can act on it.
    std::condition_variable slotFreed_, frameLoaded_, frameDone_;
    bool stopping_ = false;
    bool loadingDone_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vextor
