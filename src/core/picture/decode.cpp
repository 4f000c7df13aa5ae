// Choosing a decoder for a picture file, the memory budget, and reading the file.
#include "picture/decode.h"

#include <algorithm>
#include <initializer_list>
#include <cstring>

#include "base/input_file.h"
#include "base/memory_budget.h"
#include "picture/decode_common.h"

namespace vextor {
namespace {

// Drops one leading dot and lowers ASCII letters only, whatever the locale: ".JPG" gives "jpg",
// and an empty extension stays empty.
std::string lowerExtension(std::string_view extension) {
    std::string ext(extension.substr(extension.starts_with('.') ? 1 : 0));
    for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

// The size test comes first so that memcmp does not read past the end of a file shorter than the
// signature.
bool startsWith(std::span<const uint8_t> bytes, std::string_view signature) {
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

// Keeps the picture alone; the error and warning texts are dropped.
std::optional<RgbImage> pictureOf(PictureLoad load) { return std::move(load.picture); }

}  // namespace

std::string pictureSizeRefusal(int64_t width, int64_t height, const PictureDecodeOptions& options, int64_t extraBytes) {
    if (width <= 0 || height <= 0) return "the picture has no pixels";
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return "the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", at most " +
               std::to_string(kMaxPictureSide) + " pixels a side are read";
    }
    // The side limit above bounds the product to 16384 * 16384 * 4 = 1 GiB, far inside int64_t. A
    // picture may use the budget exactly: 16384x4096 with no extra bytes needs 268435456, the
    // default budget, and passes.
    const int64_t needed = width * height * 4 + extraBytes;
    if (needed > options.memoryBudget) {
        // Set for this refusal but not for the side limit, which a larger budget would not lift.
        if (options.neededMemory) *options.neededMemory = needed;
        return "picture needs " + memorySizeText(needed) + ", the limit is " + memorySizeText(options.memoryBudget);
    }
    // Waits while other jobs of the process hold the rest of the shared budget.
    if (!BudgetScope::take(needed))
        return "picture needs " + memorySizeText(needed) + ", the limit is " +
               memorySizeText(processMemoryBudget().total());
    return {};
}

// The extension outranks the content: a PNG named "jpg" still goes to the JPEG decoder. Signatures
// are consulted only for other extensions.
PictureLoad decodePicture(std::span<const uint8_t> bytes, std::string_view extension, const PictureDecodeOptions& options) {
    const std::string ext = lowerExtension(extension);
    if (ext == "gif") return decodeGif(bytes, options);
    if (ext == "jpg" || ext == "jpeg") return decodeJpeg(bytes, options);
    if (startsWith(bytes, "BM")) return decodeBmp(bytes, options);
    if (startsWith(bytes, "\x89PNG")) return decodePng(bytes, options);
    if (startsWith(bytes, "FORM")) return decodeIlbm(bytes, options);
    return refused("not a BMP, PNG or IFF picture");
}

// The empty braces select the overload that takes options, with their defaults, so these wrappers
// do not call themselves.
std::optional<RgbImage> decodeBmp(std::span<const uint8_t> bytes) { return pictureOf(decodeBmp(bytes, {})); }
std::optional<RgbImage> decodePng(std::span<const uint8_t> bytes) { return pictureOf(decodePng(bytes, {})); }
std::optional<RgbImage> decodeJpeg(std::span<const uint8_t> bytes) { return pictureOf(decodeJpeg(bytes, {})); }
std::optional<RgbImage> decodeGif(std::span<const uint8_t> bytes) { return pictureOf(decodeGif(bytes, {})); }
std::optional<RgbImage> decodeIlbm(std::span<const uint8_t> bytes) { return pictureOf(decodeIlbm(bytes, {})); }
std::optional<RgbImage> decodePicture(std::span<const uint8_t> bytes, std::string_view extension) {
    return pictureOf(decodePicture(bytes, extension, {}));
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    return readInputFile(path, kDefaultMemoryBudget).bytes;
}

// Only GIF and JPEG need naming, because decodePicture reaches those two by extension alone.
std::string_view pictureExtensionOf(std::span<const uint8_t> bytes) {
    auto startsWith = [&](std::initializer_list<uint8_t> sig) {
        return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
    };
    // Four bytes cover both GIF87a and GIF89a.
    if (startsWith({'G', 'I', 'F', '8'})) return "gif";
    // The JPEG start-of-image marker, then the 0xFF that opens the next marker.
    if (startsWith({0xFF, 0xD8, 0xFF})) return "jpg";
    return "";
}

PictureLoad loadPictureFile(const std::string& path, std::string_view extension, const PictureDecodeOptions& options) {
    // The budget limits the file's own size here, and the decoder then applies it to the picture's
    // memory.
    InputRead read = readInputFile(path, options.memoryBudget);
    if (!read.bytes) {
        // A refusedSize of 0 leaves the caller's value untouched, so other read failures do not
        // suggest a larger budget.
        if (options.neededMemory && read.refusedSize > 0) *options.neededMemory = read.refusedSize;
        return refused(read.error);
    }
    if (read.bytes->empty()) return refused(path == kStandardInputName ? "standard input is empty" : "the file is empty");
    // Standard input has no extension: its bytes say what it is.
    if (path == kStandardInputName) extension = pictureExtensionOf(*read.bytes);
    return decodePicture(*read.bytes, extension, options);
}

}  // namespace vextor
