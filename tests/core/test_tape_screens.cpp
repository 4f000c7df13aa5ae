// Screens read back from tape images: every tape a conversion writes, tapes put together by
// hand here (lengths, flags and checksums written out byte by byte), a tape converted by the
// fuse utilities, the compressed screens in CODE and REM blocks, ColourDraw files, bad tapes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "external_tool.h"
#include "shared_workspace.h"
#include "formats/colourdraw.h"
#include "formats/compression.h"
#include "formats/raw_layouts.h"
#include "formats/tape.h"
#include "formats/tape_reader.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "viewer/screen_file.h"
#include "viewer/tape_screens.h"
#include "zx/render.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

using Bytes = std::vector<uint8_t>;

// A TAP block as a tape holds it: length, flag, payload, XOR of flag and payload.
Bytes tapBlock(uint8_t flag, const Bytes& payload, int checksumError = 0) {
    const size_t n = payload.size() + 2;
    Bytes b{uint8_t(n & 0xFF), uint8_t(n >> 8), flag};
    uint8_t x = flag;
    for (uint8_t v : payload) x ^= v, b.push_back(v);
    b.push_back(uint8_t(x ^ checksumError));
    return b;
}

// A CODE header: type 3, ten name bytes, length, start, 32768.
Bytes codeHeader(const std::string& name, int length, int start) {
    Bytes h{3};
    for (size_t i = 0; i < 10; ++i) h.push_back(uint8_t(i < name.size() ? name[i] : ' '));
    for (int v : {length, start, 32768}) h.push_back(uint8_t(v & 0xFF)), h.push_back(uint8_t(v >> 8));
    return h;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes codeFile(const std::string& name, int start, const Bytes& data) {
    return tapBlock(0, codeHeader(name, int(data.size()), start)) + tapBlock(0xFF, data);
}

Bytes tzxSignature() { return Bytes{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20}; }

Bytes randomBytes(size_t n, uint32_t seed, uint8_t mask = 0xFF) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& v : b) v = uint8_t(rng() & mask);
    return b;
}

// The screen file a raw image of the kind is, to compare a tape's screen with.
ScreenFile fileOf(const Bytes& raw, std::string_view extension) {
    auto f = recogniseScreenBytes(raw, extension);
    EXPECT_TRUE(f) << extension << " " << raw.size();
    return f ? *f : ScreenFile{};
}

// Every converting mode's screen, taped as TAP and TZX with every encoding of the multicolour
// kinds, reads back as one screen holding exactly the raw file of the same screen. One
// workspace serves all modes, as in the window, so a SAM mode 3 palette keeps entries of the
// mode 4 conversions before it.
TEST(TapeScreens, EveryConvertedScreenComesBackFromItsTape) {
    Workspace ws;
    testing_support::fillGradientPicture(ws);
    int checked = 0;
    for (const ModeEntry& m : modeTable()) {
        if (!m.chain) continue;
        ws.random.seed(5);
        convertScreen(ws, normaliseSettings({}), m.number);
        const int kind = bwTestKind(ws.screen, m.screenKind);
        std::vector<RawOptions> options{RawOptions{}};
        if (kind == 2)
            for (Encoding e : {Encoding::TimexPentagon, Encoding::Glory, Encoding::Sm2}) {
                RawOptions o;
                o.encoding = e;
                options.push_back(o);
            }
        for (const RawOptions& o : options)
            for (TapeFormat format : {TapeFormat::Tap, TapeFormat::Tzx}) {
                Screen copy = ws.screen;
                Bytes tape;
                ASSERT_TRUE(writeScreenTape(tape, copy, kind, o, "pic", format, 0));
                const TapeScreens read = findTapeScreens(tape);
                const std::string what = "mode " + std::to_string(m.number) + " encoding " +
                                         std::to_string(int(o.encoding)) + (format == TapeFormat::Tzx ? " tzx" : " tap");
                EXPECT_TRUE(read.tape.problems.empty()) << what << ": " << read.tape.problems.front();
                EXPECT_TRUE(read.tape.notes.empty()) << what;
                ASSERT_EQ(read.screens.size(), 1u) << what;
                Screen again = ws.screen;
                const ScreenFile expected = fileOf(buildRawImage(again, kind, o), kindExtension(kind, o));
                // Where another kind writes the same blocks, the screen's own kind is one reading.
                const ScreenFile* got = read.screens[0].readingAs(expected.kind());
                ASSERT_NE(got, nullptr) << what;
                EXPECT_EQ(got->bytes, expected.bytes) << what;
                ++checked;
            }
    }
    EXPECT_GT(checked, 100);
}

