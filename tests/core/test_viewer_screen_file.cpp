// Screen files read back: classification, the recognition table, every decoder, and the
// round trip screen -> raw file -> recognise -> decode -> the same raw file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

#include "formats/raw_layouts.h"
#include "shared_workspace.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "viewer/screen_file.h"
#include "zx/workspace.h"
#include "zx/render.h"

namespace vextor {
namespace {

std::vector<uint8_t> bytesOf(size_t n, uint8_t v = 0) { return std::vector<uint8_t>(n, v); }

// A screen whose every member a layout reads holds varied, valid values.
Screen randomScreen(uint32_t seed) {
    std::mt19937 rng(seed);
    auto any = [&](int n) { return int(rng() % unsigned(n)); };
    Screen s;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) s.pixel(x, y) = uint8_t(any(2));
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            s.red(x, y) = int16_t(any(2));
            s.green(x, y) = int16_t(any(2));
            s.blue(x, y) = int16_t(any(2));
        }
    for (size_t c = 0; c < 6144; ++c) {
        s.ink[c] = int16_t(any(8)), s.paper[c] = int16_t(any(8)), s.bright[c] = int16_t(any(2));
        s.ink2[c] = int16_t(any(8)), s.paper2[c] = int16_t(any(8)), s.bright2[c] = int16_t(any(2));
        s.ink3[c] = int16_t(any(8)), s.paper3[c] = int16_t(any(8)), s.bright3[c] = int16_t(any(2));
    }
    for (int& v : s.samPalette) v = any(128);
    return s;
}

// Makes the random screen one a kind could hold: chunk levels, block codes, palette indices.
void shapeForKind(Screen& s, int kind, std::mt19937& rng) {
    if (kind == 5 || kind == 9)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) s.red(x, y) = int16_t(rng() % 16);
    if (kind == 13 || kind == 14)
        for (int c = 0; c < 768; ++c) s.paper3[size_t(c)] = int16_t(128 + rng() % 16);
    if (kind >= 19) {
        const int colours = kind == 21 ? 4 : 16;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 512; ++x) s.pixel(x, y) = uint8_t(rng() % unsigned(colours));
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) s.green(x, y) = int16_t(rng() % 16);
        // Kinds whose reader makes palette B a copy of A can only give back such palettes.
        if (kind != 19 && kind != 20)
            for (size_t k = 0; k < 16; ++k) s.samPalette[16 + k] = s.samPalette[k];
    }
}

struct Variant {
    int kind;
    RawOptions raw;
    DecodeOptions decode;
    const char* name;
};

RawOptions withEncoding(Encoding e) {
    RawOptions o;
    o.encoding = e;
    return o;
}
RawOptions withChunks(ChunkOptions c) {
    RawOptions o;
    o.chunks = c;
    return o;
}
DecodeOptions decodingChunks(ChunkOptions c) {
    DecodeOptions o;
    o.chunks = c;
    return o;
}
DecodeOptions decodingGlory() {
    DecodeOptions o;
    o.glory = true;
    return o;
}

// Every layout the program writes and reads back, with the options that read it right.
std::vector<Variant> variants() {
    std::vector<Variant> v;
    RawOptions bw6144;
    bw6144.bwSize = BwSize::Bitmap6144;
    v.push_back({1, {}, {}, "kind 1"});
    v.push_back({2, withEncoding(Encoding::Progressive), {}, "kind 2 progressive"});
    v.push_back({2, withEncoding(Encoding::TimexPentagon), {}, "kind 2 timex"});
    v.push_back({2, withEncoding(Encoding::Glory), decodingGlory(), "kind 2 glory"});
    v.push_back({3, withEncoding(Encoding::Progressive), {}, "kind 3 cells"});
    v.push_back({3, withEncoding(Encoding::TimexPentagon), {}, "kind 3 zx order"});
    for (int kind : {4, 6, 7, 8, 10, 11, 12, 13, 14, 19, 20, 21, 22}) v.push_back({kind, {}, {}, "plain"});
    for (int mask = 0; mask < 32; ++mask) {
        const ChunkOptions c{bool(mask & 1), bool(mask & 2), bool(mask & 4), bool(mask & 8), bool(mask & 16)};
        v.push_back({5, withChunks(c), decodingChunks(c), "chunks"});
        v.push_back({9, withChunks(c), decodingChunks(c), "chunks + attributes"});
    }
    return v;
}

