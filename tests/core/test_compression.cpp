// The packer, the source orders, the method choice, the patched body, the compressed-screen save
// and the ColourDraw file. Running the bodies on a Z80 is test_z80_decompressors.cpp's job.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <libspectrum.h>
#include <unistd.h>

#include "formats/colourdraw.h"
#include "formats/compression.h"
#include "formats/raw_layouts.h"
#include "formats/tape.h"
#include "formats/z80_routines.h"

namespace vextor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The parentheses matter: with braces the two arguments would become a list of two bytes instead
// of n copies.
Bytes repeat(uint8_t value, size_t n) { return Bytes(n, value); }

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// --- leastUsedByte ---------------------------------------------------------------------------

TEST(LeastUsedByte, PicksTheRarestValueAndTheLowestAmongEquals) {
    Bytes everyValueTwiceBut77Once;
    // The loop runs upwards, so the bytes are sorted; 77 is inserted once and the other values
    // twice.
    for (int v = 0; v < 256; ++v) everyValueTwiceBut77Once.insert(everyValueTwiceBut77Once.end(), v == 77 ? 1 : 2, uint8_t(v));
    Bytes everyValue1000Times, all1000But200;
    for (int v = 0; v < 256; ++v) everyValue1000Times.insert(everyValue1000Times.end(), 1000, uint8_t(v));
    all1000But200 = everyValue1000Times;
    // Removes a single 200, which leaves that value at 999 occurrences and the others at 1000.
    all1000But200.erase(std::find(all1000But200.begin(), all1000But200.end(), uint8_t(200)));

    struct Case {
        const char* what;
        Bytes source;
        uint8_t flag;
    };
    // The smallest count wins, and a later value must be strictly rarer to replace an earlier one.
    // A value also needs fewer than 1000 occurrences to be accepted at all; with none below that
    // limit the result stays 0, even though 0 itself occurs 1000 times.
    const Case cases[] = {
        {"all zero: 1 is the lowest absent value", repeat(0, 6912), 1},
        {"nothing at all", {}, 0},
        {"one value rarer than the rest", everyValueTwiceBut77Once, 77},
        {"values 0..2 present, 3 absent", {0, 1, 2, 2, 1, 0}, 3},
        {"ties go to the lowest value", {5, 6, 7, 255}, 0},
        {"every value 1000 times: none is taken, the flag is 0", everyValue1000Times, 0},
        {"999 times is still below the limit", all1000But200, 200},
    };
    for (const Case& c : cases) EXPECT_EQ(leastUsedByte(c.source), c.flag) << c.what;
}

// --- packRuns / unpackRuns -------------------------------------------------------------------

TEST(PackRuns, TokensForEveryRunLength) {
    constexpr uint8_t F = 9;
    struct Case {
        const char* what;
        Bytes source;
        Bytes packed;
    };
    // A token is flag, value, count, with the count 256 written as 0. As it costs three bytes,
    // runs are packed from four equal bytes up and shorter ones stay literal. A literal that
    // equals the flag would be read as a token, so it is written as a run of 1; a pair of flags
    // becomes two such tokens, six bytes for two.
    const Case cases[] = {
        {"two and three equal bytes stay literals", concat({repeat(4, 2), {5}, repeat(6, 3)}), {4, 4, 5, 6, 6, 6}},
        {"four equal bytes are one token", repeat(7, 4), {F, 7, 4}},
        {"a run of 255", repeat(7, 255), {F, 7, 255}},
        {"a run of 256 has the count 0", repeat(7, 256), {F, 7, 0}},
        {"257: a full run and a literal", repeat(7, 257), {F, 7, 0, 7}},
        {"300: a 256-run and a 44-run", repeat(7, 300), {F, 7, 0, F, 7, 44}},
        {"a lone flag costs three bytes", {1, F, 2}, {1, F, F, 1, 2}},
        {"two flags are two escapes", {F, F}, {F, F, 1, F, F, 1}},
        {"a run of the flag is an ordinary run", repeat(F, 5), {F, F, 5}},
        {"a run of four right at the end", concat({{1}, repeat(3, 4)}), {1, F, 3, 4}},
        {"three at the end stay literals", concat({{1}, repeat(3, 3)}), {1, 3, 3, 3}},
        {"nothing in, nothing out", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packRuns(c.source, F), c.packed) << c.what;
        // The stream has no end mark, so the unpacker has to be told how many bytes to produce.
        EXPECT_EQ(unpackRuns(c.packed, F, c.source.size()), c.source) << c.what;
    }
}

