// Tape images. The exact header bytes are checked against hand-made arrays; every tape a
// screen kind produces is read back by libspectrum, and a few by the fuse utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <libspectrum.h>
#include <unistd.h>

#include "external_tool.h"
#include "formats/raw_layouts.h"
#include "formats/tape.h"

namespace vextor {
namespace {

// One file as a tape reader sees it: header fields and the data block's payload.
struct ReadFile {
    // Real header fields are bytes or 16-bit words and cannot be negative, so -1 here and below
    // means not filled in.
    int type = -1;
    // All ten characters of the header, padding spaces included, so "pic" is compared with seven
    // spaces after it.
    std::string name;
    // For CODE, param1 is the start address and param2 is 32768. For a BASIC program, param1 is
    // the autostart line, with 32768 for none, and param2 the program length.
    int length = -1, param1 = -1, param2 = -1;
    std::vector<uint8_t> data;  // without flag and checksum
};

// ok turns true once libspectrum has accepted the image and false again when a later check fails,
// with the cause in problem. Rely on files only while ok is true.
struct ReadTape {
    bool ok = false;
    int romBlocks = 0;
    int otherBlocks = 0;
    // One entry for each ROM block, so two for each file.
    std::vector<int> pauses;
    std::vector<ReadFile> files;
    std::string problem;
};

// Low byte first: 0x00, 0x1B gives 27 * 256 = 6912. The caller must have two readable bytes at p.
int word(const uint8_t* p) { return p[0] | (p[1] << 8); }

// Reads a TAP or TZX image with libspectrum and pairs its blocks into files, checking flags
// and checksums on the way.
ReadTape readTape(const std::vector<uint8_t>& bytes, TapeFormat format) {
    // Being static, this initialises libspectrum on the first call only, and a failure is
    // remembered for later calls.
    static const bool initialised = libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    ReadTape r;
    if (!initialised) { r.problem = "libspectrum_init"; return r; }
    libspectrum_tape* tape = libspectrum_tape_alloc();
    const auto id = format == TapeFormat::Tap ? LIBSPECTRUM_ID_TAPE_TAP : LIBSPECTRUM_ID_TAPE_TZX;
    if (libspectrum_tape_read(tape, bytes.data(), bytes.size(), id, nullptr) != LIBSPECTRUM_ERROR_NONE) {
        libspectrum_tape_free(tape);
        r.problem = "libspectrum_tape_read refused the image";
        return r;
    }
    libspectrum_tape_iterator it;
    std::vector<std::vector<uint8_t>> blocks;
    for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b;
         b = libspectrum_tape_iterator_next(&it)) {
        // Only standard ROM blocks carry the header and data pairs looked for here. Others are
        // just counted, so a test can insist that there are none.
        if (libspectrum_tape_block_type(b) != LIBSPECTRUM_TAPE_BLOCK_ROM) {
            ++r.otherBlocks;
            continue;
        }
        ++r.romBlocks;
        const uint8_t* d = libspectrum_tape_block_data(b);
        // The bytes belong to the tape, which is freed before the blocks are examined, so they
        // have to be copied.
        blocks.emplace_back(d, d + libspectrum_tape_block_data_length(b));
        r.pauses.push_back(int(libspectrum_tape_block_pause(b)));
    }
    libspectrum_tape_free(tape);
    r.ok = true;
    for (const auto& b : blocks) {
        uint8_t x = 0;
        // The last byte of a block is the XOR of those before it, so the XOR over the whole block
        // is 0: FF, 01, 02 have the checksum FC, and FC with FC cancels out.
        for (uint8_t v : b) x ^= v;
        if (b.size() < 2 || x != 0) { r.ok = false; r.problem = "bad checksum"; }
    }
    // Files are a header and a data block in turn, so an odd count leaves one without its partner.
    if (blocks.size() % 2) { r.ok = false; r.problem = "odd block count"; return r; }
    for (size_t i = 0; i + 1 < blocks.size(); i += 2) {
        const auto& h = blocks[i];
        const auto& d = blocks[i + 1];
        // 19 bytes are the flag, the type, ten name characters, three words and the checksum. Flag
        // 0 marks a header and 0xFF data.
        if (h.size() != 19 || h[0] != 0 || d[0] != 0xFF) { r.ok = false; r.problem = "not header + data"; return r; }
        ReadFile f;
        f.type = h[1];
        f.name.assign(h.begin() + 2, h.begin() + 12);
        f.length = word(&h[12]);
        f.param1 = word(&h[14]);
        f.param2 = word(&h[16]);
        // Drops the flag in front and the checksum behind, so the payload can be compared directly
        // with a slice of the raw image.
        f.data.assign(d.begin() + 1, d.end() - 1);
        r.files.push_back(std::move(f));
    }
    return r;
}

// Taking int lets character literals, hex values and expressions stand in one list without
// narrowing errors. Each value is then cut to a byte.
std::vector<uint8_t> bytesOf(std::initializer_list<int> v) { return std::vector<uint8_t>(v.begin(), v.end()); }

// Gives each plane a formula of its own, so that a file put together from the wrong plane, or from
// a shifted slice, has little chance of matching.
Screen makeDistinctScreen() {
    Screen s;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) {
            s.pixel(x, y) = uint8_t(((x * 5 + y * 3) % 7) < 3);
            s.red(x, y) = int16_t(((x + 2 * y) % 5) < 2);
        }
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            s.green(x, y) = int16_t(((x * 3 + y) % 4) == 0);
            s.blue(x, y) = int16_t(((x + y * 7) % 3) == 0);
        }
    for (int k = 0; k < kAttributeCells; ++k) {
        // Ink changes with each cell, paper every 8 cells and bright every 64, so mixed-up
        // attributes show: cell 72 gets ink 0, paper 1 and bright 1.
        s.ink[size_t(k)] = int16_t(k % 8);
        s.paper[size_t(k)] = int16_t((k / 8) % 8);
        s.bright[size_t(k)] = int16_t((k / 64) % 2);
        s.ink2[size_t(k)] = int16_t((k + 3) % 8);
        s.paper2[size_t(k)] = int16_t(k % 5);
        s.ink3[size_t(k)] = int16_t((k + 5) % 8);
        s.paper3[size_t(k)] = int16_t(128 + k % 16);
    }
    // Steps of 5 that wrap at 128: entry 25 is 125 and entry 26 is 130 % 128 = 2.
    for (int k = 0; k < 32; ++k) s.samPalette[size_t(k)] = (k * 5) % 128;
    return s;
}

