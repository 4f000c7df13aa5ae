#pragma once
// Kinetra without a window: the arguments say what the "Открыть" dialog and the two range fields
// would, and the run is the "Конвертировать" button's.
#include <iosfwd>
#include <string>
#include <vector>

namespace vextor::kinetra {

// Returns the exit status: 0 done, 1 a file could not be read or written, 2 wrong arguments.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vextor::kinetra
