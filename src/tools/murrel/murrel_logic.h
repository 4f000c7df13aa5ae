#pragma once
// Murrel: given frames 1.scr .. N.scr of an animation, finds every bitmap byte that changes
// anywhere in the series, saves one picture per frame showing only those bytes (k.bmp), and
// writes the unchanging rest as the background screen "zadnik.scr" with the attributes of a
// chosen screen.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "common/mono_picture.h"
#include "common/screen_file.h"
#include "common/tool_io.h"

namespace vextor::murrel {

using tools::MonoPicture;
using tools::Result;
using tools::Status;

constexpr int kMaxFrames = 100;  // the size of the frame store
constexpr int kPictureWidth = 256;
constexpr int kPictureHeight = 192;
constexpr char kBackgroundName[] = "zadnik.scr";
constexpr char kDefaultCount[] = "5";

inline MonoPicture makeFramePicture() { return MonoPicture(kPictureWidth, kPictureHeight); }

// A frame's bitmap in screen order, column-major: the byte of column c (0..31) and screen row
// y (0..191) sits at c * 192 + y. The change mask uses the same order (1 = changes).
using FrameBitmap = std::array<uint8_t, tools::kBitmapSize>;
constexpr size_t storeIndex(int column, int y) { return size_t(column) * tools::kScreenLines + size_t(y); }

// The count field: a decimal integer of which the low 8 bits count (261 is 5). Counts of 0
// and above 100 are refused here, before any file is read.
Result<int> parseFrameCount(std::string_view text);

// Rearranges the first 6144 bytes of a screen file (file line order) into a FrameBitmap.
FrameBitmap frameFromFile(std::span<const uint8_t> screenFileStart);

// Reads dir/1.scr .. dir/count.scr; a missing or short file stops with a message naming it.
Result<std::vector<FrameBitmap>> loadFrames(const std::filesystem::path& dir, int count);

// 1 wherever any frame differs from the first one.
FrameBitmap buildChangeMask(std::span<const FrameBitmap> frames);

// Clears the picture and draws the frame's bytes at the positions the mask marks.
void drawChangedBytes(MonoPicture& picture, const FrameBitmap& frame, const FrameBitmap& mask);

// The 6912-byte background screen: the first frame's bitmap in file line order with every
// changing byte cleared, then the 768 given attribute bytes.
std::vector<uint8_t> buildBackground(const FrameBitmap& firstFrame, const FrameBitmap& mask,
                                     std::span<const uint8_t> attributes);

// The "Пуск!" run: loads the frames from `dir`, saves dir/k.bmp for k = 1..count (calling
// `afterFrame` after each), then dir/zadnik.scr with the attributes of `attributeFile`. Stops
// at the first error; files already written stay, and a failed background leaves no partial
// zadnik.scr.
Status separateBackground(const std::filesystem::path& dir, const std::filesystem::path& attributeFile, int count,
                          MonoPicture& picture,
                          const std::function<void(int frame, const MonoPicture&)>& afterFrame = {});

}  // namespace vextor::murrel
