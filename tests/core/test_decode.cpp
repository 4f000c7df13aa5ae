// PC picture decoders. Fixtures in tests/fixtures/pictures were written by netpbm and ImageMagick
// from one reference picture (see tests/fixtures/README.md); each decoded picture is compared
// pixel for pixel with the reference or with an outside tool's decode of the same file. Variants
// no tool writes are built here by small generators, some through giflib's and libjpeg's own
// encoders.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "jpeg_writer.h"
#include "picture/decode.h"

namespace vextor {
namespace {

using Bytes = std::vector<uint8_t>;
using Decoder = std::optional<RgbImage> (*)(std::span<const uint8_t>);

// The trailing slash lets load and readPnm append bare file names.
const std::string kPictures = std::string(VEXTOR_FIXTURES) + "/pictures/";

// gtest's ASSERT macros need a function returning void, so a missing file is recorded as a failure
// here and the caller goes on with an empty buffer.
Bytes load(const std::string& name) {
    auto bytes = readWholeFile(kPictures + name);
    EXPECT_TRUE(bytes.has_value()) << "missing fixture " << name;
    return bytes.value_or(Bytes{});
}

// Binary PGM (P5) and PPM (P6) with maxval 255, as netpbm and ImageMagick write them.
RgbImage readPnm(const std::string& name) {
    const Bytes b = load(name);
    // Starts behind the two magic bytes, which are checked below before number is called for the
    // first time.
    size_t pos = 2;
    // Skips white space and # comments, then reads decimal digits. It leaves pos on the first byte
    // after the number and gives 0 when no digit is found or the data ends.
    auto number = [&] {
        while (pos < b.size() && (std::isspace(b[pos]) || b[pos] == '#')) {
            if (b[pos] == '#') {
                while (pos < b.size() && b[pos] != '\n') ++pos;
            } else {
                ++pos;
            }
        }
        int v = 0;
        while (pos < b.size() && std::isdigit(b[pos])) v = v * 10 + (b[pos++] - '0');
        return v;
    };
    if (b.size() < 2 || b[0] != 'P' || (b[1] != '5' && b[1] != '6')) {
        ADD_FAILURE() << name << " is no binary PGM/PPM";
        return {};
    }
    const bool grey = b[1] == '5';
    // Declarators are initialised from left to right, so the three calls take width, height and
    // maxval in file order.
    const int w = number(), h = number(), maxval = number();
    // Exactly one white-space byte parts maxval from the pixels. Another skipping loop would
    // swallow leading pixel bytes that happen to look like white space, such as 0x20.
    ++pos;
    const size_t channels = grey ? 1 : 3;
    if (maxval != 255 || b.size() - pos < size_t(w) * size_t(h) * channels) {
        ADD_FAILURE() << name << " has maxval " << maxval << " or is short";
        return {};
    }
    RgbImage img(w, h);
    // A grey byte is repeated in all three channels, so PGM and PPM references compare with
    // decoded pictures in the same way.
    for (size_t i = 0; i < img.pixels.size(); ++i, pos += channels) {
        img.pixels[i] = grey ? packRgb(b[pos], b[pos], b[pos]) : packRgb(b[pos], b[pos + 1], b[pos + 2]);
    }
    return img;
}

}  // namespace

// Pictures print as their size and pixels when a comparison fails.
static void PrintTo(const RgbImage& img, std::ostream* os) {
    *os << img.width << "x" << img.height << " {" << std::hex;
    // Prints at most 64 pixels, enough to show the small generated pictures whole without flooding
    // the log with a bigger one. The stream is set back to decimal afterwards, as the hex setting
    // would otherwise stick.
    for (size_t i = 0; i < img.pixels.size() && i < 64; ++i) *os << (i ? " " : "") << img.pixels[i];
    *os << (img.pixels.size() > 64 ? " ...}" : "}") << std::dec;
}

namespace {

// Largest difference of any channel of any pixel; sizes must match.
int maxDifference(const RgbImage& a, const RgbImage& b) {
    // 1000 is above the largest possible channel difference of 255 and so above any tolerance:
    // pictures of unequal size cannot pass as similar.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 1000;
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        worst = std::max({worst, std::abs(redOf(a.pixels[i]) - redOf(b.pixels[i])),
                          std::abs(greenOf(a.pixels[i]) - greenOf(b.pixels[i])),
                          std::abs(blueOf(a.pixels[i]) - blueOf(b.pixels[i]))});
    }
    return worst;
}

// Takes the pixels row by row, top row first. std::copy does not check the target, so the list
// must not hold more than w * h values.
RgbImage pictureOf(int w, int h, std::initializer_list<uint32_t> pixels) {
    RgbImage img(w, h);
    std::copy(pixels.begin(), pixels.end(), img.pixels.begin());
    return img;
}

// Overwrites two bytes in place, low byte first, and keeps only the low 16 bits of v. The buffer
// must already reach at + 1; the append functions below grow it first.
void putLe16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8);
}
// Low half first, so 0x12345678 is stored as 78 56 34 12.
void putLe32(Bytes& b, size_t at, uint32_t v) {
    putLe16(b, at, v & 0xFFFF), putLe16(b, at + 2, v >> 16);
}
// Big-endian twin of putLe16, for the PNG, JPEG and IFF fields patched below.
void putBe16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 8), b[at + 1] = uint8_t(v);
}
// High half first, so 0x12345678 is stored as 12 34 56 78.
void putBe32(Bytes& b, size_t at, uint32_t v) {
    putBe16(b, at, v >> 16), putBe16(b, at + 2, v & 0xFFFF);
}
// Each byte is widened to uint32_t before its shift. Left as a promoted int, a byte of 0x80 or
// more shifted by 24 would run into the sign bit.
uint32_t le32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// The comma operator finishes the resize before putLe16 is called, so size() - 2 already refers to
// the two new bytes.
void appendLe16(Bytes& b, uint32_t v) {
    b.resize(b.size() + 2), putLe16(b, b.size() - 2, v);
}
void appendLe32(Bytes& b, uint32_t v) {
    b.resize(b.size() + 4), putLe32(b, b.size() - 4, v);
}

// ---------------------------------------------------------------------------------------------
// Every fixture against its expected picture.

struct FixtureCase {
    const char* file;
    // Called directly, while the truncation test also goes through decodePicture with the
    // extension taken from file.
    Decoder decode;
    // A PGM or PPM in the same folder, read by readPnm; several rows may share one.
    const char* expected;
    int tolerance;  // largest channel difference allowed
};