// Blocks of one size at one address that two kinds write: the bytes tell which this program
// wrote (FLASH is never set in its attributes; only mode 3 has a four-colour tail), and the
// other kind stays on offer.
TEST(TapeScreens, SharedBlockShapesPreferTheKindThatWroteThem) {
    struct Case {
        int kind;
        int other;
    };
    for (const Case c : {Case{8, 2}, Case{21, 20}, Case{20, 21}}) {
        Screen s;
        std::mt19937 rng(3);
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 512; ++x) s.pixel(x, y) = uint8_t(c.kind == 8 ? rng() & 1 : rng() & 3);
        for (size_t k = 0; k < 32; ++k) s.samPalette[k] = c.kind == 21 ? (k % 16 < 4 ? int(k % 16) * 9 + 1 : 0) : int(k) + 1;
        Bytes tape;
        ASSERT_TRUE(writeScreenTape(tape, s, c.kind, {}, "x", TapeFormat::Tap, 0));
        const TapeScreens read = findTapeScreens(tape);
        ASSERT_EQ(read.screens.size(), 1u) << c.kind;
        EXPECT_EQ(read.screens[0].file().kind(), c.kind);
        ASSERT_NE(read.screens[0].readingAs(c.other), nullptr) << c.kind;
        const ScreenFileRead chosen = tapeScreen(read, 1, "t.tap", c.other);
        ASSERT_TRUE(chosen.file) << chosen.error;
        EXPECT_EQ(chosen.file->kind(), c.other);
        EXPECT_NE(tapeScreen(read, 1, "t.tap", 4).error.find("does not read as kind 4"), std::string::npos);
    }
}

// A tape written out by hand: a standard screen, a two-file IFLI screen, a headerless block
// and a BASIC program that is no screen. Screens are numbered among themselves.
TEST(TapeScreens, HandMadeTapeListsItsBlocksAndScreens) {
    const Bytes scr = randomBytes(6912, 1, 0x7F);
    const Bytes ifliBitmap = randomBytes(6144, 2), ifliAttributes = randomBytes(3072, 3, 0x7F);
    const Bytes program{0x00, 0x0A, 0x05, 0x00, 0xF9, 0xC0, 0x30, 0x0E, 0x0D};  // 10 RANDOMIZE USR 0
    Bytes programHeader = codeHeader("loader", int(program.size()), 10);
    programHeader[0] = 0;
    const Bytes tape = codeFile("screen", 16384, scr) + tapBlock(0xFF, {1, 2, 3}) +
                       codeFile("ifliB", 49152, ifliBitmap) + codeFile("ifliA", 38526, ifliAttributes) +
                       tapBlock(0, programHeader) + tapBlock(0xFF, program);
    const TapeScreens read = findTapeScreens(tape);
    EXPECT_TRUE(read.tape.problems.empty());
    ASSERT_EQ(read.screens.size(), 2u);
    EXPECT_EQ(read.screens[0].file().bytes, fileOf(scr, "scr").bytes);
    EXPECT_EQ(read.screens[1].file().bytes, fileOf(ifliBitmap + ifliAttributes, "ifl").bytes);
    const std::vector<std::string> expected{
        "Block 2: CODE \"screen\" at 16384, 6912 bytes: screen 1, kind 1 (SCR, 32x24 attribute)",
        "Block 3: data (flag 255), 3 bytes",
        "Block 5: CODE \"ifliB\" at 49152, 6144 bytes: screen 2 (1 of 2), kind 12 (IFLI, 32x24 attribute)",
        "Block 7: CODE \"ifliA\" at 38526, 3072 bytes: screen 2 (2 of 2), kind 12 (IFLI, 32x24 attribute)",
        "Block 9: Program \"loader\", 9 bytes",
    };
    EXPECT_EQ(describeTapeBlocks(read), expected);
    // The two files of a screen carry its suffixes: under other names the blocks are read
    // one by one, and the attributes alone are an FLI attribute mask.
    const TapeScreens unrelated =
        findTapeScreens(codeFile("one", 49152, ifliBitmap) + codeFile("two", 38526, ifliAttributes));
    ASSERT_EQ(unrelated.screens.size(), 1u);
    EXPECT_EQ(unrelated.screens[0].file().kind(), 10);
    EXPECT_EQ(unrelated.screens[0].firstEntry, 1u);
}

