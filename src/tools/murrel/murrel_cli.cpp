#include "murrel_cli.h"

#include <ostream>

#include "common/command_line.h"
#include "murrel_logic.h"

namespace vextor::murrel {

namespace fs = std::filesystem;

const char* const kUsage =
    "Usage: murrel [--count N] --attributes FILE [DIR]\n"
    "       murrel            (no arguments: opens the window)\n"
    "\n"
    "Separates the static background of an animation from the bytes that change. Reads the\n"
    "6912-byte screens 1.scr .. N.scr of DIR, finds every bitmap byte that differs anywhere\n"
    "in the series, writes k.bmp for each frame (256x192, black on white, showing only the\n"
    "changing bytes) and zadnik.scr: the bitmap of 1.scr with every changing byte cleared,\n"
    "plus the 768 attribute bytes of FILE. This is what the window's \"Пуск!\" button does.\n"
    "\n"
    "  --count N          number of frames, as typed into \"Сколько статдий:\" (default 5);\n"
    "                     only its low 8 bits count (261 is 5), and 1 to 100 frames are\n"
    "                     accepted\n"
    "  --attributes FILE  the screen whose attributes zadnik.scr gets (the file chosen in\n"
    "                     the window's open dialog); at least 6912 bytes\n"
    "  DIR                the series folder; defaults to FILE's folder, as in the window\n"
    "  --help             show this text\n"
    "\n"
    "A missing frame file, or one shorter than 6144 bytes, stops the run before anything is\n"
    "written; a failure later stops it where it happens, and the files already written stay.\n"
    "Existing k.bmp and zadnik.scr files are replaced.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.\n";

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = tools::parseArguments(args, {"--count", "--attributes"}, {"--help", "-h"});
    if (parsed.flags.count("--help") || parsed.flags.count("-h")) {
        out << kUsage;
        return 0;
    }
    auto usageError = [&](const std::string& message) {
        err << "murrel: " << message << "\nTry 'murrel --help'.\n";
        return 2;
    };
    if (!parsed.error.empty()) return usageError(parsed.error);
    if (parsed.positional.size() > 1) return usageError("Give at most one series folder.");
    const auto attributes = parsed.options.find("--attributes");
    if (attributes == parsed.options.end()) return usageError("--attributes FILE is required.");

    const auto countText = parsed.options.count("--count") ? parsed.options.at("--count") : std::string(kDefaultCount);
    const auto count = parseFrameCount(countText);
    if (!count.ok()) return usageError(count.error);

    const fs::path attributeFile = attributes->second;
    const fs::path dir = parsed.positional.empty() ? seriesDirOf(attributeFile) : fs::path(parsed.positional.front());
    auto picture = makeFramePicture();
    const Status status = separateBackground(dir, attributeFile, *count.value, picture);
    if (!status.ok()) {
        err << "murrel: " << status.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace vextor::murrel
