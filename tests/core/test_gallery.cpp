// Every mode side by side (gallery, contact sheet), the offset with the least clash, and the
// label font they draw with.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "quality/best_offset.h"
#include "quality/bitmap_font.h"
#include "quality/gallery.h"
#include "zx/render.h"

namespace vextor {
namespace {

// A screen-sized picture in the Spectrum palette that keeps the attribute rules: every 8x8 cell
// holds two colours, pixels at random. All are BRIGHT, as the "Always" bright method makes them.
RgbImage clashFreePicture(uint32_t seed) {
    std::mt19937 random(seed);
    RgbImage picture(256, 192);
    for (int cy = 0; cy < 24; ++cy)
        for (int cx = 0; cx < 32; ++cx) {
            const int bright = 1;
            const int ink = int(random() % 8);
            const int paper = (ink + 1 + int(random() % 7)) % 8;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    picture.set(8 * cx + x, 8 * cy + y, zxColour(random() % 2 ? ink : paper, bright));
        }
    return picture;
}

// The picture tiled with its top-left corner at (dx, dy) of a width x height source.
RgbImage shiftedSource(const RgbImage& picture, int dx, int dy, int width, int height) {
    RgbImage source(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source.set(x, y, picture.at(((x - dx) % 256 + 256) % 256, ((y - dy) % 192 + 192) % 192));
    return source;
}

PictureSetup setupOf(const RgbImage& source, Area area = {}) {
    PictureSetup setup;
    setup.source = &source;
    setup.settings.area = area;
    setup.prepare = [](Workspace& ws) { ws.random.seed(7); };
    return setup;
}

// Mixes each pixel with its right neighbour by `share` of 16: a known, growing blur.
RgbImage smeared(const RgbImage& picture, int share) {
    RgbImage out = picture;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x + 1 < picture.width; ++x) {
            const uint32_t a = picture.at(x, y), b = picture.at(x + 1, y);
            auto mix = [&](int ca, int cb) { return (ca * (16 - share) + cb * share) / 16; };
            out.set(x, y, packRgb(mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)), mix(blueOf(a), blueOf(b))));
        }
    return out;
}

TEST(Gallery, FigureIsZeroForAPictureTheModeKeepsAndGrowsWithTheDistortion) {
    const RgbImage picture = clashFreePicture(1);
    const int modes[] = {6};
    const std::vector<GalleryEntry> exact = convertGallery(setupOf(picture), modes, 1);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact[0].view, picture);
    EXPECT_EQ(exact[0].figure.mean, 0.0);
    EXPECT_EQ(exact[0].figure.p95, 0.0);

    double last = 0;
    for (int share : {2, 5, 8}) {
        const RgbImage distorted = smeared(picture, share);
        const std::vector<GalleryEntry> e = convertGallery(setupOf(distorted), modes, 1);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_GT(e[0].figure.mean, last) << share;
        last = e[0].figure.mean;
    }
}

TEST(Gallery, KeepsTheRequestedOrderAndSortsBestFirst) {
    const RgbImage picture = clashFreePicture(2);
    const int modes[] = {0, 6, 999, 14, 303};  // 999 is no mode
    std::vector<GalleryEntry> entries = convertGallery(setupOf(picture), modes);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].mode, 0);
    EXPECT_EQ(entries[1].mode, 6);
    EXPECT_EQ(entries[2].mode, 14);
    EXPECT_EQ(entries[3].mode, 303);
    sortByQuality(entries);
    EXPECT_EQ(entries[0].mode, 6);  // reproduces the picture exactly
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LE(entries[i - 1].figure.mean, entries[i].figure.mean);

    EXPECT_EQ(everyMode().size(), modeTable().size());
    EXPECT_EQ(modesOf(Group::Sam3), (std::vector<int>{350, 351, 352, 353, 354}));
}

// Several workers give what one gives: each mode's result depends on nothing but its setup.
// One mode of each group, the random dither among them; a small area keeps it quick to repeat.
TEST(Gallery, WorkersAgreeWithASingleOne) {
    const RgbImage picture = smeared(clashFreePicture(3), 6);
    const std::vector<int> modes = {1, 14, 51, 102, 150, 205, 252, 305, 352, 400};
    const Area area{4, 11, 6, 11};
    const std::vector<GalleryEntry> one = convertGallery(setupOf(picture, area), modes, 1);
    const std::vector<GalleryEntry> many = convertGallery(setupOf(picture, area), modes, 3);
    ASSERT_EQ(one.size(), modes.size());
    ASSERT_EQ(many.size(), modes.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(many[i].mode, modes[i]);
        EXPECT_EQ(many[i].view, one[i].view) << modes[i];
        EXPECT_EQ(many[i].figure.mean, one[i].figure.mean) << modes[i];
    }
}

