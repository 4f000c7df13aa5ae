// vextor-cli export, run as a script would: the editor's block export on a screen file, its
// containers and names, and the windows and choices it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "picture/decode.h"

namespace fs = std::filesystem;

namespace {

using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

// Fixture for the export tests: SetUp puts two input screens in the test's folder, each test runs
// the program on one of them through exportOf(), and read() fetches what it wrote for a comparison
// byte by byte.
class CliExport : public vextor::testing_support::CliFolderTest {
protected:
    // The base class goes first, because write() needs dir.
    void SetUp() override {
        CliFolderTest::SetUp();
        // A standard screen: line 0 starts 0xAA, line 1 (256 bytes on in ZX line order) 0x55,
        // the first cell holds ink 7 on paper 0 with BRIGHT.
        std::vector<uint8_t> scr(6912);
        scr[0] = 0xAA;
        scr[256] = 0x55;
        // The attributes follow the 192 * 32 = 6144 pixel bytes, so this is the top left cell:
        // 0x47 is 64 for BRIGHT plus ink 7.
        scr[6144] = 0x47;
        write("pic.scr", scr);
        // A SAM mode 4 screen: the first line starts with pixels 1, 2, 3, 4.
        std::vector<uint8_t> ss4(24617);
        // Two pixels share a byte, the left one in the high half, so 0x12 is pixels 1 and 2.
        ss4[0] = 0x12;
        ss4[1] = 0x34;
        write("sam.ss4", ss4);
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the program is started.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
    }
    // A file that cannot be read comes back empty, so a missing export fails a size check. Check
    // the size before indexing the result.
    std::vector<uint8_t> read(const std::string& name) const {
        return vextor::readWholeFile(path(name)).value_or(std::vector<uint8_t>{});
    }
    // Only the input name is placed in the folder here; args goes into the command as it stands,
    // so callers build output names with path().
    CliRun exportOf(const std::string& input, const std::string& args) const {
        return runCli("export " + path(input) + " " + args);
    }
};

// Window corners are inclusive: 0 to 255 and 0 to 191 is 32 by 24 cells. With no other options the
// file is two size bytes in characters, 6144 pixel bytes and 768 attributes, 6914 in all.
TEST_F(CliExport, FullScreenAsTheEditorWritesIt) {
    const CliRun run = exportOf("pic.scr", "--window 0,0,255,191 --format cde -o " + path("full.cde"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("File saved"), std::string::npos) << run.out;
    const auto bytes = read("full.cde");
    // An assertion, because the indexing below would run past the end of a short file.
    ASSERT_EQ(bytes.size(), 6914u);
    EXPECT_EQ(bytes[0], 32);
    EXPECT_EQ(bytes[1], 24);
    EXPECT_EQ(bytes[2], 0xAA);
    EXPECT_EQ(bytes[2 + 32], 0x55);  // lines in linear order
    EXPECT_EQ(bytes[2 + 6144], 0x47);
}

TEST_F(CliExport, EveryPanelChoiceAsAnOption) {
    struct Case {
        std::string args, file;
        std::vector<uint8_t> start;  // the file's first bytes
        size_t size;
    };
    // A window of 16x8 pixels gives 2 * 8 = 16 pixel bytes and 2 attributes. The tape case adds a
    // 21-byte header block (two length bytes and the 19 they announce, 0x13), then for the data
    // block two length bytes, two size bytes and two for flag and checksum: 45 in all. In the SAM
    // cases four pixels take two bytes, after three header bytes by default and two with
    // chars-pixels.
    const Case cases[] = {
        // No extension: the format's own is added, as the save requester does.
        {"--window 0,0,15,7 --format tap -o " + path("block"), "block.TAP", {0x13, 0x00, 0x00, 0x03, 'G', 'F', 'X'},
         21 + 2 + 2 + 16 + 2 + 2},
        {"--window 0,0,15,7 -o " + path("block.tzx"), "block.tzx", {'Z', 'X', 'T', 'a', 'p', 'e', '!'}, 0},
        {"--window 0,0,15,7 --size-header pixels --organisation after-line -o " + path("line.cde"), "line.cde",
         {16, 8, 0xAA, 0x00, 0x55, 0x00}, 2 + 16 + 2},
        {"--window 0,0,15,7 --size-header none --no-attributes -o " + path("bare.cde"), "bare.cde", {0xAA, 0x00}, 16},
        {"--window 0,0,3,0 -o " + path("sam.cde"), "sam.cde", {0, 2, 1, 0x12, 0x34}, 5},
        {"--window 0,0,3,0 --size-header chars-pixels -o " + path("samc.cde"), "samc.cde", {0, 1, 0x12, 0x34}, 4},
    };
    for (const Case& c : cases) {
        // The output name picks the input: a row whose file starts with "sam" runs on the SAM
        // screen, and the others run on the standard one. A new row must be named accordingly.
        const std::string input = c.file.rfind("sam", 0) == 0 ? "sam.ss4" : "pic.scr";
        const CliRun run = exportOf(input, c.args);
        ASSERT_EQ(run.exitCode, 0) << c.args << ": " << run.out;
        const auto bytes = read(c.file);
        // Without this, the range built from begin() below could reach past the end of a short
        // file.
        ASSERT_GE(bytes.size(), c.start.size()) << c.args;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(c.start.size())), c.start)
            << c.args;
        // A size of 0 marks a row whose total length is not compared, as for the TZX file.
        if (c.size) {
            EXPECT_EQ(bytes.size(), c.size) << c.args;
        }
    }
}

