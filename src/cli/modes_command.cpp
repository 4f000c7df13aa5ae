/*
 * Prints the table of conversion modes as fixed-width text columns, after running the command line
 * through the shared argument reader.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/options.h"

#include "cli/commands.h"
#include "modes/mode_table.h"

namespace vextor::cli {

int runModes(int argc, char** argv) {
    constexpr std::string_view kIntro =
        "Usage: vextor-cli modes\n\nLists every conversion mode: number, group, label, screen kind, and whether this "
        "build converts it.\n";
    Args args(argc, argv, 2);
    std::vector<std::string> none;
    // No table is added to the OptionSet, so it holds just the message options; required is false,
    // since a call without positionals is the normal one.
    if (auto stop = readArguments(args, "modes", "", none, kIntro, OptionSet(24), false)) return *stop;
    if (!none.empty()) return usageError("modes takes no arguments, got '" + none[0] + "'");
    std::printf("%-5s %-22s %-31s %-5s %s\n", "mode", "group", "label", "kind", "available");
    for (const ModeEntry& m : modeTable())
        std::printf("%-5d %-22s %-31s %-5d %s\n", m.number, groupInfo(m.group).title, m.label, m.screenKind,
                    m.chain ? "yes" : "no");
    return 0;
}

}  // namespace vextor::cli
