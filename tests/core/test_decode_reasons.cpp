// Picture loading that names its reasons: the memory budget checked from the header, the
// reasons of refused files, and the warning of a JPEG whose data ends early. The bombs in
// tests/fixtures/bombs are tiny files whose headers promise a vast picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "jpeg_writer.h"
#include "picture/decode.h"

namespace vextor {
namespace {

using Bytes = std::vector<uint8_t>;
const std::string kFixtures = std::string(VEXTOR_FIXTURES) + "/";

Bytes fixture(const std::string& name) {
    auto bytes = readWholeFile(kFixtures + name);
    EXPECT_TRUE(bytes.has_value()) << "missing fixture " << name;
    return bytes.value_or(Bytes{});
}

std::string extensionOf(const std::string& name) { return std::filesystem::path(name).extension().string().substr(1); }

// Each is refused from its header, before anything the size of the picture is allocated: fast
// and small even under the sanitizers, where allocating and filling a gigabyte takes seconds.
TEST(DecodeBudget, BombsAreRefusedFromTheirHeaders) {
    const std::pair<const char*, const char*> cases[] = {
        {"bombs/rle8_16384x16384.bmp", "picture needs 1.0 GB, the limit is 256 MB"},
        {"bombs/rgb16_16384x16384.png", "picture needs 1.0 GB, the limit is 256 MB"},
        {"bombs/jpeg_16384x16384.jpg", "picture needs 1.0 GB, the limit is 256 MB"},
        {"bombs/screen_16000x16000.gif", "picture needs 977 MB, the limit is 256 MB"},
    };
    for (const auto& [file, reason] : cases) {
        const auto start = std::chrono::steady_clock::now();
        const PictureLoad load = loadPictureFile(kFixtures + file, extensionOf(file));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(load.picture.has_value()) << file;
        EXPECT_EQ(load.error, reason) << file;
        EXPECT_LT(took, std::chrono::milliseconds(500)) << file;
    }
}

// A 0x15104 logical screen with a 17x13 frame at x = 12802: the canvas is as wide as the frame.
TEST(DecodeBudget, GifCanvasIsBoundedByItsFrame) {
    const PictureLoad load = loadPictureFile(kFixtures + "bombs/screen_0x15104.gif", "gif");
    ASSERT_TRUE(load.picture.has_value()) << load.error;
    EXPECT_EQ(load.picture->width, 17);
    EXPECT_EQ(load.picture->height, 15104);
    const auto reference = decodePicture(fixture("pictures/gif_8bit.gif"), "gif");
    ASSERT_TRUE(reference.has_value());
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 17; ++x) ASSERT_EQ(load.picture->at(x, y), reference->at(x, y)) << x << "," << y;
    }
}

// Every format counts its picture against the budget given: one byte less than a 17x13
// picture's 884 bytes (plus what the decoder keeps beside it) refuses it, a roomy one does not.
TEST(DecodeBudget, EveryFormatHonoursTheBudgetGiven) {
    for (const char* file : {"bmp_24bit.bmp", "bmp_rle8.bmp", "png_rgb16.png", "jpeg_progressive.jpg",
                             "gif_8bit.gif", "ilbm_p8.iff", "ilbm_dcol555.iff"}) {
        const Bytes bytes = fixture(std::string("pictures/") + file);
        PictureDecodeOptions tight;
        tight.memoryBudget = 17 * 13 * 4 - 1;
        const PictureLoad refused = decodePicture(bytes, extensionOf(file), tight);
        EXPECT_FALSE(refused.picture.has_value()) << file;
        EXPECT_EQ(refused.error.rfind("picture needs 1 MB, the limit is 1 MB", 0), 0u) << file << ": " << refused.error;
        PictureDecodeOptions roomy;
        roomy.memoryBudget = 64 * 1024;
        EXPECT_TRUE(decodePicture(bytes, extensionOf(file), roomy).picture.has_value()) << file;
    }
}