TEST(PackRuns, RoundTripsOnRunnyRandomData) {
    // The fixed seed makes a failing trial number repeatable.
    std::mt19937 rng(5);
    for (int trial = 0; trial < 50; ++trial) {
        Bytes source;
        while (source.size() < 6912) {
            const uint8_t v = uint8_t(rng() % 6);  // few values, so runs and flag bytes are common
            // Odd trials insert up to 400 equal bytes, enough to need the split at 256. Even
            // trials insert at most 5, which stays around the limit of four where packing begins.
            // Neighbouring insertions may draw the same value and merge into a longer run.
            source.insert(source.end(), 1 + rng() % (trial % 2 ? 400 : 5), v);
        }
        // The last insertion can overshoot, so the data is cut to the size of a screen.
        source.resize(6912);
        // The flag comes from the same six values as the data, so the escape for a literal flag is
        // exercised, which the usual choice of a rare flag would hardly do.
        const uint8_t flag = uint8_t(rng() % 6);  // deliberately a frequent value
        EXPECT_EQ(unpackRuns(packRuns(source, flag), flag, source.size()), source) << "trial " << trial;
    }
}

TEST(UnpackRuns, StopsAtTheCountAndRefusesShortStreams) {
    // The token stands for 256 bytes, of which the requested ten are delivered.
    EXPECT_EQ(unpackRuns(Bytes{9, 7, 0}, 9, 10), repeat(7, 10));  // a run longer than needed is cut
    EXPECT_EQ(unpackRuns(Bytes{1, 2, 3, 4}, 9, 2), (Bytes{1, 2}));
    // Running out of input before the count is reached gives no result at all, not a shorter one.
    EXPECT_EQ(unpackRuns(Bytes{1, 2}, 9, 3), std::nullopt);
    EXPECT_EQ(unpackRuns(Bytes{1, 9, 7}, 9, 3), std::nullopt);  // a token cut short
}

// --- Source image orders -----------------------------------------------------------------------

Screen withBitmapByte(int column, int y, uint8_t value) {
    Screen s;
    // Bit 7 is the leftmost pixel of the byte, so k = 0 takes the value shifted right by 7.
    for (int k = 0; k < 8; ++k) s.pixel(8 * column + k, y) = (value >> (7 - k)) & 1;
    return s;
}

TEST(SourceImage, EachMethodPutsABitmapByteWhereItsOrderSays) {
    struct Case {
        int method, column, y, index;
    };
    const Case cases[] = {
        // 1 - Columns: 192 lines of column 0, then column 1.
        {1, 0, 0, 0}, {1, 0, 1, 1}, {1, 0, 191, 191}, {1, 1, 0, 192}, {1, 31, 191, 6143},
        // 2 - Blocks: the 8 lines of a cell, then the next cell of the row, then the next row.
        {2, 0, 1, 1}, {2, 0, 7, 7}, {2, 1, 0, 8}, {2, 31, 7, 255}, {2, 0, 8, 256}, {2, 5, 100, 12 * 256 + 5 * 8 + 4},
        // 3 - Progressive: 32 bytes of line 0, then line 1.
        {3, 1, 0, 1}, {3, 0, 1, 32}, {3, 31, 191, 6143},
        // 4 - Standard: screen memory order.
        {4, 0, 1, 256}, {4, 0, 8, 32}, {4, 0, 64, 2048}, {4, 3, 77, 2048 + 5 * 256 + 1 * 32 + 3},
    };
    for (const Case& c : cases) {
        const auto image = buildSourceImage(withBitmapByte(c.column, c.y, 0xA5), c.method, AttributeStorage::Packed);
        // Comparing all 6912 bytes, attributes included, shows that the value appears at the
        // expected index and nowhere else.
        Bytes want(6912, 0);
        want[size_t(c.index)] = 0xA5;
        EXPECT_EQ(Bytes(image.begin(), image.end()), want)
            << "method " << c.method << ", column " << c.column << ", line " << c.y;
    }
}

