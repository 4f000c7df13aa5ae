#include "anim/animation_input.h"

#include "base/input_file.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace vextor {

namespace {

constexpr size_t kCompressionAt = 188;  // the bitmap header's compression code, 0 for plain pixels

std::vector<uint8_t> headOf(const std::string& path) {
    std::vector<uint8_t> head(kAnimHeaderSearch);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    return head;
}

// An AVI, or a RIFF file too short to say what it holds.
bool isAvi(std::span<const uint8_t> head) {
    if (head.size() < 4 || std::memcmp(head.data(), "RIFF", 4) != 0) return false;
    return head.size() < 12 || std::memcmp(head.data() + 8, "AVI ", 4) == 0;
}

bool compressed(std::span<const uint8_t> head) {
    if (head.size() < kCompressionAt + 4) return false;
    const uint8_t* c = head.data() + kCompressionAt;
    return (c[0] | c[1] | c[2] | c[3]) != 0;
}

// True when the selection leaves out or repeats frames of some video.
bool chooses(const FrameSelection& s) {
    const FrameSelection every;
    return s.start != every.start || s.duration != every.duration || s.fps != every.fps || s.every != every.every;
}

// Frame k shows from k times the header's frame time (25 a second when it gives none).
std::vector<double> aviFrameTimes(const AnimHeader& header) {
    const double step = header.microsecondsPerFrame > 0 ? header.microsecondsPerFrame / 1e6 : 1 / 25.0;
    std::vector<double> times(size_t(std::max(header.frameCount, 0)));
    for (size_t k = 0; k < times.size(); ++k) times[k] = double(k) * step;
    return times;
}

// An animation of no frames would end "finished" with nothing written: it is an error.
AnimationInput withFrames(AnimationInput in, const std::string& path) {
    if (in.source->frameCount() > 0) return in;
    in.source.reset();
    in.error = path + ": no frames";
    return in;
}

}  // namespace

AnimationReader chooseAnimationReader(std::span<const uint8_t> head, const AnimHeader& header) {
    if (compressed(head)) return AnimationReader::Video;
    if (header.error == AnimError::None) return AnimationReader::FixedLayout;
    // The header message is for the files that reader is for: uncompressed AVIs.
    return isAvi(head) ? AnimationReader::HeaderMessage : AnimationReader::Video;
}

AnimationInput openAnimation(const std::string& path, const VideoInput& video) {
    AnimationInput in;
    // Looked at first: reading the head of a FIFO would wait for a writer for ever.
    if (auto problem = inputFileProblem(path)) {
        in.error = "Cannot open anim file: " + path + ": " + *problem;
        return in;
    }
    const std::vector<uint8_t> head = headOf(path);
    in.header = readAnimHeader(head);
    // The whole file is opened only for the fixed-layout reader (a video may be large), and
    // for the message of a file that cannot be opened at all.
    const AnimationReader reader = chooseAnimationReader(head, in.header);
    const bool fixedLayout = reader == AnimationReader::FixedLayout;
    if (fixedLayout || head.empty()) {
        if (auto problem = in.file.open(path)) {
            in.error = *problem;
            return in;
        }
    }
    in.opened = true;
    if (fixedLayout) {
        in.source = std::make_unique<AviFrameSource>(in.file.bytes(), in.header);
        if (chooses(video.selection)) {
            const std::vector<double> times = aviFrameTimes(in.header);
            const FrameChoice choice(times, video.selection);
            std::string refusal = choice.count() == 0 ? "no frames in the chosen time"
                                                      : frameCountRefusal(choice.count(), video.selection.maxFrames);
            if (!refusal.empty()) {
                in.error = "Cannot read video " + path + ": " + refusal;
                in.source.reset();
                return in;
            }
            in.source = std::make_unique<ChosenFrames>(std::move(in.source), selectFrames(times, video.selection));
        }
        return withFrames(std::move(in), path);
    }
    in.file.close();
    VideoOpen opened = openVideo(path, video);
    if (opened.source) {
        in.source = std::move(opened.source);
        in.video = true;
        return withFrames(std::move(in), path);
    }
    if (reader == AnimationReader::HeaderMessage)
        in.error = animErrorText(in.header);
    else
        in.error = "Cannot read video " + path + ": " +
                   (opened.error.empty() ? "the video libraries cannot read it and give no reason" : opened.error);
    return in;
}

}  // namespace vextor