// The extension the reader needs when the layout leaves the kind's own one (kind 3 saved
// in ZX line order is still an .mtl; Timex kind 2 is an .scr).
std::string extensionFor(int kind, const RawOptions& o) { return std::string(kindExtension(kind, o)); }

TEST(ViewerRoundTrip, EveryLayoutGivesBackItsBytes) {
    uint32_t seed = 1;
    for (const Variant& v : variants()) {
        Screen s = randomScreen(seed++);
        std::mt19937 rng(seed);
        shapeForKind(s, v.kind, rng);
        const std::vector<uint8_t> raw = buildRawImage(s, v.kind, v.raw);
        ASSERT_FALSE(raw.empty()) << v.kind;

        const auto file = recogniseScreenBytes(raw, extensionFor(v.kind, v.raw));
        ASSERT_TRUE(file) << v.name << " kind " << v.kind << " size " << raw.size();
        EXPECT_EQ(file->kind(), v.kind == 19 ? 20 : v.kind) << v.name;

        // Kind 3 in ZX line order is read with the "Timex/Pentagon" radio.
        DecodeOptions o = optionsOnLoading(*file, v.decode);
        if (v.kind == 3 && v.raw.encoding == Encoding::TimexPentagon) o.attributeOrder = AttributeOrder::ZxLines;
        Screen back;
        decodeScreenFile(*file, o, back);
        EXPECT_EQ(buildRawImage(back, file->kind(), v.raw), raw) << v.name << " kind " << v.kind;
    }
}

TEST(ViewerRoundTrip, DecodedScreensMatchWhatWasSaved) {
    Screen s = randomScreen(7);
    Screen back;
    // Standard screen: pixels and the 768 cells come back as they were.
    decodeScreenFile(*recogniseScreenBytes(buildRawImage(s, 1, {}), "scr"), {}, back);
    for (int y = 0; y < 192; y += 7)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(back.pixel(x, y), s.pixel(x, y)) << x << "," << y;
    for (size_t c = 0; c < 768; ++c) {
        ASSERT_EQ(back.ink[c], s.ink[c]);
        ASSERT_EQ(back.paper[c], s.paper[c]);
        ASSERT_EQ(back.bright[c], s.bright[c]);
    }
    // Timex hi-res: the 512-pixel lines come back whole.
    decodeScreenFile(*recogniseScreenBytes(buildRawImage(s, 8, {}), "scr"), {}, back);
    for (int y = 0; y < 192; y += 5)
        for (int x = 0; x < 512; ++x) ASSERT_EQ(back.pixel(x, y), s.pixel(x, y)) << x << "," << y;
}

// Every mode that converts saves a file that reads back into the same file: the real
// screens, with every encoding of the multicolour kinds.
TEST(ViewerRoundTrip, ConvertedScreensOfEveryMode) {
    Workspace ws;
    testing_support::fillGradientPicture(ws);
    int converted = 0;
    for (const ModeEntry& m : modeTable()) {
        if (!m.chain) continue;
        ws.random.seed(5);
        convertScreen(ws, normaliseSettings({}), m.number);
        ++converted;
        const int kind = bwTestKind(ws.screen, m.screenKind);
        std::vector<Variant> tries{{kind, {}, {}, m.label}};
        if (kind == 2 || kind == 3) {
            tries.push_back({kind, withEncoding(Encoding::TimexPentagon), {}, m.label});
            if (kind == 2) tries.push_back({kind, withEncoding(Encoding::Glory), decodingGlory(), m.label});
        }
        for (const Variant& v : tries) {
            Screen copy = ws.screen;
            const auto raw = buildRawImage(copy, v.kind, v.raw);
            const auto file = recogniseScreenBytes(raw, extensionFor(v.kind, v.raw));
            ASSERT_TRUE(file) << "mode " << m.number;
            DecodeOptions o = optionsOnLoading(*file, v.decode);
            if (v.kind == 3 && v.raw.encoding == Encoding::TimexPentagon) o.attributeOrder = AttributeOrder::ZxLines;
            Screen back;
            decodeScreenFile(*file, o, back);
            EXPECT_EQ(buildRawImage(back, file->kind(), v.raw), raw) << "mode " << m.number << " " << m.label;
        }
    }
    EXPECT_GT(converted, 0);
}

