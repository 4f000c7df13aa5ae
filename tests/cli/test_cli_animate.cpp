// vextor-cli animate: the real binary on ffmpeg-made and hand-made animation files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/test_anim_fixture.h"
#include "cli_run.h"
#include "picture/decode.h"

namespace {

namespace fs = std::filesystem;
using namespace vextor::testanim;

using vextor::testing_support::CliRun;

// The tests run the program's animate command on small AVI files and check its exit code, its
// messages and the files it saved. The input comes from ffmpeg, is built in memory or is a stored
// fixture; tests that need ffmpeg are skipped where it is not installed. Most expected results
// come from the program itself: a plain run or a run on one thread gives the files that other runs
// must match.
CliRun animate(const std::string& args) { return vextor::testing_support::runCli("animate " + args); }

// The path must not hold a single quote itself, as that would end the quoting early.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Counts every entry directly inside the folder, of whatever kind. A folder that does not exist
// makes the iterator throw, so this also fails a test whose run never created its output.
size_t filesIn(const fs::path& dir) {
    return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}));
}

TEST(CliAnimate, TenFramesIntoNumberedFiles) {
    TempDir tmp;
    const auto avi = ffmpegAvi(tmp.path, 10);
    if (!avi) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path out = tmp.path / "frames";
    const CliRun run = animate(quoted(*avi) + " --mode 0 -v -o " + quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("100% done, frame 10 of 10\nFile conversion finished"), std::string::npos) << run.out;
    EXPECT_EQ(filesIn(out), 10u);
    // Files are numbered from 1 with nine digits, so the tenth frame is the last file and there is
    // no file 0.
    EXPECT_EQ(fs::file_size(out / "000000010.scr"), 6912u);

    // Again without --yes: the old files stay and the run says so.
    const CliRun again = animate(quoted(*avi) + " --mode 0 -o " + quoted(out));
    EXPECT_NE(again.exitCode, 0);
    EXPECT_NE(again.out.find("Overwrite existing file: "), std::string::npos) << again.out;
}

