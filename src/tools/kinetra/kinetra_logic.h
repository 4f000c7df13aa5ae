#pragma once
// Kinetra: renders each screen of a numbered series (1.scr, 2.scr ...) as a monochrome dump,
// bitmap in screen order above the raw attribute bytes, and saves it as n.bmp beside it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "common/mono_picture.h"
#include "common/tool_io.h"

namespace vextor::kinetra {

using tools::MonoPicture;
using tools::Result;
using tools::Status;

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 216;  // 192 bitmap rows + 24 rows of attribute bytes

inline MonoPicture makeFramePicture() { return MonoPicture(kFrameWidth, kFrameHeight); }

// The frame number of a file name (no directory): the part before the last "."; a name without
// "." is a number text as a whole. Nullopt when that part is not a decimal integer.
std::optional<int32_t> frameNumberOfName(std::string_view fileName);

// The largest number among the directory's "<number>.scr" entries (extension compared
// case-sensitively, other names ignored), or 0 when there is none.
int32_t largestFrameNumber(const std::filesystem::path& dir);

// Clears the picture and draws a 6912-byte screen: bitmap bytes at their screen rows, then
// attribute byte k as a bit pattern at column k mod 32 of row 192 + k div 32.
void drawScreenFile(MonoPicture& picture, std::span<const uint8_t> screenFile);

// What opening a series file sets: the range from the file's own number to the largest
// number in its directory.
struct SeriesRange {
    std::filesystem::path dir;
    int32_t first = 1;
    int32_t last = 1;
};
Result<SeriesRange> openSeries(const std::filesystem::path& chosenFile);

// Saves dir/n.bmp for n = first..last (nothing when last < first). An existing n.scr is drawn
// into `picture` first; a missing one leaves the previous picture, so it is saved again. A short
// or unreadable screen, or a failed save, stops the run; bitmaps already written stay.
// `beforeFrame` runs before each number, with the picture as it stands.
Status convertFrames(const std::filesystem::path& dir, int32_t first, int32_t last, MonoPicture& picture,
                     const std::function<void(int64_t number, const MonoPicture&)>& beforeFrame = {});

}  // namespace vextor::kinetra
