/*
 * Turns command-line arguments into one call of separateBackground, the same call the window
 * makes. runCommandLine hands the usage text, the two option names and separateSeries to the
 * shared runner; separateSeries checks the parsed arguments, fills in defaults and lets the
 * reporter turn the result into an exit status. Its argument errors return before any screen is
 * read, so they leave the folder untouched.
 */
#include "murrel_cli.h"

#include "common/command_line.h"
#include "murrel_logic.h"

namespace vextor::murrel {

namespace fs = std::filesystem;
using tools::CommandLineReporter;
using tools::ParsedArguments;

namespace {

// The default 5, the limit of 100 and the name zadnik.scr are spelled out here, so changing those
// constants in murrel_logic.h means changing this text too.
constexpr char kUsage[] =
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
    "  --version          show the version\n"
    "\n"
    "A missing frame file, or one shorter than 6144 bytes, stops the run before anything is\n"
    "written; a failure later stops it where it happens, and the files already written stay.\n"
    "Existing k.bmp and zadnik.scr files are replaced.\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.\n";

int separateSeries(const ParsedArguments& parsed, const CommandLineReporter& reporter) {
    if (parsed.positional.size() > 1) return reporter.wrongArguments("Give at most one series folder.");
    const auto attributes = parsed.options.find("--attributes");
    if (attributes == parsed.options.end()) return reporter.wrongArguments("--attributes FILE is required.");

    // The default is text as well, so it passes through the same parser and limits as a typed
    // count: 300 becomes 44 and is accepted, 256 becomes 0 and is refused.
    const auto countText = parsed.options.count("--count") ? parsed.options.at("--count") : std::string(kDefaultCount);
    const auto count = parseFrameCount(countText);
    if (!count.ok()) return reporter.wrongArguments(count.error);

    const fs::path attributeFile = attributes->second;
    // With --attributes anim/3.scr and no DIR, the series is read from anim and the results are
    // written there.
    const fs::path dir =
        parsed.positional.empty() ? tools::folderOf(attributeFile) : fs::path(parsed.positional.front());
    // Only a drawing buffer here: no afterFrame is passed, so nothing displays it between frames.
    auto picture = makeFramePicture();
    return reporter.outcome(separateBackground(dir, attributeFile, *count.value, picture));
}

}  // namespace

int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return tools::runCommandLine({"murrel", kUsage, {"--count", "--attributes"}}, args, out, err, separateSeries);
}

}  // namespace vextor::murrel
