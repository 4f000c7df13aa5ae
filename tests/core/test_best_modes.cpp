// The best-quality modes: the cell search against brute force, and the whole modes on pictures
// whose best screen is known.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "formats/raw_layouts.h"
#include "formats/screen_kinds.h"
#include "modes/chains_best_search.h"
#include "modes/gigascreen_best_search.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "viewer/screen_file.h"
#include "zx/render.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

using best::CellChoice;
using best::CellInput;
using best::CellSearch;
using best::Dither;
using best::Linear;
using best::Metric;
using best::Pruning;
using best::SearchSetup;

// `number` goes to convertScreen; `cellHeight` is in pixel lines. The tests take 32 * (192 /
// cellHeight) cells per screen from it: 768 at height 8, 3072 at 2 and 6144 at 1. A wrong height
// makes them read ink and paper from the wrong cells.
struct BestMode {
    int number;
    int cellHeight;
};
constexpr BestMode kBestModes[] = {{500, 8}, {501, 8}, {502, 1}, {503, 2}};

// A cell as a photograph gives it: a smooth ramp between two colours with a little noise, and
// some error carried in.
CellInput photoLikeCell(std::mt19937& rng, int height) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), noise(-0.04f, 0.04f);
    // Braced initialisers are evaluated left to right, so the order of the draws is fixed. Adding
    // or moving a draw changes every later cell that comes from the same generator.
    const Linear a{unit(rng), unit(rng), unit(rng)}, b{unit(rng), unit(rng), unit(rng)};
    CellInput in;
    in.rightToLeft = (rng() & 1) != 0;
    in.top = int(rng() % 8);
    in.keepsError = rng() % 4 == 0;
    std::array<Linear, best::kMaxCellPixels> picture{};
    for (int i = 0; i < 8 * height; ++i) {
        // The ramp runs along the diagonal, starting at 0 in the top left pixel and stopping just
        // short of 1 in the bottom right: 14/15 at height 8, 8/9 at height 2, 7/8 at height 1.
        const float t = float(i % 8 + i / 8) / float(7 + height);
        auto at = [&](float x, float y) { return std::clamp(x + t * (y - x) + noise(rng), 0.0f, 1.0f); };
        picture[size_t(i)] = {at(a.r, b.r), at(a.g, b.g), at(a.b, b.b)};
        in.pixelLab[size_t(i)] = labOfLinear(picture[size_t(i)].r, picture[size_t(i)].g, picture[size_t(i)].b);
        // The picture colours are clamped to 0..1, but these values are not. With their second
        // noise they can lie up to 0.04 outside the range, as carried error can push them.
        in.value[size_t(i)] = {picture[size_t(i)].r + noise(rng), picture[size_t(i)].g + noise(rng),
                               picture[size_t(i)].b + noise(rng)};
    }
    // Blocks hold four pixels at every height: 4x1 in a one-line cell, 2x2 otherwise. That gives 2
    // blocks at height 1, 4 at height 2 and 16 at height 8, and is why the divisor below is a
    // constant 4.
    const int h = height == 1 ? 1 : 2, w = 4 / h;
    const int blocks = height == 1 ? 2 : 2 * height;
    for (int k = 0; k < blocks; ++k) {
        Linear sum{0, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // 8 / w is the number of blocks side by side. Block 5 of an 8-line cell lies in
                // block row 1, column 1, so it averages pixels 18, 19, 26 and 27; block 1 of a
                // one-line cell averages pixels 4 to 7.
                const Linear& p = picture[size_t(8 * (h * (k / (8 / w)) + y) + w * (k % (8 / w)) + x)];
                sum.r += p.r, sum.g += p.g, sum.b += p.b;
            }
        const float n = 4;
        in.blockMean[size_t(k)] = {sum.r / n, sum.g / n, sum.b / n};
        in.target[size_t(k)] = best::appearanceOf(in.blockMean[size_t(k)]);
    }
    return in;
}

