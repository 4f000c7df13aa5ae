#pragma once
// The cell search of the best-quality two-screen mode: for one 8x8 cell, the bright, ink and
// paper of both screens, chosen together with both pixel patterns. The screens alternate every
// frame, so the eye sees each pixel as the mean in linear light of its two colours: a pair of
// colourings gives four colours per pixel, and a 2x2 block one of 25 mixes (how many of its
// pixels show ink on each screen). Each pair is dithered (error diffusion among its four
// colours) and scored as chains_best_search.h scores one screen: block mixes against the
// picture's blocks by the chosen metric, plus a small share of each pixel's own distance.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "modes/chains_best_search.h"

namespace vextor::best {

// Screen 1's colouring and screen 2's, as indices into candidates(); first <= second, since
// swapping the screens shows the same.
struct ScreenPair {
    int first, second;
};
// Every pair without repeats of the colours it shows; those with BRIGHT on neither screen first.
std::span<const ScreenPair> screenPairs();
// How many of screenPairs() lead the list without BRIGHT on either screen.
int pairsWithoutBright();

// The colour seen where screen 1 shows `a` and screen 2 shows `b`.
Linear mixOfScreens(const Linear& a, const Linear& b);

struct PairChoice {
    int pair = 0;
    uint64_t first = 0, second = 0;  // bit i set: pixel i shows ink on that screen
    double error = 0;
};

class PairSearch {
public:
    // The pairs a cell dithers: those whose colours lie nearest the cell's (by a guess that needs
    // no dithering), the rest being too far to win in practice.
    static constexpr int kShortlist = 6;

    // 8-line cells; setup.height and setup.dither are taken as 8 and diffused. A shortlist as long
    // as pairCount() tries every pair.
    explicit PairSearch(const SearchSetup& setup, int shortlist = kShortlist);

    // The shortlisted pair with the least error, ties going to the earlier pair. With pruning,
    // likely winners go first and a pair is abandoned once a lower bound of its error shows that
    // it cannot win: the result is the same as without. With `passed`, the winner's errors as
    // they leave the cell.
    PairChoice choose(const CellInput& cell, Pruning pruning = Pruning::On,
                      std::array<Linear, kMaxCellPixels>* passed = nullptr) const;
    // The full error of one pair and its patterns.
    PairChoice evaluate(const CellInput& cell, int pair, std::array<Linear, kMaxCellPixels>* passed = nullptr) const;

    const CellSearch& cells() const { return cells_; }  // kernel, shares and scan order
    int pairCount() const { return pairCount_; }

private:
    struct Scoring;
    Scoring scoringOf(const CellInput& cell) const;
    // What the block rows from each one on add at least.
    using Floors = std::array<float, 5>;
    Floors floorsOf(const Scoring& scoring, int pair) const;
    // The shortlisted pairs, likely winners first.
    std::vector<int> shortlistOf(const CellInput& cell) const;
    // One pair dithered and scored; abandoned (error infinite) once it cannot beat `limit`, held
    // by pair bestIndex.
    PairChoice run(const CellInput& cell, const Scoring& scoring, int pair, const Floors& floors, double limit,
                   int bestIndex, std::array<Linear, kMaxCellPixels>* passed) const;
    CellSearch cells_;
    int pairCount_ = 0;
    int shortlist_ = 0;
    float strength_ = 1;
    bool avx2_ = false;  // the guess eight pairs at a time
};

}  // namespace vextor::best
