#include "anim/video_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include <dlfcn.h>

#include "anim/video_decoder.h"
#include "base/memory_budget.h"
#include "picture/decode.h"
#include "zx/screen.h"

namespace vextor {

namespace {

constexpr double kTimeSlack = 1e-6;  // stamps are rounded to the stream's time base

// How long the last frame shows: the step before it, or a 25th of a second for one frame.
double lastFrameLength(std::span<const double> times) {
    return times.size() >= 2 ? times[times.size() - 1] - times[times.size() - 2] : 0.04;
}

// The frame showing at time t: the last one that started by then, the first before any.
int frameShowingAt(std::span<const double> times, double t) {
    const auto after = std::upper_bound(times.begin(), times.end(), t + kTimeSlack);
    return after == times.begin() ? 0 : int(after - times.begin()) - 1;
}

// The plugin of the build tree for a program run from it; otherwise only the installed one,
// found from the program's own folder. A compiled-in build path is never tried by an
// installed program: whoever could create that path elsewhere would get code loaded.
std::filesystem::path pluginPath() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::string build = VEXTOR_BUILD_DIR "/";
    if (self.string().starts_with(build)) return std::filesystem::path(VEXTOR_PLUGIN_DIR) / kVideoPluginName;
    return self.parent_path() / VEXTOR_PLUGIN_FROM_BINDIR / kVideoPluginName;
}

OpenVideoDecoder loadPlugin(std::string& error) {
    static OpenVideoDecoder open = nullptr;
    static std::string failure;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        std::error_code ec;
        std::vector<std::filesystem::path> candidates;
        if (auto path = pluginPath(); !path.empty()) candidates.push_back(path);
        for (const auto& path : candidates) {
            if (!std::filesystem::exists(path, ec)) continue;
            void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
            if (!handle) {
                failure = dlerror();
                continue;
            }
            open = reinterpret_cast<OpenVideoDecoder>(dlsym(handle, kOpenVideoDecoderSymbol));
            if (open) return;
        }
        if (failure.empty()) failure = "video input is not available (the video plugin is missing)";
    });
    error = failure;
    return open;
}

class VideoFrameSource final : public FrameSource {
public:
    VideoFrameSource(std::unique_ptr<VideoDecoder> decoder, const FrameSelection& selection, FitState fit)
        : decoder_(std::move(decoder)), chosen_(decoder_->frameTimes(), selection), fit_(fit) {}

    int frameCount() const override { return int(chosen_.count()); }

    bool load(int n, WorkPicture& work) override {
        if (!advanceTo(n)) return false;
        loadFittedFrame(frame_, fit_, work);
        return true;
    }

    // The decoded picture moves out unless the next frame shows it again.
    bool decode(int n, WorkPicture&, RgbImage& held) override {
        if (!advanceTo(n)) return false;
        // Once moved, frame_ holds an old picture, which the next frame's decoding replaces.
        if (n < frameCount() && chosen_.sourceFrame(n) == decoded_) {
            held = frame_;
        } else {
            std::swap(held, frame_);
            moved_ = true;
        }
        return true;
    }
    void place(const RgbImage& held, WorkPicture& work) const override { loadFittedFrame(held, fit_, work); }

    std::string failure(int n) const override {
        const std::string reason = decoder_->error();
        return reason.empty() ? animTruncatedText(n) : "Cannot decode frame " + std::to_string(n) + ": " + reason;
    }

    void setFit(const FitState& fit) override { fit_ = fit; }
    const RgbImage* lastPicture() const override { return decoded_ < 0 || moved_ ? nullptr : &frame_; }

private:
    // Decodes up to the source frame that makes frame n; frames are asked in order.
    bool advanceTo(int n) {
        if (n < 1 || n > frameCount()) return false;
        const int wanted = chosen_.sourceFrame(n - 1);
        if (wanted < decoded_) return false;
        while (decoded_ < wanted) {
            moved_ = false;
            if (!decoder_->nextFrame(frame_)) return false;
            ++decoded_;
        }
        return true;
    }

    std::unique_ptr<VideoDecoder> decoder_;
    FrameChoice chosen_;
    FitState fit_;
    RgbImage frame_;
    int decoded_ = -1;  // index of the frame in frame_
    bool moved_ = false;  // decode() took frame_'s picture
};

}  // namespace

