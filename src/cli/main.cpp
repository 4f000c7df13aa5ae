// vextor-cli: the converter without windows, for scripts and tests.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/process_memory.h"
#include "base/version.h"
#include "cli/commands.h"
#include "cli/console.h"

int main(int argc, char** argv) {
    vextor::prepareProcessMemory();
    using namespace vextor::cli;
    if (vextor::asksForVersion(argc, argv)) {
        std::printf("vextor-cli %s\n", vextor::kProgramVersion);
        return 0;
    }
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(usageText().c_str(), argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (const Command* command = findCommand(argv[1])) {
        try {
            return command->run(argc, argv);
        } catch (const std::bad_alloc&) {
            // Every input is bounded by the budget; this is a machine short of memory. The
            // command line names the files.
            std::string line;
            for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
            errorLine("not enough memory to finish: " + line);
            return 1;
        }
    }
    errorLine("unknown command '" + std::string(argv[1]) + "'");
    std::fprintf(stderr, "\n%s", usageText().c_str());
    return 2;
}
