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
    "  info FILE             recognise a screen file: its kind and description\n"
    "  view FILE -o OUT      show a screen file as a picture, or save it again in another format\n"
    "  animate INPUT.avi     convert every frame of an uncompressed 256x192 AVI into numbered\n"
    "                        screen files or one tape\n"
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
    if (command == "info") return vextor::cli::runInfo(argc, argv);
    if (command == "view") return vextor::cli::runView(argc, argv);
    if (command == "animate") return vextor::cli::runAnimate(argc, argv);
    std::fprintf(stderr, "vextor-cli: unknown command '%s'\n\n%s", command.c_str(), kUsage);
    return 2;
}
