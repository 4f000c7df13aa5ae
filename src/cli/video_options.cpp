/*
 * Reads the options that pick the frames of a video and say how each is fitted. Each table row
 * parses its value and stores it in a VideoInput, either in the selection or in the fit. Times go
 * through readTime to parseTime, which does the parsing and leaves the error message to its
 * caller.
 */
#include "cli/video_options.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/fit_options.h"

namespace vextor::cli {

namespace {

bool readTime(OptionValues& in, double& out) {
    auto v = in.value();
    if (!v) return false;
    auto t = parseTime(*v);
    if (!t) return in.error = in.opt + " expects seconds or [H:]M:S, got '" + *v + "'", false;
    out = *t;
    return true;
}

bool readRate(OptionValues& in, double& out) {
    auto v = in.value();
    if (!v) return false;
    char* end = nullptr;
    const double rate = std::strtod(v->c_str(), &end);
    // end must have reached the terminator, so "25fps" is refused. Writing !(rate > 0) instead of
    // rate <= 0 also refuses NaN, and the upper limit refuses infinity.
    if (v->empty() || *end != '\0' || !(rate > 0) || rate > 1000)
        return in.error = in.opt + " expects frames a second above 0, got '" + *v + "'", false;
    out = rate;
    return true;
}

}  // namespace

std::optional<double> parseTime(const std::string& text) {
    // The total is carried from piece to piece, each step multiplying by 60: "1:02:03.5" gives 1,
    // then 62, then 3723.5. Pieces are not held below 60, so "90:00" is 5400 seconds.
    double total = 0;
    size_t pos = 0;
    for (int part = 0; part < 3; ++part) {
        const size_t colon = text.find(':', pos);
        const std::string piece = text.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        char* end = nullptr;
        const double v = std::strtod(piece.c_str(), &end);
        const bool last = colon == std::string::npos;
        // Only the last piece may have a fraction; the others are whole minutes or hours.
        if (piece.empty() || *end != '\0' || v < 0 || (!last && piece.find_first_not_of("0123456789") != piece.npos))
            return std::nullopt;
        total = total * 60 + v;
        if (last) return total;
        pos = colon + 1;
    }
    // Reached only when the third piece was still followed by a colon, as in "1:2:3:4".
    return std::nullopt;
}

// constinit makes the compiler refuse the table if it would need setting up at run time, so its
// contents do not depend on the order in which static objects are initialised.
constinit const Option<VideoInput> kVideoOptions[8] = {
    {"--start", "TIME", "first frame: the one showing at TIME (seconds or [H:]M:S)",
     [](VideoInput& v, OptionValues& in) { return readTime(in, v.selection.start); }},
    {"--duration", "TIME", "how much of the video to take from --start (default: to the end)",
     [](VideoInput& v, OptionValues& in) { return readTime(in, v.selection.duration); }},
    {"--fps", "N", "N frames a second, each the one showing at its time (frames are\ndropped or repeated; default: every frame)",
     [](VideoInput& v, OptionValues& in) { return readRate(in, v.selection.fps); }},
    {"--every", "N", "then keep only every Nth frame",
     [](VideoInput& v, OptionValues& in) { return in.intValue(1, 1000000, v.selection.every); }},
    {"--max-frames", "N",
     [] { return "refuse a run of more than N frames, before any is written (default " +
                 std::to_string(kDefaultMaxFrames) + ")"; },
     [](VideoInput& v, OptionValues& in) {
         int limit = 0;
         if (!in.intValue(1, INT32_MAX, limit)) return false;
         v.selection.maxFrames = limit;
         return true;
     }},
    {"--fit", fittingValues, [] { return "how each frame is fitted:\n" + fittingHelp(); },
     [](VideoInput& v, OptionValues& in) { return readFitting(in, v.fit); }},
    {"--offset", "X,Y", [] { return offsetHelp("where the 256x192 cut of a larger frame starts"); },
     [](VideoInput& v, OptionValues& in) { return readOffset(in, v.fit); }},
    {"--snap", "X,Y", "offset snap as bit counts 0..4",
     [](VideoInput& v, OptionValues& in) { return readSnap(in, v.fit); }},
};

}  // namespace vextor::cli
