/*
 * Reads a named file or standard input whole into memory, up to a byte limit, and words each
 * refusal as text. A path is opened first and then judged by its descriptor, so the type and size
 * checked belong to the very file that is read. Both sources end in one read loop that enforces
 * the limit itself, because a stream has no size to check beforehand and a file may grow after the
 * check.
 */
#include "base/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vextor {

namespace {

std::string systemText(int error) { return std::error_code(error, std::generic_category()).message(); }

// A stream's whole size is not known: only that it went past the limit.
std::string tooLargeText(std::optional<int64_t> size, int64_t limit) {
    return "the file is " + (size ? memorySizeText(*size) : "more than " + memorySizeText(limit)) +
           ", the limit is " + memorySizeText(limit);
}

// Closes its descriptor on every return path, but leaves alone a failed open's -1 and the standard
// streams 0 to 2.
struct Fd {
    int fd;
    ~Fd() {
        if (fd > 2) ::close(fd);
    }
};

// Reads up to limit + 1 bytes, so that "more than the limit" is seen without reading on.
InputRead readAll(int fd, int64_t expected, int64_t limit) {
    InputRead r;
    std::vector<uint8_t> bytes;
    constexpr size_t kChunk = size_t(1) << 16;
    bytes.reserve(size_t(std::min(expected, limit) + 1));
    for (;;) {
        // Never 0, since a size past the limit has already returned, so a read of 0 bytes means
        // the end of the input. With a limit of 100, a 100-byte input is read with room 101, then
        // with room 1, which gives 0 and ends the loop.
        const size_t room = size_t(std::min<int64_t>(int64_t(kChunk), limit + 1 - int64_t(bytes.size())));
        const size_t have = bytes.size();
        bytes.resize(have + room);
        const ssize_t n = ::read(fd, bytes.data() + have, room);
        if (n < 0) {
            bytes.resize(have);
            if (errno == EINTR) continue;
            r.error = systemText(errno);
            return r;
        }
        bytes.resize(have + size_t(n));
        if (int64_t(bytes.size()) > limit) {
            r.error = tooLargeText(std::nullopt, limit);
            return r;
        }
        if (n == 0) break;
    }
    r.bytes = std::move(bytes);
    return r;
}

}  // namespace

std::string_view nonRegularKind(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFREG: return {};
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    default: return "not a regular file";
    }
}

std::string notRegularText(unsigned mode) {
    return "is " + std::string(nonRegularKind(mode)) + ", not a regular file";
}

std::string memorySizeText(int64_t bytes) {
    constexpr int64_t kMega = int64_t(1) << 20;
    char text[32];
    // Adding one byte less than a megabyte makes the division round up: 256 MB and one byte gives
    // "257 MB".
    if (bytes < 1024 * kMega) {
        std::snprintf(text, sizeof text, "%lld MB", static_cast<long long>((bytes + kMega - 1) / kMega));
    } else {
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / double(1024 * kMega));
    }
    return text;
}

std::optional<std::string> inputFileProblem(const std::filesystem::path& path) {
    if (path == kStandardInputName) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return systemText(errno);
    if (!S_ISREG(st.st_mode)) return notRegularText(st.st_mode);
    return std::nullopt;
}

InputRead readInputFile(const std::filesystem::path& path, int64_t limit) {
    if (path == kStandardInputName) return readAll(STDIN_FILENO, 0, limit);
    InputRead r;
    // Non-blocking, so that a FIFO put in place after a look cannot hang the open either.
    const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        // Saved first, because the stat inside inputFileProblem may overwrite errno.
        const int error = errno;
        // A socket cannot even be opened; it is still named for what it is.
        r.error = inputFileProblem(path).value_or(systemText(error));
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = notRegularText(st.st_mode);
        return r;
    }
    // Refused before anything is read; only this refusal sets refusedSize, as readAll knows no
    // full size.
    if (st.st_size > limit) {
        r.error = tooLargeText(st.st_size, limit);
        r.refusedSize = st.st_size;
        return r;
    }
    return readAll(file.fd, st.st_size, limit);
}

}  // namespace vextor
