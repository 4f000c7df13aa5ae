// Runs the real vextor-cli binary the way a script would.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_run.h"
#include "base/settings.h"
#include "formats/picture_writers.h"
#include "picture/decode.h"
#include "picture/fitting.h"

namespace fs = std::filesystem;

namespace {

using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

// Each test runs the built command-line program through a shell and judges it by its exit code,
// its printed text or the files it left in the test's own folder. Pictures it wrote are read back
// with the library's decoders or compared byte for byte with another run's output. The folder is
// made before a test and removed after it, so names such as a.png can recur from test to test.
// Paths go into the commands without quotes, so the temporary folder's path must hold no spaces or
// shell characters.
class CliTest : public vextor::testing_support::CliFolderTest {};

TEST_F(CliTest, ModesListsTheWholeTable) {
    const CliRun run = runCli("modes");
    EXPECT_EQ(run.exitCode, 0);
    size_t lines = 0;
    // Counts line ends, not lines, so the last mode must end with a newline too or the total comes
    // out one short.
    for (char c : run.out) lines += c == '\n';
    EXPECT_EQ(lines, 72u);  // heading + 71 modes
    EXPECT_NE(run.out.find("B/W Tritone"), std::string::npos);
    EXPECT_NE(run.out.find("Col. error diff. Pythagoras"), std::string::npos);
}

TEST_F(CliTest, ConvertsTheSampleAndWritesPictures) {
    const CliRun run = runCli(std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 0 --preview " +
                           path("p.png") + " --fitted " + path("f.png"));
    // A failed run ends the test here, so the files below are read only after the program reported
    // success.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Ink pixels number: "), std::string::npos);
    auto preview = vextor::decodePng(*vextor::readWholeFile(path("p.png")));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width, 256);
    EXPECT_EQ(preview->height, 192);
    // "B/W solid" shows only black ink and bright white paper.
    for (uint32_t c : preview->pixels) ASSERT_TRUE(c == 0 || c == 0xFFFFFFu) << std::hex << c;
    auto fitted = vextor::decodePng(*vextor::readWholeFile(path("f.png")));
    ASSERT_TRUE(fitted);
    auto sample = vextor::decodePng(*vextor::readWholeFile(VEXTOR_SAMPLES "/sample.png"));
    // Both pictures are read at the same coordinates, so this holds only if the fit leaves that
    // pixel in place with its colour unchanged.
    EXPECT_EQ(fitted->at(100, 50), sample->at(100, 50));
}

