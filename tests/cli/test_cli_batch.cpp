// vextor-cli convert with many pictures: names, counts and exit code, the same bytes as one
// call per picture whatever the number of jobs, and the progress bar only on a terminal.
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


// Checks that converting a folder or a list of pictures gives the same files as converting them
// one by one, and that failures and skips are counted and named. SetUp builds a fresh folder with
// two good pictures, a broken one and a text file, and tests that need a clean exit first remove
// the broken one. Outputs are compared through contentsOf, which gathers a folder into a map, so
// names and bytes are checked together. The last test reruns the same command on a simulated
// terminal to see the progress bar.
class CliBatch : public CliFolderTest {
protected:
    // Two good pictures (a PNG and a JPEG), a broken one, in a folder.
    void SetUp() override {
        // Has to come first, as dir is used right below.
        CliFolderTest::SetUp();
        pics = dir / "pics";
        fs::create_directories(pics);
        fs::copy_file(fs::path(VEXTOR_SAMPLES) / "sample.png", pics / "a.png");
        // This is ImageMagick's convert program, not the command under test. The exclamation mark
        // forces exactly 640x480 whatever the proportions of the source.
        const std::string jpeg = "convert " + quoted(fs::path(VEXTOR_SAMPLES) / "sample.png") +
                                 " -resize 640x480! -quality 90 " + quoted(pics / "b.jpg");
        // A fatal failure in SetUp keeps the test body from running on an incomplete folder.
        ASSERT_EQ(std::system(jpeg.c_str()), 0) << "ImageMagick makes the JPEG";
        std::ofstream(pics / "broken.png") << "no picture here";
        std::ofstream(pics / "notes.txt") << "not a picture, not taken from the folder";
    }
    fs::path pics;
};

TEST_F(CliBatch, MixedInputsReportedByNameWithCounts) {
    // Shared by the batch and the single calls, with a fixed seed, because their bytes are
    // compared.
    const std::string settings = " --mode 7 --seed 5 --format tap";
    const CliRun run = runCli("convert " + quoted(pics) + " " + quoted(dir / "missing.gif") + " -o " +
                              quoted(dir / "out") + settings + " --jobs 2");
    // One failed picture is enough for exit code 1, even though two others were converted.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    for (const char* name : {"a.png -> ", "b.jpg -> ", "broken.png", "missing.gif"})
        EXPECT_NE(run.out.find(name), std::string::npos) << name << "\n" << run.out;
    EXPECT_EQ(run.out.find("notes.txt"), std::string::npos) << run.out;
    // Cuts out the last line. Starting at size - 2 steps over the final newline: in "x\n2 c\n", of
    // size 6, the search from 4 finds the newline at 1 and the line begins at 2. With a single
    // line rfind gives npos, and adding 1 wraps to 0, which keeps the whole text.
    EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), "2 converted, 2 failed, 0 skipped\n");

    // The bytes one call per picture writes.
    fs::create_directories(dir / "single");
    for (const char* name : {"a.png", "b.jpg"}) {
        // The stem leaves the extension to the program, so a single call names its file as the
        // batch does and the two maps can be equal.
        const std::string base = fs::path(name).stem().string();
        ASSERT_EQ(runCli("convert " + quoted(pics / name) + " -o " + quoted(dir / "single" / base) + settings).exitCode, 0);
    }
    const auto batch = contentsOf(dir / "out");
    EXPECT_EQ(batch.size(), 2u);
    EXPECT_EQ(batch, contentsOf(dir / "single"));

    // Again without --yes: the existing outputs are skipped, not replaced.
    const CliRun again = runCli("convert " + quoted(pics) + " -o " + quoted(dir / "out") + settings);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.out.find("0 converted, 1 failed, 2 skipped\n"), std::string::npos) << again.out;
    EXPECT_EQ(contentsOf(dir / "out"), batch);
}

