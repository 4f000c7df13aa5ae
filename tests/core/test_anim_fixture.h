#pragma once
// Animation files for the tests: frames with a known pattern, written by ffmpeg (the layout
// real files have) or laid out by hand at the fixed offsets (for the cases ffmpeg cannot make:
// bottom-up frames, broken headers, wrong sizes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vextor::testanim {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// Frame k (1-based): the top half white left of column 16 k, black elsewhere; the top right
// pixel carries the frame number (k, 2k, 3k) and the bottom left pixel a fixed orange, so
// order and orientation both show in single pixels.
inline Rgb framePixel(int k, int x, int y) {
    if (x == 255 && y == 0) return {uint8_t(k), uint8_t(2 * k), uint8_t(3 * k)};
    if (x == 0 && y == 191) return {200, 100, 50};
    if (y < 96 && x < 16 * k) return {255, 255, 255};
    return {0, 0, 0};
}

// Frames as top-down rgb24 rows, ffmpeg's rawvideo input.
inline std::vector<uint8_t> rgbFrames(int frames) {
    std::vector<uint8_t> out;
    out.reserve(size_t(frames) * 256 * 192 * 3);
    for (int k = 1; k <= frames; ++k)
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                const Rgb c = framePixel(k, x, y);
                out.insert(out.end(), {c.r, c.g, c.b});
            }
    return out;
}

inline bool haveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// The fixture command of tests/fixtures/README.md, fed with rgbFrames: uncompressed bgr24
// 256 x 192. nullopt when ffmpeg is missing or fails.
inline std::optional<std::filesystem::path> ffmpegAvi(const std::filesystem::path& dir, int frames,
                                                      const std::string& name = "frames.avi") {
    if (!haveFfmpeg()) return std::nullopt;
    const auto raw = dir / (name + ".rgb");
    const auto avi = dir / name;
    {
        const auto bytes = rgbFrames(frames);
        std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const std::string cmd = "ffmpeg -v error -y -f rawvideo -pix_fmt rgb24 -s 256x192 -r 10 -i '" + raw.string() +
                            "' -c:v rawvideo -pix_fmt bgr24 '" + avi.string() + "'";
    const bool ok = std::system(cmd.c_str()) == 0;
    std::filesystem::remove(raw);
    if (!ok) return std::nullopt;
    return avi;
}

struct HandMade {
    int width = 256, height = 192, bitsPerPixel = 24;
    int frames = 3;            // frames written
    int frameCountField = -1;  // the header's count, -1: `frames`
    bool movi = true;
    bool topDown = false;      // classic bitmaps store the bottom line first
    size_t moviAt = 2040;
};

inline void put16(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8);
}
inline void put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    put16(f, at, v & 0xFFFF), put16(f, at + 2, v >> 16);
}

// The fixed layout by hand: the RIFF and header chunk tags where a writer puts them, the
// fields the reader takes, then "movi" and one 8-byte chunk header before each frame.
inline std::vector<uint8_t> handMadeAvi(const HandMade& h) {
    std::vector<uint8_t> f(h.moviAt + 4, 0);
    auto tag = [&](size_t at, const char* t) { std::memcpy(&f[at], t, 4); };
    tag(0, "RIFF"), tag(8, "AVI "), tag(12, "LIST"), tag(20, "hdrl"), tag(24, "avih");
    put32(f, 28, 56);
    put32(f, 48, uint32_t(h.frameCountField < 0 ? h.frames : h.frameCountField));
    put32(f, 64, uint32_t(h.width));
    put32(f, 68, uint32_t(h.height));
    tag(88, "LIST"), tag(96, "strl"), tag(100, "strh"), tag(108, "vids"), tag(164, "strf");
    put32(f, 168, 40);
    put32(f, 172, 40);
    put32(f, 176, uint32_t(h.width));
    put32(f, 180, uint32_t(h.topDown ? -h.height : h.height));
    put16(f, 184, 1);
    put16(f, 186, uint32_t(h.bitsPerPixel));
    if (h.movi) tag(h.moviAt, "movi");
    for (int k = 1; k <= h.frames; ++k) {
        const size_t at = f.size();
        f.resize(at + 8);
        tag(at, "00db");
        put32(f, at + 4, 147456);
        for (int r = 0; r < 192; ++r) {
            const int y = h.topDown ? r : 191 - r;
            for (int x = 0; x < 256; ++x) {
                const Rgb c = framePixel(k, x, y);
                f.insert(f.end(), {c.b, c.g, c.r});
            }
        }
    }
    return f;
}

inline std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A fresh folder under the system's temporary one, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "vextor-anim-XXXXXX").string();
        path = mkdtemp(templ.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace vextor::testanim
