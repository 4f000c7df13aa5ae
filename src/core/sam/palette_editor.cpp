/*
 * Edits palette A's numbers in place, then brings paletteRgb and palette B into line with them.
 * Each edit writes samPalette first and refreshes afterwards, because the refresh derives colours
 * from the numbers it finds there. The picture and file builders only read the screen, one from
 * planeR and the other from samPalette.
 */
#include "sam/palette_editor.h"

#include <algorithm>

#include "sam/palette.h"
#include "sam/sam_modes.h"
#include "zx/workspace.h"

namespace vextor {

namespace {

constexpr int kPaletteSize = 16;

// Entries first..first+count-1 of palette A take their colour for `base`, and palette B
// follows; the rest of both palettes stays, so a fastink palette B outside them survives.
void refreshEntries(Screen& s, int first, int count, int base) {
    for (int k = first; k < first + count; ++k) {
        s.paletteRgb[size_t(k)] = samToRgb(s.samPalette[size_t(k)] & 127, base);
        s.samPalette[size_t(k + kPaletteSize)] = s.samPalette[size_t(k)];
        s.paletteRgb[size_t(k + kPaletteSize)] = s.paletteRgb[size_t(k)];
    }
}

int editedCount(int count) { return std::clamp(count, 0, kPaletteSize); }

// Blue weighs most, then green, then red; a channel reaches at most 252 (3 x 72 + 36 at base 36),
// so none spills into the next.
int chromaKey(int value, int base) {
    const uint32_t c = samToRgb(value & 127, base);
    return redOf(c) + 256 * greenOf(c) + 65536 * blueOf(c);
}

}  // namespace

// `entry` must be 0..15, since the refresh also writes entry + 16.
bool setEntryColour(Screen& s, int entry, int value, int base) {
    const bool changed = s.samPalette[size_t(entry)] != value;
    s.samPalette[size_t(entry)] = value;
    refreshEntries(s, entry, 1, base);
    return changed;
}

void sortPalette(Screen& s, int count, PaletteSort how, int base) {
    // The clamp to 16 keeps the sort out of palette B, which starts at index 16.
    const int n = editedCount(count);
    if (how == PaletteSort::Luma) {
        lumaSortPalette(s, n, base);
    } else {
        // Neighbours change places only when strictly out of order, so equal keys keep their order.
        std::stable_sort(s.samPalette.begin(), s.samPalette.begin() + n,
                         [base](int32_t a, int32_t b) { return chromaKey(a, base) < chromaKey(b, base); });
    }
    refreshEntries(s, 0, n, base);
}

void revertPalette(Screen& s, int count, int base) {
    const int n = editedCount(count);
    std::reverse(s.samPalette.begin(), s.samPalette.begin() + n);
    refreshEntries(s, 0, n, base);
}

void randomisePalette(Screen& s, RandomSource& random, int base) {
    for (int i = 0; i < kPaletteSize; ++i) {
        const auto before = s.samPalette.begin() + i;
        int value;
        // Draws again until the number is absent from entries 0..i-1; at most 15 of the 128 are
        // taken, so a free one remains.
        do value = random.uniform(0, 127);
        while (std::find(s.samPalette.begin(), before, value) != before);
        s.samPalette[size_t(i)] = value;
    }
    computePaletteRgb(s, base);
}

RgbImage samColourPicture(const Screen& s, int base) {
    RgbImage image(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) image.set(x, y, samToRgb(s.red(x, y) & 127, base));
    return image;
}

// For example, 127 with step 1 drops levels 3, 3, 3 to 2, 2, 2 and gives 8 + 32 + 64 + 16 = 120.
int fadedSamColour(int value, int step) {
    const auto fade = [step](int level) { return std::max(level - step, 0); };
    return composeSamColour(fade(samRedLevel(value)), fade(samGreenLevel(value)), fade(samBlueLevel(value)),
                            samBright(value));
}

std::vector<uint8_t> buildPaletteFile(const Screen& s, PaletteFader fader) {
    std::vector<uint8_t> bytes;
    if (fader == PaletteFader::None) {
        for (int32_t v : s.samPalette) bytes.push_back(uint8_t(v & 127));
        return bytes;
    }
    // Step 0 changes nothing, so the first 16 bytes are palette A, the part loadPaletteFile reads
    // back.
    for (int step = 0; step < 4; ++step)
        for (int i = 0; i < kPaletteSize; ++i)
            bytes.push_back(uint8_t(fadedSamColour(s.samPalette[size_t(i)] & 127, step)));
    return bytes;
}

}  // namespace vextor
