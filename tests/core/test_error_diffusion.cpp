/*
 * Pins down error diffusion with numbers worked out beforehand, first for single spread errors and
 * then for whole conversions. The kernel weights are checked through diffuseError, which then
 * serves as the reference for the prepared ErrorDiffuser. The conversion tests fill the input in a
 * Workspace, either the grey plane or the work channels, convert one Area, and read back the
 * screen's pixels, planes and attributes and the error left in the planes. Most results are
 * compared exactly, so a change in rounding, threshold or scan direction shows.
 */
#include "zx/error_diffusion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "shared_workspace.h"
#include "zx/workspace.h"
#include "zx/bw_basic.h"

namespace vextor {
namespace {

// Areas count 8x8 cells with both ends included, so four zeros mean one cell, pixels 0 to 7 each
// way, and not an empty area.
constexpr Area kFirstCell{0, 0, 0, 0};

using testing_support::cleanWorkspace;
using testing_support::workspaceWithGreyPlane;

// dx counts along a left-to-right scan and dy counts lines downwards, both from the pixel that
// made the error.
struct Share { int dx, dy; float value; };

// An error of the kernel's divisor at 100 % on a plane of zeros: every target receives exactly
// its weight, so a changed weight or divisor shows (an error of 100 would round it away).
struct KernelCase { int method; int divisor; std::vector<Share> weights; };

// The weights of each case add up to its divisor, for example 7 + 3 + 5 + 1 = 16 for method 2, so
// at 100 % a kernel passes on the whole error. The table is static, which keeps the returned
// reference valid.
const std::vector<KernelCase>& kernelCases() {
    static const std::vector<KernelCase> cases = {
        {0, 2, {{1, 0, 1}, {0, 1, 1}}},
        {1, 8, {{1, 0, 3}, {0, 1, 3}, {1, 1, 2}}},
        {2, 16, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}},
        {3, 32, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}},
        {4, 48, {{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
                 {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}},
        {5, 42, {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
                 {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}},
        {6, 32, {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
                 {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}},
        {7, 200, {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12}, {0, 2, 26},
                  {2, 2, 12}, {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}},
        {8, 16, {{1, 0, 7}, {-2, 1, 1}, {-1, 1, 3}, {0, 1, 5}}},
        {9, 4, {{1, 0, 2}, {-2, 1, 1}, {-1, 1, 1}}},
    };
    return cases;
}

TEST(ErrorDiffusion, EachKernelSpreadsOneErrorToItsTargetsAndMirrors) {
    constexpr int x = 20, y = 10;
    for (const auto& c : kernelCases()) {
        for (const ScanDirection d : {ScanDirection::LeftToRight, ScanDirection::RightToLeft}) {
            // Mirroring turns dx alone: the weight 3 of method 2 at (-1, 1) is expected at (1, 1)
            // on a right-to-left line.
            const int sign = d == ScanDirection::LeftToRight ? 1 : -1;
            // Spreading adds to what the plane holds, so each run needs zeros again or it would
            // show the sum of two kernels.
            auto ws = workspaceWithGreyPlane(0.0f);
            diffuseError(*ws, x, y, c.method, c.divisor, 100, d);
            // Every other pixel of the reachable window stays 0.
            for (int dy = 0; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    // The 0 also holds for the pixel that made the error and for those already
                    // passed on its line: neither may receive a share.
                    float want = 0.0f;
                    for (const Share& s : c.weights)
                        if (s.dx * sign == dx && s.dy == dy) want = s.value;
                    EXPECT_EQ(ws->planes.grey(x + dx, y + dy), want)
                        << diffusionKernels[size_t(c.method)].name << (sign > 0 ? " forward" : " mirrored") << " at "
                        << dx << "," << dy;
                }
        }
    }
}

// The share is error x percent / 100 / divisor. A target adds weight x share and is rounded to a
// whole number, ties to even. With error 40 and divisor 2 the share is 20, so 250 would reach 270
// and is cut to 255, while 3 - 20 stays -17 and carries its debt on.
TEST(ErrorDiffusion, SharesRoundPerTargetClampOnlyFromAboveAndScaleByPercent) {
    struct Case { const char* what; int method; float target; double error; int percent; float result; };
    const Case cases[] = {
        {"s 1.5: 11.5 to even", 0, 10, 3, 100, 12},
        {"s 1.5: 12.5 to even", 0, 11, 3, 100, 12},
        {"clamped at 255", 0, 250, 40, 100, 255},
        {"no lower clamp", 0, 3, -40, 100, -17},
        {"the share is held as a float, exactly 255 at 100 %", 0, 0, 255, 100, 128},
        {"negative likewise", 0, 0, -255, 100, -128},
        {"half share: 7 x 3.125", 2, 0, 100, 50, 22},
        {"0 % leaves the plane", 2, 40, 255, 0, 40},
        {"below 255 is not clamped", 0, 200, 100, 100, 250},
    };
    for (const auto& c : cases) {
        auto ws = workspaceWithGreyPlane(c.target);
        diffuseError(*ws, 30, 30, c.method, c.error, c.percent, ScanDirection::LeftToRight);
        // (31, 30) is the next pixel of the scan, with weight 1 in method 0 and 7 in method 2.
        EXPECT_EQ(ws->planes.grey(31, 30), c.result) << c.what;
    }
    // Half shares over all four Floyd-Steinberg targets: s = 3.125.
    auto ws = workspaceWithGreyPlane(0.0f);
    diffuseError(*ws, 30, 30, 2, 100, 50, ScanDirection::LeftToRight);
    // Each target is rounded on its own, from 21.875, 9.375, 15.625 and 3.125.
    EXPECT_EQ(ws->planes.grey(31, 30), 22.0f);
    EXPECT_EQ(ws->planes.grey(29, 31), 9.0f);
    EXPECT_EQ(ws->planes.grey(30, 31), 16.0f);
    EXPECT_EQ(ws->planes.grey(31, 31), 3.0f);
}

TEST(ErrorDiffusion, ThreeChannelsEachSpreadTheirOwnError) {
    Workspace* ws = &cleanWorkspace();
    for (auto* p : {&ws->planes.redPlane, &ws->planes.greenPlane, &ws->planes.bluePlane})
        std::fill(p->begin(), p->end(), 100.0f);
    // Mirrored Floyd-Steinberg on the last line of the 384-line planes: the margin takes line 384.
    diffuseError3(*ws, 5, 383, 2, 100, -40, 3, 100, ScanDirection::RightToLeft);
    struct Case { int x, y; float red, green, blue; };
    // From 100 the first row reaches 143.75, 82.5 and 101.3125 before rounding, and the tie 82.5
    // goes to the even 82. The three errors differ in sign and size, so a plane fed with another
    // channel's error would show.
    const Case cases[] = {
        {4, 383, 144, 82, 101},  // 7 / 16: 43.75, -17.5, 1.3125
        {6, 384, 119, 92, 101},  // 3 / 16 mirrored to the right
        {5, 384, 131, 88, 101},  // 5 / 16: -12.5 -> 87.5 -> 88
        {4, 384, 106, 98, 100},  // 1 / 16: blue's 0.1875 is lost
        {6, 383, 100, 100, 100}, // nothing goes back against the scan
    };
    for (const auto& c : cases) {
        const size_t i = planeIndex(c.x, c.y);
        EXPECT_EQ(ws->planes.redPlane[i], c.red) << c.x << "," << c.y;
        EXPECT_EQ(ws->planes.greenPlane[i], c.green) << c.x << "," << c.y;
        EXPECT_EQ(ws->planes.bluePlane[i], c.blue) << c.x << "," << c.y;
    }
    // The three-channel form must leave the grey plane at the 0 of the clean workspace.
    EXPECT_EQ(ws->planes.greyPlane[planeIndex(4, 0)], 0.0f);
}

TEST(ErrorDiffusion, PreparedScanMatchesPixelByPixelDiffusion) {
    // The prepared diffuser runs in whole numbers with tabled increments, carries the plane
    // values near the pixel in registers and, with several planes, updates the lines below in
    // floating point; it must give every plane, bit for bit, that diffuseError gives pixel by
    // pixel. Errors reach beyond its table (a plane of -700), values fall below the range its
    // increments serve (-9000), errors are exactly 0 (skipped spreads) and strengths are partial.
    auto quantise = [](int& v, ScanDirection d) {
        v = std::min(v, 200);
        return v < (d == ScanDirection::LeftToRight ? 100 : 101) ? 0 : 127;
    };
    for (int method = 0; method < kDiffusionKernelCount; ++method)
        for (const int percent : {100, 73, 1, 0}) {
            Workspace* ws = &cleanWorkspace();
            WorkPlanes& p = ws->planes;
            const std::array<ZeroedBuffer<float>*, 3> planes{&p.greyPlane, &p.redPlane, &p.greenPlane};
            for (size_t c = 0; c < 3; ++c) {
                for (int y = 0; y < 195; ++y)
                    for (int x = -4; x < 517; ++x)
                        (*planes[c])[planeIndex(x, y)] = float((x * 37 + y * 101 + int(c) * 59) % 256);
                (*planes[c])[planeIndex(10, 2)] = -700.0f;
                (*planes[c])[planeIndex(20, 3)] = 127.0f;
                (*planes[c])[planeIndex(30 + int(c), 4)] = -9000.0f;
            }
            // Diffusion changes the plane it reads, so these copies let each form start from the
            // same values.
            const std::array<ZeroedBuffer<float>, 3> start{*planes[0], *planes[1], *planes[2]};
            std::array<std::vector<int>, 3> expected, got;
            std::array<ZeroedBuffer<float>, 3> byPixel;
            for (size_t c = 0; c < 3; ++c) {
                // diffuseError works on greyPlane, so each plane takes its turn there and is
                // swapped back after its scan.
                std::swap(p.greyPlane, *planes[c]);
                forEachInScanOrder(8, 47, 0, 7, [&](int x, int y, ScanDirection d) {
                    int v = int(std::nearbyint(p.grey(x, y)));
                    const int q = quantise(v, d);
                    expected[c].push_back(q);
                    diffuseError(*ws, x, y, method, v - q, percent, d);
                });
                std::swap(p.greyPlane, *planes[c]);
                // planes[c] points at the member, so after the second swap it finds the diffused
                // values. They are kept as the reference before the plane goes back to its start
                // for the prepared scan.
                byPixel[c] = *planes[c];
                *planes[c] = start[c];
            }
            const ErrorDiffuser diffuser(method, percent);
            const std::string what = std::to_string(method) + " at " + std::to_string(percent) + " %";
            // All three planes side by side, then the first alone.
            diffuser.scanAreas(std::array<float*, 3>{p.greyPlane.data(), p.redPlane.data(), p.greenPlane.data()}, 8,
                               47, 0, 7, quantise, [&](size_t c, int, int, int q) { got[c].push_back(q); });
            // Both outputs and planes are compared, since equal outputs could hide a wrong share
            // outside the area, where nothing is quantised.
            for (size_t c = 0; c < 3; ++c) {
                EXPECT_EQ(got[c], expected[c]) << what << ", plane " << c;
                EXPECT_TRUE(*planes[c] == byPixel[c]) << what << ", plane " << c;
            }
            // scanAreas has changed this plane and filled got[0]. Without both resets the
            // single-plane run would start from diffused values and append to the old list.
            p.greyPlane = start[0];
            got[0].clear();
            diffuser.scanArea(p.greyPlane.data(), 8, 47, 0, 7, quantise, [&](int, int, int q) { got[0].push_back(q); });
            EXPECT_EQ(got[0], expected[0]) << what;
            EXPECT_TRUE(p.greyPlane == byPixel[0]) << what;
            // Its pixel-by-pixel form as well.
            p.greyPlane = start[0];
            forEachInScanOrder(8, 47, 0, 7, [&](int x, int y, ScanDirection d) {
                // spread gets the address of the pixel and finds its neighbours from there, so it
                // must point into the plane and not at a copy of the value.
                float* at = &p.grey(x, y);
                int v = int(std::nearbyint(*at));
                const int q = quantise(v, d);
                diffuser.spread(at, v - q, d);
            });
            EXPECT_TRUE(p.greyPlane == byPixel[0]) << "spread " << what;
        }
}

// Both ends of the ranges are included, so 4 to 6 and 2 to 4 make nine visits. Three lines leave
// the last pair with its forward half alone, which must still run. The order matters because a
// pixel may be quantised only after the earlier ones have passed on their error.
TEST(ErrorDiffusion, ScanRunsLinePairsForwardThenBack) {
    using Visit = std::tuple<int, int, ScanDirection>;
    constexpr auto L = ScanDirection::LeftToRight, R = ScanDirection::RightToLeft;
    std::vector<Visit> visits;
    forEachInScanOrder(4, 6, 2, 4, [&](int x, int y, ScanDirection d) { visits.emplace_back(x, y, d); });
    const std::vector<Visit> want = {{4, 2, L}, {5, 2, L}, {6, 2, L}, {6, 3, R}, {5, 3, R},
                                     {4, 3, R}, {4, 4, L}, {5, 4, L}, {6, 4, L}};
    EXPECT_EQ(visits, want);
}

TEST(ErrorDiffusion, BwErrorDiffusionWorkedByHand) {
    // "Simple" kernel on a cell of 100 with zeros around it. Line 0 runs left to right, line 1
    // right to left; worked out pixel by pixel (x.5 values round to even).
    auto ws = workspaceWithGreyPlane(0.0f);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ws->planes.grey(x, y) = 100.0f;
    // Pixels start as 1 so that the zeros checked outside the area prove they were cleared.
    std::fill(ws->screen.pixels.begin(), ws->screen.pixels.end(), 1);
    convertBwErrorDiffusion(*ws, 0, false, kFirstCell, 100, false);
    // Ink counts as 0 and paper as 255. 100 is ink and passes on 50; 150 is paper with error -105,
    // which takes the next 100 to 47.5, held as 48. That is ink and lifts its neighbour to 124,
    // ink again, and then 162 is paper. Pixel 6 arrives at exactly 127, which is already paper
    // with error -128, so pixel 7 falls to 36.
    const uint8_t line0[8] = {1, 0, 1, 1, 0, 1, 0, 1};
    const uint8_t line1[8] = {0, 1, 1, 0, 1, 0, 1, 1};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(ws->screen.pixel(x, 0), line0[x]) << x;
        EXPECT_EQ(ws->screen.pixel(x, 1), line1[x]) << x;
    }
    // Error leaves the area on both sides: 36 / 2 right of line 0, -61 / 2 left of line 1.
    EXPECT_EQ(ws->planes.grey(8, 0), 18.0f);
    EXPECT_EQ(ws->planes.grey(-1, 1), -30.0f);
    EXPECT_EQ(ws->screen.pixel(8, 0), 0);
    EXPECT_EQ(ws->screen.pixel(0, 8), 0);
    EXPECT_EQ(ws->screen.ink[0], 0);
    // 767 is the last of 32 x 24 cells: attributes are expected over the whole screen although the
    // area is one cell.
    EXPECT_EQ(ws->screen.paper[767], 7);
    EXPECT_EQ(ws->screen.bright[767], 0);
    EXPECT_EQ(ws->report, kNoReport);
}

TEST(ErrorDiffusion, BoostCountsWhiteAsHalf) {
    // Flat 127: boost off makes (0, 0) paper with error -128, which darkens (1, 0) to 71.
    for (const bool boost : {false, true}) {
        auto ws = workspaceWithGreyPlane(127.0f);
        convertBwErrorDiffusion(*ws, 2, boost, Area{}, 100, true);
        int ink = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) ink += ws->screen.pixel(x, y);
        EXPECT_EQ(ws->screen.pixel(0, 0), 0) << boost;
        // White counts as 127 here, so a flat 127 leaves no error: the screen is all paper and the
        // plane keeps its values.
        if (boost) {
            EXPECT_EQ(ink, 0);
            EXPECT_EQ(ws->planes.grey(100, 100), 127.0f);
        } else {
            EXPECT_EQ(ws->screen.pixel(1, 0), 1);
            // 127 of 255 calls for ink on about half of the 49152 pixels. The bounds of a quarter
            // and three quarters leave room for the pattern.
            EXPECT_GT(ink, 256 * 192 / 4);
            EXPECT_LT(ink, 256 * 192 * 3 / 4);
        }
    }
}

TEST(ErrorDiffusion, PartialAreaRunsBackFromItsOwnRightEdge) {
    auto ws = workspaceWithGreyPlane(0.0f);
    // Columns 0 to 15 are pixels 0 to 127. On a plane of zeros a pixel is ink with error 0, so
    // nothing spills over the edge, and ink beyond it could come only from a scan that left the
    // area, such as a backward line starting at 255.
    convertBwErrorDiffusion(*ws, 2, false, Area{0, 15, 0, 23}, 100, true);
    int inside = 0, outside = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) (x < 128 ? inside : outside) += ws->screen.pixel(x, y);
    EXPECT_EQ(inside, 128 * 192);
    EXPECT_EQ(outside, 0);
}

TEST(ErrorDiffusion, GreyStepsBinsAndTheirErrors) {
    // Simple kernel: (1, 0) receives half the error of (0, 0) before it is quantised itself.
    struct Case { float v, neighbour; int16_t q0, q1; };
    // A value takes the highest step not above it: 69 gives 38 and 70 gives 70. The error is the
    // value less its step, so 229 passes on half of 229 - 198 = 31.
    const Case cases[] = {
        {37, 23, 7, 38},     // error 30 lifts 23 to 38
        {38, 37, 38, 7},     // no error
        {255, 25, 230, 38},  // error 25: 37.5 rounds to 38
        {255, 24, 230, 7},   // 36.5 rounds to 36
        {300, 24, 230, 7},   // v is capped at 255 before the error is taken
        {0, 40, 7, 7},       // below the first step the error is negative: 36.5 -> 36
        {69, 0, 38, 7},      {70, 0, 70, 7},  {229, 0, 198, 7}, {230, 0, 230, 7},
        {133, 0, 102, 7},
    };
    for (const auto& c : cases) {
        auto ws = workspaceWithGreyPlane(0.0f);
        ws->planes.grey(0, 0) = c.v;
        ws->planes.grey(1, 0) = c.neighbour;
        ws->screen.red(100, 100) = 55;  // outside the area: copied back as it is
        // This stale pixel lies inside the area: the steps go to the screen's red plane, and the
        // pixels must come out cleared even there.
        ws->screen.pixel(3, 3) = 1;
        diffuseGreySteps(*ws, kFirstCell, 0, 100, true);
        EXPECT_EQ(ws->screen.red(0, 0), c.q0) << c.v;
        EXPECT_EQ(ws->screen.red(1, 0), c.q1) << c.v << " then " << c.neighbour;
        // The finished red plane is copied over the grey plane and replaces the diffused values,
        // so the step itself stands here.
        EXPECT_EQ(ws->planes.grey(0, 0), float(c.q0));
        EXPECT_EQ(ws->planes.grey(100, 100), 55.0f);
        EXPECT_EQ(ws->screen.pixel(3, 3), 0);
        // 6143 is the last of 32 x 192 entries, one for each 8x1 strip.
        EXPECT_EQ(ws->screen.paper[6143], 7);
        EXPECT_EQ(ws->report, kNoReport);
    }
}

TEST(ErrorDiffusion, RgbThresholdDependsOnTheLineDirection) {
    // At 0 % the scan is a plain threshold: 127 lights on left-to-right lines, 128 on the others.
    struct Case { int red, adjR; int16_t line0, line1; };
    const Case cases[] = {{127, 127, 1, 0}, {128, 127, 1, 1}, {126, 127, 0, 0}, {126, 128, 1, 0}, {129, 126, 1, 1}};
    for (const auto& c : cases) {
        Workspace* ws = &cleanWorkspace();
        std::fill(ws->work.workRed.begin(), ws->work.workRed.end(), int16_t(c.red));
        std::fill(ws->work.workGreen.begin(), ws->work.workGreen.end(), int16_t(127));
        std::fill(ws->work.workBlue.begin(), ws->work.workBlue.end(), int16_t(127));
        ws->screen.red(100, 100) = 1;
        diffuseRgb(*ws, kFirstCell, c.adjR, 127, 126, 0, 2, 0);
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(ws->screen.red(x, 0), c.line0) << c.red << "/" << c.adjR << " x " << x;
            EXPECT_EQ(ws->screen.red(x, 1), c.line1) << c.red << "/" << c.adjR << " x " << x;
            EXPECT_EQ(ws->screen.green(x, 0), 1);
            EXPECT_EQ(ws->screen.blue(x, 0), 0);  // 127 + (126 - 127)
        }
        EXPECT_EQ(ws->screen.red(100, 100), 0) << "planes cleared first";
        EXPECT_EQ(ws->report, kNoReport);
    }
}

