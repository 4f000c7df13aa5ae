// Writes the fuzz targets' seeds from the tables, at build time, so they follow the tables as
// they grow: one screen file of every recognition row (the first byte picks the row, as the
// targets read it), IFF pictures of each layout the reader takes (PBM, masks, packed or not),
// palette files, pictures of odd sizes for the fitting, and animation headers.
// Usage: make_seeds FOLDER (one subfolder per target).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/picture_writers.h"
#include "formats/screen_kinds.h"
#include "fuzz_common.h"
#include "modes/mode_table.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

void write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void put(Bytes& b, std::string_view text) { b.insert(b.end(), text.begin(), text.end()); }
void put16(Bytes& b, unsigned v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void put32(Bytes& b, uint32_t v) { put16(b, v >> 16), put16(b, v & 0xFFFF); }

void chunk(Bytes& form, std::string_view id, const Bytes& data) {
    put(form, id);
    put32(form, uint32_t(data.size()));
    form.insert(form.end(), data.begin(), data.end());
    if (data.size() & 1) form.push_back(0);
}

// A 4 x 2 picture of 8 colours: FORM PBM (a byte a pixel) or ILBM (3 planes), with or without
// a mask plane, raw or ByteRun1 (each row one literal run).
Bytes iff(bool chunky, int masking, bool packed) {
    const int width = 4, height = 2, planes = chunky ? 8 : 3;
    Bytes bmhd;
    put16(bmhd, width), put16(bmhd, height), put16(bmhd, 0), put16(bmhd, 0);
    bmhd.insert(bmhd.end(), {uint8_t(planes), uint8_t(masking), uint8_t(packed), 0});
    put16(bmhd, 1);  // transparent colour, for masking 2
    bmhd.insert(bmhd.end(), {10, 11});
    put16(bmhd, width), put16(bmhd, height);
    Bytes cmap;
    for (int i = 0; i < (1 << std::min(planes, 3)); ++i) cmap.insert(cmap.end(), {uint8_t(i * 36), uint8_t(255 - i * 36), 128});
    Bytes body;
    auto row = [&](const Bytes& unit) {
        if (packed) body.push_back(uint8_t(unit.size() - 1));
        body.insert(body.end(), unit.begin(), unit.end());
    };
    for (int y = 0; y < height; ++y) {
        if (chunky) {
            row({uint8_t(y), 1, 2, uint8_t(3 + y)});
        } else {
            for (int p = 0; p < planes; ++p) row({uint8_t(0x50 >> (p + y)), 0});  // 16-bit rows
            if (masking == 1) row({0xF0, 0});
        }
    }
    Bytes inner;
    put(inner, chunky ? "PBM " : "ILBM");
    chunk(inner, "BMHD", bmhd);
    chunk(inner, "CMAP", cmap);
    chunk(inner, "BODY", body);
    Bytes form;
    put(form, "FORM");
    put32(form, uint32_t(inner.size()));
    form.insert(form.end(), inner.begin(), inner.end());
    return form;
}

vextor::RgbImage gradient(int w, int h) {
    vextor::RgbImage p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(x, y, vextor::packRgb(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y)));
    return p;
}

// The fixed-layout animation header (the fields its reader takes), `frames` frames of zeros.
Bytes aviHead(int width, int height, const char* compression, int frames) {
    Bytes f(2044, 0);
    auto tag = [&](size_t at, const char* t) { std::copy(t, t + 4, f.begin() + long(at)); };
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    tag(0, "RIFF"), tag(8, "AVI "), tag(12, "LIST"), tag(20, "hdrl"), tag(24, "avih");
    le32(48, uint32_t(frames)), le32(64, uint32_t(width)), le32(68, uint32_t(height));
    tag(88, "LIST"), tag(96, "strl"), tag(100, "strh"), tag(108, "vids"), tag(164, "strf");
    le32(176, uint32_t(width)), le32(180, uint32_t(height));
    f[184] = 1, f[186] = 24;
    if (compression) tag(188, compression);
    tag(2040, "movi");
    for (int k = 0; k < frames; ++k) {
        const size_t at = f.size();
        f.resize(at + 8 + 147456);
        std::copy_n("00db", 4, f.begin() + long(at));
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const fs::path out = argv[1];

    // Screen files: every recognition row at its smallest size, the first byte naming the row.
    const auto& extensions = vextor::fuzz::screenExtensions();
    size_t index = 0;
    for (const vextor::ScreenKind& k : vextor::screenKinds())
        for (const vextor::Recognition& r : k.recognition) {
            Bytes file{uint8_t(index)};
            const size_t bytes = std::min<size_t>(r.minSize, 65535);
            for (size_t i = 0; i < bytes; ++i) file.push_back(uint8_t(i * 37 + (i >> 8)));
            const std::string name = "kind" + std::to_string(k.kind) + "_" + extensions[index] + "_" + std::to_string(r.minSize);
            write(out / "screen_file", name, file);
            write(out / "screen_resave", name, file);
            ++index;
        }

    for (bool chunky : {false, true})
        for (int masking : {0, 1, 2})
            for (bool packed : {false, true}) {
                if (chunky && masking == 1) continue;  // PBM has no mask plane
                write(out / "ilbm",
                      std::string(chunky ? "pbm" : "ilbm") + "_mask" + std::to_string(masking) + (packed ? "_packed" : "_raw"),
                      iff(chunky, masking, packed));
            }

    Bytes palette16, palette64;
    for (int i = 0; i < 16; ++i) palette16.push_back(uint8_t(i * 8));
    for (int i = 0; i < 64; ++i) palette64.push_back(uint8_t(i * 2));
    write(out / "spl", "sixteen.spl", palette16);
    write(out / "spl", "faded.spl", palette64);

    for (auto [w, h] : {std::pair{1, 1}, {3, 2}}) write(out / "png", std::to_string(w) + "x" + std::to_string(h), *vextor::encodePng(gradient(w, h)));

    // Odd geometries for the fitting, in a few modes and every fitting.
    const size_t modes = vextor::modeTable().size();
    for (auto [w, h] : {std::pair{1, 1}, {1, 200}, {300, 1}, {257, 193}, {512, 384}})
        for (size_t m : {size_t(0), modes / 2, modes - 1})
            for (uint8_t fitting = 0; fitting < 4; ++fitting) {
                Bytes file{uint8_t(m), fitting};
                const Bytes png = *vextor::encodePng(gradient(w, h));
                file.insert(file.end(), png.begin(), png.end());
                write(out / "decode_fit_convert",
                      std::to_string(w) + "x" + std::to_string(h) + "_mode" + std::to_string(m) + "_fit" + std::to_string(fitting), file);
            }

    write(out / "animation_input", "plain_1", aviHead(256, 192, nullptr, 1));
    write(out / "animation_input", "plain_0", aviHead(256, 192, nullptr, 0));
    write(out / "animation_input", "size_64x48", aviHead(64, 48, nullptr, 0));
    write(out / "animation_input", "compressed_64x48", aviHead(64, 48, "MJPG", 0));
    std::printf("fuzz seeds written to %s\n", out.c_str());
    return 0;
}
