// Raw screen files: where every byte of every kind lands. Expected offsets are worked out by
// hand or with the Spectrum's own address bit arithmetic, never with the code under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "formats/raw_layouts.h"
#include "formats/screen_kinds.h"

namespace vextor {
namespace {

// Offset of character column c, line y in a ZX-ordered bitmap, as the display hardware
// builds the address: 010 y7 y6 y2 y1 y0 | y5 y4 y3 c4 c3 c2 c1 c0, minus 0x4000.
int zxAddress(int c, int y) {
    // Three fields of y move to new places and the column fills the low five bits. For c = 12, y =
    // 150 they are 128 << 5 = 4096, 6 << 8 = 1536 and 16 << 2 = 64, so the offset is 4096 + 1536 +
    // 64 + 12 = 5708.
    return ((y & 0xC0) << 5) | ((y & 0x07) << 8) | ((y & 0x38) << 2) | c;
}

// Sets the eight pixels of a byte column from a byte value, leftmost pixel = bit 7.
template <typename SetPixel>
void putByte(int c, int y, int value, SetPixel set) {
    // The setter receives 0 as well as 1, so pixels left from an earlier pattern are cleared. A
    // value of 0x80 sets pixel 8c alone.
    for (int k = 0; k < 8; ++k) set(8 * c + k, y, (value >> (7 - k)) & 1);
}

// A byte value that differs between neighbouring columns, lines and thirds.
int patternByte(int c, int y, int salt) { return (c * 7 + y * 3 + (y / 64) * 101 + salt) & 0xFF; }

// Cell k gets ink k%8, paper (k/8)%8, bright (k/64)%2: its attribute byte is k & 0x7F.
void numberCells(AttributeArray& ink, AttributeArray& paper, AttributeArray& bright, int offset = 0) {
    for (int k = 0; k < kAttributeCells; ++k) {
        // The offset shifts the numbering so that the attribute sets of one screen differ: cell 0
        // has ink 0 in the first set, ink 1 in the second and ink 2 in the third.
        const int v = k + offset;
        ink[size_t(k)] = int16_t(v % 8);
        paper[size_t(k)] = int16_t((v / 8) % 8);
        bright[size_t(k)] = int16_t((v / 64) % 2);
    }
}

// Fills the pixel plane, the three colour planes and the three attribute sets with different
// patterns, so that a layout which takes the right shape from the wrong source fails.
Screen patternScreen() {
    Screen s;
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 32; ++c) {
            putByte(c, y, patternByte(c, y, 0), [&](int x, int yy, int v) { s.pixel(x, yy) = uint8_t(v); });
            // The salts 50, 100 and 150 mark the red, green and blue planes; the plane test below
            // names its bitmaps by them.
            putByte(c, y, patternByte(c, y, 50), [&](int x, int yy, int v) { s.red(x, yy) = int16_t(v); });
            putByte(c, y, patternByte(c, y, 100), [&](int x, int yy, int v) { s.green(x, yy) = int16_t(v); });
            putByte(c, y, patternByte(c, y, 150), [&](int x, int yy, int v) { s.blue(x, yy) = int16_t(v); });
        }
    numberCells(s.ink, s.paper, s.bright);
    numberCells(s.ink2, s.paper2, s.bright2, 1);
    numberCells(s.ink3, s.paper3, s.bright3, 2);
    return s;
}

// Changes the encoding alone and leaves the other options at their defaults.
RawOptions withEncoding(Encoding e) {
    RawOptions o;
    o.encoding = e;
    return o;
}

// The byte expected for a cell numbered without offset. Cell 200 has ink 0, paper 25 % 8 = 1 and
// bright 3 % 2 = 1, which makes 0 + 8 + 64 = 72 = 200 & 0x7F.
int attributeOf(int k) { return k & 0x7F; }

TEST(RawLayouts, SinglePixelsLandAtTheirZxBitmapOffsets) {
    struct Case { int x, y, offset, value; };
    const Case cases[] = {
        {0, 0, 0, 0x80},   {7, 0, 0, 0x01},      {8, 0, 1, 0x80},     {0, 1, 256, 0x80},
        {0, 8, 32, 0x80},  {0, 63, 2016, 0x80},  {0, 64, 2048, 0x80}, {100, 150, 5708, 0x08},
        {255, 191, 6143, 0x01},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case, so exactly one bitmap byte may differ from zero.
        Screen s;
        s.pixel(c.x, c.y) = 1;
        const auto bytes = buildRawImage(s, 1, {});
        // 6144 bitmap bytes and 768 attributes. The loop below stops at the end of the bitmap,
        // since the attributes are not the subject here.
        ASSERT_EQ(bytes.size(), 6912u);
        for (int i = 0; i < 6144; ++i)
            ASSERT_EQ(bytes[size_t(i)], i == c.offset ? c.value : 0) << "pixel " << c.x << "," << c.y << " byte " << i;
    }
}

TEST(RawLayouts, OnlyTheValueOneIsInk) {
    Screen s;
    s.pixel(0, 0) = 2;  // not a ZX pixel value; renders as paper, so it must save as paper
    s.pixel(1, 0) = 1;
    EXPECT_EQ(buildRawImage(s, 1, {})[0], 0x40);
}

TEST(RawLayouts, StandardScreenHoldsBitmapThenCellOrderAttributes) {
    Screen s = patternScreen();
    const auto bytes = buildRawImage(s, 1, {});
    ASSERT_EQ(bytes.size(), 6912u);
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 32; ++c) ASSERT_EQ(bytes[size_t(zxAddress(c, y))], patternByte(c, y, 0));
    // Attributes follow in plain reading order, 32 to a row, without the rearranged lines of the
    // bitmap.
    for (int k = 0; k < 768; ++k) ASSERT_EQ(bytes[size_t(6144 + k)], attributeOf(k));
}

