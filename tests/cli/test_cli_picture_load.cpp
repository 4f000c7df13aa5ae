// vextor-cli convert on pictures it cannot read, or only partly: the program's message, the
// reason on the next line, and the decoding budget of --max-memory.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"

namespace {

using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

class CliPictureLoad : public vextor::testing_support::CliFolderTest {};

const std::string kFixtures = VEXTOR_FIXTURES;

TEST_F(CliPictureLoad, RefusalNamesTheFileThenTheReason) {
    const struct {
        std::string input, options, reason;
    } cases[] = {
        {kFixtures + "/bombs/jpeg_16384x16384.jpg", "", "picture needs 1.0 GB, the limit is 256 MB"},
        {kFixtures + "/bombs/jpeg_16384x16384.jpg", "--max-memory 1000 ", "picture needs 1.0 GB, the limit is 1000 MB"},
        {kFixtures + "/bombs/screen_0x15104.gif", "--max-memory 1 ", ""},
        {kFixtures + "/pictures/no such picture.png", "", "No such file or directory"},
        // A folder is not refused here: convert takes it as a batch of the pictures in it.
    };
    for (const auto& c : cases) {
        const CliRun run = runCli("convert '" + c.input + "' " + c.options + "--yes -o " + path("out.scr"));
        if (c.reason.empty()) {
            EXPECT_EQ(run.exitCode, 0) << c.input << "\n" << run.out;
            continue;
        }
        EXPECT_NE(run.exitCode, 0) << c.input;
        EXPECT_NE(run.out.find(c.input + ": Error occured at reading this file\n" + c.reason + "\n"), std::string::npos)
            << run.out;
    }
}

TEST_F(CliPictureLoad, CutJpegIsConvertedWithAWarning) {
    const std::string input = kFixtures + "/pictures/jpeg_cut.jpg";
    const CliRun run = runCli("convert " + input + " -o " + path("out.scr"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find(input + ": JPEG data ends early: the missing part is filled in"), std::string::npos) << run.out;
}

}  // namespace
