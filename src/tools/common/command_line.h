#pragma once
// The small option reader both tools' headless modes share: "--name value", "--name=value",
// flags and positional arguments, with errors as text.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vextor::tools {

struct ParsedArguments {
    std::map<std::string, std::string> options;  // "--first" -> "7"
    std::set<std::string> flags;                 // "--help"
    std::vector<std::string> positional;
    std::string error;                           // empty when the arguments were understood
};

ParsedArguments parseArguments(const std::vector<std::string>& args, const std::set<std::string>& valueOptions,
                               const std::set<std::string>& flagOptions);

}  // namespace vextor::tools