// Modes share a work picture only where it would be built alike: with grey settings that differ
// by mode, every entry is what the mode gives converted on its own.
TEST(Gallery, EntriesAreThoseOfEachModeAlone) {
    const RgbImage picture = smeared(clashFreePicture(6), 7);
    PictureSetup setup = setupOf(picture, Area{0, 31, 20, 23});
    setup.settingsFor = [&](int mode) {
        Settings s = setup.settings;
        s.red = mode % 3 != 0;
        s.green = mode % 2 != 0;
        s.rgbWeighted = mode % 4 < 2;
        return s;
    };
    const std::vector<int> modes = {0, 2, 3, 9, 11, 10, 6, 250, 251, 352, 0};
    const std::vector<GalleryEntry> together = convertGallery(setup, modes, 1);
    ASSERT_EQ(together.size(), modes.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        const std::vector<GalleryEntry> alone = convertGallery(setup, std::span(&modes[i], 1), 1);
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_EQ(together[i].view, alone[0].view) << modes[i];
        EXPECT_EQ(together[i].figure.mean, alone[0].figure.mean) << modes[i];
    }
}

// A picture a quarter of the screen under "Original size" leaves a black margin in picture and
// result alike; only the picture's own part counts (a quarter of the view for the screen-sized
// geometry, a sixteenth for the wide ones), so a small result ranks by what it shows. A result
// shown in grey is judged against the picture's greys.
TEST(Gallery, JudgesEachResultByThePicturesOwnPart) {
    const RgbImage screen = smeared(clashFreePicture(2), 5);
    const RgbImage quarter = cutRectangle(screen, 0, 0, 128, 96);
    const std::vector<int> modes = {6, 9, 400};
    const std::vector<GalleryEntry> entries = convertGallery(setupOf(quarter), modes, 1);
    ASSERT_EQ(entries.size(), modes.size());
    const RgbImage fitted = cutRectangle(quarter, 0, 0, 256, 192);
    const struct {
        PixelRect own;
        RgbImage picture;
    } expected[] = {
        {{0, 0, 128, 96}, fitted},
        {{0, 0, 128, 96}, greyPicture(fitted, Settings{}.greyMask(), Settings{}.rgbWeighted)},
        {{0, 0, 64, 48}, stretchAreaAverage(cutRectangle(quarter, 0, 0, 512, 384), 256, 192)},
    };
    for (size_t i = 0; i < modes.size(); ++i) {
        const QualityFigure own = QualityReference(expected[i].picture, expected[i].own).measure(entries[i].view);
        const QualityFigure whole = QualityReference(expected[i].picture, {}).measure(entries[i].view);
        EXPECT_EQ(entries[i].figure.blurred, own.blurred) << modes[i];
        EXPECT_EQ(entries[i].figure.mean, own.mean) << modes[i];
        EXPECT_GT(entries[i].figure.blurred, 1.5 * whole.blurred) << modes[i];
    }
    // Against the colours, the grey result would look far worse than it is.
    EXPECT_GT(QualityReference(fitted, {0, 0, 128, 96}).measure(entries[1].view).blurred, entries[1].figure.blurred + 5);
}

// The sheet shows each thumbnail with its caption and figure below it, in the entries' order.
TEST(Gallery, SheetShowsThumbnailsWithTheirLabels) {
    const RgbImage picture = clashFreePicture(4);
    const int modes[] = {14, 6, 0};
    const std::vector<GalleryEntry> entries = convertGallery(setupOf(picture), modes);
    const RgbImage sheet = gallerySheet(entries, 2);
    const int cellWidth = 256 + 8, cellHeight = 192 + 2 * (kGlyphHeight + 3) + 6;
    ASSERT_EQ(sheet.width, 8 + 2 * cellWidth);
    ASSERT_EQ(sheet.height, 8 + 2 * cellHeight);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int x = 8 + int(i) % 2 * cellWidth, y = 8 + int(i) / 2 * cellHeight;
        EXPECT_EQ(sheet.at(x + 100, y + 50), entries[i].view.at(100, 50));
        // The caption as the font draws it on its own, compared pixel for pixel.
        const std::string caption = galleryCaption(entries[i].mode);
        RgbImage expected(textWidth(caption), kGlyphHeight), drawn(expected.width, kGlyphHeight);
        drawText(expected, 0, 0, caption, 0xFFFFFF);
        for (int r = 0; r < kGlyphHeight; ++r)
            for (int c = 0; c < expected.width; ++c)
                drawn.set(c, r, redOf(sheet.at(x + c, y + 192 + 3 + r)) > 200 ? 0xFFFFFF : 0);
        EXPECT_EQ(drawn, expected) << caption;
    }
    EXPECT_EQ(galleryCaption(6), "6 Colour solid");
    EXPECT_EQ(galleryCaption(402), "402 Col. error diff. Pythagoras");
}

