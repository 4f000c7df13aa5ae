#pragma once
// Any video the FFmpeg libraries read, as an animation: frames chosen by time, each fitted as a
// picture is and then handed to the run as a frame of the uncompressed animation file.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "anim/frame_source.h"
#include "picture/fitting.h"

namespace vextor {

// Which of the video's frames become the animation's.
struct FrameSelection {
    double start = 0;        // seconds from the start of the video
    double duration = -1;    // seconds from `start`; negative: to the end
    double fps = 0;          // frames a second, each the one showing at its time; 0: every frame
    int every = 1;           // then only the 1st, (1 + every)th, … of those
};

// Source frames (indexes into `times`, the presentation times in ascending order) that make the
// animation's frames, in order; a frame repeats when `fps` is above the video's rate.
std::vector<int> selectFrames(std::span<const double> times, const FrameSelection& selection);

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
