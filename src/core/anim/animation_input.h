#pragma once
// An animation file opened for the run: an uncompressed 24-bit 256 x 192 AVI goes through the
// fixed-layout reader, as it always has; anything else through the video libraries.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "anim/avi_reader.h"
#include "anim/frame_source.h"
#include "anim/video_reader.h"

namespace vextor {

struct AnimationInput {
    AnimFile file;      // the fixed-layout file, held while its frames are read
    AnimHeader header;  // its header, when that reader takes the file
    std::unique_ptr<FrameSource> source;
    bool video = false;
    bool opened = false;  // the file could be opened (a failure after that is about its content)
    std::string error;  // without a source: the message to show
};

// Which reader an animation file goes to, from its first kAnimHeaderSearch bytes and their
// header: the fixed-layout reader; the video libraries; or none, with the fixed-layout
// reader's header message (an uncompressed AVI of the wrong size or depth).
enum class AnimationReader { FixedLayout, Video, HeaderMessage };
AnimationReader chooseAnimationReader(std::span<const uint8_t> head, const AnimHeader& header);

// A file neither reader takes gets the fixed-layout reader's header message when it is an AVI
// (so a 320x240 uncompressed one still hears its size is wrong) and otherwise one naming the
// file and the video libraries' reason.
AnimationInput openAnimation(const std::string& path, const VideoInput& video);

}  // namespace vextor
