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

}  // namespace vextor