// Every colouring evaluated in full, the least error winning, ties to the earlier.
CellChoice bruteForce(const CellSearch& search, const CellInput& in) {
    // Starting from infinity lets the first finite error win whatever its size. Candidate -1 would
    // remain only if no colouring gave one.
    CellChoice best{-1, 0, std::numeric_limits<double>::infinity()};
    // Leaving BRIGHT out shortens the loop instead of filtering it, which relies on the candidates
    // usable without it standing first in the table.
    const int count = search.setup().useBright ? int(best::candidates().size()) : best::kCandidatesWithoutBright;
    for (int c = 0; c < count; ++c) {
        const CellChoice r = search.evaluate(in, c);
        if (r.error < best.error) best = r;
    }
    return best;
}

TEST(BestCellSearch, PrunedAndUnprunedSearchesEqualBruteForce) {
    struct Setup {
        int height;
        Dither dither;
        Metric metric;
        int kernel;
        int strength;
        bool useBright;
    };
    constexpr Setup kSetups[] = {
        {8, Dither::Diffused, Metric::Ciede2000, 2, 100, true}, {8, Dither::Ordered, Metric::Ciede2000, 2, 100, true},
        {8, Dither::Diffused, Metric::Cie76, 4, 73, true},      {8, Dither::Diffused, Metric::WeightedRgb, 7, 100, true},
        {1, Dither::Diffused, Metric::Ciede2000, 2, 100, true}, {1, Dither::Ordered, Metric::Cie76, 2, 50, true},
        {2, Dither::Diffused, Metric::Ciede2000, 9, 91, true},  {2, Dither::Diffused, Metric::Ciede2000, 2, 100, false},
    };
    std::mt19937 rng(25);
    for (const Setup& s : kSetups) {
        const CellSearch search({s.height, s.dither, s.metric, s.kernel, s.strength, s.useBright});
        // Where the processor has AVX2, the search above takes that build: the plain one must
        // choose the same, to the bit.
        const CellSearch plain({s.height, s.dither, s.metric, s.kernel, s.strength, s.useBright, true});
        for (int n = 0; n < 60; ++n) {
            const CellInput in = photoLikeCell(rng, s.height);
            const CellChoice expected = bruteForce(search, in);
            std::array<Linear, best::kMaxCellPixels> expectedPassed{}, passed{};
            search.evaluate(in, expected.candidate, &expectedPassed);
            for (const auto& [searching, p] : {std::pair{&search, Pruning::On}, std::pair{&search, Pruning::Off},
                                                std::pair{&plain, Pruning::On}}) {
                const CellChoice got = searching->choose(in, p, &passed);
                ASSERT_EQ(got.candidate, expected.candidate) << "height " << s.height << " cell " << n;
                ASSERT_EQ(got.pattern, expected.pattern);
                ASSERT_EQ(got.error, expected.error);
                // The winner's errors as they leave the cell come with the choice.
                for (int i = 0; i < search.pixels() && s.dither == Dither::Diffused; ++i)
                    ASSERT_TRUE(passed[size_t(i)].r == expectedPassed[size_t(i)].r &&
                                passed[size_t(i)].g == expectedPassed[size_t(i)].g &&
                                passed[size_t(i)].b == expectedPassed[size_t(i)].b)
                        << "pixel " << i;
            }
        }
    }
}

