#pragma once
// The boundary to the video plugin, which alone links the FFmpeg libraries: those pull in
// dozens of shared libraries, which would cost every start of the program, so they are loaded
// only when a video is opened. The plugin decodes; choosing and fitting frames stays here.
#include <string>
#include <vector>

#include "picture/image.h"

namespace vextor {

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // Presentation time in seconds of every frame of the video stream, ascending.
    virtual const std::vector<double>& frameTimes() const = 0;
    // The frames' size as decoded, before any turning.
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;
    // The next frame in presentation order; false at the end of the stream or when it cannot
    // be decoded (error() says why).
    virtual bool nextFrame(RgbImage& out) = 0;
    virtual std::string error() const = 0;
};

// The plugin's one entry point: a decoder for the file, or nullptr with the reason in *error.
using OpenVideoDecoder = VideoDecoder* (*)(const char* path, std::string* error);
inline constexpr const char* kOpenVideoDecoderSymbol = "vextorOpenVideoDecoder";
inline constexpr const char* kVideoPluginName = "libvextor_video.so";

}  // namespace vextor