TEST(SourceImage, AttributesAreStoredOrBlackedOut) {
    Screen s;
    s.ink[0] = 3;
    s.paper[0] = 5;
    s.bright[0] = 1;
    s.paper[767] = 7;
    // Setting this cell must not change the image, which takes attributes from the first 768
    // cells.
    s.ink[768] = 6;  // beyond the 8-line cells: not part of a standard screen
    for (int method = 1; method <= 4; ++method) {
        const auto packed = buildSourceImage(s, method, AttributeStorage::Packed);
        // The expected attribute is 3 + 40 + 64 = 107. Attributes start at 6144 whichever method
        // orders the bitmap.
        EXPECT_EQ(packed[6144], 3 + 8 * 5 + 64);
        EXPECT_EQ(packed[6144 + 767], 56);
        // Two of the 768 attributes were set, so 766 zeros remain.
        EXPECT_EQ(std::count(packed.begin() + 6144, packed.end(), 0), 766);
        // The two storages differ in what follows the packed stream, not in the image that is
        // packed, so both must give zeros here.
        for (auto storage : {AttributeStorage::BlackedOutWithUnpacked, AttributeStorage::BlackedOut}) {
            const auto black = buildSourceImage(s, method, storage);
            EXPECT_TRUE(std::all_of(black.begin() + 6144, black.end(), [](uint8_t b) { return b == 0; }));
        }
    }
}

// --- Method choice and the body ------------------------------------------------------------------

Screen randomScreen(unsigned seed) {
    Screen s;
    // The generator is used directly, without a distribution, because its sequence is fixed by the
    // standard and so gives the same screen with any library.
    std::mt19937 rng(seed);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) s.pixel(x, y) = (rng() % 5) == 0;  // sparse ink: some runs
    for (size_t c = 0; c < 768; ++c) {
        s.ink[c] = int16_t(rng() % 8);
        // Paper changes every 96 cells, three rows, and runs from 0 to 7. Bright is 0 in the upper
        // 384 cells and 1 in the lower.
        s.paper[c] = int16_t(c / 96);
        s.bright[c] = int16_t(c / 384);
    }
    return s;
}

Screen verticalStripes() {
    Screen s;
    // Byte columns alternate between 0x00 and 0xFF. Column order turns each into a run of 192,
    // block order finds runs of just 8, and the two line orders change value at each byte, so
    // nothing in their bitmap packs.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) s.pixel(x, y) = (x / 8) % 2;
    return s;
}

Screen allPaper() {
    Screen s;
    // With no pixel set and ink 0, the bitmap is all zeros and each attribute is 8 * 7 = 56.
    s.paper.fill(7);
    return s;
}

TEST(MethodChoice, AutomaticKeepsTheShortestBodyAndReportsAllFour) {
    struct Case {
        const char* what;
        Screen screen;
        int expected;  // 0: whatever is shortest
    };
    const Case cases[] = {
        {"all paper: same stream, the shortest routine wins", allPaper(), 4},
        {"vertical stripes: only the column order finds the runs", verticalStripes(), 1},
        {"random", randomScreen(1), 0},
    };
    for (const Case& c : cases) {
        // Method 0 asks for the automatic choice, whose results the explicit choices below must
        // reproduce.
        const MethodChoice automatic = chooseMethod(c.screen, 0, AttributeStorage::Packed);
        std::array<int, 4> explicitLengths{};
        for (int m = 1; m <= 4; ++m) {
            const MethodChoice one = chooseMethod(c.screen, m, AttributeStorage::Packed);
            EXPECT_EQ(one.candidates, (std::array<int, 4>{})) << c.what;  // explicit: no candidates
            // The four orders rearrange the same bytes, so the counts behind leastUsedByte, and
            // with them the flag, cannot differ.
            EXPECT_EQ(one.flag, automatic.flag) << c.what;                // one flag for all orders
            // The length compared is that of the routine plus its stream. A method with a short
            // routine can therefore win although another packs equally well.
            explicitLengths[size_t(m - 1)] = int(one.packed.size() + decompressorFor(m).bytes.size());
        }
        EXPECT_EQ(automatic.candidates, explicitLengths) << c.what;
        // min_element returns the first of equal lengths, so a tie goes to the lower method
        // number; the + 1 turns the index into a method.
        const int best = int(std::min_element(explicitLengths.begin(), explicitLengths.end()) - explicitLengths.begin()) + 1;
        EXPECT_EQ(automatic.method, c.expected ? c.expected : best) << c.what;
        EXPECT_EQ(automatic.packed, chooseMethod(c.screen, automatic.method, AttributeStorage::Packed).packed) << c.what;
    }
}

