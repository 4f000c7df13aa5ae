/*
 * Checks how a series of screens, 1.scr up to a given count, is split into its moving part and its
 * still background. Bitmap bytes that differ between frames are marked in a mask; each frame's BMP
 * shows only marked bytes, while zadnik.scr keeps the unmarked ones, has zero in the marked ones
 * and takes its attributes from a separately chosen file. The tests cover the count, the
 * column-major store and the mask, then whole runs through separateBackground, the command line
 * and the built program. Failures are checked by what is left in the folder as well as by status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "murrel/murrel_cli.h"
#include "murrel/murrel_logic.h"
#include "tools/common/tool_test_support.h"

namespace vextor::murrel {
namespace {

using namespace vextor::tools::testing;

// A screen is 6144 bitmap bytes followed by 768 attribute bytes. Both helpers need at least 6144
// bytes, or the iterators pass the end, so tests assert the size of a file they read back before
// splitting it.
std::vector<uint8_t> attributesOf(const ScreenBytes& screen) { return {screen.begin() + 6144, screen.end()}; }
std::vector<uint8_t> bitmapOf(const ScreenBytes& screen) { return {screen.begin(), screen.begin() + 6144}; }

TEST(FrameCount, KeepsTheLowEightBitsAndRefusesZeroAndAboveHundred) {
    // The limits apply after the number is cut to eight bits: 261 - 256 = 5 and -251 + 256 = 5 are
    // accepted, while 512 becomes 0 and is refused. Text around the digits is refused too, even a
    // leading space.
    const struct {
        const char* text;
        int count;  // 0: refused
    } cases[] = {
        {"5", 5},   {"1", 1},     {"100", 100}, {"261", 5},   {"-251", 5},   {"+7", 7},
        {"0", 0},   {"256", 0},   {"512", 0},   {"101", 0},   {"255", 0},    {"357", 0},  // 357 counts as 101
        {"abc", 0}, {"", 0},      {"5x", 0},    {" 5", 0},    {"99999999999", 0},
    };
    for (const auto& c : cases) {
        const auto result = parseFrameCount(c.text);
        // Zero can mark a refusal in the table because it is never an accepted count. A refusal
        // must also carry a message.
        if (c.count == 0) {
            EXPECT_FALSE(result.ok()) << c.text;
            EXPECT_FALSE(result.error.empty()) << c.text;
        } else {
            ASSERT_TRUE(result.ok()) << c.text << ": " << result.error;
            EXPECT_EQ(*result.value, c.count) << c.text;
        }
    }
}

TEST(FrameStore, FileLineOrderRoundTripsThroughTheColumnMajorStore) {
    const auto screen = randomScreen(11);
    const FrameBitmap frame = frameFromFile(screen);
    // The two index functions order the same bytes differently, so every column and row is
    // compared, not just the total content.
    for (int c = 0; c < 32; ++c)
        for (int y = 0; y < 192; ++y)
            ASSERT_EQ(frame[storeIndex(c, y)], screen[size_t(bitmapOffset(c, y))]) << c << "," << y;

    // With nothing marked as changing the background is the screen itself.
    EXPECT_EQ(buildBackground(frame, FrameBitmap{}, attributesOf(screen)), screen);
}

TEST(SeparateBackground, SingleFrameHasNoChangesAndCopiesItsBitmap) {
    ScratchDir dir;
    const auto frame1 = randomScreen(1);
    // The chosen file differs from the frame in both parts, which shows where each half of the
    // background came from.
    const auto chosen = randomScreen(99);
    writeBytes(dir / "1.scr", frame1);
    writeBytes(dir / "chosen.scr", chosen);

    auto picture = makeFramePicture();
    const auto status = separateBackground(dir.path(), dir / "chosen.scr", 1, picture);
    ASSERT_TRUE(status.ok()) << status.error;

    const auto bmp = decodeBmp(dir / "1.bmp");
    ASSERT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, 256);
    EXPECT_EQ(bmp.height, 192);
    // A single frame has nothing to differ from, so no byte is marked and its picture is all
    // white.
    EXPECT_EQ(bmp.blackCount(), 0);

    const auto background = readBytes(dir / "zadnik.scr");
    ASSERT_EQ(background.size(), 6912u);
    EXPECT_EQ(bitmapOf(background), bitmapOf(frame1));
    EXPECT_EQ(attributesOf(background), attributesOf(chosen));
}

TEST(SeparateBackground, OneChangingByteIsAllThePicturesShow) {
    ScratchDir dir;
    auto frame1 = randomScreen(5);
    auto frame2 = frame1;
    const int column = 5, row = 77;
    frame1[size_t(bitmapOffset(column, row))] = 0xF0;
    frame2[size_t(bitmapOffset(column, row))] = 0x0F;
    frame2[6144] ^= 0xFF;  // attribute bytes of the frames are never compared
    writeBytes(dir / "1.scr", frame1);
    writeBytes(dir / "2.scr", frame2);

    const auto frames = loadFrames(dir.path(), 2);
    ASSERT_TRUE(frames.ok()) << frames.error;
    const FrameBitmap mask = buildChangeMask(*frames.value);
    // The mask holds one entry per bitmap byte, with 1 for a byte that changes. The flipped
    // attribute byte adds nothing to it.
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1), 1);
    EXPECT_EQ(mask[storeIndex(column, row)], 1);

    auto picture = makeFramePicture();
    // Collects the numbers passed to the callback, which count from 1 like the file names.
    std::vector<int> shown;
    const auto status = separateBackground(dir.path(), dir / "2.scr", 2, picture,
                                           [&](int k, const MonoPicture&) { shown.push_back(k); });
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));

    // Column 5 begins at x = 40. 0xF0 sets its left four pixels, 40 to 43, and 0x0F its right
    // four, 44 to 47.
    const struct {
        const char* file;
        int firstBlackX;
    } pictures[] = {{"1.bmp", 40}, {"2.bmp", 44}};
    for (const auto& p : pictures) {
        const auto bmp = decodeBmp(dir / p.file);
        ASSERT_TRUE(bmp.valid) << p.file;
        EXPECT_TRUE(bmp.onlyBlackAndWhite);
        PixelSet expected;
        for (int x = p.firstBlackX; x < p.firstBlackX + 4; ++x) expected.insert({x, row});
        EXPECT_EQ(blackPixels(bmp), expected) << p.file;
    }

    // The frames share every other bitmap byte, so either could be the base here. The changing
    // byte becomes 0, and the attributes are those of 2.scr, flipped byte included.
    auto expectedBackground = frame1;
    expectedBackground[size_t(bitmapOffset(column, row))] = 0;
    std::copy(frame2.begin() + 6144, frame2.end(), expectedBackground.begin() + 6144);
    EXPECT_EQ(readBytes(dir / "zadnik.scr"), expectedBackground);
}

TEST(SeparateBackground, AttributesComeFromTheChosenFileNotTheFirstFrame) {
    ScratchDir dir;
    std::vector<ScreenBytes> frames;
    for (unsigned k = 1; k <= 5; ++k) {
        frames.push_back(randomScreen(k));
        writeBytes(dir / (std::to_string(k) + ".scr"), frames.back());
    }
    auto picture = makeFramePicture();
    ASSERT_TRUE(separateBackground(dir.path(), dir / "3.scr", 5, picture).ok());

    const auto background = readBytes(dir / "zadnik.scr");
    ASSERT_EQ(background.size(), 6912u);
    // Index 2 holds 3.scr, as the vector counts from 0 and the files from 1.
    EXPECT_EQ(attributesOf(background), attributesOf(frames[2]));
    // Random frames differ almost everywhere; where all five agree the first frame's byte stays.
    for (int c = 0; c < 32; ++c)
        for (int y = 0; y < 192; ++y) {
            const auto at = size_t(bitmapOffset(c, y));
            bool stable = true;
            // One differing frame is enough to make a byte unstable, and then the whole byte
            // becomes 0, even the bits on which all frames agree.
            for (const auto& f : frames) stable = stable && f[at] == frames[0][at];
            ASSERT_EQ(background[at], stable ? frames[0][at] : 0) << c << "," << y;
        }
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(fs::exists(dir / (std::to_string(k) + ".bmp"))) << k;
}

// All frames must be loaded before the first picture is saved: 1.scr and 2.scr are good here, yet
// no 1.bmp may appear. 6143 bytes is one short of the bitmap alone.
TEST(SeparateBackground, MissingOrShortFramesStopBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        std::vector<uint8_t> frame3;  // empty: no 3.scr at all
    } cases[] = {
        {"missing", {}},
        {"short", std::vector<uint8_t>(6143, 0)},
    };
    for (const auto& c : cases) {
        // Each pass gets the same path, because it depends on the test and not on the case. The
        // folder is removed at the end of a pass, so the file counts start from nothing.
        ScratchDir dir;
        writeBytes(dir / "1.scr", randomScreen(1));
        writeBytes(dir / "2.scr", randomScreen(2));
        if (!c.frame3.empty()) writeBytes(dir / "3.scr", c.frame3);
        auto picture = makeFramePicture();
        const auto status = separateBackground(dir.path(), dir / "1.scr", 3, picture);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_NE(status.error.find((dir / "3.scr").string()), std::string::npos) << status.error;
        // Only the input files may be present: two when 3.scr is missing, three when it is short.
        EXPECT_EQ(filesIn(dir.path()), c.frame3.empty() ? 2u : 3u) << c.name;
    }
}

TEST(SeparateBackground, ShortChosenFileKeepsThePicturesAndTheOldBackground) {
    ScratchDir dir;
    writeBytes(dir / "1.scr", randomScreen(1));
    writeBytes(dir / "2.scr", randomScreen(2));
    // One byte short of a full screen. The chosen file is not one of the frames, so its failure
    // does not stop the pictures from being saved, but the background must not be touched.
    writeBytes(dir / "short.scr", std::vector<uint8_t>(6911, 7));
    const auto oldBackground = randomScreen(42);
    writeBytes(dir / "zadnik.scr", oldBackground);

    auto picture = makeFramePicture();
    const auto status = separateBackground(dir.path(), dir / "short.scr", 2, picture);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error.find("short.scr"), std::string::npos) << status.error;
    EXPECT_TRUE(fs::exists(dir / "1.bmp"));
    EXPECT_TRUE(fs::exists(dir / "2.bmp"));
    EXPECT_EQ(readBytes(dir / "zadnik.scr"), oldBackground);
    // Four files written above plus the two pictures.
    EXPECT_EQ(filesIn(dir.path()), 6u);  // no temporary file left behind
}

TEST(CommandLine, RefusedCountsReadNoFile) {
    ScratchDir dir;
    for (const char* count : {"0", "256", "101", "many"}) {
        std::ostringstream out, err;
        // The attribute file does not exist: a count refusal must come before any reading.
        EXPECT_EQ(runCommandLine({"--count", count, "--attributes", (dir / "none.scr").string(), dir.path().string()},
                                 out, err),
                  2)
            << count;
        // The message must quote the count as it was typed, not the value left after the cut to
        // eight bits.
        EXPECT_NE(err.str().find(count), std::string::npos) << err.str();
        EXPECT_EQ(err.str().find("none.scr"), std::string::npos) << err.str();
    }
    EXPECT_EQ(filesIn(dir.path()), 0u);

    std::ostringstream out, err;
    EXPECT_EQ(runCommandLine({"--count", "2"}, out, err), 2);  // no attribute file
}

TEST(CommandLine, ProgramRunsHeadlessWithoutADisplay) {
    ScratchDir dir;
    fs::create_directory(dir / "frames");
    // The frames have a folder of their own, which shows that the pictures and zadnik.scr go there
    // and not beside the attribute file.
    const auto frames = dir / "frames";
    for (unsigned k = 1; k <= 5; ++k) writeBytes(frames / (std::to_string(k) + ".scr"), randomScreen(k));
    const auto chosen = randomScreen(77);
    writeBytes(dir / "colours.scr", chosen);

    const std::string program = "'" TOOL_PROGRAM "'";
    EXPECT_EQ(runWithoutDisplay(program + " --help > /dev/null"), 0);
    // 261 counts as 5; the frames come from the folder given, the attributes from the file.
    EXPECT_EQ(runWithoutDisplay(program + " --count 261 --attributes '" + (dir / "colours.scr").string() + "' '" +
                                frames.string() + "'"),
              0);
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(fs::exists(frames / (std::to_string(k) + ".bmp"))) << k;
    // A sixth picture would mean that the count was not cut from 261 to 5.
    EXPECT_FALSE(fs::exists(frames / "6.bmp"));
    const auto background = readBytes(frames / "zadnik.scr");
    ASSERT_EQ(background.size(), 6912u);
    EXPECT_EQ(attributesOf(background), attributesOf(chosen));

    // 357 - 256 = 101 is above the limit, so the program itself must end with status 2, the same
    // as runCommandLine gives for a refused count.
    EXPECT_EQ(runWithoutDisplay(program + " --count 357 --attributes '" + (dir / "colours.scr").string() + "' '" +
                                frames.string() + "' 2> /dev/null"),
              2);
}

}  // namespace
}  // namespace vextor::murrel
