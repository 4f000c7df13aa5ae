#pragma once
// Errors as values, file reading and atomic writing, and the decimal parse of the tools' number
// fields. Nothing here prints: the window shows messages in a box, the command line on stderr.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vextor::tools {

// Success, or the message to show the user.
struct Status {
    std::string error;

    bool ok() const { return error.empty(); }
    static Status success() { return {}; }
    static Status failure(std::string message) { return {std::move(message)}; }
};

template <class T>
struct Result {
    std::optional<T> value;
    std::string error;

    bool ok() const { return value.has_value(); }
    static Result success(T v) { return {std::move(v), {}}; }
    static Result failure(std::string message) { return {std::nullopt, std::move(message)}; }
};

// A whole decimal integer in the 32-bit range with an optional sign, nothing else around it
// (the number fields and frame names hold plain decimal numbers).
std::optional<int32_t> parseDecimal(std::string_view text);

// The first `count` bytes of a file; a missing, unreadable or shorter file is an error naming it.
Result<std::vector<uint8_t>> readFileStart(const std::filesystem::path& path, size_t count);

// Replaces `path` whole or not at all (the main program's atomic writer); the error names the
// path and the system's reason.
Status writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// `dir` / (decimal n + extension), the names of a numbered series.
std::filesystem::path seriesFile(const std::filesystem::path& dir, int64_t number, std::string_view extension);

// The folder of a chosen file, where its series lies. A bare name gives "." rather than an empty
// path, so the folder can still be listed.
std::filesystem::path folderOf(const std::filesystem::path& file);

}  // namespace vextor::tools