TEST(RawLayouts, BlackAndWhiteScreenFollowsItsSizeUntilAnAttributeDiffers) {
    Screen s = patternScreen();
    for (int k = 0; k < 768; ++k) {
        // Black ink on bright white paper in all cells is the state in which the small file loses
        // nothing by leaving the attributes out.
        s.ink[size_t(k)] = 0;
        s.paper[size_t(k)] = 7;
        s.bright[size_t(k)] = 1;
    }
    RawOptions small;
    small.bwSize = BwSize::Bitmap6144;
    // Kind 0 writes attributes by default; the small size has to be asked for.
    EXPECT_EQ(buildRawImage(s, 0, {}).size(), 6912u);
    EXPECT_EQ(buildRawImage(s, 0, small).size(), 6144u);

    // With the last cell changed, a check that stops early would still see a plain screen and drop
    // the colour.
    s.paper[767] = 2;  // one painted cell, the last one checked
    const Screen before = s;
    // The small size is still requested, but the file must be the full one, as the painted cell
    // could not be stored otherwise.
    const auto bytes = buildRawImage(s, 0, small);
    ASSERT_EQ(bytes.size(), 6912u);
    EXPECT_EQ(bytes[6144 + 767], 0 + 8 * 2 + 64);
    // The differing cell turns kind 0 into kind 1, the same screen with attributes; a kind other
    // than 0 comes back as it went in.
    EXPECT_EQ(bwTestKind(s, 0), 1);
    EXPECT_EQ(bwTestKind(s, 4), 4);
    EXPECT_EQ(s.paper, before.paper);  // the test never changes the screen
}