FrameChoice::FrameChoice(std::span<const double> times, const FrameSelection& selection) : times_(times) {
    if (times.empty()) return;
    start_ = std::max(selection.start, 0.0);
    const double videoEnd = times.back() + lastFrameLength(times);
    const double end = selection.duration >= 0 ? std::min(start_ + selection.duration, videoEnd) : videoEnd;
    if (start_ >= end - kTimeSlack) return;
    int64_t all = 0;
    if (selection.fps > 0) {
        // Times start + k / fps before the end; the estimate is corrected to the exact comparison.
        fps_ = selection.fps;
        const double span = std::min((end - kTimeSlack - start_) * fps_, 9e15);
        all = std::max<int64_t>(0, int64_t(std::ceil(span)));
        while (all > 0 && start_ + double(all - 1) / fps_ >= end - kTimeSlack) --all;
        while (start_ + double(all) / fps_ < end - kTimeSlack) ++all;
    } else {
        // Every frame on screen during [start, end): the one showing at start and those after.
        first_ = frameShowingAt(times, start_);
        const auto last = std::lower_bound(times.begin() + first_, times.end(), end - kTimeSlack);
        all = int64_t(last - times.begin()) - first_;
    }
    every_ = std::max(selection.every, 1);
    count_ = (all + every_ - 1) / every_;
}

int FrameChoice::sourceFrame(int64_t k) const {
    const int64_t j = k * every_;
    if (fps_ > 0) return frameShowingAt(times_, start_ + double(j) / fps_);
    return first_ + int(j);
}

std::vector<int> selectFrames(std::span<const double> times, const FrameSelection& selection) {
    const FrameChoice choice(times, selection);
    std::vector<int> chosen(size_t(std::min<int64_t>(choice.count(), selection.maxFrames)));
    for (size_t k = 0; k < chosen.size(); ++k) chosen[k] = choice.sourceFrame(int64_t(k));
    return chosen;
}

std::string frameCountRefusal(int64_t count, int64_t limit) {
    if (count <= limit) return {};
    return "the chosen frames would be " + std::to_string(count) + ", more than the limit of " +
           std::to_string(limit) + " (--max-frames)";
}

void loadFittedFrame(const RgbImage& picture, const FitState& fit, WorkPicture& work) {
    const FitState placed = placedFit(fit, picture.width, picture.height, 0);
    const RgbImage view = fitPicture(picture, placed, 0).fittedView;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t c = view.at(x, y);
            work.red(x, y) = int16_t(redOf(c));
            work.green(x, y) = int16_t(greenOf(c));
            work.blue(x, y) = int16_t(blueOf(c));
        }
}

VideoOpen openVideo(const std::string& path, const VideoInput& input) {
    VideoOpen out;
    const OpenVideoDecoder open = loadPlugin(out.error);
    if (!open) return out;
    std::unique_ptr<VideoDecoder> decoder(open(path.c_str(), &out.error));
    if (!decoder) return out;
    // A frame is held three times (the decoder's frame, the RGB rows, the picture it becomes:
    // 4 + 3 + 4 bytes a pixel), bounded by the process's budget before the first is decoded.
    const int64_t w = decoder->frameWidth(), h = decoder->frameHeight();
    out.error = pictureSizeRefusal(w, h, PictureDecodeOptions{.memoryBudget = processMemoryBudget().total()}, w * h * 7);
    if (!out.error.empty()) {
        out.error = "a frame of " + std::to_string(w) + "x" + std::to_string(h) + ": " + out.error;
        return out;
    }
    const FrameChoice chosen(decoder->frameTimes(), input.selection);
    if (chosen.count() == 0) {
        out.error = "no frames in the chosen time";
        return out;
    }
    // Refused before a single frame is decoded or written.
    out.error = frameCountRefusal(chosen.count(), std::min<int64_t>(input.selection.maxFrames, INT32_MAX));
    if (!out.error.empty()) return out;
    out.source = std::make_unique<VideoFrameSource>(std::move(decoder), input.selection, input.fit);
    return out;
}

}  // namespace vextor