// The uncompressed AVI takes its frames by time as a video does: its header's 10 frames a
// second, --start 0.3 from frame 4, --duration, --fps and --every on top.
TEST(CliAnimate, UncompressedAviFramesChosenByTime) {
    TempDir tmp;
    const auto avi = ffmpegAvi(tmp.path, 10);
    if (!avi) GTEST_SKIP() << "ffmpeg is not installed";
    const fs::path all = tmp.path / "all";
    // The reference run: no time options, so file n holds frame n and the cases below can name
    // frames by number.
    ASSERT_EQ(animate(quoted(*avi) + " --mode 7 -o " + quoted(all)).exitCode, 0);
    auto frame = [](const fs::path& dir, int n) {
        char name[16];
        std::snprintf(name, sizeof name, "%09d.scr", n);
        return vextor::readWholeFile((dir / name).string());
    };
    struct Case {
        const char* options;
        std::vector<int> frames;  // of the whole run, in order
    };
    // At 10 frames a second frame n starts at (n - 1) / 10 seconds, so 0.3 is frame 4 and a
    // further 0.3 seconds takes in 4, 5 and 6. At --fps 5 the frames are 1, 3, 5, 7, 9, and
    // --every 2 then keeps 1, 5, 9. At --fps 20, 0.2 seconds need four pictures, so frames 1 and 2
    // each appear twice.
    const Case cases[] = {
        {"--start 0.3", {4, 5, 6, 7, 8, 9, 10}},
        {"--start 0.3 --duration 0.3", {4, 5, 6}},
        {"--every 4", {1, 5, 9}},
        {"--fps 5 --every 2", {1, 5, 9}},
        {"--fps 20 --duration 0.2", {1, 1, 2, 2}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A new folder for each case keeps files of an earlier case out of the count and avoids
        // the overwrite refusal.
        const fs::path out = tmp.path / ("chosen" + std::to_string(i++));
        const CliRun run = animate(quoted(*avi) + " --mode 7 " + c.options + " -o " + quoted(out));
        ASSERT_EQ(run.exitCode, 0) << c.options << ": " << run.out;
        EXPECT_EQ(filesIn(out), c.frames.size()) << c.options;
        for (size_t k = 0; k < c.frames.size(); ++k)
            EXPECT_EQ(frame(out, int(k) + 1), frame(all, c.frames[k])) << c.options << " file " << k + 1;
    }
    // Ten frames last one second, so a start at 5 seconds lies past the end.
    const CliRun none = animate(quoted(*avi) + " --start 5 -o " + quoted(tmp.path / "none"));
    EXPECT_EQ(none.exitCode, 3) << none.out;
    EXPECT_NE(none.out.find("no frames in the chosen time"), std::string::npos) << none.out;
}

// Threads change the speed, not the files: every format, a seeded random mode, a two-screen
// tape and a partial area (whose outside keeps the state of the preview conversion).
TEST(CliAnimate, ThreadsWriteWhatOneThreadWrites) {
    TempDir tmp;
    const fs::path avi = tmp.path / "in.avi";
    writeBytes(avi, handMadeAvi({.frames = 5}));
    const char* const cases[] = {
        "--mode 1 --seed 7",
        "--mode 14 --area 2,20,3,17",
        "--mode 7 --area 4,12,0,23 --format png",
        "--mode 203",
        "--mode 205 --format tap",
        "--mode 305",
    };
    int i = 0;
    for (const char* options : cases) {
        SCOPED_TRACE(options);
        const fs::path one = tmp.path / ("one" + std::to_string(i)), two = tmp.path / ("two" + std::to_string(i));
        ++i;
        const bool tape = std::string(options).find("tap") != std::string::npos;
        // A tape is one file inside the folder, so the folder is made first and the path of
        // film.tap returned. For separate frames the folder itself is the target and the program
        // creates it.
        auto target = [&](const fs::path& dir) { return tape ? (fs::create_directory(dir), dir / "film.tap") : dir; };
        const CliRun a = animate(quoted(avi) + " " + options + " -o " + quoted(target(one)));
        const CliRun b = animate(quoted(avi) + " " + options + " --threads 3 -o " + quoted(target(two)));
        ASSERT_EQ(a.exitCode, 0) << a.out;
        ASSERT_EQ(b.exitCode, 0) << b.out;
        // Without this count an empty folder would skip the loop below and the case would pass
        // with nothing compared.
        ASSERT_EQ(filesIn(one), tape ? 1u : 5u);
        for (const auto& entry : fs::directory_iterator(one))
            EXPECT_EQ(readBytes(entry.path()), readBytes(two / entry.path().filename())) << entry.path();
    }
}

TEST(CliAnimate, RefusalsAndErrors) {
    TempDir tmp;
    const fs::path good = tmp.path / "good.avi", shortFile = tmp.path / "short.avi";
    writeBytes(good, handMadeAvi({.frames = 2}));
    auto cut = handMadeAvi({.frames = 3});
    // Losing the last ten bytes damages only the third frame; the two before it stay whole.
    cut.resize(cut.size() - 10);
    writeBytes(shortFile, cut);
    struct Case {
        std::string args;
        const char* message;
        int exitCode;  // 2: the command line is wrong; 3: nothing saved; 1: the run stopped part way
    };
    // The tape row names a folder that does not exist, which the program must report and not
    // create. Only the shortened file gets as far as saving frames, hence its exit code of 1.
    const Case cases[] = {
        {quoted(fs::path(VEXTOR_FIXTURES) / "anim/size_320x240.avi"),
         "Anim must be 256x192 pixels or smaller, current: 320x240", 3},
        {quoted(fs::path(VEXTOR_FIXTURES) / "anim/depth16_no_movi.avi"), "Anim must be 24 bit depth: 16", 3},
        {quoted(tmp.path / "missing.avi"), "Cannot open anim file: ", 3},
        {quoted(good) + " --mode 250", "mode 250 is not offered for animations", 2},
        {quoted(good) + " --format tap -o " + quoted(tmp.path / "no/such/dir/x.tap"), "Cannot open file for saving.", 3},
        {quoted(shortFile) + " -o " + quoted(tmp.path / "cut"), "Anim file is truncated at frame 3", 1},
    };
    for (const Case& c : cases) {
        const CliRun run = animate(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
    }
    EXPECT_EQ(filesIn(tmp.path / "cut"), 2u) << "the frames before the cut stay";
}

}  // namespace
