/*
 * Finds the frame range of a numbered series and converts each number in it to a BMP. File names
 * give the numbers, openSeries makes a range from a chosen file, and convertFrames reads, draws
 * and saves frame by frame. The picture is carried from one frame to the next, which is how a gap
 * in the series repeats the frame before it.
 */
#include "kinetra_logic.h"

#include <string>
#include <system_error>

#include "common/screen_file.h"

namespace vextor::kinetra {

namespace fs = std::filesystem;
using namespace vextor::tools;

std::optional<int32_t> frameNumberOfName(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    // Only the last extension is cut off: "12.scr" gives 12, but "1.2.scr" leaves "1.2", which is
    // not a whole number.
    return parseDecimal(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

int32_t largestFrameNumber(const fs::path& dir) {
    std::optional<int32_t> largest;
    std::error_code ec;
    // Every entry counts, directories and hidden files included; an unreadable directory
    // simply has no frames.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& name = it->path().filename();
        if (name.extension().string() != ".scr") continue;
        const auto number = frameNumberOfName(name.string());
        if (number && (!largest || *number > *largest)) largest = number;
    }
    // With a first frame of 1, the 0 for a folder without frames makes an empty range.
    return largest.value_or(0);
}

void drawScreenFile(MonoPicture& picture, std::span<const uint8_t> screenFile) {
    // Needed because drawScreenByte only adds black; the previous frame would show through
    // otherwise. The caller supplies at least 6912 bytes and a picture of at least 256 x 216, as
    // no index is checked here.
    picture.clear();
    for (int i = 0; i < kScreenLines; ++i) {
        // Group 1 goes to row 8, group 8 to row 1 and group 64 to row 64.
        const int y = screenRowOfGroup(i);
        for (int j = 0; j < kBytesPerLine; ++j) drawScreenByte(picture, j, y, screenFile[size_t(i * kBytesPerLine + j)]);
    }
    // The attributes fill rows 192 to 215, below the bitmap: byte 33 lands in column 1 of row 193.
    for (int k = 0; k < kAttributeSize; ++k)
        drawScreenByte(picture, k % 32, kScreenLines + k / 32, screenFile[size_t(kBitmapSize + k)]);
}

Result<SeriesRange> openSeries(const fs::path& chosenFile) {
    const std::string name = chosenFile.filename().string();
    const auto number = frameNumberOfName(name);
    if (!number)
        return Result<SeriesRange>::failure("\"" + name +
                                            "\" is not a numbered frame file: the name before its "
                                            "extension must be a decimal number.");
    SeriesRange range;
    range.dir = folderOf(chosenFile);
    range.first = *number;
    // The chosen file's extension is not checked, so last can be below first: "9.bmp" beside a
    // largest 4.scr gives 9..4, which converts nothing.
    range.last = largestFrameNumber(range.dir);
    return Result<SeriesRange>::success(std::move(range));
}

Status convertFrames(const fs::path& dir, int32_t first, int32_t last, MonoPicture& picture,
                     const std::function<void(int64_t, const MonoPicture&)>& beforeFrame) {
    // 64-bit counter: a range ending at the largest 32-bit number must still end.
    for (int64_t n = first; n <= last; ++n) {
        // The callback sees the picture before this frame is drawn, so it still shows the previous
        // one.
        if (beforeFrame) beforeFrame(n, picture);
        const fs::path screenPath = seriesFile(dir, n, ".scr");
        std::error_code ec;
        if (fs::exists(screenPath, ec)) {
            const auto screen = readFileStart(screenPath, kScreenFileSize);
            if (!screen.ok()) return Status::failure(screen.error);
            drawScreenFile(picture, *screen.value);
        }
        // Runs for a missing screen file too, saving the unchanged picture under this number. A
        // failure ends the run and leaves the earlier BMP files in place.
        const Status saved = writeFileAtomically(seriesFile(dir, n, ".bmp"), encodeBmp(picture));
        if (!saved.ok()) return saved;
    }
    return Status::success();
}

}  // namespace vextor::kinetra