TEST(BestCellSearch, LightnessBoundsNeverExceedTheDifference) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto bounded = [](const best::Appearance& x, const best::Appearance& y) {
        for (Metric m : {Metric::Ciede2000, Metric::Cie76, Metric::WeightedRgb})
            ASSERT_LE(best::lightnessBound(m, x.lab.L, y.lab.L), best::difference(m, x, y));
    };
    for (int n = 0; n < 5000; ++n)
        bounded(best::appearanceOf({unit(rng), unit(rng), unit(rng)}), best::appearanceOf({unit(rng), unit(rng), unit(rng)}));
    // Greys and near-greys, where the lightness term is all there is: with SL largest
    // (lightness far from 50) and smallest (near 50, about 0.18 in linear light).
    for (float v : {0.0f, 0.001f, 0.002f, 0.17f, 0.18f, 0.19f, 0.95f, 0.98f, 1.0f})
        for (float step : {0.0005f, 0.003f, 0.02f}) {
            bounded(best::appearanceOf({v, v, v}), best::appearanceOf({v + step, v + step, v + step}));
            bounded(best::appearanceOf({v, 0.5f * v, v}), best::appearanceOf({v - step, 0.5f * v, v}));
        }
}

TEST(BestCellSearch, PictureLabInBatchesAgreesWithLabOfLinear) {
    // Black, the foot of the Lab curve's linear part and just above it, white, the primaries, and
    // random colours; 23 of them, so that the last batch is a short one.
    std::vector<Linear> colours{{0, 0, 0}, {0.0085f, 0.0085f, 0.0085f}, {0.0093f, 0.0093f, 0.0093f}, {1, 1, 1},
                                {1, 0, 0},  {0, 1, 0},  {0, 0, 1}, {0.001f, 0.5f, 0.999f}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    while (colours.size() < 23) colours.push_back({unit(rng), unit(rng) * unit(rng), unit(rng)});
    std::array<std::vector<float>, 3> in, out;
    // The batch function receives bare pointers and a count, so the output planes must have their
    // full size beforehand.
    for (auto& plane : out) plane.resize(colours.size());
    for (const Linear& c : colours) in[0].push_back(c.r), in[1].push_back(c.g), in[2].push_back(c.b);
    labOfLinearBatch(in[0].data(), in[1].data(), in[2].data(), out[0].data(), out[1].data(), out[2].data(), colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
        const Lab expected = labOfLinear(colours[i].r, colours[i].g, colours[i].b);
        EXPECT_NEAR(out[0][i], expected.L, 1e-4) << "colour " << i;
        EXPECT_NEAR(out[1][i], expected.a, 1e-4) << "colour " << i;
        EXPECT_NEAR(out[2][i], expected.b, 1e-4) << "colour " << i;
    }
}

// The work picture as levels of the rendering palette.
void paintPicture(Workspace& ws, const std::function<uint32_t(int x, int y)>& colour) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint32_t c = colour(x, y);
            // Colours are packed with red in the lowest byte, then green, then blue, so 0xFF0000
            // is pure blue.
            ws.work.red(x, y) = int16_t(c & 0xFF);
            ws.work.green(x, y) = int16_t((c >> 8) & 0xFF);
            ws.work.blue(x, y) = int16_t((c >> 16) & 0xFF);
        }
}

TEST(BestModes, ScreenColouredPictureComesBackExactly) {
    for (const BestMode& mode : kBestModes) {
        // Every cell two random colours of one bright in a random pattern.
        std::mt19937 rng(uint32_t(mode.number));
        std::vector<std::array<int, 3>> cells(size_t(32 * (192 / mode.cellHeight)));
        for (auto& c : cells) c = {int(rng() % 8), int(rng() % 8), int(rng() % 2)};
        std::vector<uint8_t> bits(256 * 192);
        for (auto& b : bits) b = uint8_t(rng() & 1);
        auto colour = [&](int x, int y) {
            const auto& c = cells[size_t(x / 8 + 32 * (y / mode.cellHeight))];
            return zxColour(bits[size_t(y * 256 + x)] ? c[0] : c[1], c[2]);
        };
        Workspace ws;
        paintPicture(ws, colour);
        convertScreen(ws, normaliseSettings({}), mode.number);
        int wrong = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) wrong += ws.resultView.at(x, y) != colour(x, y);
        EXPECT_EQ(wrong, 0) << "mode " << mode.number;
    }
}