// These rows drive the comparison, the truncation test and the flipped-byte test, so a new row has
// to satisfy all three. Its file extension must also lead decodePicture to the decoder named here.
constexpr FixtureCase kFixtures[] = {
    {"bmp_1bit.bmp", decodeBmp, "ref_q2.ppm", 0},
    {"bmp_4bit.bmp", decodeBmp, "ref_q16.ppm", 0},
    {"bmp_8bit.bmp", decodeBmp, "reference.ppm", 0},
    {"bmp_24bit.bmp", decodeBmp, "reference.ppm", 0},
    {"bmp_32bit.bmp", decodeBmp, "reference.ppm", 0},
    {"bmp_os2_4bit.bmp", decodeBmp, "ref_q16.ppm", 0},
    {"bmp_os2_24bit.bmp", decodeBmp, "reference.ppm", 0},
    {"bmp_v5_24bit.bmp", decodeBmp, "reference.ppm", 0},
    {"bmp_v5_32bit_bitfields.bmp", decodeBmp, "reference.ppm", 0},
    {"bmp_rle8.bmp", decodeBmp, "reference.ppm", 0},
    {"bmp_rle8_runs.bmp", decodeBmp, "ref_q16.ppm", 0},
    // netpbm truncates 5- and 6-bit channels where we round; 4-bit channels agree exactly.
    {"bmp_16bit_565.bmp", decodeBmp, "bmp_16bit_565.expected.ppm", 1},
    {"bmp_16bit_555.bmp", decodeBmp, "bmp_16bit_555.expected.ppm", 1},
    {"bmp_16bit_4444.bmp", decodeBmp, "bmp_16bit_4444.expected.ppm", 0},

    {"png_pal1.png", decodePng, "ref_q2.ppm", 0},
    {"png_pal2.png", decodePng, "ref_q4.ppm", 0},
    {"png_pal4.png", decodePng, "ref_q16.ppm", 0},
    {"png_pal8.png", decodePng, "reference.ppm", 0},
    {"png_grey2.png", decodePng, "ref_grey4.pgm", 0},
    {"png_grey8.png", decodePng, "ref_grey.pgm", 0},
    {"png_rgb.png", decodePng, "reference.ppm", 0},
    {"png_rgb16.png", decodePng, "png_rgb16.expected.ppm", 0},
    {"png_interlaced.png", decodePng, "reference.ppm", 0},
    // Transparent pictures: ImageMagick's composite onto black, which rounds in 16 bits.
    {"png_pal8_trns.png", decodePng, "png_pal8_trns.expected.ppm", 1},
    {"png_rgba.png", decodePng, "png_rgba.expected.ppm", 1},
    {"png_greyalpha.png", decodePng, "png_greyalpha.expected.ppm", 1},
    {"png_rgb_trns.png", decodePng, "png_rgb_trns.expected.ppm", 0},
    {"png_rgba16_interlaced.png", decodePng, "png_rgba16_interlaced.expected.ppm", 1},

    {"jpeg_baseline_420.jpg", decodeJpeg, "jpeg_baseline_420.expected.ppm", 0},
    {"jpeg_progressive.jpg", decodeJpeg, "jpeg_progressive.expected.ppm", 0},
    {"jpeg_grey.jpg", decodeJpeg, "jpeg_grey.expected.pgm", 0},
    {"jpeg_ycck.jpg", decodeJpeg, "jpeg_ycck.expected.ppm", 1},
    {"jpeg_no_end_marker.jpg", decodeJpeg, "jpeg_baseline_420.expected.ppm", 0},
    {"jpeg_cut.jpg", decodeJpeg, "jpeg_cut.expected.ppm", 0},
    {"jpeg_progressive_cut.jpg", decodeJpeg, "jpeg_progressive_cut.expected.ppm", 0},

    {"gif_2bit.gif", decodeGif, "ref_q4.ppm", 0},
    {"gif_8bit.gif", decodeGif, "reference.ppm", 0},
    {"gif_interlaced.gif", decodeGif, "reference.ppm", 0},

    {"ilbm_p1.iff", decodeIlbm, "ref_q2.ppm", 0},
    {"ilbm_p2.iff", decodeIlbm, "ref_q4.ppm", 0},
    {"ilbm_p3.iff", decodeIlbm, "ref_q8.ppm", 0},
    {"ilbm_p4.iff", decodeIlbm, "ref_q16.ppm", 0},
    {"ilbm_p5.iff", decodeIlbm, "ref_q32.ppm", 0},
    {"ilbm_p6.iff", decodeIlbm, "ref_q64.ppm", 0},
    {"ilbm_p7.iff", decodeIlbm, "ref_q128.ppm", 0},
    {"ilbm_p8.iff", decodeIlbm, "reference.ppm", 0},
    {"ilbm_p1_raw.iff", decodeIlbm, "ref_q2.ppm", 0},
    {"ilbm_p2_raw.iff", decodeIlbm, "ref_q4.ppm", 0},
    {"ilbm_p3_raw.iff", decodeIlbm, "ref_q8.ppm", 0},
    {"ilbm_p4_raw.iff", decodeIlbm, "ref_q16.ppm", 0},
    {"ilbm_p5_raw.iff", decodeIlbm, "ref_q32.ppm", 0},
    {"ilbm_p6_raw.iff", decodeIlbm, "ref_q64.ppm", 0},
    {"ilbm_p7_raw.iff", decodeIlbm, "ref_q128.ppm", 0},
    {"ilbm_p8_raw.iff", decodeIlbm, "reference.ppm", 0},
    {"ilbm_ham6.iff", decodeIlbm, "ilbm_ham6.expected.ppm", 0},
    {"ilbm_ham8.iff", decodeIlbm, "ilbm_ham8.expected.ppm", 0},
    {"ilbm_24.iff", decodeIlbm, "reference.ppm", 0},
    {"ilbm_24_raw.iff", decodeIlbm, "reference.ppm", 0},
    {"ilbm_dcol555.iff", decodeIlbm, "ilbm_dcol555.expected.ppm", 0},
    {"ilbm_dcol463_raw.iff", decodeIlbm, "ilbm_dcol463_raw.expected.ppm", 2},
};

// Found by gtest through argument-dependent lookup, because it sits in the same namespace as
// FixtureCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

