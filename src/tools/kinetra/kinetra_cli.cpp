/*
 * Runs a frame conversion from the command line. The shared driver parses the arguments and calls
 * convertSeries, which turns the one positional argument into a folder with a default frame range,
 * lets the options override either end, and passes the range to convertFrames. Mistakes in the
 * arguments and failures with files take separate reporter calls, because they end in different
 * exit statuses.
 */
#include "kinetra_cli.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "common/command_line.h"
#include "kinetra_logic.h"

namespace vextor::kinetra {

namespace fs = std::filesystem;
using tools::CommandLineReporter;
using tools::ParsedArguments;

namespace {

// Repeats in words what the code decides elsewhere: the default ranges come from seriesOfTarget
// and openSeries, and the exit statuses from the shared constants. A change there needs the same
// change in this text.
constexpr char kUsage[] =
    "Usage: kinetra [--first F] [--last L] DIR|FILE\n"
    "       kinetra            (no arguments: opens the window)\n"
    "\n"
    "Renders a numbered series of 6912-byte screen files (1.scr, 2.scr ... in one folder)\n"
    "as black-on-white 256x216 BMP pictures, n.bmp beside each n.scr: the bitmap in screen\n"
    "order and, below it, the 768 attribute bytes as raw bit patterns. This is what the\n"
    "window's \"Конвертировать\" button does.\n"
    "\n"
    "  DIR        the series folder; the range defaults to 1 .. the largest n of the\n"
    "             n.scr files there (names compared case-sensitively)\n"
    "  FILE       one screen file of the series, as if chosen with \"Открыть\": the range\n"
    "             defaults to its own number .. the largest n in its folder\n"
    "  --first F  first frame number (0 or more)\n"
    "  --last L   last frame number (0 or more); nothing is done when L is below F\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Every number from F to L gets a picture: a number without its n.scr repeats the\n"
    "previous picture (a blank one for the first). A screen file shorter than 6912 bytes\n"
    "stops the run with an error; the pictures already written stay. Existing n.bmp files\n"
    "are replaced.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.\n";

// A folder is the whole series; a file is what "Открыть" would make of it.
Result<SeriesRange> seriesOfTarget(const fs::path& target) {
    std::error_code ec;
    // Tested before exists(), which is true for a folder as well and would have openSeries read
    // the folder's name as a frame number.
    if (fs::is_directory(target, ec)) return Result<SeriesRange>::success({target, 1, largestFrameNumber(target)});
    if (fs::exists(target, ec)) return openSeries(target);
    return Result<SeriesRange>::failure("No such file or folder: " + target.string());
}

int convertSeries(const ParsedArguments& parsed, const CommandLineReporter& reporter) {
    if (parsed.positional.size() != 1) return reporter.wrongArguments("Give one series folder or screen file.");
    // The target is resolved before the options are read, so a missing folder gives status 1 even
    // when "--first" is malformed too.
    auto range = seriesOfTarget(parsed.positional.front());
    if (!range.ok()) return reporter.fileFailed(range.error);

    // Pairs each option with a pointer to the field it overrides; an absent option leaves the
    // default. With 1.scr to 7.scr in the folder, "--last 3" turns 1..7 into 1..3.
    for (const auto& [option, field] :
         {std::pair{"--first", &range.value->first}, std::pair{"--last", &range.value->last}}) {
        const auto it = parsed.options.find(option);
        if (it == parsed.options.end()) continue;
        const auto number = tools::parseDecimal(it->second);
        // A number beyond 32 bits, such as 2147483648, is refused here too.
        if (!number)
            return reporter.wrongArguments(std::string(option) + " needs a whole number, not \"" + it->second + "\".");
        // Frame numbers name files: a negative one would write "-5.bmp".
        if (*number < 0)
            return reporter.wrongArguments(std::string(option) + " takes a frame number 0.." +
                                           std::to_string(INT32_MAX) + ", not \"" + it->second + "\".");
        *field = *number;
    }

    // One picture serves the whole run, since convertFrames repeats it for numbers without a
    // screen file. An empty range, such as 1..0 from a folder without frames, writes nothing and
    // gives status 0.
    auto picture = makeFramePicture();
    return reporter.outcome(convertFrames(range.value->dir, range.value->first, range.value->last, picture));
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return tools::runCommandLine({"kinetra", kUsage, {"--first", "--last"}}, args, out, err, convertSeries);
}

}  // namespace vextor::kinetra