// Every --fit word reaches the fitting, and the offset moves a cover crop.
TEST_F(CliTest, FitWordsReachTheFitting) {
    auto sample = vextor::decodePng(*vextor::readWholeFile(VEXTOR_SAMPLES "/sample.png"));
    ASSERT_TRUE(sample);
    // A cut of 100 by 192 is much narrower than the 256 by 192 screen, so contain and cover give
    // different pictures. To cover the width it grows 2.56 times, to about 491 lines, which leaves
    // a vertical offset room to move the crop.
    const vextor::RgbImage tall = vextor::cutRectangle(*sample, 0, 0, 100, 192);
    const auto png = vextor::encodePng(tall);
    // The unnamed stream closes at the end of this statement, so the whole picture is on disk
    // before the program opens it.
    std::ofstream(path("tall.png"), std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    struct Case {
        const char* args;
        vextor::FitState fit;
    };
    // The last row gives the offset before the fit word and expects both to count, so a later
    // --fit must not reset the offset.
    const Case cases[] = {
        {"--fit auto", {vextor::Fitting::Auto, {}, 0, 0}},
        {"--fit contain", {vextor::Fitting::Contain, {}, 0, 0}},
        {"--fit cover --offset 0,-20", {vextor::Fitting::Cover, {0, -20}, 0, 0}},
        {"--offset 3,4 --fit cover", {vextor::Fitting::Cover, {3, 4}, 0, 0}},
    };
    for (const Case& c : cases) {
        // From the second case on f.png already exists, and without --yes the run would refuse to
        // replace it.
        const CliRun run = runCli("convert " + path("tall.png") + " " + c.args + " --yes --fitted " + path("f.png"));
        ASSERT_EQ(run.exitCode, 0) << c.args << ": " << run.out;
        auto fitted = vextor::decodePng(*vextor::readWholeFile(path("f.png")));
        ASSERT_TRUE(fitted);
        // The expected picture is computed here from the same pixels. PNG loses nothing, so the
        // program starts from exactly this image and the results can be compared pixel for pixel.
        EXPECT_EQ(fitted->pixels, vextor::fitPicture(tall, c.fit, 0).fittedView.pixels) << c.args;
    }
}

TEST_F(CliTest, SettingsReachTheConversion) {
    // Brightness 0 turns everything but pure white into ink; 255 everything into paper.
    const std::string base = std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 0 ";
    const CliRun dark = runCli(base + "--adjust 1=0");
    // The area spans columns 0 to 31 and rows 0 to 23. At 8 pixels each that is 256 by 192, the
    // whole screen, so the ink count of zero covers the full picture.
    const CliRun light = runCli(base + "--adjust 1=255 --area 0,31,0,23");
    EXPECT_NE(dark.out.find("Paper pixels number: 0\n"), std::string::npos) << dark.out;
    EXPECT_NE(light.out.find("Ink pixels number: 0\n"), std::string::npos) << light.out;
    EXPECT_NE(light.out.find("Brightness value: 255"), std::string::npos);
}

// "MAXDIF" starts at the palette base plus one, as in the window, and --adjust wins wherever
// it stands.
TEST_F(CliTest, ModesStartFromTheRowsTheWindowShows) {
    const std::string base = std::string("convert ") + VEXTOR_SAMPLES "/sample.png --yes ";
    // Taken from the default settings rather than written as a number, so the test follows a
    // change of the palette base.
    const std::string start = std::to_string(vextor::Settings{}.paletteBase + 1);
    ASSERT_EQ(runCli(base + "--mode 304 --preview " + path("a.png")).exitCode, 0);
    ASSERT_EQ(runCli(base + "--adjust 5=" + start + " --mode 304 --preview " + path("b.png")).exitCode, 0);
    // The control run. If --mode put its own starting value over an earlier --adjust, this picture
    // would equal a.png and the last check would fail.
    ASSERT_EQ(runCli(base + "--adjust 5=127 --mode 304 --preview " + path("c.png")).exitCode, 0);
    EXPECT_EQ(vextor::readWholeFile(path("a.png")), vextor::readWholeFile(path("b.png")));
    EXPECT_NE(vextor::readWholeFile(path("a.png")), vextor::readWholeFile(path("c.png")));
}

// As in the window, the ColourDraw lines run from the smaller value to the larger.
TEST_F(CliTest, ColourDrawLinesInEitherOrder) {
    const std::string args = std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 50 --format raw --yes";
    for (const char* name : {"a", "b", "c"}) {
        // Run b swaps the two values of run a, and run c moves one of them by a single step, to
        // show that the values matter at all. The names are compared as std::string because
        // comparing the bare pointers would compare addresses.
        const std::string lines = name == std::string("a") ? "3,40,120" : name == std::string("b") ? "3,120,40" : "3,40,121";
        const CliRun run = runCli(args + " --colourdraw " + lines + " -o " + path(std::string(name) + ".out") +
                                  " --preview " + path(std::string(name) + ".png"));
        ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    // Both the saved screen and the preview are checked, since the lines have to be the same in
    // each output.
    for (const char* ext : {".out", ".png"}) {
        const auto a = vextor::readWholeFile(path(std::string("a") + ext));
        // Without this, two failed reads could compare equal and pass as matching files.
        ASSERT_TRUE(a);
        EXPECT_EQ(a, vextor::readWholeFile(path(std::string("b") + ext))) << ext;
        EXPECT_NE(a, vextor::readWholeFile(path(std::string("c") + ext))) << ext;
    }
}

TEST_F(CliTest, SeedMakesTheRandomDitherRepeatable) {
    const std::string args = std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 1 --seed 42 --preview ";
    ASSERT_EQ(runCli(args + path("a.png")).exitCode, 0);
    ASSERT_EQ(runCli(args + path("b.png")).exitCode, 0);
    // Whole files are compared, not decoded pixels, so the PNG writer has to give the same bytes
    // for the same picture as well.
    EXPECT_EQ(vextor::readWholeFile(path("a.png")), vextor::readWholeFile(path("b.png")));
}

TEST_F(CliTest, ExistingFilesNeedYes) {
    const std::string args = std::string("convert ") + VEXTOR_SAMPLES "/sample.png --preview " + path("p.png");
    std::ofstream(path("p.png")) << "keep me";
    const CliRun refused = runCli(args);
    EXPECT_NE(refused.exitCode, 0);
    std::ifstream in(path("p.png"));
    // The extra brackets around the first argument keep the compiler from reading this line as a
    // function declaration.
    std::string content((std::istreambuf_iterator<char>(in)), {});
    // The exit code alone would not show a run that emptied the file before refusing, so the old
    // text is checked too.
    EXPECT_EQ(content, "keep me");
    EXPECT_EQ(runCli(args + " --yes").exitCode, 0);
    EXPECT_TRUE(vextor::decodePng(*vextor::readWholeFile(path("p.png"))));
}

TEST_F(CliTest, ErrorsUseTheProgramsTextsAndFail) {
    std::ofstream(path("broken.png")) << "not a picture";
    struct Case {
        std::string args, text;
    };
    // A file that is no picture and a file that does not exist must give the same message. The
    // remaining rows stop at the command line: no input, a mode number outside the table, a bad
    // row for --adjust, an unknown option and an unknown command.
    const Case cases[] = {
        {"convert " + path("broken.png"), "Error occured at reading this file"},
        {"convert " + path("missing.bmp"), "Error occured at reading this file"},
        {"convert", "no INPUT picture"},
        {std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 15", "there is no mode 15"},
        {std::string("convert ") + VEXTOR_SAMPLES "/sample.png --adjust 11=3", "--adjust expects"},
        {std::string("convert ") + VEXTOR_SAMPLES "/sample.png --frobnicate", "unknown option"},
        {"frobnicate", "unknown command"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args;
        EXPECT_NE(run.out.find(c.text), std::string::npos) << c.args << "\n" << run.out;
    }
}

TEST_F(CliTest, ConvertsEveryPictureFormatInTheFirstModes) {
    const char* pictures[] = {"bmp_24bit.bmp", "png_pal8.png", "jpeg_progressive.jpg", "gif_8bit.gif", "ilbm_ham8.iff"};
    for (const char* picture : pictures)
        for (int mode : {0, 1, 5}) {
            // Picture name and mode together give each run a new file, for example
            // gif_8bit.gif5.png, so no run meets an existing one and --yes is not needed.
            const std::string out = path(std::string(picture) + std::to_string(mode) + ".png");
            const CliRun run = runCli(std::string("convert ") + VEXTOR_FIXTURES "/pictures/" + picture +
                                      " --mode " + std::to_string(mode) + " --seed 3 --preview " + out);
            EXPECT_EQ(run.exitCode, 0) << picture << " mode " << mode << "\n" << run.out;
            EXPECT_TRUE(fs::exists(out)) << out;
        }
}

TEST_F(CliTest, SavesScreensInTheRequestedFormat) {
    const std::string base = std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 0 -o ";
    struct Case {
        std::string output, extra, written;
        uintmax_t size;
    };
    // A name without an extension gets one from the format, a .tap or .bmp name chooses the format
    // by itself, and named.bin keeps its extension because --format settles the rest. The sizes
    // are summed from the parts of each file: tape.tap is 19 + 2 for the header block and 6912 + 4
    // for the data block, 6937 bytes in all.
    const Case cases[] = {
        {"plain", "", "plain.scr", 6912},              // raw gets the kind's extension
        {"small", "--bw-size 6144", "small.scr", 6144},
        {"named.bin", "--format raw", "named.bin", 6912},
        {"tape.tap", "", "tape.tap", 19 + 2 + 6912 + 4},  // header block + data block
        {"tape", "--format tzx", "tape.tzx", 10 + (5 + 19) + (5 + 6912 + 2)},
        {"pic.bmp", "", "pic.bmp", 54 + 256 * 192 * 3},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(base + path(c.output) + " " + c.extra);
        EXPECT_EQ(run.exitCode, 0) << c.output << "\n" << run.out;
        ASSERT_TRUE(fs::exists(path(c.written))) << c.written << "\n" << run.out;
        EXPECT_EQ(fs::file_size(path(c.written)), c.size) << c.written;
    }
    // The tape header carries the picture's base name, padded to ten characters.
    const auto tap = *vextor::readWholeFile(path("tape.tap"));
    // The name starts at byte 4, after two length bytes, the flag and the type. It comes from the
    // input sample.png, not from the output tape.tap.
    EXPECT_EQ(std::string(tap.begin() + 4, tap.begin() + 14), "sample    ");
    EXPECT_TRUE(vextor::decodePng(*vextor::readWholeFile(path("pic.bmp"))) ||
                vextor::decodeBmp(*vextor::readWholeFile(path("pic.bmp"))));
}

TEST_F(CliTest, SavesCompressedScreens) {
    const std::string base = std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode 0 -o ";
    const CliRun cde = runCli(base + path("pic.cde") + " --compression-method 3");
    ASSERT_EQ(cde.exitCode, 0) << cde.out;
    EXPECT_NE(cde.out.find("Used flag"), std::string::npos) << cde.out;
    EXPECT_GT(fs::file_size(path("pic.cde")), 53u);
    // A plain screen takes 6912 bytes, so a smaller file shows that the data was really packed.
    EXPECT_LT(fs::file_size(path("pic.cde")), 6912u);
    const CliRun rem = runCli(base + path("loader") + " --format rem-tap --rem-line 10 --address 58624");
    ASSERT_EQ(rem.exitCode, 0) << rem.out;
    EXPECT_TRUE(fs::exists(path("loader.tap")));
    // A CODE block at 50000 that its own unpacking would overwrite is refused.
    const CliRun overlap = runCli(base + path("bad.tap") + " --format cde-tap --address 49152");
    EXPECT_NE(overlap.exitCode, 0);
    // A refusal must also leave no file behind, not even an empty one.
    EXPECT_FALSE(fs::exists(path("bad.tap")));
}

TEST_F(CliTest, RefusesBadSaveNamesAndKeepsExistingScreens) {
    const std::string base = std::string("convert ") + VEXTOR_SAMPLES "/sample.png -o ";
    std::ofstream(path("old.scr")) << "old";
    const CliRun kept = runCli(base + path("old.scr"));
    EXPECT_EQ(kept.exitCode, 3) << kept.out;
    EXPECT_NE(kept.out.find("use --yes"), std::string::npos) << kept.out;
    // Three bytes is the length of "old", so the refused run has neither emptied nor replaced the
    // file.
    EXPECT_EQ(fs::file_size(path("old.scr")), 3u);
    EXPECT_EQ(runCli(base + path("old.scr") + " --yes").exitCode, 0);
    EXPECT_EQ(fs::file_size(path("old.scr")), 6912u);
    // No file in the folder matches this pattern, so the shell passes the star on unchanged and
    // the program itself has to reject the name.
    const CliRun bad = runCli(base + path("a*b.scr"));
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.out.find("File name not valid, not saved."), std::string::npos) << bad.out;
}

TEST_F(CliTest, DoesNotLoadQt) {
    // Shows first that the program is there and starts. For a wrong path ldd would list no
    // libraries, and the search for Qt below would pass for the wrong reason.
    const CliRun run = runCli("modes");
    ASSERT_EQ(run.exitCode, 0);
    // ldd also lists the libraries that other libraries need, so an indirect link to Qt is found
    // as well. One opened only while the program runs would not show up.
    FILE* pipe = popen((std::string("ldd ") + VEXTOR_CLI).c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string libs;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) libs.append(buf.data(), n);
    pclose(pipe);
    EXPECT_EQ(libs.find("Qt"), std::string::npos) << libs;
}

}  // namespace