// Built once; every test takes its own copy, since saving may change the SAM palette.
Screen distinctScreen() {
    static const Screen s = makeDistinctScreen();
    return s;
}

// Pins the TAP layout byte by byte: a length word, then that many bytes from flag to checksum,
// once for the header and once for the data.
TEST(Tape, CodeHeaderForPic) {
    const std::vector<uint8_t> data(6912, 0);
    std::vector<uint8_t> out;
    ASSERT_TRUE(writeTapCode(out, "pic", 16384, data));
    // The checksum covers the bytes from the flag on. 03 with p, i and c gives 79, seven spaces
    // amount to one 20 and give 59, and 1B, 40 and 80 lead over 42 and 02 to 82.
    const auto header = bytesOf({0x13, 0x00,                       // block length 19
                                 0x00,                             // flag: header
                                 0x03,                             // CODE
                                 'p', 'i', 'c', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                 0x00, 0x1B,                       // length 6912
                                 0x00, 0x40,                       // start 16384
                                 0x00, 0x80,                       // 32768
                                 0x82});                           // checksum
    // 21 bytes of header block, the length word of the data block, and 6912 data bytes with their
    // flag and checksum.
    ASSERT_EQ(out.size(), 21u + 2 + 6914);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 21), header);
    EXPECT_EQ(out[21], 0x02);  // data block length 6914
    EXPECT_EQ(out[22], 0x1B);
    EXPECT_EQ(out[23], 0xFF);
    EXPECT_EQ(out.back(), 0xFF);  // 255 XOR nothing but zeros
}

// Unlike zeros, this payload changes the sum with every byte: FF, FE, FC, F8 and finally 08.
TEST(Tape, DataChecksumIsTheXorOfFlagAndPayload) {
    const auto data = bytesOf({0x01, 0x02, 0x04, 0xF0});
    std::vector<uint8_t> out;
    ASSERT_TRUE(writeTapCode(out, "x", 0, data));
    EXPECT_EQ(out.back(), 0xFF ^ 0x01 ^ 0x02 ^ 0x04 ^ 0xF0);
    EXPECT_EQ(out.size(), 21u + 2 + 6);
}

