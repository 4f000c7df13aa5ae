#pragma once
// Where an animation's frames come from. The run asks for frames 1, 2, … in order (a frame may
// be asked again); the source puts each, 256 x 192, into the work picture's red, green and blue
// channels, as the uncompressed animation file holds them.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "anim/avi_reader.h"
#include "picture/fitting.h"
#include "picture/image.h"
#include "picture/work_picture.h"

namespace vextor {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual int frameCount() const = 0;
    // False, touching nothing, when frame n cannot be had.
    virtual bool load(int n, WorkPicture& work) = 0;
    // Why frame n could not be had.
    virtual std::string failure(int n) const { return animTruncatedText(n); }
    // A source whose frames have a size of their own (a video) fits them by `fit` from the next
    // load on, as a picture is fitted in geometry 0; screen-sized frames ignore it.
    virtual void setFit(const FitState&) {}
    // The frame last loaded as the source holds it, before fitting; null for screen-sized frames.
    virtual const RgbImage* lastPicture() const { return nullptr; }

    // load() in two steps, for runs that convert frames on several threads: decode() on one
    // thread in frame order, then place() on any thread. A source that only decodes puts the
    // frame in `work` itself; one that also fits leaves the decoded picture in `held`.
    virtual bool decode(int n, WorkPicture& work, RgbImage& /*held*/) { return load(n, work); }
    virtual void place(const RgbImage& /*held*/, WorkPicture& /*work*/) const {}
};

// A source's frames from frame `first` on, numbered from 1: a run that starts at a chosen frame.
class FramesFrom final : public FrameSource {
public:
    FramesFrom(FrameSource& source, int first) : source_(source), skip_(first - 1) {}
    int frameCount() const override { return source_.frameCount() - skip_; }
    bool load(int n, WorkPicture& work) override { return source_.load(n + skip_, work); }
    std::string failure(int n) const override { return source_.failure(n + skip_); }
    void setFit(const FitState& fit) override { source_.setFit(fit); }
    const RgbImage* lastPicture() const override { return source_.lastPicture(); }
    bool decode(int n, WorkPicture& work, RgbImage& held) override { return source_.decode(n + skip_, work, held); }
    void place(const RgbImage& held, WorkPicture& work) const override { source_.place(held, work); }

private:
    FrameSource& source_;
    int skip_;
};

// Some of a source's frames, in the order `chosen` lists them (0-based, ascending, repeats
// allowed): the frames --start, --duration, --fps and --every choose.
class ChosenFrames final : public FrameSource {
public:
    ChosenFrames(std::unique_ptr<FrameSource> source, std::vector<int> chosen)
        : source_(std::move(source)), chosen_(std::move(chosen)) {}
    int frameCount() const override { return int(chosen_.size()); }
    bool load(int n, WorkPicture& work) override {
        return n >= 1 && n <= frameCount() && source_->load(chosen_[size_t(n - 1)] + 1, work);
    }
    std::string failure(int n) const override {
        return n >= 1 && n <= frameCount() ? source_->failure(chosen_[size_t(n - 1)] + 1) : animTruncatedText(n);
    }

private:
    std::unique_ptr<FrameSource> source_;
    std::vector<int> chosen_;
};

// The fixed-layout animation file, read where it lies.
class AviFrameSource final : public FrameSource {
public:
    AviFrameSource(std::span<const uint8_t> file, const AnimHeader& header) : file_(file), header_(header) {}
    int frameCount() const override { return header_.frameCount; }
    bool load(int n, WorkPicture& work) override { return readAnimFrame(file_, header_, n, work); }

private:
    std::span<const uint8_t> file_;
    AnimHeader header_;
};

}  // namespace vextor