TEST(RawLayouts, MulticolourEncodings) {
    Screen s = patternScreen();

    const auto progressive = buildRawImage(s, 2, withEncoding(Encoding::Progressive));
    ASSERT_EQ(progressive.size(), 12288u);
    // One attribute for each byte of the bitmap, 32 * 192 = 6144, stored line after line although
    // the bitmap keeps the ZX order.
    for (int k = 0; k < 6144; ++k) ASSERT_EQ(progressive[size_t(6144 + k)], attributeOf(k));
    EXPECT_EQ(progressive[size_t(zxAddress(5, 77))], patternByte(5, 77, 0));

    const auto timex = buildRawImage(s, 2, withEncoding(Encoding::TimexPentagon));
    ASSERT_EQ(timex.size(), 12288u);
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 32; ++c) {
            ASSERT_EQ(timex[size_t(zxAddress(c, y))], patternByte(c, y, 0));
            ASSERT_EQ(timex[size_t(6144 + zxAddress(c, y))], attributeOf(c + 32 * y));
        }

    const auto glory = buildRawImage(s, 2, withEncoding(Encoding::Glory));
    ASSERT_EQ(glory.size(), 12288u);
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 32; ++c) ASSERT_EQ(glory[size_t(32 * y + c)], 255 - patternByte(c, y, 0));
    for (int k = 0; k < 6144; ++k) ASSERT_EQ(glory[size_t(6144 + k)], attributeOf(k));
}

TEST(RawLayouts, GloryStoresAnAllPaperLineAsBytesOf255) {
    Screen s;
    // Pixel 3 is bit 4, 0x10, so its byte is stored as 239.
    s.pixel(3, 0) = 1;  // line 0 has ink, line 1 has none
    const auto bytes = buildRawImage(s, 2, withEncoding(Encoding::Glory));
    EXPECT_EQ(bytes[0], 255 - 0x10);
    // A line without ink must go through the same inversion as the others and not be left as
    // zeros.
    for (int c = 0; c < 32; ++c) EXPECT_EQ(bytes[size_t(32 + c)], 255);
}

TEST(RawLayouts, Sm2CarriesTheSpectrumPaletteAndKeepsIt) {
    Screen s = patternScreen();
    // Values that differ from the Spectrum palette in all places, so that a replaced entry can be
    // told from one that was kept.
    for (int k = 0; k < 32; ++k) s.samPalette[size_t(k)] = 100 + k;
    const auto bytes = buildRawImage(s, 2, withEncoding(Encoding::Sm2));
    // 8192 bytes up to the attributes, 6144 attributes and a tail of 41: 16 + 4 + 16 + 4 + 1.
    ASSERT_EQ(bytes.size(), 14377u);
    for (int y = 0; y < 192; ++y)
        for (int c = 0; c < 32; ++c) ASSERT_EQ(bytes[size_t(32 * y + c)], patternByte(c, y, 0));
    // The bitmap fills 6144 bytes and zeros pad it to 8192, where the attributes begin.
    for (int i = 6144; i < 8192; ++i) ASSERT_EQ(bytes[size_t(i)], 0);
    for (int k = 0; k < 6144; ++k) ASSERT_EQ(bytes[size_t(8192 + k)], attributeOf(k));

    const std::vector<uint8_t> spectrum{0, 16, 32, 48, 64, 80, 96, 120, 0, 17, 34, 51, 68, 85, 102, 127};
    // The same sixteen colours appear twice, each time followed by four fixed bytes, and 255
    // closes the file.
    std::vector<uint8_t> tail = spectrum;
    tail.insert(tail.end(), {0, 17, 34, 127});
    tail.insert(tail.end(), spectrum.begin(), spectrum.end());
    tail.insert(tail.end(), {0, 17, 34, 127, 255});
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14336, bytes.end()), tail);

    // Building this file also writes to the screen it is given: the first sixteen palette entries
    // now hold the Spectrum colours. A caller that needs the old ones must copy them first.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(s.samPalette[size_t(k)], spectrum[size_t(k)]);
    EXPECT_EQ(s.samPalette[16], 116);  // palette B is left alone
}