// Reads a 16-bit value low byte first, as the Z80 stores it. The caller must keep at + 1 inside b.
int word(const Bytes& b, int at) { return b[size_t(at)] | (b[size_t(at) + 1] << 8); }

TEST(CompressedBody, RoutineIsPatchedAndFollowedByTheStream) {
    const Screen s = randomScreen(2);
    struct Case {
        int method, address, destination;
        AttributeStorage storage;
    };
    // The addresses test both clamps. The screen takes 6912 bytes, so the highest destination is
    // 65536 - 6912 = 58624, to which 60000 is lowered, while -3 is raised to 0.
    const Case cases[] = {
        {1, 16384, 16384, AttributeStorage::Packed},
        {2, 49152, 49152, AttributeStorage::BlackedOutWithUnpacked},
        {3, 60000, 58624, AttributeStorage::BlackedOut},  // clamped so that 6912 bytes fit
        {4, -3, 0, AttributeStorage::BlackedOutWithUnpacked},
    };
    for (const Case& c : cases) {
        const CompressedScreen cs = compressScreen(s, c.method, c.storage, c.address);
        const Z80Decompressor& d = decompressorFor(c.method);
        const int n = int(d.bytes.size());
        ASSERT_EQ(cs.choice.method, c.method);
        EXPECT_EQ(cs.destination, c.destination);
        EXPECT_EQ(word(cs.body, d.destinationOperand), c.destination) << c.method;
        // A negative offset means that the routine has no such operand, so it must be skipped
        // before it is used as an index.
        for (int f : d.flagOperands) {
            if (f >= 0) { EXPECT_EQ(cs.body[size_t(f)], cs.choice.flag) << c.method; }
        }
        // Where a routine has this operand, it must point to the attributes, 6144 bytes after the
        // destination.
        if (d.attributeOperand >= 0) { EXPECT_EQ(word(cs.body, d.attributeOperand), c.destination + 6144) << c.method; }
        // Outside the patch points the routine is the table.
        Bytes unpatched(cs.body.begin(), cs.body.begin() + n);
        // Puts the table's bytes back at the patched places. If the copy then equals the table,
        // nothing else in the routine was changed.
        for (int at : {d.destinationOperand, d.destinationOperand + 1}) unpatched[size_t(at)] = d.bytes[size_t(at)];
        for (int f : d.flagOperands)
            if (f >= 0) unpatched[size_t(f)] = d.bytes[size_t(f)];
        if (d.attributeOperand >= 0)
            for (int at : {d.attributeOperand, d.attributeOperand + 1}) unpatched[size_t(at)] = d.bytes[size_t(at)];
        EXPECT_EQ(unpatched, Bytes(d.bytes.begin(), d.bytes.end())) << c.method;

        const auto source = buildSourceImage(s, c.method, c.storage);
        // The routine part is taken from the body itself, as it was checked just above, so this
        // comparison is about what follows it: the stream must begin directly after the last
        // routine byte.
        Bytes expected = concat({Bytes(cs.body.begin(), cs.body.begin() + n), packRuns(source, leastUsedByte(source))});
        if (c.storage == AttributeStorage::BlackedOutWithUnpacked) {
            // The blacked-out image holds no attributes, so they come from a second image built
            // with Packed. The choice of method 4 is immaterial, since only the part from 6144 on
            // is used.
            const auto withAttributes = buildSourceImage(s, 4, AttributeStorage::Packed);
            expected.insert(expected.end(), withAttributes.begin() + 6144, withAttributes.end());
        }
        EXPECT_EQ(cs.body, expected) << c.method;
    }
}

