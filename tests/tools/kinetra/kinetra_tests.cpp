/*
 * Checks the conversion of numbered 6912-byte screen files into black and white BMP pictures, the
 * small steps first and whole runs after them. A chosen file becomes a range of numbers through
 * openSeries, and convertFrames walks that range with one picture carried from frame to frame,
 * which is how a missing number repeats what came before. Expected pixels come from bitmapOffset
 * and Qt's decoder rather than from the code under test. Tests that touch files work in a scratch
 * folder, and the last one starts the built program as a separate process.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <sstream>

#include "common/screen_file.h"
#include "kinetra/kinetra_cli.h"
#include "kinetra/kinetra_logic.h"
#include "tools/common/tool_test_support.h"

namespace vextor::kinetra {
namespace {

using namespace vextor::tools::testing;

// A file offset divided by 32 gives its 32-byte group. Row 1 starts at offset 256, so group 8 must
// map back to row 1; row 8 starts at offset 32, so group 1 must map to row 8.
TEST(ScreenLineOrder, EveryFileGroupLandsOnTheRowOfTheBitmapLayout) {
    std::set<int> rows;
    for (int y = 0; y < 192; ++y) {
        const int group = bitmapOffset(0, y) / 32;
        EXPECT_EQ(tools::screenRowOfGroup(group), y) << "group " << group;
        // Here y serves as a group number, not a row: 192 groups giving 192 different rows shows
        // that no two groups share one.
        rows.insert(tools::screenRowOfGroup(y));
    }
    EXPECT_EQ(rows.size(), 192u);
}

TEST(FrameNumber, IsTheNameBeforeItsLastDot) {
    // std::nullopt marks a name that must be refused. Cutting at the last dot leaves "7.5" from
    // "7.5.scr", which is no whole number, and nothing at all from ".scr". A sign is accepted, a
    // space after the digit is not, and 2147483648 is one past what int32_t holds, so it is
    // refused rather than wrapped.
    const struct {
        const char* name;
        std::optional<int32_t> number;
    } cases[] = {
        {"7.scr", 7},           {"0012.scr", 12},      {"12", 12},  // no dot: the whole name
        {"-3.scr", -3},         {"+4.scr", 4},         {"7.5.scr", std::nullopt},
        {"abc.scr", std::nullopt}, {".scr", std::nullopt}, {"7 .scr", std::nullopt},
        {"2147483647.scr", 2147483647}, {"2147483648.scr", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(frameNumberOfName(c.name), c.number) << c.name;
}

TEST(LargestFrameNumber, CountsOnlyNumberedLowerCaseScrNames) {
    ScratchDir dir;
    // The names that must not count carry numbers above 12, so accepting one of them would change
    // the result: matching without regard to case would give 70.
    for (const char* name : {"3.scr", "12.scr", "50.SCR", "abc.scr", "40.bmp", "60.scr.bak", "70.Scr"})
        writeBytes(dir / name, blankScreen());
    EXPECT_EQ(largestFrameNumber(dir.path()), 12);

    // Both ScratchDir objects have the same path, since it is built from the test's name and the
    // process id. Constructing this one clears the files above, so the check for 12 has to come
    // first.
    ScratchDir empty;
    fs::create_directory(empty / "sub");
    EXPECT_EQ(largestFrameNumber(empty / "sub"), 0);
    // A folder that does not exist gives 0, just as an empty one does, and does not throw.
    EXPECT_EQ(largestFrameNumber(empty / "missing"), 0);
}

// The picture is 216 rows high: 192 rows of bitmap, then the 768 attribute bytes drawn as 24 more
// rows of 32 bytes.
TEST(DrawScreenFile, BitmapBytesAtTheirRowsAndAttributesAsBitPatterns) {
    auto screen = blankScreen();
    screen[size_t(bitmapOffset(3, 100))] = 0x81;  // leftmost and rightmost pixel of cell column 3
    // Attribute 33 is byte 1 of attribute row 1, so it is drawn at row 192 + 1 = 193 from x = 8.
    // The set bits of 0x38 are 5, 4 and 3, which are pixels 10, 11 and 12.
    screen[size_t(6144 + 33)] = 0x38;             // attribute of cell (1, 1): paper white, ink black
    auto picture = makeFramePicture();
    picture.setBlack(200, 5);  // left over from an earlier frame: drawing starts from a blank picture

    drawScreenFile(picture, screen);

    const PixelSet expected = {{24, 100}, {31, 100}, {10, 193}, {11, 193}, {12, 193}};
    EXPECT_EQ(blackPixels(picture), expected);
}

TEST(ConvertFrames, MissingNumbersRepeatThePreviousPicture) {
    ScratchDir dir;
    const auto screen3 = randomScreen(3);
    const auto screen7 = randomScreen(7);
    writeBytes(dir / "3.scr", screen3);
    writeBytes(dir / "7.scr", screen7);
    writeBytes(dir / "12.scr", blankScreen());

    // The range starts at the chosen file's own number and ends at the largest in the folder, so
    // 3.scr stays outside it.
    const auto range = openSeries(dir / "7.scr");
    ASSERT_TRUE(range.ok()) << range.error;
    EXPECT_EQ(range.value->first, 7);
    EXPECT_EQ(range.value->last, 12);

    auto picture = makeFramePicture();
    // The callback must run for missing numbers too, once each and in rising order.
    std::vector<int64_t> visited;
    const auto status = convertFrames(range.value->dir, range.value->first, range.value->last, picture,
                                      [&](int64_t n, const MonoPicture&) { visited.push_back(n); });
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_EQ(visited, (std::vector<int64_t>{7, 8, 9, 10, 11, 12}));
    for (int n = 3; n <= 6; ++n) EXPECT_FALSE(fs::exists(dir / (std::to_string(n) + ".bmp"))) << n;

    // Frame 7 as an independent decoder sees it: every bitmap and attribute bit where it belongs.
    const auto frame7 = decodeBmp(dir / "7.bmp");
    ASSERT_TRUE(frame7.valid);
    ASSERT_EQ(frame7.width, 256);
    ASSERT_EQ(frame7.height, 216);
    EXPECT_TRUE(frame7.onlyBlackAndWhite);
    for (int y = 0; y < 216; ++y)
        for (int x = 0; x < 256; ++x) {
            // Both halves of the picture reduce to one file offset. For x = 10, y = 193 it is 6144
            // + 32 + 1 = 6177, and the pixel is bit 7 - 2 = 5, as the leftmost pixel is the
            // highest bit.
            const int offset = y < 192 ? bitmapOffset(x / 8, y) : 6144 + (y - 192) * 32 + x / 8;
            const bool set = (screen7[size_t(offset)] >> (7 - x % 8)) & 1;
            ASSERT_EQ(frame7.isBlack(x, y), set) << x << "," << y;
        }

    // Whole files are compared, so the headers of the repeated pictures must match as well as
    // their pixels.
    const auto bytes7 = readBytes(dir / "7.bmp");
    for (int n = 8; n <= 11; ++n) EXPECT_EQ(readBytes(dir / (std::to_string(n) + ".bmp")), bytes7) << n;

    // The all-zero 12.scr gives an all-white picture, not a repeat of frame 7.
    const auto frame12 = decodeBmp(dir / "12.bmp");
    ASSERT_TRUE(frame12.valid);
    EXPECT_EQ(frame12.width, 256);
    EXPECT_EQ(frame12.height, 216);
    EXPECT_EQ(frame12.blackCount(), 0);
}

TEST(ConvertFrames, ShortScreenStopsTheRunAndKeepsEarlierPictures) {
    ScratchDir dir;
    writeBytes(dir / "1.scr", randomScreen(1));
    // One byte short of 6912. Unlike a missing file, which repeats the previous picture, a short
    // one ends the run with an error that names it.
    writeBytes(dir / "2.scr", std::vector<uint8_t>(6911, 0xFF));
    writeBytes(dir / "3.scr", randomScreen(3));

    auto picture = makeFramePicture();
    const auto status = convertFrames(dir.path(), 1, 3, picture);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error.find((dir / "2.scr").string()), std::string::npos) << status.error;
    EXPECT_TRUE(fs::exists(dir / "1.bmp"));
    EXPECT_FALSE(fs::exists(dir / "2.bmp"));
    EXPECT_FALSE(fs::exists(dir / "3.bmp"));
}

TEST(ConvertFrames, EmptyRangeWritesNothing) {
    ScratchDir dir;
    writeBytes(dir / "1.scr", randomScreen(1));
    auto picture = makeFramePicture();
    // A first number above the last is a success with no work, not an error.
    EXPECT_TRUE(convertFrames(dir.path(), 2, 1, picture).ok());
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(OpenSeries, NameThatIsNoNumberIsRefused) {
    ScratchDir dir;
    writeBytes(dir / "abc.scr", blankScreen());
    const auto refused = openSeries(dir / "abc.scr");
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("abc.scr"), std::string::npos) << refused.error;

    writeBytes(dir / "9", blankScreen());
    writeBytes(dir / "4.scr", blankScreen());
    const auto bare = openSeries(dir / "9");
    ASSERT_TRUE(bare.ok());
    EXPECT_EQ(bare.value->first, 9);
    // "9" may be chosen, but only names ending in .scr count towards the largest number, so last
    // is 4. The range comes out empty and openSeries still succeeds.
    EXPECT_EQ(bare.value->last, 4);
}

TEST(EncodeBmp, PaddedRowsReadBackBottomUp) {
    // Width 5 needs a padded row (15 bytes -> 16); a wrong pad or row order shifts the pixels.
    MonoPicture picture(5, 3);
    picture.setBlack(0, 0);
    picture.setBlack(4, 1);
    picture.setBlack(2, 2);
    const auto bytes = tools::encodeBmp(picture);
    // 54 bytes of headers, then three rows of 16 bytes, 102 in all.
    EXPECT_EQ(bytes.size(), 54u + 16u * 3u);

    ScratchDir dir;
    writeBytes(dir / "p.bmp", bytes);
    const auto decoded = decodeBmp(dir / "p.bmp");
    ASSERT_TRUE(decoded.valid);
    ASSERT_EQ(decoded.width, 5);
    ASSERT_EQ(decoded.height, 3);
    EXPECT_TRUE(decoded.onlyBlackAndWhite);
    EXPECT_EQ(decoded.black, picture.black);
}

TEST(CommandLine, ArgumentsChooseTheSeriesAndTheRange) {
    ScratchDir dir;
    writeBytes(dir / "2.scr", randomScreen(2));
    writeBytes(dir / "4.scr", randomScreen(4));
    std::ostringstream out, err;

    // A file argument is what "Открыть" would set: its own number up to the largest.
    EXPECT_EQ(runCommandLine({(dir / "2.scr").string()}, out, err), 0) << err.str();
    for (int n : {2, 3, 4}) EXPECT_TRUE(fs::exists(dir / (std::to_string(n) + ".bmp"))) << n;
    EXPECT_FALSE(fs::exists(dir / "1.bmp"));

    // Status 2 stands for arguments that are refused, status 1 for a well-formed call whose folder
    // is missing. Each failure must also write something to the error stream.
    const struct {
        std::vector<std::string> args;
        int status;
    } failures[] = {
        {{}, 2},
        {{"--first", "x", dir.path().string()}, 2},
        {{"--first", "-5", dir.path().string()}, 2},  // would name pictures -5.bmp ...
        {{"--last", "-1", dir.path().string()}, 2},
        {{"--last"}, 2},
        {{"--frames", "3", dir.path().string()}, 2},
        {{dir.path().string(), dir.path().string()}, 2},
        {{(dir / "missing").string()}, 1},
    };
    for (const auto& f : failures) {
        std::ostringstream o, e;
        EXPECT_EQ(runCommandLine(f.args, o, e), f.status) << ::testing::PrintToString(f.args);
        EXPECT_FALSE(e.str().empty());
    }
}

TEST(CommandLine, ProgramRunsHeadlessWithoutADisplay) {
    ScratchDir dir;
    writeBytes(dir / "1.scr", randomScreen(1));
    // TOOL_PROGRAM has to be a string literal, as it is joined to its neighbours at compile time.
    // The single quotes keep a path with spaces as one shell word.
    const std::string program = "'" TOOL_PROGRAM "'";
    EXPECT_EQ(runWithoutDisplay(program + " --help > /dev/null"), 0);
    // Only 1.scr exists, so this range has a missing number on each side of it.
    EXPECT_EQ(runWithoutDisplay(program + " --first 0 --last 2 '" + dir.path().string() + "'"), 0);
    for (int n = 0; n <= 2; ++n) EXPECT_TRUE(fs::exists(dir / (std::to_string(n) + ".bmp"))) << n;
    // 0.bmp was saved before any screen existed: blank. 2.bmp repeats 1.bmp.
    EXPECT_EQ(decodeBmp(dir / "0.bmp").blackCount(), 0);
    EXPECT_EQ(readBytes(dir / "2.bmp"), readBytes(dir / "1.bmp"));
    EXPECT_NE(readBytes(dir / "1.bmp"), readBytes(dir / "0.bmp"));
}

}  // namespace
}  // namespace vextor::kinetra
