// Reading typed numbers and normalising the settings record before a conversion or save.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>

#include "modes/settings_text.h"

namespace vextor {
namespace {

// Checks the step between what is typed and what a conversion or save accepts. leadingNumber turns
// text into a number, decompressAddressOf limits an address, and whole records go through
// normaliseSettings, whose result is dereferenced to read it back, or normaliseSaveOptions, which
// changes its argument in place. The tests feed values outside a range and compare the outcome
// with the limit they must end at.
TEST(LeadingNumber, ReadsTheNumberATextStartsWith) {
    // Digits beyond the range of int stop at INT_MAX or INT_MIN instead of wrapping, so a later
    // clamp still ends at the right side.
    const std::pair<const char*, int> cases[] = {
        {"999", 999},  {"12abc", 12},   {"abc", 0},   {"", 0},      {"0", 0},
        {"007", 7},    {" 42", 42},     {"-5", -5},   {"+7", 7},    {"-", 0},
        {"1 2", 1},    {"a1", 0},       {"58624x", 58624},
        {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(leadingNumber(text), expected) << '"' << text << '"';
}

// A standard screen takes 6912 bytes, and 58624 + 6912 = 65536, so 58624 is the last start at
// which it fits in 64K; 58625 comes down by one. Text without digits reads as 0 and passes.
TEST(DecompressAddress, IsClampedToWhereTheScreenStillFits) {
    const std::pair<const char*, int> cases[] = {
        {"16384", 16384}, {"49152", 49152}, {"58624", 58624}, {"58625", 58624},
        {"60000", 58624}, {"99999", 58624}, {"-5", 0},        {"abc", 0},       {"", 0},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(decompressAddressOf(text), expected) << '"' << text << '"';
}

// The conversions trust what they are given only because nothing but normaliseSettings makes it.
static_assert(!std::is_default_constructible_v<NormalisedSettings>);
// Together with the next line this makes passing plain Settings where NormalisedSettings is
// expected a compile error, whether by explicit construction or by conversion.
static_assert(!std::is_constructible_v<NormalisedSettings, Settings>);
static_assert(!std::is_convertible_v<Settings, NormalisedSettings>);

// The defaults have to lie inside their own ranges already. The literals also pin the default
// values themselves.
TEST(NormaliseSettings, LeavesTheDefaultsAlone) {
    Settings s;
    s = *normaliseSettings(s);
    const Settings d;
    EXPECT_EQ(s.area, d.area);
    EXPECT_EQ(s.paletteArea, d.paletteArea);
    EXPECT_EQ(s.adjust, d.adjust);
    EXPECT_EQ(s.paletteBase, 36);
    EXPECT_EQ(s.maxColourIndex, 15);
    EXPECT_EQ(s.rainbowYBottom, 191);
}

// The bounds are ordered pair by pair: 20, 5 becomes 5, 20 and 23, 0 becomes 0, 23. Neither bound
// is lost.
TEST(NormaliseSettings, SwapsReversedAreasKeepingBothBounds) {
    Settings s;
    s.area = {20, 5, 23, 0};
    s = *normaliseSettings(s);
    EXPECT_EQ(s.area, (Area{5, 20, 0, 23}));
}

// Columns end at 255 and lines at 191. In the third row 500 becomes 191 and the pair 191, 20 is
// then turned round; in the last row both negative lines become 0.
TEST(NormaliseSettings, ClampsThePaletteAreaBeforeOrderingIt) {
    struct Case {
        PixelArea typed, expected;
    };
    const Case cases[] = {
        {{200, 100, 0, 191}, {100, 200, 0, 191}},
        {{999, 100, 0, 191}, {100, 255, 0, 191}},  // "999" reads as 255, then the pair is ordered
        {{0, 999, 500, 20}, {0, 255, 20, 191}},
        {{-3, 10, -1, -2}, {0, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        Settings s;
        s.paletteArea = c.typed;
        s = *normaliseSettings(s);
        EXPECT_EQ(s.paletteArea, c.expected) << c.typed.x1 << "," << c.typed.x2 << "," << c.typed.y1 << ","
                                             << c.typed.y2;
    }
}

// Many inputs lie one step outside, so the exact limit is tested: 256 gives 255, 17 gives 16, 101
// gives 100.
TEST(NormaliseSettings, KeepsEveryValueInsideItsControlsRange) {
    Settings s;
    s.adjust = {-1, 256, 0, 255, 999, 1, 2, 3, 4, 5};
    // Both rules meet here: -4, 40 becomes 0, 31, while 30, -1 is clamped to 23, 0 and then
    // swapped.
    s.area = {-4, 40, 30, -1};
    s.brightMethod = 9;
    s.rainbowX = 17;
    s.rainbowYTop = 999;
    s.rainbowYBottom = -1;
    s.paletteBase = 10;
    s.maxColourIndex = 99;
    s.errorPercent = 101;
    s.levelTable = {-1, 5, 2};
    s.range = {7, 0, -7};
    s.diffusionMethod = 10;
    s.pixelComputing = 2;
    s.clustering = -1;
    s = *normaliseSettings(s);
    EXPECT_EQ(s.adjust, (std::array<int, 10>{0, 255, 0, 255, 255, 1, 2, 3, 4, 5}));
    EXPECT_EQ(s.area, (Area{0, 31, 0, 23}));
    EXPECT_EQ(s.brightMethod, 3);
    EXPECT_EQ(s.rainbowX, 16);
    // The ColourDraw lines stay on the screen; their order is left to the render.
    EXPECT_EQ(s.rainbowYTop, 191);
    EXPECT_EQ(s.rainbowYBottom, 0);
    // The lower limit is not 0 for this one, so 10 is raised.
    EXPECT_EQ(s.paletteBase, 25);
    EXPECT_EQ(s.maxColourIndex, 15);
    EXPECT_EQ(s.errorPercent, 100);
    EXPECT_EQ(s.levelTable, (std::array<int, 3>{0, 4, 2}));
    EXPECT_EQ(s.range, (std::array<int, 3>{4, 0, 0}));
    EXPECT_EQ(s.diffusionMethod, 9);
    EXPECT_EQ(s.pixelComputing, 1);
    EXPECT_EQ(s.clustering, 0);
}

// The tape name is cut to nine characters, which leaves the tenth place of a tape header for the
// suffix that kinds with several files add.
TEST(NormaliseSaveOptions, ClampsNumbersAndCutsTheTapeName) {
    SaveOptions o;
    o.format = SaveFormat(9);
    o.bwSize = 2;
    o.encoding = -1;
    o.tapeName = "averylongname";
    o.jpegQuality = 11;
    o.compressionMethod = 5;
    o.attributeStorage = 3;
    o.decompressAddress = 60000;
    o.remLine = 10000;
    normaliseSaveOptions(o);
    EXPECT_EQ(o.format, SaveFormat::Jpg);
    EXPECT_EQ(o.bwSize, 1);
    EXPECT_EQ(o.encoding, 0);
    EXPECT_EQ(o.tapeName, "averylong");
    EXPECT_EQ(o.jpegQuality, 10);
    EXPECT_EQ(o.compressionMethod, 4);
    EXPECT_EQ(o.attributeStorage, 2);
    EXPECT_EQ(o.decompressAddress, 58624);
    EXPECT_EQ(o.remLine, 9999);

    // Untouched options must pass the same clamps without being moved from these values.
    SaveOptions d;
    normaliseSaveOptions(d);
    EXPECT_EQ(d.decompressAddress, 16384);
    EXPECT_EQ(d.remLine, 1000);
    EXPECT_EQ(d.jpegQuality, 10);
}

}  // namespace
}  // namespace vextor
