#include "command_line.h"

namespace vextor::tools {

ParsedArguments parseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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

}  // namespace vextor::tools