// gtest allows only letters, digits and underscores in a test name, so bmp_1bit.bmp becomes
// bmp_1bit_bmp. Names must stay unique, so two files may not differ in punctuation alone.
std::string caseName(const testing::TestParamInfo<FixtureCase>& info) {
    std::string name = info.param.file;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

// Holds no state of its own; it only hands each test its row through GetParam.
class DecodeFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(DecodeFixture, MatchesExpectedPicture) {
    const FixtureCase& c = GetParam();
    const Bytes bytes = load(c.file);
    const auto decoded = c.decode(bytes);
    // ASSERT leaves the test here, which keeps the lines below from dereferencing an empty
    // optional.
    ASSERT_TRUE(decoded.has_value());
    const RgbImage expected = readPnm(c.expected);
    // Checking the sizes first names the wrong side in the failure message, where maxDifference
    // would just answer 1000.
    ASSERT_EQ(decoded->width, expected.width);
    ASSERT_EQ(decoded->height, expected.height);
    EXPECT_LE(maxDifference(*decoded, expected), c.tolerance);
}

// A file cut anywhere before its last data byte is refused with a reason, by its own decoder
// and by the dispatcher; so are the first bytes alone. A JPEG cut after its headers is the
// exception: it shows what is there, whole-sized, and warns that its data ended early.
TEST_P(DecodeFixture, TruncatedFileIsRefusedWithAReason) {
    const FixtureCase& c = GetParam();
    const Bytes bytes = load(c.file);
    // extension() keeps the dot, so substr(1) turns ".bmp" into "bmp".
    const std::string ext = std::filesystem::path(c.file).extension().string().substr(1);
    // Decoded uncut to learn the size that a shortened JPEG must still have.
    const auto full = c.decode(bytes);
    ASSERT_TRUE(full.has_value());
    const size_t n = bytes.size();
    // The fixed lengths stop inside signatures and headers, the fractions of n inside the data,
    // and n - 8 shortly before the end. n is unsigned, so a fixture needs at least 20 bytes for
    // each length to stay within the buffer.
    for (size_t length : {size_t(0), size_t(1), size_t(2), size_t(7), size_t(13), size_t(20), n / 3, n / 2,
                          n * 2 / 3, n - 8}) {
        // A span over the original buffer with a smaller length; no bytes are copied.
        const std::span<const uint8_t> cut(bytes.data(), length);
        const PictureLoad load = decodePicture(cut, ext, {});
        // Only a jpg may give a picture here, and then it must come with the warning and the full
        // size. Any other cut has to come back with a non-empty error.
        if (load.picture) {
            EXPECT_EQ(ext, "jpg") << "cut at " << length << " of " << n;
            EXPECT_EQ(load.warning, "JPEG data ends early: the missing part is filled in") << "cut at " << length;
            EXPECT_EQ(load.picture->width, full->width);
            EXPECT_EQ(load.picture->height, full->height);
        } else {
            EXPECT_NE(load.error, "") << "cut at " << length << " of " << n;
        }
        // The decoder alone and the dispatcher must agree on whether this cut can be shown.
        EXPECT_EQ(c.decode(cut).has_value(), load.picture.has_value()) << "cut at " << length << " of " << n;
    }
}

// Runs both TEST_P bodies once per row of kFixtures, with caseName supplying the suffix.
INSTANTIATE_TEST_SUITE_P(Pictures, DecodeFixture, testing::ValuesIn(kFixtures), caseName);

// ---------------------------------------------------------------------------------------------
// Dispatch by extension and file reading.

TEST(DecodePicture, ChoosesTheDecoderByExtensionThenBySignature) {
    // Pairs the same files with right and wrong extensions, including upper case and a leading
    // dot, to pin down when the extension decides and when the bytes do.
    struct Case {
        const char* file;
        const char* extension;
        Decoder expectedDecoder;  // nullptr: refused
    };
    const Case cases[] = {
        {"gif_8bit.gif", "gif", decodeGif},
        {"gif_8bit.gif", "GIF", decodeGif},
        {"jpeg_grey.jpg", "jpg", decodeJpeg},
        {"jpeg_grey.jpg", ".jpeg", decodeJpeg},
        {"bmp_24bit.bmp", "bmp", decodeBmp},
        {"png_rgb.png", "png", decodePng},
        {"ilbm_p4.iff", "iff", decodeIlbm},
        {"ilbm_p4.iff", "lbm", decodeIlbm},
        // Other extensions look at the bytes: "BM" first, then PNG, then ILBM.
        {"bmp_24bit.bmp", "png", decodeBmp},
        {"png_rgb.png", "bmp", decodePng},
        {"ilbm_p4.iff", "png", decodeIlbm},
        // gif and jpg trust the extension; the others never try GIF or JPEG.
        {"png_rgb.png", "gif", nullptr},
        {"png_rgb.png", "jpg", nullptr},
        {"gif_8bit.gif", "png", nullptr},
        {"jpeg_grey.jpg", "bmp", nullptr},
    };
    for (const Case& c : cases) {
        const Bytes bytes = load(c.file);
        const auto decoded = decodePicture(bytes, c.extension);
        if (c.expectedDecoder == nullptr) {
            EXPECT_FALSE(decoded.has_value()) << c.file << " as " << c.extension;
        } else {
            ASSERT_TRUE(decoded.has_value()) << c.file << " as " << c.extension;
            // Comparing with the expected decoder's own result shows which decoder ran, without
            // needing a reference picture or a tolerance for lossy formats.
            EXPECT_EQ(*decoded, *c.expectedDecoder(bytes)) << c.file << " as " << c.extension;
        }
    }
}

TEST(ReadWholeFile, ReadsEveryByteAndRefusesWhatCannotBeRead) {
    const auto bytes = readWholeFile(kPictures + "bmp_8bit.bmp");
    ASSERT_TRUE(bytes.has_value());
    // Compared with the size the file system reports, so a read that stops early would show.
    EXPECT_EQ(bytes->size(), std::filesystem::file_size(kPictures + "bmp_8bit.bmp"));
    EXPECT_EQ((*bytes)[0], 'B');
    // Failure must arrive as an empty optional. A folder is tried as well, since on some systems
    // opening one succeeds and only reading from it fails.
    EXPECT_FALSE(readWholeFile(kPictures + "no such file.bmp").has_value());
    EXPECT_FALSE(readWholeFile(kPictures).has_value());  // a folder
}

// ---------------------------------------------------------------------------------------------
// BMP variants no tool here writes.

constexpr uint32_t kRed = packRgb(255, 0, 0), kGreen = packRgb(0, 255, 0), kBlue = packRgb(0, 0, 255),
                   kWhite = packRgb(255, 255, 255), kBlack = 0;

// A bitmap with a 40-byte header; palette entries as 0x00BBGGRR words, data as given.
Bytes makeBmp(int width, int height, int bits, uint32_t compression, const std::vector<uint32_t>& palette,
              const Bytes& data, uint32_t colorsUsed = 0, const std::vector<uint32_t>& masks = {}) {
    // The file header takes 14 bytes: the signature, the file size at 2, four unused bytes at 6
    // and the pixel offset at 10. Both zero placeholders are filled in once the lengths are known.
    Bytes b{'B', 'M'};
    appendLe32(b, 0);  // file size, set below
    appendLe32(b, 0);
    appendLe32(b, 0);  // pixel offset, set below
    // The info header starts at 14, so width lands at 18, height at 22, bits per pixel at 28 and
    // compression at 30. The tests patch these fields by offset, so the order of the appends must
    // not change.
    appendLe32(b, 40);
    appendLe32(b, uint32_t(width));
    appendLe32(b, uint32_t(height));
    // The plane count, which the format fixes at 1.
    appendLe16(b, 1);
    appendLe16(b, uint32_t(bits));
    appendLe32(b, compression);
    appendLe32(b, uint32_t(data.size()));
    appendLe32(b, 2835);
    appendLe32(b, 2835);
    appendLe32(b, colorsUsed);
    appendLe32(b, 0);
    // Masks follow the 40-byte header directly and come before any palette, which is where a
    // reader looks for them with compression 3.
    for (uint32_t m : masks) appendLe32(b, m);
    for (uint32_t c : palette) appendLe32(b, uint32_t(blueOf(c)) | uint32_t(greenOf(c)) << 8 | uint32_t(redOf(c)) << 16);
    // Set only now, when masks and palette are in place: two palette entries give 54 + 8 = 62.
    // putLe32 overwrites, so the buffer keeps its length.
    putLe32(b, 10, uint32_t(b.size()));
    b.insert(b.end(), data.begin(), data.end());
    putLe32(b, 2, uint32_t(b.size()));
    return b;
}

TEST(BmpDecode, TopDownRowsAreNotFlipped) {
    // bmp_24bit.bmp with its rows in the other order and a negative height.
    Bytes b = load("bmp_24bit.bmp");
    // Rows are padded to four bytes: 17 pixels of 3 bytes are 51, rounded up to 52.
    const size_t start = le32(b, 10), stride = (17 * 3 + 3) & ~3u;
    // Everything before the pixels is kept as it is, so only the row order and the height differ
    // from the fixture.
    Bytes flipped(b.begin(), b.begin() + long(start));
    // The fixture stores its bottom row first, so stored row 12 is the top of the picture. Copying
    // from 12 down to 0 writes the top row first.
    for (int row = 12; row >= 0; --row) {
        flipped.insert(flipped.end(), b.begin() + long(start + row * stride),
                       b.begin() + long(start + (row + 1) * stride));
    }
    // The height field is signed, and a negative value marks rows stored from the top. A decoder
    // that looked only at its size would return the picture upside down.
    putLe32(flipped, 22, uint32_t(-13));
    const auto decoded = decodeBmp(flipped);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, readPnm("reference.ppm"));
}

// The same picture behind every info header size: OS/2 2.x short (16) and long (64), V4 (108), V5.
TEST(BmpDecode, ReadsEveryInfoHeaderSize) {
    const Bytes original = load("bmp_24bit.bmp");  // 40-byte header, BI_RGB
    // Resizing to 16 bytes keeps size, width, height, planes and bits per pixel and drops the
    // rest, compression included. The larger sizes gain zero bytes, which leave the new fields
    // unset.
    for (uint32_t size : {16u, 64u, 108u, 124u}) {
        Bytes b(original.begin(), original.begin() + 14);
        Bytes header(original.begin() + 14, original.begin() + 54);
        header.resize(size, 0);
        // The first header field states the header's own length and must follow the resize.
        putLe32(header, 0, size);
        b.insert(b.end(), header.begin(), header.end());
        // The pixels now start at 14 + size, that is at 30 for the shortest header and at 138 for
        // the longest, so the old offset of the fixture no longer fits.
        putLe32(b, 10, uint32_t(b.size()));
        b.insert(b.end(), original.begin() + long(le32(original, 10)), original.end());
        const auto decoded = decodeBmp(b);
        ASSERT_TRUE(decoded.has_value()) << "header size " << size;
        EXPECT_EQ(*decoded, readPnm("reference.ppm")) << "header size " << size;
    }
}

// colorsUsed is 2, so the map ends after two entries although 8-bit pixels can name 256. Indices 2
// and 255 then have no entry, and the picture must still be accepted.
TEST(BmpDecode, IndicesPastAShortPaletteAreBlack) {
    // 8-bit, two palette entries, pixels 0, 1, 2, 255 (a 4-byte row needs no padding).
    const Bytes b = makeBmp(4, 1, 8, 0, {kRed, kGreen}, {0, 1, 2, 255}, 2);
    EXPECT_EQ(decodeBmp(b), pictureOf(4, 1, {kRed, kGreen, kBlack, kBlack}));
}

TEST(BmpDecode, BitFieldChannelsOfAnyWidthScaleToFullRange) {
    // 32-bit pixels with a 10-bit red, a 1-bit green and an 18-bit blue mask.
    const std::vector<uint32_t> masks{0x3FF00000, 0x00080000, 0x0003FFFF << 1};
    // Puts red in bits 20..29, green in bit 19 and blue in bits 1..18, matching the masks. The
    // loop below adds bits 31, 30 and 0, which belong to no channel, so a decoder that shifts
    // without masking first would get other colours.
    auto pixel = [](uint32_t r, uint32_t g, uint32_t b) { return r << 20 | g << 19 | b << 1; };
    Bytes data;
    for (uint32_t p : {pixel(0, 0, 0), pixel(1023, 1, 0x3FFFF), pixel(512, 0, 0x20000), pixel(1, 1, 1)}) {
        appendLe32(data, p | 0xC0000001);  // bits outside the masks are ignored
    }
    const Bytes b = makeBmp(4, 1, 32, 3, {}, data, 0, masks);
    // 512/1023 of 255 is 127.6; 0x20000/0x3FFFF of 255 is 127.5005; 1/1023 of 255 is 0.25.
    EXPECT_EQ(decodeBmp(b), pictureOf(4, 1, {kBlack, kWhite, packRgb(128, 0, 128), packRgb(0, 255, 0)}));
}