// Only the start and the end of the text are compared. The 8x2 window is one byte per line, so
// 0xAA and 0x55 appear as 170 and 85 after the size in pixels, and no attribute byte follows them.
TEST_F(CliExport, AssemblerSource) {
    const CliRun run =
        exportOf("pic.scr", "--window 0,0,7,1 --format asm --dialect ez80 --size-header pixels -o " + path("gfx"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto bytes = read("gfx.ASM");
    const std::string text(bytes.begin(), bytes.end());
    // rfind with position 0 can match only at the very start of the text, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("; GFX Block ASM file created with Vextor 2.11a\r\n; Target Cross-assembler: The e Z80 way\r\n", 0),
              0u)
        << text;
    const std::string tail = "; size: 8, 2 pixel.\r\n\r\n\t      DEFB 8\r\n\t      DEFB 2\r\n\t      DEFB 170\r\n"
                             "\t      DEFB 85\r\n";
    // In a shorter text the subtraction below would wrap around and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Each row has one thing wrong and must be refused with a message that names it. The range rows
// step just outside a limit, such as 256 for X or 192 for Y, or put X2 before X1.
TEST_F(CliExport, RefusesBadWindowsAndChoices) {
    const std::string range = "0 <= X1 <= X2 <= 255 and 0 <= Y1 <= Y2 <= 191";
    struct Case {
        std::string input, args, message;
    };
    const Case cases[] = {
        {"pic.scr", "--window 0,0,256,10 -o " + path("a.cde"), range},
        {"pic.scr", "--window 10,0,5,5 -o " + path("a.cde"), range},
        {"pic.scr", "--window 0,-1,5,5 -o " + path("a.cde"), range},
        {"pic.scr", "--window 0,0,5,192 -o " + path("a.cde"), range},
        {"pic.scr", "--window 1,2,3 -o " + path("a.cde"), "--window expects 4 comma-separated numbers"},
        {"pic.scr", "-o " + path("a.cde"), "no window"},
        {"pic.scr", "--window 0,0,7,7", "no output"},
        {"pic.scr", "--window 0,0,7,7 --size-header sam -o " + path("a.cde"), "SAM screens only"},
        {"pic.scr", "--window 0,0,7,7 --dialect masm -o " + path("a.asm"), "generic, tasm, ez80 or tniasm"},
        {"missing.scr", "--window 0,0,7,7 -o " + path("a.cde"), "missing.scr: No such file or directory"},
    };
    for (const Case& c : cases) {
        const CliRun run = exportOf(c.input, c.args);
        // The || binds tighter than the ?:, so either match selects 3. Those two rows depend on
        // the input, a file that is missing or a screen of the wrong kind; the others are wrong on
        // the command line alone and expect 2.
        EXPECT_EQ(run.exitCode, c.input == std::string("missing.scr") || c.message == std::string("SAM screens only") ? 3 : 2)
            << c.args << ": " << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << ": " << run.out;
        EXPECT_FALSE(fs::exists(dir / "a.cde")) << c.args;
    }
}

// The same command runs twice: first it must leave the three old bytes alone, then with --yes it
// must replace them.
TEST_F(CliExport, ReplacesAnExistingFileOnlyWithYes) {
    write("old.cde", {1, 2, 3});
    const std::string args = "--window 0,0,7,7 --size-header none -o " + path("old.cde");
    CliRun run = exportOf("pic.scr", args);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.out.find("Aborted, File not saved."), std::string::npos) << run.out;
    EXPECT_EQ(read("old.cde"), (std::vector<uint8_t>{1, 2, 3}));
    run = exportOf("pic.scr", args + " --yes");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // One 8x8 cell without a size header: 8 pixel bytes and 1 attribute.
    EXPECT_EQ(read("old.cde").size(), 9u);
}

}  // namespace