TEST(ErrorDiffusion, RgbClampsTheShiftedChannelBeforeDiffusing) {
    // Red 0 shifted by -127 is clamped to 0, so it passes no error to (1, 0) at 127.
    Workspace* ws = &cleanWorkspace();
    ws->work.red(0, 0) = 0;
    // 254 - 127 is 127, the lowest value that lights on a left-to-right line. Without the clamp,
    // -127 x 7 / 16 would pull (1, 0) down to about 71 and leave it dark.
    for (int x = 1; x < 256; ++x) ws->work.red(x, 0) = 254;
    diffuseRgb(*ws, kFirstCell, 0, 127, 127, 0, 2, 100);
    EXPECT_EQ(ws->screen.red(0, 0), 0);
    EXPECT_EQ(ws->screen.red(1, 0), 1);
}

TEST(ErrorDiffusion, RgbPlanesMatchTheChannelsDiffusedOneByOne) {
    // Channel 0 diffuses the three channels side by side; each plane must equal that channel
    // diffused alone, and greyPlane must end as blue left it.
    Workspace* ws = &cleanWorkspace();
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            // The channels follow different patterns, so planes that are mixed up show as
            // differences.
            ws->work.red(x, y) = int16_t((x * 7 + y * 3) % 256);
            ws->work.green(x, y) = int16_t((x * x + y) % 256);
            ws->work.blue(x, y) = int16_t((255 - x + y * 5) % 256);
        }
    const Area area{3, 20, 2, 9};
    for (const int method : {2, 7}) {
        diffuseRgb(*ws, area, 120, 140, 127, 0, method, 90);
        const ZeroedBuffer<int16_t> red = ws->screen.planeR, green = ws->screen.planeG, blue = ws->screen.planeB;
        const auto grey = ws->planes.greyPlane;
        const ZeroedBuffer<int16_t>* planes[3] = {&red, &green, &blue};
        // Red rows are kPixelsStride apart and green and blue rows 256, so the index below needs a
        // stride for each plane.
        const int strides[3] = {kPixelsStride, 256, 256};
        // Blue must run last, because the grey plane compared after this loop has to be the one
        // channel 3 left.
        for (int c = 1; c <= 3; ++c) {
            diffuseRgb(*ws, area, 120, 140, 127, c, method, 90);
            int differences = 0;
            for (int y = 0; y < 192; ++y)
                for (int x = 0; x < 256; ++x)
                    differences += ws->screen.pixel(x, y) != (*planes[c - 1])[size_t(y * strides[c - 1] + x)];
            EXPECT_EQ(differences, 0) << "method " << method << " channel " << c;
        }
        int greyDifferences = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) greyDifferences += ws->planes.grey(x, y) != grey[planeIndex(x, y)];
        EXPECT_EQ(greyDifferences, 0) << method;
    }
}

