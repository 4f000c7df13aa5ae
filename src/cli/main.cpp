// vextor-cli: the converter without windows, for scripts and tests.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace {

const char* const kUsage =
    "Usage: vextor-cli COMMAND [options]\n"
    "\n"
    "Commands:\n"
    "  modes                 list the conversion modes (number, group, label, screen kind)\n"
    "  convert INPUT [opts]  convert a PC picture (BMP, PNG, JPEG, GIF, IFF) into a screen\n"
    "\n"
    "Run 'vextor-cli COMMAND --help' for the options of a command.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    if (command == "modes") return vextor::cli::runModes(argc, argv);
    if (command == "convert") return vextor::cli::runConvert(argc, argv);
    std::fprintf(stderr, "vextor-cli: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return 2;
}