TEST(BitmapFont, DrawsDeltaAndMarksUnknownCharacters) {
    EXPECT_EQ(textWidth(""), 0);
    EXPECT_EQ(textWidth("\xCE\x94" "E 7.4"), 6 * kGlyphAdvance - 1);
    EXPECT_EQ(textWidth("ab", 2), 2 * (2 * kGlyphAdvance - 1));
    auto drawn = [](std::string_view text) {
        RgbImage image(textWidth(text), kGlyphHeight);
        drawText(image, 0, 0, text, 0xFFFFFF);
        return image;
    };
    EXPECT_EQ(drawn("\xE2\x82\xAC"), drawn("?"));  // the euro sign is not in the font
    EXPECT_NE(drawn("\xCE\x94"), drawn("?"));
    EXPECT_EQ(drawn("\xCE"), drawn("?"));         // a sequence cut short
    const RgbImage a = drawn("A");
    EXPECT_EQ(a.at(0, 0), 0u);                    // the A's apex is in the middle column
    EXPECT_EQ(a.at(2, 0), 0xFFFFFFu);
    RgbImage small(4, 4);
    drawText(small, -3, -3, "#", 0xFFFFFF, 3);  // clipped, no write outside
    EXPECT_NE(std::count(small.pixels.begin(), small.pixels.end(), 0xFFFFFFu), 0);
}

struct CandidateCase {
    int mode, snapX, snapY;
    Point offset;
    size_t count;
    Point first, last;
};

TEST(BestOffset, TriesEveryOffsetOfTheCellAtTheSnap) {
    const CandidateCase cases[] = {
        {6, 0, 0, {0, 0}, 64, {0, 0}, {7, 7}},         // 8x8 cells
        {6, 0, 0, {13, 21}, 64, {8, 16}, {15, 23}},    // the cell holding the offset
        {6, 1, 2, {0, 0}, 8, {0, 0}, {6, 4}},          // 2- and 4-pixel snaps
        {6, 3, 3, {10, 10}, 1, {8, 8}, {8, 8}},        // a snap of a whole cell leaves one
        {50, 0, 0, {0, 5}, 8, {0, 5}, {7, 5}},         // 8x1 cells
        {106, 0, 0, {0, 0}, 16, {0, 0}, {7, 1}},       // 8x2 cells
        {0, 0, 0, {3, 4}, 1, {3, 4}, {3, 4}},          // black and white: no attributes
        {155, 0, 0, {3, 4}, 1, {3, 4}, {3, 4}},        // chunks without attributes
        {303, 0, 0, {3, 4}, 1, {3, 4}, {3, 4}},        // SAM
        {250, 0, 0, {3, 4}, 1, {3, 4}, {3, 4}},        // hi-res
    };
    for (const CandidateCase& c : cases) {
        FitState fit;
        fit.offset = c.offset;
        fit.snapX = c.snapX, fit.snapY = c.snapY;
        const std::vector<Point> got = offsetCandidates(*findMode(c.mode), fit, 1000, 1000);
        ASSERT_EQ(got.size(), c.count) << c.mode;
        EXPECT_EQ(got.front(), c.first) << c.mode;
        EXPECT_EQ(got.back(), c.last) << c.mode;
    }
    // The drag limits of a source only a little larger than the screen cut the cell short.
    EXPECT_EQ(offsetCandidates(*findMode(6), FitState{}, 259, 193).size(), 8u);
    FitState resized;
    resized.fitting = Fitting::Auto;
    EXPECT_EQ(offsetCandidates(*findMode(6), resized, 1000, 1000).size(), 1u);
}

// A clash-free screen shifted by a known offset inside a larger picture: the search finds the
// offset that lines its cells up with the grid again, where the mode reproduces it exactly.
TEST(BestOffset, FindsTheShiftOfAClashFreeScreen) {
    const RgbImage screen = clashFreePicture(5);
    // The search stays in the cell of the current offset.
    for (auto [shift, current] : {std::pair{Point{3, 5}, Point{}}, std::pair{Point{7, 0}, Point{}},
                                  std::pair{Point{13, 22}, Point{9, 17}}}) {
        const RgbImage source = shiftedSource(screen, shift.x, shift.y, 280, 224);
        PictureSetup setup = setupOf(source, {8, 15, 8, 13});
        setup.fit.offset = current;
        int calls = 0, lastDone = 0;
        const auto best = findBestOffset(setup, 6, 0, [&](int done, int total) {
            ++calls;
            EXPECT_EQ(total, 64);
            lastDone = std::max(lastDone, done);
        });
        ASSERT_TRUE(best);
        EXPECT_EQ(best->offset, shift);
        EXPECT_EQ(best->figure.mean, 0.0);
        EXPECT_EQ(best->tried, 64);
        EXPECT_EQ(calls, 64);
        EXPECT_EQ(lastDone, 64);
    }
    std::atomic<bool> cancel{true};
    const RgbImage source = shiftedSource(screen, 1, 1, 264, 200);
    EXPECT_FALSE(findBestOffset(setupOf(source), 6, 2, {}, &cancel));
}

}  // namespace
}  // namespace vextor