TEST(DecodeReasons, RefusedFilesSayWhy) {
    const Bytes png = fixture("pictures/png_rgb.png");
    const Bytes jpeg = fixture("pictures/jpeg_grey.jpg");
    Bytes badJpeg = jpeg;
    badJpeg[3] ^= 0xFF;  // the first marker segment's length or kind is broken
    const Bytes text{'h', 'e', 'l', 'l', 'o', '\n'};
    const struct {
        Bytes bytes;
        const char* extension;
        const char* reason;
    } cases[] = {
        {text, "jpg", "not a JPEG file"},
        {text, "gif", "not a GIF file"},
        {text, "bmp", "not a BMP, PNG or IFF picture"},
        {text, "png", "not a BMP, PNG or IFF picture"},
        {Bytes(png.begin(), png.begin() + 60), "png", "PNG data ends early"},
        {Bytes(jpeg.begin(), jpeg.begin() + 40), "jpg", "JPEG data ends early"},
        {Bytes(png.begin(), png.end() - 20), "png", "PNG data ends early"},
        {fixture("pictures/bmp_24bit.bmp"), "bmp", ""},
        {Bytes{'B', 'M', 0, 0}, "bmp", "BMP data ends early"},
        {Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'I', 'L', 'B', 'M'}, "iff", "IFF: no bitmap header"},
    };
    for (const auto& c : cases) {
        const PictureLoad load = decodePicture(c.bytes, c.extension, {});
        EXPECT_EQ(load.error, c.reason) << c.extension << ", " << c.bytes.size() << " bytes";
        EXPECT_EQ(load.picture.has_value(), *c.reason == 0);
    }
    const PictureLoad broken = decodePicture(badJpeg, "jpg", {});
    EXPECT_EQ(broken.error.rfind("JPEG: ", 0), 0u) << broken.error;  // libjpeg's own words follow
}

TEST(DecodeReasons, FilesThatCannotBeReadSayWhy) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "vextor_decode_reasons";
    std::filesystem::create_directories(dir);
    std::ofstream((dir / "empty.bmp").string()).close();
    EXPECT_EQ(loadPictureFile((dir / "empty.bmp").string(), "bmp").error, "the file is empty");
    EXPECT_EQ(loadPictureFile(dir.string(), "bmp").error, "is a folder, not a regular file");
    EXPECT_EQ(loadPictureFile((dir / "missing.png").string(), "png").error, "No such file or directory");
    std::filesystem::remove_all(dir);
}

// Issue-free pictures that older code refused: a JPEG without its end marker is whole and says
// nothing; one cut short shows what is there and warns.
TEST(DecodeReasons, JpegWarnsOnlyWhenDataIsMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"jpeg_no_end_marker.jpg", ""},
        {"jpeg_baseline_420.jpg", ""},
        {"jpeg_cut.jpg", "JPEG data ends early: the missing part is filled in"},
        {"jpeg_progressive_cut.jpg", "JPEG data ends early: the missing part is filled in"},
    };
    for (const auto& [file, warning] : cases) {
        const PictureLoad load = loadPictureFile(kFixtures + "pictures/" + file, "jpg");
        ASSERT_TRUE(load.picture.has_value()) << file << ": " << load.error;
        EXPECT_EQ(load.warning, warning) << file;
    }
}

// Every scan of a progressive file is a pass over the whole picture, so a file split into
// hundreds of scans costs hundreds of decodes: past 100 scans it is refused, below it read.
TEST(DecodeReasons, ProgressiveJpegsOfTooManyScansAreRefused) {
    // DC, then `single` coefficients of each component in scans of their own, then the rest.
    auto script = [](int single) {
        std::vector<jpeg_scan_info> scans;
        for (int c = 0; c < 3; ++c) scans.push_back({1, {c}, 0, 0, 0, 0});
        for (int c = 0; c < 3; ++c) {
            for (int k = 1; k <= single; ++k) scans.push_back({1, {c}, k, k, 0, 0});
            scans.push_back({1, {c}, single + 1, 63, 0, 0});
        }
        return scans;
    };
    const struct {
        int single;
        size_t scans;
        const char* error;
    } cases[] = {{31, 99, ""}, {32, 102, "JPEG: more than 100 scans, which are not read"}};
    for (const auto& c : cases) {
        JpegLayout layout{.width = 64, .height = 48, .scans = script(c.single)};
        ASSERT_EQ(layout.scans.size(), c.scans);
        const Bytes jpeg = writeJpeg(layout, [](int y, JSAMPLE* row) {
            for (int x = 0; x < 64 * 3; ++x) row[x] = JSAMPLE(x * 3 + y * 5);
        });
        const PictureLoad load = decodeJpeg(jpeg, {});
        EXPECT_EQ(load.error, c.error) << c.scans << " scans";
        EXPECT_EQ(load.picture.has_value(), std::string(c.error).empty());
    }
}

}  // namespace
}  // namespace vextor
