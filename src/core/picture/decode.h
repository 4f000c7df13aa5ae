#pragma once
// PC picture decoders: bytes in, 24-bit picture out. Every decoder refuses what it cannot
// read (std::nullopt), never crashes on bad input and never allocates beyond kMaxPicture*.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/image.h"

namespace vextor {

// Pictures beyond these bounds are refused rather than exhausting memory.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = 256LL * 1024 * 1024;

// True when a width x height picture may be decoded: both sides positive and within the bounds.
constexpr bool pictureSizeAllowed(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

std::optional<RgbImage> decodeBmp(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodePng(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodeJpeg(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodeGif(std::span<const uint8_t> bytes);   // first frame
std::optional<RgbImage> decodeIlbm(std::span<const uint8_t> bytes);

// By extension (lower case, no dot): gif, jpg and jpeg go to their decoders; for the others a
// file starting with "BM" is a bitmap, otherwise PNG and then IFF ILBM are tried.
std::optional<RgbImage> decodePicture(std::span<const uint8_t> bytes, std::string_view extension);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);

// How a picture file may be decoded.
struct PictureDecodeOptions {
    // The decoded picture's memory (4 bytes a pixel) may not exceed this; checked from the
    // header before anything is allocated.
    int64_t memoryBudget = int64_t(256) * 1024 * 1024;
    // When both are set, a decoder may deliver a picture scaled down (JPEG's DCT scaling) as
    // long as it stays at least this large: for "Automatic resize", which shrinks it anyway.
    int minWidth = 0, minHeight = 0;
};

// A picture file read and decoded, or why not.
struct PictureLoad {
    std::optional<RgbImage> picture;
    std::string error;    // when no picture: the reason, e.g. "No such file or directory"
    std::string warning;  // with a picture: what was wrong but recovered, e.g. data ended early
};

// Reads `path` and decodes it by `extension` (as decodePicture), naming the reason of a
// failure: the operating system's for a file that cannot be read, the decoder's otherwise.
PictureLoad loadPictureFile(const std::string& path, std::string_view extension, const PictureDecodeOptions& options = {});

}  // namespace vextor
