// The palette editor's core: entry changes, sorts, reversal and randomising of the edited
// entries, the fade steps and the bytes of .spl files, read back by the one loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "formats/screen_kinds.h"
#include "sam/palette.h"
#include "sam/palette_editor.h"
#include "sam/palette_file.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

void setPaletteA(Screen& s, std::initializer_list<int> values) {
    std::copy(values.begin(), values.end(), s.samPalette.begin());
}

std::vector<int> paletteA(const Screen& s, int count = 16) {
    return {s.samPalette.begin(), s.samPalette.begin() + count};
}

// Palette B and both palettes' colours follow palette A for `count` entries.
void expectPlainEntries(const Screen& s, int count, int base) {
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(s.samPalette[size_t(k + 16)], s.samPalette[size_t(k)]);
        EXPECT_EQ(s.paletteRgb[size_t(k)], samToRgb(s.samPalette[size_t(k)], base));
        EXPECT_EQ(s.paletteRgb[size_t(k + 16)], s.paletteRgb[size_t(k)]);
    }
}

TEST(PaletteEditor, EditedEntriesFollowTheScreenKind) {
    const std::array<std::pair<int, int>, 8> cases{{{20, 16}, {22, 16}, {21, 4}, {19, 1}, {0, 1}, {1, 1}, {2, 1}, {14, 1}}};
    for (auto [kind, entries] : cases) EXPECT_EQ(findScreenKind(kind)->editor.paletteEntries, entries) << "kind " << kind;
}

TEST(PaletteEditor, SetEntryColourSetsBothPalettesAndTellsAChange) {
    Screen s;
    s.samPalette[16 + 3] = 99;  // a fastink palette B of another entry must survive
    s.samPalette[16 + 5] = 77;
    EXPECT_TRUE(setEntryColour(s, 5, 127, 30));
    EXPECT_EQ(s.samPalette[5], 127);
    EXPECT_EQ(s.samPalette[21], 127);
    EXPECT_EQ(s.paletteRgb[5], packRgb(210, 210, 210));  // 3 x 60 + 30 with base 30
    EXPECT_EQ(s.paletteRgb[21], s.paletteRgb[5]);
    EXPECT_EQ(s.samPalette[19], 99);
    EXPECT_FALSE(setEntryColour(s, 5, 127, 30));

    // The number the sliders compose is the one the level functions take apart.
    for (int v = 0; v < 128; ++v)
        EXPECT_EQ(composeSamColour(samRedLevel(v), samGreenLevel(v), samBlueLevel(v), samBright(v)), v);
    EXPECT_EQ(clampSamColour(300), 127);
    EXPECT_EQ(clampSamColour(-4), 0);
}

TEST(PaletteEditor, SortsKeepEqualKeysInOrderAndTouchOnlyTheEditedEntries) {
    // 10 and 20 share luma 58 with base 36; 1 is dark blue (luma 8, a large chroma key), 2 dark red.
    struct Case {
        PaletteSort how;
        std::vector<int> before, after;
    };
    const Case cases[] = {
        {PaletteSort::Luma, {20, 127, 10, 1, 2, 0}, {0, 1, 2, 20, 10, 127}},
        {PaletteSort::Luma, {10, 127, 20, 1, 2, 0}, {0, 1, 2, 10, 20, 127}},
        {PaletteSort::Chroma, {127, 1, 2, 0, 4, 4}, {0, 2, 4, 4, 1, 127}},
    };
    for (const Case& c : cases) {
        Screen s;
        for (size_t i = 0; i < c.before.size(); ++i) s.samPalette[i] = c.before[i];
        s.samPalette[6] = 3;  // beyond the edited entries
        sortPalette(s, int(c.before.size()), c.how, 36);
        EXPECT_EQ(paletteA(s, int(c.after.size())), c.after);
        EXPECT_EQ(s.samPalette[6], 3);
        expectPlainEntries(s, int(c.after.size()), 36);
    }
}