TEST(RawLayouts, AttributeOnlyKinds) {
    Screen s = patternScreen();
    // zxOrder says whether cells are stored at their ZX bitmap offsets or one after another. Of
    // the kind 3 encodings below it holds for the Timex one alone, and the Sm2 one has neither gap
    // nor palette here.
    struct Case { int kind; Encoding encoding; size_t size; bool zxOrder; };
    const Case cases[] = {
        {3, Encoding::Progressive, 6144, false}, {3, Encoding::Glory, 6144, false},
        {3, Encoding::Sm2, 6144, false},         {3, Encoding::TimexPentagon, 6144, true},
        {4, Encoding::Progressive, 768, false},  {10, Encoding::Progressive, 3072, false},
    };
    for (const Case& c : cases) {
        const auto bytes = buildRawImage(s, c.kind, withEncoding(c.encoding));
        ASSERT_EQ(bytes.size(), c.size) << "kind " << c.kind;
        for (int k = 0; k < int(c.size); ++k) {
            const int at = c.zxOrder ? zxAddress(k % 32, k / 32) : k;
            ASSERT_EQ(bytes[size_t(at)], attributeOf(k)) << "kind " << c.kind << " cell " << k;
        }
    }
}

TEST(RawLayouts, PlaneKindsStackTheirBitmapsAndAttributeSets) {
    Screen s = patternScreen();
    // A bitmap part names the salt of its plane; an attribute part the numbering offset of
    // its set (0, 1, 2 for sets 1..3) and its number of cells.
    struct Part { int offset; int salt; int setOffset; int cells; };
    auto bitmap = [](int offset, int salt) { return Part{offset, salt, 0, 0}; };
    // A salt of -1 marks an attribute part; bitmap salts are never negative, and the loop below
    // tells the two apart by that sign.
    auto attributes = [](int offset, int setOffset, int cells) { return Part{offset, -1, setOffset, cells}; };
    struct Case { int kind; size_t size; std::vector<Part> parts; };
    // Each part starts where the one before it ends. For kind 7 that is 6144 + 768 = 6912, then
    // 6912 + 6144 = 13056, then 13056 + 768 = 13824, the size of the file.
    const Case cases[] = {
        {6, 12288, {bitmap(0, 50), bitmap(6144, 100)}},
        {7, 13824, {bitmap(0, 50), attributes(6144, 1, 768), bitmap(6912, 100), attributes(13056, 2, 768)}},
        {11, 18432, {bitmap(0, 50), bitmap(6144, 100), bitmap(12288, 150)}},
        {12, 9216, {bitmap(0, 0), attributes(6144, 0, 3072)}},
    };
    for (const Case& c : cases) {
        const auto bytes = buildRawImage(s, c.kind, {});
        ASSERT_EQ(bytes.size(), c.size) << "kind " << c.kind;
        for (const Part& p : c.parts) {
            if (p.salt >= 0) {
                for (int y = 0; y < 192; ++y)
                    for (int col = 0; col < 32; ++col)
                        ASSERT_EQ(bytes[size_t(p.offset + zxAddress(col, y))], patternByte(col, y, p.salt))
                            << "kind " << c.kind << " bitmap at " << p.offset;
            } else {
                for (int k = 0; k < p.cells; ++k)
                    ASSERT_EQ(bytes[size_t(p.offset + k)], (k + p.setOffset) & 0x7F)
                        << "kind " << c.kind << " attributes at " << p.offset;
            }
        }
    }
}

TEST(RawLayouts, TimexHiResSplitsEachLineIntoEvenAndOddByteColumns) {
    // The line of 512 pixels has 64 byte columns. Column n goes to place n / 2 of the first 6144
    // bytes if n is even, of the second 6144 if it is odd, each half in ZX order.
    Screen s;
    s.pixel(0, 0) = 1;     // byte column 0: even, first byte
    s.pixel(9, 0) = 1;     // byte column 1: odd, first byte, second pixel
    s.pixel(16, 1) = 1;    // byte column 2: even, second byte of line 1
    s.pixel(511, 191) = 1; // byte column 63: odd, last byte
    const auto bytes = buildRawImage(s, 8, {});
    ASSERT_EQ(bytes.size(), 12289u);
    // Collects the bytes that are not zero with their offsets, so the comparison also fails on a
    // stray byte anywhere in the two halves.
    std::vector<std::pair<int, int>> set;
    for (int i = 0; i < 12288; ++i)
        if (bytes[size_t(i)]) set.push_back({i, bytes[size_t(i)]});
    const std::vector<std::pair<int, int>> expected{{0, 0x80}, {257, 0x80}, {6144, 0x40}, {6144 + 6143, 0x01}};
    EXPECT_EQ(set, expected);
    // One byte for the Timex port follows the two halves. The line below pins its value as a
    // number, so a change to the constant itself is noticed.
    EXPECT_EQ(bytes[12288], kTimexHiResPortByte);
    EXPECT_EQ(kTimexHiResPortByte, 6);
}

