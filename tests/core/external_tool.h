#pragma once
// Runs a program nobody here wrote (the fuse utilities) on a file on disk and returns what it
// printed; a non-zero exit status is appended as a line of its own.
#include <cstdio>
#include <string>

namespace vextor::testing_support {

inline std::string runTool(const std::string& command) {
    std::string output;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
        if (::pclose(p) != 0) output += "\n<exit status not zero>";
    }
    return output;
}

}  // namespace vextor::testing_support
