#pragma once
// Any video the FFmpeg libraries read, as an animation: frames chosen by time, each fitted as a
// picture is and then handed to the run as a frame of the uncompressed animation file.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "anim/frame_source.h"
#include "picture/fitting.h"

namespace vextor {

// At most this many frames come out of one video unless asked otherwise: a stamp far in the
// future times --fps would otherwise ask for hundreds of millions of files.
inline constexpr int64_t kDefaultMaxFrames = 100000;

// Which of the video's frames become the animation's.
struct FrameSelection {
    double start = 0;        // seconds from the start of the video
    double duration = -1;    // seconds from `start`; negative: to the end
    double fps = 0;          // frames a second, each the one showing at its time; 0: every frame
    int every = 1;           // then only the 1st, (1 + every)th, … of those
    int64_t maxFrames = kDefaultMaxFrames;  // a selection of more is refused
};

// The animation's frames as a rule rather than a list, so that a selection of any size costs
// nothing before it is refused: how many there are, and which source frame (an index into
// `times`, the presentation times in ascending order) each is. A frame repeats when `fps` is
// above the video's rate.
class FrameChoice {
public:
    FrameChoice(std::span<const double> times, const FrameSelection& selection);
    int64_t count() const { return count_; }
    // The source frame of the animation's frame k, 0-based (k < count()).
    int sourceFrame(int64_t k) const;

private:
    std::span<const double> times_;
    double start_ = 0, fps_ = 0;
    int first_ = 0;       // without fps: the source frame of frame 0
    int64_t every_ = 1;
    int64_t count_ = 0;
};

// FrameChoice as a list, for a look at a short selection.
std::vector<int> selectFrames(std::span<const double> times, const FrameSelection& selection);

// "the chosen frames would be N, more than the limit of M (--max-frames)"; empty within it.
std::string frameCountRefusal(int64_t count, int64_t limit);

struct VideoInput {
    FrameSelection selection;
    FitState fit;
};

struct VideoOpen {
    std::unique_ptr<FrameSource> source;
    std::string error;  // without a source: why the file cannot be read as a video
};

// Opens `path` through the video plugin. The error names what was wrong ("no video stream",
// the library's reason, or that video input is not available in this build).
VideoOpen openVideo(const std::string& path, const VideoInput& input);

// The picture frame `picture` becomes, as the run's work channels would hold it.
void loadFittedFrame(const RgbImage& picture, const FitState& fit, WorkPicture& work);

}  // namespace vextor