TEST(CompressedBody, DoneAndLogTexts) {
    const Screen s = allPaper();
    // The stream takes 6144 / 256 + 768 / 256 = 24 + 3 tokens, 81 bytes. The routine of method 4
    // accounts for the other 53 of the 134, and the remaining differences in the log are
    // differences in routine length.
    const CompressedScreen automatic = compressScreen(s, 0, AttributeStorage::Packed, 16384);
    // 6144 zeros and 768 bytes 56: 27 run tokens whatever the order.
    EXPECT_EQ(compressedDoneText(automatic), "Compressed using method 4 to 134 bytes and saved.");
    EXPECT_EQ(compressionLog(automatic),
              "Used flag: 1\nLength of method 1: 196\nLength of method 2: 183\nLength of method 3: 194\n"
              "Length of method 4: 134");
    // With the attributes blacked out the image is 6912 zeros, again 27 tokens. The 951 bytes are
    // 102 of routine, 81 of stream and 768 of unpacked attributes. The log shows zeros because an
    // explicit method compares no candidates.
    const CompressedScreen explicitChoice = compressScreen(s, 2, AttributeStorage::BlackedOutWithUnpacked, 16384);
    EXPECT_EQ(compressedDoneText(explicitChoice), "Compressed using method 2 to 951 bytes and saved.");
    EXPECT_EQ(compressionLog(explicitChoice),
              "Used flag: 1\nLength of method 1: 0\nLength of method 2: 0\nLength of method 3: 0\nLength of method 4: 0");
}

TEST(CompressedBody, TargetsAndFileNames) {
    const CompressedScreen c = compressScreen(randomScreen(3), 0, AttributeStorage::Packed, 16384);
    // This target is the bare body; the tape name and the line number have no effect on it.
    EXPECT_EQ(buildCompressedFile(c, CompressedTarget::Cde, "x", 1000), c.body);
    const auto tap = buildCompressedFile(c, CompressedTarget::TapCode, "pic", 1000);
    ASSERT_TRUE(tap);
    // The 21 bytes are a two-byte length and the 19-byte header block. The data block adds its own
    // length, a flag byte and a checksum around the body.
    EXPECT_EQ(tap->size(), 21 + 2 + c.body.size() + 2);  // header block, data block
    EXPECT_EQ(word(*tap, 2 + 1 + 1 + 10 + 2), 50000);   // length, flag, type, name, length, start
    const auto rem = buildCompressedFile(c, CompressedTarget::TapRem, "pic", 12345);
    ASSERT_TRUE(rem);
    // After the header block come two length bytes and the flag, so the BASIC line starts at 21 +
    // 3. Its number is stored high byte first, unlike the other words on the tape: 9999 gives
    // 0x27, then 0x0F.
    EXPECT_EQ((*rem)[21 + 3], 9999 >> 8);  // a line beyond BASIC's range is taken as 9999
    EXPECT_EQ((*rem)[21 + 4], 9999 & 0xFF);
    const auto tzx = buildCompressedFile(c, CompressedTarget::TzxRem, "pic", 10);
    ASSERT_TRUE(tzx);
    EXPECT_EQ(std::string(tzx->begin(), tzx->begin() + 7), "ZXTape!");

    // The names follow the numeric values of CompressedTarget, so reordering that enumeration
    // breaks this loop and the tests that pass targets as plain numbers.
    const char* names[] = {"pic.cde", "pic.tap", "pic.tzx", "pic.tap", "pic.tzx"};
    for (int t = 0; t < 5; ++t) EXPECT_EQ(compressedFileName("pic", CompressedTarget(t)), names[t]);
}

TEST(CompressedBody, OverlapWithTheCodeAt50000) {
    const Screen s = allPaper();  // 134-byte body: 50000..50133
    struct Case {
        int destination;
        bool overlaps;
    };
    // The unpacked screen covers 6912 bytes from the destination. From 43088 it ends at 49999,
    // just below the code, and from 43089 it reaches 50000. At the other end, 50133 is the last
    // byte of the body and 50134 is free.
    const Case cases[] = {{16384, false}, {43088, false}, {43089, true}, {49152, true},
                          {50133, true},  {50134, false}, {58624, false}};
    for (const Case& c : cases) {
        const CompressedScreen cs = compressScreen(s, 4, AttributeStorage::Packed, c.destination);
        // The limits in the table hold for a body of exactly this length, so a changed routine
        // length has to stop the test here.
        ASSERT_EQ(cs.body.size(), 134u);
        EXPECT_EQ(overlapsCodeBlock(cs), c.overlaps) << c.destination;
    }
}