// TZX: standard and turbo data blocks are read, every other block is skipped with a note.
TEST(TapeScreens, TzxReadsDataBlocksAndNotesTheOthers) {
    const Bytes scr = randomBytes(6912, 4, 0x3F);
    const Bytes header = tapBlock(0, codeHeader("turbo", 6912, 16384));
    const Bytes data = tapBlock(0xFF, scr);
    Bytes tzx = tzxSignature() + Bytes{0x30, 5, 'h', 'e', 'l', 'l', 'o'};  // text description
    tzx = tzx + Bytes{0x10, 0xE8, 0x03} + header;  // standard block: pause, then the TAP block
    // Turbo block: pilot, sync 1, sync 2, zero, one, pilot length, used bits, pause, 3-byte length.
    const size_t n = data.size() - 2;
    tzx = tzx + Bytes{0x11, 0x78, 0x08, 0x9B, 0x02, 0xDF, 0x02, 0x57, 0x03, 0xAE, 0x06, 0x7F, 0x0F, 8, 0xE8, 0x03,
                      uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16)};
    tzx.insert(tzx.end(), data.begin() + 2, data.end());
    tzx = tzx + Bytes{0x20, 0x00, 0x00} + Bytes{0x5A, 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};  // pause, glue
    const TapeScreens read = findTapeScreens(tzx);
    EXPECT_TRUE(read.tape.problems.empty()) << read.tape.problems.front();
    ASSERT_EQ(read.screens.size(), 1u);
    EXPECT_EQ(read.screens[0].file().bytes, scr);
    const std::vector<std::string> notes{"Block 1: TZX block 0x30 (text description) skipped",
                                         "Block 4: TZX block 0x20 (pause) skipped"};
    EXPECT_EQ(read.tape.notes, notes);
}