TEST(BmpDecode, SixteenBitWithoutMasksIs555) {
    Bytes data;
    // The first three values fill one five-bit channel each. 0x4210 holds 16 in every channel, and
    // 16 / 31 of 255 is 131.6, rounded to 132; the added top bit belongs to no channel. Four
    // 2-byte pixels make 8 bytes, so the row needs no padding.
    for (uint32_t p : {0x7C00u, 0x03E0u, 0x001Fu, 0x8000u | 0x4210u}) appendLe16(data, p);
    const Bytes b = makeBmp(4, 1, 16, 0, {}, data);
    EXPECT_EQ(decodeBmp(b), pictureOf(4, 1, {kRed, kGreen, kBlue, packRgb(132, 132, 132)}));
}

// RLE4 of the 16-colour reference, written here because no tool at hand writes it: each row
// starts with an absolute run of five pixels (odd, so its last byte is half used, and three
// bytes, so the run is padded to a word), then one encoded run per stretch of equal pixels.
TEST(BmpDecode, Rle4MatchesTheUncompressedPicture) {
    const Bytes plain = load("bmp_4bit.bmp");
    const size_t start = le32(plain, 10), stride = 12;  // 17 pixels of 4 bits, padded
    std::vector<uint32_t> palette;
    for (size_t i = 0; i < 16; ++i) {
        // The palette follows the 14-byte file header and the 40-byte info header. Entries are
        // four bytes in the order blue, green, red and one unused, which is why red is read from
        // at + 2.
        const size_t at = 54 + 4 * i;
        palette.push_back(packRgb(plain[at + 2], plain[at + 1], plain[at]));
    }
    Bytes stream;
    for (int row = 0; row < 13; ++row) {  // bottom-up, as stored
        // Two pixels share a byte, the left one in the high half: pixel 4 is the upper half of
        // byte 2 and pixel 5 the lower half.
        auto index = [&](int x) { return (plain[start + size_t(row) * stride + size_t(x) / 2] >> (x & 1 ? 0 : 4)) & 15; };
        // A zero and a count of 3 or more open an absolute run. The five indices fill two and a
        // half bytes, and the closing 0 brings the three data bytes to an even four.
        stream.insert(stream.end(), {0, 5, uint8_t(index(0) << 4 | index(1)), uint8_t(index(2) << 4 | index(3)),
                                     uint8_t(index(4) << 4), 0});
        // Twelve pixels remain after the absolute run, so a run length always fits its count byte.
        for (int x = 5; x < 17;) {
            int run = 1;
            while (x + run < 17 && index(x + run) == index(x)) ++run;
            // An RLE4 run alternates between the two halves of its second byte, so both get the
            // same index for a solid stretch: three pixels of index 7 become 03 77.
            stream.insert(stream.end(), {uint8_t(run), uint8_t(index(x) << 4 | index(x))});
            x += run;
        }
        // Zero, zero ends the row; the zero, one after the loop ends the bitmap.
        stream.insert(stream.end(), {0, 0});
    }
    stream.insert(stream.end(), {0, 1});
    // Compression 2 is RLE4, and the palette is taken over unchanged, so the result must equal the
    // picture that the uncompressed fixture is tested against.
    const Bytes b = makeBmp(17, 13, 4, 2, palette, stream);
    const auto decoded = decodeBmp(b);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, readPnm("ref_q16.ppm"));
}

TEST(BmpDecode, RunLengthEscapesAndClipping) {
    const std::vector<uint32_t> palette{kBlack, kRed, kGreen, kBlue};
    struct Case {
        const char* what;
        int bits;
        Bytes stream;
        // An empty optional means that the stream has to be refused.
        std::optional<RgbImage> expected;  // 4x3, rows listed top first
    };
    auto pic = [](std::initializer_list<uint32_t> p) { return pictureOf(4, 3, p); };
    // Streams start with the bottom row while pic lists the top row first, so the first run of a
    // stream ends up in the last four values. In the first case 3, 0x12 alternates indices 1, 2, 1
    // and gives red, green, red. The last case moves 200 rows up in a picture of three, which ends
    // decoding without an error and leaves the untouched rows black.
    const Case cases[] = {
        {"RLE4 alternating run, delta, early end of bitmap", 4,
         {3, 0x12,          // bottom row: 1 2 1
          0, 2, 0, 1,       // delta: up one row, same column
          1, 0x30,          // middle row, x 3: 3
          0, 1},            // end of bitmap: the top row stays black
         pic({0, 0, 0, 0, 0, 0, 0, kBlue, kRed, kGreen, kRed, 0})},
        {"RLE8 runs past the row end are clipped", 8,
         {9, 1, 0, 0,       // bottom row: nine reds, four kept
          0, 5, 2, 3, 2, 3, 2, 0,  // absolute run of five, padded: 2 3 2 3 (2 clipped)
          0, 0, 2, 3, 0, 1},
         pic({kBlue, kBlue, 0, 0, kGreen, kBlue, kGreen, kBlue, kRed, kRed, kRed, kRed})},
        {"RLE8 rows complete without an end marker", 8,
         {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0},
         pic({kBlue, kBlue, kBlue, kBlue, kGreen, kGreen, kGreen, kGreen, kRed, kRed, kRed, kRed})},
        {"RLE8 stream ending early", 8, {4, 1, 0, 0, 4, 2}, std::nullopt},
        {"RLE8 absolute run cut short", 8, {0, 4, 1, 2}, std::nullopt},
        {"RLE8 delta cut short", 8, {0, 2, 1}, std::nullopt},
        {"RLE8 delta below the picture ends it", 8, {4, 1, 0, 2, 0, 200}, pic({0, 0, 0, 0, 0, 0, 0, 0, kRed, kRed, kRed, kRed})},
    };
    for (const Case& c : cases) {
        // Compression 1 is RLE8 and 2 is RLE4, and each is valid only with its own bit depth.
        const Bytes b = makeBmp(4, 3, c.bits, c.bits == 8 ? 1 : 2, palette, c.stream);
        // Comparing optionals covers both outcomes: an empty result equals only an empty
        // expectation.
        EXPECT_EQ(decodeBmp(b), c.expected) << c.what;
    }
}