// A tape name has ten bytes whatever comes in: longer names are cut, shorter ones padded with
// spaces, and each character with no plain counterpart becomes a single question mark, even if it
// took several bytes in UTF-8.
TEST(Tape, BlockNamesAreCutOrPadded) {
    struct Case { std::string name; std::string bytes; };
    // Some literals are split in two because a hex escape swallows all hex digits that follow.
    // Without the gap, the 5 or the b would become part of the escape.
    const Case cases[] = {
        {"pic", "pic       "},
        {"pic1", "pic1      "},        // 3 characters and a suffix: 6 spaces
        {"abcdefghi1", "abcdefghi1"},  // 9 characters and a suffix fill all ten
        {"abcdefghijkl", "abcdefghij"},
        {"", "          "},
        {"caf\xC3\xA9", "caf?      "},         // é is no ASCII, and 0xE9 a keyword token
        {"\xE2\x82\xAC" "5", "?5        "},   // one mark for the whole character
        {"ab\xE9", "ab?       "},              // a byte that is not UTF-8
        {"a\x16\x0D\x7F" "b", "a???b     "},  // AT, ENTER and the copyright sign
    };
    for (const Case& c : cases) {
        const auto n = tapeBlockName(c.name);
        EXPECT_EQ(std::string(n.begin(), n.end()), c.bytes) << c.name;
    }
}

TEST(Tape, TzxWrapsTheSameBlocksAfterTheSignature) {
    const auto data = bytesOf({1, 2, 3});
    std::vector<uint8_t> tap, tzx;
    ASSERT_TRUE(writeTapCode(tap, "pic", 16384, data));
    ASSERT_TRUE(writeTzxCode(tzx, "pic", 16384, data));
    const auto signature = bytesOf({'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 0});
    // The expected image is made from the TAP result. Its first 21 bytes are the header block and
    // the rest the data block, both with their length words, so TZX only puts a block id and the
    // pause in front of each: E8 03 is 1000, low byte first.
    std::vector<uint8_t> expected = signature;
    expected.insert(expected.end(), {0x10, 0xE8, 0x03});  // standard block, pause 1000
    expected.insert(expected.end(), tap.begin(), tap.begin() + 21);
    expected.insert(expected.end(), {0x10, 0xE8, 0x03});
    expected.insert(expected.end(), tap.begin() + 21, tap.end());
    EXPECT_EQ(tzx, expected);
}

TEST(Tape, RemProgramOf200BytesAtLine1000) {
    std::vector<uint8_t> code(200);
    // The values include 13 at i = 75, since 525 - 512 = 13. That is the byte that ends a BASIC
    // line, and it has to come through unchanged inside the code.
    for (size_t i = 0; i < code.size(); ++i) code[i] = uint8_t(i * 7);
    std::vector<uint8_t> out;
    ASSERT_TRUE(writeTapRemProgram(out, "pic", code, 1000));
    // The program is one line: 2 bytes of line number, 2 of line length, the REM token, 200 code
    // bytes and the line end, 206 in all. Flag and checksum make it 208.
    ASSERT_EQ(out.size(), 21u + 2 + 208);
    EXPECT_EQ(out[3], 0x00);                     // BASIC program
    // Positions in out are those in the header plus 2 for the length word, so the length field at
    // 12 is found at 14.
    EXPECT_EQ(word(&out[14]), 206);              // data length
    EXPECT_EQ(word(&out[16]), 32768);            // no autostart
    EXPECT_EQ(word(&out[18]), 206);              // program length
    // The type is 0 and the two words of 206 cancel each other, which leaves the name and the high
    // byte of 32768.
    EXPECT_EQ(out[20], 'p' ^ 'i' ^ 'c' ^ ' ' ^ ' ' ^ ' ' ^ ' ' ^ ' ' ^ ' ' ^ ' ' ^ 0x80);
    EXPECT_EQ(word(&out[21]), 208);              // flag, 206 payload bytes, checksum
    EXPECT_EQ(out[23], 0xFF);
    // The line number is stored high byte first, 03 E8 for 1000, but the line length low byte
    // first: CA 00 is 202, for the REM token, 200 bytes and the line end.
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 24, out.begin() + 29), bytesOf({0x03, 0xE8, 0xCA, 0x00, 0xEA}));
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 29, out.begin() + 229), code);
    EXPECT_EQ(out[229], 0x0D);

    std::vector<uint8_t> tzx;
    ASSERT_TRUE(writeTzxRemProgram(tzx, "pic", code, 1000));
    const ReadTape r = readTape(tzx, TapeFormat::Tzx);
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].type, 0);
    EXPECT_EQ(r.files[0].data.size(), 206u);
    EXPECT_EQ(r.files[0].param1, 32768);
}

