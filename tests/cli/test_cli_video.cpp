// vextor-cli animate on videos the ffmpeg program makes: frame choice, threads, one tape, and
// broken files refused with nothing left under the output's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using vextor::testing_support::CliFolderTest;
using vextor::testing_support::CliRun;
using vextor::testing_support::contentsOf;
using vextor::testing_support::quoted;
using vextor::testing_support::runCli;


// Drives the program's animate command on a real clip and judges it from outside, by exit code,
// printed text and the files left behind. SetUp runs before each test and has ffmpeg encode the
// clip into the test's folder, so the tests share no clip and need no order. The expected numbers
// rest on that clip being 25 frames at 25 a second, one second in all.
class CliVideo : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        clip = dir / "clip.mp4";
        const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc2=size=640x360:rate=25 -frames:v 25 "
                                 "-c:v libx264 -pix_fmt yuv420p " + quoted(clip) + " >/dev/null 2>&1";
        // A skip raised in SetUp also keeps the test body from running, so no test meets an absent
        // clip.
        if (std::system(make.c_str()) != 0) GTEST_SKIP() << "ffmpeg with libx264 is not installed";
    }
    fs::path clip;
};

TEST_F(CliVideo, FramesChosenByTimeIntoNumberedFiles) {
    struct Case {
        const char* options;
        size_t files;
    };
    // Starting at 0.4 s drops 10 of the 25 frames and leaves 15. At 50 a second, 0.2 s asks for 10
    // files from 5 source frames, so frames repeat. Every fourth of 25 is 1, 5, 9 and so on to 25:
    // 7 files.
    const Case cases[] = {
        {"", 25},
        {"--start 0.4", 15},
        {"--start 0:00.2 --duration 0.4", 10},
        {"--fps 10", 10},
        {"--fps 50 --duration 0.2", 10},
        {"--every 4", 7},
        {"--fit auto --fps 5", 5},
    };
    int i = 0;
    for (const Case& c : cases) {
        const fs::path out = dir / ("out" + std::to_string(i++));
        const CliRun run = runCli("animate " + quoted(clip) + " " + c.options + " --mode 7 -o " + quoted(out));
        ASSERT_EQ(run.exitCode, 0) << c.options << "\n" << run.out;
        EXPECT_EQ(contentsOf(out).size(), c.files) << c.options;
        EXPECT_NE(run.out.find("File conversion finished"), std::string::npos) << run.out;
    }
}

TEST_F(CliVideo, ThreadsWriteTheSameTape) {
    std::string first;
    for (const char* threads : {"1", "2"}) {
        const fs::path tape = dir / (std::string("film") + threads + ".tap");
        const CliRun run = runCli("animate " + quoted(clip) + " --mode 7 --seed 3 --offset 100,80 --threads " +
                                  threads + " -o " + quoted(tape));
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::ifstream in(tape, std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        // Strictly more than the 25 screens' data, since tape headers come on top.
        EXPECT_GT(bytes.size(), 25u * 6912u);
        if (first.empty())
            first = bytes;
        else
            EXPECT_EQ(bytes, first);
    }
}

TEST_F(CliVideo, BrokenVideosRefusedByName) {
    std::ifstream in(clip, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // ffmpeg puts an MP4's index at the end by default, so the first quarter lacks it.
    std::ofstream(dir / "cut.mp4", std::ios::binary) << bytes.substr(0, bytes.size() / 4);
    std::ofstream(dir / "text.webm") << "hello";
    for (const char* name : {"cut.mp4", "text.webm"}) {
        const fs::path tape = dir / (std::string(name) + ".tap");
        const CliRun run = runCli("animate " + quoted(dir / name) + " -o " + quoted(tape));
        EXPECT_EQ(run.exitCode, 3) << run.out;
        EXPECT_NE(run.out.find(std::string("Cannot read video ") + (dir / name).string() + ": "), std::string::npos)
            << run.out;
        EXPECT_FALSE(fs::exists(tape)) << name;
    }
    // A malformed time is a usage error, exit code 2, while an unreadable video gives 3.
    const CliRun badTime = runCli("animate " + quoted(clip) + " --start 1:2:3:4 -o " + quoted(dir / "x"));
    EXPECT_EQ(badTime.exitCode, 2);
    EXPECT_NE(badTime.out.find("--start expects seconds"), std::string::npos) << badTime.out;
}

}  // namespace
