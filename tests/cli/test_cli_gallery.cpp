// vextor-cli gallery, convert --report and convert --offset best, run as a script runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "cli_run.h"
#include "modes/mode_table.h"
#include "picture/decode.h"

namespace {

using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

class CliGalleryTest : public vextor::testing_support::CliFolderTest {};

const std::string kSample = VEXTOR_SAMPLES "/sample.png";

// The mode numbers at the start of the listed lines.
std::vector<int> listedModes(const std::string& out) {
    // Keeps the order of the lines, so callers can compare it with the order asked for. A line
    // that does not begin with a number makes sscanf return 0 and is passed over.
    std::vector<int> modes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int mode = 0;
        if (std::sscanf(line.c_str(), "%d ", &mode) == 1) modes.push_back(mode);
    }
    return modes;
}

// The list is drawn as given, with 14 before 6 and the range 150-152 opened into three modes.
TEST_F(CliGalleryTest, DrawsTheChosenModesInOrder) {
    const CliRun run = runCli("gallery " + kSample + " --modes 14,6,150-152 --seed 1 -o " + path("s.png"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(listedModes(run.out), (std::vector<int>{14, 6, 150, 151, 152}));
    EXPECT_NE(run.out.find("Errdiff col"), std::string::npos);
    auto sheet = vextor::decodePng(*vextor::readWholeFile(path("s.png")));
    ASSERT_TRUE(sheet);
    // Five pictures at four to a row need two rows: 8 + 4 * 264 = 1064 pixels wide and 8 + 2 * 220
    // = 448 high.
    EXPECT_EQ(sheet->width, 8 + 4 * (256 + 8));  // four to a row, two rows
    EXPECT_EQ(sheet->height, 8 + 2 * (192 + 28));

    const CliRun sorted = runCli("gallery " + kSample + " --group sam3 --sort quality --columns 5 -o " + path("q.png"));
    ASSERT_EQ(sorted.exitCode, 0) << sorted.out;
    std::vector<int> modes = listedModes(sorted.out);
    // The order by quality depends on the picture, so the numbers are sorted here to check only
    // that the whole group is present. The order itself is checked on the figures below.
    std::sort(modes.begin(), modes.end());
    EXPECT_EQ(modes, (std::vector<int>{350, 351, 352, 353, 354}));
    // Ranked by the figure as seen, the blurred mean.
    std::vector<double> figures;
    // Stepping on by 8, the length of "blurred ", moves past the match so that the next search
    // finds the next one. stod stops at the first character that is not part of the number.
    for (size_t at = 0; (at = sorted.out.find("blurred ", at)) != std::string::npos; at += 8)
        figures.push_back(std::stod(sorted.out.substr(at + 8)));
    // An empty list counts as sorted, so the number of figures has to be checked first.
    ASSERT_EQ(figures.size(), 5u);
    EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end())) << sorted.out;
}

// The expected names and numbers are read from the program's own tables, so a mode or group added
// there needs no change here. The best group must also be listed in table order.
TEST_F(CliGalleryTest, GroupsAreTheModeTables) {
    const CliRun help = runCli("gallery --help");
    for (const vextor::GroupInfo& g : vextor::modeGroups())
        EXPECT_NE(help.out.find(std::string(g.name) + " (" + g.title + ")"), std::string::npos) << g.title;

    std::vector<int> best;
    for (const vextor::ModeEntry& m : vextor::modeTable())
        if (m.group == vextor::Group::Best) best.push_back(m.number);
    const CliRun run = runCli("gallery " + kSample + " --group best -o " + path("best.png"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(listedModes(run.out), best);
}

// The first row lacks an output; the others name one, so that the mode list or the group is what
// gets refused.
TEST_F(CliGalleryTest, RefusesWhatItCannotDraw) {
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--modes 6,7", "-o SHEET.png is required"},
        {"--modes 6,x -o " + path("a.png"), "--modes expects"},
        {"--modes 7000 -o " + path("a.png"), "there is no mode 7000"},
        {"--group tv -o " + path("a.png"), "--group expects"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli("gallery " + kSample + " " + c.args);
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << "\n" << run.out;
    }
}

// No output file is given: the report alone is a valid run, and the JSON form then says null for
// the output.
TEST_F(CliGalleryTest, ConvertReportsTimeAndFigure) {
    const CliRun line = runCli("convert " + kSample + " --mode 7 --report");
    ASSERT_EQ(line.exitCode, 0) << line.out;
    EXPECT_EQ(line.out.rfind("mode 7  time ", 0), 0u) << line.out;
    // The literal is split because a hex escape takes every hex digit that follows: joined, the E
    // would become part of \x94. The two bytes are the UTF-8 form of the Greek capital delta.
    EXPECT_NE(line.out.find("blurred \xCE\x94" "E "), std::string::npos);
    EXPECT_NE(line.out.find("mean \xCE\x94" "E "), std::string::npos);
    EXPECT_EQ(line.out.find("Conversion Time:"), std::string::npos);

    const CliRun json = runCli("convert " + kSample + " --mode 7 --report json");
    ASSERT_EQ(json.exitCode, 0) << json.out;
    // Matched from position 0, so the order of the keys and the spacing are fixed as well as the
    // values.
    EXPECT_EQ(json.out.rfind("{\"input\": \"" + kSample + "\", \"output\": null, \"status\": \"ok\", \"error\": null, \"mode\": 7, ", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\"blurred\": "), std::string::npos);
    EXPECT_NE(json.out.find("\"mean\": "), std::string::npos);
    EXPECT_NE(json.out.find("\"p95\": "), std::string::npos);
    EXPECT_EQ(json.out.back(), '\n');
}

// The sample is 320x240, so every offset of an 8x8 cell fits; a B/W mode has none to try.
TEST_F(CliGalleryTest, ConvertFindsTheBestOffset) {
    // An 8x8 cell has 8 * 8 = 64 offsets, and the report must say that each was tried.
    const CliRun best = runCli("convert " + kSample + " --mode 7 --offset best --report --preview " + path("p.png"));
    ASSERT_EQ(best.exitCode, 0) << best.out;
    EXPECT_NE(best.out.find("64 offsets tried"), std::string::npos) << best.out;
    // With nothing to search, the offset given before "best" stays as the single candidate, so 5,6
    // is reported after one try.
    const CliRun bw = runCli("convert " + kSample + " --mode 0 --offset 5,6 --offset best");
    ASSERT_EQ(bw.exitCode, 0) << bw.out;
    EXPECT_NE(bw.out.find("Best offset: 5,6 ("), std::string::npos) << bw.out;
    EXPECT_NE(bw.out.find("1 offset tried"), std::string::npos) << bw.out;
}

}  // namespace
