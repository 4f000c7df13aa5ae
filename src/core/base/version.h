#pragma once
// The program's version as the user reads it (About box, exported assembler headers, --version).
#include <string_view>

#include "base/version_number.h"

namespace vextor {

inline constexpr char kProgramVersion[] = VEXTOR_VERSION_TEXT;

// A program's command line is `--version` and nothing else.
inline bool asksForVersion(int argc, char** argv) { return argc == 2 && std::string_view(argv[1]) == "--version"; }

}  // namespace vextor
