// Faults an eye catches on the best-quality screens, each measured as a number on a picture
// made here: bands on a smooth gradient, crushed shadows, orange turned red and grey turned
// blue. Everything is measured as the picture is seen: after the quality figure's blur in
// linear light.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "modes/driver.h"
#include "quality/quality_figure.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

struct BestMode {
    int number;
    // How far the rows of a smooth sky may turn back, in L*. One is what no eye catches; the
    // two diffused modes whose cells are many lines tall still wander a little further, mostly
    // where a cell's pair cannot follow the sky any more.
    double bandLimit;
};
constexpr BestMode kBestModes[] = {{500, 1.5}, {501, 1.0}, {502, 1.0}, {503, 2.0}};

constexpr int kWidth = 256, kHeight = 192;

struct Seen {
    LabPicture lab;
    float L(int x, int y) const { return lab.planes[size_t(y * kWidth + x)]; }
    float a(int x, int y) const { return lab.planes[size_t(kWidth * kHeight + y * kWidth + x)]; }
    float b(int x, int y) const { return lab.planes[size_t(2 * kWidth * kHeight + y * kWidth + x)]; }
};
Seen seen(const RgbImage& image) { return {seenLabOf(image, {0, 0, kWidth, kHeight})}; }

RgbImage pictureOf(const std::function<uint32_t(int x, int y)>& colour) {
    RgbImage image(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) image.set(x, y, colour(x, y));
    return image;
}

RgbImage converted(const RgbImage& picture, int mode) {
    Workspace ws;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t c = picture.at(x, y);
            ws.work.red(x, y) = int16_t(c & 0xFF);
            ws.work.green(x, y) = int16_t((c >> 8) & 0xFF);
            ws.work.blue(x, y) = int16_t((c >> 16) & 0xFF);
        }
    convertScreen(ws, normaliseSettings({}), mode);
    return ws.resultView;
}

uint32_t mixed(uint32_t a, uint32_t b, double t) {
    auto c = [&](int shift) { return int(std::lround((1 - t) * ((a >> shift) & 0xFF) + t * ((b >> shift) & 0xFF))); };
    return packRgb(c(0), c(8), c(16));
}

// How far the rows' mean lightness ever falls below the lightest row above it.
double worstTurnBack(const Seen& result) {
    double highest = -1, worst = 0;
    for (int y = 0; y < kHeight; ++y) {
        double sum = 0;
        for (int x = 0; x < kWidth; ++x) sum += result.L(x, y);
        highest = std::max(highest, sum / kWidth);
        worst = std::max(worst, highest - sum / kWidth);
    }
    return worst;
}

// A sky from a deep to a pale blue, top to bottom: the rows' lightness as seen climbs all the
// way. Cells side by side that dither alike light the same lines, and a pair that cannot reach
// the sky's tone holds it flat and then jumps: both show as rows that turn back.
TEST(BestModeFaults, SmoothSkyHasNoBands) {
    const RgbImage sky = pictureOf([](int, int y) { return mixed(packRgb(16, 40, 110), packRgb(170, 205, 245), y / 191.0); });
    for (const BestMode& mode : kBestModes)
        EXPECT_LE(worstTurnBack(seen(converted(sky, mode.number))), mode.bandLimit) << "mode " << mode.number;
}

// A dark, low-key picture (greens and browns near black, smoothly varying): its darkest tenth
// keeps its lightness rather than going black.
TEST(BestModeFaults, ShadowsAreNotCrushed) {
    const RgbImage dark = pictureOf([](int x, int y) {
        const double wave = 0.5 + 0.25 * std::sin(x / 13.0) + 0.25 * std::cos(y / 9.0 + x / 31.0);
        return mixed(packRgb(14, 22, 10), packRgb(60, 84, 40), wave);
    });
    const Seen picture = seen(dark);
    std::vector<std::pair<float, int>> byLightness;
    for (int i = 0; i < kWidth * kHeight; ++i) byLightness.push_back({picture.lab.planes[size_t(i)], i});
    std::sort(byLightness.begin(), byLightness.end());
    byLightness.resize(byLightness.size() / 10);
    for (const BestMode& mode : kBestModes) {
        const Seen result = seen(converted(dark, mode.number));
        double wanted = 0, got = 0;
        for (const auto& [L, i] : byLightness) wanted += L, got += result.lab.planes[size_t(i)];
        const double n = double(byLightness.size());
        EXPECT_NEAR(got / n, wanted / n, 3.0) << "mode " << mode.number;
    }
}

// A saturated orange beside a neutral grey: the orange keeps its hue, the grey stays grey.
TEST(BestModeFaults, OrangeStaysOrangeAndGreyStaysGrey) {
    const uint32_t orange = packRgb(250, 130, 20), grey = packRgb(128, 128, 128);
    const RgbImage picture = pictureOf([&](int x, int) { return x < kWidth / 2 ? orange : grey; });
    const Seen wanted = seen(picture);
    for (const BestMode& mode : kBestModes) {
        const Seen result = seen(converted(picture, mode.number));
        double hueTurn = 0, greyChroma = 0;
        int n = 0;
        for (int y = 16; y < kHeight - 16; ++y)
            for (int x = 16; x < kWidth / 2 - 16; ++x, ++n) {
                const double turn = std::atan2(result.b(x, y), result.a(x, y)) - std::atan2(wanted.b(x, y), wanted.a(x, y));
                hueTurn += std::remainder(turn, 2 * M_PI);
                greyChroma += std::hypot(result.a(x + kWidth / 2, y), result.b(x + kWidth / 2, y));
            }
        EXPECT_LT(std::fabs(hueTurn / n) * 180 / M_PI, 10.0) << "mode " << mode.number;
        EXPECT_LT(greyChroma / n, 5.0) << "mode " << mode.number;
    }
}

}  // namespace
}  // namespace vextor
