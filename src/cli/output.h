#pragma once
// Writing the command's output files.
#include <optional>
#include <string>

#include "formats/compression.h"
#include "base/settings.h"
#include "picture/image.h"
#include "base/reporter.h"

namespace vextor::cli {

// Lower-case extension of a path, without the dot ("" when there is none).
std::string extensionOf(const std::string& path);
// File part of a path up to its first "." (photo.v2.jpg gives photo), as the converter names
// its outputs after the picture.
std::string baseNameOf(const std::string& path);
// "raw", "tap", "tzx", "bmp", "png", "jpg" (and "jpeg").
std::optional<SaveFormat> saveFormatNamed(const std::string& name);
// "cde", "cde-tap", "cde-tzx", "rem-tap", "rem-tzx".
std::optional<CompressedTarget> compressedTargetNamed(const std::string& name);
// Errors to stderr, status to stdout, and the overwrite question answered by --yes.
Reporter consoleReporter(bool replace);
// Writes a PNG; an existing file is replaced only when `replace` is set. Reports on stderr/stdout.
bool writePng(const std::string& path, const RgbImage& image, bool replace);

}  // namespace vextor::cli
