#pragma once
// Reading the files a user names. Only regular files (after following links) are read, or
// standard input for "-": a FIFO would block the program for ever, a device such as /dev/zero
// never ends, a folder has no bytes. Whole-file reads stop at a limit before they allocate more,
// so an endless or huge input costs a refusal, not the process's memory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vextor {

// The name standard input goes by where a command reads one.
inline constexpr std::string_view kStandardInputName = "-";

// What a file of this st_mode is when it is not a regular file ("a folder", "a FIFO",
// "a character device" ...); empty for a regular file.
std::string_view nonRegularKind(unsigned mode);
// "is a FIFO, not a regular file" and the like.
std::string notRegularText(unsigned mode);

// "1 MB" below a gigabyte (rounded up, so a refusal never reads "256 MB, the limit is 256 MB"),
// "1.5 GB" from there on.
std::string memorySizeText(int64_t bytes);

// Why `path` cannot be read as an input, or nullopt when it is a regular file (or "-"): the
// system's reason when it cannot be looked at ("No such file or directory"), else
// "is a FIFO, not a regular file" and the like. Looks without opening, so it never blocks.
std::optional<std::string> inputFileProblem(const std::filesystem::path& path);

struct InputRead {
    std::optional<std::vector<uint8_t>> bytes;
    std::string error;  // without bytes: the reason, as inputFileProblem or "the file is 300 MB, ..."
    int64_t refusedSize = 0;  // the size of a file refused for being larger than the limit
};

// The whole of `path` ("-" for standard input), refused when it is more than `limit` bytes.
InputRead readInputFile(const std::filesystem::path& path, int64_t limit);

}  // namespace vextor
