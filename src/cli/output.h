#pragma once
// Writing the command's output files.
#include <optional>
#include <string>

#include "cli/names.h"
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
// "Save format" and the compressed-screen buttons by their --format words; the notes say what a
// compressed file holds.
inline constexpr Named<SaveFormat> kSaveFormatNames[] = {
    {"raw", SaveFormat::Raw}, {"tap", SaveFormat::Tap}, {"tzx", SaveFormat::Tzx},
    {"bmp", SaveFormat::Bmp}, {"png", SaveFormat::Png}, {"jpg", SaveFormat::Jpg}};
inline constexpr Named<CompressedTarget> kCompressedTargetNames[] = {
    {"cde", CompressedTarget::Cde, "raw code"},
    {"cde-tap", CompressedTarget::TapCode},
    {"cde-tzx", CompressedTarget::TzxCode, "CODE at 50000"},
    {"rem-tap", CompressedTarget::TapRem},
    {"rem-tzx", CompressedTarget::TzxRem, "in a BASIC REM line"}};
static_assert(std::size(kCompressedTargetNames) == std::size(kCompressedTargets));

// A word of kSaveFormatNames, or "jpeg" for jpg.
std::optional<SaveFormat> saveFormatNamed(const std::string& name);
std::optional<CompressedTarget> compressedTargetNamed(const std::string& name);
// Errors to stderr, status to stdout, and the overwrite question answered by --yes. A failed
// save's status line is left out: its error goes to stderr, once.
Reporter consoleReporter(bool replace);
// The name rule's refusal of an output path whose file part is empty, "." or "..", naming the
// option's value; nullopt for a usable path. The folder part is not checked.
std::optional<std::string> outputNameProblem(const std::string& output);

// An output folder with its parents; the problem, with the system's reason, when it cannot be
// made ("Cannot open file for saving. DIR: Read-only file system").
std::optional<std::string> makeFolder(const std::filesystem::path& dir);
// Writes a PNG; an existing file is replaced only when `replace` is set. Reports on stderr/stdout.
// A thumbnail is compressed fast and not waited for on disk: the file manager that asked for it
// keeps it in its own cache.
enum class PngUse { Kept, Thumbnail };
bool writePng(const std::string& path, const RgbImage& image, bool replace, PngUse use = PngUse::Kept);

}  // namespace vextor::cli
