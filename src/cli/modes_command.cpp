/*
 * Prints the mode table as aligned text, one row per mode, or a short usage text when the first
 * argument asks for help.
 */
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "modes/mode_table.h"

namespace vextor::cli {

int runModes(int argc, char** argv) {
    if (argc > 2 && (!std::strcmp(argv[2], "--help") || !std::strcmp(argv[2], "-h"))) {
        std::puts("Usage: vextor-cli modes\n\nLists every conversion mode: number, group, label, screen kind, "
                  "and whether this build converts it.");
        return 0;
    }
    // The column widths match those of the rows below; change both formats together.
    std::printf("%-5s %-22s %-31s %-5s %s\n", "mode", "group", "label", "kind", "available");
    // A mode counts as available when its entry has a chain.
    for (const ModeEntry& m : modeTable())
        std::printf("%-5d %-22s %-31s %-5d %s\n", m.number, groupInfo(m.group).title, m.label, m.screenKind,
                    m.chain ? "yes" : "no");
    return 0;
}

}  // namespace vextor::cli
