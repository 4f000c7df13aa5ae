// vextor-cli info / view, run as a script would: recognition, rendering and re-saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_run.h"
#include "picture/decode.h"

namespace fs = std::filesystem;

namespace {

using vextor::testing_support::CliRun;
using vextor::testing_support::runCli;

std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CliView : public vextor::testing_support::CliFolderTest {
protected:
    void write(const std::string& name, std::vector<uint8_t> bytes) const {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
    }
    // A converted screen of the sample in the mode's raw layout.
    std::string converted(int mode, const std::string& name, const std::string& extra = "") const {
        const CliRun run = runCli(std::string("convert ") + VEXTOR_SAMPLES "/sample.png --mode " + std::to_string(mode) +
                            " --seed 1 " + extra + " -o " + path(name));
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return path(name);
    }
};

TEST_F(CliView, InfoNamesKindAndDescription) {
    write("a.scr", std::vector<uint8_t>(6912));
    write("b.scr", std::vector<uint8_t>(6913));
    write("c.ss2", std::vector<uint8_t>(14377));
    write("d.sl4", std::vector<uint8_t>(49234));
    struct Case {
        std::string file;
        int exitCode;
        std::string text;
    };
    const Case cases[] = {
        {"a.scr", 0, "kind 1: SCR, 32x24 attribute"},
        {"b.scr", 3, "Not a known ZX image"},
        {"c.ss2", 3, "Not a known ZX image"},
        {"d.sl4", 0, "kind 22: Sam mode 4 Laced"},
        {"missing.scr", 3, "missing.scr: No such file or directory"},
        {"", 3, ": is a folder, not a regular file"},  // the folder itself
    };
    for (const Case& c : cases) {
        const CliRun run = runCli("info " + path(c.file));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.out;
        EXPECT_NE(run.out.find(c.text), std::string::npos) << c.file << ": " << run.out;
    }
}

// Converted screens of several kinds come back byte for byte through view -o raw.
TEST_F(CliView, ReSavesRawFilesUnchanged) {
    struct Case {
        int mode;
        const char* name;
        const char* extra;
    };
    const Case cases[] = {
        {7, "colour.scr", ""},  {0, "bw.scr", "--bw-size 6144"}, {50, "multi.mlt", ""},
        {50, "timex.scr", "--encoding timex"}, {155, "grey.chk", "--chunk-options reverse-x,hl"},
        {205, "lace.lce", ""}, {250, "hires.scr", ""}, {156, "blocks.blc", ""}, {303, "sam.ss4", ""},
    };
    for (const Case& c : cases) {
        const std::string in = converted(c.mode, c.name, c.extra);
        std::string decode;
        if (std::string(c.extra).find("chunk") != std::string::npos)
            decode = " --decode-chunks reverse-x,hl --chunk-options reverse-x,hl";
        if (std::string(c.extra).find("timex") != std::string::npos) decode = " --encoding timex";
        const CliRun run = runCli("view " + in + decode + " -o " + path(std::string("again_") + c.name));
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.out;
        EXPECT_EQ(readAll(path(std::string("again_") + c.name)), readAll(in)) << c.name;
    }
}

TEST_F(CliView, RendersPicturesAndTapes) {
    const std::string scr = converted(7, "pic.scr");
    CliRun run = runCli("view " + scr + " -o " + path("pic.png"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto png = vextor::decodePicture(readAll(path("pic.png")), "png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 256);
    run = runCli("view " + scr + " --size -o " + path("big.png"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    png = vextor::decodePicture(readAll(path("big.png")), "png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 512);
    EXPECT_EQ(png->height, 384);

    // A B/W 6144-byte screen goes on tape as a full screen: 6912 data bytes + headers.
    write("bw.scr", std::vector<uint8_t>(6144, 0x55));
    run = runCli("view " + path("bw.scr") + " -o " + path("bw.tap"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(fs::file_size(path("bw.tap")), 2u + 19u + 2u + 6914u);
    run = runCli("view " + path("bw.scr") + " -o " + path("copy"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(readAll(path("copy.scr")), std::vector<uint8_t>(6144, 0x55));

    // An existing file is kept without --yes.
    run = runCli("view " + scr + " -o " + path("pic.png"));
    EXPECT_NE(run.exitCode, 0);
}

TEST_F(CliView, ConvToScrAndCompressionOnlyWhereTheViewerOffersThem) {
    const std::string mlt = converted(50, "m.mlt");
    CliRun run = runCli("view " + mlt + " --format scr -o " + path("m_std.scr"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(fs::exists(path("m_std.scr")));
    run = runCli("view " + mlt + " -o " + path("m.cde"));
    EXPECT_NE(run.exitCode, 0);

    write("mask.atr", std::vector<uint8_t>(768, 0x38));
    run = runCli("view " + path("mask.atr") + " --background vertical -o " + path("mask.scr"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto std = readAll(path("mask.scr"));
    ASSERT_EQ(std.size(), 6912u);
    EXPECT_EQ(std[0], 0x0F);  // pixels 0..3 paper, 4..7 ink
    EXPECT_EQ(std[6144], 0x38);

    const std::string scr = converted(6, "c.scr");
    run = runCli("view " + scr + " -o " + path("c.cde"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_GT(fs::file_size(path("c.cde")), 0u);
}

TEST_F(CliView, BadOptionsAreRefused) {
    write("a.scr", std::vector<uint8_t>(6912));
    for (const char* args : {"--background diagonal", "--decode-chunks sideways", "--attribute-order up",
                             "--frobnicate", ""}) {
        const CliRun run = runCli("view " + path("a.scr") + " " + args + (std::string(args).empty() ? "" : " -o x.png"));
        EXPECT_NE(run.exitCode, 0) << args;
    }
}

}  // namespace
