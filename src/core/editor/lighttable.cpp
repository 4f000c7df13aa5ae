/*
 * Moves a background picture between image files and the red, green and blue planes of a
 * WorkPicture. Loading reads the file, picks decoders by extension, checks the size and then fills
 * the planes; saving packs the planes back into an image and encodes it as PNG. The setting and
 * loading functions return an error text, or nullopt on success.
 */
#include "editor/lighttable.h"

#include <algorithm>
#include <cctype>

#include "base/numbers.h"
#include "base/screen_size.h"
#include "formats/picture_writers.h"
#include "picture/decode.h"

namespace vextor {
namespace {

std::string lowerCase(std::string_view text) {
    std::string s(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can give.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

std::optional<RgbImage> decodeBackground(std::span<const uint8_t> bytes, std::string_view extension) {
    const std::string ext = lowerCase(extension);
    if (ext == "gif" || ext == "jpg" || ext == "jpeg") {
        // One decoder takes both formats, whichever the name says.
        if (auto p = decodeJpeg(bytes)) return p;
        return decodeGif(bytes);
    }
    // Every other extension, an empty one included, ends up here and is tried as BMP, then PNG.
    if (auto p = decodeBmp(bytes)) return p;
    return decodePng(bytes);
}

std::optional<std::string> setBackground(WorkPicture& work, const RgbImage& picture) {
    // Tested before the first write, so a picture of the wrong size leaves the old background
    // whole.
    if (picture.width != kScreenWidth || picture.height != kScreenHeight) return std::string(kBackgroundSizeText);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t c = picture.at(x, y);
            work.red(x, y) = int16_t(redOf(c));
            work.green(x, y) = int16_t(greenOf(c));
            work.blue(x, y) = int16_t(blueOf(c));
        }
    return std::nullopt;
}

std::optional<std::string> loadBackground(WorkPicture& work, const std::filesystem::path& file,
                                          const Reporter& reporter) {
    std::string extension = file.extension().string();
    // path::extension keeps the dot, while decodeBackground compares bare names: ".GIF" goes in as
    // "GIF".
    if (!extension.empty()) extension.erase(0, 1);
    std::optional<RgbImage> picture;
    // An unreadable file and undecodable bytes both leave picture empty and so give the same
    // message.
    if (auto bytes = readWholeFile(file.string())) picture = decodeBackground(*bytes, extension);
    std::optional<std::string> error =
        picture ? setBackground(work, *picture) : std::optional<std::string>(kCannotLoadBackgroundText);
    if (error) reporter.reportError(*error);
    return error;
}

RgbImage backgroundImage(const WorkPicture& work) {
    RgbImage picture(kScreenWidth, kScreenHeight);
    // The planes hold signed 16-bit values, so each is clamped to a byte's range before packing:
    // 300 becomes 255 and -5 becomes 0.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            picture.set(x, y, packRgb(clampInt(work.red(x, y), 0, 255), clampInt(work.green(x, y), 0, 255),
                                      clampInt(work.blue(x, y), 0, 255)));
    return picture;
}

SaveResult saveBackground(const WorkPicture& work, const std::filesystem::path& dir, const std::string& fileName,
                          const Reporter& reporter) {
    // With no name, nothing is encoded or reported, and the caller gets a default SaveResult.
    if (fileName.empty()) return {};
    return saveFile({.dir = dir,
                     .fileName = fileName,
                     .contents = [&work] { return encodePng(backgroundImage(work)); },
                     .savedText = std::string(kBackgroundSavedText)},
                    reporter);
}

}  // namespace vextor