TEST_F(CliBatch, OneJobOrTwoWriteTheSameFiles) {
    fs::remove(pics / "broken.png");
    // Four copies with a.png and b.jpg make six pictures, more than the two jobs, so each job has
    // several to work through.
    for (int i = 0; i < 4; ++i) fs::copy_file(pics / "a.png", pics / ("copy" + std::to_string(i) + ".png"));
    for (const char* mode : {"7", "401"}) {
        // Starts empty for each mode; the run with one job fills it and the run with two is
        // compared with it.
        std::map<std::string, std::string> first;
        for (const char* jobs : {"1", "2"}) {
            // A folder for each mode and job count, such as out7-2, as outputs already there would
            // be skipped.
            const fs::path out = dir / (std::string("out") + mode + "-" + jobs);
            const CliRun run = runCli("convert " + quoted(pics) + " -o " + quoted(out) + " --mode " + mode +
                                      " --seed 9 --jobs " + jobs);
            ASSERT_EQ(run.exitCode, 0) << run.out;
            EXPECT_NE(run.out.find("6 converted, 0 failed, 0 skipped"), std::string::npos) << run.out;
            if (first.empty())
                first = contentsOf(out);
            else
                EXPECT_EQ(contentsOf(out), first) << "mode " << mode;
        }
    }
}

TEST_F(CliBatch, RefusesWhatNamesOneFile) {
    const CliRun noDir = runCli("convert " + quoted(pics / "a.png") + " " + quoted(pics / "b.jpg"));
    EXPECT_EQ(noDir.exitCode, 2);
    EXPECT_NE(noDir.out.find("-o DIR"), std::string::npos) << noDir.out;
    const CliRun preview = runCli("convert " + quoted(pics) + " -o " + quoted(dir / "o") + " --preview p.png");
    EXPECT_EQ(preview.exitCode, 2);
    EXPECT_NE(preview.out.find("--preview"), std::string::npos) << preview.out;
}

// An output folder that cannot be made is named with the reason (the same path as a
// read-only disk), not hidden behind the missing file name below it.
TEST_F(CliBatch, AFolderThatCannotBeMadeIsTheReason) {
    fs::remove(pics / "broken.png");
    std::ofstream(dir / "plain") << "a file where the folder would go";
    const CliRun run = runCli("convert " + quoted(pics) + " -o " + quoted(dir / "plain" / "out"));
    EXPECT_EQ(run.exitCode, 3) << run.out;
    EXPECT_NE(run.out.find("Cannot open file for saving. " + (dir / "plain" / "out").string() + ": Not a directory"),
              std::string::npos)
        << run.out;
}

// The bar is for people: a pipe never sees it; a terminal does, unless --quiet.
TEST_F(CliBatch, ProgressBarOnlyOnATerminal) {
    fs::remove(pics / "broken.png");
    const std::string args = "convert " + quoted(pics) + " -o " + quoted(dir / "out") + " --mode 7 --yes";
    const CliRun piped = runCli(args);
    ASSERT_EQ(piped.exitCode, 0) << piped.out;
    EXPECT_EQ(piped.out.find('\r'), std::string::npos) << piped.out;
    EXPECT_EQ(piped.out.find("/s "), std::string::npos) << piped.out;

    if (std::system("script --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
    auto onTerminal = [&](const std::string& extra) {
        const std::string inner = std::string(VEXTOR_CLI) + " " + args + extra;
        return vextor::testing_support::runCliCommand("script -qec \"" + inner + "\" /dev/null");
    };
    const CliRun shown = onTerminal("");
    EXPECT_NE(shown.out.find("\r["), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("2/2  "), std::string::npos) << shown.out;
    // A result line wipes the bar, takes its line and the bar is drawn again below it.
    const size_t result = shown.out.find("\r\033[K" + (pics / "a.png").string() + " -> ");
    ASSERT_NE(result, std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("\n[", result), shown.out.find('\n', result)) << shown.out;
    const CliRun quiet = onTerminal(" --quiet");
    EXPECT_EQ(quiet.exitCode, 0) << quiet.out;
    EXPECT_EQ(quiet.out, "") << quiet.out;
}

}  // namespace