TEST(Recognition, ExtensionAndExactSize) {
    struct Case {
        const char* ext;
        size_t size;
        int kind;  // -1: not known
    };
    const Case cases[] = {
        {"scr", 6144, 0},    {"scr", 6912, 1},    {"scr", 12288, 2},   {"scr", 12289, 8},
        {"SCR", 6912, 1},    {"scr", 6913, -1},   {"scr", 0, -1},      {"scr", 13824, -1},
        {"mlt", 12288, 2},   {"mlt", 6912, -1},   {"mtl", 6144, 3},    {"atr", 768, 4},
        {"chk", 1536, 5},    {"lcm", 12288, 6},   {"lce", 13824, 7},   {"cck", 2304, 9},
        {"afl", 3072, 10},   {"rgb", 18432, 11},  {"ifl", 9216, 12},   {"blk", 768, 13},
        {"blc", 1536, 14},   {"ss4", 24575, -1},  {"ss4", 24576, 20},  {"ss4", 24592, 20},
        {"ss4", 24593, 20},  {"ss4", 24617, 20},  {"ss4", 24618, -1},  {"ss3", 24575, -1},
        {"ss3", 24576, 21},  {"ss3", 24617, 21},  {"ss3", 24618, -1},  {"sl4", 49234, 22},
        {"sl4", 49233, -1},  {"ss2", 14377, 2},   {"cdi", 18437, -1},  {"tap", 6939, -1},
        {"", 6912, -1},
    };
    for (const Case& c : cases) {
        const RecognitionMatch match = findRecognition(c.ext, c.size);
        EXPECT_EQ(match.screenKind ? match.screenKind->kind : -1, c.kind) << c.ext << " " << c.size;
        const auto file = recogniseScreenBytes(bytesOf(c.size), c.ext);
        EXPECT_EQ(file.has_value(), c.kind >= 0);
        if (file) {
            EXPECT_EQ(int(file->bytes.size()), file->layout().pieces.size());
            EXPECT_STREQ(file->description(), findScreenKind(c.kind)->description);
        }
    }
}

TEST(Recognition, ClassifyByExtension) {
    const std::pair<const char*, FileClass> cases[] = {
        {"png", FileClass::PcPicture}, {"JPEG", FileClass::PcPicture}, {"iff", FileClass::PcPicture},
        {"avi", FileClass::Animation}, {"asf", FileClass::Animation},  {"scr", FileClass::ScreenFile},
        {"Sl4", FileClass::ScreenFile}, {"blc", FileClass::ScreenFile}, {"fns", FileClass::Special},
        {"tl0", FileClass::Special},   {"ss2", FileClass::ScreenFile}, {"cdi", FileClass::ScreenFile},
        {"", FileClass::Other},        {"TZX", FileClass::ScreenFile}, {"tzxx", FileClass::Other},
        {"mp4", FileClass::Animation}, {"WebM", FileClass::Animation},
    };
    for (const auto& [ext, cls] : cases) EXPECT_EQ(classifyFile(ext), cls) << ext;
    // Every extension the recognition table reads is a screen file.
    for (const ScreenKind& k : screenKinds())
        for (const Recognition& r : k.recognition) EXPECT_EQ(classifyFile(r.extension), FileClass::ScreenFile);
}