TEST(BmpDecode, LyingHeadersAreRefused) {
    // Two 3-byte pixels make 6 bytes, padded to 8, so two rows need exactly the 16 bytes given and
    // the file is 70 bytes long. It must decode as it stands, or the refusals below would prove
    // nothing.
    const Bytes good = makeBmp(2, 2, 24, 0, {}, Bytes(16, 0x80));
    ASSERT_TRUE(decodeBmp(good).has_value());
    struct Case {
        const char* what;
        // Changes a copy of the good file in place, so each refusal comes from that change alone.
        std::function<void(Bytes&)> lie;
    };
    // Offsets are those laid out by makeBmp. The most negative height has no positive counterpart
    // in 32 bits, so it cannot simply be negated. The last case switches to 8 bits with colorsUsed
    // 0, which stands for 256 entries: 54 + 1024 bytes of header and palette in a 70-byte file.
    const Case cases[] = {
        {"zero width", [](Bytes& b) { putLe32(b, 18, 0); }},
        {"zero height", [](Bytes& b) { putLe32(b, 22, 0); }},
        {"negative width", [](Bytes& b) { putLe32(b, 18, uint32_t(-2)); }},
        {"width past the limit", [](Bytes& b) { putLe32(b, 18, kMaxPictureSide + 1); }},
        {"height past the limit", [](Bytes& b) { putLe32(b, 22, kMaxPictureSide + 1); }},
        {"most negative height", [](Bytes& b) { putLe32(b, 22, 0x80000000u); }},
        {"huge picture, no data", [](Bytes& b) { putLe32(b, 18, 16000), putLe32(b, 22, 16000); }},
        {"bits per pixel 7", [](Bytes& b) { putLe16(b, 28, 7); }},
        {"bits per pixel 0", [](Bytes& b) { putLe16(b, 28, 0); }},
        {"embedded JPEG", [](Bytes& b) { putLe32(b, 30, 4); }},
        {"RLE8 at 24 bits", [](Bytes& b) { putLe32(b, 30, 1); }},
        {"bit fields at 24 bits", [](Bytes& b) { putLe32(b, 30, 3); }},
        {"header larger than the file", [](Bytes& b) { putLe32(b, 14, 4000); }},
        {"unknown header size", [](Bytes& b) { putLe32(b, 14, 13); }},
        {"pixel offset past the end", [](Bytes& b) { putLe32(b, 10, 5000); }},
        {"palette promised past the end", [](Bytes& b) { putLe16(b, 28, 8); }},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.lie(b);
        EXPECT_FALSE(decodeBmp(b).has_value()) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// PNG

// A PNG whose IHDR claims another size, with the chunk's CRC made right again.
Bytes withPngSize(Bytes b, uint32_t width, uint32_t height) {
    // Eight signature bytes, the chunk length and the chunk type come first, so the IHDR data
    // starts at 16 with the width and goes on with the height at 20.
    putBe32(b, 16, width);
    putBe32(b, 20, height);
    // The CRC covers the type and the 13 data bytes, 17 bytes from offset 12, and is stored behind
    // them at 29. It has to be computed after both sizes are written; with a stale CRC the file
    // would be refused before its size mattered.
    putBe32(b, 29, uint32_t(crc32(0, b.data() + 12, 17)));
    return b;
}

TEST(PngDecode, LyingHeadersAreRefused) {
    const Bytes good = load("png_pal1.png");
    ASSERT_TRUE(decodePng(withPngSize(good, 17, 13)).has_value());  // the CRC repair itself is sound
    EXPECT_FALSE(decodePng(withPngSize(good, 0, 13)).has_value());
    EXPECT_FALSE(decodePng(withPngSize(good, kMaxPictureSide + 1, 1)).has_value());
    EXPECT_FALSE(decodePng(withPngSize(good, 16000, 16000)).has_value());  // far beyond what the data holds
    EXPECT_FALSE(decodePng(withPngSize(good, 17, 14)).has_value());        // one row short
    Bytes badCrc = good;
    // Byte 29 is the first of the IHDR checksum, so the header itself stays correct and only the
    // checksum disagrees.
    badCrc[29] ^= 1;
    EXPECT_FALSE(decodePng(badCrc).has_value());
    // An ancillary chunk claiming a gigabyte right after IHDR (found by fuzzing: libpng used to
    // allocate it all before reading).
    Bytes hugeChunk(good.begin(), good.begin() + 33);
    // The 33 bytes kept are the signature and the complete IHDR chunk. The new chunk announces
    // 0x4000002D bytes, but only four follow.
    hugeChunk.insert(hugeChunk.end(), {0x40, 0, 0, 0x2D, 's', 'P', 'L', 'T', 1, 2, 3, 4});
    EXPECT_FALSE(decodePng(hugeChunk).has_value());
}

// ---------------------------------------------------------------------------------------------
// JPEG

// The reference written by libjpeg as 4-component CMYK (Adobe's inverted convention when the
// Adobe marker is written, plain ink values when not), at quality 100 without subsampling.
Bytes writeCmykJpeg(const RgbImage& picture, bool adobeMarker) {
    // Four components per pixel, so each row passed to the callback takes width * 4 samples.
    const JpegLayout layout{picture.width, picture.height, 4, JCS_CMYK, 100, adobeMarker};
    return writeJpeg(layout, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.at(x, y);
            // No black ink; inverted storage keeps the colour itself, plain storage its ink.
            const int r = redOf(c), g = greenOf(c), b = blueOf(c);
            JSAMPLE* p = &row[x * 4];
            // Pure red (255, 0, 0) is stored as 255, 0, 0, 255 with the marker and as 0, 255, 255,
            // 0 without it. The fourth sample means no black in both cases, so the two files show
            // the same picture.
            if (adobeMarker) {
                p[0] = JSAMPLE(r), p[1] = JSAMPLE(g), p[2] = JSAMPLE(b), p[3] = 255;
            } else {
                p[0] = JSAMPLE(255 - r), p[1] = JSAMPLE(255 - g), p[2] = JSAMPLE(255 - b), p[3] = 0;
            }
        }
    });
}

TEST(JpegDecode, CmykWithAndWithoutAdobeInversion) {
    const RgbImage reference = readPnm("reference.ppm");
    for (bool adobe : {true, false}) {
        const auto decoded = decodeJpeg(writeCmykJpeg(reference, adobe));
        ASSERT_TRUE(decoded.has_value()) << "Adobe marker " << adobe;
        // JPEG rounds even at quality 100, so a small difference is allowed. Mixing up the two
        // conventions would invert the colours and go far beyond 4.
        EXPECT_LE(maxDifference(*decoded, reference), 4) << "Adobe marker " << adobe;
    }
}