TEST(BestModes, FlatColourBetweenTwoColoursBecomesTheirPattern) {
    // Three parts bright white to one part bright blue, in linear light; no other two colours
    // of one bright mix to it.
    const int level = int(std::lround(255 * (1.055 * std::pow(0.75, 1 / 2.4) - 0.055)));
    const uint32_t flat = uint32_t(level) | uint32_t(level) << 8 | 0xFF0000u;
    for (const BestMode& mode : kBestModes) {
        Workspace ws;
        paintPicture(ws, [&](int, int) { return flat; });
        convertScreen(ws, normaliseSettings({}), mode.number);
        const int cells = 32 * (192 / mode.cellHeight);
        int otherPair = 0;
        for (int cell = 0; cell < cells; ++cell) {
            const int ink = ws.screen.ink[size_t(cell)], paper = ws.screen.paper[size_t(cell)];
            if (ws.screen.bright[size_t(cell)] != 1 || !((ink == 7 && paper == 1) || (ink == 1 && paper == 7))) {
                ++otherPair;
                continue;
            }
            int set = 0;
            const int x0 = 8 * (cell % 32), y0 = mode.cellHeight * (cell / 32);
            for (int y = y0; y < y0 + mode.cellHeight; ++y)
                for (int x = x0; x < x0 + 8; ++x) set += ws.screen.pixel(x, y);
            const int blue = ink == 1 ? set : 8 * mode.cellHeight - set;
            // A quarter blue, spread: near a quarter of the cell's pixels.
            EXPECT_NEAR(blue, 2 * mode.cellHeight, std::max(1, mode.cellHeight / 2))
                << "mode " << mode.number << " cell " << cell;
        }
        // On two-line cells the pattern now and then drifts and a neighbouring pair wins.
        EXPECT_LE(otherPair, mode.cellHeight == 2 ? cells / 100 : 0) << "mode " << mode.number;
    }
}

TEST(BestModes, SameScreenWhateverRunsAlongside) {
    std::mt19937 rng(9);
    std::vector<uint32_t> noise(256 * 192);
    for (auto& n : noise) n = rng() & 0x3F3F3F;
    auto photo = [&](int x, int y) {
        return uint32_t(x) | uint32_t(y + 40) << 8 | uint32_t((x + y) / 2) << 16 | noise[size_t(y * 256 + x)];
    };
    for (const BestMode& mode : kBestModes) {
        Workspace reference;
        paintPicture(reference, photo);
        convertScreen(reference, normaliseSettings({}), mode.number);
        // Two conversions at once share the one helper thread: each may get it or not.
        std::array<Workspace, 2> ws;
        std::array<std::thread, 2> threads;
        for (size_t i = 0; i < 2; ++i) {
            paintPicture(ws[i], photo);
            threads[i] = std::thread([&, i] { convertScreen(ws[i], normaliseSettings({}), mode.number); });
        }
        for (auto& t : threads) t.join();
        for (const Workspace& w : ws) {
            EXPECT_TRUE(std::equal(w.screen.pixels.begin(), w.screen.pixels.end(), reference.screen.pixels.begin()))
                << "mode " << mode.number;
            EXPECT_EQ(w.screen.ink, reference.screen.ink) << "mode " << mode.number;
            EXPECT_EQ(w.screen.paper, reference.screen.paper) << "mode " << mode.number;
            EXPECT_EQ(w.screen.bright, reference.screen.bright) << "mode " << mode.number;
        }
    }
}

// ---- The two-screen mode ------------------------------------------------------------------

constexpr int kGigascreenBest = 504;

// Every pair evaluated in full, the least error winning, ties to the earlier.
best::PairChoice bruteForce(const best::PairSearch& search, const CellInput& in) {
    best::PairChoice best{-1, 0, 0, std::numeric_limits<double>::infinity()};
    for (int p = 0; p < search.pairCount(); ++p) {
        const best::PairChoice r = search.evaluate(in, p);
        if (r.error < best.error) best = r;
    }
    return best;
}