TEST(Recognition, FilesThatCannotBeReadAreUnknown) {
    const auto dir = std::filesystem::temp_directory_path() / ("vextor_viewer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, size_t size) {
        std::ofstream(dir / name, std::ios::binary).write(std::string(size, '\x47').data(), std::streamsize(size));
        return dir / name;
    };
    DecodeOptions o;
    o.attributeOrder = AttributeOrder::Cells;
    Screen s;
    s.pixel(3, 3) = 1;
    EXPECT_FALSE(recogniseScreenFile(dir / "missing.scr", o, s));
    EXPECT_FALSE(recogniseScreenFile(write("odd.scr", 6913), o, s));
    std::filesystem::create_directories(dir / "folder.scr");
    EXPECT_FALSE(recogniseScreenFile(dir / "folder.scr", o, s));
    // Nothing changed: the screen keeps its content.
    EXPECT_EQ(s.pixel(3, 3), 1);
    EXPECT_EQ(o.attributeOrder, AttributeOrder::Cells);

    const auto multicolour = recogniseScreenFile(write("multi.SCR", 12288), o, s);
    ASSERT_TRUE(multicolour);
    EXPECT_EQ(multicolour->kind(), 2);
    EXPECT_EQ(o.attributeOrder, AttributeOrder::ZxLines);  // the .scr row selects "Timex/Pentagon"
    std::filesystem::remove_all(dir);
}

TEST(Decoders, BitmapOnlyScreenIsBlackOnWhite) {
    auto raw = bytesOf(6144);
    raw[0] = 0x80;  // pixel (0, 0)
    Screen s;
    decodeScreenFile(*recogniseScreenBytes(raw, "scr"), {}, s);
    EXPECT_EQ(s.pixel(0, 0), 1);
    EXPECT_EQ(s.pixel(1, 0), 0);
    for (size_t c : {size_t(0), size_t(767)}) {
        EXPECT_EQ(s.ink[c], 0);
        EXPECT_EQ(s.paper[c], 7);
        EXPECT_EQ(s.bright[c], 0);
    }
    // Saved again it stays a 6144-byte file, or a full screen of the same picture.
    RawOptions bw;
    bw.bwSize = BwSize::Bitmap6144;
    EXPECT_EQ(buildRawImage(s, 0, bw), raw);
    EXPECT_EQ(buildRawImage(s, 0, {}).size(), 6912u);
}

TEST(Decoders, FlashIsDropped) {
    int16_t ink, paper, bright;
    splitAttribute(0xFF, ink, paper, bright);
    EXPECT_EQ(ink, 7);
    EXPECT_EQ(paper, 7);
    EXPECT_EQ(bright, 1);
    auto raw = bytesOf(6912);
    raw[6144] = 0x80 | 0x40 | (5 << 3) | 2;
    Screen s;
    decodeScreenFile(*recogniseScreenBytes(raw, "scr"), {}, s);
    EXPECT_EQ(buildRawImage(s, 1, {})[6144], 0x40 | (5 << 3) | 2);
}

// The same 12288 bytes split their attributes by line order (.scr) or cell order (.mlt).
TEST(Decoders, TimexAndMultitechSplitTheSameBytesDifferently) {
    auto raw = bytesOf(12288);
    raw[6144 + 256] = 3;  // ZX line order: column 0 of line 1; cell order: column 0 of line 8
    Screen scr, mlt;
    DecodeOptions scrOptions = optionsOnLoading(*recogniseScreenBytes(raw, "scr"), {});
    DecodeOptions mltOptions = optionsOnLoading(*recogniseScreenBytes(raw, "mlt"), {});
    decodeScreenFile(*recogniseScreenBytes(raw, "scr"), scrOptions, scr);
    decodeScreenFile(*recogniseScreenBytes(raw, "mlt"), mltOptions, mlt);
    EXPECT_EQ(scr.ink[32 * 1], 3);
    EXPECT_EQ(scr.ink[32 * 8], 0);
    EXPECT_EQ(mlt.ink[32 * 8], 3);
    EXPECT_EQ(mlt.ink[32 * 1], 0);
    // The radio re-splits: .scr bytes read in cell order look like the .mlt.
    scrOptions.attributeOrder = AttributeOrder::Cells;
    decodeScreenFile(*recogniseScreenBytes(raw, "scr"), scrOptions, scr);
    EXPECT_EQ(scr.ink, mlt.ink);
}

