#pragma once
// Where an animation's frames come from. The run asks for frames 1, 2, … in order (a frame may
// be asked again); the source puts each, 256 x 192, into the work picture's red, green and blue
// channels, as the uncompressed animation file holds them.
#include <cstdint>
#include <span>
#include <string>

#include "anim/avi_reader.h"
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