TEST(PaletteEditor, RevertOnAModeThreePaletteReversesEntriesZeroToThreeOnly) {
    Screen s;
    setPaletteA(s, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    revertPalette(s, findScreenKind(21)->editor.paletteEntries, 36);
    EXPECT_EQ(paletteA(s), (std::vector<int>{4, 3, 2, 1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    expectPlainEntries(s, 4, 36);
    EXPECT_EQ(s.samPalette[16 + 4], 0);  // palette B past the edited entries was not touched
}

TEST(PaletteEditor, RandomisedPalettesNeverRepeatAnEntryAndFollowTheSeed) {
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Screen s;
        RandomSource random(seed);
        randomisePalette(s, random, 33);
        const std::vector<int> a = paletteA(s);
        EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 16u) << "seed " << seed;
        EXPECT_TRUE(std::all_of(a.begin(), a.end(), [](int v) { return v >= 0 && v < 128; }));
        expectPlainEntries(s, 16, 33);

        Screen again;
        RandomSource same(seed);
        randomisePalette(again, same, 33);
        EXPECT_EQ(paletteA(again), a);
    }
}

TEST(PaletteEditor, FadeStepsLowerEveryLevelAndKeepBright) {
    struct Case {
        int value;
        std::array<int, 4> steps;
    };
    const Case cases[] = {
        {127, {127, 120, 15, 8}},  // all levels 3 and bright
        {0, {0, 0, 0, 0}},
        {8, {8, 8, 8, 8}},         // bright alone never fades
        {34, {34, 32, 2, 0}},      // red 3 alone
        {70, {70, 64, 4, 0}},      // red 1, green 3: each channel stops at 0 on its own
    };
    for (const Case& c : cases)
        for (int step = 0; step < 4; ++step)
            EXPECT_EQ(fadedSamColour(c.value, step), c.steps[size_t(step)]) << c.value << " step " << step;
}

TEST(PaletteEditor, PaletteFileNamesGetOneExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"x", "x.spl"}, {"x.spl", "x.spl"}, {"x.SPL", "x.SPL"}, {"x.txt", "x.txt.spl"}, {".spl", ".spl.spl"},
        {"xspl", "xspl.spl"},
    };
    for (const auto& [chosen, saved] : cases) EXPECT_EQ(paletteFileName(chosen), saved) << chosen;
}

TEST(PaletteEditor, PaletteFilesHoldBothPalettesOrFourFadeSteps) {
    Screen s;
    for (int i = 0; i < 16; ++i) s.samPalette[size_t(i)] = 127 - i;
    for (int i = 16; i < 32; ++i) s.samPalette[size_t(i)] = i;  // a fastink palette B is saved as it is

    const std::vector<uint8_t> plain = buildPaletteFile(s, PaletteFader::None);
    ASSERT_EQ(plain.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(plain[size_t(i)], s.samPalette[size_t(i)]);

    const std::vector<uint8_t> faded = buildPaletteFile(s, PaletteFader::FourSteps);
    ASSERT_EQ(faded.size(), 64u);
    const std::array<int, 4> whiteSteps{127, 120, 15, 8};
    for (int step = 0; step < 4; ++step) {
        EXPECT_EQ(faded[size_t(16 * step)], whiteSteps[size_t(step)]);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(faded[size_t(16 * step + i)], fadedSamColour(127 - i, step));
    }

    // Either file loads back into palette A through the loader of --palette-file.
    for (const auto* file : {&plain, &faded}) {
        Screen loaded;
        ASSERT_TRUE(loadPaletteFile(loaded, *file, 36));
        EXPECT_EQ(paletteA(loaded), paletteA(s));
        expectPlainEntries(loaded, 16, 36);
    }
}

TEST(PaletteEditor, TheColourPictureShowsPlaneRAsSamColours) {
    Screen s;
    s.red(0, 0) = 127;
    s.red(255, 191) = 2;
    s.red(256, 0) = 127;  // outside the picture
    const RgbImage picture = samColourPicture(s, 36);
    ASSERT_EQ(picture.width, 256);
    ASSERT_EQ(picture.height, 192);
    EXPECT_EQ(picture.at(0, 0), packRgb(252, 252, 252));
    EXPECT_EQ(picture.at(255, 191), packRgb(72, 0, 0));
    EXPECT_EQ(picture.at(1, 0), 0u);
}

}  // namespace
}  // namespace vextor