TEST(Decoders, GloryShowsRightOnlyWithItsBox) {
    Screen s = randomScreen(3);
    const auto raw = buildRawImage(s, 2, withEncoding(Encoding::Glory));
    const auto file = recogniseScreenBytes(raw, "mlt");
    Screen plain, glory;
    decodeScreenFile(*file, optionsOnLoading(*file, {}), plain);
    decodeScreenFile(*file, optionsOnLoading(*file, decodingGlory()), glory);
    int wrong = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(glory.pixel(x, y), s.pixel(x, y));
            wrong += plain.pixel(x, y) != s.pixel(x, y);
        }
    EXPECT_GT(wrong, 10000);
}

TEST(Decoders, ChunkLevelsAreBrightnessAndReversedFilesMirror) {
    // A pair (15, 0) stored with all options off is the byte 0xF0.
    auto raw = bytesOf(1536, 0xFF);  // every chunk level 0 (dark)
    raw[0] = 0xF0;
    Screen s;
    decodeScreenFile(*recogniseScreenBytes(raw, "chk"), {}, s);
    EXPECT_EQ(s.red(0, 0), 15);
    EXPECT_EQ(s.red(1, 0), 0);
    // Bright chunk: all paper; dark chunk: ink where the order matrix is below 15.
    int inkBright = 0, inkDark = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) inkBright += s.pixel(x, y), inkDark += s.pixel(4 + x, y);
    EXPECT_EQ(inkBright, 0);
    EXPECT_EQ(inkDark, 14);

    // A file written with "Reverse -X- order" shows mirrored unless read with it.
    Screen src = randomScreen(9);
    std::mt19937 rng(9);
    shapeForKind(src, 5, rng);
    ChunkOptions reverseX;
    reverseX.reverseX = true;
    const auto file = recogniseScreenBytes(buildRawImage(src, 5, withChunks(reverseX)), "chk");
    Screen plain, matched;
    decodeScreenFile(*file, {}, plain);
    decodeScreenFile(*file, decodingChunks(reverseX), matched);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(matched.red(x, y), src.red(x, y));
            // Pairs come back in mirrored order, each keeping its two chunks.
            ASSERT_EQ(plain.red(x, y), src.red(2 * (31 - x / 2) + x % 2, y)) << x;
        }
}

TEST(Decoders, BlocksFillQuartersAndKeepTheirCodes) {
    auto raw = bytesOf(1536);
    raw[0] = 128 + 1;       // top right
    raw[1] = 128 + 2 + 8;   // left half
    raw[768 + 1] = 0x47;    // attribute of cell 1
    Screen s;
    decodeScreenFile(*recogniseScreenBytes(raw, "blc"), {}, s);
    EXPECT_EQ(s.pixel(4, 0), 1);
    EXPECT_EQ(s.pixel(3, 0), 0);
    EXPECT_EQ(s.pixel(4, 4), 0);
    EXPECT_EQ(s.pixel(8, 7), 1);
    EXPECT_EQ(s.pixel(12, 7), 0);
    EXPECT_EQ(s.paper3[0], 129);
    EXPECT_EQ(s.ink[1], 7);
    EXPECT_EQ(buildRawImage(s, 14, {}), raw);

    Screen blk;
    decodeScreenFile(*recogniseScreenBytes(std::span(raw).first(768), "blk"), {}, blk);
    EXPECT_EQ(blk.paper[5], 7);
    EXPECT_EQ(blk.bright[5], 1);
}

TEST(Decoders, SamPalettes) {
    // A 24592-byte .ss4 holds palette A only: both palettes equal.
    auto raw = bytesOf(24592, 0x11);
    for (int k = 0; k < 16; ++k) raw[size_t(24576 + k)] = uint8_t(100 + k);
    Screen s;
    decodeScreenFile(*recogniseScreenBytes(raw, "ss4"), {}, s);
    for (size_t k = 0; k < 16; ++k) {
        EXPECT_EQ(s.samPalette[k], int(100 + k));
        EXPECT_EQ(s.samPalette[16 + k], int(100 + k));
    }
    EXPECT_EQ(s.pixel(0, 0), 1);
    EXPECT_EQ(s.pixel(1, 0), 1);
    // A file cut inside palette A: the missing entries read as 0.
    decodeScreenFile(*recogniseScreenBytes(std::span(raw).first(24580), "ss4"), {}, s);
    EXPECT_EQ(s.samPalette[3], 103);
    EXPECT_EQ(s.samPalette[4], 0);
    EXPECT_EQ(s.samPalette[20], 0);

    // Mode 3: the byte 0x27 holds pixels 0, 1, 2, 3.
    auto mode3 = bytesOf(24617);
    mode3[0] = 0x27;
    decodeScreenFile(*recogniseScreenBytes(mode3, "ss3"), {}, s);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(s.pixel(x, 0), x);
}

