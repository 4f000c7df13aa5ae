#pragma once
// Murrel without a window: the arguments say what the count field and the open dialog would,
// and the run is the "Пуск!" button's.
#include <iosfwd>
#include <string>
#include <vector>

namespace vextor::murrel {

// Returns the exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments
// (a refused count included).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vextor::murrel