void expectSameChoice(const best::PairChoice& got, const best::PairChoice& expected, int cell) {
    ASSERT_EQ(got.pair, expected.pair) << "cell " << cell;
    ASSERT_EQ(got.first, expected.first) << "cell " << cell;
    ASSERT_EQ(got.second, expected.second) << "cell " << cell;
    ASSERT_EQ(got.error, expected.error) << "cell " << cell;
}

TEST(GigascreenPairSearch, PrunedEqualsBruteForce) {
    const SearchSetup setups[] = {{8, Dither::Diffused, Metric::Ciede2000, 2, 100, true},
                                  {8, Dither::Diffused, Metric::Cie76, 4, 73, true},
                                  {8, Dither::Diffused, Metric::WeightedRgb, 7, 100, true},
                                  {8, Dither::Diffused, Metric::Ciede2000, 9, 91, false}};
    std::mt19937 rng(34);
    for (const SearchSetup& setup : setups) {
        // Over every pair: the pruned search finds what trying them all finds.
        const best::PairSearch all(setup, std::numeric_limits<int>::max());
        for (int n = 0; n < 4; ++n) {
            const CellInput in = photoLikeCell(rng, 8);
            const best::PairChoice expected = bruteForce(all, in);
            expectSameChoice(all.choose(in, Pruning::On), expected, n);
            expectSameChoice(all.choose(in, Pruning::Off), expected, n);
        }
        // Over the shortlist the mode searches, likewise, in the plain build too (the search takes
        // the AVX2 one where the processor has it); and the errors passed on are the winner's.
        const best::PairSearch search(setup);
        SearchSetup plainSetup = setup;
        plainSetup.plainVectors = true;
        const best::PairSearch plain(plainSetup);
        for (int n = 0; n < 40; ++n) {
            const CellInput in = photoLikeCell(rng, 8);
            std::array<Linear, best::kMaxCellPixels> passed{}, expectedPassed{};
            const best::PairChoice expected = search.choose(in, Pruning::Off, &expectedPassed);
            expectSameChoice(search.choose(in, Pruning::On, &passed), expected, n);
            expectSameChoice(plain.choose(in, Pruning::On), expected, n);
            search.evaluate(in, expected.pair, &passed);
            for (size_t i = 0; i < passed.size(); ++i)
                ASSERT_TRUE(passed[i].r == expectedPassed[i].r && passed[i].g == expectedPassed[i].g &&
                            passed[i].b == expectedPassed[i].b)
                    << "pixel " << i;
        }
    }
}

TEST(GigascreenPairSearch, PairsShowDifferentColoursAndBrightComesLast) {
    const auto pairs = best::screenPairs();
    const auto list = best::candidates();
    ASSERT_GT(best::pairsWithoutBright(), 0);
    for (int p = 0; p < int(pairs.size()); ++p) {
        const bool bright = list[size_t(pairs[size_t(p)].first)].bright || list[size_t(pairs[size_t(p)].second)].bright;
        EXPECT_EQ(bright, p >= best::pairsWithoutBright()) << p;
        EXPECT_LE(pairs[size_t(p)].first, pairs[size_t(p)].second);
    }
    // Swapped screens, and a pair whose every colour another shows, are left out: fewer than
    // the 71 x 72 / 2 ordered pairs.
    EXPECT_LT(pairs.size(), size_t(71 * 72 / 2));
}

// The colour the eye sees at (x, y): the two screens' colours mixed in linear light.
Linear seenColour(const Screen& s, int x, int y) {
    const size_t cell = size_t(cellIndex(x, y, 8));
    const Linear one = best::linearOfColour(s.red(x, y) ? s.ink2[cell] : s.paper2[cell], s.bright2[cell]);
    const Linear two = best::linearOfColour(s.green(x, y) ? s.ink3[cell] : s.paper3[cell], s.bright3[cell]);
    return best::mixOfScreens(one, two);
}