TEST(Decoders, NegativeAndInvertWorkOnTheKindsCells) {
    auto lce = bytesOf(13824);
    lce[6144] = 1 + 8 * 2;   // set 2: ink 1, paper 2
    lce[13056] = 3 + 8 * 4;  // set 3: ink 3, paper 4
    const auto file = recogniseScreenBytes(lce, "lce");
    DecodeOptions o;
    o.negativeAttr = true;
    Screen s;
    decodeScreenFile(*file, o, s);
    EXPECT_EQ(s.ink2[0], 6);
    EXPECT_EQ(s.paper2[0], 5);
    EXPECT_EQ(s.ink3[0], 4);
    o.negativeAttr = false;
    o.invertAttr = true;
    decodeScreenFile(*file, o, s);
    EXPECT_EQ(s.ink2[0], 2);
    EXPECT_EQ(s.paper3[0], 3);

    // IFLI files change 3072 cells, no more.
    auto ifl = bytesOf(9216);
    Screen t;
    o = {};
    o.negativeAttr = true;
    decodeScreenFile(*recogniseScreenBytes(ifl, "ifl"), o, t);
    EXPECT_EQ(t.ink[3071], 7);
    EXPECT_EQ(t.ink[3072], 0);
    // Hi-res files have no attributes to change.
    Screen h;
    decodeScreenFile(*recogniseScreenBytes(bytesOf(12289), "scr"), o, h);
    EXPECT_EQ(h.ink[0], 0);
}

TEST(Decoders, BitmapBackgrounds) {
    Screen s;
    auto raw = bytesOf(768);
    DecodeOptions o;
    const auto file = recogniseScreenBytes(raw, "atr");
    decodeScreenFile(*file, o, s);  // checkboard
    EXPECT_EQ(s.pixel(0, 0), 0);
    EXPECT_EQ(s.pixel(1, 0), 1);
    EXPECT_EQ(s.pixel(0, 1), 1);
    o.background = BitmapBackground::Horizontal;
    decodeScreenFile(*file, o, s);
    EXPECT_EQ(s.pixel(5, 3), 0);
    EXPECT_EQ(s.pixel(5, 4), 1);
    EXPECT_EQ(s.pixel(5, 12), 1);
    // Attribute masks of the multicolour and FLI kinds always get "Vertical".
    Screen m;
    decodeScreenFile(*recogniseScreenBytes(bytesOf(3072), "afl"), o, m);
    EXPECT_EQ(m.pixel(3, 0), 0);
    EXPECT_EQ(m.pixel(4, 0), 1);
    EXPECT_EQ(m.pixel(4, 5), 1);
}

TEST(ViewerKinds, EveryRecognisedKindRendersAtItsWidth) {
    for (const ScreenKind& k : screenKinds())
        for (const Recognition& r : k.recognition) {
            if (r.colourDraw) continue;  // a packed stream, not any bytes of a size
            Screen s;
            const auto file = recogniseScreenBytes(bytesOf(r.minSize, 0x5A), r.extension);
            decodeScreenFile(*file, {}, s);
            RgbImage image;
            renderViewedScreen(s, *file, image, false);
            EXPECT_EQ(image.width, (k.kind == 8 || k.kind == 21) ? 512 : 256) << k.kind;
            EXPECT_EQ(image.height, 192);
        }
    // "Conv. to SCR" only where a standard screen can be made of what is shown.
    for (const ScreenKind& k : screenKinds()) {
        EXPECT_EQ(k.has(kConvToScr), k.kind <= 1 || k.kind == 4 || k.kind == 5 || k.kind == 9 || k.kind == 13 ||
                                         k.kind == 14)
            << k.kind;
        EXPECT_EQ(k.has(kCompression), k.kind <= 1) << k.kind;
    }
}

}  // namespace
}  // namespace vextor
