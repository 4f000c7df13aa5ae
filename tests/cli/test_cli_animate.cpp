// vextor-cli animate: the real binary on ffmpeg-made and hand-made animation files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../core/test_anim_fixture.h"
#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using namespace vextor::testanim;

using vextor::testing_support::CliRun;

CliRun animate(const std::string& args) { return vextor::testing_support::runCli("animate " + args); }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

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
    EXPECT_EQ(fs::file_size(out / "000000010.scr"), 6912u);

    // Again without --yes: the old files stay and the run says so.
    const CliRun again = animate(quoted(*avi) + " --mode 0 -o " + quoted(out));
    EXPECT_NE(again.exitCode, 0);
    EXPECT_NE(again.out.find("Overwrite existing file: "), std::string::npos) << again.out;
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
        auto target = [&](const fs::path& dir) { return tape ? (fs::create_directory(dir), dir / "film.tap") : dir; };
        const CliRun a = animate(quoted(avi) + " " + options + " -o " + quoted(target(one)));
        const CliRun b = animate(quoted(avi) + " " + options + " --threads 3 -o " + quoted(target(two)));
        ASSERT_EQ(a.exitCode, 0) << a.out;
        ASSERT_EQ(b.exitCode, 0) << b.out;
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
    cut.resize(cut.size() - 10);
    writeBytes(shortFile, cut);
    struct Case {
        std::string args;
        const char* message;
        int exitCode;  // 2: the command line is wrong; 3: nothing saved; 1: the run stopped part way
    };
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
