#pragma once
// The options of a video input: which frames (by time) and how each is fitted.
#include <optional>
#include <string>

#include "anim/video_reader.h"
#include "cli/options.h"

namespace vextor::cli {

// Seconds from "12.5", "1:05" or "1:02:03.5"; nullopt for anything else.
std::optional<double> parseTime(const std::string& text);

extern const Option<VideoInput> kVideoOptions[8];

}  // namespace vextor::cli
