#pragma once
// The headless mode both tools share: the option reader ("--name value", "--name=value", flags
// and positional arguments, errors as text), --help, and the messages and exit statuses of a
// run. Each tool brings its usage text, its options and what a run does.
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/tool_io.h"

namespace vextor::tools {

constexpr int kExitDone = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitWrongArguments = 2;

struct ParsedArguments {
    std::map<std::string, std::string> options;  // "--first" -> "7"
    std::set<std::string> flags;                 // "--help"
    std::vector<std::string> positional;
    std::string error;                           // empty when the arguments were understood
};

ParsedArguments parseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions);

// What sets one tool's command line apart from the other's.
struct CommandLineTool {
    std::string_view program;            // starts every message: "kinetra: ..."
    std::string_view usage;              // printed by --help
    std::set<std::string> valueOptions;  // the options that take a value
};

// Tells a run's failures on stderr under the program's name; each call gives the exit status
// to return with it.
class CommandLineReporter {
public:
    CommandLineReporter(std::string_view program, std::ostream& err) : program_(program), err_(err) {}

    int wrongArguments(std::string_view message) const;  // also points to --help
    int fileFailed(std::string_view message) const;
    int outcome(const Status& status) const;  // done, or failed with the status's message

private:
    std::string_view program_;
    std::ostream& err_;
};

using CommandLineRun = std::function<int(const ParsedArguments&, const CommandLineReporter&)>;

// --help or -h prints the usage; arguments the reader refuses are wrong arguments; anything
// else is the tool's `run`, whose result is the exit status.
int runCommandLine(const CommandLineTool& tool, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err, const CommandLineRun& run);

}  // namespace vextor::tools