TEST(Tape, RefusesWhatDoesNotFitATapeBlock) {
    // The 9 is a marker. The writers append, so a refused call must leave this one byte and
    // nothing else.
    std::vector<uint8_t> out{9};
    const std::vector<uint8_t> fits(kMaxTapeCodeLength), tooLong(kMaxTapeCodeLength + 1);
    EXPECT_FALSE(writeTapCode(out, "x", 0, tooLong));
    EXPECT_FALSE(writeTzxCode(out, "x", 0, tooLong));
    // The start address is stored in 16 bits: 65536 and -1 are refused, while 65535 is accepted
    // below even though data placed there could not fit in memory.
    EXPECT_FALSE(writeTapCode(out, "x", 65536, fits));
    EXPECT_FALSE(writeTapCode(out, "x", -1, fits));
    EXPECT_FALSE(writeTapRemProgram(out, "x", std::vector<uint8_t>(kMaxRemCodeLength + 1), 10));
    EXPECT_FALSE(writeTapRemProgram(out, "x", std::vector<uint8_t>(10), 10000));
    EXPECT_EQ(out, std::vector<uint8_t>{9});  // nothing appended by a refusal

    ASSERT_TRUE(writeTapCode(out, "x", 65535, fits));
    // Skips the marker, which is no part of the tape.
    const ReadTape r = readTape(std::vector<uint8_t>(out.begin() + 1, out.end()), TapeFormat::Tap);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_EQ(r.files[0].length, kMaxTapeCodeLength);
    EXPECT_TRUE(writeTapRemProgram(out, "x", std::vector<uint8_t>(kMaxRemCodeLength), 9999));
}

// Expected tape file: name, start, length and, where the data are a slice of the raw
// image, where that slice starts (-1: check separately).
struct Expected {
    // Holds the padded ten characters, as ReadFile does, so the two compare directly.
    std::string name;
    int start;
    int length;
    int rawOffset;
};

// One kind with its options and the files it must yield, in tape order.
struct KindCase {
    int kind;
    RawOptions options;
    std::vector<Expected> files;
};

RawOptions encoded(Encoding e) {
    RawOptions o;
    o.encoding = e;
    return o;
}

RawOptions bw6144() {
    RawOptions o;
    o.bwSize = BwSize::Bitmap6144;
    return o;
}