TEST(RawLayouts, ChunkBytesFollowTheFiveOptions) {
    // Levels (15, 0) in the first pair of the first row, everything else level 7 (dark enough
    // to tell apart from 0 and 15 in every option).
    Screen s;
    // The 64 by 48 levels are held in the top left corner of the red plane, one level of 0 to 15
    // in each element.
    for (int row = 0; row < 48; ++row)
        for (int col = 0; col < 64; ++col) s.red(col, row) = 7;
    s.red(0, 0) = 15;
    s.red(1, 0) = 0;
    struct Case { ChunkOptions o; int index; int value; int rest; };
    // Takes the options in the order of the struct: high and low halves exchanged, bits reversed,
    // x reversed, y reversed, inverted.
    auto opts = [](bool hl, bool rb, bool rx, bool ry, bool inv) { return ChunkOptions{hl, rb, rx, ry, inv}; };
    // Without inversion a level is stored as 15 minus itself: 7 gives 8 and the rest is 0x88.
    // Inverted, it is stored as it is, hence 0x77. Reversing x or y moves whole bytes, to column
    // 31 or row 47, and leaves the two halves of a byte in place.
    const Case cases[] = {
        {opts(false, false, false, false, false), 0, 0xF0, 0x88},  // left 0 low, right 15 high
        {opts(true, false, false, false, false), 0, 0x0F, 0x88},
        {opts(false, false, false, false, true), 0, 0x0F, 0x77},
        {opts(true, false, false, false, true), 0, 0xF0, 0x77},
        {opts(false, true, false, false, false), 0, 0x0F, 0x11},   // 1111 0000 and 1000 1000 reversed
        {opts(false, false, true, false, false), 31, 0xF0, 0x88},
        {opts(false, false, false, true, false), 47 * 32, 0xF0, 0x88},
        {opts(false, false, true, true, false), 47 * 32 + 31, 0xF0, 0x88},
    };
    for (const Case& c : cases) {
        RawOptions o;
        o.chunks = c.o;
        const auto bytes = buildRawImage(s, 5, o);
        // Two levels share a byte, so a row takes 32 bytes and the 48 rows take 1536.
        ASSERT_EQ(bytes.size(), 1536u);
        for (int i = 0; i < 1536; ++i)
            ASSERT_EQ(bytes[size_t(i)], i == c.index ? c.value : c.rest) << "case at " << c.index << " byte " << i;
    }
    // Kind 9 has the same chunk bytes first and adds 768 attributes, one for each cell of 8 by 8
    // pixels, from offset 1536.
    const auto withAttributes = buildRawImage(s, 9, {});
    ASSERT_EQ(withAttributes.size(), 2304u);
    EXPECT_EQ(withAttributes[0], 0xF0);
    EXPECT_EQ(withAttributes[1536], attributeByte(0, 0, 0));
}

TEST(RawLayouts, ReversedBitsMirrorsAsymmetricBytes) {
    Screen s;
    s.red(0, 0) = 1;  // left 1, right 0; with H/L and inverted the byte is 0x10
    RawOptions o;
    o.chunks = {true, true, false, false, true};
    // 0x10 is 0001 0000 and reversed 0000 1000. An exchange of the two halves would give 0x01, so
    // this byte tells the two operations apart.
    EXPECT_EQ(buildRawImage(s, 5, o)[0], 0x08);
}

