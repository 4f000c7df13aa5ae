#pragma once
// The animation file as the converter reads it: not a general AVI parser but the fixed layout
// of an uncompressed 24-bit 256 x 192 AVI whose "movi" list holds nothing but the video frames.
//
//   48   frame count (3 bytes; the fourth is ignored)
//   64   frame width (2 bytes)          must be 256
//   68   frame height (2 bytes)         must be 192
//   180  bitmap header height (4 bytes, signed): negative for frames stored top line first
//   186  bits per pixel (2 bytes)      must be 24
//   p    "movi", the last one in positions 1..9990
//   p + 12 + k * 147464   frame k + 1: 192 rows of 256 blue, green, red triples
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picture/image.h"
#include "picture/work_picture.h"

namespace vextor {

inline constexpr size_t kAnimFrameBytes = 147456;   // 256 x 192 x 3
inline constexpr size_t kAnimFrameStride = 147464;  // plus the 8-byte chunk header
inline constexpr size_t kAnimHeaderSearch = 10000;  // "movi" must start in 1..9990

// The header check's result codes, in the order they are set (a later one overrides).
enum class AnimError { None = 0, Size = 1, Depth = 2, NoMovi = 3 };

struct AnimHeader {
    int frameCount = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool topDown = false;     // frames stored top line first: shown as they are, not flipped
    size_t firstFrame = 0;    // position of frame 1's first pixel byte
    uint32_t microsecondsPerFrame = 0;  // the main header's frame time; 0 when it gives none
    AnimError error = AnimError::None;
};

// Reads and checks the header. A file too short to hold the fields gives NoMovi, the
// "header size unknown" case, rather than reading sizes that are not there.
AnimHeader readAnimHeader(std::span<const uint8_t> file);

// "Anim must be 256x192 pixels or smaller, current: WxH", "Anim must be 24 bit depth: B",
// "Anim header size unknown!"; empty for AnimError::None.
std::string animErrorText(const AnimHeader& header);

// "Anim file is truncated at frame N".
std::string animTruncatedText(int frame);

// Frame `n` (1-based) into workRed, workGreen, workBlue at (0..255, 0..191), upright. False,
// touching nothing, when the file ends before the frame does.
bool readAnimFrame(std::span<const uint8_t> file, const AnimHeader& header, int n, WorkPicture& work);

// The frame as the source picture the window shows (0x00BBGGRR), from the work channels.
RgbImage animFramePicture(const WorkPicture& work);

// The file read into memory for the run: a copy, so a file cut short or rewritten while the run
// goes on cannot pull the data away from under it. Only the bytes its header's frames take are
// read, and no more than the process's memory budget holds (inside a BudgetScope they are taken
// from it), so a huge or endless file is refused rather than read.
class AnimFile {
public:
    // nullopt on success, else "Cannot open anim file: PATH: <the system's reason>" (or "its
    // frames need 300 MB, the limit is 256 MB").
    std::optional<std::string> open(const std::filesystem::path& path);
    void close();
    std::span<const uint8_t> bytes() const { return data_; }
    bool isOpen() const { return opened_; }

private:
    std::vector<uint8_t> data_;
    bool opened_ = false;
};

}  // namespace vextor