namespace {

// A C header named after OUT (.h picks the format), a grid of tiles, and grids refused.
TEST_F(CliExport, CHeaderAndSpriteSheets) {
    // A hyphen cannot stand in a C identifier, so my-sprite.h must declare my_sprite. The array
    // holds 16 pixel bytes and 2 attributes, 18 in all.
    const CliRun c = exportOf("pic.scr", "--window 0,0,15,7 --size-header none -o " + path("my-sprite.h"));
    ASSERT_EQ(c.exitCode, 0) << c.out;
    const auto text = read("my-sprite.h");
    const std::string header(text.begin(), text.end());
    EXPECT_NE(header.find("#define my_sprite_WIDTH 16\n#define my_sprite_HEIGHT 8\n"), std::string::npos) << header;
    EXPECT_NE(header.find("unsigned char my_sprite[18] = {\n    0xaa, 0x00, 0x55, 0x00,"), std::string::npos) << header;

    // A sheet must equal its tiles exported one by one and joined from left to right. Each 8x8
    // tile is complete with its own attribute, 9 bytes, before the next one starts; the lines of
    // neighbours are not interleaved.
    ASSERT_EQ(exportOf("pic.scr", "--window 0,0,15,7 --grid 8x8 --size-header none -o " + path("sheet.cde")).exitCode, 0);
    ASSERT_EQ(exportOf("pic.scr", "--window 0,0,7,7 --size-header none -o " + path("left.cde")).exitCode, 0);
    ASSERT_EQ(exportOf("pic.scr", "--window 8,0,15,7 --size-header none -o " + path("right.cde")).exitCode, 0);
    auto both = read("left.cde");
    const auto right = read("right.cde");
    both.insert(both.end(), right.begin(), right.end());
    EXPECT_EQ(read("sheet.cde"), both);

    // In turn: a width that is not a multiple of 8, a height of zero, no height at all, and a tile
    // wider than the 16-pixel window.
    for (const char* grid : {"12x8", "8x0", "16", "64x8"}) {
        const CliRun bad = exportOf("pic.scr", std::string("--window 0,0,15,7 --grid ") + grid + " -o " + path("x.cde"));
        EXPECT_EQ(bad.exitCode, 2) << grid;
        EXPECT_NE(bad.out.find("grid"), std::string::npos) << bad.out;
    }
}

}  // namespace