TEST(RawLayouts, BlockCodesComeFromPaper3) {
    Screen s = patternScreen();
    // Sixteen codes, 128 to 143, the range of the Spectrum's block graphics characters. They
    // replace the numbering that patternScreen gave this set.
    for (int k = 0; k < 768; ++k) s.paper3[size_t(k)] = int16_t(128 + k % 16);
    const auto blocks = buildRawImage(s, 13, {});
    ASSERT_EQ(blocks.size(), 768u);
    const auto withAttributes = buildRawImage(s, 14, {});
    ASSERT_EQ(withAttributes.size(), 1536u);
    for (int k = 0; k < 768; ++k) {
        ASSERT_EQ(blocks[size_t(k)], 128 + k % 16);
        ASSERT_EQ(withAttributes[size_t(k)], 128 + k % 16);
        // The attributes of kind 14 come from the first set, although its codes are taken from the
        // third.
        ASSERT_EQ(withAttributes[size_t(768 + k)], attributeOf(k));
    }
}

// The expected end of a SAM file: sixteen colours from each of the two given places in the
// palette, each group followed by four fixed bytes, then 255, which makes 41 bytes. Passing one
// place twice repeats its colours.
std::vector<uint8_t> samTail(const Screen& s, int first, int second) {
    std::vector<uint8_t> t;
    for (int base : {first, second}) {
        for (int k = 0; k < 16; ++k) t.push_back(uint8_t(s.samPalette[size_t(base + k)]));
        t.insert(t.end(), {0, 17, 34, 127});
    }
    t.push_back(255);
    return t;
}

// Gives the 512 wide pixel plane, the 256 wide green plane and the 32 palette entries values of
// their own. The entries run from 1 to 94 without a repeat, so the halves of the palette cannot be
// confused.
Screen samScreen() {
    Screen s;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) s.pixel(x, y) = uint8_t((x + y) % 16);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) s.green(x, y) = int16_t((x * 3 + y) % 16);
    for (int k = 0; k < 32; ++k) s.samPalette[size_t(k)] = 3 * k + 1;
    return s;
}

TEST(RawLayouts, SamMode4PacksTwoPixelsABytePlusPaletteTail) {
    Screen s = samScreen();
    s.pixel(0, 0) = 0xA;
    s.pixel(1, 0) = 0x5;
    // Both kinds must give the same file. They read 256 of the 512 columns: 128 bytes a line,
    // 24576 in all, with the tail of 41 after them.
    for (int kind : {19, 20}) {
        const auto bytes = buildRawImage(s, kind, {});
        ASSERT_EQ(bytes.size(), 24617u);
        // The left pixel is the high half of the byte; unequal halves show which is which.
        EXPECT_EQ(bytes[0], 0xA5);
        for (int y = 0; y < 192; ++y)
            for (int k = 0; k < 128; ++k)
                if (y || k) {
                    ASSERT_EQ(bytes[size_t(128 * y + k)], ((2 * k + y) % 16) * 16 + (2 * k + 1 + y) % 16);
                }
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 24576, bytes.end()), samTail(s, 0, 16));
    }
}

TEST(RawLayouts, SamMode3ExchangesTheTwoBitsOfEachPixel) {
    Screen s = samScreen();
    // Exchanging the bits turns 0, 1, 2, 3 into 0, 2, 1, 3, which packs as 00 10 01 11 = 0x27. The
    // values 0 and 3 stay the same, so it is 1 and 2 that reveal a missing exchange.
    for (int x = 0; x < 512; ++x) s.pixel(x, 0) = uint8_t(x % 4);  // 0, 1, 2, 3 ...
    s.pixel(508, 191) = 3;
    s.pixel(509, 191) = 0;
    s.pixel(510, 191) = 0;
    s.pixel(511, 191) = 1;
    const auto bytes = buildRawImage(s, 21, {});
    ASSERT_EQ(bytes.size(), 24617u);
    for (int k = 0; k < 128; ++k) ASSERT_EQ(bytes[size_t(k)], 0x27);
    EXPECT_EQ(bytes[128 * 191 + 127], 0xC2);  // 3 0 0 2
    // Here both places in the tail hold the first sixteen colours, while mode 4 above stores the
    // two halves of the palette.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 24576, bytes.end()), samTail(s, 0, 0));
}