TEST(ErrorDiffusion, RgbSingleChannelDrawsIntoPixels) {
    // Channels 1, 2 and 3 are red, green and blue, and 2, 4 and 1 are the Spectrum's ink numbers
    // for them. A set pixel means light on black paper here, the reverse of the black and white
    // conversion.
    struct Case { int channel, ink; };
    for (const Case c : {Case{1, 2}, Case{2, 4}, Case{3, 1}}) {
        Workspace* ws = &cleanWorkspace();
        auto& chosen = c.channel == 1 ? ws->work.workRed : c.channel == 2 ? ws->work.workGreen : ws->work.workBlue;
        std::fill(chosen.begin(), chosen.end(), int16_t(200));
        ws->screen.red(3, 3) = 7;
        ws->screen.pixel(200, 100) = 1;
        diffuseRgb(*ws, kFirstCell, 127, 127, 127, c.channel, 2, 100);
        EXPECT_EQ(ws->screen.red(3, 3), 7) << "planes untouched";
        EXPECT_EQ(ws->screen.pixel(200, 100), 0) << "pixels cleared";
        EXPECT_EQ(ws->screen.ink[767], c.ink);
        EXPECT_EQ(ws->screen.paper[0], 0);
        EXPECT_EQ(ws->screen.bright[0], 1);
        EXPECT_EQ(ws->screen.pixel(0, 0), 1) << c.channel;
        int lit = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) lit += ws->screen.pixel(x, y);
        // 200 / 255 of 64 pixels is about 50. A plain threshold without diffusion would light all
        // 64.
        EXPECT_GT(lit, 32) << "200 of 255 lights most pixels";
        EXPECT_LT(lit, 64);
    }
}

}  // namespace
}  // namespace vextor