// libjpeg's own decode to plain RGB rows, one at a time: what the decoder's direct path must give.
RgbImage decodeWithPlainRows(const Bytes& jpeg, unsigned scaleDenom) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = 1;
    cinfo.scale_denom = scaleDenom;
    jpeg_start_decompress(&cinfo);
    RgbImage out(int(cinfo.output_width), int(cinfo.output_height));
    std::vector<JSAMPLE> row(size_t(out.width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&cinfo, &p, 1);
        for (int x = 0; x < out.width; ++x) out.set(x, y, packRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// Rows are decoded straight into the picture, several at a time: odd sizes, subsampled chroma
// (rows come in pairs), grey, RGB-stored, progressive and DCT-scaled files must all give exactly
// libjpeg's plain decode, with the fourth byte of every word clear.
TEST(JpegDecode, DirectRowsEqualLibjpegsPlainDecode) {
    std::mt19937 random(7);
    RgbImage noise(37, 29);
    for (uint32_t& c : noise.pixels) c = random() & 0xFFFFFF;
    struct Case {
        const char* what;
        JpegLayout layout;
        unsigned scaleDenom;
    };
    const Case cases[] = {
        {"YCbCr 4:2:0", {37, 29, 3, JCS_RGB, 85}, 1},
        {"grey", {37, 29, 1, JCS_GRAYSCALE, 85}, 1},
        {"stored as RGB", {37, 29, 3, JCS_RGB, 85, false, true}, 1},
        {"progressive", {37, 29, 3, JCS_RGB, 85, false, false, true}, 1},
        {"scaled to 1/2", {37, 29, 3, JCS_RGB, 85}, 2},
    };
    for (const Case& c : cases) {
        const int components = c.layout.components;
        const Bytes jpeg = writeJpeg(c.layout, [&](int y, JSAMPLE* row) {
            for (int x = 0; x < noise.width; ++x) {
                const uint32_t v = noise.at(x, y);
                const int channels[3] = {redOf(v), greenOf(v), blueOf(v)};
                for (int k = 0; k < components; ++k) row[x * components + k] = JSAMPLE(channels[k]);
            }
        });
        PictureDecodeOptions options;
        if (c.scaleDenom > 1) options.minWidth = 18, options.minHeight = 14;
        const PictureLoad decoded = decodeJpeg(jpeg, options);
        ASSERT_TRUE(decoded.picture.has_value()) << c.what;
        EXPECT_TRUE(*decoded.picture == decodeWithPlainRows(jpeg, c.scaleDenom)) << c.what;
    }
}

TEST(JpegDecode, LyingHeadersAndBrokenDataAreRefused) {
    const Bytes good = load("jpeg_grey.jpg");
    // The SOF0 segment: FF C0, length, precision, height, width.
    size_t sof = 2;
    while (sof + 9 < good.size() && !(good[sof] == 0xFF && good[sof + 1] == 0xC0)) ++sof;
    // The search stops short of the end when no marker is found. Checking this first keeps the
    // patches below inside the buffer.
    ASSERT_LT(sof + 9, good.size());
    struct Case {
        const char* what;
        // Height stands before width, in the order of the segment.
        uint32_t height, width;
    };
    for (const Case& c : {Case{"zero height", 0, 17}, Case{"zero width", 13, 0},
                          Case{"width past the limit", 13, 40000}, Case{"much taller than its data", 16000, 16000}}) {
        Bytes b = good;
        // Marker and length take two bytes each and the precision one, so height is at 5 and width
        // at 7 from the marker. Both are 16-bit fields, which is why 40000 can be written at all.
        putBe16(b, sof + 5, c.height);
        putBe16(b, sof + 7, c.width);
        EXPECT_FALSE(decodeJpeg(b).has_value()) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// GIF, written through giflib's encoder.

struct GifFrame {
    // left and top place the frame on the logical screen; the tests also put it partly or wholly
    // outside.
    int left = 0, top = 0, width = 0, height = 0;
    // pixels stay in picture order even when this is set, because writeGif does the reordering.
    bool interlace = false;
    std::vector<uint32_t> localMap;  // empty: none
    Bytes pixels;                    // width * height indices, top row first
    int transparent = NO_TRANSPARENT_COLOR;
};

// GIF colour maps come in powers of two and GifMakeMapObject refuses other counts, so three
// colours become a map of four. The caller owns the result and must release it with
// GifFreeMapObject.
ColorMapObject* makeMap(const std::vector<uint32_t>& colours) {
    int size = 2;
    while (size < int(colours.size())) size *= 2;
    // Entries beyond the given colours stay black.
    std::vector<GifColorType> entries(size_t(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i) {
        entries[i] = GifColorType{GifByteType(redOf(colours[i])), GifByteType(greenOf(colours[i])),
                                  GifByteType(blueOf(colours[i]))};
    }
    return GifMakeMapObject(size, entries.data());
}

Bytes writeGif(int screenWidth, int screenHeight, const std::vector<uint32_t>& globalMap, int background,
               const GifFrame& frame) {
    Bytes out;
    // giflib wants a plain function pointer, so the lambda captures nothing and reaches the output
    // through UserData, which EGifOpen sets to &out. Returning the full length tells giflib that
    // the write succeeded.
    auto write = [](GifFileType* gif, const GifByteType* data, int length) {
        auto* o = static_cast<Bytes*>(gif->UserData);
        o->insert(o->end(), data, data + length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    // A null map makes giflib write no map at all, which the cases without a global or local map
    // depend on.
    ColorMapObject* global = globalMap.empty() ? nullptr : makeMap(globalMap);
    ColorMapObject* local = frame.localMap.empty() ? nullptr : makeMap(frame.localMap);
    // Selects the 89a version, the one that knows the graphics control extension used for
    // transparency.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, background, global);
    // The control block applies to the image that follows it, so it has to be written before the
    // image descriptor.
    if (frame.transparent != NO_TRANSPARENT_COLOR) {
        GraphicsControlBlock control{};
        control.TransparentColor = frame.transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
    }
    EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlace, local);
    // An interlaced frame is sent in its four passes.
    std::vector<int> order;
    if (frame.interlace) {
        // Each pair is the first row and the step of a pass. With five rows the order becomes 0,
        // 4, 2, 1, 3; a pass that starts at or below the bottom edge adds nothing.
        for (auto [start, step] : std::initializer_list<std::pair<int, int>>{{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int y = start; y < frame.height; y += step) order.push_back(y);
        }
    } else {
        for (int y = 0; y < frame.height; ++y) order.push_back(y);
    }
    for (int y : order) {
        // EGifPutLine takes a pointer to writable pixels, so it gets a copy of the row and the
        // const frame stays untouched.
        Bytes line(frame.pixels.begin() + long(y) * frame.width, frame.pixels.begin() + long(y + 1) * frame.width);
        EGifPutLine(gif, line.data(), frame.width);
    }
    // Closing writes the trailer and releases gif, so out is complete only after this call.
    EGifCloseFile(gif, &error);
    // giflib made its own copies of the maps, so these two are still ours to free; a null pointer
    // is accepted.
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

TEST(GifDecode, FrameIsComposedOntoTheLogicalScreen) {
    const uint32_t grey = packRgb(90, 90, 90);
    // A 2 x 2 frame at column 1, row 1 of a 4 x 3 screen. Its lower left pixel has index 2, so the
    // background must show through at column 1, row 2.
    GifFrame frame{1, 1, 2, 2, false, {}, {0, 1, 2, 3}, 2};  // index 2 transparent
    struct Case {
        const char* what;
        std::vector<uint32_t> global, local;
        // An index into the global map even when the frame has a local one. In the second case
        // index 3 is white globally and red locally, and the surroundings have to be white.
        int background;
        RgbImage expected;
    };
    const Case cases[] = {
        {"global map, background colour shows around and through the frame", {kBlack, kRed, grey, kBlue}, {}, 2,
         pictureOf(4, 3, {grey, grey, grey, grey, grey, kBlack, kRed, grey, grey, grey, kBlue, grey})},
        {"local map wins, background from the global map", {kBlack, kRed, grey, kWhite}, {kGreen, kBlue, kRed, kRed}, 3,
         pictureOf(4, 3, {kWhite, kWhite, kWhite, kWhite, kWhite, kGreen, kBlue, kWhite, kWhite, kWhite, kRed, kWhite})},
        {"local map only: black background", {}, {kGreen, kBlue, kRed, kRed}, 1,
         pictureOf(4, 3, {0, 0, 0, 0, 0, kGreen, kBlue, 0, 0, 0, kRed, 0})},
        {"background index past the map: black", {kBlack, kRed, grey, kBlue}, {}, 7,
         pictureOf(4, 3, {0, 0, 0, 0, 0, kBlack, kRed, 0, 0, 0, kBlue, 0})},
    };
    for (const Case& c : cases) {
        GifFrame f = frame;
        f.localMap = c.local;
        EXPECT_EQ(decodeGif(writeGif(4, 3, c.global, c.background, f)), c.expected) << c.what;
    }
}

// The frame reaches column 2 + 2 = 4 and row 2 on a 3 x 1 screen, so the canvas grows to 4 x 2.
// The area outside the frame, old and new, takes background index 0, red.
TEST(GifDecode, FrameLargerThanTheScreenWidensTheCanvas) {
    const GifFrame frame{2, 0, 2, 2, false, {}, {0, 1, 1, 0}, NO_TRANSPARENT_COLOR};
    EXPECT_EQ(decodeGif(writeGif(3, 1, {kRed, kBlue}, 0, frame)),
              pictureOf(4, 2, {kRed, kRed, kRed, kBlue, kRed, kRed, kBlue, kRed}));
}

// A frame placed far beyond the logical screen is drawn at the screen's edge instead of asking for
// a canvas as wide as its offset.
TEST(GifDecode, FrameBeyondTheScreenIsDrawnAtItsEdge) {
    // The left offset 65000 is pulled back to the screen width of 2 and the canvas becomes 2 + 2 =
    // 4 wide. The top offset 1 lies inside and is kept, so blue ends up in the last pixel.
    GifFrame frame{65000, 1, 2, 1, false, {}, {0, 1}, NO_TRANSPARENT_COLOR};
    EXPECT_EQ(decodeGif(writeGif(2, 2, {kRed, kBlue}, 0, frame)), pictureOf(4, 2, {kRed, kRed, kRed, kRed, kRed, kRed, kRed, kBlue}));
    // With an empty logical screen the edge is at 0, so the canvas is just the frame, 2 x 1.
    frame.left = 0, frame.top = 900;
    EXPECT_EQ(decodeGif(writeGif(0, 0, {kRed, kBlue}, 0, frame)), pictureOf(2, 1, {kRed, kBlue}));
}

TEST(GifDecode, InterlacedFramesOfEveryHeightAreReordered) {
    // Small heights leave passes empty: one row uses only the first pass. At 17 the first pass
    // takes a third row, number 16.
    for (int height = 1; height <= 17; ++height) {
        GifFrame frame{0, 0, 1, height, true, {}, {}, NO_TRANSPARENT_COLOR};
        std::vector<uint32_t> map;
        RgbImage expected(1, height);
        for (int y = 0; y < height; ++y) {
            // Row y holds index y, and each index has its own colour, so a row put in the wrong
            // place is noticed.
            frame.pixels.push_back(uint8_t(y));
            map.push_back(packRgb(y * 10, 255 - y, y));
            expected.set(0, y, map.back());
        }
        EXPECT_EQ(decodeGif(writeGif(1, height, map, 0, frame)), expected) << "height " << height;
    }
}

TEST(GifDecode, BrokenFilesAreRefused) {
    // By hand, as giflib's encoder cannot write a frame without a colour map.
    const Bytes noMap{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0,  // screen without a global map
                      0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0,                    // frame without a local map
                      2, 2, 0x44, 0x01, 0, ';'};                           // clear, 0, 0, 0, 0, end
    EXPECT_FALSE(decodeGif(noMap).has_value()) << "no colour map at all";

    // 0x80 announces a global map of two colours, red and blue, so the missing map of the case
    // above cannot be the reason for refusing this one; the frame width of 0 is.
    const Bytes emptyFrame{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255,
                           0x2C, 0, 0, 0, 0, 0, 0, 2, 0, 0,  // 0 x 2
                           2, 2, 0x44, 0x01, 0, ';'};
    EXPECT_FALSE(decodeGif(emptyFrame).has_value()) << "empty frame";

    // Screen descriptor and trailer with no frame in between.
    const Bytes noFrame{'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, ';'};
    EXPECT_FALSE(decodeGif(noFrame).has_value()) << "no frame";
}

// Frames are counted without decoding, through extensions, up to the limit asked for.
TEST(GifDecode, ImagesAreCounted) {
    const Bytes screen{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    const Bytes image{0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0};
    const Bytes delay{0x21, 0xF9, 4, 0, 10, 0, 0, 0};  // a graphic control block between frames
    auto gif = [&](int frames, bool withDelays, bool trailer = true) {
        Bytes out = screen;
        for (int i = 0; i < frames; ++i) {
            if (withDelays) out.insert(out.end(), delay.begin(), delay.end());
            out.insert(out.end(), image.begin(), image.end());
        }
        if (trailer) out.push_back(';');
        return out;
    };
    Bytes cut = gif(2, false, false);
    cut.resize(cut.size() - 3);  // the second frame's data ends early
    struct Case {
        const char* what;
        Bytes bytes;
        int limit, count;
    };
    const Case cases[] = {
        {"one frame", gif(1, false), 5, 1},
        {"three frames", gif(3, true), 5, 3},
        {"counted up to the limit", gif(3, false), 2, 2},
        {"a cut file: the frames before the cut", cut, 5, 1},
        {"no frame", gif(0, false), 5, 0},
        {"no GIF", Bytes{'B', 'M', 0, 0}, 5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(gifImageCount(c.bytes, c.limit), c.count) << c.what;
}

// ---------------------------------------------------------------------------------------------
// IFF ILBM variants no tool here writes, built by a small writer.

struct IlbmLayout {
    // planes counts colour planes only; the mask plane is written in addition.
    int width = 0, height = 0, planes = 0;
    // Only the value 1 makes writeIlbm add a mask plane.
    int masking = 0;
    bool chunky = false;               // FORM PBM: one byte per pixel
    std::vector<uint32_t> cmap;        // empty: no CMAP chunk
    // Left empty, no CAMG chunk is written, which is not the same as a chunk holding 0. The cases
    // use 0x80 for half-brite and 0x800 for HAM.
    std::optional<uint32_t> camg;
    Bytes extraChunkBeforeBody;        // written as an "ANNO" chunk
    std::vector<uint32_t> pixels;      // plane bits per pixel, top row first
};

// Gives the position of the first match, or b.size() when there is none.
size_t find(const Bytes& b, const char* id) {
    return size_t(std::search(b.begin(), b.end(), id, id + std::strlen(id)) - b.begin());
}

// An odd chunk gets a zero byte behind it that its length does not count: three data bytes are
// stored with length 3 but take up four. A reader that forgets this byte would look for the next
// chunk one byte too early.
void appendChunk(Bytes& b, const char* id, const Bytes& data) {
    b.insert(b.end(), id, id + 4);
    b.resize(b.size() + 4);
    putBe32(b, b.size() - 4, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    if (data.size() & 1) b.push_back(0);
}

// Uncompressed BODY; the mask plane, when there is one, is filled with 0x5A so reading it as
// colour would show.
Bytes writeIlbm(const IlbmLayout& s) {
    Bytes b{'F', 'O', 'R', 'M', 0, 0, 0, 0};
    const char* type = s.chunky ? "PBM " : "ILBM";
    b.insert(b.end(), type, type + 4);
    // Fields left at zero include the compression at offset 10, which therefore says uncompressed.
    Bytes bmhd(20, 0);
    putBe16(bmhd, 0, uint32_t(s.width));
    putBe16(bmhd, 2, uint32_t(s.height));
    bmhd[8] = uint8_t(s.planes);
    bmhd[9] = uint8_t(s.masking);
    // Equal horizontal and vertical aspect values, meaning square pixels.
    bmhd[14] = bmhd[15] = 1;
    appendChunk(b, "BMHD", bmhd);
    if (!s.cmap.empty()) {
        Bytes cmap;
        for (uint32_t c : s.cmap) cmap.insert(cmap.end(), {uint8_t(redOf(c)), uint8_t(greenOf(c)), uint8_t(blueOf(c))});
        appendChunk(b, "CMAP", cmap);
    }
    if (s.camg) {
        Bytes camg(4);
        putBe32(camg, 0, *s.camg);
        appendChunk(b, "CAMG", camg);
    }
    if (!s.extraChunkBeforeBody.empty()) appendChunk(b, "ANNO", s.extraChunkBeforeBody);
    Bytes body;
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* row = s.pixels.data() + size_t(y) * size_t(s.width);
        if (s.chunky) {
            for (int x = 0; x < s.width; ++x) body.push_back(uint8_t(row[x]));
            // Chunky rows are padded to an even length, so a width of 3 takes four bytes.
            if (s.width & 1) body.push_back(0);
            continue;
        }
        // Each plane row fills whole 16-bit words: widths 1 to 16 take two bytes and 17 takes
        // four.
        const size_t planeBytes = size_t(s.width + 15) / 16 * 2;
        // The planes of one row follow each other before the next row starts. With masking 1 there
        // is one extra round, in which p equals s.planes and the pixel loop below is skipped, so
        // the 0x5A filling stays.
        for (int p = 0; p < s.planes + (s.masking == 1 ? 1 : 0); ++p) {
            Bytes plane(planeBytes, p == s.planes ? 0x5A : 0);
            for (int x = 0; x < s.width && p < s.planes; ++x) {
                // The shift binds tighter than &, so this tests bit p of the pixel. The leftmost
                // pixel is the top bit of its byte: x = 9 sets 0x40 in byte 1.
                if (row[x] >> p & 1) plane[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            }
            body.insert(body.end(), plane.begin(), plane.end());
        }
    }
    appendChunk(b, "BODY", body);
    // The FORM length leaves out its own eight header bytes and can be set only when all chunks
    // are in place.
    putBe32(b, 4, uint32_t(b.size() - 8));
    return b;
}

TEST(IlbmDecode, GeneratedVariants) {
    // c0 has non-zero low halves in every channel (8, 4 and 2), which lets the HAM case show
    // whether they are kept.
    const uint32_t c0 = packRgb(200, 100, 50), c1 = packRgb(11, 21, 31), c2 = packRgb(255, 255, 255);
    std::vector<uint32_t> cmap32;
    for (int i = 0; i < 32; ++i) cmap32.push_back(packRgb(i * 8, 255 - i * 8, (i * 37) & 255));
    // Integer halving, rounding down. Index 45 is 32 + 13, and entry 13 is (104, 151, 225), so the
    // expected colour is (52, 75, 112).
    auto half = [](uint32_t c) { return packRgb(redOf(c) / 2, greenOf(c) / 2, blueOf(c) / 2); };

    struct Case {
        const char* what;
        IlbmLayout layout;
        RgbImage expected;
    };
    // The HAM6 row starts from c0 = (200, 100, 50). 0x2F sets the high half of red, giving 248;
    // 0x31 that of green, giving 20; 0x18 that of blue, giving 130; 0x01 loads c1. The second row
    // starts again from c0, so 0x15 changes only blue, to 82. In the 32-plane case the lowest
    // eight planes are red, then green, then blue.
    const Case cases[] = {
        {"extra half-brite: indices 32..63 are 0..31 at half intensity",
         {5, 1, 6, 0, false, cmap32, 0x80, {}, {0, 31, 32, 63, 45}},
         pictureOf(5, 1, {cmap32[0], cmap32[31], half(cmap32[0]), half(cmap32[31]), half(cmap32[13])})},
        {"six planes without the half-brite flag index a 64-entry map",
         {2, 1, 6, 0, false, cmap32, std::nullopt, {}, {31, 40}},
         pictureOf(2, 1, {cmap32[31], kBlack})},
        {"mask plane after the colour planes is skipped",
         {3, 2, 2, 1, false, {c0, c1, c2, kRed}, std::nullopt, {}, {0, 1, 2, 3, 2, 1}},
         pictureOf(3, 2, {c0, c1, c2, kRed, c2, c1})},
        {"odd CMAP and odd extra chunk are padded",
         {2, 1, 2, 0, false, {c0, c1, c2}, std::nullopt, {'o', 'd', 'd'}, {2, 1}},
         pictureOf(2, 1, {c2, c1})},
        {"PBM chunky, odd width",
         {3, 2, 8, 0, true, {c0, c1, c2}, std::nullopt, {}, {2, 1, 0, 0, 2, 1}},
         pictureOf(3, 2, {c2, c1, c0, c0, c2, c1})},
        {"no CMAP: grey levels",
         {4, 1, 2, 0, false, {}, std::nullopt, {}, {0, 1, 2, 3}},
         pictureOf(4, 1, {packRgb(0, 0, 0), packRgb(85, 85, 85), packRgb(170, 170, 170), kWhite})},
        {"32 planes: the alpha planes are ignored",
         {2, 1, 32, 0, false, {}, std::nullopt, {}, {0xFF102030, 0x00ABCDEF}},
         pictureOf(2, 1, {packRgb(0x30, 0x20, 0x10), packRgb(0xEF, 0xCD, 0xAB)})},
        {"HAM6 modifies one channel at a time, each row from colour 0",
         {4, 2, 6, 0, false, {c0, c1}, 0x800u, {},
          {0x20 | 0xF, 0x30 | 0x1, 0x10 | 0x8, 0x01, /* second row */ 0x10 | 0x5, 0, 0, 0}},
         pictureOf(4, 2, {packRgb(0xF0 | (200 & 15), 100, 50), packRgb(0xF0 | (200 & 15), 0x10 | (100 & 15), 50),
                          packRgb(0xF0 | (200 & 15), 0x10 | (100 & 15), 0x80 | (50 & 15)), c1,
                          packRgb(200, 100, 0x50 | (50 & 15)), c0, c0, c0})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeIlbm(writeIlbm(c.layout)), c.expected) << c.what;
    }
}

TEST(IlbmDecode, ByteRun1RunsAreCutAtTheirRowEnd) {
    // 16x2, one plane, two colours. Row 0 is a repeat run of 4 bytes for a 2-byte row: the extra
    // bytes are dropped, not carried into row 1. Row 1 is a -128 no-op, then a literal run.
    IlbmLayout layout{16, 2, 1, 0, false, {kBlack, kWhite}, std::nullopt, {}, std::vector<uint32_t>(32, 0)};
    // The writer produces raw rows only, so its BODY is replaced below and the rest of the file is
    // reused.
    Bytes b = writeIlbm(layout);
    b[30] = 1;  // BMHD compression: ByteRun1
    // A count of -3 repeats the next byte 1 + 3 = 4 times. 0x80 does nothing, and a count of 1
    // copies the two bytes after it, so row 1 is 0x0F, 0xF0: white in columns 4 to 11.
    // Carried-over bytes would have turned that row white throughout.
    const Bytes body{uint8_t(-3), 0xFF, 0x80, 1, 0x0F, 0xF0};
    b.resize(b.size() - 4 - 8);  // drop the raw BODY (4 bytes) and its header
    appendChunk(b, "BODY", body);
    // The new BODY holds six bytes instead of four, so the FORM length has to be set again.
    putBe32(b, 4, uint32_t(b.size() - 8));
    RgbImage expected(16, 2);
    for (int x = 0; x < 16; ++x) {
        expected.set(x, 0, kWhite);
        expected.set(x, 1, (x >= 4 && x < 12) ? kWhite : kBlack);
    }
    EXPECT_EQ(decodeIlbm(b), expected);
}

TEST(IlbmDecode, LyingHeadersAreRefused) {
    const IlbmLayout good{3, 2, 2, 0, false, {kRed, kGreen, kBlue, kWhite}, std::nullopt, {}, {0, 1, 2, 3, 2, 1}};
    const Bytes b = writeIlbm(good);
    ASSERT_TRUE(decodeIlbm(b).has_value());
    // constexpr lets the lambdas below use it without a capture.
    constexpr size_t bmhd = 20;  // where the BMHD data starts
    struct Case {
        const char* what;
        std::function<void(Bytes&)> lie;
    };
    // The writer puts FORM, its length and the type in the first 12 bytes and the BMHD header in
    // the next 8. So byte 8 begins the type and 16 the BMHD length, while planes and compression
    // are at 8 and 10 within the data.
    const Case cases[] = {
        {"zero width", [](Bytes& b) { putBe16(b, bmhd + 0, 0); }},
        {"zero height", [](Bytes& b) { putBe16(b, bmhd + 2, 0); }},
        {"width past the limit", [](Bytes& b) { putBe16(b, bmhd + 0, 40000); }},
        {"huge picture, small body", [](Bytes& b) { putBe16(b, bmhd + 0, 16000), putBe16(b, bmhd + 2, 16000); }},
        {"zero planes", [](Bytes& b) { b[bmhd + 8] = 0; }},
        {"twelve planes", [](Bytes& b) { b[bmhd + 8] = 12; }},
        {"unknown compression", [](Bytes& b) { b[bmhd + 10] = 2; }},
        {"BMHD too short", [](Bytes& b) { putBe32(b, 16, 10); }},
        {"BODY longer than the file", [](Bytes& b) { putBe32(b, find(b, "BODY") + 4, 100); }},
        {"no BODY", [](Bytes& b) { b[find(b, "BODY")] = 'X'; }},
        {"not an ILBM", [](Bytes& b) { b[8] = 'X'; }},
    };
    for (const Case& c : cases) {
        Bytes bad = b;
        c.lie(bad);
        EXPECT_FALSE(decodeIlbm(bad).has_value()) << c.what;
    }
    Bytes longForm = b;  // a FORM length past the file is forgiven; the chunks are whole
    putBe32(longForm, 4, uint32_t(b.size() + 100));
    // b was shown to decode above, so this cannot pass by both sides being empty.
    EXPECT_EQ(decodeIlbm(longForm), decodeIlbm(b));
}

// ---------------------------------------------------------------------------------------------
// Garbage: random bytes, alone and behind each format's signature, never crash a decoder.

TEST(DecodeGarbage, RandomBytesNeverCrash) {
    // The signatures carry the random bytes past the first check of a format. The ILBM one goes on
    // to a BMHD header announcing 20 bytes, so the noise lands in the picture header itself.
    const Bytes signatures[] = {
        {},
        {'B', 'M'},
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
        {0xFF, 0xD8, 0xFF},
        {'G', 'I', 'F', '8', '9', 'a'},
        {'F', 'O', 'R', 'M', 0, 0, 1, 0, 'I', 'L', 'B', 'M', 'B', 'M', 'H', 'D', 0, 0, 0, 20},
    };
    // The standard fixes the output of mt19937, so the same seed gives the same bytes on each
    // platform and a failure can be repeated.
    std::mt19937 random(1234);
    for (const Bytes& signature : signatures) {
        for (size_t length : {1, 16, 100, 3000}) {
            for (int trial = 0; trial < 20; ++trial) {
                Bytes b = signature;
                for (size_t i = 0; i < length; ++i) b.push_back(uint8_t(random()));
                // Each buffer goes to every decoder, so each of them also meets the signatures of
                // the other formats.
                for (Decoder d : std::initializer_list<Decoder>{decodeBmp, decodePng, decodeJpeg, decodeGif, decodeIlbm}) {
                    // Noise may happen to decode, so a result is not an error; it only has to hold
                    // as many pixels as its size says.
                    if (const auto img = d(b)) {
                        EXPECT_EQ(img->pixels.size(), size_t(img->width) * size_t(img->height));
                    }
                }
            }
        }
    }
}

// Every fixture with single bytes flipped: corrupt data is decoded or refused, never a crash.
TEST(DecodeGarbage, FlippedBytesInEveryFixtureNeverCrash) {
    std::mt19937 random(99);
    for (const FixtureCase& c : kFixtures) {
        const Bytes original = load(c.file);
        for (int trial = 0; trial < 40; ++trial) {
            Bytes b = original;
            // Flips one random bit, up to three per trial, as a later flip can hit the same bit
            // and undo it. The buffer must not be empty, because its size is the divisor.
            for (int k = 0; k < 3; ++k) b[random() % b.size()] ^= uint8_t(1 << (random() % 8));
            // Either outcome is accepted, since a flip may hit a byte that does not matter; only a
            // picture with a wrong pixel count fails.
            if (const auto img = c.decode(b)) {
                EXPECT_EQ(img->pixels.size(), size_t(img->width) * size_t(img->height)) << c.file;
            }
        }
    }
}

}  // namespace
}  // namespace vextor

