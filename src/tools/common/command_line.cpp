/*
 * Splits an argument list into options, flags and positional arguments, then prints the usage,
 * reports a refused list or hands the result to the tool's run. Parsing stops at the first error
 * and keeps what was read before it, so the order of the arguments can decide which answer the
 * user gets. The outcome is an exit status, and messages go to the streams the caller passes in.
 */
#include "command_line.h"

#include <ostream>

namespace vextor::tools {

ParsedArguments parseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option and counts as positional, as does everything
        // after "--".
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 1, "-") != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (flagOptions.count(name) && equals == std::string::npos) {
            parsed.flags.insert(name);
        } else if (valueOptions.count(name)) {
            if (equals != std::string::npos) {
                parsed.options[name] = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "--first -5" stores "-5";
                // the increment keeps the loop from reading it again.
                parsed.options[name] = args[++i];
            } else {
                parsed.error = "Option " + name + " needs a value.";
                return parsed;
            }
        } else {
            parsed.error = "Unknown option: " + arg;
            return parsed;
        }
    }
    return parsed;
}

int CommandLineReporter::wrongArguments(std::string_view message) const {
    err_ << program_ << ": " << message << "\nTry '" << program_ << " --help'.\n";
    return kExitWrongArguments;
}

int CommandLineReporter::fileFailed(std::string_view message) const {
    err_ << program_ << ": " << message << "\n";
    return kExitFileFailed;
}

int CommandLineReporter::outcome(const Status& status) const {
    return status.ok() ? kExitDone : fileFailed(status.error);
}

int runCommandLine(const CommandLineTool& tool, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err, const CommandLineRun& run) {
    const auto parsed = parseArguments(args, tool.valueOptions, {"--help", "-h"});
    // Tested before the error: "--help --bogus" prints the usage, while "--bogus --help" stops
    // before the flag is seen and is refused.
    if (parsed.flags.count("--help") || parsed.flags.count("-h")) {
        out << tool.usage;
        return kExitDone;
    }
    const CommandLineReporter reporter(tool.program, err);
    if (!parsed.error.empty()) return reporter.wrongArguments(parsed.error);
    return run(parsed, reporter);
}

}  // namespace vextor::tools
