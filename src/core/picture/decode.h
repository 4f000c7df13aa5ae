#pragma once
// PC picture decoders: bytes in, 24-bit picture out, or the reason there is none. Every decoder
// checks the picture's memory against a budget from the header before it allocates, and never
// crashes on bad input.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/image.h"

namespace vextor {

// No side may be longer than this, whatever the budget.
constexpr int kMaxPictureSide = 16384;
constexpr int64_t kDefaultMemoryBudget = int64_t(256) * 1024 * 1024;

// How a picture file may be decoded.
struct PictureDecodeOptions {
    // The decoded picture's memory (4 bytes a pixel, plus what the decoder keeps beside it) may
    // not exceed this; checked from the header before anything is allocated.
    int64_t memoryBudget = kDefaultMemoryBudget;
    // When both are set, a decoder may deliver a picture scaled down (JPEG's DCT scaling) as
    // long as it stays at least this large: for "Automatic resize", which shrinks it anyway.
    int minWidth = 0, minHeight = 0;
    // When set, a refusal for the budget stores here the bytes the picture needs (or the file's
    // size, when the file alone is past it), so that the caller can offer to try with that budget.
    int64_t* neededMemory = nullptr;
};

// A picture file read and decoded, or why not.
struct PictureLoad {
    std::optional<RgbImage> picture;
    std::string error;    // when no picture: the reason, e.g. "No such file or directory"
    std::string warning;  // with a picture: what was wrong but recovered, e.g. data ended early
};

PictureLoad decodeBmp(std::span<const uint8_t> bytes, const PictureDecodeOptions& options);
PictureLoad decodePng(std::span<const uint8_t> bytes, const PictureDecodeOptions& options);
PictureLoad decodeJpeg(std::span<const uint8_t> bytes, const PictureDecodeOptions& options);
PictureLoad decodeGif(std::span<const uint8_t> bytes, const PictureDecodeOptions& options);  // first frame
PictureLoad decodeIlbm(std::span<const uint8_t> bytes, const PictureDecodeOptions& options);
// How many images a GIF holds, counted up to `limit` without decoding them (0 when it is no GIF).
int gifImageCount(std::span<const uint8_t> bytes, int limit);

// By extension (lower case, no dot): gif, jpg and jpeg go to their decoders; for the others a
// file starting with "BM" is a bitmap, otherwise PNG and then IFF ILBM are tried.
PictureLoad decodePicture(std::span<const uint8_t> bytes, std::string_view extension, const PictureDecodeOptions& options);

// The same with the default options, for callers that need no reason.
std::optional<RgbImage> decodeBmp(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodePng(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodeJpeg(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodeGif(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodeIlbm(std::span<const uint8_t> bytes);
std::optional<RgbImage> decodePicture(std::span<const uint8_t> bytes, std::string_view extension);

// Why a width x height picture may not be decoded (empty when it may): no pixels, a side past
// kMaxPictureSide, or more memory than the budget, counting 4 bytes a pixel plus `extraBytes`
// the decoder needs beside the picture. Inside a BudgetScope the memory is also taken from the
// process's shared budget, waiting while other jobs hold it.
std::string pictureSizeRefusal(int64_t width, int64_t height, const PictureDecodeOptions& options, int64_t extraBytes = 0);

// Reads a whole regular file (or "-", standard input) of at most the default budget; nullopt
// when it cannot be opened or read, or is not a regular file, or is larger.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path);

// The extension decodePicture takes for bytes of no known name: "gif" or "jpg" by their
// signature, "" for the others (bitmap, PNG and ILBM tell themselves apart).
std::string_view pictureExtensionOf(std::span<const uint8_t> bytes);

// Reads `path` and decodes it by `extension` (as decodePicture), naming the reason of a
// failure: the operating system's for a file that cannot be read, readInputFile's for one that
// is not a regular file or larger than the budget, the decoder's otherwise.
// "-" (standard input) is decoded by its content.
PictureLoad loadPictureFile(const std::string& path, std::string_view extension, const PictureDecodeOptions& options = {});

}  // namespace vextor
