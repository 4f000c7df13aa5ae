/*
 * Turns number texts, file reads and file writes into values that carry either a result or a
 * message for the user, so that callers need no exception handling for ordinary failures. Reading
 * checks the path in steps, from existence to kind to opening to length, and the first step that
 * fails supplies the message. Writing hands over to the main program's writer and only words its
 * error.
 */
#include "tool_io.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "base/atomic_file.h"
#include "base/input_file.h"

namespace vextor::tools {

std::optional<int32_t> parseDecimal(std::string_view text) {
    // from_chars takes no plus sign; a lone or doubled sign is not a number.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-')) return std::nullopt;
    int32_t value = 0;
    // Parsing stops at the first non-digit, so "12a" leaves end short of the text's end and is
    // refused; "2147483648" is refused through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

Result<std::vector<uint8_t>> readFileStart(const std::filesystem::path& path, size_t count) {
    using R = Result<std::vector<uint8_t>>;
    // Passing ec keeps the two queries from throwing; a query that fails answers false, so an
    // unreachable path is reported as not found.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return R::failure("File not found: " + path.string());
    if (std::filesystem::is_directory(path, ec)) return R::failure("Not a file: " + path.string());
    // Looked at before opening: a FIFO would block the open, a device never end.
    if (auto problem = inputFileProblem(path)) return R::failure("Not a file: " + path.string() + ": " + *problem);
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::failure("Cannot open file: " + path.string());
    std::vector<uint8_t> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
    const auto got = size_t(in.gcount());
    // Longer files pass, their tail unread. Reaching the end early sets eof and fail but not bad,
    // which separates a short file from a read error.
    if (got < count) {
        if (in.bad()) return R::failure("Cannot read file: " + path.string());
        return R::failure("File too short: " + path.string() + " holds " + std::to_string(got) +
                          " bytes, at least " + std::to_string(count) + " are needed.");
    }
    return R::success(std::move(bytes));
}

Status writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    if (const int error = vextor::writeFileAtomically(path, bytes, Existing::Replace))
        return Status::failure("Cannot save file: " + fileErrorText(path, error));
    return Status::success();
}

std::filesystem::path seriesFile(const std::filesystem::path& dir, int64_t number, std::string_view extension) {
    // No zero padding: 7 with ".scr" gives "7.scr", the dot coming from the extension.
    return dir / (std::to_string(number) + std::string(extension));
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace vextor::tools