// Where a kind has several files, a raw offset is the sum of the lengths before it: for kind 12
// the second file starts at 6144, for kind 22 at 24617. The encoding matters for kind 2, where
// TimexPentagon splits 12288 bytes into two files of 6144. The RGB files of kind 11 are no slices
// of the raw image, hence -1.
std::vector<KindCase> kindCases() {
    return {
        {0, {}, {{"pic       ", 16384, 6912, 0}}},
        {1, {}, {{"pic       ", 16384, 6912, 0}}},
        {2, encoded(Encoding::Progressive), {{"pic       ", 16384, 12288, 0}}},
        {2, encoded(Encoding::Glory), {{"pic       ", 16384, 12288, 0}}},
        {2, encoded(Encoding::Sm2), {{"pic       ", 16384, 14377, 0}}},
        {2, encoded(Encoding::TimexPentagon), {{"pic1      ", 16384, 6144, 0}, {"pic2      ", 24576, 6144, 6144}}},
        {3, {}, {{"pic       ", 24576, 6144, 0}}},
        {3, encoded(Encoding::TimexPentagon), {{"pic       ", 24576, 6144, 0}}},
        {4, {}, {{"pic       ", 22528, 768, 0}}},
        {5, {}, {{"pic       ", 24576, 1536, 0}}},
        {6, {}, {{"pic1      ", 16384, 6144, 0}, {"pic2      ", 49152, 6144, 6144}}},
        {7, {}, {{"pic1      ", 16384, 6912, 0}, {"pic2      ", 49152, 6912, 6912}}},
        {8, {}, {{"pic1      ", 16384, 6144, 0}, {"pic2      ", 24576, 6144, 6144}}},
        {9, {}, {{"picC      ", 24576, 1536, 0}, {"picA      ", 22528, 768, 1536}}},
        {10, {}, {{"pic       ", 38526, 3072, 0}}},
        {11, {}, {{"picR      ", 16384, 6912, -1}, {"picG      ", 16384, 6912, -1}, {"picB      ", 16384, 6912, -1}}},
        {12, {}, {{"picB      ", 49152, 6144, 0}, {"picA      ", 38526, 3072, 6144}}},
        {13, {}, {{"pic       ", 24576, 768, 0}}},
        {14, {}, {{"picB      ", 24576, 768, 0}, {"picA      ", 22528, 768, 768}}},
        {19, {}, {{"pic       ", 40000, 24617, 0}}},
        {20, {}, {{"pic       ", 40000, 24617, 0}}},
        {21, {}, {{"pic       ", 40000, 24617, 0}}},
        {22, {}, {{"pic1      ", 40000, 24617, 0}, {"pic2      ", 40000, 24617, 24617}}},
    };
}

// Writes each table row as TAP and as TZX and reads it back through libspectrum, so the expected
// files do not depend on the container.
TEST(Tape, EveryKindReadsBackAsItsFiles) {
    for (const KindCase& c : kindCases()) {
        for (TapeFormat format : {TapeFormat::Tap, TapeFormat::Tzx}) {
            const std::string what = "kind " + std::to_string(c.kind) + " encoding " +
                                     std::to_string(int(c.options.encoding)) +
                                     (format == TapeFormat::Tap ? " TAP" : " TZX");
            Screen s = distinctScreen();
            std::vector<uint8_t> out;
            ASSERT_TRUE(writeScreenTape(out, s, c.kind, c.options, "pic", format, 0)) << what;
            // Made from the same s after the tape was written. If writing adjusted the palette,
            // both sides have the adjusted one.
            const std::vector<uint8_t> raw = buildRawImage(s, c.kind, c.options);
            const ReadTape r = readTape(out, format);
            ASSERT_TRUE(r.ok) << what << ": " << r.problem;
            EXPECT_EQ(r.otherBlocks, 0) << what;
            ASSERT_EQ(r.files.size(), c.files.size()) << what;
            EXPECT_EQ(r.romBlocks, int(2 * c.files.size())) << what;
            for (size_t i = 0; i < c.files.size(); ++i) {
                const Expected& e = c.files[i];
                const ReadFile& f = r.files[i];
                EXPECT_EQ(f.type, 3) << what;
                EXPECT_EQ(f.name, e.name) << what;
                EXPECT_EQ(f.param1, e.start) << what;
                EXPECT_EQ(f.param2, 32768) << what;
                EXPECT_EQ(f.length, e.length) << what;
                ASSERT_EQ(int(f.data.size()), e.length) << what;
                if (e.rawOffset >= 0) {
                    EXPECT_TRUE(std::equal(f.data.begin(), f.data.end(), raw.begin() + e.rawOffset))
                        << what << " file " << i;
                }
            }
            // Only TZX stores a pause, so the 1000 ms is checked for that format alone.
            if (format == TapeFormat::Tzx) {
                for (int p : r.pauses) EXPECT_EQ(p, 1000) << what;
            }
        }
    }
}

// The 6144-byte size holds only while all attributes are equal. One changed ink brings the 768
// attribute bytes back, and 6144 + 768 = 6912.
TEST(Tape, BlackAndWhiteScreenTakesItsSizeOrBecomesStandard) {
    Screen s;  // all attributes equal
    std::vector<uint8_t> out;
    ASSERT_TRUE(writeScreenTape(out, s, 0, bw6144(), "pic", TapeFormat::Tap, 0));
    EXPECT_EQ(readTape(out, TapeFormat::Tap).files.at(0).length, 6144);
    s.ink[5] = 3;
    // writeScreenTape appends, so without this the first file read would still be the earlier
    // tape.
    out.clear();
    ASSERT_TRUE(writeScreenTape(out, s, 0, bw6144(), "pic", TapeFormat::Tap, 0));
    EXPECT_EQ(readTape(out, TapeFormat::Tap).files.at(0).length, 6912);
}

