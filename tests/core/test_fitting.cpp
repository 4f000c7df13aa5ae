/*
 * Checks the path from a source picture to the pixels a conversion mode works on: the grey
 * formula, the fitting of the picture to the 256 x 192 view, and the work picture built from the
 * fitted result. Most tests feed a synthetic picture through fitPicture() with a fit and a
 * geometry, then compare single pixels with the source pixels they should come from. Where a work
 * picture is tested, buildWorkPicture() takes that fitted result together with the same offset and
 * geometry-dependent expectations. Expected values are worked out by hand or by a plain reference
 * formula, so a change in rounding, snapping or clamping shows up as a wrong pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "picture/fitting.h"

namespace vextor {
namespace {

// A picture whose every pixel says where it came from.
RgbImage coordinatePicture(int w, int h) {
    RgbImage img(w, h);
    // Red and green hold the low bytes of x and y, and blue holds the higher bits, x in its low
    // nibble and y in its high one. The + 1 keeps blue above zero, so no pixel is black and a zero
    // in a result can only be margin. Pixel (263, 211) becomes red 7, green 211, blue 2.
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
    // In the mask, 1 selects blue, 2 red and 4 green. A single component passes through unchanged,
    // an unweighted pair is halved by a shift, and a weighted pair is divided by the sum of its
    // own two weights, such as 3 + 1.1 = 4.1 for red and blue.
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
    // This is the case that tells ties-to-even from rounding halves up, which would give 5.
    EXPECT_EQ(grey(15, 0, 0, 7, true), 4);
    EXPECT_EQ(grey(25, 0, 0, 7, true), 8);  // 7.5 -> 8
}

// grey() and greyRow() round without the library's nearbyint; over a sweep of colours (and
// channels outside 8 bits, which frames and modes may hold) they must equal the formula rounded
// by it, for every mask, weighted or not.
TEST(Grey, RowsEqualTheFormulaRoundedByTheLibrary) {
    // The weights and the divisors 4.1f and 8.9f are floats widened to double. Plain double
    // constants are slightly different numbers and could push a value near a tie to the other
    // side.
    auto reference = [](int r, int g, int b, int mask, bool weighted) {
        const double pr = double(3.0f * float(r)), pg = double(5.9f * float(g)), pb = double(1.1f * float(b));
        // nearbyint() follows the current rounding mode, which by default is to nearest with ties
        // to even.
        auto nearest = [](double v) { return int(std::nearbyint(v)); };
        switch (mask & 7) {
        case 0: return 0;
        case 1: return b;
        case 2: return r;
        // For negative sums the shift rounds down while the division by 3 in the default case
        // rounds towards zero: -261 >> 1 is -131, but -313 / 3 is -104. The sweep holds negative
        // channels, so the two forms can't be exchanged.
        case 3: return weighted ? nearest((pr + pb) / double(4.1f)) : (r + b) >> 1;
        case 4: return g;
        case 5: return weighted ? nearest((pg + pb) / 7.0) : (g + b) >> 1;
        case 6: return weighted ? nearest((pr + pg) / double(8.9f)) : (r + g) >> 1;
        default: return weighted ? nearest((pr + pg + pb) / 10.0) : (r + g + b) / 3;
        }
    };
    std::vector<int16_t> r, g, b;
    // Every red and green pair meets eleven blues, 720896 colours in all; a full sweep of blue
    // would be over twenty times as long.
    for (int rv = 0; rv < 256; ++rv)
        for (int gv = 0; gv < 256; ++gv)
            for (int bv : {0, 1, 2, 5, 17, 64, 99, 128, 200, 254, 255})
                r.push_back(int16_t(rv)), g.push_back(int16_t(gv)), b.push_back(int16_t(bv));
    // The out-of-range values go first into red alone, then into green and blue together, so each
    // channel leaves 0 to 255 at some point. All of them, and their weighted means, still fit in
    // 16 bits.
    for (int v : {-300, -255, -1, 256, 511, 1000})
        for (int w : {-7, 0, 128, 300}) {
            r.push_back(int16_t(v)), g.push_back(int16_t(w)), b.push_back(int16_t(w + 1));
            r.push_back(int16_t(w)), g.push_back(int16_t(v)), b.push_back(int16_t(v));
        }
    std::vector<int16_t> out(r.size());
    for (int mask = 0; mask < 8; ++mask)
        for (bool weighted : {false, true}) {
            greyRow(r.data(), g.data(), b.data(), out.data(), int(r.size()), mask, weighted);
            for (size_t i = 0; i < r.size(); ++i) {
                const int expected = reference(r[i], g[i], b[i], mask, weighted);
                // The row function writes 16-bit values, hence the cast, while grey() is compared
                // as a full int. ASSERT ends the test at the first mismatch instead of reporting
                // hundreds of thousands.
                ASSERT_EQ(out[i], int16_t(expected)) << r[i] << "," << g[i] << "," << b[i] << " mask " << mask << " weighted " << weighted;
                ASSERT_EQ(grey(r[i], g[i], b[i], mask, weighted), expected) << i;
            }
        }
}

TEST(Fitting, OriginalSizeCutsAtTheSnappedOffset) {
    const RgbImage src = coordinatePicture(800, 600);
    FitState fit;
    fit.offset = {13, 21};
    fit.snapX = 3;  // "8 pix"
    fit.snapY = 2;  // "4 pix"
    const FittedPictures pics = fitPicture(src, fit, 0);
    ASSERT_EQ(pics.fittedView.width, 256);
    ASSERT_EQ(pics.fittedView.height, 192);
    // The offset is rounded down to a multiple of the snap step, 13 to 8 and 21 to 20. The far
    // corner is then 8 + 255 = 263 and 20 + 191 = 211, which also proves the cut is not scaled.
    EXPECT_EQ(pics.fittedView.at(0, 0), src.at(8, 20));
    EXPECT_EQ(pics.fittedView.at(255, 191), src.at(263, 211));
    EXPECT_EQ(positionText(fit), "Pos: 8,20");
}

TEST(Fitting, SmallPictureSitsTopLeftOnBlack) {
    const RgbImage src = coordinatePicture(100, 80);
    const FittedPictures pics = fitPicture(src, FitState{}, 0);
    EXPECT_EQ(pics.fittedView.at(99, 79), src.at(99, 79));
    // Column 100 and row 80 are the first ones past the picture, so an edge off by one would show
    // here.
    EXPECT_EQ(pics.fittedView.at(100, 0), 0u);
    EXPECT_EQ(pics.fittedView.at(0, 80), 0u);
    EXPECT_EQ(pics.fittedView.at(255, 191), 0u);
}

// What the view's picture covers, beside the black margin of a small or contained picture: every
// pixel outside is black, every one inside is not (these pictures hold no black).
TEST(Fitting, CoveredPartIsWhereThePictureIs) {
    // An empty covered rectangle in the table belongs to a picture that fills the view. Offsets
    // under the wide geometries count source pairs: at geometry 3, {20, 10} skips 40 columns and
    // 20 rows, and the 560 x 480 left still fills 512 x 384. For Contain, 640 x 240 shrinks to 256
    // x 96, leaving (192 - 96) / 2 = 48 rows above it.
    const struct {
        Fitting fitting;
        int geometry, width, height;
        Point offset;
        PixelRect covered;
    } cases[] = {
        {Fitting::Original, 0, 100, 80, {}, {0, 0, 100, 80}},
        {Fitting::Original, 0, 300, 250, {60, 70}, {0, 0, 240, 180}},
        {Fitting::Original, 0, 400, 300, {8, 20}, {}},
        {Fitting::Original, 1, 101, 81, {}, {0, 0, 51, 41}},  // a half pixel at the edge is its own
        {Fitting::Original, 3, 600, 500, {20, 10}, {0, 0, 256, 192}},
        {Fitting::Auto, 2, 100, 80, {}, {}},
        {Fitting::Contain, 0, 640, 240, {}, {0, 48, 256, 96}},
        {Fitting::Contain, 1, 99, 300, {}, {96, 0, 63, 192}},
        {Fitting::Cover, 0, 640, 240, {}, {}},
    };
    for (const auto& c : cases) {
        FitState fit;
        fit.fitting = c.fitting;
        fit.offset = c.offset;
        const FittedPictures pics = fitPicture(coordinatePicture(c.width, c.height), fit, c.geometry);
        EXPECT_EQ(pics.covered, c.covered) << c.width << "x" << c.height << " geometry " << c.geometry;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                // A one-pixel rectangle keeps its area of 1 only when it lies inside the covered
                // part.
                const PixelRect at = intersected({x, y, 1, 1}, pics.covered);
                const bool inside = at.width * at.height == 1;
                ASSERT_EQ(pics.fittedView.at(x, y) != 0, inside) << x << "," << y << " of " << c.width << "x" << c.height;
            }
    }
}

TEST(Fitting, AutomaticResizeSqueezesTheWholePicture) {
    RgbImage src(640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) src.set(x, y, x < 320 ? packRgb(255, 0, 0) : packRgb(0, 0, 255));
    FitState fit;
    fit.fitting = Fitting::Auto;
    fit.offset = {50, 50};  // ignored
    const FittedPictures pics = fitPicture(src, fit, 0);
    EXPECT_EQ(pics.fittedView.at(0, 0), packRgb(255, 0, 0));
    // The colours meet at source column 320, and 128 * 2.5 = 320 exactly, so columns 127 and 128
    // each average a single colour and stay pure.
    EXPECT_EQ(pics.fittedView.at(127, 100), packRgb(255, 0, 0));
    EXPECT_EQ(pics.fittedView.at(128, 100), packRgb(0, 0, 255));
    EXPECT_EQ(pics.fittedView.at(255, 191), packRgb(0, 0, 255));
    EXPECT_TRUE(pics.scaledCopy.empty());
    // Geometry 1 works on twice the view in both directions, so the full copy must be 512 x 384
    // and not the view itself.
    const FittedPictures wide = fitPicture(src, fit, 1);
    EXPECT_EQ(wide.fullCopy().width, 512);
    EXPECT_EQ(wide.fullCopy().height, 384);
}

TEST(Fitting, AspectSizesKeepTheRatio) {
    struct Case {
        int w, h;
        Fitting fitting;
        Size expected;
    };
    // Contain takes the smaller of the two scales 256 / w and 192 / h, Cover the larger. For 1000
    // x 250 these are 0.256 and 0.768, giving 256 x 64 and 768 x 192.
    const Case cases[] = {
        {640, 480, Fitting::Contain, {256, 192}}, {640, 480, Fitting::Cover, {256, 192}},
        {1000, 250, Fitting::Contain, {256, 64}}, {1000, 250, Fitting::Cover, {768, 192}},
        {300, 600, Fitting::Contain, {96, 192}},  {300, 600, Fitting::Cover, {256, 512}},
        {500, 500, Fitting::Contain, {192, 192}}, {500, 500, Fitting::Cover, {256, 256}},
        {100000, 1, Fitting::Contain, {256, 1}},  // never thinner than a line
        {10, 10, Fitting::Contain, {192, 192}},   // small pictures grow
    };
    for (const Case& c : cases)
        EXPECT_EQ(aspectSize(c.w, c.h, 256, 192, c.fitting), c.expected) << c.w << "x" << c.h << " " << int(c.fitting);
}

// Contain: the whole picture on black bands, at the sides of a tall one and above and below a
// wide one. Cover: the middle of the picture, moved by the offset within the picture.
TEST(Fitting, ContainAndCoverOnWideTallAndSquarePictures) {
    struct Case {
        int w, h;
        int bandX, bandY;  // width of the black band on each side under Contain
    };
    // 512 x 96 is halved to 256 x 48, which leaves (192 - 48) / 2 = 72 black rows above and below.
    const Case cases[] = {{512, 96, 0, 72}, {128, 384, 96, 0}, {300, 300, 32, 0}, {256, 192, 0, 0}};
    for (const Case& c : cases) {
        RgbImage white(c.w, c.h);
        // Averaging equal white pixels gives white again, so scaling can't blur the border between
        // picture and band.
        std::fill(white.pixels.begin(), white.pixels.end(), packRgb(255, 255, 255));
        const RgbImage view = fitPicture(white, FitState{Fitting::Contain, {}, 0, 0}, 0).fittedView;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                const bool band = x < c.bandX || x >= 256 - c.bandX || y < c.bandY || y >= 192 - c.bandY;
                ASSERT_EQ(view.at(x, y), band ? 0u : packRgb(255, 255, 255)) << c.w << "x" << c.h << " at " << x << "," << y;
            }
    }
    // Cover at scale 1: each pixel tells which part of the picture was kept.
    const RgbImage wide = coordinatePicture(512, 192), tall = coordinatePicture(256, 400);
    struct Crop {
        const RgbImage* picture;
        Point offset;
        Point corner;  // of the kept part in the picture
    };
    // A cover offset is counted from the centred crop, which starts at (512 - 256) / 2 = 128 in
    // the wide picture and (400 - 192) / 2 = 104 in the tall one. So -28 leads to 100, and 1000
    // stops at 256, the last start that keeps 256 columns. The direction that already fits exactly
    // ignores its offset.
    const Crop crops[] = {
        {&wide, {0, 0}, {128, 0}},   {&wide, {-28, 5}, {100, 0}}, {&wide, {1000, 0}, {256, 0}},
        {&wide, {-1000, 0}, {0, 0}}, {&tall, {0, 0}, {0, 104}},   {&tall, {7, -4}, {0, 100}},
    };
    for (const Crop& c : crops) {
        const RgbImage view = fitPicture(*c.picture, FitState{Fitting::Cover, c.offset, 0, 0}, 0).fittedView;
        EXPECT_EQ(view.at(0, 0), c.picture->at(c.corner.x, c.corner.y)) << c.offset.x << "," << c.offset.y;
        // With the opposite corner checked as well, both the position and the scale of 1 are
        // fixed.
        EXPECT_EQ(view.at(255, 191), c.picture->at(c.corner.x + 255, c.corner.y + 191));
    }
    // The offsets a cover fit can reach are the ones that keep the crop inside the picture.
    const OffsetRange range = offsetRange(FitState{Fitting::Cover, {}, 0, 0}, 512, 192, 0);
    EXPECT_EQ(range.lo, (Point{-128, 0}));
    EXPECT_EQ(range.hi, (Point{128, 0}));
    EXPECT_EQ(placedFit(FitState{Fitting::Cover, {-500, 9}, 0, 0}, 512, 192, 0).offset, (Point{-128, 0}));
    // Contain already shows the whole picture, so there is nothing to move and any offset becomes
    // zero.
    EXPECT_EQ(placedFit(FitState{Fitting::Contain, {5, 9}, 0, 0}, 512, 192, 0).offset, (Point{0, 0}));
    // Original size counts from the top-left corner, so its offset can't be negative; the height
    // equals the screen's, which leaves 900 no room either.
    EXPECT_EQ(placedFit(FitState{Fitting::Original, {-5, 900}, 0, 0}, 512, 192, 0).offset, (Point{0, 0}));
}

TEST(Fitting, ContainOfAScreenShapedPictureIsTheAutomaticResize) {
    const RgbImage src = coordinatePicture(640, 480);
    // 640 x 480 has the 4:3 shape of the view, so Contain leaves no bands and must match the
    // automatic resize pixel for pixel, in the full copy too.
    for (int geometry : {0, 1, 3}) {
        const FittedPictures contain = fitPicture(src, FitState{Fitting::Contain, {}, 0, 0}, geometry);
        const FittedPictures stretched = fitPicture(src, FitState{Fitting::Auto, {}, 0, 0}, geometry);
        EXPECT_EQ(contain.fittedView.pixels, stretched.fittedView.pixels) << geometry;
        EXPECT_EQ(contain.fullCopy().pixels, stretched.fullCopy().pixels) << geometry;
    }
}

TEST(Fitting, CoverOfAWideGeometryReadsTheCropInPairs) {
    // 1024 x 384 is already the height of the wide layouts' 512 x 384: kept at scale 1.
    const RgbImage src = coordinatePicture(1024, 384);
    WorkPicture work;
    const FitState fit{Fitting::Cover, {10, 0}, 0, 0};  // 10 pairs right of the centred crop at 256
    buildWorkPicture(work, fitPicture(src, fit, 2), fit.offset, 2, 7, true);
    // The crop starts at 256 + 2 * 10 = 276. Geometry 2 keeps every column and joins two rows, so
    // work row 3 comes from source rows 6 and 7.
    const uint32_t a = src.at(276 + 5, 6), b = src.at(276 + 5, 7);
    EXPECT_EQ(work.red(5, 3), (redOf(a) + redOf(b)) >> 1);
    EXPECT_EQ(work.blue(5, 3), (blueOf(a) + blueOf(b)) >> 1);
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
    // A half is rounded up here, whereas grey() would take 20.5 to the even 20.
    EXPECT_EQ(redOf(halved.at(10, 0)), 21);  // mean of 20 and 21 is 20.5, rounded up
}

TEST(Fitting, DragLimitsAndSteps) {
    EXPECT_EQ(dragLimits(256, 192, 0), (Point{0, 0}));
    EXPECT_EQ(dragLimits(800, 600, 0), (Point{544, 408}));
    // A wide geometry shows 512 x 384 source pixels and its offsets count pairs, hence (800 - 512)
    // / 2 = 144 and (600 - 384) / 2 = 108.
    EXPECT_EQ(dragLimits(800, 600, 1), (Point{144, 108}));
    // A picture smaller than the screen gets a limit of zero, not a negative one.
    EXPECT_EQ(dragLimits(100, 80, 3), (Point{0, 0}));
    const Point limits{544, 408};
    // The picture follows the pointer: moving the pointer left moves the offset right.
    EXPECT_EQ(dragStep({10, 10}, {100, 100}, {90, 95}, limits), (Point{20, 15}));
    // The new offset is the old one plus the pointer's start minus its present position: 10 + 100
    // + 900 = 1010, held at the limit of 544. The next case gives -90 and -190, both held at 0.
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
    // Both coordinates are below 256, so blue holds only the constant 1.
    EXPECT_EQ(work.blue(200, 100), 1);
    EXPECT_EQ(work.grey(200, 100), (200 + 100 + 1) / 3);
}

TEST(WorkPicture, WideGeometriesAverageSourcePairs) {
    RgbImage src(600, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) src.set(x, y, packRgb((x * 7 + y * 3) & 255, (x + y * 5) & 255, (x ^ y) & 255));
    const Point offset{10, 5};
    WorkPicture work;
    const FittedPictures pics = fitPicture(src, FitState{Fitting::Original, offset, 0, 0}, 1);
    // Uses the same mask and weighting as the buildWorkPicture() calls below; the expected greys
    // hold only while they agree.
    auto srcGrey = [&](int x, int y) {
        const uint32_t c = src.at(x, y);
        return grey(redOf(c), greenOf(c), blueOf(c), 7, true);
    };
    buildWorkPicture(work, pics, offset, 1, 7, true);
    // Geometry 1 turns each source pixel grey first and then averages the two rows, dropping the
    // half. The offset {10, 5} counts pairs, so the cut starts at (20, 10) and work row 7 reads
    // rows 24 and 25.
    EXPECT_EQ(work.grey(3, 7), (srcGrey(20 + 3, 10 + 14) + srcGrey(23, 10 + 15)) >> 1);
    EXPECT_EQ(work.grey(511, 191), (srcGrey(531, 392) + srcGrey(531, 393)) >> 1);
    // Beyond the picture the cut is black.
    const Point far{50, 5};
    // The offset goes to both calls and must be the same in each. It skips 100 of the 600 columns,
    // so column 499 is the last with picture in it. The work picture is reused, so column 500 must
    // be written black and not keep its earlier value.
    buildWorkPicture(work, fitPicture(src, FitState{Fitting::Original, far, 0, 0}, 1), far, 1, 7, true);
    EXPECT_EQ(work.grey(499, 0), (srcGrey(599, 10) + srcGrey(599, 11)) >> 1);
    EXPECT_EQ(work.grey(500, 0), 0);

    // Geometry 2 averages the colour channels over two rows. The fitted pictures made for geometry
    // 1 serve again, as the cut starts at the same source pixel.
    buildWorkPicture(work, pics, offset, 2, 7, true);
    const uint32_t a = src.at(20 + 300, 10 + 40), b = src.at(20 + 300, 10 + 41);
    EXPECT_EQ(work.red(300, 20), (redOf(a) + redOf(b)) >> 1);
    EXPECT_EQ(work.blue(300, 20), (blueOf(a) + blueOf(b)) >> 1);

    // Geometry 3 joins columns instead of rows: work column 50 comes from source columns 120 and
    // 121, while row 300 maps to the single row 310.
    buildWorkPicture(work, pics, offset, 3, 7, true);
    const uint32_t c = src.at(20 + 100, 10 + 300), d = src.at(20 + 101, 10 + 300);
    EXPECT_EQ(work.green(50, 300), (greenOf(c) + greenOf(d)) >> 1);
}

}  // namespace
}  // namespace vextor
