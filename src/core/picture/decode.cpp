// Choosing a decoder for a picture file, and reading the file.
#include "picture/decode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace vextor {

std::optional<RgbImage> decodePicture(std::span<const uint8_t> bytes, std::string_view extension) {
    std::string ext(extension.substr(extension.starts_with('.') ? 1 : 0));
    for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == "gif") return decodeGif(bytes);
    if (ext == "jpg" || ext == "jpeg") return decodeJpeg(bytes);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return decodeBmp(bytes);
    if (auto png = decodePng(bytes)) return png;
    return decodeIlbm(bytes);
}

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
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
        if (got < kChunk) break;
    }
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

PictureLoad loadPictureFile(const std::string& path, std::string_view extension, const PictureDecodeOptions&) {
    PictureLoad load;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return load.error = std::strerror(EISDIR), load;
    errno = 0;
    const auto bytes = readWholeFile(path);
    if (!bytes) return load.error = std::strerror(errno ? errno : EIO), load;
    if (bytes->empty()) return load.error = "the file is empty", load;
    load.picture = decodePicture(*bytes, extension);
    if (!load.picture || load.picture->empty()) {
        load.picture.reset();
        load.error = "not a picture this program reads, or damaged";
    }
    return load;
}

}  // namespace vextor