TEST(Tape, RgbScreensCarryTheirPlaneAndTheSharedAttributes) {
    Screen s = distinctScreen();
    std::vector<uint8_t> out;
    ASSERT_TRUE(writeScreenTape(out, s, 11, {}, "pic", TapeFormat::Tap, 0));
    const ReadTape r = readTape(out, TapeFormat::Tap);
    ASSERT_EQ(r.files.size(), 3u);
    const auto raw = buildRawImage(s, 11, {});  // the three bitmaps
    const auto standard = buildRawImage(s, 1, {});
    // Bitmap i lies at 6144 * i in the raw image, and all three files end with the same 768 bytes,
    // taken from position 6144 of the standard screen.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::equal(r.files[i].data.begin(), r.files[i].data.begin() + 6144, raw.begin() + 6144 * i)) << i;
        EXPECT_TRUE(std::equal(r.files[i].data.begin() + 6144, r.files[i].data.end(), standard.begin() + 6144)) << i;
    }
}

TEST(Tape, TwoFileTzxRepeatsTheSignatureBeforeTheSecondHeader) {
    Screen s = distinctScreen();
    std::vector<uint8_t> out;
    ASSERT_TRUE(writeScreenTape(out, s, 6, {}, "pic", TapeFormat::Tzx, 0));
    const std::string image(out.begin(), out.end());
    // The length is given because the signature ends in a zero byte, which would otherwise be lost
    // as the end of the literal.
    const std::string signature("ZXTape!\x1A\x01\x00", 10);
    // Ten bytes of signature, then two blocks that each have 5 bytes in front for id, pause and
    // length: 10 + 24 + 6151 = 6185.
    const size_t second = 10 + (5 + 19) + (5 + 6146);
    EXPECT_EQ(image.find(signature), 0u);
    EXPECT_EQ(image.find(signature, 1), second);
    // Ten bytes after the second signature comes the block id, and 5 bytes further the first byte
    // of the block itself, its flag.
    EXPECT_EQ(out[second + 10], 0x10);
    EXPECT_EQ(out[second + 15], 0x00);  // header flag
    EXPECT_EQ(image.find(signature, second + 1), std::string::npos);
}

// With a selector the tape holds just the chosen screen, under the suffix it has in the full set.
// A number with no screen, such as 3 for kind 6, still succeeds but writes nothing.
TEST(Tape, ScreenSelectorPicksOneScreen) {
    Screen s = distinctScreen();
    const auto raw6 = buildRawImage(s, 6, {});
    const auto raw7 = buildRawImage(s, 7, {});
    const auto standard = buildRawImage(s, 1, {});
    struct Case { int kind, selector; std::vector<Expected> files; };
    const Case cases[] = {
        {6, 1, {{"f1        ", 16384, 6144, 0}}},
        {6, 2, {{"f2        ", 49152, 6144, 6144}}},
        {6, 3, {}},
        {7, 1, {{"f1        ", 16384, 6912, 0}}},
        {7, 2, {{"f2        ", 49152, 6912, 6912}}},
        {7, -1, {}},
        {11, 1, {{"fR        ", 16384, 6912, 0}}},
        {11, 2, {{"fG        ", 16384, 6912, 0}}},
        {11, 3, {{"fB        ", 16384, 6912, 0}}},
        {11, 4, {}},
        {1, 2, {{"f         ", 16384, 6912, 0}}},  // other kinds ignore the selector
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        ASSERT_TRUE(writeScreenTape(out, s, c.kind, {}, "f", TapeFormat::Tap, c.selector));
        const ReadTape r = readTape(out, TapeFormat::Tap);
        ASSERT_EQ(r.files.size(), c.files.size()) << c.kind << "/" << c.selector;
        if (c.files.empty()) continue;
        const Expected& e = c.files[0];
        EXPECT_EQ(r.files[0].name, e.name);
        EXPECT_EQ(r.files[0].param1, e.start);
        ASSERT_EQ(int(r.files[0].data.size()), e.length);
        // Kind 11 frames hold `pixels` with the standard attributes: the standard screen.
        const auto& source = c.kind == 6 ? raw6 : c.kind == 7 ? raw7 : standard;
        EXPECT_TRUE(std::equal(r.files[0].data.begin(), r.files[0].data.end(), source.begin() + e.rawOffset))
            << c.kind << "/" << c.selector;
    }
}

