/*
 * Splits an animation into moving and still parts by comparing each frame byte for byte with the
 * first. separateBackground drives the run: it loads the series into memory, builds one mask,
 * saves each frame drawn through that mask and writes the background last. The mask depends on the
 * whole series, so no picture can be drawn until loading has finished. In memory, bitmaps are
 * column-major through storeIndex; file line order appears only when a screen is read or built.
 */
#include "murrel_logic.h"

#include <string>

namespace vextor::murrel {

namespace fs = std::filesystem;
using namespace vextor::tools;

Result<int> parseFrameCount(std::string_view text) {
    const auto number = parseDecimal(text);
    if (!number) return Result<int>::failure("\"" + std::string(text) + "\" is not a whole number of frames.");
    // The count is held in one byte, so only the low 8 bits of the number count.
    const int count = static_cast<uint8_t>(*number);
    // Shows both numbers when they differ, so that a refusal of 256 reads "256 (which counts as
    // 0)".
    const std::string counted =
        count == *number ? std::to_string(count) : std::string(text) + " (which counts as " + std::to_string(count) + ")";
    if (count == 0) return Result<int>::failure("Frame count " + counted + " leaves nothing to separate: give 1 to 100 frames.");
    if (count > kMaxFrames)
        return Result<int>::failure("Frame count " + counted + " is too large: at most 100 frames can be separated.");
    return Result<int>::success(count);
}

// The span must hold at least 6144 bytes, as nothing is checked here; loadFrames passes on only
// successful reads of that size.
FrameBitmap frameFromFile(std::span<const uint8_t> screenFileStart) {
    FrameBitmap frame{};
    for (int i = 0; i < kScreenLines; ++i) {
        const int y = screenRowOfGroup(i);
        for (int c = 0; c < kBytesPerLine; ++c) frame[storeIndex(c, y)] = screenFileStart[size_t(i * kBytesPerLine + c)];
    }
    return frame;
}

Result<std::vector<FrameBitmap>> loadFrames(const fs::path& dir, int count) {
    std::vector<FrameBitmap> frames;
    frames.reserve(size_t(count));
    for (int k = 1; k <= count; ++k) {
        // Only the bitmap is needed, so a frame must hold at least its 6144 bitmap bytes.
        const auto bytes = readFileStart(seriesFile(dir, k, ".scr"), kBitmapSize);
        if (!bytes.ok()) return Result<std::vector<FrameBitmap>>::failure(bytes.error);
        frames.push_back(frameFromFile(*bytes.value));
    }
    return Result<std::vector<FrameBitmap>>::success(std::move(frames));
}

// A single frame gives an all-zero mask, so its picture comes out blank and the background keeps
// the full bitmap.
FrameBitmap buildChangeMask(std::span<const FrameBitmap> frames) {
    FrameBitmap mask{};
    if (frames.empty()) return mask;
    // Comparing with the first frame is enough: if two later frames differ from each other, at
    // least one of them also differs from the first.
    const FrameBitmap& reference = frames.front();
    for (const FrameBitmap& frame : frames.subspan(1))
        for (size_t i = 0; i < mask.size(); ++i)
            if (frame[i] != reference[i]) mask[i] = 1;
    return mask;
}

void drawChangedBytes(MonoPicture& picture, const FrameBitmap& frame, const FrameBitmap& mask) {
    // One picture serves the whole run, so the bytes of the frame before must go first. A marked
    // byte is then drawn with this frame's value, even where it equals the first frame's.
    picture.clear();
    for (int c = 0; c < kBytesPerLine; ++c)
        for (int y = 0; y < kScreenLines; ++y)
            if (mask[storeIndex(c, y)]) drawScreenByte(picture, c, y, frame[storeIndex(c, y)]);
}

// Reverses the reordering of frameFromFile: 192 lines of 32 bytes give 6144, and the attributes
// bring it to 6912. The attributes span must hold at least 768 bytes.
std::vector<uint8_t> buildBackground(const FrameBitmap& firstFrame, const FrameBitmap& mask,
                                     std::span<const uint8_t> attributes) {
    std::vector<uint8_t> screen;
    screen.reserve(kScreenFileSize);
    for (int i = 0; i < kScreenLines; ++i) {
        const int y = screenRowOfGroup(i);
        for (int c = 0; c < kBytesPerLine; ++c)
            screen.push_back(mask[storeIndex(c, y)] ? uint8_t{0} : firstFrame[storeIndex(c, y)]);
    }
    screen.insert(screen.end(), attributes.begin(), attributes.begin() + kAttributeSize);
    return screen;
}

Status separateBackground(const fs::path& dir, const fs::path& attributeFile, int count, MonoPicture& picture,
                          const std::function<void(int, const MonoPicture&)>& afterFrame) {
    // Checked again for callers that skip parseFrameCount; front() below also relies on there
    // being at least one frame.
    if (count < 1 || count > kMaxFrames) return Status::failure("Give 1 to 100 frames.");

    const auto frames = loadFrames(dir, count);
    if (!frames.ok()) return Status::failure(frames.error);
    const FrameBitmap mask = buildChangeMask(*frames.value);

    for (int k = 1; k <= count; ++k) {
        drawChangedBytes(picture, (*frames.value)[size_t(k - 1)], mask);
        const Status saved = writeFileAtomically(seriesFile(dir, k, ".bmp"), encodeBmp(picture));
        if (!saved.ok()) return saved;
        if (afterFrame) afterFrame(k, picture);
    }

    // Read only after the pictures are saved, so a bad attribute file still leaves every k.bmp in
    // place. Its bytes are in memory before the write, so the chosen file may be zadnik.scr
    // itself.
    const auto chosen = readFileStart(attributeFile, kScreenFileSize);
    if (!chosen.ok()) return Status::failure(chosen.error);
    const auto background =
        buildBackground(frames.value->front(), mask, std::span(*chosen.value).subspan(kBitmapSize, kAttributeSize));
    return writeFileAtomically(dir / kBackgroundName, background);
}

}  // namespace vextor::murrel
