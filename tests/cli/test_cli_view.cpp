// vextor-cli info / view, run as a script would: recognition, rendering and re-saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_run.h"
#include "picture/decode.h"

namespace fs = std::filesystem;

namespace {

using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

// Runs the info and view commands on files put in the test's folder and compares exit codes,
// messages and output bytes. Inputs are either raw bytes of a chosen length, stored by write, or
// real screens that converted makes by running the convert command first. The fixed seed in
// converted lets two conversions of the same mode be compared with each other, which the tape test
// needs. Results are read back whole through readAll.
std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CliView : public vextor::testing_support::CliFolderTest {
protected:
    // The stream is a temporary, so it is flushed and closed when the statement ends and the
    // program started next sees the whole file.
    void write(const std::string& name, std::vector<uint8_t> bytes) const {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
    }
    // A converted screen of the sample in the mode's raw layout.
    std::string converted(int mode, const std::string& name, const std::string& extra = "") const {
        const CliRun run = runCli(std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode " + std::to_string(mode) +
                            " --seed 1 " + extra + " -o " + path(name));
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string. After a failed conversion the caller still gets the
        // path.
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return path(name);
    }
};

TEST_F(CliView, InfoNamesKindAndDescription) {
    write("a.scr", std::vector<uint8_t>(6912));
    write("b.scr", std::vector<uint8_t>(6913));
    write("c.ss2", std::vector<uint8_t>(14377));
    write("d.sl4", std::vector<uint8_t>(49234));
    struct Case {
        std::string file;
        int exitCode;
        std::string text;
    };
    // The first two files differ by one byte: 6912 is 6144 pixel bytes plus 768 attributes, and
    // 6913 matches no kind. The contents are all zero, so length and name are what info has to go
    // by.
    const Case cases[] = {
        {"a.scr", 0, "kind 1: SCR, 32x24 attribute"},
        {"b.scr", 3, "Not a known ZX image"},
        {"c.ss2", 0, "kind 2: Multicol, 32x192 attribute"},
        {"d.sl4", 0, "kind 22: Sam mode 4 Laced"},
        {"missing.scr", 3, "missing.scr: No such file or directory"},
        {"", 3, ": is a folder, not a regular file"},  // the folder itself
    };
    for (const Case& c : cases) {
        const CliRun run = runCli("info " + path(c.file));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.out;
        EXPECT_NE(run.out.find(c.text), std::string::npos) << c.file << ": " << run.out;
    }
}

// Converted screens of several kinds come back byte for byte through view -o raw.
TEST_F(CliView, ReSavesRawFilesUnchanged) {
    struct Case {
        int mode;
        const char* name;
        const char* extra;
    };
    const Case cases[] = {
        {7, "colour.scr", ""},  {0, "bw.scr", "--bw-size 6144"}, {50, "multi.mlt", ""},
        {50, "timex.scr", "--encoding timex"}, {155, "grey.chk", "--chunk-options reverse-x,hl"},
        {205, "lace.lce", ""}, {250, "hires.scr", ""}, {156, "blocks.blc", ""}, {303, "sam.ss4", ""},
    };
    for (const Case& c : cases) {
        const std::string in = converted(c.mode, c.name, c.extra);
        std::string decode;
        // Chunk and Timex files are viewed with the options they were made with; the other cases
        // need none. The test looks for the word in the convert options to pick the matching view
        // options.
        if (std::string(c.extra).find("chunk") != std::string::npos)
            decode = " --decode-chunks reverse-x,hl --chunk-options reverse-x,hl";
        if (std::string(c.extra).find("timex") != std::string::npos) decode = " --encoding timex";
        // The prefix keeps the extension and leaves the input in place for the comparison.
        const CliRun run = runCli("view " + in + decode + " -o " + path(std::string("again_") + c.name));
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.out;
        EXPECT_EQ(readAll(path(std::string("again_") + c.name)), readAll(in)) << c.name;
    }
}

TEST_F(CliView, RendersPicturesAndTapes) {
    const std::string scr = converted(7, "pic.scr");
    CliRun run = runCli("view " + scr + " -o " + path("pic.png"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto png = vextor::decodePicture(readAll(path("pic.png")), "png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 256);
    // A bare --size doubles the 256x192 screen to 512x384.
    run = runCli("view " + scr + " --size -o " + path("big.png"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    png = vextor::decodePicture(readAll(path("big.png")), "png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 512);
    EXPECT_EQ(png->height, 384);

    // A B/W 6144-byte screen goes on tape as a full screen: 6912 data bytes + headers.
    write("bw.scr", std::vector<uint8_t>(6144, 0x55));
    run = runCli("view " + path("bw.scr") + " -o " + path("bw.tap"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Each tape block has a two-byte length before it. The header is 17 bytes plus flag and
    // checksum, 19; the data is 6912 plus the same two, 6914. Together that makes 6937 bytes.
    EXPECT_EQ(fs::file_size(path("bw.tap")), 2u + 19u + 2u + 6914u);
    // A name without an extension gets .scr, and here the screen keeps its 6144 bytes instead of
    // being filled up as on the tape.
    run = runCli("view " + path("bw.scr") + " -o " + path("copy"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(readAll(path("copy.scr")), std::vector<uint8_t>(6144, 0x55));

    // An existing file is kept without --yes.
    run = runCli("view " + scr + " -o " + path("pic.png"));
    EXPECT_NE(run.exitCode, 0);
}

TEST_F(CliView, ConvToScrAndCompressionOnlyWhereTheViewerOffersThem) {
    const std::string mlt = converted(50, "m.mlt");
    // The refusal must come before the output file is created, so the name is checked as well as
    // the exit code.
    CliRun run = runCli("view " + mlt + " --format scr -o " + path("m_std.scr"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(fs::exists(path("m_std.scr")));
    run = runCli("view " + mlt + " -o " + path("m.cde"));
    EXPECT_NE(run.exitCode, 0);

    // One attribute for each of the 32x24 cells; 0x38 is paper 7 with ink 0. The file has no
    // pixels, so view has to draw them from --background.
    write("mask.atr", std::vector<uint8_t>(768, 0x38));
    run = runCli("view " + path("mask.atr") + " --background vertical -o " + path("mask.scr"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto std = readAll(path("mask.scr"));
    ASSERT_EQ(std.size(), 6912u);
    EXPECT_EQ(std[0], 0x0F);  // pixels 0..3 paper, 4..7 ink
    // The attributes follow the 6144 pixel bytes and are carried over as they were.
    EXPECT_EQ(std[6144], 0x38);

    const std::string scr = converted(6, "c.scr");
    run = runCli("view " + scr + " -o " + path("c.cde"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_GT(fs::file_size(path("c.cde")), 0u);
}

TEST_F(CliView, BadOptionsAreRefused) {
    write("a.scr", std::vector<uint8_t>(6912));
    for (const char* args : {"--background diagonal", "--decode-chunks sideways", "--attribute-order up",
                             "--frobnicate", ""}) {
        // The empty case is run without -o, so a view with no output named has to fail too.
        const CliRun run = runCli("view " + path("a.scr") + " " + args + (std::string(args).empty() ? "" : " -o x.png"));
        EXPECT_NE(run.exitCode, 0) << args;
    }
}

}  // namespace

// A tape of two screens (two tapes joined, as TAP files may be): info lists the blocks, view
// --block N draws the Nth screen as its screen file is drawn, and a bad block is named.
TEST_F(CliView, TapesListTheirScreensAndViewTheChosenOne) {
    const auto first = readAll(converted(14, "a.tap"));
    const auto second = readAll(converted(200, "b.tzx"));
    converted(200, "b.lcm");
    std::vector<uint8_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    write("both.tap", both);  // a TAP holding a TZX is no tape: its second half must not be read
    write("two.tap", first);
    // Same mode and seed as b.lcm, so the second screen on this tape should draw exactly like that
    // file.
    const auto secondTap = readAll(converted(200, "b2.tap"));
    std::vector<uint8_t> two = first;
    two.insert(two.end(), secondTap.begin(), secondTap.end());
    write("two.tap", two);

    const CliRun info = runCli("info " + path("two.tap"));
    EXPECT_EQ(info.exitCode, 0) << info.out;
    // Headers count as blocks, so the data blocks are 2, 4 and 6. The second screen takes two
    // files, blocks 4 and 6, hence "1 of 2".
    EXPECT_NE(info.out.find("Block 2: CODE \"sample\" at 16384, 6912 bytes: screen 1, kind 1"), std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("Block 4: CODE \"sample1\" at 16384, 6144 bytes: screen 2 (1 of 2), kind 6"),
              std::string::npos)
        << info.out;

    // --block counts screens, not tape blocks: 2 means the pair that info lists from block 4 on.
    ASSERT_EQ(runCli("view " + path("two.tap") + " --block 2 -o " + path("t.png")).exitCode, 0);
    ASSERT_EQ(runCli("view " + path("b.lcm") + " -o " + path("f.png")).exitCode, 0);
    EXPECT_EQ(readAll(path("t.png")), readAll(path("f.png")));
    const CliRun missing = runCli("view " + path("two.tap") + " --block 3 -o " + path("x.png"));
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.out.find("the tape holds 2 screens, there is no screen 3"), std::string::npos) << missing.out;
    // A plain screen file has no blocks to choose from, so the option itself is refused with 2,
    // not 3.
    EXPECT_EQ(runCli("view " + path("b.lcm") + " --block 1 -o " + path("y.png")).exitCode, 2);

    // With its second file bad, the lace screen's first file is a screen of its own, and
    // viewing it still says what is wrong with the tape.
    two[two.size() - 1] ^= 0x40;  // the last block's checksum
    write("bad.tap", two);
    const CliRun bad = runCli("info " + path("bad.tap"));
    EXPECT_EQ(bad.exitCode, 1);
    // A tape block ends in the XOR of its bytes. Flipping bit 0x40 turns the stored 0xC5 into
    // 0x85, while the computed value stays 0xC5.
    EXPECT_NE(bad.out.find("Block 6: wrong checksum (0x85 stored, 0xC5 computed)"), std::string::npos) << bad.out;
    EXPECT_NE(bad.out.find("Block 4: CODE \"sample1\" at 16384, 6144 bytes: screen 2, kind 0"), std::string::npos)
        << bad.out;
    const CliRun badView = runCli("view " + path("bad.tap") + " --block 3 -o " + path("z.png"));
    EXPECT_EQ(badView.exitCode, 3);
    EXPECT_NE(badView.out.find("Block 6: wrong checksum"), std::string::npos) << badView.out;
    // Screen 2 is whole in block 4, so it is drawn and the bad block is only a warning.
    const CliRun warned = runCli("view " + path("bad.tap") + " --block 2 -o " + path("w.png"));
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_NE(warned.out.find("Block 6: wrong checksum"), std::string::npos) << warned.out;

    const CliRun mixed = runCli("info " + path("both.tap"));
    EXPECT_EQ(mixed.exitCode, 1);
    // The first tape's two blocks are good. The TZX then begins with "ZXTape!" where a TAP has a
    // length: "ZX" read that way is 0x585A, 22618 bytes, more than the file has left.
    EXPECT_NE(mixed.out.find("Block 3: "), std::string::npos) << mixed.out;
}
