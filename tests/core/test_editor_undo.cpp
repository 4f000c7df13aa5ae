#include "editor/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/attribute_tools.h"
#include "editor/spare_screen.h"
#include "sam/palette.h"

namespace vextor {
namespace {

// Pixels of the edited area and every first-set cell, to compare whole screens.
struct ScreenState {
    std::vector<uint8_t> pixels;
    std::vector<int16_t> ink, paper, bright;
    bool operator==(const ScreenState&) const = default;
};

// Copies pixels and cells, so the result stays as it was while the screen is edited further.
// Palettes are left out: screens that differ only in palette compare equal.
ScreenState stateOf(const Screen& s) {
    ScreenState st;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) st.pixels.push_back(s.pixel(x, y));
    st.ink.assign(s.ink.begin(), s.ink.end());
    st.paper.assign(s.paper.begin(), s.paper.end());
    st.bright.assign(s.bright.begin(), s.bright.end());
    return st;
}

// A screen every value of which depends on `seed`; pixels below `pixelValues`.
std::unique_ptr<Screen> patternScreen(uint32_t seed, int pixelValues = 2) {
    auto s = std::make_unique<Screen>();
    uint32_t v = seed;
    auto next = [&v](int n) {
        // Unsigned wrap-around makes the sequence repeatable, and the upper 12 bits are taken
        // because the low bits of such a generator repeat quickly. 2, 8 and 16 divide 4096 evenly,
        // so no value is favoured.
        v = v * 1664525u + 1013904223u;
        return int((v >> 20) % uint32_t(n));
    };
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) s->pixel(x, y) = uint8_t(next(pixelValues));
    for (size_t c = 0; c < size_t(kAttributeCells); ++c) {
        s->ink[c] = int16_t(next(8));
        s->paper[c] = int16_t(next(8));
        s->bright[c] = int16_t(next(2));
    }
    return s;
}

// ---- Snapshots ----------------------------------------------------------------------------------

struct SnapshotKind {
    int kind;
    // ZX kinds need 6144 bitmap bytes plus one byte a cell, so 6144 + 3072 = 9216 for kind 10; SAM
    // kinds pack two pixels a byte, 256 * 192 / 2 = 24576.
    int length;
    int cells;       // attribute cells a snapshot holds
    int pixelValues; // 2 for ZX kinds, 16 for SAM kinds
};
constexpr SnapshotKind kSnapshotKinds[] = {
    {0, 6912, 768, 2},    {1, 6912, 768, 2},    {2, 12288, 6144, 2},  {3, 12288, 6144, 2},
    {10, 9216, 3072, 2},  {12, 9216, 3072, 2},  {19, 24576, 0, 16},   {20, 24576, 0, 16},
};

TEST(UndoSnapshot, EachEditedKindRestoresItsPixelsAndCellsAndNothingElse) {
    for (const SnapshotKind k : kSnapshotKinds) {
        SCOPED_TRACE(k.kind);
        const auto saved = patternScreen(1, k.pixelValues);
        UndoHistory ring;
        undoReset(ring, k.kind);
        EXPECT_EQ(ring.snapshotLength(), k.length);
        undoPush(ring, *saved);

        auto s = patternScreen(2, k.pixelValues);
        const auto other = std::make_unique<Screen>(*s);
        undoPop(ring, *s);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(s->pixel(x, y), saved->pixel(x, y)) << x << "," << y;
        for (size_t c = 0; c < size_t(kAttributeCells); ++c) {
            const Screen& want = c < size_t(k.cells) ? *saved : *other;
            ASSERT_EQ(s->ink[c], want.ink[c]) << c;
            ASSERT_EQ(s->paper[c], want.paper[c]) << c;
            ASSERT_EQ(s->bright[c], want.bright[c]) << c;
        }
    }
}

TEST(UndoSnapshot, BytesAreLinearBitmapThenAttributesOrPackedSamPixels) {
    auto s = std::make_unique<Screen>();
    s->pixel(0, 1) = 1;   // line 1, column 0, leftmost pixel: bit 7 of byte 32
    s->pixel(15, 0) = 1;  // line 0, column 1, rightmost pixel: bit 0 of byte 1
    s->ink[1] = 3;
    s->paper[1] = 5;
    s->bright[1] = 1;
    UndoHistory ring;
    undoReset(ring, 1);
    const std::vector<uint8_t> zx = undoSnapshot(ring, *s);
    ASSERT_EQ(zx.size(), 6912u);
    EXPECT_EQ(zx[32], 0x80);
    EXPECT_EQ(zx[1], 0x01);
    EXPECT_EQ(zx[6144 + 1], 3 + 8 * 5 + 64);
    EXPECT_EQ(std::count(zx.begin(), zx.end(), 0), 6912 - 3);

    auto sam = std::make_unique<Screen>();
    sam->pixel(0, 0) = 10;
    sam->pixel(1, 0) = 3;
    sam->pixel(255, 191) = 15;
    undoReset(ring, 20);
    const std::vector<uint8_t> packed = undoSnapshot(ring, *sam);
    ASSERT_EQ(packed.size(), 24576u);
    EXPECT_EQ(packed[0], 16 * 10 + 3);
    EXPECT_EQ(packed[128 * 191 + 127], 15);
}

TEST(UndoSnapshot, KindsWithoutSnapshotUndoNothing) {
    const auto original = patternScreen(3);
    auto s = std::make_unique<Screen>(*original);
    UndoHistory ring;
    undoReset(ring, 4);
    EXPECT_EQ(ring.snapshotLength(), 0);
    undoPush(ring, *s);
    s->ink[0] = int16_t(7 - s->ink[0]);
    const ScreenState edited = stateOf(*s);
    EXPECT_FALSE(undoPop(ring, *s));
    EXPECT_FALSE(redoPop(ring, *s));
    EXPECT_EQ(stateOf(*s), edited);
}

