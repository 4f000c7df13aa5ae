/*
 * Turns output paths and format words into values, and writes a PNG with its messages going to the
 * console. writePng checks the name, settles whether an existing file may be replaced, encodes,
 * then writes, stopping with a reported error at the first step that fails. consoleReporter
 * supplies the answers and message routes for those steps.
 */
#include "cli/output.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cli/console.h"
#include "formats/picture_writers.h"
#include "formats/save_flow.h"

namespace vextor::cli {

std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold in a non-ASCII name.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string baseNameOf(const std::string& path) {
    const std::string file = std::filesystem::path(path).filename().string();
    return file.substr(0, file.find('.'));
}

std::optional<SaveFormat> saveFormatNamed(const std::string& name) {
    // The result points into the table, so the temporary string made for this call may end with
    // the statement. Matching is case-sensitive.
    const auto* format = findNamed(kSaveFormatNames, name == "jpeg" ? "jpg" : name);
    return format ? std::optional(*format) : std::nullopt;
}

std::optional<CompressedTarget> compressedTargetNamed(const std::string& name) {
    const auto* target = findNamed(kCompressedTargetNames, name);
    return target ? std::optional(*target) : std::nullopt;
}

Reporter consoleReporter(bool replace) {
    Reporter r;
    r.error = errorLine;
    r.status = [](const std::string& text) {
        if (text.find(" not saved: ") == std::string::npos) message(text);
    };
    r.confirm = [replace](const std::string& question) {
        if (!replace) message(question + " No (use --yes to replace it)");
        return replace;
    };
    return r;
}

std::optional<std::string> makeFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A path that is already there as something other than a folder counts as a failure too, so
    // nullopt means dir is a folder.
    if (!ec && !std::filesystem::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec) return std::nullopt;
    return std::string(kCannotOpenText) + " " + fileErrorText(dir, ec.value());
}

std::optional<std::string> outputNameProblem(const std::string& output) {
    // "out/" has an empty file part and "a/.." ends in "..", so both are refused; "a/x.png"
    // passes.
    const std::string file = std::filesystem::path(output).filename().string();
    if (!file.empty() && file != "." && file != "..") return std::nullopt;
    return "'" + output + "': " + std::string(kNameNotValidText);
}

bool writePng(const std::string& path, const RgbImage& image, bool replace, PngUse use) {
    const Reporter reporter = consoleReporter(replace);
    if (auto problem = outputNameProblem(path)) {
        reporter.reportError(*problem);
        return false;
    }
    const std::filesystem::path target = std::filesystem::absolute(path);
    const auto existing = askToReplace(target, reporter);
    if (!existing) {
        reporter.reportError(std::string(kAbortedText));
        return false;
    }
    const bool thumbnail = use == PngUse::Thumbnail;
    // Encoding waits until replacement is settled, so a refused overwrite costs no compression.
    const auto bytes = encodePng(image, thumbnail ? PngEffort::Fast : PngEffort::Default);
    if (!bytes) {
        reporter.reportError(std::string(kCannotOpenText) + " " + target.string());
        return false;
    }
    if (auto error = writeFileAtomic(target, *bytes, *existing, thumbnail ? Flush::Skip : Flush::ToDisk, &reporter)) {
        reporter.reportError(*error);
        return false;
    }
    message("Written " + target.string());
    return true;
}

}  // namespace vextor::cli