TEST(RawLayouts, SamInterlaceIsTwoMode4ImagesWithOnePaletteEach) {
    Screen s = samScreen();
    const auto bytes = buildRawImage(s, 22, {});
    // Two complete images of 24617 bytes, so the second begins at 24617 with a tail of its own.
    ASSERT_EQ(bytes.size(), 49234u);
    EXPECT_EQ(bytes.size(), 2 * buildRawImage(s, 20, {}).size());
    EXPECT_EQ(bytes[1], 0x23);                 // pixels (2, 0) and (3, 0)
    // The second image takes its pixels from the green plane: 2 * 3 = 6 and 3 * 3 = 9.
    EXPECT_EQ(bytes[24617 + 1], (6 * 16) + 9); // planeG (2, 0) and (3, 0)
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 24576, bytes.begin() + 24617), samTail(s, 0, 0));
    // Each image repeats one half of the palette, the first entries 0 to 15 and the second entries
    // 16 to 31.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 24617 + 24576, bytes.end()), samTail(s, 16, 16));
}

TEST(RawLayouts, KindsThatDoNotExistHaveNoFile) {
    Screen s;
    // Values below the first kind, in the gap from 15 to 18, and above the last. All three lookups
    // must answer with an empty result and not fail.
    for (int kind : {-1, 15, 16, 17, 18, 23, 100}) {
        EXPECT_TRUE(buildRawImage(s, kind, {}).empty()) << kind;
        EXPECT_EQ(findScreenKind(kind), nullptr) << kind;
        EXPECT_TRUE(kindExtension(kind, {}).empty()) << kind;
    }
}

// The extension and description texts are what the user sees in file names and the viewer's
// status line, so they are pinned here as the user reads them.
TEST(ScreenKinds, ExtensionsAndDescriptions) {
    struct Case { int kind; const char* extension; const char* description; };
    const Case cases[] = {
        {0, "scr", "SCR, no attribute"},           {1, "scr", "SCR, 32x24 attribute"},
        {2, "mlt", "Multicol, 32x192 attribute"},  {3, "mtl", "Multicol, 32x192 attribute mask"},
        {4, "atr", "32x24 Attribute mask"},        {5, "chk", "64x48 Chunks, no attribute"},
        {6, "lcm", "2xSCR, no attribute, lace"},   {7, "lce", "2xSCR, 2x32x24 attribute, lace"},
        {8, "scr", "512x192 Timex Hires"},         {9, "cck", "64x48 Chunks, 32x192 attribute"},
        {10, "afl", "FLI, 32x96 Attribute mask"},  {11, "rgb", "3xSCR RGB"},
        {12, "ifl", "IFLI, 32x24 attribute"},      {13, "blk", "64x48 Block GFX, no attribute"},
        {14, "blc", "64x48 Block GFX, 32x24 attribute"}, {19, "ss4", "Sam Coupe mode 4"},
        {20, "ss4", "Sam Coupe mode 4"},           {21, "ss3", "Sam Coupe mode 3"},
        {22, "sl4", "Sam mode 4 Laced"},
    };
    // Equal counts make the table complete: together with the lookups below, a kind added to the
    // program fails here until it has a row.
    ASSERT_EQ(screenKinds().size(), std::size(cases));
    for (const Case& c : cases) {
        const ScreenKind* k = findScreenKind(c.kind);
        ASSERT_NE(k, nullptr) << c.kind;
        EXPECT_EQ(kindExtension(c.kind, {}), c.extension) << c.kind;
        // Compares the characters; a plain comparison of the two pointers would say nothing about
        // the text.
        EXPECT_STREQ(k->description, c.description);
    }
    EXPECT_EQ(kindExtension(2, withEncoding(Encoding::TimexPentagon)), "scr");
    EXPECT_EQ(kindExtension(2, withEncoding(Encoding::Glory)), "mlt");
    EXPECT_EQ(kindExtension(2, withEncoding(Encoding::Sm2)), "ss2");
    // The ColourDraw setting takes precedence over the encoding: kind 2 with Sm2 changes from ss2
    // to cdi.
    RawOptions colourDraw = withEncoding(Encoding::Sm2);
    colourDraw.colourDraw = true;
    EXPECT_EQ(kindExtension(2, colourDraw), "cdi");
    EXPECT_EQ(kindExtension(3, colourDraw), "cdi");
    EXPECT_EQ(kindExtension(1, colourDraw), "scr");  // only the multicolour kinds switch
}