TEST(Tape, AppendedFramesFormOneTape) {
    Screen s = distinctScreen();
    std::vector<uint8_t> out;
    // Odd frames select screen 1 and even ones screen 2, since 2 - frame % 2 gives 1, 2, 1. The
    // suffix follows the nine-character name, so frame 2 becomes "0000000022".
    for (int frame = 1; frame <= 3; ++frame)
        ASSERT_TRUE(writeScreenTape(out, s, 6, {}, "00000000" + std::to_string(frame), TapeFormat::Tzx, 2 - frame % 2));
    const ReadTape r = readTape(out, TapeFormat::Tzx);
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.files.size(), 3u);
    EXPECT_EQ(r.files[0].name, "0000000011");
    EXPECT_EQ(r.files[1].name, "0000000022");
    EXPECT_EQ(r.files[2].param1, 16384);
}

// A refused kind must leave the output empty, without even a TZX signature.
TEST(Tape, KindsWithoutFilesWriteNothing) {
    Screen s;
    std::vector<uint8_t> out;
    EXPECT_FALSE(writeScreenTape(out, s, 15, {}, "pic", TapeFormat::Tap, 0));
    EXPECT_FALSE(writeScreenTape(out, s, -2, {}, "pic", TapeFormat::Tzx, 0));
    EXPECT_TRUE(out.empty());
}

using testing_support::runTool;

// The utilities read files, not memory. The process id keeps parallel runs apart, and the caller
// removes the file.
std::filesystem::path writeTemp(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("vextor-tape-" + std::to_string(::getpid()) + "-" + name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST(Tape, FuseUtilitiesAcceptTheTapes) {
    // The second lookup runs only if the first succeeds, so finding "listbasic" in the output
    // proves that both tools are there.
    if (runTool("command -v tzxlist && command -v listbasic").find("listbasic") == std::string::npos)
        GTEST_SKIP() << "fuse-emulator-utils not installed";

    Screen s = distinctScreen();
    std::vector<uint8_t> tzx;
    ASSERT_TRUE(writeScreenTape(tzx, s, 7, {}, "shot", TapeFormat::Tzx, 0));
    const auto tzxPath = writeTemp("lace.tzx", tzx);
    // Error output is merged into the listing, so a complaint from the tool appears in the failure
    // text. The quotes allow for a temporary path with spaces.
    const std::string listing = runTool("tzxlist '" + tzxPath.string() + "' 2>&1");
    EXPECT_EQ(listing.find("<exit status"), std::string::npos) << listing;
    EXPECT_NE(listing.find("shot1"), std::string::npos) << listing;
    EXPECT_NE(listing.find("shot2"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("FAIL"), std::string::npos) << listing;
    size_t passes = 0;
    // Each search starts one past the previous hit, so every mark is counted once.
    for (size_t at = listing.find("(PASS)"); at != std::string::npos; at = listing.find("(PASS)", at + 1)) ++passes;
    EXPECT_EQ(passes, 4u) << listing;  // two headers and two data blocks, checksums verified

    const std::string text = "VEXTOR REM";
    std::vector<uint8_t> tap;
    ASSERT_TRUE(writeTapRemProgram(tap, "loader", std::vector<uint8_t>(text.begin(), text.end()), 1000));
    const auto tapPath = writeTemp("rem.tap", tap);
    const std::string basic = runTool("listbasic '" + tapPath.string() + "' 2>&1");
    // The tool has to turn the line number and the REM token back into text, which checks the
    // program structure as well as the bytes.
    EXPECT_NE(basic.find("1000 REM VEXTOR REM"), std::string::npos) << basic;

    std::filesystem::remove(tzxPath);
    std::filesystem::remove(tapPath);
}

}  // namespace
}  // namespace vextor
