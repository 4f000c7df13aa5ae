// What the viewer draws for a file of each screen kind, pixel by pixel. Each kind gets a small
// fixture made here from the file format alone (ZX line order, attribute bytes, chunk nibbles,
// block quarters, SAM nibbles and palette tails) and the picture that format stands for, worked
// out here without the readers or renders: a row or column that a reader or a render leaves
// out, or puts in the wrong place, shows as pixels that differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/screen_kinds.h"
#include "picture/image.h"
#include "viewer/screen_file.h"

namespace vextor {
namespace {

constexpr int kWidth = 256, kHeight = 192;
// What the image holds before drawing: a pixel left out keeps it, and no kind draws it.
constexpr uint32_t kUndrawn = 0x123456;

// Offset of line y in a 6144-byte bitmap in ZX line order.
constexpr int zxLine(int y) { return ((y & 0xC0) << 5) | ((y & 7) << 8) | ((y & 0x38) << 2); }

// A ZX colour (bit 0 blue, bit 1 red, bit 2 green) at 191, or 255 with BRIGHT.
uint32_t zxRgb(int colour, int bright) {
    const int level = bright ? 255 : 191;
    return packRgb((colour >> 1 & 1) * level, (colour >> 2 & 1) * level, (colour & 1) * level);
}
// One screen's share of a two-screen mix: the colour at 95, or 127 with BRIGHT.
uint32_t mixShare(int colour, int bright) {
    const int level = bright ? 127 : 95;
    return packRgb((colour >> 1 & 1) * level, (colour >> 2 & 1) * level, (colour & 1) * level);
}
// A SAM colour number (bits 1/5 red, 2/6 green, 0/4 blue, 3 bright) at base 36.
uint32_t samRgb(int v) {
    auto channel = [v](int low, int high) { return 72 * ((v >> low & 1) + 2 * (v >> high & 1)) + 36 * (v >> 3 & 1); };
    return packRgb(channel(1, 5), channel(2, 6), channel(0, 4));
}
uint32_t mean(uint32_t a, uint32_t b) {
    return packRgb((redOf(a) + redOf(b)) / 2, (greenOf(a) + greenOf(b)) / 2, (blueOf(a) + blueOf(b)) / 2);
}

// Ink patterns that put ink and paper in every line and every column.
bool patternA(int x, int y) { return (x + y) % 3 == 0; }
bool patternB(int x, int y) { return (x + 2 * y) % 5 == 0; }
bool patternC(int x, int y) { return (3 * x + y) % 7 < 2; }

// Cell colours: ink and paper 1..6 and never alike, so that neither the all-0 cell a reader
// leaves behind nor the filled-in defaults pass for one of them; BRIGHT in runs.
struct Cell {
    int ink, paper, bright;
};
Cell cellColours(int cell, int salt = 0) {
    const int c = cell + salt;
    return {1 + c % 6, 1 + (c + 3) % 6, (c / 7) % 2};
}
uint8_t attributeByte(const Cell& c) { return uint8_t(c.ink | c.paper << 3 | c.bright << 6); }

using Bytes = std::vector<uint8_t>;
using Pattern = bool (*)(int, int);

Bytes zxBitmap(Pattern ink) {
    Bytes out(6144, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (ink(x, y)) out[size_t(zxLine(y) + x / 8)] |= uint8_t(0x80 >> (x % 8));
    return out;
}
// One attribute byte per cell of `cellHeight` lines, cell after cell.
Bytes cellAttributes(int cellHeight, int salt = 0) {
    Bytes out(size_t(32 * (kHeight / cellHeight)));
    for (size_t c = 0; c < out.size(); ++c) out[c] = attributeByte(cellColours(int(c), salt));
    return out;
}
int cellOf(int x, int y, int cellHeight) { return x / 8 + 32 * (y / cellHeight); }
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The picture of a bitmap over cells of `cellHeight` lines.
std::function<uint32_t(int, int)> cellsPicture(Pattern ink, int cellHeight) {
    return [=](int x, int y) {
        const Cell c = cellColours(cellOf(x, y, cellHeight));
        return ink(x, y) ? zxRgb(c.ink, c.bright) : zxRgb(c.paper, c.bright);
    };
}

struct PixelCase {
    int kind;
    std::string extension;
    Bytes file;
    int width;
    std::function<uint32_t(int x, int y)> expected;
};

// Chunks: a chunk of density d (0..15) shows d - 1 ink pixels of its 4x4 block (the order
// matrix holds 1..16), in its cell's colours.
int chunkDensity(int column, int row) { return 1 + (column + 2 * row) % 15; }
Bytes chunkBytes() {
    // Byte 64 * pair + 32 * half + j holds chunk row 2 * pair + half, columns 2j (low nibble)
    // and 2j + 1 (high nibble), as densities: 15 is all ink.
    Bytes out(1536);
    for (int row = 0; row < 48; ++row)
        for (int j = 0; j < 32; ++j)
            out[size_t(64 * (row / 2) + 32 * (row % 2) + j)] =
                uint8_t(chunkDensity(2 * j, row) | chunkDensity(2 * j + 1, row) << 4);
    return out;
}

void expectChunks(const RgbImage& image, const std::function<Cell(int cell)>& colours, const std::string& what) {
    int wrong = 0;
    for (int row = 0; row < 48; ++row)
        for (int column = 0; column < 64; ++column) {
            const Cell c = colours(cellOf(4 * column, 4 * row, 8));
            int ink = 0, other = 0;
            for (int y = 4 * row; y < 4 * row + 4; ++y)
                for (int x = 4 * column; x < 4 * column + 4; ++x) {
                    const uint32_t p = image.at(x, y);
                    if (p == zxRgb(c.ink, c.bright)) ++ink;
                    else if (p != zxRgb(c.paper, c.bright)) ++other;
                }
            if ((ink != chunkDensity(column, row) - 1 || other != 0) && ++wrong <= 5)
                ADD_FAILURE() << what << ": chunk " << column << "," << row << " shows " << ink << " ink and "
                              << other << " foreign pixels, density " << chunkDensity(column, row);
        }
}

// Block codes: bit 0 fills the top right quarter of the cell, bit 1 top left, bit 2 bottom
// right, bit 3 bottom left. Every cell has some ink, so one left out shows.
int blockCode(int cell) { return 1 + (cell * 7 + cell / 32) % 15; }
Bytes blockBytes() {
    Bytes out(768);
    for (int c = 0; c < 768; ++c) out[size_t(c)] = uint8_t(blockCode(c));
    return out;
}
bool blockInk(int x, int y) {
    const int quarter = (x % 8 < 4 ? 1 : 0) + (y % 8 < 4 ? 0 : 2);
    return (blockCode(cellOf(x, y, 8)) >> quarter & 1) != 0;
}

// SAM mode 4: two pixels a byte, the left one in the high nibble, then the palette tail (16
// colours of palette A, four line colours, palette B, four line colours, 255).
constexpr std::array<int, 16> kSamPalette = {1, 2, 4, 7, 9, 18, 36, 45, 63, 72, 90, 99, 110, 119, 123, 127};
int sam4Index(int x, int y) { return (x + 3 * y) % 16; }
int sam4IndexB(int x, int y) { return (2 * x + y + 5) % 16; }
Bytes paletteTail() {
    Bytes tail;
    for (int half = 0; half < 2; ++half) {
        tail.insert(tail.end(), kSamPalette.begin(), kSamPalette.end());
        tail.insert(tail.end(), {0, 17, 34, 127});
    }
    tail.push_back(255);
    return tail;
}
Bytes sam4Image(int (*index)(int, int)) {
    Bytes out(128 * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int k = 0; k < 128; ++k) out[size_t(128 * y + k)] = uint8_t(index(2 * k, y) << 4 | index(2 * k + 1, y));
    return out;
}
// SAM mode 3: 512 pixels a line, four a byte from the left, each 2-bit value stored with its
// bits exchanged.
int sam3Index(int x, int y) { return (x / 3 + y) % 4; }
Bytes sam3Image() {
    constexpr int kStored[4] = {0, 2, 1, 3};
    Bytes out(128 * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int k = 0; k < 128; ++k) {
            int b = 0;
            for (int q = 0; q < 4; ++q) b = b << 2 | kStored[sam3Index(4 * k + q, y)];
            out[size_t(128 * y + k)] = uint8_t(b);
        }
    return out;
}

// Timex hi-res: 512 pixels a line, byte columns 0, 2, 4 .. in the first bitmap and 1, 3, 5 ..
// in the second, both in ZX line order; black ink on white.
Bytes hiResFile() {
    Bytes out(2 * 6144 + 1, 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < 512; ++x)
            if (patternC(x, y)) {
                const int column = x / 8;
                out[size_t(6144 * (column % 2) + zxLine(y) + column / 2)] |= uint8_t(0x80 >> (x % 8));
            }
    out.back() = 6;
    return out;
}

std::vector<PixelCase> cases() {
    const Bytes attrs8 = cellAttributes(8), attrs2 = cellAttributes(2), attrs1 = cellAttributes(1);
    Bytes attrsZxOrder(6144);
    for (int y = 0; y < kHeight; ++y)
        for (int c = 0; c < 32; ++c) attrsZxOrder[size_t(zxLine(y) + c)] = attrs1[size_t(c + 32 * y)];
    const Cell plainFill{0, 7, 0};
    auto filled = [](Pattern ink, Cell c) {
        return [=](int x, int y) { return ink(x, y) ? zxRgb(c.ink, c.bright) : zxRgb(c.paper, c.bright); };
    };
    auto vertical = [](int x, int) { return x % 8 >= 4; };
    auto checkboard = [](int x, int y) { return ((x + y) & 1) != 0; };
    // Two screens: screen 1 in the second attribute set, screen 2 in the third.
    auto lace = [](const std::function<Cell(int)>& second, const std::function<Cell(int)>& third) {
        return [=](int x, int y) {
            const Cell a = second(cellOf(x, y, 8)), b = third(cellOf(x, y, 8));
            return mixShare(patternA(x, y) ? a.ink : a.paper, a.bright) +
                   mixShare(patternB(x, y) ? b.ink : b.paper, b.bright);
        };
    };
    const Cell laceFill{0, 7, 1};
    const Bytes tail = paletteTail();
    return {
        {0, "scr", zxBitmap(patternA), kWidth, filled(patternA, plainFill)},
        {1, "scr", zxBitmap(patternA) + attrs8, kWidth, cellsPicture(patternA, 8)},
        {2, "mlt", zxBitmap(patternA) + attrs1, kWidth, cellsPicture(patternA, 1)},
        {2, "scr", zxBitmap(patternA) + attrsZxOrder, kWidth, cellsPicture(patternA, 1)},
        {3, "mtl", attrs1, kWidth, cellsPicture(vertical, 1)},
        {4, "atr", attrs8, kWidth, cellsPicture(checkboard, 8)},
        {5, "chk", chunkBytes(), kWidth, nullptr},
        {6, "lcm", zxBitmap(patternA) + zxBitmap(patternB), kWidth,
         lace([laceFill](int) { return laceFill; }, [laceFill](int) { return laceFill; })},
        {7, "lce", zxBitmap(patternA) + attrs8 + zxBitmap(patternB) + cellAttributes(8, 2), kWidth,
         lace([](int c) { return cellColours(c); }, [](int c) { return cellColours(c, 2); })},
        {8, "scr", hiResFile(), 512, [](int x, int y) { return patternC(x, y) ? 0u : packRgb(255, 255, 255); }},
        {9, "cck", chunkBytes() + attrs8, kWidth, nullptr},
        {10, "afl", attrs2, kWidth, cellsPicture(vertical, 2)},
        {11, "rgb", zxBitmap(patternA) + zxBitmap(patternB) + zxBitmap(patternC), kWidth,
         [](int x, int y) {
             return packRgb(patternA(x, y) ? 255 : 0, patternB(x, y) ? 255 : 0, patternC(x, y) ? 255 : 0);
         }},
        {12, "ifl", zxBitmap(patternA) + attrs2, kWidth, cellsPicture(patternA, 2)},
        {13, "blk", blockBytes(), kWidth, filled(blockInk, Cell{0, 7, 1})},
        {14, "blc", blockBytes() + attrs8, kWidth, cellsPicture(blockInk, 8)},
        // Palette B repeats A here, so the fastink mean of the two is the colour itself.
        {20, "ss4", sam4Image(sam4Index) + tail, kWidth,
         [](int x, int y) { return samRgb(kSamPalette[size_t(sam4Index(x, y))]); }},
        {21, "ss3", sam3Image() + tail, 512, [](int x, int y) { return samRgb(kSamPalette[size_t(sam3Index(x, y))]); }},
        {22, "sl4", sam4Image(sam4Index) + tail + sam4Image(sam4IndexB) + tail, kWidth,
         [](int x, int y) {
             return mean(samRgb(kSamPalette[size_t(sam4Index(x, y))]), samRgb(kSamPalette[size_t(sam4IndexB(x, y))]));
         }},
    };
}

RgbImage viewed(const PixelCase& c) {
    const auto file = recogniseScreenBytes(c.file, c.extension);
    if (!file) return {};
    EXPECT_EQ(file->kind(), c.kind) << c.extension;
    // As the viewer opens a file: the options the file starts with, then decode and draw.
    const DecodeOptions options = optionsOnLoading(*file, DecodeOptions{});
    Screen s;
    decodeScreenFile(*file, options, s);
    RgbImage image(c.width, kHeight);
    std::fill(image.pixels.begin(), image.pixels.end(), kUndrawn);
    renderViewedScreen(s, *file, image, false);
    return image;
}

TEST(ViewerPixels, EveryKindDrawsTheFileItIsGiven) {
    const std::vector<PixelCase> all = cases();
    for (const PixelCase& c : all) {
        const std::string what = "kind " + std::to_string(c.kind) + " ." + c.extension;
        SCOPED_TRACE(what);
        const RgbImage image = viewed(c);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, kHeight);
        if (!c.expected) {
            const bool attributes = c.kind == 9;
            expectChunks(image, [&](int cell) { return attributes ? cellColours(cell) : Cell{0, 7, 0}; }, what);
            continue;
        }
        int wrong = 0;
        for (int y = 0; y < kHeight && wrong < 5; ++y)
            for (int x = 0; x < c.width && wrong < 5; ++x)
                if (image.at(x, y) != c.expected(x, y)) {
                    ++wrong;
                    ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << image.at(x, y)
                                  << ", expected " << c.expected(x, y);
                }
    }
    // Every kind the viewer shows has its case here.
    for (const ScreenKind& k : screenKinds()) {
        if (k.viewer == 0) continue;
        bool covered = false;
        for (const PixelCase& c : all) covered = covered || c.kind == k.kind;
        EXPECT_TRUE(covered) << "no pixel case for kind " << k.kind;
    }
}

}  // namespace
}  // namespace vextor