// ---- The history --------------------------------------------------------------------------------

// One stroke: a pixel and a cell changed, as a tool would after pushing its step.
void stroke(Screen& s, UndoHistory& h, int n) {
    undoPush(h, s);
    const int x = n % kScreenWidth, y = n / kScreenWidth % kScreenHeight;
    s.pixel(x, y) = uint8_t(1 - s.pixel(x, y));
    s.ink[size_t(n % 768)] = int16_t(7 - s.ink[size_t(n % 768)]);
}

TEST(UndoHistory, EveryStepUndoneAndRedoneInTurnUpToTheOldest) {
    auto s = patternScreen(4);
    UndoHistory h;
    undoReset(h, 1);
    std::vector<ScreenState> states{stateOf(*s)};  // states[k]: after stroke k
    constexpr int kStrokes = 300;
    for (int n = 1; n <= kStrokes; ++n) {
        stroke(*s, h, n);
        states.push_back(stateOf(*s));
    }
    for (int n = kStrokes - 1; n >= 0; --n) {
        ASSERT_TRUE(undoPop(h, *s));
        ASSERT_EQ(stateOf(*s), states[size_t(n)]) << "undo to " << n;
    }
    EXPECT_FALSE(undoPop(h, *s));  // the entry state is as far back as it goes
    EXPECT_EQ(stateOf(*s), states[0]);
    for (int n = 1; n <= kStrokes; ++n) {
        ASSERT_TRUE(redoPop(h, *s));
        ASSERT_EQ(stateOf(*s), states[size_t(n)]) << "redo to " << n;
    }
    EXPECT_FALSE(redoPop(h, *s));
}

TEST(UndoHistory, ANewChangeAfterUndoDropsWhatCouldBeRedone) {
    auto s = patternScreen(5);
    UndoHistory h;
    undoReset(h, 1);
    stroke(*s, h, 1);
    stroke(*s, h, 2);
    undoPop(h, *s);
    const ScreenState afterFirst = stateOf(*s);
    stroke(*s, h, 3);
    EXPECT_FALSE(redoPop(h, *s));
    undoPop(h, *s);
    EXPECT_EQ(stateOf(*s), afterFirst);
}

// The largest snapshot still keeps the promised steps; beyond the bound the oldest go first.
TEST(UndoHistory, MemoryIsBoundedAndTheOldestStepsGo) {
    for (const int kind : {1, 20}) {
        SCOPED_TRACE(kind);
        auto s = patternScreen(6, kind == 20 ? 16 : 2);
        UndoHistory h;
        undoReset(h, kind);
        const size_t capacity = h.capacity();
        EXPECT_GE(capacity, size_t(kUndoStepsAtLeast));
        EXPECT_LE(capacity * size_t(h.snapshotLength()),
                  std::max(kUndoBudgetBytes, size_t(kUndoStepsAtLeast) * size_t(h.snapshotLength())));
        const ScreenState entry = stateOf(*s);
        for (size_t n = 0; n < capacity + 3; ++n) stroke(*s, h, int(n));
        EXPECT_EQ(h.undo.size(), capacity);
        while (undoPop(h, *s)) {
        }
        EXPECT_NE(stateOf(*s), entry);  // the first three steps were dropped
    }
}

TEST(UndoHistory, ClearScreenRecordsNoStep) {
    auto s = patternScreen(5);
    const ScreenState entry = stateOf(*s);
    UndoHistory ring;
    undoReset(ring, 1);
    EditorState e = editorOnEntry(1);
    beginInversionStroke(*s, e, ring);
    invertCell(*s, e, 0, 0, InversionMode::SwapInkPaper);
    clearScreen(*s, e);
    undoPop(ring, *s);
    EXPECT_EQ(stateOf(*s), entry);
}

// ---- The spare screen ---------------------------------------------------------------------------

TEST(SpareScreen, ExchangingTwiceBringsBackTheScreenAndItsKind) {
    auto s = patternScreen(6);
    for (size_t k = 0; k < 16; ++k) s->samPalette[k] = int32_t(8 * k);
    const ScreenState original = stateOf(*s);
    const ScreenState blank = stateOf(*std::make_unique<Screen>());
    const auto spare = std::make_unique<SpareScreen>();
    UndoHistory ring;
    undoReset(ring, 12);
    EditorState e = editorOnEntry(12);
    e.penInk = 4;
    e.zoomLevel = 1;
    e.cellDone[5] = 1;

    exchangeSpareScreen(*s, e, *spare, ring);
    // The blank spare screen of kind 0, with a fresh editor state and undo ring.
    EXPECT_EQ(e.kind, 0);
    EXPECT_EQ(e.penInk, kKeepColour);
    EXPECT_EQ(e.zoomLevel, 3);
    EXPECT_EQ(e.cellDone[5], 1);
    EXPECT_EQ(stateOf(*s), blank);
    EXPECT_EQ(ring.snapshotLength(), 6912);
    EXPECT_FALSE(undoPop(ring, *s));

    exchangeSpareScreen(*s, e, *spare, ring);
    EXPECT_EQ(e.kind, 12);
    EXPECT_EQ(stateOf(*s), original);
    EXPECT_EQ(ring.snapshotLength(), 9216);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(s->samPalette[size_t(k)], 8 * k);
        EXPECT_EQ(s->samPalette[size_t(k + 16)], 8 * k);  // palette B follows A
        EXPECT_EQ(s->paletteRgb[size_t(k)], samToRgb(8 * k, 36));
    }
}

}  // namespace
}  // namespace vextor