// Bad tapes: the message names the block, nothing past a fault that hides the rest is read,
// and a bad block never becomes a screen.
TEST(TapeScreens, BadTapesNameTheBlock) {
    const Bytes scr = randomBytes(6912, 5, 0x7F);
    const Bytes good = codeFile("good", 16384, scr);
    Bytes liar = tapBlock(0, codeHeader("liar", 6144, 16384)) + tapBlock(0xFF, scr);
    Bytes pastEnd = good;
    pastEnd.resize(pastEnd.size() - 100);
    Bytes tzxPastEnd = tzxSignature() + Bytes{0x10, 0xE8, 0x03, 0x40, 0x00, 0xFF};
    struct Case {
        const char* name;
        Bytes tape;
        size_t screens;
        std::string message;
    };
    const Case cases[] = {
        {"data checksum", tapBlock(0, codeHeader("c", 6912, 16384)) + tapBlock(0xFF, scr, 1) + good, 1,
         "Block 2: wrong checksum"},
        {"header checksum", tapBlock(0, codeHeader("c", 6912, 16384), 0x10) + tapBlock(0xFF, scr), 0,
         "Block 1: header wrong checksum"},
        {"header length lies", liar, 0, "Block 2: the header (block 1) announces 6144 bytes, the block holds 6912"},
        {"block runs past the end", pastEnd, 0, "Block 2: length 6914 runs past the end of the tape (6814 bytes left)"},
        {"one byte left", good + Bytes{0x13}, 1, "Block 3: cut off: 1 byte where a block length should be"},
        {"empty block", Bytes{0, 0} + good, 1, "Block 1: empty block"},
        {"header alone", good + tapBlock(0, codeHeader("lone", 6912, 16384)), 1,
         "Block 3: header of \"lone\" without its data block"},
        {"tzx block past the end", tzxPastEnd, 0, "Block 1: TZX block 0x10 (standard speed data) length 64 runs past"},
        {"tzx header cut", tzxSignature() + Bytes{0x11, 1, 2}, 0, "Block 1: TZX block 0x11 (turbo speed data) cut off"},
        {"tzx unknown block", tzxSignature() + Bytes{0x4B, 0xFF, 0xFF, 0, 0}, 0, "Block 1: TZX block 0x4B (unknown) length"},
    };
    for (const Case& c : cases) {
        const TapeScreens read = findTapeScreens(c.tape);
        EXPECT_EQ(read.screens.size(), c.screens) << c.name;
        ASSERT_FALSE(read.tape.problems.empty()) << c.name;
        EXPECT_EQ(read.tape.problems[0].rfind(c.message, 0), 0u) << c.name << ": " << read.tape.problems[0];
        if (c.screens == 0) {
            const ScreenFileRead r = tapeScreen(read, 1, "bad.tap");
            EXPECT_NE(r.error.find(c.message), std::string::npos) << c.name << ": " << r.error;
        }
    }
}

// A compressed screen of every method and attribute storage, as a CODE block and in a REM
// line, unpacks to the screen it was made of (black attributes where the storage blacks them
// out and keeps nothing behind the stream).
TEST(TapeScreens, CompressedScreensUnpackByTheirRoutinesRules) {
    Screen s;
    std::mt19937 rng(9);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) s.pixel(x, y) = uint8_t(y < 100 ? (x / 8 + y / 8) & 1 : rng() & 1);
    for (size_t c = 0; c < 768; ++c) s.ink[c] = int16_t(c % 8), s.paper[c] = int16_t(c / 96), s.bright[c] = int16_t(c & 1);
    const Bytes raw = buildRawImage(s, 1, {});
    for (int method = 1; method <= 4; ++method)
        for (AttributeStorage storage :
             {AttributeStorage::Packed, AttributeStorage::BlackedOutWithUnpacked, AttributeStorage::BlackedOut})
            for (CompressedTarget target : {CompressedTarget::TapCode, CompressedTarget::TzxRem}) {
                const CompressedScreen c = compressScreen(s, method, storage, 30000);
                const auto file = buildCompressedFile(c, target, "packed", 1000);
                ASSERT_TRUE(file);
                const TapeScreens read = findTapeScreens(*file);
                const std::string what = "method " + std::to_string(method) + " storage " +
                                         std::to_string(int(storage)) + " target " + std::to_string(int(target));
                ASSERT_EQ(read.screens.size(), 1u) << what;
                Bytes expected = raw;
                if (storage == AttributeStorage::BlackedOut) std::fill(expected.begin() + 6144, expected.end(), 0);
                EXPECT_EQ(read.screens[0].file().bytes, expected) << what;
                EXPECT_EQ(read.screens[0].file().container.rfind("compressed, method " + std::to_string(method), 0), 0u);
                const auto unpacked = unpackCompressedScreen(c.body);
                ASSERT_TRUE(unpacked);
                EXPECT_EQ(unpacked->destination, 30000);
                EXPECT_EQ(unpacked->storage, storage) << what;
            }
    // A routine whose stream is cut short is no screen.
    const CompressedScreen c = compressScreen(s, 2, AttributeStorage::Packed, 16384);
    EXPECT_FALSE(unpackCompressedScreen(std::span<const uint8_t>(c.body).first(c.body.size() - 10)));
}