TEST(GigascreenBest, MixOfTwoSolidScreensIsFound) {
    // Half bright white, half bright blue in linear light: no single screen shows it, two solid
    // screens mix it exactly.
    const int half = int(std::lround(255 * (1.055 * std::pow(0.5, 1 / 2.4) - 0.055)));
    const uint32_t flat = uint32_t(half) | uint32_t(half) << 8 | 0xFF0000u;
    const float linear = float(linearOfLevel(half));
    Workspace ws;
    paintPicture(ws, [&](int, int) { return flat; });
    convertScreen(ws, normaliseSettings({}), kGigascreenBest);
    int off = 0;
    double sumR = 0, sumB = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const Linear c = seenColour(ws.screen, x, y);
            off += std::fabs(c.r - 0.5f) > 0.01f || std::fabs(c.g - c.r) > 0.01f || std::fabs(c.b - 1) > 0.01f;
            sumR += c.r, sumB += c.b;
        }
    // The picture lies a little above the exact half: now and then a pixel steps up.
    EXPECT_LE(off, 256 * 192 / 100);
    EXPECT_NEAR(sumR / (256 * 192), linear, 5e-3);
    EXPECT_NEAR(sumB / (256 * 192), 1.0, 5e-3);
}

// A photograph-like picture: gradients with noise.
uint32_t noisyPhoto(int x, int y) {
    const uint32_t n = uint32_t((x * 7919 + y * 104729) % 61);
    return uint32_t(x) | uint32_t(y + 40 + n % 13) << 8 | uint32_t((x + y) / 2 + n) << 16;
}

TEST(GigascreenBest, SavedFileViewedDrawsThePreview) {
    Workspace ws;
    paintPicture(ws, noisyPhoto);
    convertScreen(ws, normaliseSettings({}), kGigascreenBest);
    const int kind = findMode(kGigascreenBest)->screenKind;
    Screen copy = ws.screen;
    const std::vector<uint8_t> raw = buildRawImage(copy, kind, {});
    const auto file = recogniseScreenBytes(raw, findScreenKind(kind)->extension);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->kind(), kind);
    Screen back;
    decodeScreenFile(*file, optionsOnLoading(*file, {}), back);
    RgbImage viewed;
    renderViewedScreen(back, *file, viewed, false);
    ASSERT_EQ(viewed.width, ws.resultView.width);
    int differ = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) differ += viewed.at(x, y) != ws.resultView.at(x, y);
    EXPECT_EQ(differ, 0);
}

TEST(GigascreenBest, SameScreensWhateverRunsAlongside) {
    Workspace reference;
    paintPicture(reference, noisyPhoto);
    convertScreen(reference, normaliseSettings({}), kGigascreenBest);
    std::array<Workspace, 2> ws;
    std::array<std::thread, 2> threads;
    for (size_t i = 0; i < 2; ++i) {
        paintPicture(ws[i], noisyPhoto);
        threads[i] = std::thread([&, i] { convertScreen(ws[i], normaliseSettings({}), kGigascreenBest); });
    }
    for (auto& t : threads) t.join();
    for (const Workspace& w : ws) {
        EXPECT_TRUE(std::equal(w.screen.planeR.begin(), w.screen.planeR.end(), reference.screen.planeR.begin()));
        EXPECT_TRUE(std::equal(w.screen.planeG.begin(), w.screen.planeG.end(), reference.screen.planeG.begin()));
        EXPECT_EQ(w.screen.ink2, reference.screen.ink2);
        EXPECT_EQ(w.screen.paper3, reference.screen.paper3);
        EXPECT_EQ(w.screen.bright2, reference.screen.bright2);
        EXPECT_EQ(w.screen.bright3, reference.screen.bright3);
    }
}

}  // namespace
}  // namespace vextor