// --- saveCompressedScreen ---------------------------------------------------------------------

struct TempDir {
    fs::path path;
    TempDir() {
        // The process id separates concurrent runs and the counter separates the folders made
        // within one run.
        path = fs::temp_directory_path() / ("vextor-compress-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(counter++));
        fs::create_directories(path);
    }
    // The destructor also runs when a failed assertion leaves the test early, so the folder does
    // not stay behind.
    ~TempDir() { fs::remove_all(path); }
    static inline int counter = 0;
};

struct Recorder {
    std::vector<std::string> errors, questions;
    bool answer = false;
    // The callbacks keep a pointer to this Recorder, so it must outlive the Reporter it hands out.
    // The answer is read when a question is asked; it is No unless a test sets it.
    Reporter reporter() {
        Reporter r;
        r.error = [this](const std::string& t) { errors.push_back(t); };
        r.confirm = [this](const std::string& q) {
            questions.push_back(q);
            return answer;
        };
        return r;
    }
};

Bytes readFile(const fs::path& p) {
    // A file that cannot be opened gives an empty result, not an error, so a missing file shows up
    // as a failed comparison.
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveCompressedScreen, WritesEachTargetAndReportsDone) {
    const Screen s = randomScreen(4);
    for (int target = 0; target < 5; ++target) {
        // Each target gets a new folder. Otherwise the targets that share a file name would run
        // into the overwrite question, which the Recorder answers with No.
        TempDir dir;
        Recorder rec;
        const std::string name = compressedFileName("shot", CompressedTarget(target));
        const SaveResult r = saveCompressedScreen(s, dir.path, name, "shot", 0, 0, 16384, target, 1000, rec.reporter());
        ASSERT_TRUE(r.saved) << r.message;
        // Compressing the same screen again must give the same result, which is what allows the
        // file, the message and the log to be checked against it.
        const CompressedScreen c = compressScreen(s, 0, AttributeStorage::Packed, 16384);
        EXPECT_EQ(r.message, compressedDoneText(c));
        EXPECT_EQ(r.log, compressionLog(c));
        EXPECT_EQ(readFile(dir.path / name), *buildCompressedFile(c, CompressedTarget(target), "shot", 1000));
        EXPECT_TRUE(rec.errors.empty());
    }
}

TEST(SaveCompressedScreen, RefusalsKeepTheLogAndTheOldFile) {
    const Screen s = allPaper();
    TempDir dir;
    std::ofstream(dir.path / "old.tap") << "keep me";

    struct Case {
        const char* what;
        std::string fileName;
        int address, target;
        std::string_view message;
        size_t questions;
    };
    // Only the existing file leads to a question; a bad name or an overlap is refused without one.
    // In the last case the screen would unpack to 49152..56063, across the code at 50000.
    const Case cases[] = {
        {"a path is not a plain name", "sub/x.cde", 16384, 0, kNameNotValidText, 0},
        {"an empty name", "", 16384, 0, kNameNotValidText, 0},
        {"the user says No", "old.tap", 16384, 1, kAbortedText, 1},
        {"a CODE block its own unpacking would overwrite", "new.tap", 49152, 1, kCodeOverlapText, 0},
    };
    for (const Case& c : cases) {
        Recorder rec;
        const SaveResult r = saveCompressedScreen(s, dir.path, c.fileName, "x", 4, 0, c.address, c.target, 1000,
                                                  rec.reporter());
        EXPECT_FALSE(r.saved) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(rec.errors, std::vector<std::string>{std::string(c.message)}) << c.what;
        EXPECT_EQ(rec.questions.size(), c.questions) << c.what;
        // The log is returned with each refusal. Its lengths are zero because method 4 was
        // requested explicitly.
        EXPECT_EQ(r.log, "Used flag: 1\nLength of method 1: 0\nLength of method 2: 0\nLength of method 3: 0\n"
                         "Length of method 4: 0")
            << c.what;
    }
    // Holds after all four refusals, so declining the question did not truncate the old file.
    EXPECT_EQ(readFile(dir.path / "old.tap"), (Bytes{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_FALSE(fs::exists(dir.path / "new.tap"));

    Recorder yes;
    yes.answer = true;
    const SaveResult replaced = saveCompressedScreen(s, dir.path, "old.tap", "x", 4, 0, 16384, 3, 1000, yes.reporter());
    EXPECT_TRUE(replaced.saved);
    EXPECT_EQ(yes.questions.size(), 1u);
    // The BASIC file has a 21-byte header block, then a two-byte length, flag and checksum, and
    // the 134-byte body. The last 6 bytes are the line around the body: number and length, two
    // bytes each, the REM token and the end of line.
    EXPECT_EQ(readFile(dir.path / "old.tap").size(), 21 + 2 + 2 + 134 + 6);
}

TEST(SaveCompressedScreen, RequestTakesTheOptionsTab) {
    const Screen s = verticalStripes();
    TempDir dir;
    Recorder rec;
    SaveOptions o;
    o.fileName = "stripes";
    o.tapeName = "tape";
    o.compressionMethod = 3;
    o.attributeStorage = 2;
    // The save must limit this address itself. The comparison below therefore compresses for
    // kMaxDecompressAddress, not for the number typed.
    o.decompressAddress = 99999;  // typed in the viewer, not clamped there
    o.remLine = 10;
    const SaveResult r = requestCompressedSave(s, dir.path, o, CompressedTarget::Cde, rec.reporter());
    ASSERT_TRUE(r.saved) << r.message;
    const Bytes file = readFile(dir.path / "stripes.cde");
    const CompressedScreen c = compressScreen(s, 3, AttributeStorage::BlackedOut, kMaxDecompressAddress);
    EXPECT_EQ(file, c.body);
    // In the method 3 routine the destination operand is at offset 18, so the limited address must
    // be found there in the file.
    EXPECT_EQ(word(file, 18), kMaxDecompressAddress);
}

// --- ColourDraw ----------------------------------------------------------------------------------

// An 8x1 screen whose attribute and bitmap bytes name their own cell, so misplaced bytes show.
Screen multicolourScreen() {
    Screen s;
    for (int y = 0; y < 192; ++y) {
        for (int c = 0; c < 32; ++c) {
            // There is one row of 32 attributes for each pixel line, so the index runs to 31 + 32
            // * 191 = 6143.
            const auto cell = size_t(c + 32 * y);
            s.ink[cell] = int16_t(c % 8);
            s.paper[cell] = int16_t(y % 8);
            s.bright[cell] = int16_t((c + y) % 2);
            const uint8_t b = uint8_t(c * 8 + y);
            for (int k = 0; k < 8; ++k) s.pixel(8 * c + k, y) = (b >> (7 - k)) & 1;
        }
    }
    return s;
}

TEST(ColourDraw, HeaderFollowsTheWindowWhicheverWayItIsTyped) {
    const Screen s = multicolourScreen();
    struct Case {
        ColourDrawWindow window;
        int firstLine, x, lines;
    };
    const Case cases[] = {
        {{0, 0, 191}, 0, 0, 192},
        {{3, 191, 0}, 0, 3, 192},    // swapped bounds still cover every line
        {{5, 100, 40}, 40, 5, 61},
        {{16, 7, 7}, 7, 16, 1},
        {{40, -9, 500}, 0, 16, 192},  // clamped to the screen
    };
    for (const Case& c : cases) {
        const Bytes file = buildColourDraw(s, c.window);
        ASSERT_GE(file.size(), 4u);
        EXPECT_EQ(file[0], c.firstLine);
        EXPECT_EQ(file[1], c.x);
        EXPECT_EQ(file[2], c.lines);
        const auto source = buildColourDrawSource(s, c.window);
        EXPECT_EQ(file[3], leastUsedByte(source));
        // The stream starts after the four header bytes. It unpacks to 6144 bytes whatever the
        // window's height, room for 16 bytes by 192 lines of attributes and as much bitmap.
        EXPECT_EQ(unpackRuns(std::span(file).subspan(4), file[3], 6144), Bytes(source.begin(), source.end()));
        const auto header = readColourDrawHeader(file);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->lines, c.lines);
    }
}

TEST(ColourDraw, SourceHoldsTheWindowsAttributesThenItsBitmap) {
    const Screen s = multicolourScreen();
    const auto source = buildColourDrawSource(s, {4, 10, 12});
    // Line 10, cells 4..19, then lines 11 and 12; the rest of each half is zero.
    for (int line = 0; line < 3; ++line) {
        for (int j = 0; j < 16; ++j) {
            const int c = 4 + j, y = 10 + line;
            // Lines are stored one after another, 16 bytes each, counted from the top of the
            // window and not of the screen. The bitmap byte of a cell lies 3072 after its
            // attribute.
            const size_t k = size_t(16 * line + j);
            EXPECT_EQ(source[k], (c % 8) + 8 * (y % 8) + 64 * ((c + y) % 2)) << "line " << y << " cell " << c;
            EXPECT_EQ(source[3072 + k], uint8_t(c * 8 + y)) << "line " << y << " cell " << c;
        }
    }
    // Three lines fill 3 * 16 = 48 bytes of each half.
    EXPECT_TRUE(std::all_of(source.begin() + 48, source.begin() + 3072, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(source.begin() + 3072 + 48, source.end(), [](uint8_t b) { return b == 0; }));
}

TEST(ColourDraw, IsTheRawFileAndTheTapeBlockOfMulticolourKinds) {
    Screen s = multicolourScreen();
    RawOptions o;
    o.colourDraw = true;
    // The line bounds are given in reverse, so the raw file and the tape are also checked with a
    // window that has to be put in order.
    o.colourDrawWindow = {2, 150, 30};
    const Bytes file = buildColourDraw(s, o.colourDrawWindow);
    EXPECT_EQ(buildRawImage(s, 2, o), file);
    EXPECT_EQ(buildRawImage(s, 3, o), file);

    std::vector<uint8_t> tap;
    ASSERT_TRUE(writeScreenTape(tap, s, 3, o, "rainbow", TapeFormat::Tap, 0));
    // The static makes the initialisation run once per process, even if this test is repeated.
    static const bool initialised = libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    ASSERT_TRUE(initialised);
    libspectrum_tape* tape = libspectrum_tape_alloc();
    ASSERT_EQ(libspectrum_tape_read(tape, tap.data(), tap.size(), LIBSPECTRUM_ID_TAPE_TAP, nullptr),
              LIBSPECTRUM_ERROR_NONE);
    std::vector<Bytes> blocks;
    libspectrum_tape_iterator it;
    for (libspectrum_tape_block* b = libspectrum_tape_iterator_init(&it, tape); b;
         b = libspectrum_tape_iterator_next(&it)) {
        const libspectrum_byte* d = libspectrum_tape_block_data(b);
        // The bytes are copied because they belong to the tape, which is freed before they are
        // examined.
        blocks.emplace_back(d, d + libspectrum_tape_block_data_length(b));
    }
    libspectrum_tape_free(tape);
    ASSERT_EQ(blocks.size(), 2u);
    const Bytes& header = blocks[0];
    EXPECT_EQ(std::string(header.begin() + 2, header.begin() + 12), "rainbow   ");  // the name, a space, padding
    EXPECT_EQ(word(header, 12), int(file.size()));
    EXPECT_EQ(word(header, 14), 58500);
    // Leaves out the flag byte and the checksum, so the tape must carry the raw file unchanged.
    EXPECT_EQ(Bytes(blocks[1].begin() + 1, blocks[1].end() - 1), file);
}

TEST(ColourDraw, HeaderReaderRejectsWindowsOffTheScreen) {
    EXPECT_FALSE(readColourDrawHeader(Bytes{0, 0, 192}));      // too short
    EXPECT_FALSE(readColourDrawHeader(Bytes{0, 17, 10, 1}));   // 16 columns from 17 leave the line
    EXPECT_FALSE(readColourDrawHeader(Bytes{100, 0, 93, 1}));  // lines 100..192
    EXPECT_FALSE(readColourDrawHeader(Bytes{0, 0, 0, 1}));     // no line at all
    // The largest window that still fits: 16 + 16 = 32 cells and 100 + 92 = 192 lines. One more of
    // either is refused above.
    EXPECT_TRUE(readColourDrawHeader(Bytes{100, 16, 92, 1}));
}

}  // namespace
}  // namespace vextor
