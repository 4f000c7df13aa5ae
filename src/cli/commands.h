#pragma once
// The subcommands of vextor-cli as one table: main dispatches through it and prints its usage
// from it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace vextor::cli {

struct Command {
    std::string_view name;
    std::string_view arguments;  // what the usage shows after the name
    std::string_view summary;
    int (*run)(int argc, char** argv);  // returns the process exit code
    // Every option the command accepts, from its option tables, with the values of those that
    // take one from a list.
    std::vector<ListedOption> (*options)();
};

std::span<const Command> commands();
const Command* findCommand(std::string_view name);
// The program's own --help: the commands and what they do.
std::string usageText();

int runModes(int argc, char** argv);
int runConvert(int argc, char** argv);
int runInfo(int argc, char** argv);
int runView(int argc, char** argv);
int runAnimate(int argc, char** argv);
int runExport(int argc, char** argv);
int runGallery(int argc, char** argv);

// The options every command takes (--quiet, -v), all that modes and info take.
std::vector<ListedOption> messageOptions();
std::vector<ListedOption> convertOptions();
std::vector<ListedOption> viewOptions();
std::vector<ListedOption> animateOptions();
std::vector<ListedOption> exportOptions();
std::vector<ListedOption> galleryOptions();

}  // namespace vextor::cli