TEST(ScreenKinds, EverySettingSelectsALayoutOfTheKind) {
    Screen s;
    // Walks through all kinds with both sizes and all encodings, including settings a kind has no
    // use for; those must lead to a layout as well.
    for (const ScreenKind& k : screenKinds()) {
        for (BwSize size : {BwSize::Full6912, BwSize::Bitmap6144})
            for (const EncodingInfo& e : kEncodings) {
                RawOptions o = withEncoding(e.encoding);
                o.bwSize = size;
                const KindLayout* layout = k.layout(layoutVariant(k.kind, o));
                ASSERT_NE(layout, nullptr) << "kind " << k.kind;
                // The size is known in two places, the bytes built and the pieces described by the
                // layout, and they have to agree for each setting.
                EXPECT_EQ(int(buildRawImage(s, k.kind, o).size()), layout->pieces.size()) << "kind " << k.kind;
                EXPECT_FALSE(layout->tape.empty()) << "kind " << k.kind;
            }
    }
}

TEST(ScreenKinds, RecognisedSizesFitTheLayoutAndNeverOverlap) {
    // A size range already claimed for an extension, with both ends included. Two claims that
    // overlap would leave the kind of a file undecided.
    struct Seen { std::string ext; size_t lo, hi; int kind; };
    std::vector<Seen> seen;
    for (const ScreenKind& k : screenKinds())
        for (const Recognition& r : k.recognition) {
            const KindLayout* layout = k.layout(r.variant);
            ASSERT_NE(layout, nullptr) << "kind " << k.kind;
            // A file is never longer than its layout; a shorter one reads the rest as zeros.
            // A ColourDraw file is a packed stream that is unpacked into the layout.
            if (!r.colourDraw) EXPECT_LE(r.maxSize, size_t(layout->pieces.size())) << "kind " << k.kind;
            EXPECT_LE(r.minSize, r.maxSize) << "kind " << k.kind;
            EXPECT_EQ(k.viewer != 0, true) << "kind " << k.kind << " is recognised but never shown";
            // Two ranges overlap when each begins no later than the other ends: 6144 to 6912 and
            // 6912 to 7000 share 6912. Ranges are stored after this loop, so each pair is compared
            // once and none with itself.
            for (const Seen& o : seen)
                EXPECT_FALSE(o.ext == r.extension && r.minSize <= o.hi && o.lo <= r.maxSize)
                    << "kind " << k.kind << " and kind " << o.kind << " claim the same ." << o.ext << " size";
            seen.push_back({r.extension, r.minSize, r.maxSize, k.kind});
        }
}

TEST(ScreenKinds, ColourDrawWindowIsClampedAndOrdered) {
    // The two lines arrive in the wrong order and out of range: 300 is limited to 191 and -5 to 0,
    // and then the smaller becomes the top. x stops at 16.
    const ColourDrawWindow w = normalisedColourDrawWindow({40, 300, -5});
    EXPECT_EQ(w.x, 16);
    EXPECT_EQ(w.yTop, 0);
    EXPECT_EQ(w.yBottom, 191);
    // Both lines are in range here, so they are exchanged and otherwise unchanged.
    const ColourDrawWindow v = normalisedColourDrawWindow({3, 120, 20});
    EXPECT_EQ(v.yTop, 20);
    EXPECT_EQ(v.yBottom, 120);
}

}  // namespace
}  // namespace vextor
