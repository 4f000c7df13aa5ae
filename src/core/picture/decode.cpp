// Choosing a decoder for a picture file, the memory budget, and reading the file.
#include "picture/decode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "picture/decode_common.h"

namespace vextor {
namespace {

std::string lowerExtension(std::string_view extension) {
    // Takes the extension with or without its dot, so ".GIF" and "gif" both end as "gif".
    std::string ext(extension.substr(extension.starts_with('.') ? 1 : 0));
    for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext;
}

bool startsWith(std::span<const uint8_t> bytes, std::string_view signature) {
    // The size test must come first, or memcmp would read past the end of a file shorter than the
    // signature.
    return bytes.size() >= signature.size() && std::memcmp(bytes.data(), signature.data(), signature.size()) == 0;
}

// "300 MB" below a gigabyte (rounded up, so that a refusal never reads "256 MB, the limit is
// 256 MB"), "1.5 GB" from there on.
std::string sizeText(int64_t bytes) {
    constexpr int64_t kMega = int64_t(1) << 20;
    char text[32];
    if (bytes < 1024 * kMega) {
        std::snprintf(text, sizeof text, "%lld MB", static_cast<long long>((bytes + kMega - 1) / kMega));
    } else {
        std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / double(1024 * kMega));
    }
    return text;
}

std::optional<RgbImage> pictureOf(PictureLoad load) { return std::move(load.picture); }

}  // namespace

// An empty string means the picture may be read; anything else is the reason to show.
std::string pictureSizeRefusal(int64_t width, int64_t height, const PictureDecodeOptions& options, int64_t extraBytes) {
    if (width <= 0 || height <= 0) return "the picture has no pixels";
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return "the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", at most " +
               std::to_string(kMaxPictureSide) + " pixels a side are read";
    }
    // The side check above bounds this product. At 4 bytes a pixel, 8000x6000 needs 192000000
    // bytes, reported as "184 MB". A need equal to the budget still passes.
    const int64_t needed = width * height * 4 + extraBytes;
    if (needed > options.memoryBudget) {
        return "picture needs " + sizeText(needed) + ", the limit is " + sizeText(options.memoryBudget);
    }
    return {};
}

PictureLoad decodePicture(std::span<const uint8_t> bytes, std::string_view extension, const PictureDecodeOptions& options) {
    const std::string ext = lowerExtension(extension);
    // GIF and JPEG are chosen by extension alone, ahead of the signatures. The other formats go by
    // their first bytes, so a PNG named .bmp still reaches decodePng().
    if (ext == "gif") return decodeGif(bytes, options);
    if (ext == "jpg" || ext == "jpeg") return decodeJpeg(bytes, options);
    if (startsWith(bytes, "BM")) return decodeBmp(bytes, options);
    if (startsWith(bytes, "\x89PNG")) return decodePng(bytes, options);
    if (startsWith(bytes, "FORM")) return decodeIlbm(bytes, options);
    return refused("not a BMP, PNG or IFF picture");
}

// The {} selects the overload with options at their defaults; the refusal reason is dropped here.
std::optional<RgbImage> decodeBmp(std::span<const uint8_t> bytes) { return pictureOf(decodeBmp(bytes, {})); }
std::optional<RgbImage> decodePng(std::span<const uint8_t> bytes) { return pictureOf(decodePng(bytes, {})); }
std::optional<RgbImage> decodeJpeg(std::span<const uint8_t> bytes) { return pictureOf(decodeJpeg(bytes, {})); }
std::optional<RgbImage> decodeGif(std::span<const uint8_t> bytes) { return pictureOf(decodeGif(bytes, {})); }
std::optional<RgbImage> decodeIlbm(std::span<const uint8_t> bytes) { return pictureOf(decodeIlbm(bytes, {})); }
std::optional<RgbImage> decodePicture(std::span<const uint8_t> bytes, std::string_view extension) {
    return pictureOf(decodePicture(bytes, extension, {}));
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // Closes the file on every return. A unique_ptr doesn't call its deleter for null, so a failed
    // fopen never reaches fclose.
    const std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    // Read until the end rather than trusting a size: pipes and special files have none.
    constexpr size_t kChunk = size_t(1) << 16;
    std::vector<uint8_t> bytes;
    for (;;) {
        const size_t have = bytes.size();
        bytes.resize(have + kChunk);
        const size_t got = std::fread(bytes.data() + have, 1, kChunk, file.get());
        bytes.resize(have + got);
        // A short read ends the loop: 70000 bytes arrive as 65536 and 4464. A file of exactly
        // 65536 bytes takes a second read that returns 0.
        if (got < kChunk) break;
    }
    // A short read can also be an error, and then the partial data is discarded.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

PictureLoad loadPictureFile(const std::string& path, std::string_view extension, const PictureDecodeOptions& options) {
    std::error_code ec;
    // With ec a failed lookup doesn't throw but counts as no folder, leaving the open below to
    // report the cause.
    if (std::filesystem::is_directory(path, ec)) return refused("is a folder");
    // Cleared so that an older error isn't reported; if errno is still 0 after a failure, EIO is
    // used.
    errno = 0;
    const auto bytes = readWholeFile(path);
    if (!bytes) return refused(std::strerror(errno ? errno : EIO));
    if (bytes->empty()) return refused("the file is empty");
    return decodePicture(*bytes, extension, options);
}

}  // namespace vextor
