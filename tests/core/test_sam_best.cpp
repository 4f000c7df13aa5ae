// The best-quality SAM mode 4 conversion: its palette and dither on pictures whose best screen
// is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "modes/driver.h"
#include "sam/palette.h"
#include "zx/render.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

constexpr int kMode = 505;

void paint(Workspace& ws, const std::function<uint32_t(int x, int y)>& colour) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint32_t c = colour(x, y);
            ws.work.red(x, y) = int16_t(redOf(c));
            ws.work.green(x, y) = int16_t(greenOf(c));
            ws.work.blue(x, y) = int16_t(blueOf(c));
        }
}

// A picture in sixteen of the SAM colours, pixels at random: the palette is those sixteen and
// every pixel comes back, whatever the kernel.
TEST(SamBestMode, PictureInSixteenSamColoursComesBackExactly) {
    std::mt19937 rng(4);
    std::set<int> chosen;
    while (chosen.size() < 16) chosen.insert(int(rng() % 128));
    const std::vector<int> numbers(chosen.begin(), chosen.end());
    std::vector<uint32_t> picture(256 * 192);
    for (uint32_t& c : picture) c = samToRgb(numbers[rng() % 16], 36);
    for (int kernel : {2, 0, 9}) {
        Workspace ws;
        paint(ws, [&](int x, int y) { return picture[size_t(y * 256 + x)]; });
        Settings s;
        s.diffusionMethod = kernel;
        convertScreen(ws, normaliseSettings(s), kMode);
        std::vector<int> palette(ws.screen.samPalette.begin(), ws.screen.samPalette.begin() + 16);
        std::sort(palette.begin(), palette.end());
        EXPECT_EQ(palette, numbers) << "kernel " << kernel;
        int wrong = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) wrong += ws.resultView.at(x, y) != picture[size_t(y * 256 + x)];
        EXPECT_EQ(wrong, 0) << "kernel " << kernel;
    }
}

// A small red subject on a field of many greens: the sixteen most used colours would all be
// greens; the palette keeps a red, and the subject is drawn in it.
TEST(SamBestMode, SmallSubjectKeepsItsOwnColour) {
    Workspace ws;
    paint(ws, [](int x, int y) {
        if (std::abs(x - 128) < 12 && std::abs(y - 96) < 10) return packRgb(200, 30, 30);
        return packRgb(20 + x / 2, 70 + y, 10 + (x + y) / 6);  // a smooth field of greens and yellows
    });
    convertScreen(ws, normaliseSettings({}), kMode);
    int red = 0;
    for (int y = 90; y < 102; ++y)
        for (int x = 120; x < 136; ++x) {
            const uint32_t c = ws.resultView.at(x, y);
            red += redOf(c) > 2 * greenOf(c) && redOf(c) > 100;
        }
    EXPECT_GT(red, 12 * 16 / 2);
}

}  // namespace
}  // namespace vextor
