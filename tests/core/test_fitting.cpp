/*
 * Follows a source picture on its way to the work picture: cutting or squeezing it to size, moving
 * the offset, and averaging channels and grey. fitPicture applies a FitState for a geometry
 * number, and buildWorkPicture then fills the work picture from its result, with the same offset
 * passed again. Sources whose pixels depend on their position let the tests tell which source
 * pixels were taken.
 */
#include <gtest/gtest.h>

#include "picture/fitting.h"

namespace vextor {
namespace {

// A picture whose every pixel says where it came from.
RgbImage coordinatePicture(int w, int h) {
    RgbImage img(w, h);
    // Red and green take the low eight bits of x and y, and blue the bits above, so (300, 40)
    // becomes 44, 40, 2. The + 1 keeps pixels of the sizes used here from being black, so they
    // differ from the border.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, packRgb(x & 255, y & 255, ((x >> 8) | (y >> 8) << 4) + 1));
    return img;
}

TEST(Grey, TableOfMasksAndWeighting) {
    struct Case {
        int r, g, b, mask;
        bool weighted;
        int expected;
    };
    // Mask bit 1 is blue, 2 is red and 4 is green. Weighted, red, green and blue count 3, 5.9 and
    // 1.1, divided by the sum of the weights in use. Unweighted, fractions are dropped: 304 / 3
    // gives 101.
    const Case cases[] = {
        {255, 255, 255, 7, true, 255},
        {255, 0, 0, 7, true, 76},    // 76.5 ties to even
        {255, 0, 0, 7, false, 85},
        {10, 20, 30, 0, true, 0},    // no components: black
        {10, 20, 30, 4, true, 20},   // green alone, whatever the weighting
        {10, 20, 30, 4, false, 20},
        {10, 20, 30, 1, true, 30},
        {10, 20, 30, 2, false, 10},
        {11, 20, 30, 3, false, 20},  // (R + B) >> 1
        {10, 21, 30, 5, false, 25},
        {10, 21, 30, 6, false, 15},
        {100, 101, 103, 7, false, 101},
        {200, 0, 100, 3, true, 173},  // (600 + 110.0000024) / 4.1 = 173.17
        {0, 200, 100, 5, true, 184},  // (1180.0000191 + 110.0000024) / 7 = 184.29
        {200, 100, 0, 6, true, 134},  // (600 + 590.0000095) / 8.9 = 133.71
        {1, 2, 3, 7, true, 2},        // (3 + 11.8 + 3.3) / 10 = 1.81
    };
    for (const Case& c : cases)
        EXPECT_EQ(grey(c.r, c.g, c.b, c.mask, c.weighted), c.expected)
            << c.r << "," << c.g << "," << c.b << " mask " << c.mask << " weighted " << c.weighted;
}

TEST(Grey, WeightedTiesRoundToEven) {
    // 3R / 10 with R = 5 is 1.5 -> 2, with R = 15 is 4.5 -> 4.
    EXPECT_EQ(grey(5, 0, 0, 7, true), 2);
    // This value alone tells the rules apart: rounding halves up would give 5, while 1.5 and 7.5
    // end at 2 and 8 either way.
    EXPECT_EQ(grey(15, 0, 0, 7, true), 4);
    EXPECT_EQ(grey(25, 0, 0, 7, true), 8);  // 7.5 -> 8
}

TEST(Fitting, OriginalSizeCutsAtTheSnappedOffset) {
    const RgbImage src = coordinatePicture(800, 600);
    FitState fit;
    // Snap n rounds down to a multiple of 2 to the power n, so 13 becomes 8 at snap 3 and 21
    // becomes 20 at snap 2.
    fit.offset = {13, 21};
    fit.snapX = 3;  // "8 pix"
    fit.snapY = 2;  // "4 pix"
    const FittedPictures pics = fitPicture(src, fit, 0);
    ASSERT_EQ(pics.fittedView.width, 256);
    ASSERT_EQ(pics.fittedView.height, 192);
    EXPECT_EQ(pics.fittedView.at(0, 0), src.at(8, 20));
    EXPECT_EQ(pics.fittedView.at(255, 191), src.at(263, 211));
    EXPECT_EQ(positionText(fit), "Pos: 8,20");
}

TEST(Fitting, SmallPictureSitsTopLeftOnBlack) {
    const RgbImage src = coordinatePicture(100, 80);
    const FittedPictures pics = fitPicture(src, FitState{}, 0);
    EXPECT_EQ(pics.fittedView.at(99, 79), src.at(99, 79));
    EXPECT_EQ(pics.fittedView.at(100, 0), 0u);
    EXPECT_EQ(pics.fittedView.at(0, 80), 0u);
    EXPECT_EQ(pics.fittedView.at(255, 191), 0u);
}

TEST(Fitting, AutomaticResizeSqueezesTheWholePicture) {
    RgbImage src(640, 480);
    // Each output pixel covers 2.5 source columns, so the colour edge at 320 falls exactly on 128
    // and no pixel mixes red and blue.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) src.set(x, y, x < 320 ? packRgb(255, 0, 0) : packRgb(0, 0, 255));
    FitState fit;
    fit.autoResize = true;
    fit.offset = {50, 50};  // ignored
    const FittedPictures pics = fitPicture(src, fit, 0);
    EXPECT_EQ(pics.fittedView.at(0, 0), packRgb(255, 0, 0));
    EXPECT_EQ(pics.fittedView.at(127, 100), packRgb(255, 0, 0));
    EXPECT_EQ(pics.fittedView.at(128, 100), packRgb(0, 0, 255));
    EXPECT_EQ(pics.fittedView.at(255, 191), packRgb(0, 0, 255));
    EXPECT_TRUE(pics.scaledCopy.empty());
    const FittedPictures wide = fitPicture(src, fit, 1);
    EXPECT_EQ(wide.fullCopy().width, 512);
    EXPECT_EQ(wide.fullCopy().height, 384);
}

TEST(Fitting, AreaAveragingMixesCoveredPixels) {
    // 3 pixels onto 2: each output takes 1.5 source pixels.
    RgbImage src(3, 1);
    src.set(0, 0, packRgb(0, 0, 0));
    src.set(1, 0, packRgb(90, 90, 90));
    src.set(2, 0, packRgb(240, 240, 240));
    const RgbImage out = stretchAreaAverage(src, 2, 1);
    EXPECT_EQ(redOf(out.at(0, 0)), 30);   // (0 + 0.5 * 90) / 1.5
    EXPECT_EQ(redOf(out.at(1, 0)), 190);  // (0.5 * 90 + 240) / 1.5
    const RgbImage halved = stretchAreaAverage(coordinatePicture(512, 384), 256, 192);
    // Ties go up here, unlike in grey(), where they go to even.
    EXPECT_EQ(redOf(halved.at(10, 0)), 21);  // mean of 20 and 21 is 20.5, rounded up
}

TEST(Fitting, DragLimitsAndSteps) {
    EXPECT_EQ(dragLimits(256, 192, 0), (Point{0, 0}));
    EXPECT_EQ(dragLimits(800, 600, 0), (Point{544, 408}));
    // At geometry 1 an offset step is two source pixels: (800 - 512) / 2 = 144 and (600 - 384) / 2
    // = 108.
    EXPECT_EQ(dragLimits(800, 600, 1), (Point{144, 108}));
    EXPECT_EQ(dragLimits(100, 80, 3), (Point{0, 0}));
    const Point limits{544, 408};
    // The picture follows the pointer: moving the pointer left moves the offset right.
    EXPECT_EQ(dragStep({10, 10}, {100, 100}, {90, 95}, limits), (Point{20, 15}));
    EXPECT_EQ(dragStep({10, 10}, {100, 100}, {-900, 100}, limits), (Point{544, 10}));
    EXPECT_EQ(dragStep({10, 10}, {100, 100}, {200, 300}, limits), (Point{0, 0}));
}

TEST(WorkPicture, GeometryZeroCopiesChannelsAndGrey) {
    const RgbImage src = coordinatePicture(256, 192);
    WorkPicture work;
    const FittedPictures pics = fitPicture(src, FitState{}, 0);
    buildWorkPicture(work, pics, {0, 0}, 0, 7, false);
    EXPECT_EQ(work.red(200, 100), 200);
    EXPECT_EQ(work.green(200, 100), 100);
    EXPECT_EQ(work.blue(200, 100), 1);
    EXPECT_EQ(work.grey(200, 100), (200 + 100 + 1) / 3);
}

TEST(WorkPicture, WideGeometriesAverageSourcePairs) {
    RgbImage src(600, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) src.set(x, y, packRgb((x * 7 + y * 3) & 255, (x + y * 5) & 255, (x ^ y) & 255));
    const Point offset{10, 5};
    WorkPicture work;
    // This one fit serves geometries 1 to 3 below. The offset counts double, so the cut begins at
    // source pixel (20, 10).
    const FittedPictures pics = fitPicture(src, FitState{false, offset, 0, 0}, 1);
    // Mask 7 and weighting must match what buildWorkPicture is given, or the expected greys
    // differ.
    auto srcGrey = [&](int x, int y) {
        const uint32_t c = src.at(x, y);
        return grey(redOf(c), greenOf(c), blueOf(c), 7, true);
    };
    buildWorkPicture(work, pics, offset, 1, 7, true);
    EXPECT_EQ(work.grey(3, 7), (srcGrey(20 + 3, 10 + 14) + srcGrey(23, 10 + 15)) >> 1);
    EXPECT_EQ(work.grey(511, 191), (srcGrey(531, 392) + srcGrey(531, 393)) >> 1);
    // Beyond the picture the cut is black.
    const Point far{50, 5};
    buildWorkPicture(work, fitPicture(src, FitState{false, far, 0, 0}, 1), far, 1, 7, true);
    // The cut starts at 2 x 50 = 100, so column 499 reads 599, the last one. The reused work held
    // picture at column 500 from the build before, so its 0 has to be written.
    EXPECT_EQ(work.grey(499, 0), (srcGrey(599, 10) + srcGrey(599, 11)) >> 1);
    EXPECT_EQ(work.grey(500, 0), 0);

    buildWorkPicture(work, pics, offset, 2, 7, true);
    const uint32_t a = src.at(20 + 300, 10 + 40), b = src.at(20 + 300, 10 + 41);
    EXPECT_EQ(work.red(300, 20), (redOf(a) + redOf(b)) >> 1);
    EXPECT_EQ(work.blue(300, 20), (blueOf(a) + blueOf(b)) >> 1);

    // Geometry 3 pairs columns instead: column 50 comes from 20 + 100 and 20 + 101, while lines
    // are taken one to one.
    buildWorkPicture(work, pics, offset, 3, 7, true);
    const uint32_t c = src.at(20 + 100, 10 + 300), d = src.at(20 + 101, 10 + 300);
    EXPECT_EQ(work.green(50, 300), (greenOf(c) + greenOf(d)) >> 1);
}

}  // namespace
}  // namespace vextor