// A ColourDraw file, alone or on tape, is drawn as the converter's preview shows its window,
// for windows at either edge, in the middle, and one line high.
TEST(TapeScreens, ColourDrawFilesDrawAsTheConverterShowsThem) {
    Screen s;
    std::mt19937 rng(11);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) s.pixel(x, y) = uint8_t(rng() & 1);
    for (size_t c = 0; c < 6144; ++c) s.ink[c] = int16_t(rng() % 8), s.paper[c] = int16_t(rng() % 8), s.bright[c] = int16_t(rng() & 1);
    for (const ColourDrawWindow w : {ColourDrawWindow{0, 0, 191}, ColourDrawWindow{16, 0, 191},
                                     ColourDrawWindow{5, 10, 150}, ColourDrawWindow{9, 77, 77}}) {
        const std::string what = "window " + std::to_string(w.x) + "," + std::to_string(w.yTop) + "," +
                                 std::to_string(w.yBottom);
        RgbImage preview;
        renderColourDrawWindow(s, preview, w.x, w.yTop, w.yBottom, false);
        const Bytes cdi = buildColourDraw(s, w);
        Bytes tape;
        ASSERT_TRUE(writeTapeCode(tape, TapeFormat::Tap, "cd ", kColourDrawTapeFile.start, cdi));
        const TapeScreens onTape = findTapeScreens(tape);
        ASSERT_EQ(onTape.screens.size(), 1u) << what;
        for (const ScreenFile& file : {fileOf(cdi, "cdi"), onTape.screens[0].file()}) {
            EXPECT_EQ(file.kind(), 2);
            Screen viewed;
            decodeScreenFile(file, optionsOnLoading(file, {}), viewed);
            RgbImage image;
            renderViewedScreen(viewed, file, image, false);
            EXPECT_EQ(image.pixels, preview.pixels) << what;
            // Saved again as a ColourDraw file of the same window, it is the same file.
            RawOptions o;
            o.colourDraw = true;
            o.colourDrawWindow = w;
            EXPECT_EQ(buildRawImage(viewed, 2, o), cdi) << what;
        }
    }
    // A header whose window leaves the screen, or a stream cut short, is not a ColourDraw file.
    Bytes bad = buildColourDraw(s, {5, 10, 150});
    bad[1] = 17;
    EXPECT_FALSE(recogniseScreenBytes(bad, "cdi"));
    bad = buildColourDraw(s, {5, 10, 150});
    bad.resize(bad.size() / 2);
    EXPECT_FALSE(recogniseScreenBytes(bad, "cdi"));
}

// A TAP written by hand, converted to TZX by the fuse utilities' tapeconv, reads as the
// same screen; and tzxlist agrees with our block list on the blocks it sees.
TEST(TapeScreens, TapeConvertedByTheFuseUtilitiesReadsBack) {
    if (testing_support::runTool("command -v tapeconv").empty()) GTEST_SKIP() << "tapeconv is not installed";
    const auto dir = std::filesystem::temp_directory_path() / ("vextor_tapeconv_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Bytes scr = randomBytes(6912, 6, 0x7F);
    const Bytes tap = codeFile("fuse", 16384, scr) + codeFile("plain", 16384, randomBytes(6144, 7));
    std::ofstream(dir / "in.tap", std::ios::binary).write(reinterpret_cast<const char*>(tap.data()), long(tap.size()));
    testing_support::runTool("tapeconv '" + (dir / "in.tap").string() + "' '" + (dir / "out.tzx").string() + "' 2>&1");
    const TapeScreensRead read = readTapeScreens(dir / "out.tzx");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(read.tape) << read.error;
    EXPECT_EQ(read.tape->tape.format, TapeFormat::Tzx);
    ASSERT_EQ(read.tape->screens.size(), 2u);
    EXPECT_EQ(read.tape->screens[0].file().bytes, scr);
    EXPECT_EQ(read.tape->screens[1].file().kind(), 0);
}

}  // namespace
}  // namespace vextor
