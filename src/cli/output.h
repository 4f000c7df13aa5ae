#pragma once
// Writing the command's output files.
#include <string>

#include "picture/image.h"
#include "reporter.h"

namespace vextor::cli {

// Lower-case extension of a path, without the dot ("" when there is none).
std::string extensionOf(const std::string& path);
// Errors to stderr, status to stdout, and the overwrite question answered by --yes.
Reporter consoleReporter(bool replace);
// Writes a PNG; an existing file is replaced only when `replace` is set. Reports on stderr/stdout.
bool writePng(const std::string& path, const RgbImage& image, bool replace);

}  // namespace vextor::cli
