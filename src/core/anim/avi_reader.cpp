/*
 * Reads uncompressed AVI files by fixed byte positions instead of walking their chunks.
 * readAnimHeader() checks the format and finds the first frame, and readAnimFrame() computes where
 * a numbered frame lies and copies its pixels into the work picture. AnimFile::open() uses the
 * same header to decide how much of the file to load, within the memory budget. Frame reads depend
 * on a header without an error.
 */
#include "anim/avi_reader.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/atomic_file.h"
#include "base/input_file.h"
#include "base/memory_budget.h"
#include "zx/screen.h"

namespace vextor {

namespace {

constexpr size_t kFrameTimeAt = 32, kFrameCountAt = 48, kWidthAt = 64, kHeightAt = 68, kBitmapHeightAt = 180, kDepthAt = 186;
// The depth field is the last one read, so a file of 188 bytes has them all.
constexpr size_t kHeaderEnd = kDepthAt + 2;
constexpr size_t kMoviFirst = 1, kMoviLast = 9990;
constexpr size_t kMoviToPixels = 12;  // "movi", then the first chunk's id and size

// Joining single bytes works at any alignment and on any host byte order. There is no bounds
// check, so callers must first make sure of kHeaderEnd bytes.
uint32_t le16(std::span<const uint8_t> f, size_t at) { return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8; }
uint32_t le32(std::span<const uint8_t> f, size_t at) { return le16(f, at) | le16(f, at + 2) << 16; }

}  // namespace

AnimHeader readAnimHeader(std::span<const uint8_t> file) {
    AnimHeader h;
    if (file.size() < kHeaderEnd) {
        h.error = AnimError::NoMovi;
        return h;
    }
    bool found = false;
    // Stops four bytes before the end so that the comparison stays inside the file: for 1000 bytes
    // the last position tried is 996.
    const size_t last = std::min(kMoviLast, file.size() >= 4 ? file.size() - 4 : 0);
    for (size_t p = kMoviFirst; p <= last; ++p)
        if (std::memcmp(&file[p], "movi", 4) == 0) {
            // The search goes on after a match, so the last "movi" in range wins. One at 2036 puts
            // the first pixels at 2048.
            h.firstFrame = p + kMoviToPixels;
            found = true;
        }
    h.microsecondsPerFrame = le32(file, kFrameTimeAt);
    // Keeping 24 bits means the count cannot turn negative as an int.
    h.frameCount = int(le32(file, kFrameCountAt) & 0xFFFFFF);
    h.width = int(le16(file, kWidthAt));
    h.height = int(le16(file, kHeightAt));
    h.bitsPerPixel = int(le16(file, kDepthAt));
    h.topDown = int32_t(le32(file, kBitmapHeightAt)) < 0;
    // Later checks overwrite earlier ones, so a file wrong in both size and depth reports its
    // depth.
    if (!found) h.error = AnimError::NoMovi;
    if (h.width != kScreenWidth || h.height != kScreenHeight) h.error = AnimError::Size;
    if (h.bitsPerPixel != 24) h.error = AnimError::Depth;
    return h;
}

std::string animErrorText(const AnimHeader& header) {
    switch (header.error) {
    case AnimError::None: return {};
    case AnimError::Size:
        return "Anim must be 256x192 pixels or smaller, current: " + std::to_string(header.width) + "x" +
               std::to_string(header.height);
    case AnimError::Depth: return "Anim must be 24 bit depth: " + std::to_string(header.bitsPerPixel);
    case AnimError::NoMovi: return "Anim header size unknown!";
    }
    return {};
}

std::string animTruncatedText(int frame) { return "Anim file is truncated at frame " + std::to_string(frame); }

bool readAnimFrame(std::span<const uint8_t> file, const AnimHeader& header, int n, WorkPicture& work) {
    if (header.error != AnimError::None || n < 1) return false;
    const size_t start = header.firstFrame + size_t(n - 1) * kAnimFrameStride;
    // Comparing start first keeps the unsigned subtraction from wrapping. The last frame needs
    // only its pixels, not a full stride.
    if (start > file.size() || file.size() - start < kAnimFrameBytes) return false;
    const uint8_t* row = file.data() + start;
    // A row is 256 * 3 = 768 bytes, a multiple of four, so bitmap rows carry no padding to skip.
    constexpr size_t kRowBytes = size_t(kScreenWidth) * 3;
    for (int r = 0; r < kScreenHeight; ++r, row += kRowBytes) {
        // The usual bitmap stores the bottom line first; a negative height says top first.
        const int y = header.topDown ? r : kScreenHeight - 1 - r;
        int16_t* red = &work.red(0, y);
        int16_t* green = &work.green(0, y);
        int16_t* blue = &work.blue(0, y);
        for (int x = 0; x < kScreenWidth; ++x) {
            // Bitmap pixels are stored blue, green, red.
            blue[x] = row[3 * x];
            green[x] = row[3 * x + 1];
            red[x] = row[3 * x + 2];
        }
    }
    return true;
}

RgbImage animFramePicture(const WorkPicture& work) {
    RgbImage p(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) p.set(x, y, packRgb(work.red(x, y), work.green(x, y), work.blue(x, y)));
    return p;
}

std::optional<std::string> AnimFile::open(const std::filesystem::path& path) {
    close();
    auto failure = [&path](int error) { return "Cannot open anim file: " + fileErrorText(path, error); };
    // O_NONBLOCK keeps the open from waiting for a writer on a FIFO, which the check below then
    // refuses.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(errno);
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : notRegularFileError(st.st_mode);
    // Read up to the end as it is now: a file cut short meanwhile simply holds fewer frames.
    auto readUpTo = [&](size_t size) {
        // Continues after the bytes already held, matching the file position, so the second call
        // adds to the first. The final resize drops whatever could not be read.
        size_t done = data_.size();
        data_.resize(size);
        while (!error && done < data_.size()) {
            const ssize_t n = ::read(fd, data_.data() + done, data_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = errno;
            if (n <= 0) break;
            done += size_t(n);
        }
        data_.resize(done);
    };
    std::string refusal;
    if (!error) {
        const size_t fileSize = size_t(st.st_size);
        readUpTo(std::min(fileSize, kAnimHeaderSearch + kMoviToPixels));
        const AnimHeader header = readAnimHeader(data_);
        // With a usable header this is the end of the last declared frame; otherwise 0, and
        // nothing beyond the head is read.
        const size_t framesEnd = header.error == AnimError::None && header.frameCount > 0
                                     ? header.firstFrame + size_t(header.frameCount - 1) * kAnimFrameStride + kAnimFrameBytes
                                     : 0;
        // A header may declare more frames than the file holds, so its size is the cap. The inner
        // maximum keeps the head from being cut.
        const size_t wanted = std::min(fileSize, std::max(framesEnd, data_.size()));
        const int64_t limit = processMemoryBudget().total();
        if (int64_t(wanted) > limit || !BudgetScope::take(int64_t(wanted)))
            refusal = "its frames need " + memorySizeText(int64_t(wanted)) + ", the limit is " + memorySizeText(limit);
        else
            readUpTo(wanted);
    }
    ::close(fd);
    if (error || !refusal.empty()) {
        close();
        return error ? failure(error) : "Cannot open anim file: " + path.string() + ": " + refusal;
    }
    opened_ = true;
    return std::nullopt;
}

void AnimFile::close() {
    // Spans taken over the old data must not be used after this, and open() comes through here
    // too.
    data_ = {};
    opened_ = false;
}

}  // namespace vextor
