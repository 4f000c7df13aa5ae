#include "kinetra_cli.h"

#include <ostream>
#include <system_error>

#include "common/command_line.h"
#include "kinetra_logic.h"

namespace vextor::kinetra {

namespace fs = std::filesystem;

const char* const kUsage =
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
    "  --first F  first frame number\n"
    "  --last L   last frame number; nothing is done when L is below F\n"
    "  --help     show this text\n"
    "\n"
    "Every number from F to L gets a picture: a number without its n.scr repeats the\n"
    "previous picture (a blank one for the first). A screen file shorter than 6912 bytes\n"
    "stops the run with an error; the pictures already written stay. Existing n.bmp files\n"
    "are replaced.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.\n";

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = tools::parseArguments(args, {"--first", "--last"}, {"--help", "-h"});
    if (parsed.flags.count("--help") || parsed.flags.count("-h")) {
        out << kUsage;
        return 0;
    }
    auto usageError = [&](const std::string& message) {
        err << "kinetra: " << message << "\nTry 'kinetra --help'.\n";
        return 2;
    };
    if (!parsed.error.empty()) return usageError(parsed.error);
    if (parsed.positional.size() != 1) return usageError("Give one series folder or screen file.");

    const fs::path target = parsed.positional.front();
    std::error_code ec;
    SeriesRange range;
    if (fs::is_directory(target, ec)) {
        range.dir = target;
        range.first = 1;
        range.last = largestFrameNumber(target);
    } else if (fs::exists(target, ec)) {
        auto opened = openSeries(target);
        if (!opened.ok()) {
            err << "kinetra: " << opened.error << "\n";
            return 1;
        }
        range = *opened.value;
    } else {
        err << "kinetra: No such file or folder: " << target.string() << "\n";
        return 1;
    }

    for (const auto& [option, field] : {std::pair{"--first", &range.first}, std::pair{"--last", &range.last}}) {
        const auto it = parsed.options.find(option);
        if (it == parsed.options.end()) continue;
        const auto number = tools::parseDecimal(it->second);
        if (!number) return usageError(std::string(option) + " needs a whole number, not \"" + it->second + "\".");
        *field = *number;
    }

    auto picture = makeFramePicture();
    const Status status = convertFrames(range.dir, range.first, range.last, picture);
    if (!status.ok()) {
        err << "kinetra: " << status.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace vextor::kinetra
